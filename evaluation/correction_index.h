// The correction lists looked up while the listing's QSO lines are read.
// The listing cuts calls to 10 characters and received exchanges to 8; the
// converter's lines (FD<mode><yy>.RES) hold the whole long calls and the
// four-digit received serial numbers. The band pass and the checker's CT
// reader complete each QSO's row with them (completeRow).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/bands.h"
#include "common/bounded_text.h"
#include "common/text_table.h"
#include "context/correction_lists.h"
#include "context/sheet_records.h"
#include "evaluation/listing_format.h"

/// Adds what one converter output line holds to the lists.
void readCorrectionLine(CorrectionLists& lists, std::string_view line);

/// The correction lists looked up by key, so that a QSO's corrections are
/// found in a few steps whatever the length of the lists: the long calls by
/// their first 10 characters, each band's exchange fixes by QSO number. It
/// points into the lists, which must stay as they are while it is used.
struct CorrectionIndex {
  /// Per first 10 characters, the last entry of longCalls that begins with
  /// them.
  ShortTextTable longCalls;
  /// Some long call's first 10 characters are fewer than 10 or end in a
  /// blank; only then can a working call with a blank in position 10 match.
  bool shortLongCalls = false;
  /// Per band and QSO number, the first entry of the band's list with that
  /// number; nextFix links it to the next one with it, in list order. A
  /// number written as the converter writes it (0 to 9999 right-aligned in
  /// 4 characters) is found by its value in firstByValue, any other text in
  /// firstFix.
  std::array<std::vector<uint32_t>, kBands> firstByValue;
  std::array<ShortTextTable, kBands> firstFix;
  std::array<std::vector<uint32_t>, kBands> nextFix;  ///< kNoFix at the end
  const CorrectionLists* lists = nullptr;             ///< the lists indexed
};
inline constexpr uint32_t kNoFix = UINT32_MAX;

/// The index of the correction lists.
CorrectionIndex indexCorrections(const CorrectionLists& lists);

/// workingCall becomes the last long call whose first 10 characters are its
/// own first 10.
void applyLongCall(const CorrectionIndex& index, BoundedText<14>& workingCall);
/// The row's received becomes its first 4 characters followed by the
/// received number of an entry of the band's list (bandIndex 0 to 5, 10 m to
/// 160 m) whose QSO number is the row's sentNumber and whose call is
/// workingCall; each such entry in list order, so the last one decides.
void applyExchangeFix(const CorrectionIndex& index, int bandIndex,
                      const BoundedText<14>& workingCall, QsoRow& row);

/// Sets the row's call, sentNumber and received from a QSO line of the
/// listing of band bandIndex (0 to 5, or -1 for a band outside the six): the
/// call column followed by three blanks, with applyLongCall; the QSO number;
/// the received exchange, with applyExchangeFix for that call.
void completeRow(const CorrectionIndex& index, int bandIndex,
                 std::string_view line, const QsoLineLayout& layout,
                 QsoRow& row);
