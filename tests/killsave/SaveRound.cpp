/*
 * Writes and reads back one round of saves: write(n) stores n in the saved game's level name, in a
 * best time added to a copy of the base level, in a prototype's Position_X and in a Use binding of
 * the options, and read() recovers each number through the game's own loaders. The fixed names tie
 * both sides together: the player name picks the save path, the runner name picks the best time,
 * and the prototype name picks the element file and the map key. A reader that finds no round
 * throws rather than leaving a field at -1.
 */
#include "SaveRound.h"

#include <boost/variant/get.hpp>
#include <stdexcept>

#include "app/GameOptions.h"
#include "app/OptionsFile.h"
#include "editor/Prototypes.h"
#include "model/Game.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "platform/UserDataFolder.h"

namespace saveround {

namespace {

const char* const playerName = "Kim";
const char* const runnerName = "RoundRunner";
const char* const prototypeName = "RoundCrate";

std::string roundLevelName(int n) {
    return "Round" + std::to_string(n) + ".level";
}

// The round in a saved game's level name "Round<n>.level".
int roundOfLevelName(const std::string& name) {
    const std::string prefix = "Round", suffix = ".level";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, 5, prefix) != 0) {
        throw std::runtime_error("the saved game names the level '" + name + "'");
    }
    return std::stoi(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

ElementPtr makePrototype(int n) {
    const PrototypeMap builtIn = prototypes::builtIn();
    if (builtIn.empty()) throw std::runtime_error("there are no built-in prototypes");
    // Clones the first built-in prototype in map order, renames it and uses its Position_X to
    // carry n.
    ElementPtr element(builtIn.begin()->second->clone());
    element->setProperty("Name", prototypeName);
    element->setProperty("Position_X", std::to_string(n));
    return element;
}

}  // namespace

std::string levelPath() {
    return getLevelsFolder() + "RoundLevel.level";
}

std::string optionsPath() {
    return getUserDataFolder() + "options.cfg";
}

std::string prototypePath() {
    return getElementsFolder() + prototypeName + ".element";
}

std::string savePath() {
    return Game::getSavePath(playerName);
}

void write(int n, const Level& base) {
    Game game(roundLevelName(n), playerName);
    game.save();

    // The copy keeps base unchanged, so every round adds one best time to the same starting level.
    Level level(base);
    level.addHighScore(runnerName, Time(static_cast<float>(n)));
    level.save(levelPath());

    PrototypeMap one;
    one[prototypeName] = makePrototype(n);
    // The one-prototype map must come back as exactly one written element.
    if (prototypes::writeFolder(one, getElementsFolder()) != 1) {
        throw std::runtime_error("the prototype was not written");
    }

    GameOptions options;
    options.addBinding(GameOptions::Use, GameOptions::Binding(n));
    saveOptionsFile(optionsPath(), options);
}

Found read() {
    Found found;
    found.game = roundOfLevelName(Game::load(savePath()).getCurrentLevelFilename());

    const std::unique_ptr<Level> level = Level::load(levelPath());
    for (const auto& score : level->getHighScores()) {
        // Elapsed was written as n in write, so casting it back gives the round; if several times
        // carry the runner's name, the last one wins.
        if (score.first == runnerName) found.level = static_cast<int>(score.second.Elapsed);
    }
    if (found.level < 0) throw std::runtime_error("the level holds no time of the round");

    const PrototypeMap loaded = prototypes::loadFolder(getElementsFolder());
    const auto prototype = loaded.find(prototypeName);
    if (prototype == loaded.end()) throw std::runtime_error("the prototype could not be read");
    found.prototype = std::stoi(prototype->second->getProperties().at("Position_X"));

    GameOptions options;
    const OptionsLoadResult result = loadOptionsFile(optionsPath(), options);
    if (!result.ok) throw std::runtime_error(result.message);
    for (const GameOptions::Binding& binding : options.getBindings(GameOptions::Use)) {
        // Bindings that do not hold an int are skipped; the last int binding wins.
        if (const int* button = boost::get<int>(&binding)) found.options = *button;
    }
    if (found.options < 0) throw std::runtime_error("the options hold no round");
    return found;
}

}  // namespace saveround
