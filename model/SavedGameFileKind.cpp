// Saved games ("<name>.sav"), made known to the file tools.
#include <ostream>

#include "elements/Pickup.h"
#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"
#include "model/Game.h"
#include "model/LevelElementController.h"

namespace {

void checkSavedGame(const std::string& path) {
    Game::load(path);
}

void showSavedGame(const std::string& path, std::ostream& out) {
    const Game game = Game::load(path);
    out << "Player: " << game.getPlayerName() << "\n"
        << "Level: " << game.getCurrentLevelFilename() << "\n"
        << "Collectables: " << game.getCollectables().size() << "\n";
    for (const boost::shared_ptr<Pickup>& pickup : game.getCollectables()) {
        const LevelElement& element = *pickup;
        out << "  " << element.getName();
        if (const ControllerPtr& controller = element.getController()) {
            const PropertyMap properties = controller->getProperties();
            const auto effect = properties.find("Effect");
            if (effect != properties.end()) out << "  " << effect->second;
        }
        out << "\n";
    }
}

// Written where it was read, whatever the player's name says: the tool
// never moves a file.
void rewriteSavedGame(const std::string& path) {
    saveToFile(path, "Game", Game::load(path));
}

ArchiveFileKindRegistration gSavedGames({"saved game", ".sav", checkSavedGame, showSavedGame,
                                         rewriteSavedGame});

}  // namespace
