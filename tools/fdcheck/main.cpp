// fdcheck: checks and scores any Field Day log by today's rules and writes
// the entry as Cabrillo and TAVO's paper forms. See checker/fdcheck.h.
#include <string>
#include <vector>

#include "checker/fdcheck.h"

int main(int argc, char** argv) {
  return runFdcheck(std::vector<std::string>(argv + 1, argv + argc));
}
