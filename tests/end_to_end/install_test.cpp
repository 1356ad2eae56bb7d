// cmake --install into a fresh prefix: the programs and their man pages,
// each page with the sections a user looks for, readable by man.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/program.h"
#include "tests/support/shell.h"
#include "tests/support/support.h"

namespace fs = std::filesystem;

TEST(Install, ProgramsAndManPagesGoIntoThePrefix) {
  ContestDir prefix;
  ProgramRun install =
      runAndCollect(TAVO_CMAKE_COMMAND,
                    {"--install", TAVO_BINARY_DIR, "--prefix", prefix.path});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  // The pages of the three programs of the contest directory name their
  // files and environment; fdcheck's page has a layout of its own.
  const struct {
    const char* program;
    bool filesAndEnvironment;
  } installedPrograms[] = {
      {"tavo", true}, {"BZK.EXE", true}, {"fdcty", true}, {"fdcheck", false}};
  for (const auto& [program, filesAndEnvironment] : installedPrograms) {
    fs::path binary = fs::path(prefix.path) / "bin" / program;
    EXPECT_TRUE(fs::exists(binary)) << binary;
    EXPECT_NE(fs::status(binary).permissions() & fs::perms::owner_exec,
              fs::perms::none)
        << binary;
    fs::path page = fs::path(prefix.path) / "share/man/man1" /
                    (std::string(program) + ".1");
    std::string text = readFile(page.string());
    ASSERT_FALSE(text.empty()) << page;
    for (const char* section :
         {".SH NAME", ".SH SYNOPSIS", ".SH FILES", ".SH EXIT STATUS",
          ".SH ENVIRONMENT", ".SH EXAMPLES"}) {
      std::string_view name = section;
      if (!filesAndEnvironment &&
          (name == ".SH FILES" || name == ".SH ENVIRONMENT")) {
        continue;
      }
      EXPECT_NE(text.find(section), std::string::npos)
          << page << " " << section;
    }
    if (installed("man")) {
      // man finds the page by the program's name under the prefix.
      std::string found =
          shellOutput("MANPATH=" + shellQuoted(prefix.path + "/share/man") +
                      " man -w " + shellQuoted(program) + " 2>/dev/null");
      EXPECT_EQ(found, page.string() + "\n") << program;
    }
    if (installed("groff")) {
      // The page formats without a single warning.
      std::string warnings = shellOutput("groff -man -Tutf8 -ww -z " +
                                         shellQuoted(page.string()) + " 2>&1");
      EXPECT_EQ(warnings, "") << page;
    }
  }
  EXPECT_FALSE(fs::exists(fs::path(prefix.path) / "bin" / "formdemo"));
}
