#include "checker/cabrillo_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "checker/text.h"
#include "common/conversions.h"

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
  for (size_t colon = text.find(':'); colon != std::string_view::npos;
       colon = text.find(':', colon + 1)) {
    size_t end = colon;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    if (end >= 3 && isUpperCaseOf(text.substr(end - 3, 3), "QSO")) ++count;
  }
  return count;
}

/// The fields a QSO line has: frequency, mode, date, time, sent call, RST
/// and serial, received call, RST and serial, transmitter.
constexpr size_t kQsoFields = 11;
/// Fewer fields make a malformed QSO.
constexpr size_t kNeededFields = 10;

/// The first kQsoFields fields of text, and how many text has in all.
struct QsoFields {
  std::array<std::string_view, kQsoFields> field;
  size_t count = 0;
};

/// Bit j set where bytes[j] separates fields, for the n <= 64 bytes.
uint64_t separatorMask(const char* bytes, size_t n) {
#if defined(__SSE2__)
  // The bytes past n are read as 0, which separates nothing.
  alignas(16) char block[64] = {};
  std::memcpy(block, bytes, n);
  uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(block) + part);
    __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')),
                                  _mm_cmpeq_epi8(b, _mm_set1_epi8('\t'))),
                     _mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
    mask |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hits))}
            << (16 * part);
  }
  return mask;
#else
  // Blanks and tabs separate the fields; so does a CR inside a line.
  static constexpr auto kSeparates = [] {
    std::array<bool, 256> table{};
    table[' '] = table['\t'] = table['\r'] = true;
    return table;
  }();
  uint64_t mask = 0;
  for (size_t j = 0; j < n; ++j) {
    mask |= uint64_t{kSeparates[static_cast<unsigned char>(bytes[j])]} << j;
  }
  return mask;
#endif
}

// The separators of 64 bytes at a time stand in a mask of bits, and the
// fields are found at the changes between separator and field: the work
// goes by the fields, not by the bytes and the blanks between them.
QsoFields splitFields(std::string_view text) {
  QsoFields fields;
  auto add = [&fields, text](size_t from, size_t to) {
    if (fields.count < kQsoFields) {
      fields.field[fields.count] = text.substr(from, to - from);
    }
    ++fields.count;
  };
  constexpr size_t kBlock = 64;
  bool afterSeparator = true;  // the byte before the block is one
  size_t from = 0;
  for (size_t base = 0; base < text.size(); base += kBlock) {
    size_t n = std::min(kBlock, text.size() - base);
    uint64_t sep = separatorMask(text.data() + base, n);
    // Past the end counts as a separator: it closes the last field.
    if (n < kBlock) sep |= ~uint64_t{0} << n;
    uint64_t before = sep << 1 | uint64_t{afterSeparator};
    uint64_t starts = ~sep & before;
    uint64_t ends = sep & ~before;
    while ((starts | ends) != 0) {
      int j = std::countr_zero(starts | ends);
      uint64_t bit = uint64_t{1} << j;
      if ((starts & bit) != 0) {
        from = base + static_cast<size_t>(j);
        starts &= ~bit;
      } else {
        add(from, base + static_cast<size_t>(j));
        ends &= ~bit;
      }
    }
    afterSeparator = (sep >> (kBlock - 1)) != 0;
  }
  if (!afterSeparator) add(from, text.size());
  return fields;
}

void readFrequency(const ContestLog& log, std::string_view field, LogQso& qso) {
  bool digits =
      !field.empty() && field.size() <= kMaxFrequencyDigits && allDigits(field);
  if (!digits) {
    qso.frequencyText = log.refOf(field);
    return;
  }
  int64_t khz = 0;
  for (char c : field) khz = khz * 10 + (c - '0');
  qso.hasFrequency = true;
  qso.frequencyHz = khz * 1000;
}

// A QSO line's fields, which are views into the log's store; the calls are
// turned into capitals where they stand.
LogQso readQso(ContestLog& log, std::string_view fieldsText, int lineNumber) {
  QsoFields f = splitFields(fieldsText);
  LogQso qso;
  qso.line = lineNumber;
  auto field = [&](size_t i) {
    return i < f.count ? log.refOf(f.field[i]) : TextRef{};
  };
  auto callField = [&](size_t i) {
    TextRef ref = field(i);
    makeUpperCase(log.store.data() + ref.at, ref.size);
    return ref;
  };
  readFrequency(log, f.field[0], qso);
  qso.modeText = field(1);
  qso.mode = modeOfText(f.field[1]);
  qso.sentCall = callField(4);
  qso.sentRst = field(5);
  qso.sentSerial = field(6);
  qso.call = callField(7);
  qso.rcvdRst = field(8);
  qso.rcvdSerial = field(9);
  qso.transmitter = field(10);
  qso.malformed = f.count < kNeededFields || !isCall(f.field[4]) ||
                  !isCall(f.field[7]) ||
                  !readDate(f.field[2], true, qso.time) ||
                  !readTimeOfDay(f.field[3], true, qso.time);
  return qso;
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

ContestLog readCabrillo(std::string text) {
  ContestLog log;
  log.store = std::move(text);
  // The list is made once, in its full size; by the QSO lines, as a log of
  // blank lines needs no room.
  log.qsos.reserve(qsoLineBound(log.store));
  std::string callsign;
  // The store keeps its size while it is read: the views stay valid.
  forEachLine(log.store, [&](std::string_view whole, int number) {
    std::string_view line = trimmed(whole);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    std::string_view tag = trimmed(line.substr(0, colon));
    std::string_view value = trimmed(line.substr(colon + 1));
    if (isUpperCaseOf(tag, "QSO")) {
      log.qsos.push_back(readQso(log, value, number));
      return true;
    }
    if (isUpperCaseOf(tag, "END-OF-LOG")) return false;
    if (isUpperCaseOf(tag, "START-OF-LOG")) return true;
    if (isUpperCaseOf(tag, "X-QSO")) {
      log.unclaimed.push_back(
          {log.refOf(line), static_cast<uint32_t>(log.qsos.size())});
      return true;
    }
    std::string upperTag = upperCase(tag);
    if (upperTag == "CALLSIGN") callsign = upperCase(value);
    if (upperTag == "CATEGORY-STATION") {
      log.stationKind = stationKindOfText(value);
    }
    log.header.push_back({std::move(upperTag), std::string(value)});
    return true;
  });
  log.ownCall = callsign;
  return log;
}
