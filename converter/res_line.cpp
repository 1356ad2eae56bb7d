#include "converter/res_line.h"

#include <bit>
#include <cstring>
#include <string_view>

namespace {

// The logger's band table, indexed by band index.
const char* const kBandNames[] = {"ALL", "160", "80", "40", "20", "15", "10"};
// The band field of the line: for each band index, then for any other
// index; the bytes behind the field are copied along and overwritten.
struct BandField {
  char text[8];        // the field, then room
  std::size_t length;  // characters of the field
};
constexpr BandField kBandFields[] = {{"ALL", 3}, {"160", 3},   {" 80", 3},
                                     {" 40", 3}, {" 20", 3},   {" 15", 3},
                                     {" 10", 3}, {"(null)", 6}};

// Floor division for a positive divisor, also for negative dividends.
int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && (a < 0) ? 1 : 0);
}

// Writes `text` padded with blanks to `width`, on the left unless
// `leftAlign`; a longer text is written whole. Returns the end. The texts
// are a few characters long: plain loops beat calls to memcpy here.
char* putPadded(char* out, std::string_view text, std::size_t width,
                bool leftAlign) {
  std::size_t fill = text.size() < width ? width - text.size() : 0;
  if (!leftAlign) {
    for (std::size_t i = 0; i < fill; ++i) *out++ = ' ';
  }
  for (char c : text) *out++ = c;
  if (leftAlign) {
    for (std::size_t i = 0; i < fill; ++i) *out++ = ' ';
  }
  return out;
}

// Eight bytes of a line as one word, the first byte in the lowest bits
// whatever the byte order of the host: the fields are built eight bytes at a
// time, without a loop over their characters.
uint64_t loadWord(const char* p) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, 8);
  } else {
    for (std::size_t i = 0; i < 8; ++i) {
      word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
  }
  return word;
}

// Seven bytes as a word, the eighth byte 0. On a little-endian host two
// loads of four that overlap in one byte: one load of eight would span two
// stores of the record just decoded and wait for both.
uint64_t loadSevenBytes(const char* p) {
  if constexpr (std::endian::native != std::endian::little) {
    uint64_t word = 0;
    for (std::size_t i = 0; i < 7; ++i) {
      word |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    }
    return word;
  }
  uint32_t low = 0;
  uint32_t high = 0;
  std::memcpy(&low, p, 4);
  std::memcpy(&high, p + 3, 4);
  return low | (uint64_t{high} << 24);
}

void storeWord(char* p, uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &word, 8);
  } else {
    for (std::size_t i = 0; i < 8; ++i) {
      p[i] = static_cast<char>(word >> (8 * i));
    }
  }
}

constexpr uint64_t kBlanks = 0x2020202020202020;

// 0x80 in the first byte of `word` that is 0, and perhaps in bytes after
// it; 0 when no byte is 0.
uint64_t zeroBytes(uint64_t word) {
  return (word - 0x0101010101010101) & ~word & 0x8080808080808080;
}

// `word` with its first byte that is 0 and every byte after it made blanks.
uint64_t blanksFromFirstZero(uint64_t word) {
  uint64_t zeros = zeroBytes(word);
  uint64_t keep = ((zeros & (0 - zeros)) >> 7) - 1;  // the bytes before it
  return (word & keep) | (kBlanks & ~keep);
}

// Writes the call field, up to its first NUL, padded with blanks on the
// right to its 14 bytes, so always 14 columns; may write 2 bytes more.
// Returns the end.
char* putCall(char* out, const char (&call)[14]) {
  uint64_t first = loadWord(call);
  uint64_t second = loadWord(call + 6) >> 16;  // bytes 8 to 13, then 0s
  storeWord(out, blanksFromFirstZero(first));
  storeWord(out + 8,
            zeroBytes(first) != 0 ? kBlanks : blanksFromFirstZero(second));
  return out + 14;
}

// Writes the received text, up to its first NUL, padded with blanks on the
// right to 4 columns; a longer text is written whole. May write up to 8
// bytes. Returns the end.
char* putReceived(char* out, const char (&received)[7]) {
  uint64_t word = loadSevenBytes(received);
  storeWord(out, blanksFromFirstZero(word));
  int length = std::countr_zero(zeroBytes(word)) / 8;
  return out + (length < 4 ? 4 : length);
}

