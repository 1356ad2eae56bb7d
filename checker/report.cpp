#include "checker/report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include "checker/log_notes.h"
#include "checker/text.h"
#include "common/bands.h"
#include "common/counted.h"
#include "common/qso_time.h"

namespace {

const char* stationName(bool portable) {
  return stationWord(portable ? StationKind::portable : StationKind::fixed);
}

/// Appends n in decimal.
void appendNumber(std::string& out, long long n) {
  // The longest long long takes 20 characters with its sign, so to_chars cannot run out of room.
  // It writes no terminator; the returned ptr marks the end.
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

/// The bytes a JSON string holds as they are: printable ASCII but the
/// quote and the backslash.
constexpr auto kPlainJson = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<size_t>(c)] = true;
  plain['"'] = plain['\\'] = false;
  return plain;
}();

/// Appends text as the inside of a JSON string literal, escaped.
void appendJsonText(std::string& s, std::string_view text) {
  size_t kept = 0;  // the bytes from kept up to i stand as they are
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (kPlainJson[c]) {
      ++i;
      continue;
    }
    size_t n = c >= 0x80 ? utf8Length(text.substr(i)) : 1;
    // The output is UTF-8 whatever the log's text: a control character of
    // UTF-8 (U+0080 to U+009F, U+2028, U+2029) is escaped as well.
    if (c >= 0x80 && n != 0 && controlLengthAt(text, i, true) == 0) {
      i += n;
      continue;
    }
    s += text.substr(kept, i - kept);
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c < 0x80) {
      s += formatted("\\u%04x", c);
    } else if (n == 0) {
      s += "\\ufffd";
      n = 1;
    } else {
      s += formatted("\\u%04x", codePointOf(text.substr(i, n)));
    }
    i += n;
    kept = i;
  }
  s += text.substr(kept);
}

/// Appends jsonString(text).
void appendJsonString(std::string& s, std::string_view text) {
  s += '"';
  appendJsonText(s, text);
  s += '"';
}

// A QSO is in one list at most: the check sets exchangeWarning only where no flag is set, and
// clears it again for a duplicate.
bool listed(const CheckedQso& q, bool warnings) {
  return warnings ? q.exchangeWarning : q.flag != Flag::none;
}

const char* reasonOf(const CheckedQso& q, bool warnings) {
  return warnings ? "exchange" : flagName(q.flag);
}

/// The line of the QSO that the duplicate of index i repeats; 0 for a QSO
/// that is no duplicate.
int repeatedLine(const CheckResult& result, size_t i) {
  auto at = std::lower_bound(
      result.repeats.begin(), result.repeats.end(), i,
      [](const Repeat& r, size_t index) { return r.duplicate < index; });
  if (at == result.repeats.end() || at->duplicate != i) return 0;
  return result.logged(at->first).line;
}

/// Appends an exchange as logged as a JSON string: the RST and the
/// serial, a blank between them.
void appendExchange(std::string& json, const ContestLog& log, const LogQso& qso,
                    QsoText rst, QsoText serial) {
  std::string_view rstText = trimmed(log.text(qso, rst));
  std::string_view number = trimmed(log.text(qso, serial));
  json += '"';
  appendJsonText(json, rstText);
  if (!rstText.empty() && !number.empty()) json += ' ';
  appendJsonText(json, number);
  json += '"';
}

/// Appends the flagged QSOs, or the warnings, as a JSON array.
void appendQsoList(std::string& json, const CheckResult& result,
                   bool warnings) {
  json += '[';
  bool first = true;
  const ContestLog& log = *result.log;
  for (size_t i = 0; i < result.checked.size(); ++i) {
    const CheckedQso& q = result.checked[i];
    if (!listed(q, warnings)) continue;
    const LogQso& qso = result.logged(i);
    if (!first) json += ", ";
    first = false;
    json += "{\"qso\": ";
    appendNumber(json, static_cast<long long>(i + 1));
    json += ", \"line\": ";
    appendNumber(json, qso.line);
    json += ", \"call\": ";
    appendJsonString(json, log.text(qso, QsoText::call));
    json += ", \"reason\": ";
    appendJsonString(json, reasonOf(q, warnings));
    json += ", \"time\": ";
    json += '"';
    if (!qso.malformed) appendTime(json, qso.time);
    json += '"';
    json += ", \"band\": ";
    appendJsonString(
        json, q.band < 0 ? "" : kBandList[static_cast<size_t>(q.band)].label);
    json += ", \"sent\": ";
    appendExchange(json, log, qso, QsoText::sentRst, QsoText::sentSerial);
    json += ", \"received\": ";
    appendExchange(json, log, qso, QsoText::rcvdRst, QsoText::rcvdSerial);
    if (q.flag == Flag::duplicate) {
      json += ", \"repeats\": ";
      appendNumber(json, repeatedLine(result, i));
    }
    json += '}';
  }
  json += ']';
}

