#include "checker/cabrillo_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#include "checker/entry_tags.h"
#include "checker/text.h"
#include "common/byte_scan.h"

namespace {

constexpr std::string_view kStartTag = "START-OF-LOG:";
/// At most this many digits make a frequency in kHz; more is no frequency.
constexpr size_t kMaxFrequencyDigits = 9;

/// Calls f with each line of text (without its end) and its number, until
/// f gives false.
template <typename F>
void forEachLine(std::string_view text, F f) {
  LineSplitter lines(text);
  std::string_view line;
  for (int number = 1; lines.next(line); ++number) {
    if (!f(line, number)) return;
  }
}

/// At least as many as the QSO lines of text: the colons that follow "QSO"
/// in any case and blanks or tabs. A QSO line's tag is such a colon, the
/// first of its line.
size_t qsoLineBound(std::string_view text) {
  size_t count = 0;
  auto atColon = [&count, text](size_t colon) {
    size_t end = colon;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (end >= 3 && isUpperCaseOf(text.substr(end - 3, 3), "QSO")) ++count;
  };
  forEachByte(text, ':', atColon);
  return count;
}

/// The fields a QSO line has: frequency, mode, date, time, sent call, RST
/// and serial, received call, RST and serial, transmitter.
constexpr size_t kQsoFields = 11;
/// Fewer fields make a malformed QSO.
constexpr size_t kNeededFields = 10;

/// The first kQsoFields fields of a text, by where they begin and end in
/// it, and how many the text has in all.
struct QsoFields {
  // Where the fields begin and end, in turn: field i is from edge[2 i] to
  // edge[2 i + 1]. Only the first min(count, kQsoFields) are set: the
  // split fills them, and zeroing them first would cost as much as the
  // split.
  std::array<uint32_t, 2 * kQsoFields> edge;
  size_t count = 0;
  uint32_t from(size_t i) const { return edge[2 * i]; }
  uint32_t size(size_t i) const { return edge[2 * i + 1] - edge[2 * i]; }
};

/// Blanks and tabs separate the fields; so does a CR inside a line.
constexpr ByteSet kFieldSeparators = ByteSet::of(" \t\r");

// The separators of 64 bytes at a time stand in a mask of bits, and the
// fields begin and end where separators and field bytes change: the work
// goes by the fields, not by the bytes and the blanks between them. The
// changes come in turn, a field's beginning and its end.
QsoFields splitFields(std::string_view text) {
  QsoFields fields;
  constexpr size_t kEdges = 2 * kQsoFields;
  size_t edges = 0;
  constexpr size_t kBlock = 64;
  bool afterSeparator = true;  // the byte before the text counts as one
  for (size_t base = 0; base < text.size(); base += kBlock) {
    size_t n = std::min(kBlock, text.size() - base);
    uint64_t sep = maskOfBytes<kFieldSeparators>(text, base, n);
    // Past the end counts as a separator: it closes the last field.
    if (n < kBlock) sep |= ~uint64_t{0} << n;
    uint64_t changes = sep ^ (sep << 1 | uint64_t{afterSeparator});
    for (; changes != 0 && edges < kEdges; changes &= changes - 1) {
      fields.edge[edges++] = static_cast<uint32_t>(
          base + static_cast<size_t>(std::countr_zero(changes)));
    }
    // Only a line of more fields than are kept has changes left to count
    // (popcount is a call on the x86-64 baseline).
    if (changes != 0) edges += static_cast<size_t>(std::popcount(changes));
    afterSeparator = (sep >> (kBlock - 1)) != 0;
  }
  // A field that runs to the end of a text of whole blocks ends there.
  if (!afterSeparator) {
    if (edges < kEdges) fields.edge[edges] = static_cast<uint32_t>(text.size());
    ++edges;
  }
  fields.count = edges / 2;
  return fields;
}

// Reads the frequency field; true when it is no whole number of kHz, and
// its text is to be kept.
bool readFrequency(std::string_view field, LogQso& qso) {
  int64_t khz = 0;
  bool digits = !field.empty() && field.size() <= kMaxFrequencyDigits;
  for (size_t i = 0; digits && i < field.size(); ++i) {
    unsigned digit = static_cast<unsigned char>(field[i]) - unsigned{'0'};
    digits = digit < 10;
    khz = khz * 10 + digit;
  }
  if (!digits) return true;
  qso.hasFrequency = true;
  qso.frequencyHz = khz * 1000;
  return false;
}

/// What a call field is made of.
struct CallKind {
  bool call = false;   ///< it is a call (isCall)
  bool small = false;  ///< it has small letters
};

constexpr ByteSet kCapitalCallCharacters =
    ByteSet::of("/").with('0', '9').with('A', 'Z');
constexpr ByteSet kCallCharacters = kCapitalCallCharacters.with('a', 'z');
constexpr ByteSet kSmallLetters = ByteSet{}.with('a', 'z');

/// The kind of the call text, read where it stands; the bytes from its
/// start on before end can be read.
CallKind callKindOf(std::string_view text, const char* end) {
  if (text.empty()) return {};
  if (text.size() > 64) {
    return {isCall(text), std::any_of(text.begin(), text.end(), [](char c) {
              return c >= 'a' && c <= 'z';
            })};
  }
  // Read on past the call where the file goes on: its bytes in one look.
  std::string_view readable(text.data(),
                            static_cast<size_t>(end - text.data()));
  uint64_t own = byte_scan::lowBits(text.size());
  // Most calls are in capitals: one look tells all.
  if (maskOfBytes<kCapitalCallCharacters>(readable, 0, text.size()) == own) {
    return {true, false};
  }
  return {maskOfBytes<kCallCharacters>(readable, 0, text.size()) == own,
          maskOfBytes<kSmallLetters>(readable, 0, text.size()) != 0};
}

/// The date a QSO line gave last, and what it read as: the QSOs of a log
/// come mostly on one date, which is then not read again.
struct LastDate {
  std::string_view text;  ///< empty before the first date read
  QsoTime date;           ///< its year, month and day
};

// The QSO's date and time fields into qso's time; false where one does not
// read.
bool readMoment(std::string_view date, std::string_view time, LastDate& last,
                QsoTime& into) {
  if (!date.empty() && date == last.text) {
    into.year = last.date.year;
    into.month = last.date.month;
    into.day = last.date.day;
  } else if (readDate(date, true, into)) {
    last = {date, into};
  } else {
    return false;
  }
  return readTimeOfDay(time, true, into);
}

// A QSO line's fields, which are views into the log's file bytes, into
// qso; calls in small letters are made anew in capitals.
void readQso(ContestLog& log, std::string_view fieldsText, int lineNumber,
             LastDate& lastDate, LogQso& qso) {
  QsoFields f = splitFields(fieldsText);
  size_t present = std::min(f.count, kQsoFields);
  auto view = [&](size_t i) {
    return i < present
               ? std::string_view(fieldsText.data() + f.from(i), f.size(i))
               : std::string_view();
  };
  const char* fileEnd = log.fileBytes().data() + log.fileBytes().size();
  qso.line = lineNumber;
  bool frequencyText = readFrequency(view(0), qso);
  qso.mode = modeOfText(view(1));
  CallKind sent = callKindOf(view(4), fileEnd);
  CallKind worked = callKindOf(view(7), fileEnd);
  qso.malformed = f.count < kNeededFields || !sent.call || !worked.call ||
                  !readMoment(view(2), view(3), lastDate, qso.time);
  // The texts in QsoText's order, from the fields of the line (the
  // frequency's only when it is no number of kHz).
  QsoTexts texts = {frequencyText ? view(0) : std::string_view(),
                    view(1),
                    view(4),
                    view(5),
                    view(6),
                    view(7),
                    view(8),
                    view(9),
                    view(10)};
  if (!sent.small && !worked.small) {
    log.setTexts(qso, texts, fieldsText);
    return;
  }
  std::string sentCall, workedCall;
  if (sent.small) {
    sentCall = upperCase(view(4));
    texts[static_cast<size_t>(QsoText::sentCall)] = sentCall;
  }
  if (worked.small) {
    workedCall = upperCase(view(7));
    texts[static_cast<size_t>(QsoText::call)] = workedCall;
  }
  log.setTexts(qso, texts);
}

/// True when line begins with the tag of a QSO line, "QSO:" in any case.
bool beginsWithQsoTag(std::string_view line) {
  return line.size() >= 4 && (line[0] | 0x20) == 'q' &&
         (line[1] | 0x20) == 's' && (line[2] | 0x20) == 'o' && line[3] == ':';
}

}  // namespace

