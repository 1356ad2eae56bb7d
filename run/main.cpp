// TAVO: scores a Field Day log again and writes the paper forms of the entry.
// It takes no arguments and works on the contest files of the current
// directory.
#include <memory>

#include "platform/platform.h"
#include "run/driver.h"

int main() {
  auto run = std::make_unique<RunContext>();
  platform::endProcess(runTavo(*run));
}
