/*
 * Turns a finished cross-check into the texts fdcross gives out: a summary, a JSON object, a table
 * and a CSV file of results, and one report per entry. The functions read the CrossContest and
 * return a string; they judge nothing and write no file. An entry's number indexes both entries
 * and checks, and a QSO's number indexes the judged list, the log's QSOs and the checked QSOs
 * alike, so these lists must stay in step. The summary and the results table share one ranking,
 * while JSON and CSV keep the order of the entries.
 */
#include "checker/cross_report.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

#include "checker/report.h"
#include "checker/text.h"
#include "common/bands.h"
#include "common/qso_time.h"

namespace {

/// The verdicts the counts and tables list, in their order.
constexpr Verdict kListed[] = {Verdict::confirmed,    Verdict::portableMismatch,
                               Verdict::badExchange,  Verdict::bustedCall,
                               Verdict::bandMismatch, Verdict::nil,
                               Verdict::unique};

int countOf(const EntryCheck& check, Verdict v) {
  // The verdict's enum value is its slot in counts, so every verdict needs a slot there.
  return check.counts[static_cast<size_t>(v)];
}

/// The QSOs that score nothing by the cross-check, of all it judged.
double errorRate(const EntryCheck& check) {
  // Portable mismatches and uniques are not counted as wrong, yet they stay in the QSOs divided
  // by. With 200 QSOs, 3 bad exchanges, 2 busted calls, 1 band mismatch and 4 NILs, the rate is
  // 100.0 * 10 / 200 = 5.0.
  int wrong = countOf(check, Verdict::badExchange) +
              countOf(check, Verdict::bustedCall) +
              countOf(check, Verdict::bandMismatch) +
              countOf(check, Verdict::nil);
  // An entry without judged QSOs gets 0 instead of a division by zero. The leading 100.0 makes the
  // whole calculation floating point; integers would drop the fraction.
  return check.qsos == 0 ? 0.0 : 100.0 * wrong / check.qsos;
}

// The comparison is exact, capitals included. An entry that states no class is no checklog and is
// ranked as "unstated".
bool isChecklog(const CrossEntry& entry) {
  return entry.operatorClass == "CHECKLOG";
}

/// The entries of each category but checklogs, best checked score first
/// (of equal scores, by call).
std::map<std::string, std::vector<size_t>> ranks(const CrossContest& c) {
  // The map is walked in the order of its keys, which puts the categories in alphabetical order in
  // the output.
  std::map<std::string, std::vector<size_t>> byCategory;
  for (size_t e = 0; e < c.entries.size(); ++e) {
    if (isChecklog(c.entries[e])) continue;
    // A category comes into being with its first entry, so no list is empty; crossSummaryText
    // relies on this when it takes the front.
    byCategory[categoryOf(c.entries[e])].push_back(e);
  }
  for (auto& [category, list] : byCategory) {
    // A stable sort keeps equal scores in the order of entries, which is by own call; a plain sort
    // could shuffle them. The comparison must stay a strict "greater", as the sort requires.
    std::stable_sort(list.begin(), list.end(), [&](size_t a, size_t b) {
      return c.checks[a].score > c.checks[b].score;
    });
  }
  return byCategory;
}

// The dash keeps a missing claim apart from a claimed score of 0.
std::string claimedText(const CrossEntry& entry) {
  return entry.claimed ? std::to_string(*entry.claimed) : "-";
}

// The entry must be a real index: callers rule out kNoEntry first. The reference lives only as
// long as the contest.
const std::string& callOf(const CrossContest& c, uint32_t entry) {
  return c.entries[entry].result.entry.call;
}

const LogQso& qsoOf(const CrossContest& c, QsoRef ref) {
  return c.entries[ref.entry].log->qsos[ref.qso];
}

// The view points at text the log holds and need not end in a zero byte, so a "%s" needs a length
// or a copy.
std::string_view textOf(const CrossContest& c, QsoRef ref, QsoText which) {
  return c.entries[ref.entry].log->text(qsoOf(c, ref), which);
}

std::string bandText(const CrossContest& c, QsoRef ref) {
  // The band is the one found when the entry was scored, not one worked out here from the
  // frequency. A negative band means none and must not reach kBandList as an index.
  int8_t band = c.entries[ref.entry].result.checked[ref.qso].band;
  return band < 0 ? "" : kBandList[band].label;
}

// The result carries its own quotes, or is the bare word null, so callers add no quotes around it.
std::string jsonOrNull(const std::string& text) {
  return text.empty() ? "null" : jsonString(text);
}

// A field is quoted only when it holds a comma, a quote or a line end, and quotes inside it are
// doubled: A,"B" becomes "A,""B""".
std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char ch : text) {
    if (ch == '"') quoted += '"';
    quoted += ch;
  }
  return quoted + "\"";
}

