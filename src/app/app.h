#pragma once
// The program: reads the command line, picks a backend, builds the scene and runs its frames.

#include <string>
#include <vector>

namespace cr::app {

// Runs the game with these arguments (without the program name); returns the process exit code.
int RunApp(const std::vector<std::string>& args);

}  // namespace cr::app
