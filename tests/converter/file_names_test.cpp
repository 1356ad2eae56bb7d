// Case-variant look-up of the converter's file names.
#include "converter/file_names.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct VariantCase {
  const char* what;                  // what the case shows
  std::vector<const char*> present;  // entries in the directory
  const char* formed;                // the name as formed, under "d/"
  const char* expected;              // the name to use, under "d/"
};

TEST(BzkNames, CaseVariants) {
  const VariantCase cases[] = {
      {"no entry: name as formed", {}, "X.bin", "X.bin"},
      {"other names only", {"X.bim", "XX.bin", "X.bin.old"}, "X.bin", "X.bin"},
      {"capital variant", {"X.BIN"}, "X.bin", "X.BIN"},
      {"exact spelling wins", {"X.BIN", "x.bin", "X.bin"}, "X.bin", "X.bin"},
      {"first in byte order",
       {"x.bin", "X.Bin", "X.BIN", "X.bIn"},
       "X.bin",
       "X.BIN"},
      {"a directory counts as an entry", {"X.RES/"}, "X.res", "X.RES"},
      {"only ASCII letters fold",
       {"\xC3\x84.bin"},
       "\xC3\xA4.bin",
       "\xC3\xA4.bin"},
  };
  for (const VariantCase& c : cases) {
    char pattern[] = "/tmp/bzk-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    for (const char* name : c.present) {
      std::string entry = name;
      if (entry.back() == '/') {
        fs::create_directory(dir / entry.substr(0, entry.size() - 1));
      } else {
        std::ofstream(dir / entry) << "x";
      }
    }
    std::string prefix = dir.string() + "/";
    EXPECT_EQ(resolveCaseVariant(prefix + c.formed), prefix + c.expected)
        << c.what;
    fs::remove_all(dir);
  }
}

TEST(BzkNames, MissingDirectoryGivesNameAsFormed) {
  EXPECT_EQ(resolveCaseVariant("/nonexistent-bzk-dir/X.bin"),
            "/nonexistent-bzk-dir/X.bin");
}

// A name without a directory is looked up in the current directory and
// comes back without one.
TEST(BzkNames, CurrentDirectory) {
  char pattern[] = "/tmp/bzk-names-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  fs::path before = fs::current_path();
  fs::current_path(pattern);
  std::ofstream("FDPH26.BIN") << "x";
  EXPECT_EQ(resolveCaseVariant("FDPH26.bin"), "FDPH26.BIN");
  EXPECT_EQ(resolveCaseVariant("FDPH26.res"), "FDPH26.res");
  fs::current_path(before);
  fs::remove_all(pattern);
}

}  // namespace
