#include "checker/ct_reader.h"

#include <algorithm>
#include <vector>

#include "common/bands.h"
#include "common/conversions.h"
#include "common/counted.h"
#include "context/correction_lists.h"
#include "context/sheet_records.h"
#include "context/text_file.h"
#include "converter/ct_record.h"
#include "converter/res_line.h"
#include "evaluation/correction_index.h"
#include "evaluation/listing_format.h"
#include "platform/platform.h"

namespace {

/// The hour from which a listing time belongs to the Saturday.
constexpr int kSaturdayFromHour = 15;

/// The call of the listing header (line 3): the 14 characters after the
/// last "CALLSIGN:" that begins at one of the positions 1 to 45.
std::string headerCall(std::string_view header) {
  std::string_view call;
  for (int p = 1; p <= 45; ++p) {
    if (takeText(header, p, 9) == "CALLSIGN:")
      call = takeText(header, p + 9, 14);
  }
  std::string own = upperCase(trimmed(call));
  return isCall(own) ? own : std::string();
}

// The QSO's date and time when the binary log has none for it: the
// listing's HHMM on the contest day of its hour.
bool listingTime(std::string_view hhmm, ContestPart part, int year,
                 QsoTime& time) {
  if (!readTimeOfDay(hhmm, true, time)) return false;
  QsoTime saturday = contestSaturday(part, year);
  time.year = saturday.year;
  time.month = saturday.month;
  time.day = static_cast<int8_t>(saturday.day +
                                 (time.hour >= kSaturdayFromHour ? 0 : 1));
  return true;
}

/// Notes on a binary log that does not match the listing of log: one
/// without a record, one with fewer records than the listing has QSOs, one
/// whose dated records are mostly of the other part's month.
void noteBinaryLog(const std::vector<int32_t>& timeStamps, ContestPart part,
                   ContestLog& log) {
  constexpr const char* kReason = "binary-log";
  if (timeStamps.empty()) {
    log.notes.push_back(
        {kReason,
         "The binary log holds no QSO record: calls longer than 10 "
         "characters and four-digit serials stay as the listing cuts them, "
         "and the times are the listing's.",
         -1,
         {{"records", "0", true}}});
    return;
  }
  if (timeStamps.size() < log.qsos.size()) {
    log.notes.push_back(
        {kReason,
         "The binary log holds " +
             counted(static_cast<long long>(timeStamps.size()), "QSO record",
                     "QSO records") +
             " for the listing's " +
             counted(static_cast<long long>(log.qsos.size()), "QSO", "QSOs") +
             ": it may be cut short or another contest's.",
         -1,
         {{"records", std::to_string(timeStamps.size()), true},
          {"qsos", std::to_string(log.qsos.size()), true}}});
  }
  ContestPart other =
      part == ContestPart::cw ? ContestPart::ssb : ContestPart::cw;
  int otherMonth = contestSaturday(other, 2000).month;
  size_t dated = 0, ofOther = 0;
  for (int32_t stamp : timeStamps) {
    if (stamp == 0) continue;
    ++dated;
    ofOther += breakDownSeconds(stamp).month == otherMonth;
  }
  if (2 * ofOther > dated) {
    log.notes.push_back(
        {kReason,
         std::string("Most dated records of the "
                     "binary log fall in the month "
                     "of the ") +
             partWord(other) + " part, not the " + partWord(part) +
             " part: it may be the other part's "
             "binary log.",
         -1,
         {{"part", partWord(part)}, {"other", partWord(other)}}});
  }
}

}  // namespace

bool isCtListingName(std::string_view name) {
  return isContestFileName(name, ".ALL");
}

