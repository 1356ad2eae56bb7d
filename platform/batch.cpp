// The platform of the tools that only read and write files (fdcheck, fdcty):
// no console is shown and no terminal is touched, so nothing of curses is
// linked. The text page still exists (platform/posix.cpp) but nobody sees it;
// a key wait finds the input ended at once, as the plain console does at the
// end of its input. Signals and the end-of-run hooks are handled as in the
// plain console: the first hook sets up the catching of the ending signals.
#include <cerrno>
#include <ctime>

#include "platform/fatal.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// What the platform keeps beyond the shared page.
struct BatchState {
  int cgaReads = 0;             ///< status port reads so far
  bool dateSet = false;         ///< the date below stands for the clock's
  SystemDate date = {0, 0, 0};  ///< the day set by setSystemDate
};

BatchState batch;

}  // namespace

void internal::hookAdded() { internal::catchEndingSignals(); }
void internal::ringBell() {}
void internal::restoreTerminal() {}

// Enter, as a console whose input has ended gives it.
uint8_t readKey() { return 13; }

void delayMs(int ms) {
  if (ms <= 0) return;
  timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

uint8_t videoMode() { return 3; }
bool snowCheck() { return false; }

// As with the real console: display time and a vertical retrace in turn, so
// that a loop waiting for either edge still ends.
uint8_t readCgaStatus() { return (batch.cgaReads++ & 1) ? 9 : 0; }

void disableInterrupts() {}
void enableInterrupts() {}

// There is no printer.
void printerWrite(std::string_view) { fatalIoError(kDeviceWriteFault, "LPT1"); }

SystemDate systemDate() {
  return batch.dateSet ? batch.date : internal::clockDate();
}

void setSystemDate(SystemDate date) {
  batch.date = date;
  batch.dateSet = true;
}

void runProgram(const std::string& path, const std::vector<std::string>& args) {
  internal::startProgram(path, args);
}

}  // namespace platform
