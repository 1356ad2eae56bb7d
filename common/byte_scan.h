// The scanner of bytes: where the bytes of a small set stand in a text,
// for the readers that look at every byte of a log, a listing or cty.dat.
// Each scan has two twins, compiled in every build that has SSE2 and
// tested against each other: byte_scan::plain looks at a byte at a time,
// byte_scan::sse2 at sixteen. The calls at the end pick SSE2 where it is
// at hand (every x86-64 build) and the plain twin elsewhere (the page's
// WebAssembly). No other file uses a vector intrinsic.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// A set of bytes as up to six ranges, each from its low byte to its high
/// one: a template argument of the scans, so that each is laid out for its
/// set when compiled.
struct ByteSet {
  struct Range {
    unsigned char low = 0;
    unsigned char high = 0;
  };
  std::array<Range, 6> ranges{};
  std::size_t count = 0;

  /// The set of the bytes of list.
  static constexpr ByteSet of(std::string_view list) {
    ByteSet set;
    for (char c : list) set = set.with(c, c);
    return set;
  }
  /// This set and the bytes from low to high.
  constexpr ByteSet with(char low, char high) const {
    ByteSet set = *this;
    set.ranges[set.count++] = {static_cast<unsigned char>(low),
                               static_cast<unsigned char>(high)};
    return set;
  }
  constexpr bool has(unsigned char c) const {
    for (std::size_t k = 0; k < count; ++k) {
      if (c >= ranges[k].low && c <= ranges[k].high) return true;
    }
    return false;
  }
};

namespace byte_scan {

/// The mask of the n lowest bits, n at most 64.
constexpr uint64_t lowBits(std::size_t n) {
  return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
}

namespace plain {

/// A byte's place in the set, looked up in a table of 256.
template <ByteSet kSet>
bool isIn(char c) {
  static constexpr auto kTable = [] {
    std::array<bool, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
      table[b] = kSet.has(static_cast<unsigned char>(b));
    }
    return table;
  }();
  return kTable[static_cast<unsigned char>(c)];
}

template <typename Has>
uint64_t maskWith(std::string_view text, std::size_t from, std::size_t n,
                  Has has) {
  uint64_t mask = 0;
  for (std::size_t j = 0; j < n; ++j) {
    mask |= uint64_t{has(text[from + j])} << j;
  }
  return mask;
}

template <typename Has>
std::size_t firstWith(std::string_view text, std::size_t from, std::size_t end,
                      Has has) {
  for (; from < end; ++from) {
    if (has(text[from])) return from;
  }
  return end;
}

template <ByteSet kSet>
uint64_t maskOfBytes(std::string_view text, std::size_t from, std::size_t n) {
  return maskWith(text, from, n, [](char c) { return isIn<kSet>(c); });
}

inline uint64_t maskOfByte(std::string_view text, std::size_t from,
                           std::size_t n, char c) {
  return maskWith(text, from, n, [c](char b) { return b == c; });
}

template <ByteSet kSet>
std::size_t firstOfBytes(std::string_view text, std::size_t from,
                         std::size_t end) {
  return firstWith(text, from, end, [](char c) { return isIn<kSet>(c); });
}

}  // namespace plain

#if defined(__SSE2__)
namespace sse2 {

/// The bytes of b from low to high: those that stay below high - low + 1
/// when low is taken off (a subtraction that wraps, then one that stops at
/// 0), so that bytes of 128 and above compare as the numbers they are.
template <ByteSet::Range kRange>
[[gnu::always_inline]] inline __m128i rangeHits(__m128i b) {
  if constexpr (kRange.low == kRange.high) {
    return _mm_cmpeq_epi8(b, _mm_set1_epi8(static_cast<char>(kRange.low)));
  } else {
    __m128i above =
        _mm_sub_epi8(b, _mm_set1_epi8(static_cast<char>(kRange.low)));
    __m128i past = _mm_subs_epu8(
        above, _mm_set1_epi8(static_cast<char>(kRange.high - kRange.low)));
    return _mm_cmpeq_epi8(past, _mm_setzero_si128());
  }
}

template <ByteSet kSet>
[[gnu::always_inline]] inline __m128i setHits(__m128i b) {
  return [b]<std::size_t... k>(std::index_sequence<k...>) {
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, rangeHits<kSet.ranges[k]>(b))), ...);
    return hits;
  }
  (std::make_index_sequence<kSet.count>{});
}

/// Bit j set where the byte at p + j is a hit, for the sixteen from p.
template <typename Hits>
[[gnu::always_inline]] inline uint64_t block(const char* p, Hits hits) {
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hits(b)))};
}

