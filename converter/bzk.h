// BZK: turns the logger's binary log <base>.bin into the fixed-column text
// file <base>.res, one line per QSO record, reporting on standard output.
#pragma once

/// One run of BZK with the program's arguments; returns the exit status:
/// 0 after a complete conversion, 1 after any failure.
int runBzk(int argc, char** argv);

/// Converts `baseName`.bin into `baseName`.res (or their existing case
/// variants); returns the exit status as runBzk does.
int convertLog(const char* baseName);

/// Waits `ticks` ticks of the PC timer (18.2 per second). Tests set the
/// environment variable BZK_NO_WAIT=1 to skip the wait; nothing else reads it.
void waitTicks(int ticks);
