// How long the bundled levels take to start: reading the level file, building
// its scene and physics, placing the player (the in-game state's
// constructor), with no display; and the cost of one frame standing at the
// start. Run from the build folder after building the "levels" target.
#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/StateContext.h"
#include "gameplay/InGame.h"
#include "model/Game.h"
#include "platform/UserDataFolder.h"
#include "support/HeadlessOgre.h"
#include "support/NullGui.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void measure(const std::string& levelFile) {
    const int runs = 10;
    std::vector<double> loads;
    double frameMs = 0;
    for (int i = 0; i < runs; ++i) {
        Ogre::SceneManager* scene = bwtest::HeadlessOgre::instance().createSceneManager();
        std::vector<OgreListener*> states;
        StateContext context;
        context.sceneManager = scene;
        context.camera = scene->createCamera("Default Camera");
        context.guiSystem = &bwtest::NullGui::instance().system();
        context.stateStack = &states;

        const auto start = Clock::now();
        {
            InGame game(context, Game(levelFile, "Bench"));
            const auto loaded = Clock::now();
            loads.push_back(ms(start, loaded));
            Ogre::FrameEvent evt;
            evt.timeSinceLastEvent = evt.timeSinceLastFrame = 1.0f / 60;
            const int frames = 300;
            const auto framesStart = Clock::now();
            for (int f = 0; f < frames; ++f) {
                game.frameStarted(evt);
                game.frameEnded(evt);
            }
            frameMs += ms(framesStart, Clock::now()) / frames;
        }
        for (auto* state : states) delete state;
        bwtest::HeadlessOgre::instance().destroySceneManager(scene);
    }
    const double first = loads.front();
    std::sort(loads.begin(), loads.end());
    std::printf("%-22s start: first %7.2f ms, median of %d %7.2f ms; one frame %6.3f ms\n",
                levelFile.c_str(), first, runs, loads[loads.size() / 2], frameMs / runs);
}

}  // namespace

int main() {
    // A data folder of its own: never the player's levels.
    const std::string data = std::string(BW_BINARY_DIR) + "/bench-data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    createUserDataFolders();
    // The in-game state makes its health read-out from the game's GUI skin.
    bwtest::NullGui::instance().loadGameSkin();
    const fs::path built = fs::path(BW_BINARY_DIR) / "levels";
    if (!fs::is_directory(built)) {
        std::fprintf(stderr, "no built levels in %s: build the \"levels\" target\n", built.c_str());
        return 1;
    }
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator(built)) {
        if (entry.path().extension() != ".level") continue;
        const std::string name = entry.path().filename().string();
        fs::copy_file(entry.path(), getLevelsFolder() + name, fs::copy_options::overwrite_existing);
        levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end());
    std::printf("Level start (headless, no GUI display; %s):\n", getLevelsFolder().c_str());
    for (const auto& level : levels) measure(level);
    return 0;
}