// "00" to "99", two characters for each value.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes 0 to 99 as two digits with a leading zero. Returns the end.
char* putTwoDigits(char* out, unsigned value) {
  out[0] = kTwoDigits[2 * value];
  out[1] = kTwoDigits[2 * value + 1];
  return out + 2;
}

// The number of decimal digits of `value`.
int digitCount(uint64_t value) {
  int count = 1;
  while (value >= 10000) {
    value /= 10000;
    count += 4;
  }
  if (value >= 10) ++count;
  if (value >= 100) ++count;
  if (value >= 1000) ++count;
  return count;
}

// The numbers most fields hold, -999 to 9999, each as its text
// right-aligned in four columns: one load in place of a division per digit.
constexpr int kTableLowest = -999;
constexpr int kTableHighest = 9999;
struct FourColumnTable {
  char text[(kTableHighest - kTableLowest + 1) * 4];  // four per number
};

constexpr FourColumnTable makeFourColumnTable() {
  FourColumnTable table{};
  for (int value = kTableLowest; value <= kTableHighest; ++value) {
    char* text = table.text + 4 * (value - kTableLowest);
    int magnitude = value < 0 ? -value : value;
    int at = 3;
    do {
      text[at--] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) text[at--] = '-';
    while (at >= 0) text[at--] = ' ';
  }
  return table;
}

constexpr FourColumnTable kFourColumns = makeFourColumnTable();

// Writes the decimal digits of `value`, "-" first when negative, padded
// with blanks to `width`, on the left unless `leftAlign`; a longer number is
// written whole. May write up to 4 bytes more than the number's columns.
// Returns the end.
template <int width, bool leftAlign>
char* putNumber(char* out, int64_t value) {
  if (value >= kTableLowest && value <= kTableHighest) {
    const char* text = kFourColumns.text + 4 * (value - kTableLowest);
    if constexpr (leftAlign) {
      // The blanks before the number go after it; the bytes read past the
      // number, from the next one in the table, are overwritten by them.
      int blanks = (text[0] == ' ') + (text[1] == ' ') + (text[2] == ' ');
      int length = 4 - blanks;
      std::memcpy(out, text + blanks, 4);
      std::memset(out + length, ' ', 4);
      return out + (length < width ? width : length);
    } else {
      static_assert(width >= 4);
      std::memset(out, ' ', width - 4);
      std::memcpy(out + width - 4, text, 4);
      return out + width;
    }
  }
  // The magnitude as unsigned, so that the lowest value has no overflow.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value)
                                 : static_cast<uint64_t>(value);
  int length = digitCount(magnitude) + (value < 0 ? 1 : 0);
  std::memset(out, ' ', width);
  char* start = !leftAlign && length < width ? out + width - length : out;
  char* end = start + length;
  char* p = end;
  // 32-bit division is the cheaper one and serves nearly every value.
  while (magnitude > UINT32_MAX) {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  uint32_t rest = static_cast<uint32_t>(magnitude);
  while (rest >= 100) {
    p -= 2;
    putTwoDigits(p, rest % 100);
    rest /= 100;
  }
  if (rest >= 10) {
    p -= 2;
    putTwoDigits(p, rest);
  } else {
    *--p = static_cast<char>('0' + rest);
  }
  if (value < 0) *--p = '-';
  return length < width ? out + width : end;
}

// Writes the record number field of `number`: the field of the number
// before it with one added, when the cache holds that, else formed anew.
// May write up to 24 bytes. Returns the end.
char* putRecordNumber(char* out, int64_t number, ResLineCache& cache) {
  char* field = cache.numberField;
  std::size_t length = cache.numberLength;
  if (cache.number > 0 && number > cache.number && number - cache.number == 1) {
    std::size_t at = length;
    while (at > 0 && field[at - 1] == '9') field[--at] = '0';
    if (at == 0) {
      // Every column held a 9: one digit more.
      std::memmove(field + 1, field, length);
      field[0] = '1';
      ++length;
    } else if (field[at - 1] == ' ') {
      field[at - 1] = '1';
    } else {
      ++field[at - 1];
    }
  } else {
    length =
        static_cast<std::size_t>(putNumber<4, false>(field, number) - field);
  }
  cache.number = number;
  cache.numberLength = length;
  std::memcpy(out, field, sizeof cache.numberField);
  return out + length;
}

// Writes the date and time fields of `seconds`, with the blank between
// them: "MM/DD/YY HHMM", or four blanks for the time when `seconds` is 0.
// The date of the day is taken from `cache` when it holds that day.
// Returns the end.
char* putDateTime(char* out, int32_t seconds, ResLineCache& cache) {
  int64_t secondOfDay = int64_t{seconds} - cache.dayStart;
  if (secondOfDay < 0 || secondOfDay >= 86400) {
    CivilTime civil = breakDownSeconds(seconds);
    char* d = cache.date;
    d = putTwoDigits(d, static_cast<unsigned>(civil.month));
    *d++ = '/';
    d = putTwoDigits(d, static_cast<unsigned>(civil.day));
    *d++ = '/';
    // Years 1901 to 2038: never below 0.
    putTwoDigits(d, static_cast<unsigned>(civil.year % 100));
    cache.dayStart = floorDiv(seconds, 86400) * 86400;
    secondOfDay = int64_t{seconds} - cache.dayStart;
  }
  std::memcpy(out, cache.date, sizeof cache.date);
  out += sizeof cache.date;
  *out++ = ' ';
  if (seconds == 0) return putPadded(out, "", 4, false);
  unsigned minuteOfDay = static_cast<unsigned>(secondOfDay) / 60;
  out = putTwoDigits(out, minuteOfDay / 60);
  return putTwoDigits(out, minuteOfDay % 60);
}

}  // namespace

