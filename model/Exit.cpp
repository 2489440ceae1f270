/*
 * Gives the exit its cloning, collision hand-off, editable properties and XML serialisation. It
 * handles two strings here, the next level's file name and the sound played when the player
 * reaches it. Every other property name falls through to LevelElement. serialize is instantiated
 * only for the XML input and output archives and writes the LevelElement part before the two
 * strings.
 */
#include "model/Exit.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "model/Serialization.h"

Exit::Exit(const std::string& nextLevelFilename) : mNextLevelFilename(nextLevelFilename) {}

LevelElement* Exit::clone() const {
    Exit* copy = new Exit(*this);
    // After the defaulted member-wise copy, cloneControllerFrom is called with the source exit.
    copy->cloneControllerFrom(*this);
    return copy;
}

void Exit::collide(LevelElement& other) {
    // Hands over the other element together with this element typed as Exit.
    dispatchCollision(other, *this);
}

void Exit::setProperty(const std::string& name, const std::string& value) {
    if (name == "NextLevelFilename") {
        mNextLevelFilename = value;
    } else if (name == "PlayerReachedSound") {
        mPlayerReachedSound = value;
    } else {
        // Any name other than the two above is left to LevelElement to accept or reject.
        LevelElement::setProperty(name, value);
    }
}

PropertyMap Exit::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    properties["NextLevelFilename"] = mNextLevelFilename;
    properties["PlayerReachedSound"] = mPlayerReachedSound;
    return properties;
}

template <class Archive>
void Exit::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    // The version is checked before any field is read or written.
    checkClassVersion(version, "Exit");
    // Names and order here are the file format: loading reads in the same sequence, so reordering
    // them breaks existing files.
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("NextLevelFilename", mNextLevelFilename);
    ar& make_nvp("PlayerReachedSound", mPlayerReachedSound);
}

template void Exit::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Exit::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(Exit)
