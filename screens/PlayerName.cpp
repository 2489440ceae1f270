#include "screens/PlayerName.h"

#include "model/Game.h"

std::string playerNameRefusal(const std::string& name) {
    if (name.empty()) return "Please enter a player name.";
    // The saved game decides which names it can store.
    const std::string fault = Game::findPlayerNameFault(name);
    if (fault.empty()) return std::string();
    return "This player name cannot be used: " + fault + ".";
}
