// BZK.EXE: the binary log converter; one argument, the base name of the files.
#include "converter/bzk.h"

int main(int argc, char** argv) { return runBzk(argc, argv); }
