// Saves round after round, as fast as it can, until it is killed:
//   bw_saveround_writer <level to add best times to> <first round>
// It writes one line "ready" to its output once it starts writing.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "SaveRound.h"
#include "model/Level.h"
#include "platform/UserDataFolder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bw_saveround_writer LEVEL FIRST-ROUND\n";
        return 2;
    }
    try {
        createUserDataFolders();
        const std::unique_ptr<Level> base = Level::load(argv[1]);
        int round = std::stoi(argv[2]);
        std::cout << "ready" << std::endl;
        for (;;) saveround::write(round++, *base);
    } catch (const std::exception& e) {
        std::cerr << "bw_saveround_writer: " << e.what() << "\n";
        return 1;
    }
}
