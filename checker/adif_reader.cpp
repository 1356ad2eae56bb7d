#include "checker/adif_reader.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "checker/text.h"
#include "common/bands.h"

namespace {

/// The fields of one record: names in upper case, values trimmed, as views
/// of the log's file bytes.
using Record = std::vector<std::pair<std::string, std::string_view>>;

/// Reads the values of a record's fields.
struct RecordValues {
  const Record& record;

  /// The value of the field name; empty without one.
  std::string_view operator()(std::string_view name) const {
    for (const auto& [n, v] : record) {
      if (n == name) return v;
    }
    return {};
  }
  /// The first of the names that the record holds with a value.
  std::string_view firstOf(std::string_view a, std::string_view b) const {
    std::string_view v = (*this)(a);
    return v.empty() ? (*this)(b) : v;
  }
  /// The first of the names whose value is a call (isCall).
  std::string_view firstCallOf(std::string_view a, std::string_view b) const {
    for (std::string_view name : {a, b}) {
      std::string_view v = (*this)(name);
      if (isCall(v)) return v;
    }
    return {};
  }
};

// The frequency of a record: BAND when it names one of the six (FREQ when
// that lies in the same band, else the band's lower edge); for another
// band, FREQ when it lies outside the six, else none; FREQ only when there
// is no BAND.
void readFrequency(const RecordValues& value, LogQso& qso) {
  std::string_view band = value("BAND");
  int64_t hz = 0;
  bool hasFreq = readMegahertz(value("FREQ"), hz);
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
    qso.hasFrequency = hasFreq && bandOfFrequency(hz) < 0;
    qso.frequencyHz = qso.hasFrequency ? hz : 0;
    return;
  }
  qso.hasFrequency = true;
  qso.frequencyHz = hasFreq && bandOfFrequency(hz) == index
                        ? hz
                        : int64_t{kBandList[index].lowKhz} * 1000;
}

// The QSO of a record; calls in small letters are made anew in capitals.
LogQso qsoOf(ContestLog& log, const Record& record, int line) {
  RecordValues value{record};
  std::string sentCall, workedCall;  // calls made anew
  auto capitals = [](std::string_view text, std::string& made) {
    bool small = std::any_of(text.begin(), text.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; });
    if (!small) return text;
    made = upperCase(text);
    return std::string_view(made);
  };
  LogQso qso;
  qso.line = line;
  readFrequency(value, qso);
  QsoTexts texts{};
  auto keep = [&texts](QsoText which, std::string_view text) {
    texts[static_cast<size_t>(which)] = text;
  };
  keep(QsoText::mode, value("MODE"));
  qso.mode = modeOfText(value("MODE"));
  keep(QsoText::sentCall,
       capitals(value.firstCallOf("STATION_CALLSIGN", "OPERATOR"), sentCall));
  keep(QsoText::sentRst, value("RST_SENT"));
  keep(QsoText::sentSerial, value.firstOf("STX", "STX_STRING"));
  std::string_view call = capitals(value("CALL"), workedCall);
  keep(QsoText::call, call);
  keep(QsoText::rcvdRst, value("RST_RCVD"));
  keep(QsoText::rcvdSerial, value.firstOf("SRX_STRING", "SRX"));
  bool noBand = value("BAND").empty() && value("FREQ").empty();
  qso.malformed = !isCall(call) || noBand ||
                  !readDate(value("QSO_DATE"), false, qso.time) ||
                  !readTimeOfDay(value("TIME_ON"), false, qso.time);
  log.setTexts(qso, texts);
  return qso;
}

/// How many times <EOR> (any case) stands in text.
size_t endsOfRecords(std::string_view text) {
  size_t count = 0;
  for (size_t i = text.find('<'); i != std::string_view::npos;
       i = text.find('<', i + 1)) {
    count += upperCase(text.substr(i, 5)) == "<EOR>";
  }
  return count;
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

ContestLog readAdif(FileView bytes) {
  ContestLog log;
  log.setFile(std::move(bytes));
  std::string_view text = log.fileBytes();
  // A QSO per <EOR>, and one cut off after the last: the list is made once.
  log.qsos.reserve(endsOfRecords(text) + 1);
  Record record;
  int line = 1;        // line of the position scanned to
  int recordLine = 0;  // line where the record in work begins
  size_t counted = 0;  // position up to which lines are counted
  // A line ends at CR LF, LF or a lone CR.
  auto lineAt = [&](size_t pos) {
    for (; counted < pos; ++counted) {
      char c = text[counted];
      bool crLf =
          c == '\r' && counted + 1 < text.size() && text[counted + 1] == '\n';
      if (c == '\n' || (c == '\r' && !crLf)) ++line;
    }
    return line;
  };
  bool ownCallTaken = false;
  auto finish = [&](int at) {
    LogQso qso = qsoOf(log, record, at);
    if (!ownCallTaken) {
      log.ownCall = log.text(qso, QsoText::sentCall);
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
    record.emplace_back(name, trimmed(data));
    pos = next + data.size();
  }
  if (!record.empty()) {
    finish(recordLine);
    log.qsos.back().malformed = true;  // cut off before its <EOR>
  }
  return log;
}
