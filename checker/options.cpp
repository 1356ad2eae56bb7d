#include "checker/options.h"

#include <getopt.h>

#include "common/command_line.h"

namespace {

/// Options that name a file or directory, and where the name goes.
struct ValueOption {
  const char* name;
  std::string Options::*text;
  const char* what;  ///< what the value names
};
constexpr ValueOption kValueOptions[] = {
    {"--cty", &Options::cty, "a file"},
    {"--sheets", &Options::sheets, "a directory"},
    {"--cabrillo", &Options::cabrillo, "a file"},
    {"--header", &Options::header, "a file"},
};

bool readYear(const std::string& text, int& year) {
  if (text.size() != 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  year = std::stoi(text);
  return year >= 1900;
}

// Sets the option name (--cty, --call, --station, --part, --year, --sheets,
// --cabrillo or --header) to value; false with error when the value is not
// one the option takes.
bool setValue(const std::string& name, const std::string& value,
              Options& options, std::string& error) {
  for (const ValueOption& o : kValueOptions) {
    if (name != o.name) continue;
    // An empty name would stand for the option not given: an output would
    // silently not be written.
    if (value.empty()) {
      error = name + " needs the name of " + o.what;
      return false;
    }
    options.*o.text = value;
    return true;
  }
  EntryOverrides& over = options.overrides;
  if (name == "--call") {
    over.call = upperCase(value);
    if (isOneField(over.call)) return true;
    error = over.call.empty() ? "--call needs a call"
                              : "--call takes one call, not '" + value + "'";
  } else if (name == "--station") {
    over.station = value;
    if (value == "portable" || value == "fixed") return true;
    error = "--station takes portable or fixed, not '" + value + "'";
  } else if (name == "--part") {
    over.part = upperCase(value);
    if (over.part == "CW" || over.part == "SSB") return true;
    error = "--part takes CW or SSB, not '" + value + "'";
  } else {
    if (readYear(value, over.year)) return true;
    error = "--year takes a year such as 2026, not '" + value + "'";
  }
  return false;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error) {
  // Each option its own value: getopt_long takes an abbreviation that
  // several options share for the first of them when their values agree.
  enum { kJson = 256, kHelp, kVersion, kValue };
  static const option kOptions[] = {
      {"cty", required_argument, nullptr, kValue},
      {"call", required_argument, nullptr, kValue + 1},
      {"station", required_argument, nullptr, kValue + 2},
      {"part", required_argument, nullptr, kValue + 3},
      {"year", required_argument, nullptr, kValue + 4},
      {"sheets", required_argument, nullptr, kValue + 5},
      {"cabrillo", required_argument, nullptr, kValue + 6},
      {"header", required_argument, nullptr, kValue + 7},
      {"json", no_argument, nullptr, kJson},
      {"help", no_argument, nullptr, kHelp},
      {"version", no_argument, nullptr, kVersion},
      {nullptr, 0, nullptr, 0},
  };
  // getopt_long reorders its own copy of the arguments, with the program's
  // name in front as it expects.
  std::vector<std::string> words = {"fdcheck"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());
  opterr = 0;
  optind = 0;  // a fresh scan, also when parsed before
  int c;
  while ((c = getopt_long(argc, argv.data(), ":h", kOptions, nullptr)) != -1) {
    if (c == kJson) {
      options.json = true;
    } else if (c == kHelp || c == 'h') {
      options.help = true;
    } else if (c == kVersion) {
      options.version = true;
    } else if (c >= kValue) {
      std::string name = std::string("--") + kOptions[c - kValue].name;
      if (!setValue(name, optarg, options, error)) return false;
    } else {
      error = optionProblem(c, argv.data());
      return false;
    }
  }
  if (options.help || options.version) return true;
  if (optind < argc) options.log = argv[static_cast<size_t>(optind)];
  if (optind + 1 < argc) {
    error = std::string("unexpected argument '") +
            argv[static_cast<size_t>(optind) + 1] + "'";
    return false;
  }
  if (options.log.empty()) {
    error = "no log given";
    return false;
  }
  return true;
}

const char* usageText() {
  return "Usage: fdcheck [OPTIONS] LOG\n"
         "Checks and scores a Field Day log (Cabrillo 3.0, ADIF 3, or a CT\n"
         "contest directory) by today's rules of the IARU Region 1 Field Day.\n"
         "\n"
         "  --cty FILE        country file cty.dat (default\n"
         "                    /usr/share/hamradio-files/cty.dat, else "
         "cty.dat)\n"
         "  --call CALL       own call, over what the log says\n"
         "  --station KIND    portable or fixed\n"
         "  --part PART       CW or SSB\n"
         "  --year YYYY       the contest's year\n"
         "  --json            print only the result as JSON\n"
         "  --sheets DIR      write the band sheets and the summary sheet\n"
         "                    into DIR\n"
         "  --cabrillo FILE   write the checked entry as Cabrillo\n"
         "  --header FILE     TAG: value lines that add or replace header\n"
         "                    tags of the written entry\n"
         "  --help            print this help\n"
         "  --version         print the version\n"
         "\n"
         "Exit status: 0 when the log was scored, 1 for an input or output\n"
         "that fails, 2 for a usage error.\n";
}
