// fdcheck's command line: fdcheck [OPTIONS] LOG.
#pragma once

#include <string>
#include <vector>

#include "checker/rules.h"

struct Options {
  std::string log;  ///< the Cabrillo or ADIF file, or a CT directory
  std::string cty;  ///< cty.dat; empty for the default
  EntryOverrides overrides;
  bool json = false;     ///< print only the JSON result
  std::string sheets;    ///< directory for the band and summary sheets
  std::string cabrillo;  ///< where to write the checked entry
  std::string header;    ///< TAG: value lines for the written header
  /// CATEGORY-OPERATOR and CATEGORY-POWER of the written entry, in upper
  /// case; empty when not given.
  std::string operatorClass;
  std::string powerClass;
  bool help = false;
  bool version = false;
};

/// Reads the arguments (without the program name) into options. False, with
/// error saying what is wrong, for a usage error.
bool parseOptions(const std::vector<std::string>& args, Options& options,
                  std::string& error);

/// The text of --help.
const char* usageText();
