#include "checker/options.h"

#include <string_view>

namespace {

/// Options that take a value, and where it goes.
struct ValueOption {
  const char* name;
  std::string Options::*text;
};
constexpr ValueOption kValueOptions[] = {
    {"--cty", &Options::cty},
    {"--sheets", &Options::sheets},
    {"--cabrillo", &Options::cabrillo},
    {"--header", &Options::header},
};

bool readYear(const std::string& text, int& year) {
  if (text.size() != 4 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  year = std::stoi(text);
  return year >= 1900;
}

// Sets the option name to value; false with error when the value is not one
// the option takes.
bool setValue(const std::string& name, const std::string& value,
              Options& options, std::string& error) {
  for (const ValueOption& o : kValueOptions) {
    if (name == o.name) {
      options.*o.text = value;
      return true;
    }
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
  } else if (name == "--year") {
    if (readYear(value, over.year)) return true;
    error = "--year takes a year such as 2026, not '" + value + "'";
  } else {
    error = "unknown option " + name;
  }
  return false;
}

bool takesValue(const std::string& name) {
  for (const ValueOption& o : kValueOptions) {
    if (name == o.name) return true;
  }
  return name == "--call" || name == "--station" || name == "--part" ||
         name == "--year";
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error) {
  bool onlyOperands = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (onlyOperands || arg.size() < 2 || arg[0] != '-') {
      if (!options.log.empty()) {
        error = "one log only, not also '" + arg + "'";
        return false;
      }
      options.log = arg;
      continue;
    }
    if (arg == "--") {
      onlyOperands = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      size_t eq = arg.find('=');
      std::string name = arg.substr(0, eq);
      if (!takesValue(name)) {
        error = "unknown option " + name;
        return false;
      }
      std::string value;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        error = name + " needs a value";
        return false;
      }
      if (!setValue(name, value, options, error)) return false;
    }
  }
  if (options.help || options.version) return true;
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
