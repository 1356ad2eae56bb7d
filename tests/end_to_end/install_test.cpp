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

namespace {

// cmake --install of the build tree into prefix.
ProgramRun installInto(const std::string& prefix) {
  return runAndCollect(TAVO_CMAKE_COMMAND,
                       {"--install", TAVO_BINARY_DIR, "--prefix", prefix});
}

}  // namespace

TEST(Install, ProgramsAndManPagesGoIntoThePrefix) {
  ContestDir prefix;
  ProgramRun install = installInto(prefix.path);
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

// The CW sample goes in once more as a contest directory ready for tavo,
// under the names of its part and year.
TEST(Install, TheSampleGoesInAsAContestDirectory) {
  ContestDir prefix;
  ProgramRun install = installInto(prefix.path);
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  const fs::path contest =
      fs::path(prefix.path) / "share/doc/tavo/examples/FDCW26";
  const std::string samples = std::string(TAVO_SOURCE_DIR) + "/samples/";
  const struct {
    const char* name;
    const char* sample;
  } files[] = {{"FDCW26.ALL", "listing-CW.ALL"},
               {"FDCW26.BIN", "binlog-CW.BIN"},
               {"FD.CTY", "FD.CTY"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    expectSameFile((contest / f.name).string(), samples + f.sample);
  }
  EXPECT_EQ(
      std::distance(fs::directory_iterator(contest), fs::directory_iterator()),
      3);
}

// fdcheck's page goes in when it exists at the time of the install, made
// after the build tree was set up or not: here a page of the test's own
// stands in the page's folder, hidden under an empty one in a mount
// namespace of the test's own.
TEST(Install, ThePageGoesInWhereItIsAtInstallTime) {
  if (!fs::exists("/usr/bin/unshare")) GTEST_SKIP() << "no unshare";
  const fs::path page = TAVO_WEB_PAGE;
  std::error_code ignored;
  fs::create_directories(page.parent_path(), ignored);
  ContestDir prefixes;
  ProgramRun run = runAndCollect(
      "/usr/bin/unshare",
      {"-rm", "sh", "-c",
       "mount -t tmpfs none \"$(dirname \"$1\")\" 2>/dev/null || exit 77\n"
       "\"$2\" --install \"$3\" --prefix without >/dev/null || exit 1\n"
       "echo 'a page' >\"$1\"\n"
       "exec \"$2\" --install \"$3\" --prefix with >/dev/null",
       "sh", page.string(), TAVO_CMAKE_COMMAND, TAVO_BINARY_DIR});
  if (run.status == 77 || run.err.rfind("unshare: ", 0) == 0) {
    GTEST_SKIP() << "no mount namespace of our own: " << run.err;
  }
  ASSERT_EQ(run.status, 0) << run.err;
  const fs::path installedPage = fs::path("share/doc/tavo") / page.filename();
  EXPECT_FALSE(fs::exists("without" / installedPage));
  EXPECT_EQ(readFile(("with" / installedPage).string()), "a page\n");
  // Outside the namespace the page's folder is as it was.
  EXPECT_NE(readFile(page.string()), "a page\n");
}
