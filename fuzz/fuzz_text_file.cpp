// The line reader over arbitrary bytes, compared with the rules read byte by
// byte: a CR ends a line and takes one LF right after it along, a lone LF is
// an ordinary character, the rest of a line past 255 characters is skipped,
// and the content ends at the first Ctrl-Z. Half of the inputs are placed so
// that they straddle the reader's 64 KiB chunk boundary. The file read whole
// must give the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "context/text_file.h"
#include "fuzz/fuzz_support.h"

namespace {

std::vector<std::string> expectedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t end = bytes.find('\x1A');
  if (end == std::string::npos) end = bytes.size();
  size_t i = 0;
  while (i < end) {
    std::string line;
    while (i < end && bytes[i] != '\r') {
      if (line.size() < 255) line += bytes[i];
      ++i;
    }
    if (i < end) {
      ++i;
      if (i < end && bytes[i] == '\n') ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::enterWorkDir();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1) != 0) {
    bytes = std::string(65536 - 2 - size / 2, 'x') + "\r\n" + bytes;
  }
  fuzz::writeInput("IN.TXT", bytes);

  std::vector<std::string> want = expectedLines(bytes);
  TextInput in;
  openInput(in, "IN.TXT");
  std::vector<std::string> got;
  while (!atEnd(in)) got.push_back(readLine(in).str());
  if (!readLine(in).empty()) std::abort();  // past the end: empty lines
  closeInput(in);
  if (got != want) std::abort();
  TextLines whole;
  readAllLines(whole, "IN.TXT");
  if (std::vector<std::string>(whole.lines.begin(), whole.lines.end()) !=
      want) {
    std::abort();
  }
  return 0;
}
