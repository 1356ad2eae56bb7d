#include "checker/entry_header.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "checker/text.h"
#include "common/counted.h"
#include "common/one_of.h"

namespace {

/// A class tag the organiser places the entry by, and how to give it.
struct ClassTag {
  const char* tag;
  const char* text;
};
constexpr ClassTag kClassTags[] = {
    {"CATEGORY-OPERATOR",
     "The entry does not say who operated; give --operator SINGLE-OP, "
     "MULTI-OP or CHECKLOG, or a CATEGORY-OPERATOR line in the --header "
     "file."},
    {"CATEGORY-POWER",
     "The entry does not say its power; give --power QRP, LOW or HIGH, or a "
     "CATEGORY-POWER line in the --header file."},
};

/// Tags the header as written sets itself; the log's own lines of them
/// are dropped.
constexpr std::string_view kOwnTags[] = {
    "CONTEST",       "CALLSIGN",   "CATEGORY-MODE", "CATEGORY-STATION",
    "CLAIMED-SCORE", "CREATED-BY", "START-OF-LOG",  "END-OF-LOG"};
/// Lines of a header file that are no header tag.
constexpr std::string_view kLogStructure[] = {"START-OF-LOG", "END-OF-LOG",
                                              "QSO", "X-QSO"};
/// Tags whose value the writer works out: a header file's would be wrong
/// the moment the log changes.
constexpr std::string_view kWrittenTags[] = {"CLAIMED-SCORE", "CREATED-BY"};

// The header lines with replace applied, in one pass over each: every line
// of a tag that replace gives makes way for replace's lines of it, at the
// place of the tag's first line; the tags the header lacks stand before
// CLAIMED-SCORE, in the order replace first gives them.
std::vector<HeaderTag> replacedLines(const std::vector<HeaderTag>& lines,
                                     const std::vector<HeaderTag>& replace) {
  std::unordered_map<std::string_view, std::vector<const HeaderTag*>> given;
  std::vector<std::string_view> order;
  for (const HeaderTag& h : replace) {
    auto [it, added] = given.try_emplace(h.tag);
    if (added) order.push_back(h.tag);
    it->second.push_back(&h);
  }
  std::unordered_set<std::string_view> present;
  for (const HeaderTag& h : lines) present.insert(h.tag);
  std::vector<HeaderTag> out;
  std::unordered_set<std::string_view> done;
  auto put = [&](std::string_view tag) {
    for (const HeaderTag* h : given[tag]) out.push_back(*h);
  };
  bool added = false;
  for (const HeaderTag& h : lines) {
    if (!added && h.tag == "CLAIMED-SCORE") {
      for (std::string_view tag : order) {
        if (!present.count(tag)) put(tag);
      }
      added = true;
    }
    if (!given.count(h.tag)) {
      out.push_back(h);
    } else if (done.insert(h.tag).second) {
      put(h.tag);
    }
  }
  return out;
}

}  // namespace

bool readHeaderTags(std::string_view text, std::vector<HeaderTag>& tags,
                    std::string& error) {
  int lineNumber = 0;
  LineSplitter lines(text);
  for (std::string_view whole; lines.next(whole);) {
    std::string_view line = trimmed(whole);
    ++lineNumber;
    const std::string at = "line " + std::to_string(lineNumber);
    if (firstControlAt(whole) != std::string_view::npos) {
      error = at + " holds a control character";
      return false;
    }
    if (line.empty()) continue;
    size_t colon = line.find(':');
    std::string tag = colon == std::string_view::npos
                          ? std::string()
                          : upperCase(trimmed(line.substr(0, colon)));
    if (tag.empty() || tag.find_first_of(" \t") != std::string::npos) {
      error = at + " is no \"TAG: value\"";
      return false;
    }
    if (isOneOf(tag, kLogStructure)) {
      error = at + ": " + tag + " is no header tag";
      return false;
    }
    if (isOneOf(tag, kWrittenTags)) {
      error = at + ": " + tag + " is written by fdcheck itself";
      return false;
    }
    std::string value(trimmed(line.substr(colon + 1)));
    // The own call as --call takes it: it decides the score.
    if (tag == "CALLSIGN" && !isCall(value)) {
      error = at + ": CALLSIGN takes one call, not '" + value + "'";
      return false;
    }
    // A tag that decides the entry has one value, or which would count?
    if (isEntryTag(tag) &&
        std::any_of(tags.begin(), tags.end(),
                    [&tag](const HeaderTag& h) { return h.tag == tag; })) {
      error = at + ": " + tag + " is given a second time";
      return false;
    }
    tags.push_back({tag, value});
  }
  return true;
}

