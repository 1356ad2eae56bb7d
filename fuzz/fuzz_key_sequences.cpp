// The reader of key sequences over arbitrary bytes after an Esc: every key
// takes at least its Esc and never more than the bytes there are, a key is
// an ordinary code, an extended one or the unknown key, and the bytes read
// one by one give the same key as all of them at once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/key_sequences.h"

using platform::internal::kExtended;
using platform::internal::readSequence;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input = "\x1b";
  input.append(reinterpret_cast<const char*>(data), size);
  // Read key after key, as the console does with what a key leaves over.
  size_t at = 0;
  while (at < input.size()) {
    if (input[at] != '\x1b') {
      ++at;
      continue;
    }
    std::string rest = input.substr(at);
    auto all = readSequence(rest, false);
    if (all.length < 1 || all.length > rest.size()) std::abort();
    if (all.key < 0 || all.key >= 2 * kExtended) std::abort();
    // Fed one byte after another, as a terminal sends them, the first
    // prefix that is a key is the key of the whole input.
    for (size_t n = 1; n <= rest.size(); ++n) {
      auto part = readSequence(rest.substr(0, n), true);
      if (part.length > n) std::abort();
      if (part.length == 0) continue;
      if (part.length != all.length || part.key != all.key) std::abort();
      break;
    }
    at += all.length;
  }
  return 0;
}
