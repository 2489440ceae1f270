/*
 * Implements a level: its editable properties, its name-keyed map of elements, its high scores,
 * and loading from and saving to an XML archive file. Copying clones every element, so a copy
 * never shares elements with its source. The copy does share the scene, physics and sound
 * pointers. setEnvironment, setBuilt and linkControllers each pass the level's state on to every
 * element in name order. load reads through a raw pointer because the archive creates the Level
 * itself, and it takes ownership only after the read succeeds.
 */
#include "model/Level.h"

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <stdexcept>

#include "model/ArchiveFile.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/ValidationException.h"

Level::Level() = default;

// Copies the bases, then leaves all members to operator=, so the element cloning lives in one
// place.
Level::Level(const Level& other) : boost::signals2::trackable(other), HasProperties(other) {
    *this = other;
}

Level& Level::operator=(const Level& other) {
    if (this == &other) return *this;
    mFilename = other.mFilename;
    mMusicFilename = other.mMusicFilename;
    mHighScores = other.mHighScores;
    mDeathHeight = other.mDeathHeight;
    mParTime = other.mParTime;
    mSceneManager = other.mSceneManager;
    mWorld = other.mWorld;
    mSoundManager = other.mSoundManager;
    // The clones are built in a separate map and swapped in at the end, so a throwing clone leaves
    // the target's old elements in place.
    ElementMap copies;
    for (const auto& entry : other.mElements) {
        copies[entry.first] = ElementPtr(entry.second->clone());
    }
    mElements.swap(copies);
    return *this;
}

Level::~Level() = default;

std::string Level::getName() const {
    // The file name without its extension's last three characters.
    return mFilename.size() > 3 ? mFilename.substr(0, mFilename.size() - 3) : std::string();
}

std::string Level::getPropertiesTitle() const {
    return "Level Properties";
}

void Level::setProperty(const std::string& name, const std::string& value) {
    if (name == "Filename") {
        mFilename = value;
    } else if (name == "MusicFilename") {
        mMusicFilename = value;
    } else if (name == "DeathHeight") {
        mDeathHeight = propertytext::toFloat(value);
    } else if (name == "ParTime") {
        const float seconds = propertytext::toFloat(value);
        // Written as a negated comparison so that a NaN result is refused along with any negative
        // value; "0" is accepted.
        if (!(seconds >= 0)) throw ValidationException(name, value);
        mParTime = seconds;
    } else {
        // A level has no base class to fall back to, so any other property name is an error.
        throw ValidationException(name, value);
    }
}

PropertyMap Level::getProperties() const {
    PropertyMap properties;
    properties["Filename"] = mFilename;
    properties["MusicFilename"] = mMusicFilename;
    properties["DeathHeight"] = propertytext::fromFloat(mDeathHeight);
    properties["ParTime"] = propertytext::fromFloat(mParTime);
    return properties;
}

LevelElement& Level::getElement(const std::string& name) const {
    auto it = mElements.find(name);
    if (it == mElements.end()) {
        throw std::invalid_argument("The level '" + mFilename + "' has no element '" + name + "'");
    }
    return *it->second;
}

bool Level::hasElement(const std::string& name) const {
    return mElements.count(name) != 0;
}

void Level::addElement(const ElementPtr& element) {
    // Keyed by the element's current name; adding a second element with the same name replaces the
    // first in the map.
    mElements[element->getName()] = element;
}

void Level::renameElement(const std::string& oldName, const std::string& newName) {
    auto it = mElements.find(oldName);
    // A missing or unchanged name does nothing. If newName is already taken, that element is
    // dropped from the map in favour of the renamed one.
    if (it == mElements.end() || oldName == newName) return;
    ElementPtr element = it->second;
    mElements.erase(it);
    // Only the map key changes; the element's own name is not touched here.
    mElements[newName] = element;
}

void Level::removeElement(LevelElement& element) {
    auto it = mElements.find(element.getName());
    // Only the element itself, never another of the same name.
    if (it != mElements.end() && it->second.get() == &element) mElements.erase(it);
}

void Level::setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                           SoundManager* soundManager) {
    mSceneManager = sceneManager;
    mWorld = world;
    mSoundManager = soundManager;
    for (auto& entry : mElements) entry.second->setEnvironment(sceneManager, world, soundManager);
}

void Level::setBuilt(bool built) {
    for (auto& entry : mElements) entry.second->setBuilt(built);
}

void Level::linkControllers() {
    for (auto& entry : mElements) entry.second->linkController(mElements);
}

void Level::addHighScore(const std::string& playerName, const Time& time) {
    mHighScores.push_back(HighScore(playerName, time));
    // Ascending by Elapsed, so the fastest time comes first; std::sort is not stable, so equal
    // times may end up in any order.
    std::sort(mHighScores.begin(), mHighScores.end(), [](const HighScore& a, const HighScore& b) {
        return a.second.Elapsed < b.second.Elapsed;
    });
}

std::unique_ptr<Level> Level::load(const std::string& path) {
    Level* level = nullptr;
    storedpointer::BeingRead<Level> beingRead(level);
    try {
        loadFromFile(path, "Level", level);
    } catch (...) {
        // The archive library hands over the level before reading it: a
        // damaged file leaves a half-read level here.
        delete level;
        throw;
    }
    std::unique_ptr<Level> owned(level);
    // A read that raises no error but yields a null level still fails, with an ArchiveFileError
    // naming the path.
    if (!owned) throw ArchiveFileError(path, archivefile::readFailure(path, "it holds no level"));
    return owned;
}

void Level::save(const std::string& path) const {
    // Saved through a pointer so that the archive holds the same pointer form that load reads
    // back.
    const Level* self = this;
    saveToFile(path, "Level", self);
}

template <class Archive>
void Level::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    // Files at version 0 carry no ParTime entry, so for them the par time keeps its initial value.
    checkClassVersion(version, "Level", 1);
    ar& make_nvp("Filename", mFilename);
    ar& make_nvp("MusicFilename", mMusicFilename);
    ar& make_nvp("Elements", mElements);
    ar& make_nvp("HighScores", mHighScores);
    ar& make_nvp("DeathHeight", mDeathHeight);
    if (version >= 1) ar& make_nvp("ParTime", mParTime);
    if (Archive::is_loading::value) {
        // A damaged file may hold an empty element pointer: drop it.
        for (auto it = mElements.begin(); it != mElements.end();) {
            // erase returns the following iterator, so the loop advances in both branches without
            // using an invalidated one.
            it = it->second ? std::next(it) : mElements.erase(it);
        }
    }
}

template void Level::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Level::serialize(boost::archive::xml_iarchive&, const unsigned int);