std::string keptContest(const ContestLog& log, ContestPart part) {
  const HeaderTag* contest = entryTag(log.header, "CONTEST");
  if (contest == nullptr) return {};
  FieldDayName says = fieldDayName(contest->value);
  FieldDayName scored =
      part == ContestPart::cw ? FieldDayName::cw : FieldDayName::ssb;
  return says == FieldDayName::anyPart || says == scored ? contest->value
                                                         : std::string();
}

void takeEntryTags(const std::vector<HeaderTag>& tags, ContestLog& log) {
  for (std::string_view tag : kEntryTags) {
    auto ofTag = [tag](const HeaderTag& h) { return h.tag == tag; };
    auto given = std::find_if(tags.begin(), tags.end(), ofTag);
    if (given == tags.end()) continue;
    auto first = std::find_if(log.header.begin(), log.header.end(), ofTag);
    auto at = first - log.header.begin();
    std::erase_if(log.header, ofTag);
    log.header.insert(log.header.begin() + at, *given);
  }
  takeHeaderStation(log);
}

std::vector<HeaderNote> headerNotes(const ContestLog& log,
                                    const std::vector<HeaderTag>& written) {
  std::vector<HeaderNote> notes;
  auto named = std::find_if(log.header.begin(), log.header.end(),
                            [](const HeaderTag& h) {
                              return h.tag == "CONTEST" && !h.value.empty();
                            });
  if (named != log.header.end() && entryTag(log.header, "CONTEST") == nullptr) {
    notes.push_back({"CONTEST",
                     "other-contest",
                     "The log names the contest " + named->value +
                         ", not the Field Day; check that it is the right "
                         "log.",
                     {},
                     {{"contest", named->value}}});
  }
  for (std::string_view tag : kEntryTags) {
    std::vector<int> lines;
    for (const HeaderTag& h : log.header) {
      if (h.tag == tag && h.line > 0 && !h.value.empty()) {
        lines.push_back(h.line);
      }
    }
    if (lines.size() < 2) continue;
    const HeaderTag* counts = entryTag(log.header, tag);
    std::string text =
        "The log gives " + std::string(tag) + " on " +
        counted(static_cast<long long>(lines.size()), "line", "lines") + "; ";
    text += counts == nullptr
                ? "none of them counts."
                : "the one of line " + std::to_string(counts->line) + " (" +
                      counts->value + ") counts.";
    text += " Keep one line of it.";
    std::vector<NoteValue> values = {
        {"count", std::to_string(lines.size()), true}};
    if (counts != nullptr) {
      values.push_back({"line", std::to_string(counts->line), true});
      values.push_back({"value", counts->value});
    }
    notes.push_back({std::string(tag), "repeated", text, std::move(lines),
                     std::move(values)});
  }
  for (const ClassTag& c : kClassTags) {
    bool given = std::any_of(
        written.begin(), written.end(),
        [&](const HeaderTag& h) { return h.tag == c.tag && !h.value.empty(); });
    if (!given) notes.push_back({c.tag, "missing", c.text});
  }
  return notes;
}

std::vector<HeaderTag> cabrilloHeader(const ContestLog& log,
                                      const CheckResult& result,
                                      const std::vector<HeaderTag>& replace,
                                      std::string_view createdBy) {
  const Entry& e = result.entry;
  bool cw = e.part == ContestPart::cw;
  std::string contest = keptContest(log, e.part);
  if (contest.empty())
    contest = cw ? "IARU-FD-R1-DARC-CW" : "IARU-FD-R1-DARC-SSB";
  std::vector<HeaderTag> lines = {
      {"CONTEST", contest},
      {"CALLSIGN", e.call},
      {"CATEGORY-MODE", cw ? "CW" : "SSB"},
      {"CATEGORY-STATION", e.portable ? "PORTABLE" : "FIXED"},
  };
  for (const HeaderTag& h : log.header) {
    if (!isOneOf(h.tag, kOwnTags)) lines.push_back(h);
  }
  lines.push_back({"CLAIMED-SCORE", std::to_string(result.score)});
  lines.push_back({"CREATED-BY", std::string(createdBy)});
  // The tags that decide the entry are those it was scored as, whatever
  // the replacing lines say: the organiser reads the entry by them.
  std::vector<HeaderTag> others;
  for (const HeaderTag& h : replace) {
    if (!isEntryTag(h.tag)) others.push_back(h);
  }
  lines = replacedLines(lines, others);
  // The log's own lines may bring control characters along; the upload has
  // none. A tag that holds one is no tag of the log's: without its control
  // characters it could read as another ("QSO"), so the line is left out.
  std::vector<HeaderTag> clean;
  for (HeaderTag& h : lines) {
    if (firstControlAt(h.tag) != std::string_view::npos) continue;
    h.value = std::string(trimmed(withoutControls(h.value)));
    clean.push_back(std::move(h));
  }
  return clean;
}
