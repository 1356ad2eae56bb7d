/*
 * Turns a checked log into the text of a Cabrillo file. cabrilloText writes the header, then walks
 * the QSOs once, laying the unclaimed lines back between them, and has cabrilloQsoLine build the
 * line of each well-formed QSO. Blanks part the fields, so a field that cannot stand as one is
 * replaced before it is padded to its column. Frequencies that were read go through
 * cabrilloKilohertz, which keeps rounding from carrying a QSO over a band edge.
 */
#include "checker/cabrillo_writer.h"

#include <algorithm>
#include <cstdio>

#include "checker/text.h"
#include "common/bands.h"
#include "common/one_of.h"

namespace {

/// Cabrillo's word for a mode that is neither CW nor phone.
struct OtherMode {
  const char* logged;
  const char* cabrillo;
};
// Compared with the logged mode in capitals, so a new entry's first word must be in capitals too.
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

// A text wider than the column is kept whole, which also keeps width - s.size() from wrapping
// round.
std::string rightAlignedText(const std::string& s, size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

}  // namespace

int64_t cabrilloKilohertz(int64_t frequencyHz) {
  int64_t khz = (frequencyHz + 500) / 1000;
  int band = bandOfFrequency(frequencyHz);
  if (band >= 0) {
    return std::clamp<int64_t>(khz, kBandList[band].lowKhz,
                               kBandList[band].highKhz);
  }
  // Outside the bands, rounding alone could land on an edge: with a band from 7000 kHz, 6999600 Hz
  // rounds to 7000, so 6999 is written instead.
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
  // ownCall still passes through orMissing below, so it too can end up as "-".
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
  // As the last field it can be left out without shifting another; the loop below then trims the
  // padding left at the end.
  if (writable(transmitter)) line += " " + std::string(transmitter);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string cabrilloText(const ContestLog& log, const CheckResult& result,
                         const std::vector<HeaderTag>& header) {
  std::string text = "START-OF-LOG: 3.0\r\n";
  for (const HeaderTag& h : header) {
    text += h.tag + ":" + (h.value.empty() ? "" : " " + h.value) + "\r\n";
  }
  auto unclaimed = log.unclaimed.begin();
  // Moves forward only, so log.unclaimed must be in ascending order of before. A line with before
  // 2 is written when i reaches 2, after qsos[0] and qsos[1].
  auto unclaimedUpTo = [&](size_t qsos) {
    for (; unclaimed != log.unclaimed.end() && unclaimed->before <= qsos;
         ++unclaimed) {
      text += unclaimed->line;
      text += "\r\n";
    }
  };
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    unclaimedUpTo(i);
    const LogQso& qso = log.qsos[i];
    // Skipped only after unclaimedUpTo, as malformed QSOs count in before too.
    if (qso.malformed) continue;
    text += cabrilloQsoLine(log, qso, result.entry.call);
    text += "\r\n";
  }
  // Writes the unclaimed lines after the last QSO, or those of a log with no QSOs.
  unclaimedUpTo(log.qsos.size());
  return text + "END-OF-LOG:\r\n";
}
