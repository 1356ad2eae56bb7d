#include "checker/cabrillo_writer.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "checker/entry_header.h"
#include "checker/entry_tags.h"
#include "checker/text.h"
#include "common/bands.h"
#include "common/one_of.h"

namespace {

/// Tags the writer sets itself; the log's own lines of them are dropped.
constexpr std::string_view kOwnTags[] = {
    "CONTEST",       "CALLSIGN",   "CATEGORY-MODE", "CATEGORY-STATION",
    "CLAIMED-SCORE", "CREATED-BY", "START-OF-LOG",  "END-OF-LOG"};
/// Lines of a header file that are no header tag.
constexpr std::string_view kLogStructure[] = {"START-OF-LOG", "END-OF-LOG",
                                              "QSO", "X-QSO"};
/// Tags whose value the writer works out: a header file's would be wrong
/// the moment the log changes.
constexpr std::string_view kWrittenTags[] = {"CLAIMED-SCORE", "CREATED-BY"};

/// Cabrillo's word for a mode that is neither CW nor phone.
struct OtherMode {
  const char* logged;
  const char* cabrillo;
};
constexpr OtherMode kOtherModes[] = {
    {"RTTY", "RY"}, {"RY", "RY"}, {"FM", "FM"}};
constexpr const char* kDigitalMode = "DG";

/// Stands for a field the log does not have, so that the line keeps all its
/// fields.
constexpr const char* kMissing = "-";

std::string modeWord(const ContestLog& log, const LogQso& qso) {
  if (qso.mode == QsoMode::cw) return "CW";
  if (qso.mode == QsoMode::phone) return "PH";
  std::string logged = upperCase(log.text(qso, QsoText::mode));
  for (const OtherMode& m : kOtherModes) {
    if (logged == m.logged) return m.cabrillo;
  }
  return kDigitalMode;
}

/// True when s can stand as a field of the line: one field that reads
/// back as it is written, with no control character for the organiser's
/// terminal or printer.
bool writable(std::string_view s) {
  return isOneField(s) && firstControlAt(s) == std::string_view::npos;
}

/// The field as the line writes it: kMissing for one that is not writable.
std::string orMissing(std::string_view s) {
  return writable(s) ? std::string(s) : kMissing;
}

std::string frequencyText(const ContestLog& log, const LogQso& qso) {
  if (qso.hasFrequency) {
    return std::to_string(cabrilloKilohertz(qso.frequencyHz));
  }
  std::string_view text = log.text(qso, QsoText::frequency);
  return writable(text) ? std::string(text) : "0";
}

std::string rightAlignedText(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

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

int64_t cabrilloKilohertz(int64_t frequencyHz) {
  int64_t khz = (frequencyHz + 500) / 1000;
  int band = bandOfFrequency(frequencyHz);
  if (band >= 0) {
    return std::clamp<int64_t>(khz, kBandList[band].lowKhz,
                               kBandList[band].highKhz);
  }
  int landed = bandOfFrequency(khz * 1000);
  if (landed < 0) return khz;
  const Band& b = kBandList[landed];
  return frequencyHz < int64_t{b.lowKhz} * 1000 ? b.lowKhz - 1 : b.highKhz + 1;
}

std::string cabrilloQsoLine(const ContestLog& log, const LogQso& qso,
                            std::string_view ownCall) {
  const QsoTime& t = qso.time;
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", t.year, t.month,
                t.day, t.hour, t.minute);
  std::string_view sentCall = log.text(qso, QsoText::sentCall);
  std::string_view sent = isCall(sentCall) ? sentCall : ownCall;
  std::string line =
      "QSO: " + rightAlignedText(frequencyText(log, qso), 5) + " " +
      padded(modeWord(log, qso), 2) + " " + when + " " +
      padded(orMissing(sent), 13) + " " +
      padded(orMissing(log.text(qso, QsoText::sentRst)), 3) + " " +
      padded(orMissing(serialText(log.text(qso, QsoText::sentSerial))), 6) +
      " " + padded(orMissing(log.text(qso, QsoText::call)), 13) + " " +
      padded(orMissing(log.text(qso, QsoText::rcvdRst)), 3) + " " +
      padded(orMissing(serialText(log.text(qso, QsoText::rcvdSerial))), 6);
  std::string_view transmitter = log.text(qso, QsoText::transmitter);
  if (writable(transmitter)) line += " " + std::string(transmitter);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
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

std::string cabrilloText(const ContestLog& log, const CheckResult& result,
                         const std::vector<HeaderTag>& replace,
                         std::string_view createdBy) {
  std::string text = "START-OF-LOG: 3.0\r\n";
  for (const HeaderTag& h : cabrilloHeader(log, result, replace, createdBy)) {
    text += h.tag + ":" + (h.value.empty() ? "" : " " + h.value) + "\r\n";
  }
  auto unclaimed = log.unclaimed.begin();
  auto unclaimedUpTo = [&](size_t qsos) {
    for (; unclaimed != log.unclaimed.end() && unclaimed->before <= qsos;
         ++unclaimed) {
      text += log.text(unclaimed->line);
      text += "\r\n";
    }
  };
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    unclaimedUpTo(i);
    const LogQso& qso = log.qsos[i];
    if (qso.malformed) continue;
    text += cabrilloQsoLine(log, qso, result.entry.call);
    text += "\r\n";
  }
  unclaimedUpTo(log.qsos.size());
  return text + "END-OF-LOG:\r\n";
}
