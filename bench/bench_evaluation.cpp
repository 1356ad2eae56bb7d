// Times a whole evaluation of a generated contest, as TAVO's run does it
// after the presence checks: the listing header, the country file, the
// pre-check, the six band passes with their sheets, and the grand total with
// the summary sheet. The converter is not run; the correction lists hold a
// few long calls and four-digit numbers so that their rules are at work. Prints
// the best and the median time of the runs and the peak memory of the process.
//
// Usage: bench_evaluation QSOS [RUNS]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "context/run_context.h"
#include "evaluation/corrections.h"
#include "run/driver.h"
#include "screen/runtime/forms.h"
#include "tests/support/test_run.h"

namespace {

// Countries of a country file in the logger's layout: name, CQ zone, ITU
// zone, continent, then the prefixes. European zones 14 to 16 and 20,
// look-alike zones 17, 21 and 33, and the rest of the world.
struct Country {
  const char* name;
  const char* cqZone;
  const char* continent;
  std::vector<std::string> prefixes;
};

std::vector<Country> makeCountries(std::mt19937& random) {
  std::vector<Country> countries = {
      {"Germany",
       "14",
       "EU",
       {"DL", "DA", "DB", "DC", "DD", "DF", "DG", "DH", "DJ", "DK", "DM", "DN",
        "DO", "DP", "DQ", "DR"}},
      {"Austria", "15", "EU", {"OE"}},
      {"European Russia",
       "16",
       "EU",
       {"UA", "UA1", "UA3", "UA4", "UA6", "RA", "RK", "RN", "RU", "RV", "RW",
        "RX"}},
      {"Asiatic Russia",
       "17",
       "AS",
       {"UA9", "UA0", "RA9", "RA0", "RK9", "RW9", "RW0", "RZ9", "UI9", "UI0"}},
      {"Cyprus", "20", "EU", {"5B", "C4", "H2", "P3"}},
      {"Asiatic Turkey", "20", "AS", {"TA", "TB", "TC", "YM"}},
      {"Kazakhstan", "17", "AS", {"UN", "UO", "UP", "UQ"}},
      {"Israel", "20", "AS", {"4X", "4Z"}},
      {"Egypt", "34", "AF", {"SU", "SS"}},
      {"United States", "05", "NA", {"W", "K", "N", "AA", "AB", "AC", "AD"}},
      {"Japan", "25", "AS", {"JA", "JE", "JF", "JG", "JH", "JI", "JJ"}},
      {"Iraq", "21", "AS", {"YI"}},
      {"Thailand", "26", "AS", {"HS", "E2"}},
      {"Morocco", "33", "AF", {"CN", "5C", "5D"}},
  };
  // The rest of Europe, Asia, Africa and the world: prefixes of made-up
  // countries, about as many as a real country file holds.
  static constexpr const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static constexpr const char* kEuropeZones[] = {"14", "15", "16", "20"};
  static constexpr const char* kLookAlikeZones[] = {"17", "21", "33"};
  static constexpr const char* kOtherZones[] = {"03", "05", "08", "11", "13",
                                                "18", "24", "28", "30", "36"};
  static std::vector<std::string> names;
  names.reserve(400);
  for (int i = 0; i < 320; ++i) {
    bool europe = i < 60;
    bool lookAlike = i >= 60 && i < 110;
    Country c;
    names.push_back("Country " + std::to_string(i));
    c.name = names.back().c_str();
    c.cqZone = europe      ? kEuropeZones[i % 4]
               : lookAlike ? kLookAlikeZones[i % 3]
                           : kOtherZones[i % 10];
    c.continent = europe ? "EU" : (i % 3 == 0 ? "SA" : "OC");
    int count = 1 + static_cast<int>(random() % (europe || lookAlike ? 6 : 3));
    for (int k = 0; k < count; ++k) {
      std::string p;
      p += kChars[random() % 26];
      p += kChars[random() % 36];
      if (random() % 3 == 0) p += kChars[26 + random() % 10];
      c.prefixes.push_back(p);
    }
    countries.push_back(c);
  }
  return countries;
}

std::string countryFile(const std::vector<Country>& countries) {
  std::string file;
  for (const Country& c : countries) {
    std::string line = std::string(c.name) + ":";
    line.resize(26, ' ');
    line += std::string(c.cqZone) + ":  28:  " + c.continent + ":  ";
    for (size_t i = 0; i < c.prefixes.size(); ++i) {
      line += c.prefixes[i] + (i + 1 < c.prefixes.size() ? "," : ";");
    }
    file += line + "\r\n";
  }
  return file;
}

void putAt(std::string& line, size_t column, const std::string& text) {
  if (line.size() < column - 1 + text.size()) {
    line.resize(column - 1 + text.size(), ' ');
  }
  line.replace(column - 1, text.size(), text);
}

std::string rightAlign(int n, size_t width) {
  std::string s = std::to_string(n);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}

// A listing of qsos QSO lines in stretches of one band, with duplicates,
// portable stations, multiplier marks and a few long calls cut to 10.
std::string listing(const std::vector<Country>& countries, int qsos,
                    std::mt19937& random) {
  static constexpr const char* kBands[] = {"10 ", "15 ", "20 ",
                                           "40 ", "80 ", "160"};
  std::string file =
      "\r\nIARU Region 1 Field Day\r\nCALLSIGN: DL0ABC          MODE: CW"
      "\r\n\r\n\r\n\r\n\r\n";
  int band = 0;
  for (int n = 1; n <= qsos; ++n) {
    if (random() % 40 == 0) band = static_cast<int>(random() % 6);
    const Country& c = countries[random() % countries.size()];
    std::string call = c.prefixes[random() % c.prefixes.size()];
    call += std::to_string(random() % 10);
    for (int k = 0; k < 3; ++k) call += static_cast<char>('A' + random() % 26);
    if (random() % 8 == 0) call += "/P";
    if (random() % 200 == 0) call = "OE/" + call + "/P";
    int minute = n % (24 * 60);
    std::string time = rightAlign(minute / 60 * 100 + minute % 60, 4);
    for (char& ch : time) ch = ch == ' ' ? '0' : ch;
    std::string line;
    putAt(line, 2, time);
    putAt(line, 7, call.substr(0, 10));
    putAt(line, 18, "599");
    putAt(line, 22, rightAlign(n % 10000, 4));
    putAt(line, 29, "599 " + rightAlign(static_cast<int>(random() % 999), 3));
    if (random() % 50 == 0) putAt(line, 38, "Duplicate QSO");
    if (random() % 10 == 0) putAt(line, 61, c.prefixes[0]);
    putAt(line, 76, kBands[band]);
    file += line + "\r\n";
  }
  return file;
}

void writeBytes(const char* name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::perror(name);
    std::exit(1);
  }
}