/// Opens a message {"code", "values"} in a list (first: none before it),
/// up to its first value; closeMessage ends it.
void openMessage(std::string& json, bool& first, std::string_view code) {
  if (!first) json += ", ";
  first = false;
  json += "{\"code\": ";
  appendJsonString(json, code);
  json += ", \"values\": {";
}

/// The name of a value of an open message, up to where its value goes.
/// Names are the checker's own words, which need no escapes.
void appendValueName(std::string& json, bool& firstValue,
                     std::string_view name) {
  if (!firstValue) json += ", ";
  firstValue = false;
  json += '"';
  json += name;
  json += "\": ";
}

void closeMessage(std::string& json) { json += "}}"; }

/// Appends a message {"code", "values"}: the values named, then more, a
/// text of JSON members of its own ("" for none).
void appendMessage(std::string& json, bool& first, std::string_view code,
                   const std::vector<NoteValue>& values,
                   std::string_view more = "") {
  openMessage(json, first, code);
  bool firstValue = true;
  for (const NoteValue& v : values) {
    appendValueName(json, firstValue, v.name);
    if (v.number) {
      json += v.value;
    } else {
      appendJsonString(json, v.value);
    }
  }
  if (!more.empty()) {
    if (!firstValue) json += ", ";
    json += more;
  }
  closeMessage(json);
}

