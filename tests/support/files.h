// Whole files for the tests: writing and reading them, and expecting a file
// to hold the bytes of another file or given bytes. The expectations fail
// when a file is not there, so that an output never written cannot pass for
// an empty one. Links nothing of TAVO's, so the converter's tests use it too.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

/// Writes bytes to a file (created anew).
void writeFile(const std::string& path, std::string_view bytes);
/// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

/// Expects the regular file actual to hold the same bytes as the regular
/// file expected; fails, naming both, when either is missing or they
/// differ. The failure is reported at the caller's line.
void expectSameFile(
    const std::string& actual, const std::string& expected,
    std::source_location where = std::source_location::current());
/// Expects the regular file path to hold bytes; fails when it is missing.
void expectFileHolds(
    const std::string& path, std::string_view bytes,
    std::source_location where = std::source_location::current());
