// A table from short texts to numbers, for lookups by key where they are
// many: the texts packed into two 64-bit words and their length, found
// through the one hash table. Texts of up to 15 characters; the table
// grows as it fills.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/hash_table.h"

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
  explicit ShortTextTable(std::size_t entries = 0) : table_(entries) {
    entries_.reserve(entries);
  }

  /// The number of text, or nullptr when the table does not hold text.
  const uint32_t* find(std::string_view text) const {
    if (text.size() > kLongest) return nullptr;
    Key key = pack(text);
    uint32_t at = table_.find(textHash(text), [this, key](uint32_t i) {
      return entries_[i].key == key;
    });
    return at == HashTable::kNone ? nullptr : &entries_[at].value;
  }

  /// The number of text, entered as `value` when the table does not hold
  /// text yet. text must be at most kLongest characters long.
  uint32_t& insert(std::string_view text, uint32_t value) {
    if (!table_.hasRoom()) {
      table_.grow(0, [this](uint32_t at) { return hashOf(entries_[at].key); });
    }
    Key key = pack(text);
    auto next = static_cast<uint32_t>(entries_.size());
    uint32_t at = table_.findOrAdd(
        textHash(text), next,
        [this, key](uint32_t i) { return entries_[i].key == key; });
    if (at == next) entries_.push_back({key, value});
    return entries_[at].value;
  }

 private:
  struct Key {
    uint64_t low;   // characters 1 to 8, the first in the lowest byte
    uint64_t high;  // characters 9 to 15, and the length in the top byte
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    uint32_t value;  // the text's number
  };

  static Key pack(std::string_view text) {
    char bytes[16] = {};
    if (!text.empty()) {
      std::memcpy(bytes, text.data(), std::min(text.size(), kLongest));
    }
    bytes[15] = static_cast<char>(text.size());
    Key key{0, 0};
    std::memcpy(&key.low, bytes, 8);
    std::memcpy(&key.high, bytes + 8, 8);
    return key;
  }

  // The textHash of the text packed in key.
  static uint64_t hashOf(const Key& key) {
    char bytes[16];
    std::memcpy(bytes, &key.low, 8);
    std::memcpy(bytes + 8, &key.high, 8);
    return textHash({bytes, static_cast<std::size_t>(bytes[15])});
  }

  HashTable table_;
  std::vector<Entry> entries_;  // in the order entered
};
