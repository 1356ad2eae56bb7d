// Times the converter over a binary log against its floor: a program that
// reads the same input once and writes as many bytes as the converter's
// output holds. Both are started as programs the same way, one after the
// other, best of RUNS each; prints both times, the converter's peak memory
// and, last, the ratio of the two times.
//
// Usage: bench_bzk BZK BASE RUNS   (converts BASE.bin into BASE.res)
//        bench_bzk --floor INPUT BYTES OUTPUT
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/io_floor.h"

namespace {

struct Timing {
  double milliseconds;  // wall time from start to end
  long peakKiB;         // peak resident memory of the program
};

// Removes `output`, then starts `argv` with standard output to /dev/null
// and waits for it; a failure or an exit status other than 0 ends the
// benchmark. The output is created anew each time, as in a run of TAVO,
// which removes an old converter output first: emptying a file whose pages
// are still being written back costs more than all the rest.
Timing runOnce(const std::vector<std::string>& argv,
               const std::string& output) {
  unlink(output.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(1);
  }
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) _exit(127);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_bzk: %s failed\n", argv[0].c_str());
    std::exit(1);
  }
  auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          usage.ru_maxrss};
}

long fileSize(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) {
    std::perror(name.c_str());
    std::exit(1);
  }
  return static_cast<long>(st.st_size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--floor") {
    readPasses(argv[2], 1, false);
    // The converter's output is a scratch file that TAVO deletes: neither
    // flushes it to the disk.
    writeBytes(argv[4], std::strtoull(argv[3], nullptr, 10), false);
    return 0;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: bench_bzk BZK BASE RUNS\n"
                 "       bench_bzk --floor INPUT BYTES OUTPUT\n");
    return 2;
  }
  std::string bzk = argv[1];
  std::string base = argv[2];
  int runs = std::atoi(argv[3]);
  std::string input = base + ".bin";
  std::string output = base + ".res";

  // One conversion first, so that the floor knows the output's size and
  // both find the input in the page cache.
  Timing converter = runOnce({bzk, base}, output);
  std::string bytes = std::to_string(fileSize(output));
  std::string self = "/proc/self/exe";
  char path[4096];
  ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
  if (n > 0) self.assign(path, static_cast<size_t>(n));
  std::string floorOutput = base + ".floor";
  std::vector<std::string> floorCommand = {self, "--floor", input, bytes,
                                           floorOutput};
  Timing floor = runOnce(floorCommand, floorOutput);
  for (int i = 0; i < runs; ++i) {
    Timing c = runOnce({bzk, base}, output);
    Timing f = runOnce(floorCommand, floorOutput);
    if (c.milliseconds < converter.milliseconds) converter = c;
    if (f.milliseconds < floor.milliseconds) floor = f;
    if (c.peakKiB > converter.peakKiB) converter.peakKiB = c.peakKiB;
  }
  std::printf("input:  %ld bytes; output %s bytes\n", fileSize(input),
              bytes.c_str());
  std::printf("BZK:    %.1f ms (best of %d), peak memory %ld KiB\n",
              converter.milliseconds, runs, converter.peakKiB);
  std::printf(
      "floor:  %.1f ms (best of %d): the input read, %s bytes written\n",
      floor.milliseconds, runs, bytes.c_str());
  unlink(floorOutput.c_str());
  std::printf("BZK over its floor: ratio %.1f\n",
              converter.milliseconds / floor.milliseconds);
  return 0;
}
