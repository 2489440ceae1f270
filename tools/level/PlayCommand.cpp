/*
 * Implements the play command in two stages. First, parseOptions turns the words into a
 * PlayOptions and the script and level are loaded; any failure here gives status 1, and usage
 * mistakes also print the usage lines. Second, a throw-away data folder is made and the level,
 * with the next levels its exits name, is copied into its levels folder. Then a headless engine, a
 * headless GUI and a silent sound manager are wired into a StateContext, and playHeadless runs the
 * level by its file name.
 */
#include "tools/level/PlayCommand.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>

#include "BuildPaths.h"
#include "app/SoundManager.h"
#include "app/StateContext.h"
#include "gameplay/HeadlessPlay.h"
#include "gameplay/PlayScript.h"
#include "model/Exit.h"
#include "model/Level.h"
#include "platform/HeadlessEngine.h"
#include "platform/HeadlessGui.h"
#include "platform/UserDataFolder.h"

namespace fs = std::filesystem;

const char* const PlayUsage =
    "       brindlewick-level play LEVEL [--script FILE] [--seconds S] [--fps N]\n"
    "                              [--close-signs] [--trace NAME[,NAME...]] [--every K]\n";

namespace {

// level stays empty until the first word that is not an option. settings start from PlaySettings'
// defaults, and each option overrides one field.
struct PlayOptions {
    std::string level;
    std::string script;
    PlaySettings settings;
};

// Separates command-line mistakes, which also print the usage lines, from failures to load files,
// which print only their message.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole text must parse: stod stops at the first bad character, so used must reach the end.
// "3x", "", "inf", "0" and "-1" all reach the throw below. Exceptions from stod itself are
// swallowed, so every bad value gets the same message.
double positiveNumber(const std::string& option, const std::string& text) {
    try {
        std::size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && std::isfinite(value) && value > 0) return value;
    } catch (const std::exception&) {
    }
    throw UsageError(option + " needs a number above 0, not \"" + text + "\"");
}

// Accepts whole numbers from 1 to 100000. "30" gives 30, while "2.5" and "1e6" are rejected. "1e3"
// is accepted as 1000, because it parses to a whole value.
long positiveWhole(const std::string& option, const std::string& text) {
    const double value = positiveNumber(option, text);
    if (value != std::floor(value) || value > 100000)
        throw UsageError(option + " needs a whole number from 1 to 100000, not \"" + text + "\"");
    return static_cast<long>(value);
}

PlayOptions parseOptions(const std::vector<std::string>& arguments) {
    PlayOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Returns the word after the option and advances i past it, so the loop's ++i moves on to
        // the next option. An option standing last with no value is a usage error.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw UsageError(word + " needs a value");
            return arguments[++i];
        };
        if (word == "--script") {
            options.script = value();
        } else if (word == "--seconds") {
            options.settings.longestSeconds = positiveNumber(word, value());
        } else if (word == "--fps") {
            // For example, "--fps 60" sets a frame time of 1/60 s, about 0.0167.
            options.settings.frameTime = 1.0f / static_cast<float>(positiveWhole(word, value()));
        } else if (word == "--close-signs") {
            options.settings.closeSigns = true;
        } else if (word == "--trace") {
            std::string names = value();
            // The condition start <= size makes a trailing comma yield one more, empty, name,
            // which fails. For "a,b" the loop gives "a", then "b"; after "b", comma is clamped to
            // size, so start becomes size + 1 and the loop ends. An empty value, "a,,b" and ",a"
            // all fail.
            for (std::size_t start = 0; start <= names.size();) {
                const std::size_t comma = std::min(names.find(',', start), names.size());
                const std::string name = names.substr(start, comma - start);
                if (name.empty()) throw UsageError("--trace: an empty name in \"" + names + "\"");
                options.settings.traced.push_back(name);
                start = comma + 1;
            }
        } else if (word == "--every") {
            options.settings.traceEvery = static_cast<int>(positiveWhole(word, value()));
        } else if (word.compare(0, 2, "--") == 0) {
            throw UsageError("unknown option " + word);
        } else if (options.level.empty()) {
            options.level = word;
        } else {
            throw UsageError("one level at a time (\"" + options.level + "\" and \"" + word +
                             "\")");
        }
    }
    if (options.level.empty()) throw UsageError("no level file given");
    return options;
}

