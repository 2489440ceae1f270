// How fast the bundled levels play headless, as `brindlewick-level play`
// plays them: each level with its play-through script, signs closed at once,
// 60 frames per second, silent sound, the event log written to memory.
// Prints game seconds played per wall-clock second (the level's start
// included). Run from the build folder after building the "levels" target.
#include <OgreCamera.h>
#include <OgreSceneManager.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "BuildPaths.h"
#include "app/SoundManager.h"
#include "app/StateContext.h"
#include "gameplay/HeadlessPlay.h"
#include "platform/UserDataFolder.h"
#include "support/HeadlessOgre.h"
#include "support/NullGui.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int main() {
    // A data folder of its own: never the player's levels.
    const std::string data = std::string(BW_BINARY_DIR) + "/bench-data";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    createUserDataFolders();
    bwtest::NullGui::instance().loadGameSkin();
    SoundManager sound;
    sound.Initialize(SoundOutput::Silent);

    const char* const levels[] = {"TutorialLevel", "TowerLevel", "CavernsLevel"};
    std::printf("Headless play at 60 frames per second (game seconds per wall-clock second):\n");
    for (const char* name : levels) {
        const fs::path built = fs::path(BW_BINARY_DIR) / "levels" / (std::string(name) + ".level");
        const std::string script =
            std::string(BW_SOURCE_DIR) + "/tests/ingame/playthroughs/" + name + ".txt";
        if (!fs::exists(built) || !fs::exists(script)) {
            std::fprintf(stderr, "%s: no built level or no script\n", name);
            return 1;
        }
        fs::copy_file(built, getLevelsFolder() + built.filename().string(),
                      fs::copy_options::overwrite_existing);
        Ogre::SceneManager* scene = bwtest::HeadlessOgre::instance().createSceneManager();
        StateContext context;
        context.sceneManager = scene;
        context.camera = scene->createCamera("Default Camera");
        context.guiSystem = &bwtest::NullGui::instance().system();
        context.soundManager = &sound;
        PlaySettings settings;
        settings.closeSigns = true;
        std::ostringstream log;
        const auto start = Clock::now();
        const PlayResult result = playHeadless(context, built.filename().string(),
                                               PlayScript::load(script), settings, log);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double game = result.frames * double(settings.frameTime);
        std::printf("%-14s %6.2f game s in %6.3f wall s: %6.1f times real time (%s)\n", name, game,
                    wall, game / wall, PlayResult::reasonName(result.reason));
        bwtest::HeadlessOgre::instance().destroySceneManager(scene);
    }
    return 0;
}