bool isCabrillo(std::string_view text) {
  bool cabrillo = false;
  forEachLine(text, [&cabrillo](std::string_view line, int) {
    std::string_view t = trimmed(line);
    if (t.empty()) return true;
    cabrillo = isUpperCaseOf(t.substr(0, kStartTag.size()), kStartTag);
    return false;
  });
  return cabrillo;
}

ContestLog readCabrillo(FileView bytes) {
  ContestLog log;
  log.setFile(std::move(bytes));
  std::string_view text = log.fileBytes();
  // The list is made once, in its full size, by the QSO lines: a log of
  // blank lines needs no room.
  log.qsos.reserve(qsoLineBound(text));
  LastDate lastDate;
  auto read = [&log, &lastDate](std::string_view fields, int number) {
    readQso(log, fields, number, lastDate, log.qsos.emplace_back());
  };
  // A log ends at END-OF-LOG, but a QSO line after it is still a QSO of
  // the file (logs joined into one, a QSO added at the end by hand): it is
  // read, and counted, so that none is dropped unseen.
  bool ended = false;
  int afterEnd = 0;
  forEachLine(text, [&](std::string_view whole, int number) {
    // Most lines are QSO lines that begin with their tag.
    if (beginsWithQsoTag(whole)) {
      read(trimmed(whole.substr(4)), number);
      afterEnd += ended;
      return true;
    }
    std::string_view line = trimmed(whole);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    std::string_view tag = trimmed(line.substr(0, colon));
    std::string_view value = trimmed(line.substr(colon + 1));
    if (isUpperCaseOf(tag, "QSO")) {
      read(value, number);
      afterEnd += ended;
      return true;
    }
    if (ended) return true;
    if (isUpperCaseOf(tag, "END-OF-LOG")) {
      ended = true;
      return true;
    }
    if (isUpperCaseOf(tag, "START-OF-LOG")) return true;
    if (isUpperCaseOf(tag, "X-QSO")) {
      log.unclaimed.push_back({line, static_cast<uint32_t>(log.qsos.size())});
      return true;
    }
    log.header.push_back({upperCase(tag), std::string(value), number});
    return true;
  });
  takeHeaderStation(log);
  if (afterEnd > 0) {
    std::string said = afterEnd == 1
                           ? "1 QSO line stands after END-OF-LOG; it is read "
                             "as a QSO of the log."
                           : std::to_string(afterEnd) +
                                 " QSO lines stand after END-OF-LOG; they are "
                                 "read as QSOs of the log.";
    log.notes.push_back({"after-end",
                         said + " Check that the file holds one log only.",
                         afterEnd,
                         {{"count", std::to_string(afterEnd), true}}});
  }
  return log;
}
