// brindlewick-level: a level designer's tool for the game's archived files.
#include <iostream>
#include <string>
#include <vector>

#include "tools/level/LevelTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runLevelTool(arguments, std::cout, std::cerr);
}