/// What the other log says of a judged QSO, for the entry's report.
std::string otherSays(const CrossContest& c, const JudgedQso& j) {
  // The order of these tests matters: each early return rules out a missing entry or QSO, and the
  // lines below use both as indexes.
  if (j.verdict == Verdict::unique) return "no other log holds the call";
  if (j.other.entry == kNoEntry) return "others log the call";
  const std::string& call = callOf(c, j.other.entry);
  if (j.other.qso == kNoQso) return call + "'s log does not hold it";
  // The serial is a view, hence the "%.*s" with its length, which must be an int. The temporary
  // strings behind c_str() last until the whole call is done.
  std::string where = formatted(
      "%s line %d, %s, %s m, sent %.*s", call.c_str(), qsoOf(c, j.other).line,
      timeText(qsoOf(c, j.other).time).c_str(), bandText(c, j.other).c_str(),
      static_cast<int>(textOf(c, j.other, QsoText::sentSerial).size()),
      textOf(c, j.other, QsoText::sentSerial).data());
  if (j.verdict == Verdict::bustedCall) return "likely " + call + ": " + where;
  if (j.verdict == Verdict::portableMismatch) {
    // The station kind comes from the other log's own entry, so the reader can compare it with
    // what this log noted.
    return where + "; its entry is " +
           stationWord(c.entries[j.other.entry].result.entry.portable
                           ? StationKind::portable
                           : StationKind::fixed);
  }
  return where;
}

std::string qsoLine(const CrossContest& c, QsoRef ref) {
  auto text = [&](QsoText which) { return std::string(textOf(c, ref, which)); };
  // The widths belong to the column heading in entryReport, so change both together. They pad but
  // never cut: a call longer than 12 characters pushes the rest to the right. The line feed is
  // left to the caller.
  return formatted(
      "%5d  %s  %3s  %-12s %3s %-4s  %3s %s", qsoOf(c, ref).line,
      timeText(qsoOf(c, ref).time).c_str(), bandText(c, ref).c_str(),
      text(QsoText::call).c_str(), text(QsoText::sentRst).c_str(),
      text(QsoText::sentSerial).c_str(), text(QsoText::rcvdRst).c_str(),
      text(QsoText::rcvdSerial).c_str());
}

}  // namespace

// The result is both the text shown and the key ranks groups by, so two spellings of a class would
// make two categories. A fixed entry with power LOW and no operator class gives "fixed unstated
// LOW".
std::string categoryOf(const CrossEntry& entry) {
  auto stated = [](const std::string& s) {
    return s.empty() ? std::string("unstated") : s;
  };
  return std::string(entry.result.entry.portable ? "portable" : "fixed") + " " +
         stated(entry.operatorClass) + " " + stated(entry.powerClass);
}

std::string crossSummaryText(const CrossContest& c) {
  std::string text =
      formatted("Contest:  Field Day %s %d\n", partWord(c.part), c.year);
  text += formatted(
      "Entries:  %zu checked (%zu of another contest, %zu replaced, %zu "
      "refused)\n",
      c.entries.size(), c.otherContest.size(), c.replaced.size(),
      c.refused.size());
  // The totals run over all entries, checklogs included, and over every verdict; only those in
  // kListed are printed.
  std::array<int64_t, kVerdicts> counts{};
  int64_t qsos = 0;
  for (const EntryCheck& check : c.checks) {
    qsos += check.qsos;
    for (size_t v = 0; v < kVerdicts; ++v) counts[v] += check.counts[v];
  }
  // Only the verdict confirmed counts here, so a portable mismatch lowers the share. 950 confirmed
  // of 1000 QSOs give 95.0.
  double share =
      qsos == 0 ? 0.0
                : 100.0 *
                      static_cast<double>(
                          counts[static_cast<size_t>(Verdict::confirmed)]) /
                      static_cast<double>(qsos);
  text += formatted("QSOs:     %" PRId64 ", %.1f%% confirmed\n", qsos, share);
  text += "Verdicts:\n";
  for (Verdict v : kListed) {
    text += formatted("  %-18s %9" PRId64 "\n", verdictName(v),
                      counts[static_cast<size_t>(v)]);
  }
  text += formatted("Time:     %.2f s\n", c.seconds);
  text += "Leaders:\n";
  for (const auto& [category, list] : ranks(c)) {
    // Where several entries share the best score, only the first by call is shown.
    const CrossEntry& best = c.entries[list.front()];
    text +=
        formatted("  %-28s %-12s %10" PRId64 "\n", category.c_str(),
                  best.result.entry.call.c_str(), c.checks[list.front()].score);
  }
  return text;
}