// The correction step of the benchmark, in place of the converter: a few
// long calls and four-digit numbers.
void fillCorrections(RunContext& run, FormRuntime&) {
  for (int i = 0; i < 40; ++i) {
    std::string number = rightAlign(100 + i * 37 % 9000, 4);
    readCorrectionLine(run, "06/06/26 1500 " + number +
                                "  20 DL1ABCDEFGHIJ"
                                "  599 1234 ______         0         0 1 1");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_evaluation QSOS [RUNS]\n");
    return 2;
  }
  int qsos = std::atoi(argv[1]);
  int runs = argc > 2 ? std::atoi(argv[2]) : 5;

  std::string dir =
      (std::filesystem::temp_directory_path() / "tavo-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) {
    std::perror("bench_evaluation");
    return 1;
  }
  std::mt19937 random(1);
  std::vector<Country> countries = makeCountries(random);
  writeBytes("FD.CTY", countryFile(countries));
  std::string all = listing(countries, qsos, random);
  writeBytes("FDCW26.ALL", all);

  std::vector<double> times;
  RunContext* last = nullptr;
  std::vector<std::unique_ptr<RunContext>> kept;
  for (int i = 0; i < runs; ++i) {
    auto run = std::make_unique<RunContext>();
    auto forms = std::make_unique<FormRuntime>();
    startTestRun(*run, *forms);
    auto start = std::chrono::steady_clock::now();
    evaluateContest(*run, *forms, fillCorrections);
    auto end = std::chrono::steady_clock::now();
    times.push_back(
        std::chrono::duration<double, std::milli>(end - start).count());
    last = run.get();
    kept.clear();
    kept.push_back(std::move(run));
  }
  std::sort(times.begin(), times.end());
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "%d QSOs (%zu bytes listing, %zu European and %zu look-alike "
      "prefixes): best %.1f ms, median %.1f ms of %d runs; score %s; peak "
      "memory %ld KiB\n",
      qsos, all.size(), last->europePrefixes.size(),
      last->lookAlikePrefixes.size(), times.front(), times[times.size() / 2],
      runs, last->total.scoreText.str().c_str(), usage.ru_maxrss);
  std::filesystem::remove_all(dir);
  return 0;
}
