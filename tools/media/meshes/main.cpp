// Writes every mesh and skeleton of the game into the folder given as the
// only argument. Deterministic: the same sources give the same files.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/media/common/HeadlessEngine.h"
#include "tools/media/meshes/Models.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bw_meshgen OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        std::filesystem::create_directories(out);
        bwmedia::HeadlessEngine engine;
        const std::string dir = out.string();
        bwmedia::writePlayer(dir);
        bwmedia::writeRobot(dir);
        bwmedia::writeProjectiles(dir);
        bwmedia::writeLever(dir);
        bwmedia::writeLaserParts(dir);
        bwmedia::writeMirror(dir);
        bwmedia::writeReceiverMarks(dir);
        bwmedia::writeIdols(dir);
        bwmedia::writeLevelBlocks(dir);
        bwmedia::writeEditorMarkers(dir);
    } catch (const std::exception& e) {
        std::cerr << "bw_meshgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
