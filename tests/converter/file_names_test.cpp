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

// A trailing "/" on a name in `present` asks for a directory instead of a file. The order of
// `expected` counts, since the vectors are compared element by element.
struct VariantCase {
  const char* what;                   // what the case shows
  std::vector<const char*> present;   // entries in the directory
  const char* formed;                 // the name as formed, under "d/"
  std::vector<const char*> expected;  // the variants found, under "d/"
};

TEST(BzkNames, CaseVariants) {
  // Results come in byte order, where capitals precede small letters: "X.BIN" < "X.Bin" < "X.bIn"
  // < "x.bin". In the last case the names are UTF-8 capital and small a-umlaut, which differ in
  // their second byte, so neither matches the other.
  const VariantCase cases[] = {
      {"no entry", {}, "X.bin", {}},
      {"other names only", {"X.bim", "XX.bin", "X.bin.old"}, "X.bin", {}},
      {"capital variant", {"X.BIN"}, "X.bin", {"X.BIN"}},
      {"exact spelling among others",
       {"X.BIN", "x.bin", "X.bin"},
       "X.bin",
       {"X.BIN", "X.bin", "x.bin"}},
      {"byte order",
       {"x.bin", "X.Bin", "X.BIN", "X.bIn"},
       "X.bin",
       {"X.BIN", "X.Bin", "X.bIn", "x.bin"}},
      {"a directory counts as an entry", {"X.RES/"}, "X.res", {"X.RES"}},
      {"only ASCII letters fold",
       {"\xC3\x84.bin", "\xC3\xA4.bin"},
       "\xC3\xA4.bin",
       {"\xC3\xA4.bin"}},
  };
  for (const VariantCase& c : cases) {
    // mkdtemp overwrites the X's in place, so each case needs a fresh, writable array.
    char pattern[] = "/tmp/bzk-names-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path dir = pattern;
    for (const char* name : c.present) {
      std::string entry = name;
      if (entry.back() == '/') {
        fs::create_directory(dir / entry.substr(0, entry.size() - 1));
      } else {
        // The temporary stream closes at the end of this statement, so the file exists before the
        // look-up.
        std::ofstream(dir / entry) << "x";
      }
    }
    std::string prefix = dir.string() + "/";
    std::vector<std::string> expected;
    for (const char* name : c.expected) expected.push_back(prefix + name);
    // The directory part comes back just as it was passed in. EXPECT rather than ASSERT lets a
    // failed case still reach the clean-up.
    EXPECT_EQ(caseVariants(prefix + c.formed), expected) << c.what;
    fs::remove_all(dir);
  }
}

TEST(BzkNames, MissingDirectoryGivesNoVariant) {
  EXPECT_TRUE(caseVariants("/nonexistent-bzk-dir/X.bin").empty());
}

// A name without a directory is looked up in the current directory and
// comes back without one.
TEST(BzkNames, CurrentDirectory) {
  char pattern[] = "/tmp/bzk-names-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  // The current directory belongs to the whole process, so it is saved here and restored before
  // the temporary one is removed.
  fs::path before = fs::current_path();
  fs::current_path(pattern);
  std::ofstream("FDPH26.BIN") << "x";
  EXPECT_EQ(caseVariants("FDPH26.bin"), std::vector<std::string>{"FDPH26.BIN"});
  EXPECT_TRUE(caseVariants("FDPH26.res").empty());
  fs::current_path(before);
  fs::remove_all(pattern);
}

}  // namespace
