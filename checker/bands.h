// The six bands of the Field Day with their edges in kHz, lowest band first.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int kFieldDayBands = 6;

struct FieldDayBand {
  const char* name;  ///< "160", "80", "40", "20", "15" or "10"
  int lowKhz;        ///< lower edge, included
  int highKhz;       ///< upper edge, included
};

constexpr FieldDayBand kBandEdges[kFieldDayBands] = {
    {"160", 1800, 2000},  {"80", 3500, 3800},   {"40", 7000, 7200},
    {"20", 14000, 14350}, {"15", 21000, 21450}, {"10", 28000, 29700}};

/// The index into kBandEdges of the band that holds frequencyHz, or -1.
inline int bandOfFrequency(int64_t frequencyHz) {
  for (int i = 0; i < kFieldDayBands; ++i) {
    if (frequencyHz >= int64_t{kBandEdges[i].lowKhz} * 1000 &&
        frequencyHz <= int64_t{kBandEdges[i].highKhz} * 1000) {
      return i;
    }
  }
  return -1;
}

/// The index of a band name ("160" ... "10"), or -1.
inline int bandOfName(std::string_view name) {
  for (int i = 0; i < kFieldDayBands; ++i) {
    if (name == kBandEdges[i].name) return i;
  }
  return -1;
}
