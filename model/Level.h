// One playable map: its elements by name, its file name, music, the height
// below which the player dies, and its table of best times. Stored as the
// single item "Level" of a level file.
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/version.hpp>
#include <boost/signals2/trackable.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/HasProperties.h"
#include "model/Pointers.h"
#include "model/Time.h"

namespace Ogre {
class SceneManager;
}
namespace Physics {
class World;
}
class SoundManager;

typedef std::map<std::string, ElementPtr> ElementMap;

class Level : public boost::signals2::trackable, public HasProperties {
public:
    Level();
    // Copies names, best times, death height and environment; the elements
    // are clones, so the copy shares no element with the source.
    Level(const Level& other);
    Level& operator=(const Level& other);
    virtual ~Level();

    // HasProperties: "Filename", "MusicFilename", "DeathHeight", "ParTime". Unknown
    // names raise ValidationException; a bad number boost::bad_lexical_cast.
    std::string getName() const override;
    std::string getPropertiesTitle() const override;
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    std::string getFilename() const { return mFilename; }
    void setFilename(const std::string& filename) { mFilename = filename; }
    std::string getMusicFilename() const { return mMusicFilename; }
    void setMusicFilename(const std::string& filename) { mMusicFilename = filename; }
    float getDeathHeight() const { return mDeathHeight; }
    void setDeathHeight(float height) { mDeathHeight = height; }
    // Seconds a good run takes, shown as the time to beat before anyone has
    // finished the level; 0 when the level has none.
    float getParTime() const { return mParTime; }
    void setParTime(float seconds) { mParTime = seconds; }

    // The element of that name; throws std::invalid_argument naming it when
    // there is none (check with hasElement).
    LevelElement& getElement(const std::string& name) const;
    bool hasElement(const std::string& name) const;
    const ElementMap& getElements() const { return mElements; }
    // Stores the element under its current name, replacing any of that name.
    void addElement(const ElementPtr& element);
    // Moves the element stored under oldName to newName (replacing any there).
    void renameElement(const std::string& oldName, const std::string& newName);
    void removeElement(LevelElement& element);

    // Hands the scene, physics world and sound manager to every element.
    void setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                        SoundManager* soundManager);
    // Builds or unbuilds every element (a level is stored unbuilt).
    void setBuilt(bool built);
    // Lets every controller look its targets up by name.
    void linkControllers();

    // Appends the entry and sorts the table by time, shortest first.
    void addHighScore(const std::string& playerName, const Time& time);
    const std::vector<HighScore>& getHighScores() const { return mHighScores; }

    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    Physics::World* getWorld() const { return mWorld; }
    SoundManager* getSoundManager() const { return mSoundManager; }

    // Level files. Reading refuses a damaged file with ArchiveFileError
    // naming it; writing is atomic (the old file stays if it fails) and
    // requires every element to be unbuilt.
    static std::unique_ptr<Level> load(const std::string& path);
    void save(const std::string& path) const;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    std::string mFilename = "untitled.level";
    std::string mMusicFilename;
    ElementMap mElements;
    std::vector<HighScore> mHighScores;
    float mDeathHeight = -50;
    float mParTime = 0;
    Ogre::SceneManager* mSceneManager = nullptr;
    Physics::World* mWorld = nullptr;
    SoundManager* mSoundManager = nullptr;
};

// Version 1 added "ParTime"; files of version 0 still load, with no par time.
BOOST_CLASS_VERSION(Level, 1)