std::string crossJson(const CrossContest& c) {
  auto list = [](const std::vector<std::string>& files) {
    std::string json = "[";
    for (size_t i = 0; i < files.size(); ++i) {
      json += (i > 0 ? ", " : "") + jsonString(files[i]);
    }
    return json + "]";
  };
  std::string json = std::string("{\"part\": \"") + partWord(c.part) +
                     "\", \"year\": " + std::to_string(c.year) +
                     ", \"window\": " + std::to_string(c.options.window) +
                     ", \"entries\": [";
  for (size_t e = 0; e < c.entries.size(); ++e) {
    const CrossEntry& entry = c.entries[e];
    const EntryCheck& check = c.checks[e];
    if (e > 0) json += ", ";
    // Free text goes through jsonString, which the fixed words and numbers do not need. A class or
    // claim the entry lacks becomes null.
    json += "{\"call\": " + jsonString(entry.result.entry.call) +
            ", \"file\": " + jsonString(entry.file) + ", \"station\": \"" +
            (entry.result.entry.portable ? "portable" : "fixed") +
            "\", \"operator\": " + jsonOrNull(entry.operatorClass) +
            ", \"power\": " + jsonOrNull(entry.powerClass) + ", \"claimed\": " +
            (entry.claimed ? std::to_string(*entry.claimed) : "null") +
            ", \"claimed-by-fdcheck\": " + std::to_string(entry.result.score) +
            ", \"score\": " + std::to_string(check.score) +
            ", \"points\": " + std::to_string(check.points) +
            ", \"multipliers\": " + std::to_string(check.multipliers) +
            ", \"qsos\": " + std::to_string(check.qsos) + ", \"confirmed\": " +
            std::to_string(countOf(check, Verdict::confirmed)) +
            ", \"clock-offset\": " + std::to_string(check.clockOffset) +
            ", \"judged\": [";
    // Skipped QSOs leave gaps in q, so a flag, not q > 0, tells whether a comma is due.
    bool first = true;
    for (uint32_t q = 0; q < check.judged.size(); ++q) {
      const JudgedQso& j = check.judged[q];
      if (j.verdict == Verdict::none || j.verdict == Verdict::confirmed) {
        continue;
      }
      // The place in judged is also the QSO's place in the log, which lets the pair fetch line,
      // call, band and time.
      QsoRef ref{static_cast<uint32_t>(e), q};
      if (!first) json += ", ";
      first = false;
      std::string otherCall =
          j.other.entry == kNoEntry ? "" : callOf(c, j.other.entry);
      // An other-call with a null other-line means that the other entry is known but no QSO of it
      // was matched. An unknown band is an empty string here, not null.
      json += "{\"line\": " + std::to_string(qsoOf(c, ref).line) +
              ", \"verdict\": \"" + verdictName(j.verdict) +
              "\", \"call\": " + jsonString(textOf(c, ref, QsoText::call)) +
              ", \"band\": \"" + bandText(c, ref) + "\", \"time\": \"" +
              timeText(qsoOf(c, ref).time) +
              "\", \"other-call\": " + jsonOrNull(otherCall) +
              ", \"other-line\": " +
              (j.other.entry == kNoEntry || j.other.qso == kNoQso
                   ? std::string("null")
                   : std::to_string(qsoOf(c, j.other).line)) +
              "}";
    }
    json += "]}";
  }
  json += "], \"other-contest\": " + list(c.otherContest) +
          ", \"replaced\": " + list(c.replaced) + ", \"refused\": [";
  for (size_t i = 0; i < c.refused.size(); ++i) {
    json += (i > 0 ? ", " : "") + std::string("{\"file\": ") +
            jsonString(c.refused[i].file) +
            ", \"message\": " + jsonString(c.refused[i].message) + "}";
  }
  return json + "]}\n";
}

std::string resultsText(const CrossContest& c) {
  std::string text =
      formatted("Field Day %s %d: checked results\n", partWord(c.part), c.year);
  for (const auto& [category, list] : ranks(c)) {
    text += "\n" + category + "\n";
    // The heading and the row format below must keep the same widths; the last column's 6 are 5
    // for the number and 1 for the percent sign.
    text += formatted("%4s  %-12s %10s %10s %6s %9s %5s %6s %6s %6s\n", "Rank",
                      "Call", "Claimed", "Checked", "QSOs", "Confirmed", "NIL",
                      "Busted", "BadExc", "Error");
    // Ranks are plain positions, not shared on a tie: checked scores of 900, 900 and 850 rank 1, 2
    // and 3.
    for (size_t rank = 0; rank < list.size(); ++rank) {
      size_t e = list[rank];
      const EntryCheck& check = c.checks[e];
      text += formatted(
          "%4zu  %-12s %10s %10" PRId64 " %6d %9d %5d %6d %6d %5.1f%%\n",
          rank + 1, c.entries[e].result.entry.call.c_str(),
          claimedText(c.entries[e]).c_str(), check.score, check.qsos,
          countOf(check, Verdict::confirmed), countOf(check, Verdict::nil),
          countOf(check, Verdict::bustedCall),
          countOf(check, Verdict::badExchange), errorRate(check));
    }
  }
  return text;
}

