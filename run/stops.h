// The stops of a run: a run that ends at one of its message boxes (no system
// date, an input file missing, a listing of the other part, a faulty
// listing) is no success. Each stop has an exit code of its own and one line
// that says on standard error what stopped the run and what to do.
#pragma once

#include <string>
#include <vector>

#include "context/run_context.h"

/// Exit codes of the ends of a run; a failed file operation ends with its
/// run-time error number, a refusal with its own status (platform/fatal.h).
enum RunStatus {
  kRunComplete = 0,        ///< every sheet written
  kNoSystemDate = 10,      ///< the system date counts as missing
  kInputMissing = 11,      ///< one or more of the four input files missing
  kOtherModeListing = 12,  ///< the listing is not of the date's part
  kListingFaulty = 13,     ///< CT marked a QSO "NOT EUROPE"
};

/// How the run ended, from its flags, in the order the run meets them.
RunStatus runStatus(const RunContext& run);

/// The line (UTF-8, without "TAVO: " and line end) that says why the run
/// stopped and what to do; "" for a complete run. installedConverter is the
/// path of the BZK.EXE installed with tavo, "" when there is none: a missing
/// BZK.EXE is then copied from there. entries are the names of the files in
/// the contest directory: where the date's listing or binary log is missing,
/// the line names those of other parts and years among them
/// (FD<mode><yy>.ALL and .BIN, any case) and the dates that select them.
std::string stopMessage(const RunContext& run,
                        const std::string& installedConverter,
                        const std::vector<std::string>& entries);

/// The BZK.EXE that stands beside the running tavo, as a path; "" when
/// there is none.
std::string installedConverter();

/// The names of the regular files (and links to one) of the current
/// directory; none where it cannot be read.
std::vector<std::string> filesHere();
