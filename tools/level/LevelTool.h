// The commands of the brindlewick-level tool, separate from main so that
// tests can run them with their own streams.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Runs one command line (without the program name); returns the exit status.
int runLevelTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