// Inline always: each caller's own constants decide which of the steps
// below are left, and a call would cost as much as the scan.
template <typename Hits, typename Has>
[[gnu::always_inline]] inline uint64_t maskWith(std::string_view text,
                                                std::size_t from, std::size_t n,
                                                Hits hits, Has has) {
  const char* p = text.data() + from;
  uint64_t mask = 0;
  std::size_t at = 0;
  for (; at + 16 <= n; at += 16) mask |= block(p + at, hits) << at;
  if (at == n) return mask;
  std::size_t rest = n - at;
  if (from + at + 16 <= text.size()) {
    // Sixteen bytes on from at, the text going on past the n.
    return mask | (block(p + at, hits) & lowBits(rest)) << at;
  }
  if (from + n >= 16) {
    // The sixteen bytes that end with the n, read again in part (or back
    // before from): their top rest bits are the bytes from at on.
    return mask | block(p + n - 16, hits) >> (16 - rest) << at;
  }
  // Fewer than sixteen bytes in all.
  return mask | plain::maskWith(text, from + at, rest, has) << at;
}

template <typename Hits, typename Has>
[[gnu::always_inline]] inline std::size_t firstWith(std::string_view text,
                                                    std::size_t from,
                                                    std::size_t end, Hits hits,
                                                    Has has) {
  for (; from < end && from + 16 <= text.size(); from += 16) {
    uint64_t found = block(text.data() + from, hits);
    if (found != 0) {
      std::size_t at = from + static_cast<std::size_t>(std::countr_zero(found));
      return at < end ? at : end;
    }
  }
  return plain::firstWith(text, from, end, has);
}

template <ByteSet kSet>
[[gnu::always_inline]] inline uint64_t maskOfBytes(std::string_view text,
                                                   std::size_t from,
                                                   std::size_t n) {
  return maskWith(
      text, from, n, [](__m128i b) { return setHits<kSet>(b); },
      [](char c) { return plain::isIn<kSet>(c); });
}

[[gnu::always_inline]] inline uint64_t maskOfByte(std::string_view text,
                                                  std::size_t from,
                                                  std::size_t n, char c) {
  __m128i wanted = _mm_set1_epi8(c);
  return maskWith(
      text, from, n, [wanted](__m128i b) { return _mm_cmpeq_epi8(b, wanted); },
      [c](char b) { return b == c; });
}

template <ByteSet kSet>
[[gnu::always_inline]] inline std::size_t firstOfBytes(std::string_view text,
                                                       std::size_t from,
                                                       std::size_t end) {
  return firstWith(
      text, from, end, [](__m128i b) { return setHits<kSet>(b); },
      [](char c) { return plain::isIn<kSet>(c); });
}

}  // namespace sse2
namespace fast = sse2;
#else
namespace fast = plain;
#endif

}  // namespace byte_scan

/// Bit j set where text[from + j] is in kSet, for n bytes (at most 64;
/// from + n at most text.size()); the bits past n are clear. Any byte of
/// text may be read, before from and past the n too.
template <ByteSet kSet>
[[gnu::always_inline]] inline uint64_t maskOfBytes(std::string_view text,
                                                   std::size_t from,
                                                   std::size_t n) {
  return byte_scan::fast::maskOfBytes<kSet>(text, from, n);
}

/// The same for the one byte c.
[[gnu::always_inline]] inline uint64_t maskOfByte(std::string_view text,
                                                  std::size_t from,
                                                  std::size_t n, char c) {
  return byte_scan::fast::maskOfByte(text, from, n, c);
}

/// The first place from from on, before end, of a byte in kSet, or end
/// when there is none. end is at most text.size(); bytes of text past end
/// may be read.
template <ByteSet kSet>
[[gnu::always_inline]] inline std::size_t firstOfBytes(std::string_view text,
                                                       std::size_t from,
                                                       std::size_t end) {
  return byte_scan::fast::firstOfBytes<kSet>(text, from, end);
}

/// Calls at(i) for each place i of c in text, in order.
template <typename F>
void forEachByte(std::string_view text, char c, F&& at) {
  auto visit = [&at](std::size_t base, uint64_t mask) {
    for (; mask != 0; mask &= mask - 1) {
      at(base + static_cast<std::size_t>(std::countr_zero(mask)));
    }
  };
  std::size_t base = 0;
  for (; base + 64 <= text.size(); base += 64) {
    visit(base, maskOfByte(text, base, 64, c));
  }
  if (base < text.size()) {
    visit(base, maskOfByte(text, base, text.size() - base, c));
  }
}
