// The one hash of texts and the one hash table: the duplicates of a log,
// the aliases of cty.dat and the short texts of the correction lists are
// all found through them. The hash grows by a character at a time and can
// be taken back by one, so that all the beginnings of a call cost one pass
// over it; the table keeps only 32-bit slots of indexes into its user's
// own array of entries, with some bits of the hash beside each index, so
// that most other entries are passed over without a look at them.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace text_hash {

// A step xors the character in and multiplies by an odd constant, which
// the constant's inverse takes back. The high bits of the product depend
// on every character; spreadHash mixes them down.
constexpr uint64_t kStep = 0x9E3779B97F4A7C15u;

constexpr uint64_t inverseOf(uint64_t odd) {
  // Newton's iteration: each round doubles the low bits that are right,
  // from the 3 of odd * odd = 1 modulo 8.
  uint64_t x = odd;
  for (int round = 0; round < 5; ++round) x *= 2 - odd * x;
  return x;
}

constexpr uint64_t kUnstep = inverseOf(kStep);
static_assert(kStep * kUnstep == 1);

}  // namespace text_hash

/// The hash of the empty text: not 0, which NULs in front would keep.
constexpr uint64_t kEmptyTextHash = 0x243F6A8885A308D3u;

/// The hash of a text one character longer, c being the new last.
constexpr uint64_t grownHash(uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * text_hash::kStep;
}

/// The hash of a text one character shorter, c being its last.
constexpr uint64_t shrunkHash(uint64_t hash, char c) {
  return (hash * text_hash::kUnstep) ^ static_cast<unsigned char>(c);
}

/// The hash of text: the empty text's grown by each of its characters.
constexpr uint64_t textHash(std::string_view text) {
  uint64_t hash = kEmptyTextHash;
  for (char c : text) hash = grownHash(hash, c);
  return hash;
}

/// A hash mixed so that both its halves depend on all its bits: what the
/// table places and tells entries apart by.
constexpr uint64_t spreadHash(uint64_t hash) {
  hash ^= hash >> 32;
  return hash * 0xD6E8FEB86659FD93u;
}

/// A hash table of the indexes of entries that its user keeps: open
/// addressing over slots of 32 bits, at most half of them used. A slot
/// holds 0 when free, else the index + 1 of an entry in its low bits and
/// the low bits of the entry's spread hash above them (its tag). The user
/// tells whether an entry is the one sought (same(index)); the table
/// compares no keys.
class HashTable {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  /// An empty table with room for `entries` before it is half full, for
  /// entries of indexes below `indexes` (at least `entries`).
  explicit HashTable(std::size_t entries = 0, std::size_t indexes = 0) {
    reset(entries, indexes);
  }

  /// The index of the entry of that hash for which same(index) holds, or
  /// kNone.
  template <typename Same>
  uint32_t find(uint64_t hash, Same&& same) const {
    std::size_t at = 0;
    return walk(spreadHash(hash), same, at);
  }

  /// The same, but where there is no such entry, index is entered for it
  /// and given back. The table must have room (see hasRoom).
  template <typename Same>
  uint32_t findOrAdd(uint64_t hash, uint32_t index, Same&& same) {
    uint64_t key = spreadHash(hash);
    std::size_t at = 0;
    uint32_t found = walk(key, same, at);
    if (found != kNone) return found;
    slots_[at] = tagOf(key) | (index + 1);
    ++used_;
    return index;
  }

  /// True when one more entry keeps the table at most half full.
  bool hasRoom() const { return 2 * (used_ + 1) <= slots_.size(); }

  /// Twice the room, for indexes below `indexes` too: each entry is
  /// entered again by its hash, hashOf(index).
  template <typename HashOf>
  void grow(std::size_t indexes, HashOf&& hashOf) {
    std::vector<uint32_t> old = std::move(slots_);
    uint32_t oldMask = indexMask_;
    reset(old.size(), std::max(indexes, limit_));
    for (uint32_t slot : old) {
      if (slot == 0) continue;
      uint32_t index = (slot & oldMask) - 1;
      findOrAdd(hashOf(index), index, [](uint32_t) { return false; });
    }
  }

 private:
  uint32_t tagOf(uint64_t key) const {
    return static_cast<uint32_t>(key) & ~indexMask_;
  }

  // The entry of that key, or kNone and the free slot where it belongs in
  // at.
  template <typename Same>
  uint32_t walk(uint64_t key, Same& same, std::size_t& at) const {
    std::size_t size = slots_.size();
    uint32_t tag = tagOf(key);
    for (at = static_cast<std::size_t>(((key >> 32) * size) >> 32);;
         at = at + 1 == size ? 0 : at + 1) {
      uint32_t slot = slots_[at];
      if (slot == 0) return kNone;
      if ((slot & ~indexMask_) != tag) continue;
      uint32_t index = (slot & indexMask_) - 1;
      if (same(index)) return index;
    }
  }

  void reset(std::size_t entries, std::size_t indexes) {
    slots_.assign(std::max<std::size_t>(16, 2 * entries), 0);
    used_ = 0;
    // Entries numbered from 0 in turn stay below half the slots.
    limit_ = std::max(indexes, slots_.size() / 2);
    // The largest index + 1, limit_, fits in the index bits.
    auto bits = static_cast<unsigned>(std::bit_width(limit_));
    indexMask_ = static_cast<uint32_t>((uint64_t{1} << bits) - 1);
  }

  std::vector<uint32_t> slots_;
  std::size_t used_ = 0;
  std::size_t limit_ = 0;   // indexes stay below it
  uint32_t indexMask_ = 0;  // the bits of a slot that hold the index + 1
};
