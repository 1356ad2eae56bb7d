// The six bands of the Field Day, one table for every program: how CT's
// listing and the converter's lines write each band, the suffix of its log
// sheet, its frequency on the summary sheet, what the checker's reports call
// it, and its edges in kHz. A band is
// known everywhere by its index into kBandList, 10 m first (the order of
// TAVO's run, its sheets and its correction lists); a report that lists the
// bands lowest first walks the table from its end (bandFromLowest).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/text_table.h"

constexpr int kBands = 6;

struct Band {
  const char* listing;    ///< the listing's band column: "10 " ... "160"
  const char* converter;  ///< the converter line's band field: " 10" ... "160"
  const char* sheet;      ///< the band in metres on TAVO's sheets and status
                          ///< screen, the log sheet's suffix: "10" ...
  const char* mhz;        ///< the summary sheet's row label: "28" ... "1.8"
  const char* label;      ///< the band in the checker's reports: "10" ...
  int lowKhz;             ///< lower edge, included
  int highKhz;            ///< upper edge, included
};

constexpr Band kBandList[kBands] = {
    {"10 ", " 10", "10", "28", "10", 28000, 29700},
    {"15 ", " 15", "15", "21", "15", 21000, 21450},
    {"20 ", " 20", "20", "14", "20", 14000, 14350},
    {"40 ", " 40", "40", "7", "40", 7000, 7200},
    {"80 ", " 80", "80", "3.5", "80", 3500, 3800},
    {"160", "160", "160", "1.8", "160", 1800, 2000}};

/// The index of the band k places above the lowest (k 0 to 5), so that
/// 0 is 160 m and 5 is 10 m.
constexpr int bandFromLowest(int k) { return kBands - 1 - k; }

/// The listing band fields packed, so that a field is compared in one step.
inline constexpr std::array<uint32_t, kBands> kPackedListingBands = [] {
  std::array<uint32_t, kBands> packed{};
  for (int i = 0; i < kBands; ++i)
    packed[i] = packedText3(kBandList[i].listing);
  return packed;
}();

/// The index of a listing band field ("10 " ... "160"), or -1.
inline int bandOfListing(std::string_view field) {
  if (field.size() != 3) return -1;  // every band field has three characters
  uint32_t packed = packedText3(field);
  for (int i = 0; i < kBands; ++i) {
    if (packed == kPackedListingBands[i]) return i;
  }
  return -1;
}

/// The index of the band that holds frequencyHz, edges included, or -1.
inline int bandOfFrequency(int64_t frequencyHz) {
  for (int i = 0; i < kBands; ++i) {
    if (frequencyHz >= int64_t{kBandList[i].lowKhz} * 1000 &&
        frequencyHz <= int64_t{kBandList[i].highKhz} * 1000) {
      return i;
    }
  }
  return -1;
}

/// The index of a band by its label ("160" ... "10"), or -1.
inline int bandOfName(std::string_view label) {
  for (int i = 0; i < kBands; ++i) {
    if (label == kBandList[i].label) return i;
  }
  return -1;
}
