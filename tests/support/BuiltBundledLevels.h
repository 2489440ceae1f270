// The bundled levels as the build wrote them (build/levels), each read with
// the game's own loading, by file name. Header only: the support library
// itself does not depend on the model.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BuildPaths.h"
#include "app/BundledLevels.h"
#include "model/Level.h"

inline std::filesystem::path builtBundledLevelsFolder() {
    return std::filesystem::path(BW_BINARY_DIR) / BundledLevelsFolder;
}

inline std::map<std::string, std::unique_ptr<Level>> loadBuiltBundledLevels() {
    std::map<std::string, std::unique_ptr<Level>> levels;
    for (const auto& entry : std::filesystem::directory_iterator(builtBundledLevelsFolder())) {
        if (entry.path().extension() != ".level") continue;
        levels[entry.path().filename().string()] = Level::load(entry.path().string());
    }
    return levels;
}
