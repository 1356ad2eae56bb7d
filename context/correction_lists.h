// The correction lists: what the listing cuts and the binary log holds whole,
// taken from the converter's lines. The listing cuts calls to 10 characters
// and received exchanges to 8; the lists keep the whole long calls and the
// four-digit received serial numbers, for the band passes (and the checker's
// CT reader) to put back.
#pragma once

#include <array>
#include <vector>

#include "common/bands.h"
#include "common/bounded_text.h"

/// A QSO whose received serial number has four or more digits.
struct ExchangeFix {
  BoundedText<4> qsoNumber;       ///< record number as the converter prints it
  BoundedText<4> receivedNumber;  ///< first four characters of the number
  BoundedText<13> call;           ///< the call, blank-filled to 13
};
using ExchangeFixList = std::vector<ExchangeFix>;

struct CorrectionLists {
  std::vector<BoundedText<13>> longCalls;  ///< calls of more than 10 characters
  std::array<ExchangeFixList, kBands> exchangeFixes;  ///< per band, 10 to 160
  int columnShift = 0;  ///< 3 on a converter line with the band "(null)"
};
