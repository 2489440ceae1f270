/*
 * Runs a laser emitter: a switchable source that owns at most one beam and keeps it aimed along
 * its nozzle. toggle creates or drops the beam, casts it, plays a sound, updates the colour badge
 * and emits the switched signal. setBuilt and update keep the beam built and cast together with
 * the emitter. Any change of position or orientation re-aims the beam through the connected reaim.
 * A depth counter and a dying flag stop receivers lit by this emitter from switching it again
 * without end.
 */
#include "elements/LaserEmitter.h"

#include <OgreSceneNode.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <stdexcept>

#include "elements/ColourMark.h"
#include "elements/LaserEmitterController.h"
#include "elements/OneShotSound.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"

namespace {

const char* const EmitterMesh = "laser_emitter.mesh";
// Where the badge sits, in the emitter mesh's units: on the side of its body
// that faces the player, between the brass rings and the nozzle, half as big
// again as on a receiver (the badge mesh is centred 1.25 below and 1.26 in
// front of its own origin).
constexpr float MarkScale = 1.5f;
// Example with MarkScale 1.5: y = 1.25 × 1.5 = 1.875 and z = 1.95 − 1.26 × 1.5 = 0.06, with x
// fixed at 0.55.
const Ogre::Vector3 MarkOffset(0.55f, 1.25f * MarkScale, 1.95f - 1.26f * MarkScale);
// toggle refuses to run when 8 calls are already nested.
constexpr int MaxSwitchDepth = 8;

const char* emitterMaterial(LaserBeam::Colour colour) {
    switch (colour) {
        case LaserBeam::Red:
            return "Laser_Emitter_Red";
        case LaserBeam::Green:
            return "Laser_Emitter_Green";
        case LaserBeam::Blue:
            return "Laser_Emitter_Blue";
    }
    // No material for an unknown colour, so setColour keeps whatever material the look has.
    return nullptr;
}

}  // namespace

LaserEmitter::LaserEmitter() : LaserEmitter(LaserBeam::Red) {}

// Sets the controller and the re-aim connections before the look. No badge or beam exists until
// the emitter is built and, for the beam, switched on.
LaserEmitter::LaserEmitter(LaserBeam::Colour colour) {
    setController(ControllerPtr(new LaserEmitterController(*this)));
    connectReaim();
    getRepresentation()->setModelName(EmitterMesh);
    setColour(colour);
}

// Copies the colour, switch state, offset and sounds, but no beam or badge. The copy makes these
// itself when it is built, and it connects re-aiming to itself.
LaserEmitter::LaserEmitter(const LaserEmitter& other)
    : LevelElement(other),
      mColour(other.mColour),
      mIsActivated(other.mIsActivated),
      mBeamOffset(other.mBeamOffset),
      mTurnOnSound(other.mTurnOnSound),
      mTurnOffSound(other.mTurnOffSound) {
    connectReaim();
}

LaserEmitter::~LaserEmitter() {
    // What the dying beam struck may try to switch this emitter again.
    mDying = true;
    // The beam goes first: its destructor ends the hit, and anything that reacts by calling toggle
    // is turned away by mDying.
    mBeam.reset();
    mMark.reset();
}

