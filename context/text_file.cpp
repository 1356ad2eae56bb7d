#include "context/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/byte_scan.h"
#include "platform/fatal.h"
#include "platform/platform.h"

namespace {

constexpr size_t kChunk = 1 << 16;
constexpr char kCtrlZ = '\x1A';
constexpr size_t kLineCapacity = static_cast<size_t>(Line::capacity());

// A failed read or close ends the run; a file that is only a temporary
// hand-over (the converter output) goes with it.
[[noreturn]] void failInput(TextInput& in) {
  if (in.removeOnFailure) {
    if (in.file != nullptr) std::fclose(in.file);
    in.file = nullptr;
    platform::removeFile(platform::findEntry(in.name));
  }
  fatalIoError(kDiskReadError, in.name);
}

// Makes at least one unread byte available; false at the physical end.
bool fill(TextInput& in) {
  if (in.next < in.buffer.size()) return true;
  if (in.file == nullptr) return false;
  in.buffer.resize(kChunk);
  size_t n = std::fread(in.buffer.data(), 1, kChunk, in.file);
  if (n < kChunk && std::ferror(in.file)) failInput(in);
  in.buffer.resize(n);
  in.next = 0;
  const void* ctrlZ = std::memchr(in.buffer.data(), kCtrlZ, n);
  in.ctrlZ = ctrlZ == nullptr
                 ? n
                 : static_cast<size_t>(static_cast<const char*>(ctrlZ) -
                                       in.buffer.data());
  return n > 0;
}

// The next byte of the content, or -1 when the content has ended.
int peek(TextInput& in) {
  if (in.ended) return -1;
  if (!fill(in) || in.buffer[in.next] == kCtrlZ) {
    in.ended = true;
    return -1;
  }
  return static_cast<unsigned char>(in.buffer[in.next]);
}

// A failed write or close ends the run; the output it cut short is removed
// first, so that no incomplete sheet is left to pass for a complete one.
[[noreturn]] void failOutput(TextOutput& out) {
  if (out.file != nullptr) std::fclose(out.file);
  out.file = nullptr;
  platform::removeFile(out.path);
  fatalIoError(kDiskWriteError, out.name);
}

}  // namespace

void openInput(TextInput& in, std::string_view name) {
  if (in.file != nullptr) std::fclose(in.file);
  in = TextInput{};
  in.name = std::string(name);
  int error = 0;
  in.file = platform::openRegularFile(platform::findEntry(name), error);
  if (in.file == nullptr) fatalIoError(error, in.name);
}

bool atEndFromFile(TextInput& in) { return peek(in) < 0; }

Line readLine(TextInput& in) { return Line(readLineView(in)); }

std::string_view readLineViewFromFile(TextInput& in) {
  // A line that lies in the buffer with the byte after its CR is handed out
  // where it stands; any other is gathered in carry.
  auto gather = [&in](const char* begin, size_t length) {
    size_t room = kLineCapacity - std::min(kLineCapacity, in.carry.size());
    in.carry.append(begin, std::min(room, length));  // cut at the capacity
  };
  in.carry.clear();
  bool gathering = false;
  while (!in.ended) {
    if (!fill(in)) {
      in.ended = true;
      break;
    }
    // The line runs to the first CR of the chunk, unless a Ctrl-Z ends the
    // content before it; a line without either goes on in the next chunk.
    const char* begin = in.buffer.data() + in.next;
    const char* end = in.buffer.data() + in.buffer.size();
    size_t available = static_cast<size_t>(end - begin);
    const char* cr =
        static_cast<const char*>(std::memchr(begin, '\r', available));
    size_t length = cr != nullptr ? static_cast<size_t>(cr - begin) : available;
    // Any Ctrl-Z before next would have ended the content already.
    if (in.ctrlZ < in.next + length) {
      length = in.ctrlZ - in.next;
      in.next += length;
      in.ended = true;
      if (!gathering) return {begin, std::min(kLineCapacity, length)};
      gather(begin, length);
      break;
    }
    if (cr != nullptr && !gathering && cr + 1 < end) {
      in.next += length + 1;
      if (peek(in) == '\n') ++in.next;  // in the buffer: no refill
      return {begin, std::min(kLineCapacity, length)};
    }
    gather(begin, length);
    gathering = true;
    in.next += length;
    if (cr != nullptr) {
      ++in.next;
      if (peek(in) == '\n') ++in.next;
      break;
    }
  }
  return in.carry;
}

void closeInput(TextInput& in) {
  if (in.file == nullptr) return;
  int rc = std::fclose(in.file);
  in.file = nullptr;
  if (rc != 0) failInput(in);
}

void readAllLines(TextLines& text, std::string_view name,
                  bool removeOnFailure) {
  std::string path = platform::findEntry(name);
  platform::FileBytes file;
  platform::ReadFailure failure;
  if (!platform::readRegularFile(path, file, failure)) {
    if (failure.notRegular) fatalIoError(kFileAccessDenied, name);
    if (!failure.opened) fatalIoError(openErrorCode(failure.error, path), name);
    if (removeOnFailure) platform::removeFile(path);
    fatalIoError(kDiskReadError, name);
  }
  text.bytes = std::move(file.data);
  text.size = file.size;
  splitDosLines(std::string_view(text.bytes.get(), text.size), text.lines);
}

void splitDosLines(std::string_view bytes,
                   std::vector<std::string_view>& lines) {
  // The content ends at the first Ctrl-Z; a line ends at a CR, and a LF
  // right after it belongs to the line end; a line keeps 255 characters.
  std::string_view content = bytes.substr(0, bytes.find(kCtrlZ));
  lines.clear();
  lines.reserve(content.size() / 48 + 16);
  const char* data = content.data();
  const std::size_t size = content.size();
  std::size_t at = 0;
  // A CR is never the LF that a line end skips, so each one ends a line.
  forEachByte(content, '\r', [&](std::size_t end) {
    lines.emplace_back(data + at, std::min(end - at, kLineCapacity));
    at = end + 1;
    if (at < size && data[at] == '\n') ++at;
  });
  if (at < size) {
    lines.emplace_back(data + at, std::min(size - at, kLineCapacity));
  }
}

void createOutput(TextOutput& out, std::string_view name) {
  out.name = std::string(name);
  out.path = out.name;
  out.file = std::fopen(out.name.c_str(), "wb");
  if (out.file == nullptr)
    fatalIoError(openErrorCode(errno, out.name), out.name);
}

void writeText(TextOutput& out, std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.file) != bytes.size())
    failOutput(out);
}

void writeLine(TextOutput& out, std::string_view text) {
  writeText(out, text);
  writeText(out, "\r\n");
}

void closeOutput(TextOutput& out) {
  if (out.file == nullptr) return;
  int rc = std::fclose(out.file);
  out.file = nullptr;
  if (rc != 0) failOutput(out);
}