std::string resultsCsv(const CrossContest& c) {
  // The seven columns from confirmed to unique are filled by a loop over kListed, so their names
  // must follow its order.
  std::string csv =
      "call,file,station,operator,power,category,claimed,claimed_by_fdcheck,"
      "score,points,multipliers,qsos,confirmed,portable_mismatch,"
      "bad_exchange,busted_call,band_mismatch,nil,unique,clock_offset\n";
  for (size_t e = 0; e < c.entries.size(); ++e) {
    const CrossEntry& entry = c.entries[e];
    const EntryCheck& check = c.checks[e];
    // Unlike the results table, this includes checklogs, with "checklog" as category. A missing
    // claim or class leaves its cell empty, though the category still says "unstated".
    csv += csvField(entry.result.entry.call) + "," + csvField(entry.file) +
           "," + (entry.result.entry.portable ? "portable" : "fixed") + "," +
           csvField(entry.operatorClass) + "," + csvField(entry.powerClass) +
           "," + csvField(isChecklog(entry) ? "checklog" : categoryOf(entry)) +
           "," + (entry.claimed ? std::to_string(*entry.claimed) : "") + "," +
           std::to_string(entry.result.score) + "," +
           std::to_string(check.score) + "," + std::to_string(check.points) +
           "," + std::to_string(check.multipliers) + "," +
           std::to_string(check.qsos);
    for (Verdict v : kListed) csv += "," + std::to_string(countOf(check, v));
    csv += "," + std::to_string(check.clockOffset) + "\n";
  }
  return csv;
}

std::string reportName(const std::string& call) {
  std::string name = call;
  // A "/" in a file name would be taken as a directory separator. N0CALL/P gives N0CALL-P.txt.
  std::replace(name.begin(), name.end(), '/', '-');
  return name + ".txt";
}

std::string entryReport(const CrossContest& c, size_t e) {
  const CrossEntry& entry = c.entries[e];
  const EntryCheck& check = c.checks[e];
  std::string text = formatted(
      "%s, Field Day %s %d, %s\n", entry.result.entry.call.c_str(),
      partWord(c.part), c.year,
      (isChecklog(entry) ? std::string("checklog") : categoryOf(entry))
          .c_str());
  text += "File:           " + entry.file + "\n";
  text += "Claimed score:  " + claimedText(entry) +
          formatted(" (fdcheck: %" PRId64 ")\n", entry.result.score);
  text +=
      formatted("Checked score:  %" PRId64 " (%d points x %d multipliers)\n",
                check.score, check.points, check.multipliers);
  // The sign and the words agree: an offset of 3 prints "+3 minutes (ahead of the others)", one of
  // -3 "-3 minutes (behind the others)".
  text += check.clockOffset == 0
              ? std::string("Clock offset:   none\n")
              : formatted("Clock offset:   %+d minutes (%s the others)\n",
                          check.clockOffset,
                          check.clockOffset > 0 ? "ahead of" : "behind");
  text += formatted("QSOs:           %d judged, %d confirmed\n", check.qsos,
                    countOf(check, Verdict::confirmed));
  for (Verdict v : kListed) {
    // Confirmed QSOs are already on the line above, and verdicts that did not occur are left out.
    if (v == Verdict::confirmed || countOf(check, v) == 0) continue;
    text += formatted("  %-18s %d\n", verdictName(v), countOf(check, v));
  }
  text += "\nQSOs not confirmed:\n";
  text += " Line  Time              Band Call         Sent      Rcvd\n";
  bool any = false;
  for (uint32_t q = 0; q < check.judged.size(); ++q) {
    const JudgedQso& j = check.judged[q];
    if (j.verdict == Verdict::none || j.verdict == Verdict::confirmed) {
      continue;
    }
    any = true;
    text += qsoLine(c, {static_cast<uint32_t>(e), q}) + "\n";
    text += formatted("       %s: %s\n", verdictName(j.verdict),
                      otherSays(c, j).c_str());
  }
  if (!any) text += "  none\n";
  text +=
      "\nFor information, QSOs in which others copied this station's "
      "call or serial wrong:\n";
  if (check.miscopied.empty()) text += "  none\n";
  for (QsoRef ref : check.miscopied) {
    // These QSOs stand in other entries' logs, so verdict, line and call come from the entry that
    // ref names, not from entry e.
    const JudgedQso& j = c.checks[ref.entry].judged[ref.qso];
    text += formatted("  %-12s", callOf(c, ref.entry).c_str()) +
            qsoLine(c, ref) + "  " + verdictName(j.verdict) + "\n";
  }
  return text;
}
