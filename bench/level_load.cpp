// Loading, building and unbuilding levels of 1,000 and 5,000 elements,
// headless: the time each takes, the size of the level file, and the memory
// in use after the first and after the tenth load of the same level (read,
// built, played out and dropped as the game does on a retry). One figure a
// line, as `name value unit`.
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "model/BackgroundLayer.h"
#include "model/Exit.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "physics/World.h"
#include "platform/FreedMemory.h"
#include "support/HeadlessOgre.h"

namespace {

// Each level size is loaded this many times; with ten rounds the median below picks the
// sixth-smallest value, and memory.front() and memory.back() are the readings after the first and
// the tenth round.
const int rounds = 10;

// Makes a cube mesh named "bench_block.mesh" and a material "BenchStone" with one texture unit,
// the names every element of the bench level asks for when built. Corner i takes x from bit 0, y
// from bit 1 and z from bit 2, so corner 6 is (-1, 1, 0.5).
void makeAssets(Ogre::SceneManager* sceneManager) {
    Ogre::ManualObject* manual = sceneManager->createManualObject();
    manual->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    for (int i = 0; i < 8; ++i) {
        manual->position((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 0.5f : -0.5f);
        manual->textureCoord(0, 0);
    }
    // Two triangles per side of the box, each naming three of the corners above.
    const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                              {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& f : faces) manual->triangle(f[0], f[1], f[2]);
    manual->end();
    manual->convertToMesh("bench_block.mesh");
    // The mesh made by convertToMesh stays registered under its name once the manual object is
    // destroyed.
    sceneManager->destroyManualObject(manual);
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(
        "BenchStone", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    material->getTechnique(0)->getPass(0)->createTextureUnitState();
}

// Every hundredth element is an Exit and the one after it a BackgroundLayer, passed true at 1,
// 201, 401 and false at 101, 301; the rest are plain. Elements sit on a grid 50 wide with a
// spacing of 2, so element 1234 lands at (68, 48).
Level makeLevel(int elementCount) {
    Level level;
    level.setFilename("Bench.level");
    for (int i = 0; i < elementCount; ++i) {
        ElementPtr element;
        if (i % 100 == 0) {
            element.reset(new Exit("Next.level"));
        } else if (i % 100 == 1) {
            element.reset(new BackgroundLayer(i % 200 == 1));
        } else {
            element.reset(new LevelElement());
        }
        element->getRepresentation()->setModelName("bench_block.mesh");
        IRepresentation& r = *element->getRepresentation();
        r.setName("Block" + std::to_string(i));
        r.setMaterialName("BenchStone");
        r.setPosition(
            Ogre::Vector3(static_cast<float>(i % 50) * 2.0f, static_cast<float>(i / 50) * 2.0f, 0));
        r.setTextureTiling(Ogre::Vector2(2, 1));
        // Exits are included here too, since every multiple of 100 is also a multiple of 10.
        if (i % 10 == 0) element->getController()->setProperty("MaxRotations", "2");
        level.addElement(element);
    }
    for (int i = 0; i < 20; ++i) level.addHighScore("Player" + std::to_string(i), Time(30.0f + i));
    return level;
}

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The resident memory of this process, in megabytes.
double residentMegabytes() {
    return FreedMemory::residentKiB() / 1024.0;
}

// Takes a copy, so the caller's order is kept; it needs at least one value, and for an even count
// it returns the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Saves a fresh level once, then each round reads it, builds it, unbuilds it, saves it back over
// the same file and drops it.
void measure(bwtest::HeadlessOgre& ogre, int elementCount) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "bw_bench_level_load.level").string();
    auto start = std::chrono::steady_clock::now();
    makeLevel(elementCount).save(path);
    const double saveTime = seconds(start);

    std::vector<double> loads, builds, totals, unbuilds, saves, memory;
    // One scene and one physics world for every round, as the in-game state
    // keeps them across retries.
    Ogre::SceneManager* sceneManager = ogre.createSceneManager();
    {
        // Kept in its own block so that the world is destroyed before the scene manager it was
        // made with.
        Physics::World world(sceneManager);
        for (int round = 0; round < rounds; ++round) {
            start = std::chrono::steady_clock::now();
            std::unique_ptr<Level> level = Level::load(path);
            loads.push_back(seconds(start));

            const auto building = std::chrono::steady_clock::now();
            // The build time covers both this call and setBuilt(true).
            level->setEnvironment(sceneManager, &world, nullptr);
            level->setBuilt(true);
            builds.push_back(seconds(building));
            // Counted from the start of the load, so each round's read_and_build is its read plus
            // its build.
            totals.push_back(seconds(start));

            start = std::chrono::steady_clock::now();
            level->setBuilt(false);
            unbuilds.push_back(seconds(start));

            start = std::chrono::steady_clock::now();
            // Later rounds read the file written by the round before them.
            level->save(path);
            saves.push_back(seconds(start));
            // The level is dropped before memory is read, so each figure is what stays in use
            // after a full retry.
            level.reset();
            memory.push_back(residentMegabytes());
        }
    }
    ogre.destroySceneManager(sceneManager);

    const std::string name = "level_load_" + std::to_string(elementCount);
    // This is the size of the file written by the last round's save.
    std::printf("%s_file_size %ju bytes\n", name.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)));
    std::printf("%s_read %.1f ms\n", name.c_str(), median(loads) * 1000);
    std::printf("%s_build %.1f ms\n", name.c_str(), median(builds) * 1000);
    std::printf("%s_read_and_build %.1f ms\n", name.c_str(), median(totals) * 1000);
    std::printf("%s_unbuild %.1f ms\n", name.c_str(), median(unbuilds) * 1000);
    std::printf("%s_save %.1f ms\n", name.c_str(), median(saves) * 1000);
    std::printf("%s_first_save %.1f ms\n", name.c_str(), saveTime * 1000);
    std::printf("%s_memory_after_first %.1f MB\n", name.c_str(), memory.front());
    std::printf("%s_memory_after_tenth %.1f MB\n", name.c_str(), memory.back());
    std::printf("%s_memory_growth %.2f MB\n", name.c_str(), memory.back() - memory.front());
    std::fflush(stdout);
    std::filesystem::remove(path);
}

}  // namespace

int main() {
    bwtest::HeadlessOgre& ogre = bwtest::HeadlessOgre::instance();
    // The assets are made once for both level sizes, and their scene manager is destroyed only
    // after both have been measured.
    Ogre::SceneManager* assets = ogre.createSceneManager();
    makeAssets(assets);
    for (int count : {1000, 5000}) measure(ogre, count);
    ogre.destroySceneManager(assets);
    return 0;
}
