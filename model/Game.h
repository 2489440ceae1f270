// One player's saved progress: the level they are on, the name they play
// under, and the pickups they carry from level to level. One save file per
// player name, "<name>.sav" in the saves folder.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <list>
#include <stdexcept>
#include <string>

class Pickup;

// A player name that cannot be a save file's name.
class InvalidPlayerNameError : public std::invalid_argument {
public:
    InvalidPlayerNameError(const std::string& name, const std::string& reason);
    const std::string& getPlayerName() const { return mName; }

private:
    std::string mName;
};

class Game {
public:
    typedef std::list<boost::shared_ptr<Pickup>> Collectables;

    // An empty game, filled by loading.
    Game() = default;
    // Throws InvalidPlayerNameError for a name that cannot be a file name.
    Game(const std::string& currentLevelFilename, const std::string& playerName);
    Game(const Game& other) = default;
    Game& operator=(const Game& other) = default;
    virtual ~Game() = default;

    std::string getCurrentLevelFilename() const { return mCurrentLevelFilename; }
    void setCurrentLevelFilename(const std::string& filename) { mCurrentLevelFilename = filename; }
    std::string getPlayerName() const { return mPlayerName; }
    const Collectables& getCollectables() const { return mCollectables; }
    // Appends the pickup's own shared pointer (it must be held by one).
    void addCollectable(Pickup& pickup);

    // "" when the name can be a save file's name, otherwise why not: empty,
    // "." or "..", a path separator, a control character, or too long.
    static std::string findPlayerNameFault(const std::string& name);
    // The save file of that player: saves folder + name + ".sav". Throws
    // InvalidPlayerNameError for a bad name, so no save lands elsewhere.
    static std::string getSavePath(const std::string& playerName);

    // Writes the game to getSavePath(player name), replacing the old save
    // only once the new one is complete; makes the saves folder if missing.
    // Throws InvalidPlayerNameError or ArchiveFileError.
    void save() const;
    // Reads a save file. Throws ArchiveFileError naming it when the file is
    // damaged, holds something other than pickups, or a bad player name.
    static Game load(const std::string& path);

private:
    friend class boost::serialization::access;
    template <class Archive>
    void save(Archive& ar, const unsigned int version) const;
    template <class Archive>
    void load(Archive& ar, const unsigned int version);
    BOOST_SERIALIZATION_SPLIT_MEMBER()

    std::string mCurrentLevelFilename;
    std::string mPlayerName;
    Collectables mCollectables;
};
