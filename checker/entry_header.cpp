#include "checker/entry_header.h"

#include <algorithm>

#include "checker/text.h"
#include "common/counted.h"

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

}  // namespace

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
    notes.push_back({"CONTEST", "other-contest",
                     "The log names the contest " + named->value +
                         ", not the Field Day; check that it is the right "
                         "log."});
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
    notes.push_back({std::string(tag), "repeated", text, std::move(lines)});
  }
  for (const ClassTag& c : kClassTags) {
    bool given = std::any_of(
        written.begin(), written.end(),
        [&](const HeaderTag& h) { return h.tag == c.tag && !h.value.empty(); });
    if (!given) notes.push_back({c.tag, "missing", c.text});
  }
  return notes;
}
