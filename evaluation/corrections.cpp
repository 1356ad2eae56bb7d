#include "evaluation/corrections.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "evaluation/correction_index.h"
#include "platform/platform.h"
#include "screen/screens/screens.h"

namespace {

constexpr std::string_view kConverterName = "BZK.EXE";

std::string outputName(const ContestData& contest) {
  return contestFileName(contest, ".RES");
}

// Removes every case variant of name in the current directory, so that the
// converter and the reader cannot meet different files of that name.
void removeAllVariants(const std::string& name) {
  for (const std::string& entry : platform::caseVariants(".", name)) {
    platform::removeFile(entry);
  }
}

// At every end of the run, a signal's included: the converter, if it still
// runs, is ended, and its output, a hand-over between the two programs only,
// is removed. Runs inside a signal handler too, so it only kills, waits and
// unlinks names formed beforehand.
void endConverter(void* data) {
  platform::endRunningProgram();
  for (const std::string& name :
       *static_cast<const std::array<std::string, 2>*>(data)) {
    platform::removeFile(name);
  }
}

}  // namespace

void runConverter(RunContext& run, FormRuntime& forms) {
  run.statusText = "Checking for long Calls........";
  showStatus(forms, run, run.contest.firstDay, true);

  run.converterOutputs = {outputName(run.contest),
                          contestFileName(run.contest, ".res")};
  platform::addExitHook(endConverter, &run.converterOutputs);
  // A converter that fails must not leave an earlier run's output to be read.
  removeAllVariants(outputName(run.contest));

  platform::runProgram(platform::findEntry(kConverterName),
                       {contestFileName(run.contest, "")});
}

void readCorrectionLists(RunContext& run, FormRuntime& forms) {
  run.corrections.longCalls.clear();
  for (ExchangeFixList& list : run.corrections.exchangeFixes) list.clear();

  std::string name = outputName(run.contest);
  TextInput in;
  openInput(in, name);
  in.removeOnFailure = true;  // a converter output is never left behind
  while (!atEnd(in)) readCorrectionLine(run.corrections, readLineView(in));
  closeInput(in);
  removeAllVariants(name);

  run.statusText.clear();
  showStatus(forms, run, run.contest.firstDay, true);
}
