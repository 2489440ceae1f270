/*
 * Implements saved progress: checks that a player name can serve as a file name, builds the save
 * path, and writes and reads the game as an XML archive. The constructor, getSavePath and load
 * each run findPlayerNameFault, so a bad name is refused whether it comes from a caller or from a
 * file. Serialisation is split. save copies the pickups into a list of element pointers. load
 * reads that list back and checks every entry is a Pickup before narrowing it.
 */
#include "model/Game.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <filesystem>

#include "elements/Pickup.h"
#include "model/ArchiveFile.h"
#include "model/Serialization.h"
#include "platform/UserDataFolder.h"

// The pickups are stored through their element base: the archive names each
// one's class ("Pickup"), so the file is the same, and the saved game does not
// depend on the element classes' own code.

namespace {
// With ".sav" this is the longest file name the file systems allow.
const std::size_t maxNameLength = 251;
}  // namespace

InvalidPlayerNameError::InvalidPlayerNameError(const std::string& name, const std::string& reason)
    : std::invalid_argument("The player name '" + name + "' cannot be used: " + reason),
      mName(name) {}

Game::Game(const std::string& currentLevelFilename, const std::string& playerName)
    : mCurrentLevelFilename(currentLevelFilename), mPlayerName(playerName) {
    const std::string fault = findPlayerNameFault(playerName);
    if (!fault.empty()) throw InvalidPlayerNameError(playerName, fault);
}

void Game::addCollectable(Pickup& pickup) {
    // Stores the element's own shared pointer narrowed to Pickup, so the game shares ownership of
    // that pickup instead of holding a copy.
    mCollectables.push_back(boost::static_pointer_cast<Pickup>(pickup.getElementPtr()));
}

std::string Game::findPlayerNameFault(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (name == "." || name == "..") return "it names a folder";
    // Counted in bytes: a 251-byte name passes and gives a 255-byte file name with ".sav", while
    // 252 bytes fails.
    if (name.size() > maxNameLength) return "it is too long";
    for (const char c : name) {
        if (c == '/' || c == '\\') return "it contains a path separator";
        const unsigned char u = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are refused; bytes of 0x80 and above pass, so multi-byte UTF-8
        // names are kept.
        if (u < 0x20 || u == 0x7F) return "it contains a control character";
    }
    // The empty string means no fault; every caller tests fault.empty().
    return "";
}

std::string Game::getSavePath(const std::string& playerName) {
    const std::string fault = findPlayerNameFault(playerName);
    if (!fault.empty()) throw InvalidPlayerNameError(playerName, fault);
    return getSavesFolder() + playerName + ".sav";
}

void Game::save() const {
    const std::string path = getSavePath(mPlayerName);
    std::error_code ignored;
    // A failure to make the folder is not thrown here; only saveToFile's outcome reaches the
    // caller.
    std::filesystem::create_directories(getSavesFolder(), ignored);
    saveToFile(path, "Game", *this);
}

Game Game::load(const std::string& path) {
    Game game;
    loadFromFile(path, "Game", game);
    // A file can hold any name, so the name read back gets the same check as one passed to the
    // constructor, and a bad one is reported as a file error naming the path.
    const std::string fault = findPlayerNameFault(game.mPlayerName);
    if (!fault.empty()) {
        throw ArchiveFileError(path,
                               "The saved game '" + path + "' has a bad player name: " + fault);
    }
    return game;
}

template <class Archive>
void Game::save(Archive& ar, const unsigned int) const {
    using boost::serialization::make_nvp;
    // Written as std::list<ElementPtr> because load reads exactly that type back; the two must
    // stay in step.
    const std::list<ElementPtr> items(mCollectables.begin(), mCollectables.end());
    ar << make_nvp("CurrentLevelFilename", mCurrentLevelFilename);
    ar << make_nvp("PlayerName", mPlayerName);
    ar << make_nvp("Collectables", items);
}

template <class Archive>
void Game::load(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "Game");
    std::list<ElementPtr> items;
    ar >> make_nvp("CurrentLevelFilename", mCurrentLevelFilename);
    ar >> make_nvp("PlayerName", mPlayerName);
    ar >> make_nvp("Collectables", items);
    // The old pickups are dropped only after all three fields have been read from the archive.
    mCollectables.clear();
    for (const ElementPtr& item : items) {
        // A null entry or any other class, for example a file whose list holds some other element,
        // aborts the load; the static cast below relies on this check.
        if (!item || item->getTypeName() != "Pickup") {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a saved game's collectables hold something other than a pickup");
        }
        mCollectables.push_back(boost::static_pointer_cast<Pickup>(item));
    }
}

template void Game::save(boost::archive::xml_oarchive&, const unsigned int) const;
template void Game::load(boost::archive::xml_iarchive&, const unsigned int);
