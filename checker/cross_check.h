// The cross-check of a whole contest: each QSO that fdcheck scored is
// looked for in the worked station's own entry, and judged by what that
// entry says (confirmed, or why it is struck), and every entry is scored
// again from the QSOs that stand. The entries are read, settled and checked
// one by one first (checker/rules.h); nothing here reads a file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checker/log.h"
#include "checker/rules.h"
#include "common/bands.h"

/// One entry of the contest, checked on its own as fdcheck checks it.
struct CrossEntry {
  std::string file;                 ///< the log file or CT directory
  std::unique_ptr<ContestLog> log;  ///< the log as read
  CheckResult result;               ///< fdcheck's check of *log
  /// CATEGORY-OPERATOR and CATEGORY-POWER as the log states them, in
  /// upper case; empty when not stated.
  std::string operatorClass;
  std::string powerClass;
  std::optional<int64_t> claimed;  ///< the log's CLAIMED-SCORE
};

/// What the cross-check says of a QSO that fdcheck scored, in the order
/// the verdicts are tried.
enum class Verdict : uint8_t {
  none,              ///< fdcheck flagged it: not judged
  confirmed,         ///< the other log holds it as logged
  portableMismatch,  ///< stands with the points of the other's real kind
  badExchange,       ///< the serial received is not the one sent
  bustedCall,        ///< the call was copied wrong: another entry holds it
  bandMismatch,      ///< the other log holds it on another band
  nil,               ///< the other station sent a log without it
  unique,            ///< no log of the call and no other QSO with it
};
constexpr size_t kVerdicts = 8;

/// The word of a verdict in the outputs ("busted-call" ...); "" for none.
const char* verdictName(Verdict verdict);

/// No entry: the other side of a QSO that has none.
constexpr uint32_t kNoEntry = UINT32_MAX;

/// No QSO: a station's entry as a whole, for a QSO not in its log.
constexpr uint32_t kNoQso = UINT32_MAX;

/// A QSO of the contest: the QSO qso (log order, from 0) of entry entry.
struct QsoRef {
  uint32_t entry = kNoEntry;
  uint32_t qso = 0;
};

/// One QSO as judged. The other side is the partner's QSO, for a busted
/// call the QSO of the station whose call it likely is (its entry's call
/// is the likely call), for a band mismatch the QSO on the other band, for
/// a nil the worked station's entry with kNoQso.
struct JudgedQso {
  QsoRef other;
  Verdict verdict = Verdict::none;
  int8_t points = 0;  ///< what it scores after the check, no penalty
};

/// An entry after the cross-check.
struct EntryCheck {
  std::vector<JudgedQso> judged;              ///< by QSO, in log order
  std::array<int, kBands> bandPoints{};       ///< kBandList's order
  std::array<int, kBands> bandMultipliers{};  ///< kBandList's order
  int points = 0;
  int multipliers = 0;
  int64_t score = 0;                    ///< points times multipliers
  int qsos = 0;                         ///< the QSOs fdcheck scored
  std::array<int, kVerdicts> counts{};  ///< the QSOs of each verdict
  /// Whole minutes the log's clock ran ahead of the others' (behind when
  /// negative), as its sure matches show it; 0 when under 2.
  int clockOffset = 0;
  /// The other entries' QSOs with this station that copied its call
  /// (busted-call) or its serial (bad-exchange) wrong, by entry and line.
  std::vector<QsoRef> miscopied;
};

/// How the QSOs are judged.
struct CrossOptions {
  int window = 5;   ///< minutes between two sides of one QSO, at most
  int penalty = 0;  ///< times a nil's or busted call's points taken off
};

/// The call as the cross-check compares calls: in upper case, without the
/// trailing "/"-parts P, M, MM, AM, QRP and QRPP (again and again); a
/// prefix stays.
std::string crossCall(std::string_view call);

/// True when b is a one step from a: one character replaced, inserted or
/// left out, or two neighbours swapped. False for equal calls.
bool oneStepApart(std::string_view a, std::string_view b);

/// Cross-checks the entries, whose own calls (crossCall) differ: the
/// checks by entry, in the order of entries.
std::vector<EntryCheck> crossCheck(const std::vector<CrossEntry>& entries,
                                   const CrossOptions& options);
