// Builds the bundled levels: reads each level text given on the command line
// and writes its level file into the output folder. "Name.level.txt" must
// describe "Name.level".
//   bw_levelbuilder <output folder> <level text>...
//   bw_levelbuilder --commands     lists the commands a level text may use
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "model/Level.h"
#include "model/LevelScript.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--commands") {
        std::cout << levelScriptUsage();
        return 0;
    }
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " <output folder> <level text>...\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    try {
        std::filesystem::create_directories(output);
        for (int i = 2; i < argc; ++i) {
            std::ifstream text(argv[i]);
            if (!text) throw std::runtime_error(std::string("cannot read ") + argv[i]);
            std::unique_ptr<Level> level = readLevelScript(text, argv[i]);
            // The build knows a level's file by its text's name.
            const std::string expected = std::filesystem::path(argv[i]).stem().string();
            if (level->getFilename() != expected) {
                throw std::runtime_error(std::string(argv[i]) + ": the file line must say " +
                                         expected);
            }
            level->save((output / level->getFilename()).string());
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
