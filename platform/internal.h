// What the platform implementations share behind platform.h: the pieces
// that the files of every platform hold for all (platform/console.cpp,
// files.cpp, signals.cpp, programs.cpp, locks.cpp), and the few that each
// implementation (platform/terminal.cpp, platform/batch.cpp,
// platform/virtual.cpp) defines itself.
#pragma once

#include <signal.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::internal {

// ---- In platform/console.cpp ---------------------------------------------

/// The console as at program start: a page of blanks in attribute 7, cursor
/// at 1,1, attribute 7, cursor shape 6/7.
void resetConsole();
/// A page as 25 rows of UTF-8 text: 0 and 255 as plain blanks, the blanks at
/// the end of each row dropped.
std::vector<std::string> pageLines(const uint8_t* page);

// ---- In platform/programs.cpp --------------------------------------------

/// Starts the program directly (argv[0] is path), standard output and error
/// to the null device, standard input inherited, and waits for its end.
void startProgram(const std::string& path,
                  const std::vector<std::string>& args);

// ---- In platform/signals.cpp ---------------------------------------------

/// An empty hook chain that has not run yet.
void resetExitHooks();
/// How many hooks the chain holds now.
int exitHookCount();
/// From now on every signal that ends the process and that was at its default
/// at program start runs the hook chain (once) and then ends the process as
/// that signal does. SIGPIPE is ignored instead, so that a write to a closed
/// pipe fails and is reported as the failed write it is. Later calls do
/// nothing.
void catchEndingSignals();
/// The signals that end the process and that catchEndingSignals may take
/// over, whether or not it has: those a thread blocks for good where the
/// hooks are to run on another.
sigset_t endingSignals();
/// SIGPIPE too ends the process after the hook chain, where no write of the
/// program goes to a pipe (the curses console).
void endOnBrokenPipe();
/// catchEndingSignals, and a SIGXFSZ taken over is ignored, so that a write
/// past the file-size limit fails (EFBIG) and is reported as a failed write
/// (the batch platform, whose programs report their failures as values).
void failWritesPastTheSizeLimit();

/// How each signal was handled at program start: only a signal left at its
/// default is taken over, so that an ignored one (nohup, a file size limit
/// with SIGXFSZ ignored) stays ignored and a handler set up before main stays.
struct SignalPlan {
  bool decided = false;    ///< the dispositions at start were looked at
  bool caught[NSIG] = {};  ///< the signal was at its default at start
  sigset_t ending;         ///< every signal taken over
};
/// The plan that catchEndingSignals made; nothing decided before it runs.
const SignalPlan& signalPlan();

/// While it lives, the ending signals that catchEndingSignals took over are
/// blocked on this thread and the lock of the process's end is held. The
/// chain of hooks is changed and run, a set of files renamed, the temporary
/// file of writeWholeFile made and renamed and a program started under a
/// block, so that a signal never finds them half done; one that arrives
/// meanwhile is delivered when the block is lifted. The threads that
/// platform/threads.h starts block the signals for good, so the signal goes
/// to a thread that can take it only after such a block. Across threads, the
/// lock keeps the hooks from running on one thread while another changes
/// them or renames a set. (A hook may add a hook, on the thread that holds
/// the lock.)
struct SignalBlock {
  sigset_t before;                             ///< the mask before the block
  std::unique_lock<std::recursive_mutex> end;  ///< the lock of the end
  SignalBlock();
  ~SignalBlock();
};

// ---- In platform/host.cpp (the terminal and the batch platform) -----------

/// Sleeps ms milliseconds (nothing for 0 or less), a signal's interruption
/// included.
void sleepMs(int ms);

// ---- In each implementation ------------------------------------------------

/// Called by addExitHook each time a hook is added.
void hookAdded();
/// What writeChar(7) does instead of writing a cell.
void ringBell();
/// Gives the terminal back in the state the program found it; called once the
/// exit hooks have run.
void restoreTerminal();

}  // namespace platform::internal
