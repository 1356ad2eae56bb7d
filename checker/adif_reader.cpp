#include "checker/adif_reader.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "checker/bands.h"

namespace {

/// The fields of one record: names in upper case, values trimmed.
using Record = std::vector<std::pair<std::string, std::string>>;

std::string_view valueOf(const Record& record, std::string_view name) {
  for (const auto& [n, v] : record) {
    if (n == name) return v;
  }
  return {};
}

/// The first of the names that the record holds with a value.
std::string_view firstOf(const Record& record, std::string_view a,
                         std::string_view b) {
  std::string_view v = valueOf(record, a);
  return v.empty() ? valueOf(record, b) : v;
}

/// The first of the names whose value is a call (one field).
std::string_view firstCallOf(const Record& record, std::string_view a,
                             std::string_view b) {
  for (std::string_view name : {a, b}) {
    std::string_view v = valueOf(record, name);
    if (isOneField(v)) return v;
  }
  return {};
}

/// A frequency in MHz as Hz; false when the text is no such number.
bool readMegahertz(std::string_view text, int64_t& hz) {
  double mhz = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(),
                                      mhz, std::chars_format::fixed);
  // NaN passes no comparison.
  if (error != std::errc() || end != text.data() + text.size() ||
      !(mhz >= 0 && mhz <= 1e6)) {
    return false;
  }
  hz = std::llround(mhz * 1e6);
  return true;
}

// The frequency of a record: BAND when it names one of the six (FREQ when
// that lies in the same band, else the band's lower edge), no frequency for
// another band (its FREQ, in kHz, kept as text when outside the six), and
// FREQ only when there is no BAND.
void readFrequency(const Record& record, LogQso& qso) {
  std::string_view band = valueOf(record, "BAND");
  int64_t hz = 0;
  bool hasFreq = readMegahertz(valueOf(record, "FREQ"), hz);
  if (band.empty()) {
    qso.hasFrequency = hasFreq;
    qso.frequencyHz = hz;
    return;
  }
  std::string name = upperCase(band);
  int index = -1;
  if (name.size() > 1 && name.back() == 'M') {
    index = bandOfName(std::string_view(name).substr(0, name.size() - 1));
  }
  if (index < 0) {
    int64_t khz = (hz + 500) / 1000;
    if (hasFreq && bandOfFrequency(khz * 1000) < 0) {
      qso.frequencyText = std::to_string(khz);
    }
    return;
  }
  qso.hasFrequency = true;
  qso.frequencyHz = hasFreq && bandOfFrequency(hz) == index
                        ? hz
                        : int64_t{kBandEdges[index].lowKhz} * 1000;
}

LogQso qsoOf(const Record& record, int line) {
  LogQso qso;
  qso.line = line;
  readFrequency(record, qso);
  qso.modeText = std::string(valueOf(record, "MODE"));
  qso.mode = modeOfText(qso.modeText);
  if (qso.mode == QsoMode::phone && upperCase(qso.modeText) != "SSB") {
    qso.mode = QsoMode::other;  // PH is Cabrillo's word, not an ADIF mode
  }
  qso.sentCall = upperCase(firstCallOf(record, "STATION_CALLSIGN", "OPERATOR"));
  qso.sentRst = std::string(valueOf(record, "RST_SENT"));
  qso.sentSerial = std::string(firstOf(record, "STX", "STX_STRING"));
  qso.call = upperCase(valueOf(record, "CALL"));
  qso.rcvdRst = std::string(valueOf(record, "RST_RCVD"));
  qso.rcvdSerial = std::string(firstOf(record, "SRX_STRING", "SRX"));
  std::string_view date = valueOf(record, "QSO_DATE");
  std::string_view time = valueOf(record, "TIME_ON");
  bool noBand =
      valueOf(record, "BAND").empty() && valueOf(record, "FREQ").empty();
  qso.malformed = !isOneField(qso.call) || noBand ||
                  !readDate(date, false, qso.time) ||
                  !readTimeOfDay(time, false, qso.time);
  return qso;
}

}  // namespace

bool looksLikeAdif(std::string_view text) {
  for (size_t i = text.find('<'); i != std::string_view::npos;
       i = text.find('<', i + 1)) {
    std::string tag = upperCase(text.substr(i, 5));
    if (tag == "<EOH>" || tag == "<EOR>") return true;
  }
  return false;
}

ContestLog readAdif(std::string_view text) {
  ContestLog log;
  Record record;
  int line = 1;        // line of the position scanned to
  int recordLine = 0;  // line where the record in work begins
  size_t counted = 0;  // position up to which lines are counted
  auto lineAt = [&](size_t pos) {
    for (; counted < pos; ++counted) {
      if (text[counted] == '\n') ++line;
    }
    return line;
  };
  bool ownCallTaken = false;
  auto finish = [&](int at) {
    LogQso qso = qsoOf(record, at);
    if (!ownCallTaken) {
      log.ownCall = qso.sentCall;
      ownCallTaken = true;
    }
    log.qsos.push_back(std::move(qso));
    record.clear();
  };

  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string_view::npos) {
    size_t close = text.find('>', pos);
    if (close == std::string_view::npos) break;
    std::string_view inside = text.substr(pos + 1, close - pos - 1);
    size_t colon = inside.find(':');
    std::string name = upperCase(trimmed(inside.substr(0, colon)));
    size_t next = close + 1;
    if (colon == std::string_view::npos) {
      if (name == "EOH") {
        record.clear();  // what stood before belongs to the header
      } else if (name == "EOR" && !record.empty()) {
        finish(recordLine);
      }
      pos = next;
      continue;
    }
    std::string_view lengthText = inside.substr(colon + 1);
    lengthText = lengthText.substr(0, lengthText.find(':'));
    size_t length = 0;
    auto [end, error] = std::from_chars(
        lengthText.data(), lengthText.data() + lengthText.size(), length);
    if (error != std::errc() || end != lengthText.data() + lengthText.size()) {
      pos = next;  // no length: not a field
      continue;
    }
    std::string_view data = text.substr(next, length);
    if (record.empty()) recordLine = lineAt(pos);
    record.emplace_back(name, std::string(trimmed(data)));
    pos = next + data.size();
  }
  if (!record.empty()) {
    finish(recordLine);
    log.qsos.back().malformed = true;  // cut off before its <EOR>
  }
  return log;
}
