// The escape sequences that terminals send for keys, read as the PC keys
// they stand for. A sequence is read whole by the grammar that terminals
// follow (CSI and SS3 sequences with their parameters, Esc before a key for
// Alt), so that a sequence no table knows is still one key and never an Esc
// followed by stray characters.
#pragma once

#include <string_view>

namespace platform::internal {

/// A PC key as one number: an ordinary key is its code (0 to 255), an
/// extended key kExtended + its scan code.
constexpr int kExtended = 256;
/// A key press the PC has no code for: delivered as an extended key with
/// this scan code, which nothing of the system acts on, so that a key wait
/// still ends and the field editor ignores it.
constexpr int kUnknownKey = kExtended + 255;

/// How the start of some input reads.
struct SequenceKey {
  size_t length;  ///< bytes the key takes; 0 when more may still follow
  int key;        ///< the PC key, kUnknownKey for a sequence without one
};

/// Reads the key at the start of bytes, which begins with Esc (27). With
/// more true, further bytes may still arrive and a sequence that could go on
/// asks for them (length 0); with more false the bytes are all there are,
/// and a lone Esc is the Esc key.
SequenceKey readSequence(std::string_view bytes, bool more);

}  // namespace platform::internal
