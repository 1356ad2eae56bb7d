// fdcross: the cross-check of every entry of a Field Day part, for the
// organiser. See checker/fdcross.h.
#include <string>
#include <vector>

#include "checker/fdcross.h"

int main(int argc, char** argv) {
  return runFdcross(std::vector<std::string>(argv + 1, argv + argc));
}
