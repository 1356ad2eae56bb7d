// The two parts of the Field Day: CW in June, phone in September.
#pragma once

#include <cstdint>

enum class ContestPart : uint8_t { cw, ssb };

/// The word of a part as the command line takes it and the outputs write
/// it: "CW" or "SSB".
inline const char* partWord(ContestPart part) {
  return part == ContestPart::cw ? "CW" : "SSB";
}
