// Length-limited texts of code page 437 bytes, and the one rule by which every
// reader takes characters out of a line.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

/// The count characters of s from 1-based position pos: a pos below 1 counts
/// as 1, a negative count or a pos beyond the end gives the empty text, and the
/// result stops at the end of s.
inline std::string_view takeText(std::string_view s, int pos, int count) {
  if (pos < 1) pos = 1;
  if (count < 0 || pos > static_cast<int>(s.size())) return {};
  return s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(count));
}

/// The byte at 1-based position pos of s, or -1 when s has no such position
/// (a missing character is neither a blank nor any other character).
inline int charAt(std::string_view s, int pos) {
  if (pos < 1 || pos > static_cast<int>(s.size())) return -1;
  return static_cast<unsigned char>(s[static_cast<size_t>(pos - 1)]);
}

/// A text of at most Capacity characters. Assigning or appending a longer text
/// keeps its first characters up to the capacity. Comparison is exact.
template <int Capacity>
class BoundedText {
  static_assert(Capacity >= 1 && Capacity <= 255);

 public:
  BoundedText() = default;
  BoundedText(std::string_view s) { assign(s); }
  BoundedText(const char* s) { assign(s); }
  BoundedText(const std::string& s) { assign(s); }
  template <int Other>
  BoundedText(const BoundedText<Other>& t) {
    assign(t.view());
  }

  BoundedText& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  BoundedText& operator=(const char* s) {
    assign(s);
    return *this;
  }
  BoundedText& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  template <int Other>
  BoundedText& operator=(const BoundedText<Other>& t) {
    assign(t.view());
    return *this;
  }

  static constexpr int capacity() { return Capacity; }
  int length() const { return length_; }
  bool empty() const { return length_ == 0; }
  std::string_view view() const { return {chars_.data(), length_}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }

  /// Byte at 1-based position pos, or -1 beyond the end.
  int at(int pos) const { return charAt(view(), pos); }
  /// Overwrites the byte at 1-based position pos; positions beyond the end
  /// are ignored.
  void set(int pos, char c) {
    if (pos >= 1 && pos <= length_) chars_[static_cast<size_t>(pos - 1)] = c;
  }
  /// count characters from position pos, as takeText.
  std::string_view take(int pos, int count) const {
    return takeText(view(), pos, count);
  }

  void append(std::string_view s) {
    size_t room = static_cast<size_t>(Capacity) - length_;
    size_t n = std::min(room, s.size());
    copyChars(s.data(), n, chars_.data() + length_);
    length_ = static_cast<uint8_t>(length_ + n);
  }
  void append(char c) { append(std::string_view(&c, 1)); }
  BoundedText& operator+=(std::string_view s) {
    append(s);
    return *this;
  }
  BoundedText& operator+=(char c) {
    append(c);
    return *this;
  }
  void clear() { length_ = 0; }

  friend bool operator==(const BoundedText& a, std::string_view b) {
    return a.view() == b;
  }
  template <int Other>
  friend bool operator==(const BoundedText& a, const BoundedText<Other>& b) {
    return a.view() == b.view();
  }

 private:
  void assign(std::string_view s) {
    size_t n = std::min(static_cast<size_t>(Capacity), s.size());
    copyChars(s.data(), n, chars_.data());
    length_ = static_cast<uint8_t>(n);
  }

  // Short texts, the fields of a line, go in two moves of 8 or 4 bytes
  // that overlap in the middle (the first and the last bytes of the text),
  // the shortest character by character: that is quicker than a call to
  // copy a few bytes, or a loop over them. Both moves load before they
  // store, so that a text taken from the same place still comes out whole.
  static void copyChars(const char* from, size_t n, char* to) {
    if constexpr (Capacity <= 16) {
      if (Capacity >= 8 && n >= 8) {
        moveTwo<uint64_t>(from, n, to);
      } else if (Capacity >= 4 && n >= 4) {
        moveTwo<uint32_t>(from, n, to);
      } else {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
      }
    } else {
      std::copy_n(from, n, to);
    }
  }

  // The first and the last sizeof(Word) of n bytes, n at least that many.
  // Built with the sanitizers, the compiler loses what it knows of n here
  // and warns of moves past a short text, which the callers' n >= 8 and
  // n >= 4 rule out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
  template <typename Word>
  static void moveTwo(const char* from, size_t n, char* to) {
    Word first;
    Word last;
    std::memcpy(&first, from, sizeof first);
    std::memcpy(&last, from + n - sizeof last, sizeof last);
    std::memcpy(to, &first, sizeof first);
    std::memcpy(to + n - sizeof last, &last, sizeof last);
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

  std::array<char, Capacity> chars_{};
  uint8_t length_ = 0;
};

/// Concatenation yields a plain text; the text that receives it cuts it.
template <int C>
std::string operator+(const BoundedText<C>& a, std::string_view b) {
  std::string s(a.view());
  s += b;
  return s;
}
template <int C>
std::string operator+(std::string_view a, const BoundedText<C>& b) {
  std::string s(a);
  s += b.view();
  return s;
}
template <int C>
std::string operator+(const std::string& a, const BoundedText<C>& b) {
  std::string s(a);
  s += b.view();
  return s;
}
template <int C>
std::string operator+(std::string&& a, const BoundedText<C>& b) {
  a += b.view();
  return std::move(a);
}
template <int C>
std::string operator+(const char* a, const BoundedText<C>& b) {
  return std::string(a) + std::string(b.view());
}
template <int C, int D>
std::string operator+(const BoundedText<C>& a, const BoundedText<D>& b) {
  return std::string(a.view()) + std::string(b.view());
}

/// n blanks (n below 0 gives none).
inline std::string blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }
