#include "checker/cabrillo_reader.h"

#include <vector>

namespace {

constexpr std::string_view kStartTag = "START-OF-LOG:";
/// At most this many digits make a frequency in kHz; more is no frequency.
constexpr size_t kMaxFrequencyDigits = 9;

/// Calls f with each line of text (without its LF and a CR before it)
/// and its number, until f gives false.
template <typename F>
void forEachLine(std::string_view text, F f) {
  size_t from = 0;
  for (int number = 1; from < text.size(); ++number) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line, number)) return;
    from = end + 1;
  }
}

/// Blanks and tabs separate the fields; so does a CR inside a line.
bool separates(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string_view> splitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && separates(text[i])) ++i;
    size_t from = i;
    while (i < text.size() && !separates(text[i])) ++i;
    if (i > from) fields.push_back(text.substr(from, i - from));
  }
  return fields;
}

void readFrequency(std::string_view field, LogQso& qso) {
  bool digits = !field.empty() && field.size() <= kMaxFrequencyDigits &&
                field.find_first_not_of("0123456789") == std::string_view::npos;
  if (!digits) {
    qso.frequencyText = std::string(field);
    return;
  }
  int64_t khz = 0;
  for (char c : field) khz = khz * 10 + (c - '0');
  qso.hasFrequency = true;
  qso.frequencyHz = khz * 1000;
}

// The fields after "QSO:": frequency, mode, date, time, sent call, RST and
// serial, received call, RST and serial, transmitter.
LogQso readQso(std::string_view fieldsText, int lineNumber) {
  std::vector<std::string_view> f = splitFields(fieldsText);
  LogQso qso;
  qso.line = lineNumber;
  auto field = [&f](size_t i) {
    return i < f.size() ? std::string(f[i]) : std::string();
  };
  readFrequency(field(0), qso);
  qso.modeText = field(1);
  qso.mode = modeOfText(qso.modeText);
  qso.sentCall = upperCase(field(4));
  qso.sentRst = field(5);
  qso.sentSerial = field(6);
  qso.call = upperCase(field(7));
  qso.rcvdRst = field(8);
  qso.rcvdSerial = field(9);
  qso.transmitter = field(10);
  qso.malformed = f.size() < 10 || !readDate(f[2], true, qso.time) ||
                  !readTimeOfDay(f[3], true, qso.time);
  return qso;
}

}  // namespace

bool isCabrillo(std::string_view text) {
  bool cabrillo = false;
  forEachLine(text, [&cabrillo](std::string_view line, int) {
    std::string_view t = trimmed(line);
    if (t.empty()) return true;
    cabrillo = upperCase(t.substr(0, kStartTag.size())) == kStartTag;
    return false;
  });
  return cabrillo;
}

ContestLog readCabrillo(std::string_view text) {
  ContestLog log;
  std::string callsign;
  forEachLine(text, [&](std::string_view whole, int number) {
    std::string_view line = trimmed(whole);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    std::string tag = upperCase(trimmed(line.substr(0, colon)));
    std::string_view value = trimmed(line.substr(colon + 1));
    if (tag == "END-OF-LOG") return false;
    if (tag == "START-OF-LOG" || tag == "X-QSO") return true;
    if (tag == "QSO") {
      log.qsos.push_back(readQso(value, number));
      return true;
    }
    if (tag == "CALLSIGN") callsign = upperCase(value);
    if (tag == "CATEGORY-STATION") {
      std::string kind = upperCase(value);
      log.stationKind = kind == "PORTABLE" ? "portable"
                        : kind == "FIXED"  ? "fixed"
                                           : "";
    }
    log.header.push_back({tag, std::string(value)});
    return true;
  });
  log.ownCall = callsign;
  if (log.ownCall.empty()) {
    for (const LogQso& qso : log.qsos) {
      if (!qso.malformed) {
        log.ownCall = qso.sentCall;
        break;
      }
    }
  }
  return log;
}
