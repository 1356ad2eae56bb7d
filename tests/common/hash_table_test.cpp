// The one text hash, grown and taken back by a character, and the one hash
// table against a plain map: hashes that meet often, so that the walks
// pass over other entries of the same tag, indexes far above the number of
// entries, and a table that grows many times.
#include "common/hash_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(TextHash, GrowsAndShrinksByACharacter) {
  const std::string texts[] = {"",
                               "D",
                               "DL1ABC",
                               "DL1ABC/P",
                               std::string("\x80\xFF\0A", 4),
                               std::string(70, 'Q')};
  for (const std::string& text : texts) {
    for (char c : {'A', '/', '\0', '\x80', '\xFF'}) {
      uint64_t hash = textHash(text);
      EXPECT_EQ(grownHash(hash, c), textHash(text + c))
          << testing::PrintToString(text) << " + " << int{c};
      EXPECT_EQ(shrunkHash(grownHash(hash, c), c), hash)
          << testing::PrintToString(text) << " + " << int{c};
    }
  }
  // The length counts: a NUL more is another text.
  EXPECT_NE(textHash(std::string(1, '\0')), textHash(""));
  EXPECT_NE(textHash("AB"), textHash("BA"));
}

TEST(HashTable, FindsWhatAMapFinds) {
  struct Case {
    const char* name;
    size_t room;       // entries the table is made for
    uint32_t spacing;  // the entries' indexes: 0, spacing, 2 spacing ...
    uint64_t hashes;   // how many hashes the keys share
  };
  const Case cases[] = {
      {"grows from nothing", 0, 1, 1u << 20},
      {"every key one hash", 3000, 1, 1},
      {"few hashes, growing", 4, 1, 7},
      {"sparse indexes", 3000, 977, 1u << 20},
  };
  for (const Case& c : cases) {
    std::mt19937 random(7);
    size_t count = 3000;
    HashTable table(c.room, c.spacing * count);
    std::vector<uint32_t> keys;        // by entry
    std::map<uint32_t, uint32_t> map;  // key to index
    auto hashOf = [&c](uint32_t key) {
      return textHash(std::to_string(key % c.hashes));
    };
    for (size_t n = 0; n < count; ++n) {
      uint32_t key = static_cast<uint32_t>(random() % 2000);
      uint32_t index = static_cast<uint32_t>(keys.size()) * c.spacing;
      if (!table.hasRoom()) {
        table.grow(c.spacing * count,
                   [&](uint32_t i) { return hashOf(keys[i / c.spacing]); });
      }
      uint32_t got = table.findOrAdd(hashOf(key), index, [&](uint32_t i) {
        return keys[i / c.spacing] == key;
      });
      auto [at, added] = map.try_emplace(key, index);
      ASSERT_EQ(got, at->second) << c.name << " key " << key;
      if (added) keys.push_back(key);
    }
    for (uint32_t key = 0; key < 2500; ++key) {
      uint32_t got = table.find(
          hashOf(key), [&](uint32_t i) { return keys[i / c.spacing] == key; });
      auto at = map.find(key);
      ASSERT_EQ(got, at == map.end() ? HashTable::kNone : at->second)
          << c.name << " key " << key;
    }
  }
}

}  // namespace
