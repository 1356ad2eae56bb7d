// The doubts about a checked log as a whole, which fdcheck reports under
// "Log:" (and as "log" in the JSON) beside the flagged QSOs: none of them
// changes the score, but each means that the entry may not be what the
// entrant meant to upload.
#pragma once

#include <vector>

#include "checker/log.h"
#include "checker/rules.h"

/// The notes on result, in this order: the reader's notes on the log
/// (ContestLog::notes); "period" when more than half of the well-formed
/// QSOs lie outside the contest period (a wrong part, year or clock);
/// "dropped", with its count, when the log has malformed QSOs, which a
/// written Cabrillo entry leaves out (whether or not one is written).
/// Empty when all is well.
std::vector<LogNote> logNotes(const CheckResult& result);
