// Finding every place of one byte in a long text: a listing or a log, a
// line of some 80 bytes after the other, where a search started for each
// line would cost more than the line.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// Calls at(i) for each place i of c in text, in order; 32 bytes are looked
/// at a time where SSE2 is at hand, each byte otherwise.
template <typename F>
void forEachByte(std::string_view text, char c, F&& at) {
  const char* data = text.data();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  auto hits = [data, wanted](std::size_t from) {
    __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    return static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
  };
  for (; i + 32 <= text.size(); i += 32) {
    for (uint32_t mask = hits(i) | hits(i + 16) << 16; mask != 0;
         mask &= mask - 1) {
      at(i + static_cast<std::size_t>(std::countr_zero(mask)));
    }
  }
#endif
  for (; i < text.size(); ++i) {
    if (data[i] == c) at(i);
  }
}
