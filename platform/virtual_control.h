// Controls of the virtual platform, for tests only: keys come from a script,
// the date is set by the test, pauses and printer output are recorded, and
// the text page can be read cell by cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::virt {

/// One wait for a key, with the page as it was when the key was asked for.
struct KeyWait {
  std::vector<uint8_t> page;  ///< the 4000 bytes of the text page
  int column;                 ///< cursor column at the wait
  int row;                    ///< cursor row at the wait
};

/// Back to the start: page of blanks in attribute 7, cursor at 1,1,
/// attribute 7, no keys, date 15.06.2026, nothing recorded, no exit hooks,
/// video mode 3, no CGA, cursor shape 6/7, no lock on a directory.
void reset();

/// Keys that readKey delivers, in order; when they run out, readKey gives 13.
void setKeys(const std::vector<uint8_t>& keys);
/// The day that systemDate and utcDate give from now on.
void setDate(SystemDate date);
/// The day that utcDate gives from now on, where UTC is at another day than
/// the local time.
void setUtcDate(SystemDate date);
/// Simulates a CGA: snowCheck becomes true and the status port cycles
/// through display and retrace phases as it is read.
void setCga(bool on);
void setVideoMode(uint8_t mode);

const std::vector<KeyWait>& keyWaits();
/// Keys read in all (extended keys count their 0 and their code).
int keysRead();
const std::vector<int>& pauses();
const std::string& printerOutput();
int bells();
/// Status port reads so far.
int cgaStatusReads();
/// Programs started: path followed by the arguments.
const std::vector<std::vector<std::string>>& programsRun();
/// Hooks in the end-of-run chain now.
int exitHooks();

uint8_t cellChar(int column, int row);
uint8_t cellAttr(int column, int row);
/// A page as 25 rows of UTF-8 text, the blanks at the end of each row
/// dropped (the plain terminal mode prints a page the same way).
std::vector<std::string> pageText(const std::vector<uint8_t>& page);
std::vector<std::string> pageText();

}  // namespace platform::virt
