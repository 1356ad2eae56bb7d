// The floor of a benchmark: what reading a program's input and writing as
// many bytes as its output holds costs at least, with plain reads and writes
// of one block size and no work on the bytes beyond finding line ends.
#pragma once

#include <cstddef>
#include <string_view>

/// Bytes of one plain read or write.
inline constexpr std::size_t kFloorBlock = 1 << 16;

/// Reads the file `name` from its first to its last byte `passes` times,
/// finding every carriage return in what it read when `splitLines`; returns
/// the carriage returns found (0 without `splitLines`), so that the work
/// cannot be left out. A failure ends the process with a message.
std::size_t readPasses(const char* name, int passes, bool splitLines);

/// Reads the file `name` once from its first to its last byte and finds
/// every byte of it that is one of `separators`; returns how many it found,
/// so that the work cannot be left out. A failure ends the process with a
/// message.
std::size_t splitAt(const char* name, std::string_view separators);

/// Creates `name` anew (an existing file is emptied) and writes `bytes`
/// bytes into it, flushing it to the disk before it is closed when `flush`
/// (as a program does whose output must outlast a crash). A failure ends
/// the process with a message.
void writeBytes(const char* name, std::size_t bytes, bool flush);

/// Flushes the directory `dir` to the disk, as a program does after its
/// outputs took their names. A failure ends the process with a message.
void flushDirectory(const char* dir);
