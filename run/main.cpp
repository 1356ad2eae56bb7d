// TAVO: scores a Field Day log again and writes the paper forms of the entry.
// It takes no arguments and works on the contest files of the current
// directory.
#include <memory>

#include "context/run_context.h"
#include "platform/platform.h"
#include "run/driver.h"
#include "screen/runtime/forms.h"

int main() {
  // The run's data and the screen-form runtime live until the process ends.
  auto run = std::make_unique<RunContext>();
  auto forms = std::make_unique<FormRuntime>();
  platform::endProcess(runTavo(*run, *forms));
}
