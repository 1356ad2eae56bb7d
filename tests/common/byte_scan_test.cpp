// Both twins of the scanner against a byte-at-a-time reading of their
// contracts, over texts of 0 to 65 bytes at every alignment, with the byte
// sought at the first and the last place, the bytes 0x80 and 0xFF beside
// it, and the scans started and ended at every place.
#include "common/byte_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using MaskScan = uint64_t (*)(std::string_view, std::size_t, std::size_t);
using FirstScan = std::size_t (*)(std::string_view, std::size_t, std::size_t);

constexpr ByteSet kBlanks = ByteSet::of(" \t\r");
constexpr ByteSet kCallCharacters =
    ByteSet::of("/").with('0', '9').with('A', 'Z').with('a', 'z');
// The bounds stop one short of 0x80 and 0xFF, so both of those bytes must be rejected right beside
// accepted ones, on the side where a signed char is negative.
constexpr ByteSet kHighRange = ByteSet{}.with('\x81', '\xFE');
constexpr ByteSet kColon = ByteSet::of(":");

/// The scans of one set by each twin.
struct Twins {
  const char* name;
  ByteSet set;
  // Every entry must give the same answer for the same arguments; without SSE2 the plain twin is
  // the only one checked.
  std::vector<MaskScan> masks;
  std::vector<FirstScan> firsts;
};

// The set is a template argument, so each instantiation is a plain function whose address fits
// MaskScan or FirstScan.
template <ByteSet kSet>
Twins twinsOf(const char* name) {
  Twins twins{name, kSet, {byte_scan::plain::maskOfBytes<kSet>}, {}};
  twins.firsts.push_back(byte_scan::plain::firstOfBytes<kSet>);
#if defined(__SSE2__)
  twins.masks.push_back(byte_scan::sse2::maskOfBytes<kSet>);
  twins.firsts.push_back(byte_scan::sse2::firstOfBytes<kSet>);
#endif
  return twins;
}

/// The one-byte scans, for the colon.
Twins colonTwins() {
  // `firsts` stays empty here, so the test's loop over it does nothing for this entry.
  Twins twins{"one byte", kColon, {}, {}};
  // The lambda captures nothing, which lets it convert to a MaskScan pointer while it fixes the
  // byte sought.
  twins.masks.push_back([](std::string_view t, std::size_t f, std::size_t n) {
    return byte_scan::plain::maskOfByte(t, f, n, ':');
  });
#if defined(__SSE2__)
  twins.masks.push_back([](std::string_view t, std::size_t f, std::size_t n) {
    return byte_scan::sse2::maskOfByte(t, f, n, ':');
  });
#endif
  return twins;
}

// Bit j stands for text[from + j], not for text[j]: for the colon in "a:b:" with from 1 and n 3,
// bits 0 and 2 are set, giving 5. Needs n <= 64 and from + n <= text.size().
uint64_t expectedMask(const ByteSet& set, std::string_view text,
                      std::size_t from, std::size_t n) {
  uint64_t mask = 0;
  for (std::size_t j = 0; j < n; ++j) {
    if (set.has(static_cast<unsigned char>(text[from + j]))) {
      mask |= uint64_t{1} << j;
    }
  }
  return mask;
}

// No match gives `end`, and so does an empty range; the result is a place in the whole text, not
// an offset from `from`.
std::size_t expectedFirst(const ByteSet& set, std::string_view text,
                          std::size_t from, std::size_t end) {
  for (std::size_t i = from; i < end; ++i) {
    if (set.has(static_cast<unsigned char>(text[i]))) return i;
  }
  return end;
}

TEST(ByteScan, TwinsMatchTheContract) {
  const Twins scans[] = {twinsOf<kBlanks>("blanks"),
                         twinsOf<kCallCharacters>("call characters"),
                         twinsOf<kHighRange>("0x81 to 0xFE"), colonTwins()};
  for (const Twins& scan : scans) {
    // Each end of each range is sought, among bytes outside the set.
    std::string sought;
    for (std::size_t k = 0; k < scan.set.count; ++k) {
      sought += static_cast<char>(scan.set.ranges[k].low);
      sought += static_cast<char>(scan.set.ranges[k].high);
    }
    // The filler must lie outside the set, or it would count as a match. '.' is also the byte just
    // below '/', the lowest call character.
    const char filler = scan.set.has('.') ? '\x80' : '.';
    for (char c : sought) {
      for (std::size_t size = 0; size <= 65; ++size) {
        // Sixteen offsets in a row meet every remainder of an address modulo 16, wherever the
        // buffer starts.
        for (std::size_t align = 0; align < 16; ++align) {
          // Bit 0 puts the byte at the first place, bit 1 at the last: 0 is a text without it, 3
          // has it at both ends.
          for (int places = 0; places < 4; ++places) {
            // Exactly as large as the text, so that a read past it is a
            // fault under the sanitizer.
            std::unique_ptr<char[]> buffer(new char[align + size]);
            char* text = buffer.get() + align;
            std::fill(text, text + size, filler);
            // Written after the filler and before the sought byte, which may overwrite them. From
            // size 4 on the two marks have separate places.
            if (size >= 2) {
              text[1] = '\x80';
              text[size - 2] = '\xFF';
            }
            if (size >= 1 && (places & 1) != 0) text[0] = c;
            if (size >= 1 && (places & 2) != 0) text[size - 1] = c;
            std::string_view view(text, size);
            std::string where = std::string(scan.name) + " '" +
                                std::to_string(static_cast<unsigned char>(c)) +
                                "' size " + std::to_string(size) + " align " +
                                std::to_string(align) + " places " +
                                std::to_string(places);
            // `from` reaches `size` itself, where the range is empty and the mask must be 0.
            for (std::size_t from = 0; from <= size; ++from) {
              // A mask has 64 bits, so size 65 from 0 is scanned with n 64 and 32.
              std::size_t most = std::min<std::size_t>(64, size - from);
              for (std::size_t n : {most, most / 2}) {
                uint64_t expected = expectedMask(scan.set, view, from, n);
                for (MaskScan mask : scan.masks) {
                  ASSERT_EQ(mask(view, from, n), expected)
                      << where << " from " << from << " n " << n;
                }
              }
              // The nearer end leaves a match beyond it that must not be reported: with size 65,
              // from 1 and the byte only at place 64, ends 65 and 33 give 64 and 33.
              for (std::size_t end : {size, (from + size) / 2}) {
                std::size_t expected = expectedFirst(scan.set, view, from, end);
                for (FirstScan first : scan.firsts) {
                  ASSERT_EQ(first(view, from, end), expected)
                      << where << " from " << from << " end " << end;
                }
              }
            }
            // Compared with the byte `c` alone, not with the set; comparing the vectors also
            // checks ascending order and that no place comes twice.
            std::vector<std::size_t> seen, expected;
            forEachByte(view, c, [&seen](std::size_t i) { seen.push_back(i); });
            for (std::size_t i = 0; i < size; ++i) {
              if (text[i] == c) expected.push_back(i);
            }
            ASSERT_EQ(seen, expected) << where;
          }
        }
      }
    }
  }
}

}  // namespace