LevelElement* LaserEmitter::clone() const {
    LaserEmitter* copy = new LaserEmitter(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void LaserEmitter::connectReaim() {
    using namespace boost::placeholders;
    // The raw this pointer is bound, so every position or orientation change of this element
    // re-aims the beam.
    connectPositionChanged(boost::bind(&LaserEmitter::reaim, this));
    connectOrientationChanged(boost::bind(&LaserEmitter::reaim, this));
}

void LaserEmitter::setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                                  SoundManager* soundManager) {
    LevelElement::setEnvironment(sceneManager, world, soundManager);
    // An existing beam gets the same environment, since it draws into the same scene.
    if (mBeam) mBeam->setEnvironment(sceneManager, world, soundManager);
}

void LaserEmitter::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

void LaserEmitter::setColour(LaserBeam::Colour colour) {
    mColour = colour;
    if (const char* material = emitterMaterial(colour)) {
        getRepresentation()->setMaterialName(material);
    }
    // A badge of another shape is made again.
    if (mMark) createMark();
}

Ogre::Entity* LaserEmitter::getMark() const {
    return mMark ? mMark->entity() : nullptr;
}

void LaserEmitter::createMark() {
    // The old badge is destroyed before the new one, which is made with the same name, is created.
    mMark.reset();
    Ogre::SceneNode* node = getRepresentation()->getNode();
    // With no scene manager or node, the emitter is left without a badge until it is built again.
    if (!getSceneManager() || !node) return;
    mMark.reset(
        new ColourMark(*getSceneManager(), *node, mColour, MarkOffset, getName(), MarkScale));
    showMark();
}

void LaserEmitter::showMark() {
    if (mMark) mMark->show(mColour, mIsActivated);
}

void LaserEmitter::setBeamOffset(const Ogre::Vector3& offset) {
    mBeamOffset = offset;
    // This uses the unrotated offset. The next reaim or update replaces it with the rotated
    // beamOrigin().
    if (mBeam) mBeam->setOrigin(getRepresentation()->getPosition() + offset);
}

Ogre::Vector3 LaserEmitter::beamOrigin() const {
    const IRepresentation& look = *getRepresentation();
    // The offset turns with the emitter. For example, an offset of (2, 0, 0) under a 90° turn
    // about Z lands at (0, 2, 0) from the position.
    return look.getPosition() + look.getOrientation() * mBeamOffset;
}

Ogre::Vector3 LaserEmitter::beamDirection() const {
    // An offset without X still sends the beam out of the nozzle (+X).
    const float along = mBeamOffset.x < 0 ? -1.0f : 1.0f;
    // For example, an offset of (−1, 0.5, 0) sends the beam along the turned −X axis; any offset
    // with X at 0 or above sends it along +X.
    return (getRepresentation()->getOrientation() * Ogre::Vector3(along, 0, 0)).normalisedCopy();
}

void LaserEmitter::createBeam() {
    // The new beam starts at depth 1 and unbuilt. The caller builds and casts it.
    mBeam = boost::make_shared<LaserBeam>(mColour, beamOrigin(), beamDirection());
    mBeam->setEnvironment(getSceneManager(), getWorld(), getSoundManager());
    mBeam->getRepresentation()->setName(getName() + "_Beam");
    mBeam->getRepresentation()->setPosition(getRepresentation()->getPosition() + mBeamOffset);
}

void LaserEmitter::reaim() {
    // Only an active emitter with a beam is re-aimed. setOriginAndDirection casts the beam if it
    // is built.
    if (mIsActivated && mBeam) mBeam->setOriginAndDirection(beamOrigin(), beamDirection());
}

void LaserEmitter::toggle() {
    // A receiver lit by this very emitter may switch it from inside the
    // switch (every start and end of the hit): past a few rounds the light
    // settles as it is instead of switching without end.
    if (mDying || mSwitchDepth >= MaxSwitchDepth) return;
    // What the new beam strikes may take this emitter out of the level: it
    // lives until the switch is done.
    const ElementPtr self = weak_from_this().lock();
    // Counts nested switches. The destructor lowers the count on every exit.
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(mSwitchDepth);
    // Example: a receiver that switches the emitter back at every hit start and end can nest 8
    // calls. A ninth returns at once, and the state stays as the eighth left it.
    mIsActivated = !mIsActivated;
    if (mIsActivated) {
        createBeam();
        if (isBuilt()) {
            // Held here: the first cast may reach a receiver that switches
            // this emitter off again.
            boost::shared_ptr<LaserBeam> beam = mBeam;
            beam->setBuilt(true);
            beam->castBeam(true);
            playSwitchSound(mTurnOnSound);
        }
    } else {
        // Dropping the beam runs its destructor, which tells what it struck that the hit ended.
        mBeam.reset();
        if (isBuilt()) playSwitchSound(mTurnOffSound);
    }
    // The badge and the signal follow the new state. Listeners hear of the switch only after the
    // beam is made or dropped.
    showMark();
    mSwitched(*this, mIsActivated);
}

void LaserEmitter::playSwitchSound(const std::string& sound) const {
    // An empty name means no sound is played.
    if (!sound.empty()) playSoundAtElement(*this, sound);
}

LaserBeam& LaserEmitter::getBeam() const {
    // Throws whenever no beam exists: while switched off, and also before an active emitter has
    // been built.
    if (!mBeam) throw std::logic_error("Tried to get a beam from an unactivated emitter!");
    return *mBeam;
}

void LaserEmitter::setBuilt(bool built) {
    const ElementPtr self = weak_from_this().lock();
    // The badge is dropped before the base unbuilds, and made only after the base has built the
    // node it hangs on.
    if (!built) mMark.reset();
    LevelElement::setBuilt(built);
    if (built && !mMark) createMark();
    if (!mIsActivated) return;
    if (!mBeam) {
        createBeam();
    } else {
        // An existing beam is re-aimed, which casts it if it is already built.
        mBeam->setOriginAndDirection(beamOrigin(), beamDirection());
    }
    // Holding a copy keeps the beam alive even if the cast switches this emitter off and resets
    // mBeam.
    boost::shared_ptr<LaserBeam> beam = mBeam;
    beam->setBuilt(built);
    if (built) beam->castBeam(true);
}

void LaserEmitter::update(float frameTime) {
    const ElementPtr self = weak_from_this().lock();
    LevelElement::update(frameTime);
    if (!mIsActivated || !mBeam) return;
    // Re-aiming a built beam casts it: the one cast of this update.
    boost::shared_ptr<LaserBeam> beam = mBeam;
    // A built beam is cast by the re-aim itself. An unbuilt beam under a built emitter is built
    // and cast here. If neither is built, nothing happens.
    if (beam->isBuilt()) {
        beam->setOriginAndDirection(beamOrigin(), beamDirection());
    } else if (isBuilt()) {
        beam->setBuilt(true);
        beam->castBeam(true);
    }
}

boost::signals2::connection LaserEmitter::connectSwitched(const SwitchedSignal::slot_type& slot) {
    // The returned connection lets the caller disconnect the slot later.
    return mSwitched.connect(slot);
}

void LaserEmitter::setProperty(const std::string& name, const std::string& value) {
    using propertytext::toFloat;
    // b refers to mBeamOffset, so the unchanged axes are read before setBeamOffset overwrites it.
    const Ogre::Vector3& b = mBeamOffset;
    if (name == "Colour") {
        setColour(LaserBeam::colourFromWord(name, value));
    } else if (name == "BeamOffset_X") {
        setBeamOffset(Ogre::Vector3(toFloat(value), b.y, b.z));
    } else if (name == "BeamOffset_Y") {
        setBeamOffset(Ogre::Vector3(b.x, toFloat(value), b.z));
    } else if (name == "BeamOffset_Z") {
        setBeamOffset(Ogre::Vector3(b.x, b.y, toFloat(value)));
    } else if (name == "IsActivated") {
        // Switching happens only when the value differs, and it goes through toggle, so the sounds
        // and the signal follow.
        if (propertytext::toBool(value) != mIsActivated) toggle();
    } else if (name == "TurnOnSound") {
        // Sound names are stored as given; an empty one silences that switch.
        mTurnOnSound = value;
    } else if (name == "TurnOffSound") {
        mTurnOffSound = value;
    } else {
        LevelElement::setProperty(name, value);
    }
}

PropertyMap LaserEmitter::getProperties() const {
    using propertytext::fromFloat;
    PropertyMap properties = LevelElement::getProperties();
    properties["Colour"] = LaserBeam::colourWord(mColour);
    properties["BeamOffset_X"] = fromFloat(mBeamOffset.x);
    properties["BeamOffset_Y"] = fromFloat(mBeamOffset.y);
    properties["BeamOffset_Z"] = fromFloat(mBeamOffset.z);
    properties["IsActivated"] = propertytext::fromBool(mIsActivated);
    properties["TurnOnSound"] = mTurnOnSound;
    properties["TurnOffSound"] = mTurnOffSound;
    return properties;
}

template <class Archive>
void LaserEmitter::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LaserEmitter");
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    // The colour goes through an int because the archive stores a number.
    int colour = mColour;
    ar& make_nvp("Colour", colour);
    // The switch state is read straight into the field. No beam is made here; setBuilt makes it
    // later.
    ar& make_nvp("IsActivated", mIsActivated);
    ar& make_nvp("BeamOffset", mBeamOffset);
    ar& make_nvp("TurnOnSound", mTurnOnSound);
    ar& make_nvp("TurnOffSound", mTurnOffSound);
    if (Archive::is_loading::value) {
        if (colour < LaserBeam::Red || colour > LaserBeam::Blue) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a laser emitter of an unknown colour");
        }
        // The stored look already has the designer's material.
        mColour = static_cast<LaserBeam::Colour>(colour);
    }
}

// serialize is compiled only for these two XML archive types.
template void LaserEmitter::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LaserEmitter::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserEmitter)
