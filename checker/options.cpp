#include "checker/options.h"

#include <getopt.h>

#include <iterator>
#include <span>
#include <string_view>

#include "checker/text.h"
#include "common/command_line.h"
#include "common/conversions.h"

namespace {

/// What an option does with its value.
enum class Take : uint8_t {
  json,     ///< no value: print only the JSON result
  help,     ///< no value: print the help
  version,  ///< no value: print the version
  path,     ///< a file or directory name into Option::path
  call,     ///< the own call
  station,  ///< portable or fixed
  part,     ///< CW, or SSB or PH, any case
  year,     ///< four digits, 1900 or later
  word,     ///< one of Option::words, any case, into Option::path
};

/// The words of the entry's class tags, as Cabrillo writes them.
constexpr std::string_view kOperatorWords[] = {"SINGLE-OP", "MULTI-OP",
                                               "CHECKLOG"};
constexpr std::string_view kPowerWords[] = {"QRP", "LOW", "HIGH"};

/// One long option of the command line.
struct Option {
  const char* name;  ///< without the "--"
  Take take;
  /// Where a name (Take::path) or a word (Take::word) goes.
  std::string Options::*path = nullptr;
  const char* what = "";  ///< what a name names (Take::path)
  std::span<const std::string_view> words{};  ///< the words of Take::word
};
constexpr Option kOptions[] = {
    {"cty", Take::path, &Options::cty, "a file"},
    {"call", Take::call},
    {"station", Take::station},
    {"part", Take::part},
    {"year", Take::year},
    {"sheets", Take::path, &Options::sheets, "a directory"},
    {"cabrillo", Take::path, &Options::cabrillo, "a file"},
    {"header", Take::path, &Options::header, "a file"},
    {"operator", Take::word, &Options::operatorClass, "", kOperatorWords},
    {"power", Take::word, &Options::powerClass, "", kPowerWords},
    {"json", Take::json},
    {"help", Take::help},
    {"version", Take::version},
};
constexpr int kOptionCount = static_cast<int>(std::size(kOptions));

/// What getopt_long returns for kOptions[i]: each option its own value,
/// since getopt_long takes an abbreviation that several options share for
/// the first of them when their values agree.
constexpr int kFirstValue = 256;

bool takesValue(Take take) {
  return take != Take::json && take != Take::help && take != Take::version;
}

/// The option that getopt_long's result c stands for ("-h" is "--help"),
/// or nullptr for a bad option.
const Option* optionOf(int c) {
  for (int i = 0; i < kOptionCount; ++i) {
    const Option& o = kOptions[i];
    if (c == 'h' ? o.take == Take::help : c == kFirstValue + i) return &o;
  }
  return nullptr;
}

bool readYear(const std::string& text, int& year) {
  if (text.size() != 4 || !allDigits(text)) return false;
  year = digitsAt(text, 0, 4);
  return year >= 1900;
}

// Does what option o says with value (empty for an option without one);
// false with error when the value is not one the option takes.
bool apply(const Option& o, const std::string& value, Options& options,
           std::string& error) {
  const std::string name = std::string("--") + o.name;
  EntryOverrides& over = options.overrides;
  switch (o.take) {
    case Take::json:
      options.json = true;
      return true;
    case Take::help:
      options.help = true;
      return true;
    case Take::version:
      options.version = true;
      return true;
    case Take::path:
      // An empty name would stand for the option not given: an output
      // would silently not be written.
      if (value.empty()) {
        error = name + " needs the name of " + o.what;
        return false;
      }
      options.*o.path = value;
      return true;
    case Take::call:
      over.call = upperCase(value);
      if (isCall(over.call)) return true;
      error = over.call.empty() ? "--call needs a call"
                                : "--call takes one call, not '" + value + "'";
      return false;
    case Take::station:
      for (StationKind kind : {StationKind::portable, StationKind::fixed}) {
        if (value == stationWord(kind)) {
          over.station = kind;
          return true;
        }
      }
      error = "--station takes portable or fixed, not '" + value + "'";
      return false;
    case Take::part:
      over.part = partNamed(value);
      if (over.part) return true;
      error = "--part takes CW or SSB (or PH), not '" + value + "'";
      return false;
    case Take::year:
      if (readYear(value, over.year)) return true;
      error = "--year takes a year such as 2026, not '" + value + "'";
      return false;
    case Take::word: {
      std::string word = upperCase(value);
      std::string list;
      for (size_t i = 0; i < o.words.size(); ++i) {
        if (word == o.words[i]) {
          options.*o.path = word;
          return true;
        }
        list += std::string(i == 0                    ? ""
                            : i + 1 == o.words.size() ? " or "
                                                      : ", ") +
                std::string(o.words[i]);
      }
      error = name + " takes " + list + ", not '" + value + "'";
      return false;
    }
  }
  return false;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error) {
  std::vector<option> longOptions;
  for (int i = 0; i < kOptionCount; ++i) {
    const Option& o = kOptions[i];
    longOptions.push_back({o.name,
                           takesValue(o.take) ? required_argument : no_argument,
                           nullptr, kFirstValue + i});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});
  GetoptArguments getopt;
  prepareGetopt("fdcheck", args, getopt);
  std::vector<char*>& argv = getopt.argv;
  const int argc = getopt.argc();
  int c;
  while ((c = getopt_long(argc, argv.data(), ":h", longOptions.data(),
                          nullptr)) != -1) {
    const Option* o = optionOf(c);
    if (o == nullptr) {
      error = optionProblem(c, argv.data());
      return false;
    }
    if (!apply(*o, takesValue(o->take) ? optarg : "", options, error)) {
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
         "  --part PART       CW, or SSB (PH)\n"
         "  --year YYYY       the contest's year\n"
         "  --json            print only the result as JSON\n"
         "  --sheets DIR      write the band sheets and the summary sheet\n"
         "                    into DIR\n"
         "  --cabrillo FILE   write the checked entry as Cabrillo\n"
         "  --header FILE     TAG: value lines that add or replace header\n"
         "                    tags of the written entry\n"
         "  --operator CLASS  SINGLE-OP, MULTI-OP or CHECKLOG: the written\n"
         "                    entry's CATEGORY-OPERATOR\n"
         "  --power CLASS     QRP, LOW or HIGH: its CATEGORY-POWER\n"
         "  -h, --help        print this help\n"
         "  --version         print the version\n"
         "\n"
         "Exit status: 0 when the log was scored, 1 for an input or output\n"
         "that fails, 2 for a usage error. See fdcheck(1).\n";
}
