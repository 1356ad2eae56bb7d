// Helpers of the tests that drive the real programs through a shell and
// tmux.
#pragma once

#include <chrono>
#include <string>
#include <vector>

/// Runs a shell command and gives its standard output.
std::string shellOutput(const std::string& command);
/// s quoted for the shell, as one word.
std::string shellQuoted(const std::string& s);
/// True when a command of that name is on the PATH.
bool installed(const std::string& program);
/// Why a test in tmux cannot run here: tmux (with fakeTime also faketime's
/// library) is not installed, or one of programs is not built; empty when
/// it can run.
std::string whyNoTmuxRun(const std::vector<std::string>& programs,
                         bool fakeTime = false);
/// The lines of a captured pane; a no-break space (how a terminal may show
/// the cells of character 255) counts as a blank.
std::vector<std::string> paneLines(const std::string& captured);
/// The background colour of each cell of one pane row captured with its
/// escapes (capture-pane -e), as a PC-style colour class: 'b' blue, 'g'
/// light grey, 'd' the terminal's default, '?' anything else. SGR 44,
/// 48;5;4 and a 24-bit blue all mean blue.
std::string paneBackgrounds(const std::string& row);
/// A row of the text page as a pane shows it with the page's first column
/// at pane column left (from 0): left blanks before it and the blanks at
/// its end dropped, as capture-pane drops them.
std::string rowInPane(const std::string& row, int left);

/// A tmux server of its own (its socket, named name, in a new directory of
/// its own under TMPDIR or /tmp) with one session "t" of columns by rows (80
/// by 25 unless given) that runs a shell command in a directory; the server
/// ends with the object, and its socket and the directory go with it.
struct TmuxPane {
  TmuxPane(const std::string& name, const std::string& directory,
           const std::string& command, int columns = 80, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  /// Runs tmux with args on this server; gives its standard output.
  std::string tmux(const std::string& args) const;
  /// The pane's rows (paneLines of capture-pane).
  std::vector<std::string> lines() const;
  /// The rows, each ended by a line end.
  std::string text() const;
  /// A format of the pane, such as "#{cursor_x},#{cursor_y}".
  std::string shows(const std::string& format) const;
  /// Types keys, named as send-keys names them.
  void keys(const std::string& names) const;
  /// Gives the window, and the terminal of the program in it, a new size.
  void resize(int columns, int rows) const;
  /// Polls the pane until it shows every one of the texts; false after the
  /// timeout.
  bool waitFor(const std::vector<std::string>& texts,
               std::chrono::seconds timeout = std::chrono::seconds(15)) const;

  std::string socketDir;  ///< the directory of the server's socket
  std::string socket;     ///< path of the tmux server's socket
};

/// Waits for a file that ends with a line end and gives its contents; empty
/// after the timeout.
std::string waitForFile(const std::string& path, std::chrono::seconds timeout =
                                                     std::chrono::seconds(15));
