/*
 * Gives programs a common way to parse options and to end with a message and a status. The
 * functions that end the process wrap those that return a status, so the wording and codes are the
 * same either way. optionProblem reads the globals optind and optopt, so it has to run right after
 * the getopt_long call that failed, before another scan changes them.
 */
#include "common/command_line.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TAVO_VERSION
#define TAVO_VERSION "unknown"
#endif

int fail(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  return kFailureStatus;
}

int reportUsageError(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see '%s --help')\n", program, message.c_str(),
               program);
  return kUsageStatus;
}

int writeStandardOutput(std::string_view text) {
  // Cleared first, so that an errno left by an earlier call is not taken for this write's; a
  // failure that sets none is given as EIO below.
  errno = 0;
  bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may only fill the buffer, so a full disk can first show at the flush.
  if (written && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  int error = errno != 0 ? errno : EIO;
  std::clearerr(stdout);
  return error;
}

int printText(const char* program, const std::string& text) {
  if (writeStandardOutput(text) == 0) return 0;
  return fail(program, "cannot write standard output");
}

void usageError(const char* program, const std::string& message) {
  std::exit(reportUsageError(program, message));
}

void printAndExit(const char* program, const std::string& text) {
  std::exit(printText(program, text));
}

const char* packageVersion() { return TAVO_VERSION; }

std::string versionText(const char* program) {
  return std::string(program) + " " TAVO_VERSION
                                "\nPart of TAVO, the Field Day "
                                "post-processor.\n";
}

void prepareGetopt(const char* program, const std::vector<std::string>& args,
                   GetoptArguments& out) {
  out.words = {program};
  out.words.insert(out.words.end(), args.begin(), args.end());
  out.argv.clear();
  // Pointers are taken only once words is complete, since a growing vector would move its strings
  // and leave them dangling.
  for (std::string& word : out.words) out.argv.push_back(word.data());
  out.argv.push_back(nullptr);
  opterr = 0;
  optind = 0;  // a fresh scan, also when parsed before
}

std::string optionProblem(int returned, char* const* argv) {
  std::string given = optind > 0 ? argv[optind - 1] : "";
  if (returned == ':') return "option '" + given + "' requires an argument";
  // A long option can also leave a letter in optopt, so words with "--" go on to the tests below:
  // "--help=x" leaves 256 and gives "option '--help' takes no argument".
  if (optopt > 0 && optopt < 128 && given.rfind("--", 0) != 0) {
    return std::string("invalid option -- '") + static_cast<char>(optopt) + "'";
  }
  if (optopt != 0 && given.find('=') != std::string::npos) {
    return "option '" + given.substr(0, given.find('=')) +
           "' takes no argument";
  }
  return "unrecognized option '" + given + "'";
}

int readPlainArguments(const PlainArguments& plain, int argc, char** argv) {
  // Values from 256 up cannot equal a short option's character.
  enum { kHelpOption = 256, kVersionOption };
  static const option kOptions[] = {
      {"help", no_argument, nullptr, kHelpOption},
      {"version", no_argument, nullptr, kVersionOption},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  // A leading ':' tells a missing argument from an unknown option; '+'
  // stops at the first argument, so later ones are kept as they stand. -h
  // is --help.
  const char* shortOptions = plain.optionsFirst ? "+:h" : ":h";
  int c;
  while ((c = getopt_long(argc, argv, shortOptions, kOptions, nullptr)) != -1) {
    if (c == kHelpOption || c == 'h') printAndExit(plain.program, plain.help);
    if (c == kVersionOption) {
      printAndExit(plain.program, versionText(plain.program));
    }
    usageError(plain.program, optionProblem(c, argv));
  }
  // With most 1, argc 4 and optind 1, three arguments are left and argv[2], the first one too
  // many, is named.
  if (argc - optind > plain.most) {
    usageError(plain.program, std::string("unexpected argument '") +
                                  argv[optind + plain.most] + "'");
  }
  return optind;
}