char* putFourColumnNumber(char* out, int64_t value) {
  return putNumber<4, false>(out, value);
}

CivilTime breakDownSeconds(int32_t seconds) {
  int64_t days = floorDiv(seconds, 86400);
  int64_t secondOfDay = seconds - days * 86400;
  // Days to date in the proleptic Gregorian calendar, with years counted
  // from 1 March so that the leap day falls at the end of a year; an era is
  // the 400-year cycle of 146097 days.
  int64_t shifted = days + 719468;  // days from 0000-03-01
  int64_t era = floorDiv(shifted, 146097);
  int64_t dayOfEra = shifted - era * 146097;  // 0 to 146096
  int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) /
      365;  // 0 to 399
  int64_t dayOfYear =
      dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // 0..365
  int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;                  // 0..11
  CivilTime civil;
  civil.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  civil.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3
                                                     : monthFromMarch - 9);
  civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2));
  civil.hour = static_cast<int>(secondOfDay / 3600);
  civil.minute = static_cast<int>(secondOfDay % 3600 / 60);
  return civil;
}

const char* bandName(int bandIndex) {
  if (bandIndex < 0 || bandIndex > 6) return "(null)";
  return kBandNames[bandIndex];
}

std::size_t formatResLine(const CtBinRecord& record, int64_t recordNumber,
                          char* line, ResLineCache& cache) {
  char* p = putDateTime(line, record.timeStamp, cache);
  *p++ = ' ';
  p = putRecordNumber(p, recordNumber, cache);
  *p++ = ' ';
  const BandField& band =
      kBandFields[record.bandIndex >= 0 && record.bandIndex <= 6
                      ? record.bandIndex
                      : 7];
  std::memcpy(p, band.text, sizeof band.text);
  p += band.length;
  *p++ = ' ';
  p = putCall(p, record.call);
  *p++ = ' ';
  p = putNumber<3, true>(p, record.leadingWord);
  *p++ = ' ';
  p = putReceived(p, record.receivedText);
  std::memcpy(p, " ______ ", 8);
  p += 8;
  p = putNumber<9, false>(p, record.firstLong);
  *p++ = ' ';
  p = putNumber<9, false>(p, record.secondLong);
  *p++ = ' ';
  *p++ = (record.flagBits & 1) ? '1' : '0';
  *p++ = ' ';
  *p++ = (record.flagBits & 2) ? '1' : '0';
  *p++ = '\r';
  *p++ = '\n';
  return static_cast<std::size_t>(p - line);
}

std::size_t formatResLine(const CtBinRecord& record, int64_t recordNumber,
                          char* line) {
  ResLineCache cache;
  return formatResLine(record, recordNumber, line, cache);
}

std::string resLine(const CtBinRecord& record, int64_t recordNumber) {
  char line[kMaxResLineSize];
  return std::string(line, formatResLine(record, recordNumber, line));
}
