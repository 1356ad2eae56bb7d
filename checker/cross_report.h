// What fdcross prints and writes of a cross-checked contest: the summary,
// the one JSON object, the results by category (results.txt, results.csv)
// and each entry's report.
#pragma once

#include <string>
#include <vector>

#include "checker/cross_check.h"
#include "common/contest_part.h"

/// A file fdcross could not take as an entry, and why.
struct RefusedFile {
  std::string file;
  std::string message;  ///< fdcheck's message for it
};

/// A contest as fdcross checked it.
struct CrossContest {
  ContestPart part = ContestPart::cw;
  int year = 0;
  CrossOptions options;
  std::vector<CrossEntry> entries;        ///< by own call
  std::vector<EntryCheck> checks;         ///< by entry
  std::vector<std::string> otherContest;  ///< entries of another part or year
  std::vector<std::string> replaced;      ///< older entries of one own call
  std::vector<RefusedFile> refused;       ///< files that are no log
  double seconds = 0;                     ///< the time the run took
};

/// The category an entry is ranked in: "portable SINGLE-OP LOW", each
/// class "unstated" where the log states none.
std::string categoryOf(const CrossEntry& entry);

/// The summary on standard output: the contest, the entries and QSOs, the
/// share confirmed, each verdict's count, the time taken and the leaders
/// of each category.
std::string crossSummaryText(const CrossContest& contest);

/// The one JSON object of --json, ended by a line feed.
std::string crossJson(const CrossContest& contest);

/// results.txt: a table per category, by checked score (checklogs left out).
std::string resultsText(const CrossContest& contest);

/// results.csv: a header row and one row per entry.
std::string resultsCsv(const CrossContest& contest);

/// The name of an entry's report: its call, "/" written as "-", ".txt".
std::string reportName(const std::string& call);

/// The report of entry e: its score checked against the claimed one, the
/// clock offset, every judged QSO that is not confirmed with what the
/// other log says, and what others copied wrong of it.
std::string entryReport(const CrossContest& contest, size_t e);
