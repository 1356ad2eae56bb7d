// A table from short texts to numbers, for lookups by key where they are
// many: open addressing over the texts packed into two 64-bit words and
// their length, so that a lookup takes a few steps in one or two cache
// lines. Texts of up to 15 characters; the table grows as it fills.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

/// A text of exactly three characters as one number, its first character in
/// the lowest byte, so that a band field is compared in one step.
constexpr uint32_t packedText3(std::string_view text) {
  return static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16;
}

class ShortTextTable {
 public:
  /// The longest text the table holds.
  static constexpr std::size_t kLongest = 15;

  /// An empty table with room for about `entries` texts before it grows.
  explicit ShortTextTable(std::size_t entries = 0) { reset(entries); }

  /// The number of text, or nullptr when the table does not hold text.
  const uint32_t* find(std::string_view text) const {
    if (text.size() > kLongest) return nullptr;
    Key key = pack(text);
    const Slot& slot = slots_[slotOf(key)];
    return slot.used() ? &slot.value : nullptr;
  }

  /// The number of text, entered as `value` when the table does not hold
  /// text yet. text must be at most kLongest characters long.
  uint32_t& insert(std::string_view text, uint32_t value) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    Key key = pack(text);
    Slot& slot = slots_[slotOf(key)];
    if (!slot.used()) {
      slot = {key, value};
      ++used_;
    }
    return slot.value;
  }

 private:
  struct Key {
    uint64_t low;   // characters 1 to 8, the first in the lowest byte
    uint64_t high;  // characters 9 to 15, and the length + 1 in the top byte
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key{};           // high is 0 in a free slot, never for a text
    uint32_t value = 0;  // the text's number
    bool used() const { return key.high != 0; }
  };

  static Key pack(std::string_view text) {
    Key key{0, 0};
    char bytes[16] = {};
    if (!text.empty()) {
      std::memcpy(bytes, text.data(), std::min(text.size(), kLongest));
    }
    bytes[15] = static_cast<char>(text.size() + 1);
    std::memcpy(&key.low, bytes, 8);
    std::memcpy(&key.high, bytes + 8, 8);
    return key;
  }

  // The slot where the walk for key begins.
  std::size_t home(const Key& key) const {
    uint64_t h =
        (key.low ^ (key.high * 0x9E3779B97F4A7C15u)) * 0xC2B2AE3D27D4EB4Fu;
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
  }

  // Where key stands, or the free slot where it would go; the table is
  // never more than half full, so the walk ends soon.
  std::size_t slotOf(const Key& key) const {
    std::size_t mask = slots_.size() - 1;
    std::size_t at = home(key);
    while (slots_[at].used() && !(slots_[at].key == key)) {
      at = (at + 1) & mask;
    }
    return at;
  }

  void reset(std::size_t entries) {
    std::size_t size = 16;
    while (size < 2 * entries) size *= 2;
    slots_.assign(size, Slot{});
    used_ = 0;
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    reset(old.size());
    for (const Slot& slot : old) {
      if (!slot.used()) continue;
      slots_[slotOf(slot.key)] = slot;
      ++used_;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};
