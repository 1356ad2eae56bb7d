// The platform of the tools that only read and write files (fdcheck, fdcty):
// no console is shown and no terminal is touched, so nothing of curses is
// linked. The text page still exists (platform/console.cpp) but nobody sees it;
// a key wait finds the input ended at once, as the plain console does at the
// end of its input. Signals and the end-of-run hooks are handled as in the
// plain console: the first hook sets up the catching of the ending signals;
// a write past the file-size limit fails as a write instead of ending the
// process without a word.
// The hardware answers, the dates and the pauses are those of the real
// console (platform/host.cpp).
#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {

void internal::hookAdded() { internal::failWritesPastTheSizeLimit(); }
void internal::ringBell() {}
void internal::restoreTerminal() {}

// Enter, as a console whose input has ended gives it.
uint8_t readKey() { return 13; }

void delayMs(int ms) { internal::sleepMs(ms); }

// There is no printer.
void printerWrite(std::string_view) { fatalIoError(kDeviceWriteFault, "LPT1"); }

void runProgram(const std::string& path, const std::vector<std::string>& args) {
  internal::startProgram(path, args);
}

}  // namespace platform
