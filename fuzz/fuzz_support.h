// What every fuzz target needs: a private working directory that is the
// current directory for the whole fuzzing process, and a way to put an
// input into a file there.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "context/run_context.h"
#include "platform/virtual_control.h"
#include "screen/runtime/forms.h"
#include "tests/support/test_run.h"

namespace fuzz {

/// Makes a fresh temporary directory the current directory, once per
/// process; it is removed at the end of the process.
inline void enterWorkDir() {
  static std::string dir;
  if (!dir.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tavo-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("tavo fuzz: work directory");
    std::abort();
  }
  dir = pattern;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

/// Writes bytes to name in the current directory, replacing it.
inline void writeInput(const char* name, std::string_view bytes) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr ||
      std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
      std::fclose(f) != 0) {
    std::perror(name);
    std::abort();
  }
}

/// A run and the form runtime it shows its screens through.
struct FreshRun {
  std::unique_ptr<RunContext> run = std::make_unique<RunContext>();
  std::unique_ptr<FormRuntime> forms = std::make_unique<FormRuntime>();
};

/// A fresh virtual platform and a fresh run of the CW part of 2026, with
/// the form runtime set up (startTestRun).
inline FreshRun freshRun() {
  FreshRun fresh;
  startTestRun(*fresh.run, *fresh.forms);
  return fresh;
}

}  // namespace fuzz
