/*
 * Keeps a receiver's colour list, sounds and colour badge, and converts colours to and from words
 * for properties and saved files. The colour constructor gives each new receiver its controller,
 * which reacts to beam hits and calls showLit. The badge exists only while the receiver is built
 * and, once made, shows the last lit state. setProperty and serialize both refuse colours outside
 * the three beam colours.
 */
#include "elements/LaserReceiver.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include "elements/ColourMark.h"
#include "elements/LaserReceiverController.h"
#include "model/IRepresentation.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"

namespace {
const int colourCount = 3;
}  // namespace

LaserReceiver::LaserReceiver(LaserBeam::Colour colour) : mRespondsTo(1, colour) {
    setController(ControllerPtr(new LaserReceiverController(*this)));
}

// Unlike the colour constructor, this makes no controller; clone then calls cloneControllerFrom.
// The copy starts with no badge and unlit.
LaserReceiver::LaserReceiver(const LaserReceiver& other)
    : LevelElement(other),
      mRespondsTo(other.mRespondsTo),
      mActivatedSound(other.mActivatedSound),
      mDeactivatedSound(other.mDeactivatedSound) {}

LaserReceiver::~LaserReceiver() {
    destroyMark();
}

// The badge is dropped before the element is unbuilt and made only after it is built, since
// createMark needs the scene manager and the representation's node. The !mMark test keeps a second
// setBuilt(true) from replacing the badge.
void LaserReceiver::setBuilt(bool built) {
    if (!built) destroyMark();
    LevelElement::setBuilt(built);
    if (built && !mMark) createMark();
}

void LaserReceiver::createMark() {
    Ogre::SceneManager* scene = getSceneManager();
    Ogre::SceneNode* node = getRepresentation()->getNode();
    // Without a scene, a node or any colour there is no badge; with several colours the badge
    // shows only the first.
    if (!scene || !node || mRespondsTo.empty()) return;
    // Colour is never the only cue: each colour's badge has its own shape.
    mMark.reset(new ColourMark(*scene, *node, mRespondsTo.front(), Ogre::Vector3::ZERO, getName()));
    // Applies a lit state that was set while there was no badge.
    showLit(mShownLit);
}

void LaserReceiver::destroyMark() {
    mMark.reset();
}

Ogre::Entity* LaserReceiver::getMark() const {
    return mMark ? mMark->entity() : nullptr;
}

// The state is kept even when there is no badge, so a badge made later shows it.
void LaserReceiver::showLit(bool lit) {
    mShownLit = lit;
    if (mMark && !mRespondsTo.empty()) mMark->show(mRespondsTo.front(), lit);
}

LevelElement* LaserReceiver::clone() const {
    LaserReceiver* copy = new LaserReceiver(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void LaserReceiver::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

bool LaserReceiver::respondsTo(LaserBeam::Colour colour) const {
    return std::find(mRespondsTo.begin(), mRespondsTo.end(), colour) != mRespondsTo.end();
}

LaserReceiverController* LaserReceiver::getReceiverController() const {
    return dynamic_cast<LaserReceiverController*>(getController().get());
}

std::string LaserReceiver::colourName(int colour) {
    // Anything outside 0 to 2 gives an empty word, as colourName(3) and colourName(-1) do;
    // serialize relies on this to reject stray colours.
    if (colour < 0 || colour >= colourCount) return "";
    return LaserBeam::colourWord(static_cast<LaserBeam::Colour>(colour));
}

int LaserReceiver::parseColour(const std::string& word) {
    for (int colour = 0; colour < colourCount; ++colour) {
        // Words are compared with ==, so a word that differs from colourWord's in case does not
        // match.
        if (word == colourName(colour)) return colour;
    }
    return -1;
}

void LaserReceiver::setProperty(const std::string& name, const std::string& value) {
    if (name == "RespondsTo") {
        // Every word is read before the list changes.
        std::vector<LaserBeam::Colour> colours;
        for (const std::string& word : LaserReceiverController::splitWords(value)) {
            const int colour = parseColour(word);
            // One bad word throws before mRespondsTo is touched. An empty value makes an empty
            // list, after which the receiver responds to nothing.
            if (colour < 0) throw ValidationException(name, value);
            colours.push_back(static_cast<LaserBeam::Colour>(colour));
        }
        mRespondsTo = colours;
    } else if (name == "ActivatedSound") {
        mActivatedSound = value;
    } else if (name == "DeactivatedSound") {
        mDeactivatedSound = value;
    } else {
        LevelElement::setProperty(name, value);
    }
}

PropertyMap LaserReceiver::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    std::string colours;
    // Each word is followed by a semicolon, so an empty list gives an empty string; splitWords
    // reads either form back unchanged.
    for (LaserBeam::Colour colour : mRespondsTo) colours += colourName(colour) + ";";
    properties["RespondsTo"] = colours;
    properties["ActivatedSound"] = mActivatedSound;
    properties["DeactivatedSound"] = mDeactivatedSound;
    return properties;
}

template <class Archive>
void LaserReceiver::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LaserReceiver");
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("RespondsTo", mRespondsTo);
    ar& make_nvp("ActivatedSound", mActivatedSound);
    ar& make_nvp("DeactivatedSound", mDeactivatedSound);
    if (Archive::is_loading::value) {
        // Colours this game has no beams of would never light it.
        for (LaserBeam::Colour colour : mRespondsTo) {
            if (colourName(colour).empty()) {
                throw boost::archive::archive_exception(
                    boost::archive::archive_exception::other_exception,
                    "a receiver responds to a colour that is none of the three");
            }
        }
    }
}

template void LaserReceiver::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LaserReceiver::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserReceiver)
