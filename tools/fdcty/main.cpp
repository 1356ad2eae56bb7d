// fdcty: writes a current FD.CTY for TAVO from today's country file cty.dat.
//   fdcty [OPTION]... [CTY.DAT [FD.CTY]]
// The input defaults to the file of the hamradio-files package, else cty.dat
// in the current directory; the output to FD.CTY in the current directory.
// The output is written to a temporary file beside it and renamed, so a
// failed run leaves no partial file; an output that is a link is written
// through (the temporary file beside its target), and one that exists and
// is no regular file is refused.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "common/counted.h"
#include "country/cty_convert.h"
#include "platform/platform.h"

namespace {

constexpr const char* kPackageFile = "/usr/share/hamradio-files/cty.dat";

constexpr const char* kProgram = "fdcty";

/// The message on standard error; gives the status of a failure.
int fail(const std::string& message) { return ::fail(kProgram, message); }

// The lines with CR LF, as FD.CTY holds them.
std::string fileText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

/// A count of the summary, and below it in brackets what it counts.
void printCount(const char* what, size_t count, const char* meaning) {
  std::printf("%s: %zu\n  (%s)\n", what, count, meaning);
}

void printList(const char* what, const std::vector<std::string>& items,
               const char* meaning) {
  printCount(what, items.size(), meaning);
  for (const std::string& item : items) std::printf("  %s\n", item.c_str());
}

constexpr const char* kHelp =
    "Usage: fdcty [OPTION]... [CTY.DAT [FD.CTY]]\n"
    "Write a country file for TAVO (FD.CTY) from the country file cty.dat\n"
    "that contest loggers use today. CTY.DAT defaults to\n"
    "/usr/share/hamradio-files/cty.dat, else cty.dat in the current\n"
    "directory; FD.CTY to FD.CTY in the current directory. Before writing,\n"
    "every prefix of the source is checked against the new file; a summary\n"
    "goes to standard output.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 when the file was written, 1 when it could not be, 2 for\n"
    "a usage error. See fdcty(1).\n";

}  // namespace

namespace {

// The whole run of the program; gives its exit status.
int convert(int argc, char** argv) {
  int first = readPlainArguments({kProgram, kHelp, 2, false}, argc, argv);
  int given = argc - first;
  bool packaged =
      platform::entryKind(kPackageFile) != platform::EntryKind::missing;
  std::string input = given > 0  ? argv[first]
                      : packaged ? kPackageFile
                                 : "cty.dat";
  std::string output = given > 1 ? argv[first + 1] : "FD.CTY";

  std::string text;
  std::string error;  // "INPUT: reason"
  if (given == 0 &&
      platform::entryKind(input) == platform::EntryKind::missing) {
    return fail(std::string("no cty.dat, neither ") + kPackageFile +
                " nor one here: install the package hamradio-files, or give "
                "the file (fdcty CTY.DAT)");
  }
  if (!platform::readWholeFile(input, text, error, kMaxCtyDatBytes)) {
    return fail("cannot read " + error);
  }
  // Anything but a whole cty.dat (random bytes, a file cut short) would give
  // an FD.CTY with which TAVO takes European stations for others.
  FdCtySource cty = readFdCtySource(text);
  if (!cty.fault.empty()) return fail(input + ": " + cty.fault);

  FdCty fd = convertCty(cty);
  if (fd.lines.empty()) return fail("no prefix for FD.CTY in " + input);
  SelfCheck check = selfCheck(cty, fd);
  if (std::string why = platform::writeWholeFile(output, fileText(fd.lines));
      !why.empty()) {
    return fail("cannot write " + output + ": " + why);
  }

  std::printf("fdcty: %s -> %s\n", input.c_str(), output.c_str());
  printCount("entities read", cty.entities.size(),
             "countries of the source, its WAE-only ones among them");
  printCount("lines written", fd.lines.size(),
             "each a country with European or with look-alike prefixes");
  printCount("European entries", static_cast<size_t>(fd.europeanEntries),
             "prefixes on European lines: a call that begins with one is "
             "European");
  printCount("look-alike entries", static_cast<size_t>(fd.lookAlikeEntries),
             "prefixes outside Europe that begin like a European one, FR like "
             "F");
  printCount("exact calls left out", static_cast<size_t>(cty.exactCalls),
             "whole calls of the source, \"=\": TAVO takes such a call by its "
             "prefix");
  printList("over-long entries left out", fd.overLong,
            "prefixes of more than 6 characters, longer than TAVO reads");
  printList("European aliases with \"AS\" or \"NA\" left out",
            fd.notOnEuropeanLine,
            "TAVO reads no European line with \"AS\" or \"NA\" in it");
  printList("aliases with \"/\" left out", cty.slashAliases,
            "prefixes with \"/\", which have no place in FD.CTY");
  if (cty.duplicateAliases > 0) {
    printCount("repeated aliases (the first one counts)",
               static_cast<size_t>(cty.duplicateAliases),
               "prefixes the source lists more than once");
  }
  std::printf("self-check: %s, %s\n",
              counted(check.callsChecked, "call", "calls").c_str(),
              counted(static_cast<long long>(check.differences.size()),
                      "difference", "differences")
                  .c_str());
  std::printf(
      "  (each prefix, and each with one more character, classed both "
      "ways)\n");
  for (const CheckDifference& d : check.differences) {
    std::printf("  %s: cty.dat %s, FD.CTY %s\n", d.call.c_str(),
                d.ctyEuropean ? "European" : "not European",
                d.fdEuropean ? "European" : "not European");
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // A source too large for the memory at hand ends as any failed input
  // does; nothing of fdcty throws otherwise.
  try {
    return convert(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  } catch (const std::length_error&) {
    return fail("out of memory");
  }
}