ContestLog readCtContest(std::string_view listing, std::string_view binaryLog,
                         ContestPart part, int year) {
  bool phone = part == ContestPart::ssb;

  // The binary log through the converter's line format into TAVO's lists,
  // as TAVO reads it: each record as BZK writes its line, then that line as
  // TAVO's correction lists take it, so that a record counts here exactly
  // as it counts in TAVO's run (a call cut at the line's width, a serial
  // read by the line's columns), and the two cannot drift apart.
  CorrectionLists lists;
  std::vector<int32_t> timeStamps;
  for (size_t at = kCtHeaderSize; at + kCtRecordSize <= binaryLog.size();
       at += kCtRecordSize) {
    CtBinRecord record = decodeRecord(
        reinterpret_cast<const unsigned char*>(binaryLog.data() + at));
    timeStamps.push_back(record.timeStamp);
    readCorrectionLine(
        lists, resLine(record, static_cast<int64_t>(timeStamps.size())));
  }

  const CorrectionIndex corrections = indexCorrections(lists);

  ContestLog log;
  if (listing.empty()) return log;
  // A listing copied through a Unix tool has lost its CRs; with none left,
  // its LFs end its lines. Otherwise the lines are split as TAVO's line
  // reader splits them, where a lone LF ends no line.
  std::string unixListing;
  if (listing.find('\r') == std::string_view::npos) {
    unixListing.assign(listing);
    std::replace(unixListing.begin(), unixListing.end(), '\n', '\r');
    listing = unixListing;
  }
  std::vector<std::string_view> lines;
  splitDosLines(listing, lines);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    int lineNumber = static_cast<int>(i + 1);
    if (lineNumber == 3) {
      log.ownCall = headerCall(line);
    }
    QsoLineLayout layout = chooseLayout(line);
    int band = bandOfListing(bandField(line, layout));
    if (band < 0 || !isQsoLine(line)) continue;

    QsoRow row;
    completeRow(corrections, band, line, layout, row);

    LogQso& qso = log.qsos.emplace_back();
    qso.line = lineNumber;
    qso.hasFrequency = true;
    qso.frequencyHz = int64_t{kBandList[band].lowKhz} * 1000;
    qso.mode = phone ? QsoMode::phone : QsoMode::cw;
    // The log copies the texts, next to each other.
    std::string call = upperCase(trimmed(row.call));
    QsoTexts texts{};
    auto add = [&texts](QsoText which, std::string_view text) {
      texts[static_cast<size_t>(which)] = text;
    };
    add(QsoText::mode, phone ? "PH" : "CW");
    add(QsoText::sentCall, log.ownCall);
    add(QsoText::sentRst, phone ? "59" : "599");
    add(QsoText::sentSerial, trimmed(row.sentNumber));
    add(QsoText::call, call);
    add(QsoText::rcvdRst, trimmed(row.received.take(1, 4)));
    add(QsoText::rcvdSerial, trimmed(row.received.take(5, 4)));
    log.setTexts(qso, texts);

    int number = textToNumber(trimmed(row.sentNumber));
    int32_t stamp = number >= 1 && number <= static_cast<int>(timeStamps.size())
                        ? timeStamps[static_cast<size_t>(number - 1)]
                        : 0;
    if (stamp != 0) {
      CivilTime t = breakDownSeconds(stamp);
      qso.time.year = static_cast<int16_t>(t.year);
      qso.time.month = static_cast<int8_t>(t.month);
      qso.time.day = static_cast<int8_t>(t.day);
      qso.time.hour = static_cast<int8_t>(t.hour);
      qso.time.minute = static_cast<int8_t>(t.minute);
    } else {
      qso.malformed = !listingTime(timeField(line), part, year, qso.time);
    }
    if (!isCall(call)) qso.malformed = true;
  }
  noteBinaryLog(timeStamps, part, log);
  return log;
}

CtInputs ctDirectoryInputs(const std::string& dir) {
  CtInputs inputs;
  std::vector<std::string> entries;
  if (!platform::directoryEntries(dir, entries)) return inputs;
  for (const std::string& entry : entries) {
    if (!isCtListingName(entry)) continue;
    inputs.listings.push_back(dir + "/" + entry);
    std::string binaryLog = upperCase(entry).substr(0, 6) + ".BIN";
    for (const std::string& found : platform::caseVariants(dir, binaryLog)) {
      inputs.binaryLogs.push_back(dir + "/" + found);
    }
  }
  return inputs;
}

bool readCtDirectory(const std::string& dir, int year, ContestLog& log,
                     std::string& error) {
  std::vector<std::string> entries;
  if (!platform::directoryEntries(dir, entries)) {
    error = dir + ": cannot read the directory";
    return false;
  }
  std::string base;  // FD<mode><yy> in capitals
  for (const std::string& entry : entries) {
    if (!isCtListingName(entry)) continue;
    std::string b = upperCase(entry).substr(0, 6);
    if (!base.empty() && b != base) {
      error = dir + ": holds more than one contest (" + base + ", " + b + ")";
      return false;
    }
    base = b;
  }
  if (base.empty()) {
    error = dir + ": no listing FD<mode><yy>.ALL in the directory";
    return false;
  }
  // Two spellings of one name may hold two different files, and which one
  // is the contest's cannot be told: as TAVO does, the user keeps one.
  auto pickOne = [&](const std::string& name, std::string& chosen) {
    std::vector<std::string> found = platform::caseVariants(dir, name);
    if (found.size() > 1) {
      error =
          dir + ": " + found[0] + " and " + found[1] + " both exist; keep one";
      return false;
    }
    if (!found.empty()) chosen = found[0];
    return true;
  };
  std::string listingName, binName;
  if (!pickOne(base + ".ALL", listingName) || !pickOne(base + ".BIN", binName))
    return false;
  if (binName.empty()) {
    error = dir + "/" + base + ".BIN: No such file or directory";
    return false;
  }
  std::string listing, binaryLog;
  if (!platform::readWholeFile(dir + "/" + listingName, listing, error,
                               kMaxLogFileBytes) ||
      !platform::readWholeFile(dir + "/" + binName, binaryLog, error,
                               kMaxLogFileBytes)) {
    return false;
  }
  ContestPart part =
      base.substr(2, 2) == "PH" ? ContestPart::ssb : ContestPart::cw;
  if (year == 0) {
    int yy = (base[4] - '0') * 10 + (base[5] - '0');
    year = yy >= 90 ? 1900 + yy : 2000 + yy;
  }
  log = readCtContest(listing, binaryLog, part, year);
  // A note on the binary log names the file, as the user gave it.
  for (LogNote& note : log.notes) {
    if (std::string_view(note.reason) == "binary-log") {
      note.values.push_back({"file", binName});
    }
  }
  return true;
}
