// TAVO: scores a Field Day log again and writes the paper forms of the entry.
//   tavo [--date=YYYY-MM-DD] [-C DIR | DIR]
// Without arguments it works on the contest files of the current directory
// for the part and year of the system date. The command line is read whole,
// and a usage error reported, before the screen is touched.
#include <getopt.h>

#include <memory>
#include <string>

#include "common/calendar.h"
#include "common/command_line.h"
#include "context/run_context.h"
#include "platform/fatal.h"
#include "platform/platform.h"
#include "run/driver.h"
#include "run/stops.h"
#include "screen/runtime/forms.h"

namespace {

constexpr const char* kProgram = "tavo";

constexpr const char* kHelp =
    "Usage: tavo [OPTION]... [DIR]\n"
    "Score an IARU Region 1 Field Day log again and write its log sheets and\n"
    "summary sheet, from the contest files of DIR (by default the current\n"
    "directory): FD<mode><yy>.ALL, FD<mode><yy>.BIN, FD.CTY and BZK.EXE.\n"
    "\n"
    "  -C, --directory=DIR    work on the contest files of DIR\n"
    "      --date=YYYY-MM-DD  work as if the system date were that day\n"
    "  -h, --help             display this help and exit\n"
    "      --version          output version information and exit\n"
    "\n"
    "The date decides the part and the year: August to October is the phone\n"
    "part (PH), every other month the CW part. With standard input or output\n"
    "not a terminal, each screen that waits for a key is printed as text.\n"
    "\n"
    "Exit status: 0 after a complete run, 2 for a usage error, 10 without a\n"
    "system date, 11 when an input file is missing, 12 for a listing of the\n"
    "other part, 13 for a faulty listing, 20 when another run works in the\n"
    "directory, 21 when an input exists in more than one case variant, N\n"
    "after run-time error N (2, 3, 4, 5, 100, 101, 160). See tavo(1).\n";

// A date of the form YYYY-MM-DD that is a real day of the Gregorian
// calendar, from year 1 on.
bool parseDate(const std::string& text, platform::SystemDate& date) {
  CalendarDate day;
  if (!readCalendarDate(text, true, day) || day.year < 1) return false;
  date = {day.day, day.month, day.year};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  enum { kDateOption = 256, kHelpOption, kVersionOption };
  static const option kOptions[] = {
      {"directory", required_argument, nullptr, 'C'},
      {"date", required_argument, nullptr, kDateOption},
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  std::string directory;
  bool haveDirectory = false;
  bool haveDate = false;
  platform::SystemDate date = {0, 0, 0};
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":hC:", kOptions, nullptr)) != -1) {
    switch (c) {
      case 'C':
        if (haveDirectory) usageError(kProgram, "more than one directory");
        directory = optarg;
        haveDirectory = true;
        break;
      case kDateOption:
        if (!parseDate(optarg, date)) {
          usageError(kProgram, std::string("invalid date '") + optarg +
                                   "': not a day of the form YYYY-MM-DD");
        }
        haveDate = true;
        break;
      case 'h':
      case kHelpOption:
        printAndExit(kProgram, kHelp);
      case kVersionOption:
        printAndExit(kProgram, versionText(kProgram));
      default:
        usageError(kProgram, optionProblem(c, argv));
    }
  }
  for (int i = optind; i < argc; ++i) {
    if (haveDirectory) {
      usageError(kProgram,
                 std::string("unexpected argument '") + argv[i] + "'");
    }
    directory = argv[i];
    haveDirectory = true;
  }
  if (haveDirectory) {
    if (std::string why = platform::changeDirectory(directory); !why.empty()) {
      usageError(kProgram,
                 "cannot change to directory '" + directory + "': " + why);
    }
  }
  if (haveDate) platform::setSystemDate(date);

  // The run's data and the screen-form runtime live until the process ends.
  auto run = std::make_unique<RunContext>();
  auto forms = std::make_unique<FormRuntime>();
  int status = runTavo(*run, *forms);
  // A stop says why, once the terminal is given back.
  if (status != kRunComplete) {
    refuseRun(status, platform::localeText(stopMessage(
                          *run, installedConverter(), filesHere())));
  }
  platform::endProcess(status);
}
