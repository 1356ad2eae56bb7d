// A Field Day log as fdcheck reads it from any of its formats (Cabrillo,
// ADIF, a CT contest directory): what the log says of its own station, and
// the QSOs in log order with their fields as logged. Nothing here is checked
// or scored yet; the rules (checker/rules.h) do that.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checker/text.h"
#include "common/file_view.h"

/// The mode of a QSO as the rules know it.
enum class QsoMode : uint8_t { cw, phone, other };

/// The kind of an own station: fixed or portable, or not stated.
enum class StationKind : uint8_t { unstated, fixed, portable };

/// The texts of a QSO as logged, in the order of a Cabrillo QSO line.
enum class QsoText : uint8_t {
  /// What the log wrote for the frequency when it is no frequency fdcheck
  /// knows (a Cabrillo field that is no whole number of kHz).
  frequency,
  mode,      ///< the mode as logged
  sentCall,  ///< own call as sent, in upper case
  sentRst,
  sentSerial,
  call,  ///< the station worked, in upper case
  rcvdRst,
  rcvdSerial,
  transmitter,  ///< Cabrillo's optional transmitter field
};
constexpr size_t kQsoTexts = 9;
static_assert(static_cast<size_t>(QsoText::transmitter) + 1 == kQsoTexts);

/// The texts of a QSO as a reader hands them to the log, by QsoText: views
/// of the log's file bytes where a text stands there as logged, else of any
/// text of the reader's (a call put in capitals, a field the format leaves
/// out), which the log copies.
using QsoTexts = std::array<std::string_view, kQsoTexts>;

/// A place of a text of a QSO, counted from the QSO's first text; the
/// largest one, which is also the largest size a place can give.
using TextPlace = uint8_t;
constexpr uint32_t kMostTextPlace = UINT8_MAX;

/// One QSO as logged; ContestLog::text gives its texts. A log of 100,000
/// QSOs holds as many of these, so the places of its texts are packed
/// (ContestLog's store, in checker/log.cpp): the first one's, and the
/// others by a TextPlace each from there.
struct LogQso {
  int line = 0;  ///< line of the file where the QSO begins
  QsoTime time;  ///< date and time, when not malformed
  /// Fields missing, a date or time unread, or a call that is no call
  /// (isCall).
  bool malformed = false;
  bool hasFrequency = false;  ///< frequencyHz holds the QSO's frequency
  QsoMode mode = QsoMode::other;
  bool wide = false;        ///< its texts are wideTexts[textsAt]
  int64_t frequencyHz = 0;  ///< the frequency, when hasFrequency
  uint32_t textsAt = 0;     ///< where its texts begin in the store
  std::array<TextPlace, kQsoTexts> textFrom{};  ///< from textsAt, by QsoText
  std::array<TextPlace, kQsoTexts> textSize{};
};
static_assert(sizeof(LogQso) <= 48, "a QSO takes 48 bytes");

/// One header line of a Cabrillo log.
struct HeaderTag {
  std::string tag;    ///< in upper case, without the colon
  std::string value;  ///< without the blanks around it
  int line = 0;       ///< its line in the log; 0 for a line fdcheck adds
};

/// A value a note names, for a reader that words the note itself: the
/// page in its own language.
struct NoteValue {
  const char* name;     ///< "line", "count", "contest" ...
  std::string value;    ///< as text, also a number
  bool number = false;  ///< written as a JSON number, not a string
};

/// A doubt about the log as a whole: it changes no score, but the entrant
/// should look into it before the upload.
struct LogNote {
  /// "binary-log", "after-end", "period" or "dropped"
  const char* reason;
  std::string text;  ///< one English sentence or two saying what is wrong
  /// What "after-end" and "dropped" count; -1 for the other reasons.
  int count = -1;
  /// What text names, by name ("count" as well, where there is one).
  std::vector<NoteValue> values{};
};

/// An X-QSO line of a Cabrillo log: the log's own record of a QSO it does
/// not claim, which the written entry keeps as it stands.
struct UnclaimedQso {
  /// The whole line without the blanks around it, in the log's file bytes.
  std::string_view line;
  uint32_t before = 0;  ///< how many QSO lines stand before it
};

/// The most bytes a log's text store holds; a log file must be smaller.
constexpr size_t kMaxLogBytes = UINT32_MAX;

/// The largest log file, CT listing or binary log fdcheck reads, far above
/// any real one (a whole Field Day is some thousand QSO lines of 80 bytes):
/// a larger file is refused before it is read.
constexpr size_t kMaxLogFileBytes = size_t{256} << 20;
static_assert(kMaxLogFileBytes < kMaxLogBytes / 2,
              "the store holds a log file and the texts added to it");

