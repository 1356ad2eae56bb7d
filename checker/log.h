// A Field Day log as fdcheck reads it from any of its formats (Cabrillo,
// ADIF, a CT contest directory): what the log says of its own station, and
// the QSOs in log order with their fields as logged. Nothing here is checked
// or scored yet; the rules (checker/rules.h) do that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The mode of a QSO as the rules know it.
enum class QsoMode : uint8_t { cw, phone, other };

/// A moment to the minute, UTC.
struct QsoTime {
  int16_t year = 0;
  int8_t month = 0;   ///< 1 to 12
  int8_t day = 0;     ///< 1 to 31
  int8_t hour = 0;    ///< 0 to 23
  int8_t minute = 0;  ///< 0 to 59
};

/// A text of a QSO: where its bytes stand in the log's text store
/// (ContestLog::text).
struct TextRef {
  uint32_t at = 0;
  uint32_t size = 0;
};

/// One QSO as logged. Its texts stand in the log's store, so that a QSO
/// takes a few dozen bytes however long its fields are.
struct LogQso {
  int line = 0;               ///< line of the file where the QSO begins
  bool malformed = false;     ///< fields missing, or a date or time unread
  bool hasFrequency = false;  ///< frequencyHz holds the QSO's frequency
  QsoMode mode = QsoMode::other;
  QsoTime time;             ///< date and time, when not malformed
  int64_t frequencyHz = 0;  ///< the frequency, when hasFrequency
  /// What the log wrote for the frequency when it is no frequency fdcheck
  /// knows (a Cabrillo field that is no whole number of kHz).
  TextRef frequencyText;
  TextRef modeText;  ///< the mode as logged
  TextRef sentCall;  ///< own call as sent, in upper case
  TextRef sentRst;
  TextRef sentSerial;
  TextRef call;  ///< the station worked, in upper case
  TextRef rcvdRst;
  TextRef rcvdSerial;
  TextRef transmitter;  ///< Cabrillo's optional transmitter field
};

/// One header line of a Cabrillo log.
struct HeaderTag {
  std::string tag;    ///< in upper case, without the colon
  std::string value;  ///< without the blanks around it
};

/// The most bytes a log's text store holds; a log file must be smaller.
constexpr size_t kMaxLogBytes = UINT32_MAX;

/// A whole log.
struct ContestLog {
  /// Cabrillo header lines in file order (QSO lines and the start and end
  /// of the log left out); empty for the other formats.
  std::vector<HeaderTag> header;
  std::string ownCall;       ///< in upper case; empty when the log names none
  std::string stationKind;   ///< "portable" or "fixed" as the log says, or ""
  std::vector<LogQso> qsos;  ///< in log order
  /// The bytes the QSOs' texts stand in: the file's own bytes where the
  /// reader found them there, and texts the reader made added at the end.
  std::string store;

  /// The text ref stands for.
  std::string_view text(TextRef ref) const {
    return std::string_view(store).substr(ref.at, ref.size);
  }
  /// Adds text to the store.
  TextRef add(std::string_view text) {
    TextRef ref{static_cast<uint32_t>(store.size()),
                static_cast<uint32_t>(text.size())};
    store.append(text);
    return ref;
  }
  /// The ref of a part of the store, given as a view into it.
  TextRef refOf(std::string_view part) const {
    if (part.empty()) return {};
    return {static_cast<uint32_t>(part.data() - store.data()),
            static_cast<uint32_t>(part.size())};
  }
};

/// The mode a log's mode text names: CW, PH or SSB (phone), anything else
/// other; case does not matter.
QsoMode modeOfText(std::string_view text);

/// The text in upper case (ASCII letters only).
std::string upperCase(std::string_view text);

/// Turns the ASCII letters of text into capitals where they stand.
void makeUpperCase(char* text, size_t size);

/// The text without the blanks, tabs, CRs and LFs around it.
std::string_view trimmed(std::string_view text);

/// True when text can stand as one field of a Cabrillo QSO line: not
/// empty, and no blank, tab, CR or LF in it. A call that is not is no call.
bool isOneField(std::string_view text);

/// Removes the UTF-8 byte order mark (EF BB BF) that some editors put at
/// the start of a text file, where text begins with one.
void dropByteOrderMark(std::string& text);

/// The lines of a text, each without its end: a line ends at CR LF, at LF
/// or at a lone CR (the line ends of DOS, Unix and the old Macintosh). Each
/// byte is searched over once, so the cost stays linear whatever the line
/// ends.
struct LineSplitter {
  explicit LineSplitter(std::string_view text);
  /// The next line, into line; false after the last. A text whose last line
  /// has its end has no empty line after it.
  bool next(std::string_view& line);

  std::string_view text;
  size_t from = 0;  ///< where the next line begins
  size_t lf = 0;    ///< the first LF at or after from, or text.size()
  size_t cr = 0;    ///< the first CR at or after from, or text.size()
};

/// How many lines text has (an end after the last line makes no line).
size_t lineCount(std::string_view text);

/// True when text is a valid date YYYY-MM-DD (Cabrillo) or YYYYMMDD (ADIF,
/// withDashes false); sets the date fields of time.
bool readDate(std::string_view text, bool withDashes, QsoTime& time);

/// True when text begins with four digits HHMM of a valid time of day;
/// sets the hour and minute of time. exact: nothing may follow the four.
bool readTimeOfDay(std::string_view text, bool exact, QsoTime& time);
