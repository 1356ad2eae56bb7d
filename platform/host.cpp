// What the two platforms of a real process (platform/terminal.cpp and
// platform/batch.cpp) answer alike: the PC hardware that a host has not, the
// dates by the host's clock, and pauses slept through. The virtual platform
// answers these from its test's settings instead.
#include <cerrno>
#include <ctime>

#include "platform/internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// What the host keeps for the hardware and the date.
struct HostState {
  int cgaReads = 0;             ///< status port reads so far
  bool dateSet = false;         ///< the date below stands for the clock's
  SystemDate date = {0, 0, 0};  ///< the day set by setSystemDate
};

HostState host;

// Today by the clock, in local time or in UTC; all 0 when the clock gives
// none.
SystemDate clockDate(bool utc) {
  std::time_t now = std::time(nullptr);
  std::tm civil;
  if (now == static_cast<std::time_t>(-1) ||
      (utc ? gmtime_r(&now, &civil) : localtime_r(&now, &civil)) == nullptr) {
    return {0, 0, 0};
  }
  return {civil.tm_mday, civil.tm_mon + 1, civil.tm_year + 1900};
}

}  // namespace

void internal::sleepMs(int ms) {
  if (ms <= 0) return;
  timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

uint8_t videoMode() { return 3; }
bool snowCheck() { return false; }

// There is no CGA; the port alternates between display time and a vertical
// retrace so that a loop waiting for either edge still ends.
uint8_t readCgaStatus() { return (host.cgaReads++ & 1) ? 9 : 0; }

void disableInterrupts() {}
void enableInterrupts() {}

SystemDate systemDate() { return host.dateSet ? host.date : clockDate(false); }

void setSystemDate(SystemDate date) {
  host.date = date;
  host.dateSet = true;
}

SystemDate utcDate() { return clockDate(true); }

}  // namespace platform
