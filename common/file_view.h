// Bytes to be read only, and what keeps them valid: a file mapped into
// memory, a copy of it read into memory, or a text held for them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

/// A file's bytes to be read only, and what keeps them valid. Copies share
/// the bytes; the last one lets them go. The bytes stay where they are when
/// the view is copied or moved.
struct FileView {
  std::shared_ptr<const void> keeper;
  std::string_view bytes;
};

/// A view of text, which it holds (a text given in memory, as the page
/// gives its files).
inline FileView viewOfText(std::string text) {
  // Held where it stays when the view is copied or moved, as the bytes of
  // a short string would not.
  auto held = std::make_shared<const std::string>(std::move(text));
  return {held, *held};
}
