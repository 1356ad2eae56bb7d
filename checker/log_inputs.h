// The inputs a run of the checker reads before it checks: a log from any
// of its formats, and the country file, each with the message that tells
// why it cannot be read. fdcheck reads one entry through them, fdcross
// every entry of a contest.
#pragma once

#include <string>

#include "checker/country_lookup.h"
#include "checker/log.h"

/// The country file read without --cty: the packaged cty.dat where it is
/// installed, else cty.dat in the current directory.
std::string defaultCtyPath();

/// Where to get a country file when none was given and none is found at
/// defaultCtyPath, as fdcty says it.
std::string noCountryFileText();

/// The log at path: a CT directory (for year, 0 when not given), or a
/// Cabrillo or ADIF file (readLogBytes). False, with error naming the path,
/// when it cannot be read or is no log, and code the refusal's code:
/// "ct-directory", "unreadable", "not-a-log", "empty", "utf-16" or
/// "binary".
bool readLog(const std::string& path, int year, ContestLog& log,
             std::string& error, const char*& code);

/// The country file at path into table. False, with error naming the path,
/// when it cannot be read or is no cty.dat.
bool readCountries(const std::string& path, CountryTable& table,
                   std::string& error);
