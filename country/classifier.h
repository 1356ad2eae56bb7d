// Whether a worked station is European: the logged call is reduced to the part
// that carries the country prefix, which is looked up in the two prefix lists
// of the country file. A look-alike prefix of any length outranks a European
// one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "context/run_context.h"

/// The two prefix lists as one table keyed by the prefix text, so that a key
/// is found in a few steps whatever the length of the lists. Only whether
/// some entry equals a key matters to the classifier, so the order and the
/// repeats of the lists need not be kept.
struct PrefixIndex {
  /// Entries of 3 to 6 characters: their packed texts (0 in an empty slot)
  /// and, per slot, the lists that hold it (kEuropeList, kLookAlikeList).
  std::vector<uint64_t> keys;
  std::vector<uint8_t> lists;
  std::size_t longest = 0;  ///< characters of the longest entry
  /// Entries of 1 and 2 characters, by their characters: the lists that
  /// hold them (two: the first character in the low byte of the index).
  std::array<uint8_t, 256> one{};
  std::vector<uint8_t> two;
};
inline constexpr uint8_t kEuropeList = 1;     ///< the entry is in europe
inline constexpr uint8_t kLookAlikeList = 2;  ///< the entry is in lookAlike

/// The table of the entries of europe and lookAlike; empty entries are left
/// out, as they equal no key.
PrefixIndex indexPrefixes(const PrefixList& europe,
                          const PrefixList& lookAlike);

/// The lists (kEuropeList, kLookAlikeList) that hold an entry equal to one
/// of the first 1 to 6 characters of c (c.take(1, k) for k from 1 to 6, so
/// all of c when c is shorter).
uint8_t prefixHits(const PrefixIndex& index, std::string_view c);

/// True when call (a text of at most 14 characters; more are not looked at)
/// counts as European. Keeps no state and allocates nothing.
bool classifyCall(const PrefixIndex& index, std::string_view call);

/// classifyCall on the two lists; builds their table for this one call.
bool classifyCall(const PrefixList& europe, const PrefixList& lookAlike,
                  std::string_view call);

/// True when an entry of list equals one of the first 1 to 6 characters of
/// c, found through the table of list.
bool prefixHit(const PrefixList& list, std::string_view c);

/// classifyCall on the run's two prefix lists.
inline bool classifyCall(const RunContext& run, std::string_view call) {
  return classifyCall(run.europePrefixes, run.lookAlikePrefixes, call);
}