// A data folder of the run's own, removed with everything in it at the end.
class ThrowAwayDataFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so the pattern must be a writable
    // string. It is stored in mFolder only after mkdtemp succeeds.
    ThrowAwayDataFolder() {
        std::string pattern = (fs::temp_directory_path() / "brindlewick-play-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a folder to play in under " +
                                     fs::temp_directory_path().string());
        mFolder = pattern;
        // Everything the game writes goes below its data folder.
        ::setenv("XDG_DATA_HOME", mFolder.c_str(), 1);
        createUserDataFolders();
    }
    // The error_code overload keeps remove_all from throwing inside a destructor. A folder that
    // cannot be removed is left behind without a message.
    ~ThrowAwayDataFolder() {
        std::error_code ignored;
        fs::remove_all(mFolder, ignored);
    }
    const std::string& path() const { return mFolder; }

private:
    std::string mFolder;
};

// The level and the levels its exits lead to, copied into the levels folder.
void copyLevels(const std::string& levelPath, const Level& level) {
    // The chosen level is always overwritten. A next level is copied only when it sits beside the
    // source file and the levels folder has no file of that name yet.
    const fs::path source(levelPath);
    const fs::path levels(getLevelsFolder());
    fs::copy_file(source, levels / source.filename(), fs::copy_options::overwrite_existing);
    for (const auto& entry : level.getElements()) {
        const auto* exit = dynamic_cast<const Exit*>(entry.second.get());
        // The game looks for next levels in the levels folder itself.
        const std::string name = exit ? exit->getNextLevelFilename() : "";
        // Skips elements that are not exits, exits with no next level and next-level names that
        // contain a '/'.
        if (name.empty() || name.find('/') != std::string::npos) continue;
        const fs::path next = source.parent_path() / name;
        if (fs::is_regular_file(next) && !fs::exists(levels / name))
            fs::copy_file(next, levels / name);
    }
}

}  // namespace

int runPlayCommand(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    // Declared outside the first try, so the second stage can use what was parsed and loaded.
    PlayOptions options;
    PlayScript script;
    std::unique_ptr<Level> level;
    try {
        options = parseOptions(arguments);
        if (!options.script.empty()) script = PlayScript::load(options.script);
        // Checked before loading, so a missing file gets this short message instead of whatever
        // Level::load would throw.
        if (!fs::is_regular_file(options.level)) {
            err << options.level << ": no such level file\n";
            return 1;
        }
        level = Level::load(options.level);
    } catch (const UsageError& e) {
        err << "brindlewick-level play: " << e.what() << "\nusage:\n" << PlayUsage;
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }

    try {
        // As the first local in this block, the folder is destroyed after sound and context. An
        // exception also leaves the block, so the folder is removed after a failed run as well.
        ThrowAwayDataFolder data;
        copyLevels(options.level, *level);
        const std::string logs = data.path() + "/";
        HeadlessEngine& engine =
            HeadlessEngine::start(logs + "Ogre.log", HeadlessEngine::mediaFolders(BW_MEDIA_DIR));
        StateContext context;
        context.guiSystem = &HeadlessGui::start(
            logs + "CEGUI.log", HeadlessGui::searchFolders(BW_MEDIA_DIR, BW_CEGUI_DATA_DIR));
        HeadlessGui::loadGameSkin();
        SoundManager sound;
        sound.Initialize(SoundOutput::Silent);
        context.soundManager = &sound;
        context.sceneManager = engine.createSceneManager();
        context.camera = context.sceneManager->createCamera("Default Camera");
        const PlayResult result = playHeadless(context, fs::path(options.level).filename().string(),
                                               script, options.settings, out);
        // Reached only when playHeadless returns; if it throws, this call is skipped.
        engine.destroySceneManager(context.sceneManager);
        return result.asAsked ? 0 : 2;
    } catch (const std::exception& e) {
        err << options.level << ": " << e.what() << "\n";
        return 1;
    }
}
