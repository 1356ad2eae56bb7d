// Helpers of the tests that drive the real programs through a shell and
// tmux.
#pragma once

#include <string>
#include <vector>

/// Runs a shell command and gives its standard output.
std::string shellOutput(const std::string& command);
/// s quoted for the shell, as one word.
std::string shellQuoted(const std::string& s);
/// True when a command of that name is on the PATH.
bool installed(const std::string& program);
/// The lines of a captured pane; a no-break space (how a terminal may show
/// the cells of character 255) counts as a blank.
std::vector<std::string> paneLines(const std::string& captured);