/// The code of a header note: its reason, and for a reason that several
/// tags can have, the tag in lower case after it ("missing-category-power").
std::string headerCode(const HeaderNote& note) {
  std::string code = note.reason;
  if (code == "missing" || code == "repeated") {
    code += '-';
    for (char c : note.tag) {
      code += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return code;
}

/// Appends every note of the result as a message: the header's, the
/// log's, then each flagged QSO and each warning in log order.
void appendMessages(std::string& json, const CheckResult& result,
                    const std::vector<HeaderNote>& header,
                    const std::vector<LogNote>& notes) {
  json += '[';
  bool first = true;
  for (const HeaderNote& note : header) {
    std::vector<NoteValue> values = {{"tag", note.tag}};
    values.insert(values.end(), note.values.begin(), note.values.end());
    std::string lines;
    if (!note.lines.empty()) {
      lines = "\"lines\": [";
      for (size_t j = 0; j < note.lines.size(); ++j) {
        if (j > 0) lines += ", ";
        appendNumber(lines, note.lines[j]);
      }
      lines += ']';
    }
    appendMessage(json, first, headerCode(note), values, lines);
  }
  for (const LogNote& note : notes) {
    appendMessage(json, first, note.reason, note.values);
  }
  for (size_t i = 0; i < result.checked.size(); ++i) {
    const CheckedQso& q = result.checked[i];
    for (bool warnings : {false, true}) {
      if (!listed(q, warnings)) continue;
      // Its values written where they stand, not made as texts first: a
      // large log has thousands.
      const LogQso& qso = result.logged(i);
      openMessage(json, first, reasonOf(q, warnings));
      bool firstValue = true;
      appendValueName(json, firstValue, "qso");
      appendNumber(json, static_cast<long long>(i + 1));
      appendValueName(json, firstValue, "line");
      appendNumber(json, qso.line);
      appendValueName(json, firstValue, "call");
      appendJsonString(json, result.log->text(qso, QsoText::call));
      if (q.flag == Flag::duplicate && !warnings) {
        appendValueName(json, firstValue, "repeats");
        appendNumber(json, repeatedLine(result, i));
      }
      closeMessage(json);
    }
  }
  json += ']';
}

}  // namespace

std::string refusalJson(std::string_view code,
                        const std::vector<NoteValue>& values) {
  std::string json = "{\"error\": ";
  bool first = true;
  appendMessage(json, first, code, values);
  return json + "}\n";
}

std::string jsonString(std::string_view text) {
  std::string s;
  appendJsonString(s, text);
  return s;
}

std::string resultText(const CheckResult& result,
                       const std::vector<HeaderNote>& header) {
  const Entry& e = result.entry;
  std::string text = "Call:     " + e.call + "\n";
  text += formatted("Part:     %s %d, %s station\n", partWord(e.part), e.year,
                    stationName(e.portable));
  text += "Period:   " + timeText(e.periodStart) + " to " +
          timeText(e.periodEnd) + " UTC\n\n";
  text += "Band    QSOs  Points  Multipliers\n";
  // k counts from the lowest band up, while b is the index that result.bands and kBandList share.
  for (int k = 0; k < kBands; ++k) {
    int b = bandFromLowest(k);
    const BandResult& band = result.bands[b];
    // The label with its " m " fills six columns, just as "Total " does below, so a changed width
    // must change in both formats and in the heading.
    text += formatted("%3s m %6d %7d %12d\n", kBandList[b].label, band.qsos,
                      band.points, band.multipliers);
  }
  // The multipliers are summed over the bands: an entity worked on two bands counts twice.
  text += formatted("Total %6d %7d %12d\n", result.qsos, result.points,
                    result.multipliers);
  text += "Score: " + counted(result.points, "point", "points") + " x " +
          counted(result.multipliers, "multiplier", "multipliers") + " = " +
          std::to_string(result.score) + "\n";
  for (bool warnings : {false, true}) {
    // The lines go first, and their heading with their count before them.
    size_t headingAt = text.size();
    int count = 0;
    for (size_t i = 0; i < result.checked.size(); ++i) {
      const CheckedQso& q = result.checked[i];
      if (!listed(q, warnings)) continue;
      ++count;
      const LogQso& qso = result.logged(i);
      std::string_view call = result.log->text(qso, QsoText::call);
      text += "  line ";
      appendNumber(text, qso.line);
      text += ": ";
      // A malformed QSO may have no call. Control characters from the log are escaped so that they
      // do not reach the terminal raw.
      text += call.empty() ? "(no call)" : escapedControls(call);
      text += ": ";
      text += reasonOf(q, warnings);
      text += '\n';
    }
    // With nothing listed, text has not grown since headingAt, so leaving out the heading leaves
    // no trace of the section.
    if (count == 0) continue;
    text.insert(headingAt, formatted(warnings ? "\nWarnings (%d):\n"
                                              : "\nFlagged QSOs (%d):\n",
                                     count));
  }
  if (!header.empty()) text += "\nHeader:\n";
  for (const HeaderNote& note : header) {
    text += "  " + note.tag + ": " + note.reason + "\n";
  }
  std::vector<LogNote> notes = logNotes(result);
  if (!notes.empty()) text += "\nLog:\n";
  for (const LogNote& note : notes) {
    text += std::string("  ") + note.reason + ": " + note.text + "\n";
  }
  return text;
}

std::string resultJson(const CheckResult& result,
                       const std::vector<HeaderNote>& header) {
  const Entry& e = result.entry;
  std::string json =
      "{\"call\": " + jsonString(e.call) + ", \"part\": \"" + partWord(e.part) +
      "\", \"year\": " + std::to_string(e.year) + ", \"station\": \"" +
      stationName(e.portable) + "\", \"bands\": {";
  // Room for every flagged QSO and warning, listed and told as a message,
  // at once: a large log has thousands.
  size_t listed = 0;
  for (const CheckedQso& q : result.checked) {
    listed += (q.flag != Flag::none) + q.exchangeWarning;
  }
  json.reserve(4096 + listed * 384);
  for (int k = 0; k < kBands; ++k) {
    int b = bandFromLowest(k);
    const BandResult& band = result.bands[b];
    if (k > 0) json += ", ";
    json +=
        formatted("\"%s\": {\"qsos\": %d, \"points\": %d, \"multipliers\": %d}",
                  kBandList[b].label, band.qsos, band.points, band.multipliers);
  }
  json += formatted(
      "}, \"qsos\": %d, \"points\": %d, \"multipliers\": %d, \"score\": %lld",
      result.qsos, result.points, result.multipliers,
      static_cast<long long>(result.score));
  json += ", \"flagged\": ";
  appendQsoList(json, result, false);
  json += ", \"warnings\": ";
  appendQsoList(json, result, true);
  json += ", \"header\": [";
  for (size_t i = 0; i < header.size(); ++i) {
    const HeaderNote& note = header[i];
    if (i > 0) json += ", ";
    json += "{\"tag\": " + jsonString(note.tag) +
            ", \"reason\": " + jsonString(note.reason);
    if (!note.lines.empty()) {
      json += ", \"lines\": [";
      for (size_t j = 0; j < note.lines.size(); ++j) {
        json += (j > 0 ? ", " : "") + std::to_string(note.lines[j]);
      }
      json += "]";
    }
    json += ", \"text\": " + jsonString(note.text) + "}";
  }
  json += "], \"log\": [";
  const std::vector<LogNote> notes = logNotes(result);
  for (size_t i = 0; i < notes.size(); ++i) {
    const LogNote& note = notes[i];
    if (i > 0) json += ", ";
    json += "{\"reason\": " + jsonString(note.reason) +
            ", \"text\": " + jsonString(note.text);
    if (note.count >= 0) json += ", \"count\": " + std::to_string(note.count);
    json += "}";
  }
  json += "], \"period\": {\"start\": \"" + timeText(e.periodStart) +
          "\", \"end\": \"" + timeText(e.periodEnd) + "\"}, \"hours\": {";
  for (int k = 0; k < kBands; ++k) {
    int b = bandFromLowest(k);
    if (k > 0) json += ", ";
    json += std::string("\"") + kBandList[b].label + "\": [";
    for (int h = 0; h < kPeriodHours; ++h) {
      if (h > 0) json += ", ";
      json += std::to_string(result.bands[b].hours[static_cast<size_t>(h)]);
    }
    json += "]";
  }
  json += "}, \"messages\": ";
  appendMessages(json, result, header, notes);
  return json + "}\n";
}
