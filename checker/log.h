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
enum class QsoMode { cw, phone, other };

/// A moment to the minute, UTC.
struct QsoTime {
  int year = 0;
  int month = 0;   ///< 1 to 12
  int day = 0;     ///< 1 to 31
  int hour = 0;    ///< 0 to 23
  int minute = 0;  ///< 0 to 59
};

/// One QSO as logged.
struct LogQso {
  int line = 0;               ///< line of the file where the QSO begins
  bool malformed = false;     ///< fields missing, or a date or time unread
  bool hasFrequency = false;  ///< frequencyHz holds the QSO's frequency
  int64_t frequencyHz = 0;    ///< the frequency, when hasFrequency
  /// What the log wrote for the frequency when it is no frequency fdcheck
  /// knows (a Cabrillo field that is no whole number of kHz).
  std::string frequencyText;
  QsoMode mode = QsoMode::other;
  std::string modeText;  ///< the mode as logged
  QsoTime time;          ///< date and time, when not malformed
  std::string sentCall;  ///< own call as sent
  std::string sentRst;
  std::string sentSerial;
  std::string call;  ///< the station worked, in upper case
  std::string rcvdRst;
  std::string rcvdSerial;
  std::string transmitter;  ///< Cabrillo's optional transmitter field
};

/// One header line of a Cabrillo log.
struct HeaderTag {
  std::string tag;    ///< in upper case, without the colon
  std::string value;  ///< without the blanks around it
};

/// A whole log.
struct ContestLog {
  /// Cabrillo header lines in file order (QSO lines and the start and end
  /// of the log left out); empty for the other formats.
  std::vector<HeaderTag> header;
  std::string ownCall;       ///< in upper case; empty when the log names none
  std::string stationKind;   ///< "portable" or "fixed" as the log says, or ""
  std::vector<LogQso> qsos;  ///< in log order
};

/// The mode a log's mode text names: CW, PH or SSB (phone), anything else
/// other; case does not matter.
QsoMode modeOfText(std::string_view text);

/// The text in upper case (ASCII letters only).
std::string upperCase(std::string_view text);

/// The text without the blanks, tabs, CRs and LFs around it.
std::string_view trimmed(std::string_view text);

/// True when text can stand as one field of a Cabrillo QSO line: not
/// empty, and no blank, tab, CR or LF in it. A call that is not is no call.
bool isOneField(std::string_view text);

/// True when text is a valid date YYYY-MM-DD (Cabrillo) or YYYYMMDD (ADIF,
/// withDashes false); sets the date fields of time.
bool readDate(std::string_view text, bool withDashes, QsoTime& time);

/// True when text begins with four digits HHMM of a valid time of day;
/// sets the hour and minute of time. exact: nothing may follow the four.
bool readTimeOfDay(std::string_view text, bool exact, QsoTime& time);