/// A whole log.
struct ContestLog {
  /// Cabrillo header lines in file order (QSO lines and the start and end
  /// of the log left out); empty for the other formats.
  std::vector<HeaderTag> header;
  std::string ownCall;  ///< in upper case; empty when the log names none
  StationKind stationKind = StationKind::unstated;  ///< as the log says
  std::vector<LogQso> qsos;                         ///< in log order
  std::vector<UnclaimedQso> unclaimed;  ///< X-QSO lines, in log order
  /// What the reader doubts of the log (a CT binary log that does not match
  /// its listing).
  std::vector<LogNote> notes;
  /// Takes bytes as the log's file, which the reader reads: its texts stay
  /// where they are, never changed (they may be the file mapped read-only).
  void setFile(FileView bytes) { file_ = std::move(bytes); }
  /// The bytes of the log's file.
  std::string_view fileBytes() const { return file_.bytes; }
  /// Sets the texts of qso: a text of the file's bytes is kept where it
  /// stands, any other is copied. A reader that has every text in one part
  /// of the file (a QSO line) gives it as within, which spares the log
  /// finding where they stand.
  void setTexts(LogQso& qso, const QsoTexts& texts,
                std::string_view within = {}) {
    // A line of the file short enough for a TextPlace that holds every
    // text gives the places at once, from its first byte (made inline: a
    // log has as many QSOs as lines).
    auto line = reinterpret_cast<std::uintptr_t>(within.data());
    auto from = reinterpret_cast<std::uintptr_t>(file_.bytes.data());
    std::uintptr_t fileSize = file_.bytes.size();
    if (!within.empty() && within.size() <= kMostTextPlace &&
        line - from <= fileSize && within.size() <= fileSize - (line - from)) {
      bool inside = true;
      for (size_t i = 0; i < kQsoTexts; ++i) {
        std::uintptr_t place =
            texts[i].empty()
                ? 0
                : reinterpret_cast<std::uintptr_t>(texts[i].data()) - line;
        inside &= place + texts[i].size() <= within.size();
        qso.textFrom[i] = static_cast<TextPlace>(place);
        qso.textSize[i] = static_cast<TextPlace>(texts[i].size());
      }
      if (inside) {
        qso.wide = false;
        qso.textsAt = static_cast<uint32_t>(line - from);
        return;
      }
    }
    placeAnywhere(qso, texts);
  }
  /// A text of qso.
  std::string_view text(const LogQso& qso, QsoText which) const;

 private:
  /// Where a text stands: in the file's bytes, or after them in made_.
  struct TextRef {
    uint32_t at = 0;
    uint32_t size = 0;
  };
  using TextRefs = std::array<TextRef, kQsoTexts>;
  std::string_view text(TextRef ref) const;
  /// setTexts where the texts stand anywhere.
  void placeAnywhere(LogQso& qso, const QsoTexts& texts);
  TextRef ref(const LogQso& qso, QsoText which) const;
  void place(LogQso& qso, const TextRefs& refs);

  /// The file's own bytes, where the reader found most of the QSOs'
  /// texts: their places are 0 to its size.
  FileView file_;
  /// The texts the log copied: their places follow the file's.
  std::string made_;
  /// The places of the texts of the wide QSOs (LogQso::wide).
  std::vector<TextRefs> wideTexts_;
};

/// The mode a log's mode text names, in a Cabrillo or an ADIF log alike: CW,
/// phone for PH, SSB, USB or LSB, anything else other; case does not matter.
inline QsoMode modeOfText(std::string_view text) {
  std::string_view mode = trimmed(text);
  // Most logs give CW or PH; the size picks the words to compare with.
  if (mode.size() == 2) {
    if (isUpperCaseOf(mode, "CW")) return QsoMode::cw;
    if (isUpperCaseOf(mode, "PH")) return QsoMode::phone;
  } else if (mode.size() == 3) {
    // USB and LSB are how older loggers write phone (ADIF 2, some Cabrillo
    // writers); ADIF 3 still reads them.
    for (std::string_view phone : {"SSB", "USB", "LSB"}) {
      if (isUpperCaseOf(mode, phone)) return QsoMode::phone;
    }
  }
  return QsoMode::other;
}

/// The station kind a CATEGORY-STATION value names: PORTABLE or FIXED in
/// any case, else unstated.
StationKind stationKindOfText(std::string_view text);
