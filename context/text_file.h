// DOS text files. A line ends at a carriage return, a line feed right after
// it belongs to the line end, and a line feed elsewhere is an ordinary
// character. The rest of a line past 255 characters is skipped. The content
// ends at the physical end or at the first Ctrl-Z; reading past the end gives
// empty lines. Written lines end with CR LF. Every failed open, read, write
// or close ends the process (platform/fatal.h), naming the file as the system
// forms its name.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/bounded_text.h"

using Line = BoundedText<255>;

/// A text file open for reading.
struct TextInput {
  std::FILE* file = nullptr;     ///< open stream, null when closed
  std::string name;              ///< the name as the system forms it
  std::string buffer;            ///< bytes read ahead
  size_t next = 0;               ///< next unread byte of buffer
  size_t ctrlZ = 0;              ///< first Ctrl-Z in buffer, or its size
  std::string carry;             ///< a line that goes on past the buffer
  bool ended = false;            ///< the content has ended (end or Ctrl-Z)
  bool removeOnFailure = false;  ///< a failed read removes the file
};

/// Opens the file named name (looked up in the current directory without
/// regard to case) for reading from its beginning. Only a regular file or a
/// link to one is opened; anything else (a directory, a FIFO, a device) is
/// run-time error 5 at once, without waiting on it.
void openInput(TextInput& in, std::string_view name);
/// atEnd where the buffer cannot tell at once.
bool atEndFromFile(TextInput& in);
/// readLineView where the line is not whole in the buffer before a Ctrl-Z.
std::string_view readLineViewFromFile(TextInput& in);

/// True when the content has ended.
inline bool atEnd(TextInput& in) {
  // An unread byte before the first Ctrl-Z of the buffer is content.
  if (!in.ended && in.next < in.ctrlZ) return false;
  return atEndFromFile(in);
}
/// The next line; an empty line once the content has ended.
Line readLine(TextInput& in);
/// The next line as readLine gives it, without copying it where it can: the
/// text stays valid until the next read from in.
inline std::string_view readLineView(TextInput& in) {
  // Nearly every line lies in the buffer, its CR before the first Ctrl-Z
  // and another byte after the CR: it is handed out where it stands.
  if (!in.ended && in.next < in.ctrlZ) {
    const char* begin = in.buffer.data() + in.next;
    const char* cr =
        static_cast<const char*>(std::memchr(begin, '\r', in.ctrlZ - in.next));
    if (cr != nullptr && cr + 1 < in.buffer.data() + in.buffer.size()) {
      std::size_t length = static_cast<std::size_t>(cr - begin);
      in.next += length + 1;
      if (in.buffer[in.next] == '\n') {
        ++in.next;
      } else if (in.next == in.ctrlZ) {
        in.ended = true;  // a Ctrl-Z right after the CR ends the content
      }
      return {begin,
              std::min(static_cast<std::size_t>(Line::capacity()), length)};
    }
  }
  return readLineViewFromFile(in);
}
void closeInput(TextInput& in);

/// Splits DOS text content held in memory (the bytes of a whole file) into
/// its lines by the rules above, as readLine gives them from the start until
/// atEnd: lines becomes views into bytes, each of at most 255 characters.
void splitDosLines(std::string_view bytes,
                   std::vector<std::string_view>& lines);

/// A text file read whole, for readers that pass over it more than once.
struct TextLines {
  std::unique_ptr<char[]> bytes;        ///< the file's bytes
  std::size_t size = 0;                 ///< how many there are
  std::vector<std::string_view> lines;  ///< views into bytes, one a line
};

/// Reads the file named name, opened as openInput opens it, into text: its
/// lines are those that readLine gives from the start until atEnd. A failed
/// read or close ends the process as there, removing the file first when
/// removeOnFailure.
void readAllLines(TextLines& text, std::string_view name,
                  bool removeOnFailure = false);

/// A text file open for writing.
struct TextOutput {
  std::FILE* file = nullptr;  ///< open stream, null when closed
  std::string name;           ///< the name as the system forms it
  std::string path;           ///< the file written: name, or a temporary one
};

/// Creates the file name anew (replacing one of that name) for writing.
void createOutput(TextOutput& out, std::string_view name);
/// Writes bytes as they stand. A failed write removes the file written (path)
/// before the process ends.
void writeText(TextOutput& out, std::string_view bytes);
/// Writes text followed by CR LF. A failed write removes the file before the
/// process ends.
void writeLine(TextOutput& out, std::string_view text);
/// Closes the file; a failed close removes it before the process ends.
void closeOutput(TextOutput& out);

/// The form feed that ends a printed page, as the last character of its
/// last line.
constexpr char kFormFeed = '\x0C';
