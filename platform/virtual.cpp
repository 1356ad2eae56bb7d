// The platform for tests: keys come from a script, the date is set by the
// test, pauses, bells and printer output are recorded, and each key wait
// keeps a copy of the page. The console page itself, files and programs are
// the shared real ones (platform/console.cpp, files.cpp, programs.cpp);
// programs are recorded and then really started.
#include <iterator>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/virtual_control.h"

namespace platform {
namespace {

// The status port's answers in turn: display time, then a horizontal
// retrace (bit 0), then a vertical one (bits 0 and 3), so that every wait
// for either edge ends within a few reads.
constexpr uint8_t kCgaCycle[] = {0, 0, 1, 1, 9, 0};

// Everything the test sets or reads back.
struct VirtualState {
  std::vector<uint8_t> keys;         ///< the key script
  size_t nextKey = 0;                ///< index of the next key to deliver
  bool scanCodeNext = false;         ///< the last key delivered was a lead 0
  std::vector<virt::KeyWait> waits;  ///< one per key asked for
  int keysRead = 0;                  ///< bytes delivered by readKey
  SystemDate date = {15, 6, 2026};   ///< what systemDate gives
  SystemDate utc = {15, 6, 2026};    ///< what utcDate gives
  bool cga = false;                  ///< a CGA is simulated
  uint8_t videoMode = 3;             ///< the BIOS video-mode byte
  int cgaReads = 0;                  ///< status port reads
  std::vector<int> pauses;           ///< delayMs arguments in order
  std::string printer;               ///< bytes written to LPT1
  int bells = 0;                     ///< writeChar(7) calls
  std::vector<std::vector<std::string>> programs;  ///< path and arguments
};

VirtualState state;

}  // namespace

void internal::ringBell() { ++state.bells; }
void internal::restoreTerminal() {}
// A test process keeps the signals' defaults: its hooks may point into
// tests that have ended.
void internal::hookAdded() {}

uint8_t readKey() {
  if (!state.scanCodeNext) {
    const uint8_t* page = textPage();
    state.waits.push_back({std::vector<uint8_t>(page, page + kPageBytes),
                           cursorColumn(), cursorRow()});
  }
  uint8_t key =
      state.nextKey < state.keys.size() ? state.keys[state.nextKey++] : 13;
  ++state.keysRead;
  state.scanCodeNext = key == 0 && !state.scanCodeNext;
  return key;
}

void delayMs(int ms) { state.pauses.push_back(ms); }

uint8_t videoMode() { return state.videoMode; }
bool snowCheck() { return state.cga; }

uint8_t readCgaStatus() {
  uint8_t value = kCgaCycle[state.cgaReads % std::size(kCgaCycle)];
  ++state.cgaReads;
  return value;
}

void disableInterrupts() {}
void enableInterrupts() {}

void printerWrite(std::string_view bytes) { state.printer += bytes; }

SystemDate systemDate() { return state.date; }
void setSystemDate(SystemDate date) { state.date = date; }
SystemDate utcDate() { return state.utc; }

void runProgram(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> call{path};
  call.insert(call.end(), args.begin(), args.end());
  state.programs.push_back(call);
  internal::startProgram(path, args);
}

// ---- Test controls -------------------------------------------------------

namespace virt {

void reset() {
  state = VirtualState();
  internal::resetConsole();
  internal::resetExitHooks();
  unlockDirectory();
}

void setKeys(const std::vector<uint8_t>& keys) {
  state.keys = keys;
  state.nextKey = 0;
}

void setDate(SystemDate date) {
  state.date = date;
  state.utc = date;
}

void setUtcDate(SystemDate date) { state.utc = date; }
void setCga(bool on) { state.cga = on; }
void setVideoMode(uint8_t mode) { state.videoMode = mode; }

const std::vector<KeyWait>& keyWaits() { return state.waits; }
int keysRead() { return state.keysRead; }
const std::vector<int>& pauses() { return state.pauses; }
const std::string& printerOutput() { return state.printer; }
int bells() { return state.bells; }
int cgaStatusReads() { return state.cgaReads; }
const std::vector<std::vector<std::string>>& programsRun() {
  return state.programs;
}
int exitHooks() { return internal::exitHookCount(); }

uint8_t cellChar(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  return textPage()[2 * ((row - 1) * kColumns + column - 1)];
}

uint8_t cellAttr(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return 0;
  return textPage()[2 * ((row - 1) * kColumns + column - 1) + 1];
}

std::vector<std::string> pageText(const std::vector<uint8_t>& page) {
  if (page.size() < static_cast<size_t>(kPageBytes)) {
    std::vector<uint8_t> full(page);
    full.resize(kPageBytes, 0);
    return internal::pageLines(full.data());
  }
  return internal::pageLines(page.data());
}

std::vector<std::string> pageText() { return internal::pageLines(textPage()); }

}  // namespace virt
}  // namespace platform
