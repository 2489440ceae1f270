// Brindlewick's media gallery: one contact sheet with every generated mesh
// rendered under the game's renderer (animated models in a frame of their
// animation), optionally a second sheet tiling any list of images, or one
// overview picture per level file.
//
//   bw_gallery [--media DIR] [--meshes SHEET.png] [--images SHEET.png IMAGE...]
//   bw_gallery [--media DIR] --levels FOLDER LEVEL-FILE...
//
// Needs a display (DISPLAY) for the mesh sheet and the level overviews; the
// image sheet does not.
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "tools/gallery/ContactSheet.h"
#include "tools/gallery/LevelOverview.h"
#include "tools/gallery/MeshGallery.h"

namespace {

int usage() {
    std::cerr
        << "usage: bw_gallery [--media DIR] [--meshes SHEET.png] [--images SHEET.png IMAGE...]\n"
           "       bw_gallery [--media DIR] --levels FOLDER LEVEL-FILE...\n";
    return 2;
}

// One picture per level file, FOLDER/<file name without .level>.png. A level
// that fails is named and skipped; the others are still drawn.
int levelOverviews(const std::string& media, const std::string& folder,
                   const std::vector<std::string>& levels) {
    if (!std::getenv("DISPLAY")) {
        std::cerr << "bw_gallery: DISPLAY is not set; the level overviews need a display\n";
        return 1;
    }
    std::filesystem::create_directories(folder);
    bwgallery::LevelOverview overview(media, BW_OGRE_PLUGIN_DIR, BW_OGRE_MEDIA_DIR,
                                      folder + "/overviews.log");
    int failed = 0;
    for (const std::string& file : levels) {
        const std::string name = std::filesystem::path(file).stem().string();
        const std::string picture = folder + "/" + name + ".png";
        try {
            const bwgallery::OverviewResult result = overview.render(file, name, picture);
            std::cout << "bw_gallery: " << name << " " << result.width << "x" << result.height
                      << " (elements cover " << int(std::lround(result.coveredFraction * 100))
                      << "%) in " << picture << "\n";
        } catch (const Ogre::Exception& e) {
            std::cerr << "bw_gallery: level '" << file << "': " << e.getDescription() << "\n";
            ++failed;
        } catch (const std::exception& e) {
            std::cerr << "bw_gallery: " << e.what() << "\n";
            ++failed;
        }
    }
    if (failed) {
        std::cerr << "bw_gallery: " << failed << " of " << levels.size()
                  << " levels have no overview\n";
        return 1;
    }
    return 0;
}

// How each animated or directional model is best shown.
bwgallery::MeshShot shotFor(const std::string& mesh) {
    static const std::map<std::string, bwgallery::MeshShot> presets = {
        // The player is turned from -Z to +X as in play, mid-stride.
        {"tessarin.mesh", {"tessarin.mesh", -90, "Walk", 0.2f}},
        {"robot.mesh", {"robot.mesh", 0, "Walk", 0.25f}},
        {"lever.mesh", {"lever.mesh", 0, "down", 0.2f}},
    };
    const auto it = presets.find(mesh);
    if (it != presets.end()) return it->second;
    bwgallery::MeshShot shot;
    shot.mesh = mesh;
    return shot;
}

std::vector<std::string> meshesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() == ".mesh") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int columnsFor(size_t count) {
    return std::max(1, int(std::ceil(std::sqrt(double(count) * 1.5))));
}

// Runs one mode of the tool; an engine or file error becomes a message and
// status 1 instead of an abort.
template <typename Mode>
int reportingErrors(Mode mode) {
    try {
        return mode();
    } catch (const Ogre::Exception& e) {
        std::cerr << "bw_gallery: " << e.getDescription() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "bw_gallery: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string media = BW_MEDIA_DIR, meshSheet, imageSheet, levelFolder;
    std::vector<std::string> images, levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--media" && i + 1 < argc) {
            media = argv[++i];
        } else if (arg == "--meshes" && i + 1 < argc) {
            meshSheet = argv[++i];
        } else if (arg == "--images" && i + 1 < argc) {
            imageSheet = argv[++i];
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                images.push_back(argv[++i]);
            }
        } else if (arg == "--levels" && i + 1 < argc) {
            levelFolder = argv[++i];
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
                levels.push_back(argv[++i]);
            }
        } else {
            return usage();
        }
    }
    if (!levelFolder.empty()) {
        // A mode of its own: it runs the engine its own way.
        if (!meshSheet.empty() || !imageSheet.empty()) return usage();
        if (levels.empty()) {
            std::cerr << "bw_gallery: --levels needs at least one level file\n";
            return 2;
        }
        return reportingErrors([&] { return levelOverviews(media, levelFolder, levels); });
    }
    if (meshSheet.empty() && imageSheet.empty()) return usage();
    if (!imageSheet.empty() && images.empty()) {
        std::cerr << "bw_gallery: --images needs at least one image\n";
        return 2;
    }

    return reportingErrors([&] {
        if (!meshSheet.empty()) {
            if (!std::getenv("DISPLAY")) {
                std::cerr << "bw_gallery: DISPLAY is not set; the mesh sheet needs a display\n";
                return 1;
            }
            const auto names = meshesIn(media + "/meshes");
            if (names.empty()) throw std::runtime_error("no meshes in " + media + "/meshes");
            std::vector<bwgallery::MeshShot> shots;
            for (const auto& name : names) shots.push_back(shotFor(name));
            const int cell = 256, columns = columnsFor(shots.size());
            const int rows = int((shots.size() + columns - 1) / columns);
            bwgallery::MeshGallery gallery(media, BW_OGRE_PLUGIN_DIR, BW_OGRE_MEDIA_DIR,
                                           meshSheet + ".log", cell);
            bwgallery::ContactSheet sheet(columns, rows, cell, cell);
            gallery.render(shots, sheet);
            sheet.save(meshSheet);
            std::cout << "bw_gallery: " << shots.size() << " meshes in " << meshSheet << ":";
            for (const auto& s : shots) std::cout << " " << s.mesh;
            std::cout << "\n";
        }
        if (!imageSheet.empty()) {
            // Image decoding only: an engine without a window.
            std::unique_ptr<Ogre::LogManager> log;
            std::unique_ptr<Ogre::Root> root;
            if (!Ogre::Root::getSingletonPtr()) {
                log = std::make_unique<Ogre::LogManager>();
                log->createLog(imageSheet + ".log", true, false, false);
                root = std::make_unique<Ogre::Root>("", "", "");
                root->loadPlugin(std::string(BW_OGRE_PLUGIN_DIR) + "/Codec_STBI");
            }
            const int columns = columnsFor(images.size());
            const int rows = int((images.size() + columns - 1) / columns);
            bwgallery::ContactSheet sheet(columns, rows, 320, 200);
            for (size_t i = 0; i < images.size(); ++i) {
                sheet.putImageFile(int(i), images[i]);
                sheet.label(int(i), std::filesystem::path(images[i]).filename().string());
            }
            sheet.save(imageSheet);
            std::cout << "bw_gallery: " << images.size() << " images in " << imageSheet << "\n";
            root.reset();
        }
        return 0;
    });
}
