// An arbitrary text as a small contest: its parts between lines "=====" are
// up to six logs (Cabrillo when they say so, else ADIF), each checked as
// fdcheck checks it and cross-checked against the others with a window and
// penalty from the first byte; then every output fdcross writes is made.
// Each judged QSO must be one that fdcheck scored, its other side a QSO of
// the contest, and no score below 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checker/cross_report.h"
#include "checker/entry_header.h"
#include "checker/fdcheck.h"
#include "fuzz/fuzz_checker.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  CrossContest contest;
  contest.options.window = data[0] % 31;
  contest.options.penalty = (data[0] >> 5) % 3;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> calls;
  while (!text.empty() && contest.entries.size() < 6) {
    size_t cut = text.find("\n=====\n");
    std::string_view part = text.substr(0, cut);
    text = cut == std::string_view::npos ? "" : text.substr(cut + 7);
    CrossEntry e;
    e.file = "log" + std::to_string(contest.entries.size());
    e.log = std::make_unique<ContestLog>();
    if (!readLogBytes(viewOfText(std::string(part)), *e.log)) continue;
    takeEntryTags({}, *e.log);
    Entry entry;
    if (!settleEntry(*e.log, EntryOverrides{}, entry)) continue;
    // fdcross takes one entry of each call.
    std::string call = crossCall(entry.call);
    bool seen = false;
    for (const std::string& c : calls) seen |= c == call;
    if (seen) continue;
    calls.push_back(call);
    e.result = checkLog(*e.log, entry, fuzz::checkerCountries());
    contest.entries.push_back(std::move(e));
  }
  contest.checks = crossCheck(contest.entries, contest.options);
  require(contest.checks.size() == contest.entries.size());
  for (size_t e = 0; e < contest.entries.size(); ++e) {
    const EntryCheck& check = contest.checks[e];
    const CheckResult& result = contest.entries[e].result;
    require(check.judged.size() == result.checked.size());
    require(check.points >= 0 && check.score >= 0);
    for (size_t q = 0; q < check.judged.size(); ++q) {
      const JudgedQso& j = check.judged[q];
      require((j.verdict == Verdict::none) ==
              (result.checked[q].flag != Flag::none));
      if (j.other.entry == kNoEntry) continue;
      require(j.other.entry < contest.entries.size());
      require(j.other.qso == kNoQso ||
              j.other.qso < contest.entries[j.other.entry].log->qsos.size());
    }
  }
  crossJson(contest);
  crossSummaryText(contest);
  resultsText(contest);
  resultsCsv(contest);
  for (size_t e = 0; e < contest.entries.size(); ++e) {
    entryReport(contest, e);
  }
  return 0;
}
