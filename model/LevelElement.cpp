/*
 * Implements the element base: construction and cloning, the collision double dispatch, building
 * and unbuilding the representation, the text property interface and serialization. clone copies
 * the element through the protected copy constructor, which leaves the controller empty, then
 * cloneControllerFrom binds a clone of the source's controller to the copy. collide hands *this to
 * dispatchCollision, which records the partner on the other element so the base collidedWith
 * overloads can fire both a class-specific and the general collided notification. setProperty
 * routes through applyProperty; saving refuses built elements, and loading fills in a missing
 * representation or controller.
 */
#include "model/LevelElement.h"

#include <OgreMath.h>
#include <OgreQuaternion.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <stdexcept>

#include "model/BuiltRepresentation.h"
#include "model/DefaultController.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/UnbuiltRepresentation.h"
#include "model/ValidationException.h"

using namespace propertytext;

// The controller is constructed with *this, so it belongs to this element from the start; the
// representation starts in its unbuilt form.
LevelElement::LevelElement()
    : mRepresentation(new UnbuiltRepresentation()), mController(new DefaultController(*this)) {}

// The signals are not listed, so each starts empty in the copy and no listener of the source hears
// it; mController and mCollisionPartner keep their defaults, empty and nullptr. The representation
// is copied into an unbuilt form even when the source is built.
LevelElement::LevelElement(const LevelElement& other)
    : boost::signals2::trackable(other),
      boost::enable_shared_from_this<LevelElement>(other),
      HasProperties(other),
      mSceneManager(other.mSceneManager),
      mWorld(other.mWorld),
      mSoundManager(other.mSoundManager),
      mRepresentation(new UnbuiltRepresentation(*other.mRepresentation)),
      mConstantRotationSpeed(other.mConstantRotationSpeed),
      mIsBeingInteractedWith(other.mIsBeingInteractedWith) {}

LevelElement::~LevelElement() = default;

std::string LevelElement::getTypeName() const {
    return "LevelElement";
}

LevelElement* LevelElement::clone() const {
    LevelElement* copy = new LevelElement(*this);
    // The controller is cloned only once the copy exists, so the clone can be bound to the copy
    // rather than to the source.
    copy->cloneControllerFrom(*this);
    return copy;
}

void LevelElement::cloneControllerFrom(const LevelElement& source) {
    // Reset first, so a source without a controller leaves the copy with none.
    mController.reset();
    if (source.mController) mController.reset(source.mController->clone(*this));
}

void LevelElement::setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                                  SoundManager* soundManager) {
    mSceneManager = sceneManager;
    mWorld = world;
    mSoundManager = soundManager;
}

void LevelElement::collide(LevelElement& other) {
    // Here Self is LevelElement, so the other element's collidedWith(LevelElement&) is chosen and
    // only the general notification fires; a subclass repeats this line in its own collide so that
    // Self is its own class.
    dispatchCollision(other, *this);
}

LevelElement& LevelElement::collisionPartner() const {
    // mCollisionPartner is set only inside dispatchCollision, so a class-specific collidedWith
    // called directly finds it null and this throws std::logic_error naming the element.
    if (!mCollisionPartner) {
        throw std::logic_error("collidedWith was called on '" + getName() +
                               "' without collide: call collide instead");
    }
    return *mCollisionPartner;
}

void LevelElement::collidedWith(Pickup& other) {
    // The class-specific listeners run before the general ones; both get *this as the element, and
    // the general one gets the same partner as a LevelElement through collisionPartner.
    mCollidedWithPickup(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(Exit& other) {
    mCollidedWithExit(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(Player& other) {
    mCollidedWithPlayer(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(Enemy& other) {
    mCollidedWithEnemy(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(Mirror& other) {
    mCollidedWithMirror(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(LaserReceiver& other) {
    mCollidedWithReceiver(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(LaserBeam& other) {
    mCollidedWithBeam(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(LaserEmitter& other) {
    mCollidedWithEmitter(*this, other);
    mCollided(*this, collisionPartner());
}
void LevelElement::collidedWith(LevelElement& other) {
    // The partner is already a LevelElement here, so this overload needs no collisionPartner and
    // works without dispatchCollision.
    mCollided(*this, other);
}

void LevelElement::update(float frameTime) {
    // An element whose controller was cleared, by setController with an empty pointer or by
    // cloning a source with none, does nothing per frame.
    if (mController) mController->update(frameTime);
}

bool LevelElement::isBuilt() const {
    return mRepresentation->isBuilt();
}

void LevelElement::setBuilt(bool built) {
    // Asking for the current form returns here, so the representation is not replaced.
    if (built == mRepresentation->isBuilt()) return;
    if (built) {
        // Only the scene manager is required; mWorld is handed on as it stands, null or not.
        if (!mSceneManager) {
            throw std::logic_error("LevelElement '" + getName() +
                                   "' cannot be built before it has a scene manager");
        }
        // The built form is made from the current unbuilt one, with the scene manager, world and
        // this element.
        mRepresentation.reset(
            new BuiltRepresentation(*mRepresentation, mSceneManager, mWorld, this));
    } else {
        // The unbuilt copy is complete before the built form is destroyed.
        RepresentationPtr unbuilt(new UnbuiltRepresentation(*mRepresentation));
        mRepresentation = unbuilt;
    }
}

std::string LevelElement::getName() const {
    return mRepresentation->getName();
}
std::string LevelElement::getPropertiesTitle() const {
    return "Element Properties";
}

ElementPtr LevelElement::getElementPtr() {
    // shared_from_this throws boost::bad_weak_ptr when no shared pointer owns the element yet, as
    // inside a constructor or on a clone() result before it is wrapped.
    return shared_from_this();
}
boost::shared_ptr<const LevelElement> LevelElement::getElementPtr() const {
    return shared_from_this();
}

void LevelElement::rename(const std::string& newName) {
    // The old name is kept so listeners can find the entry stored under it; the notification fires
    // even when the new name equals the old one.
    const std::string oldName = mRepresentation->getName();
    mRepresentation->setName(newName);
    mNameChanged(oldName, *this);
}

void LevelElement::setProperty(const std::string& name, const std::string& value) {
    try {
        // A ValidationException passes through unchanged; any other std::exception, such as a
        // parse failure in toFloat or toBool or one thrown by a representation setter, is
        // rewrapped as ValidationException(name, value). applyProperty's false for an unknown name
        // is ignored, so such a name is a no-op.
        applyProperty(name, value);
    } catch (const ValidationException&) {
        throw;
    } catch (const std::exception&) {
        throw ValidationException(name, value);
    }
}

bool LevelElement::applyProperty(const std::string& name, const std::string& value) {
    IRepresentation& r = *mRepresentation;
    // One component of a vector: read the whole value, replace the one part,
    // write it all back.
    auto component = [&](const char* prefix, const std::string& axes) -> int {
        // Gives the axis index for a name made of the prefix and exactly one more character, as
        // that character's place in axes: "Orientation_X" with "WXYZ" gives 1, "Position_Z" gives
        // 2, and "Position_W", "Position_" or "Position_XY" give -1.
        const std::string p(prefix);
        if (name.size() != p.size() + 1 || name.compare(0, p.size(), p) != 0) return -1;
        const std::size_t at = axes.find(name.back());
        return at == std::string::npos ? -1 : static_cast<int>(at);
    };
    int axis;
    if (name == "Name") {
        rename(value);
    } else if ((axis = component("Position_", "XYZ")) >= 0) {
        // Parsed before the current value is read, so a bad value throws while the position is
        // still unchanged; the same holds for the other vector branches.
        const float v = toFloat(value);
        Ogre::Vector3 position = r.getPosition();
        position[axis] = v;
        r.setPosition(position);
        mPositionChanged(*this);
    } else if ((axis = component("Scale_", "XYZ")) >= 0) {
        const float v = toFloat(value);
        Ogre::Vector3 scale = r.getScale();
        scale[axis] = v;
        r.setScale(scale);
        mScaleChanged(*this);
    } else if ((axis = component("Orientation_", "WXYZ")) >= 0) {
        const float v = toFloat(value);
        Ogre::Quaternion orientation = r.getOrientation();
        // Ogre::Quaternion's operator[] indexes w, x, y, z in that order, hence "WXYZ"; the
        // component is stored as given, with no normalising here.
        orientation[axis] = v;
        r.setOrientation(orientation);
        mOrientationChanged(*this);
    } else if ((axis = component("TextureTiling_", "XY")) >= 0) {
        const float v = toFloat(value);
        Ogre::Vector2 tiling = r.getTextureTiling();
        tiling[axis] = v;
        // A tiling change fires no notification, unlike position, scale and orientation.
        r.setTextureTiling(tiling);
    } else if (name == "RotationAroundZ") {
        // Replaces the whole orientation rather than adding to it: 90 gives a quarter turn about Z
        // whatever the element faced before. fDeg2Rad is pi/180.
        const float degrees = toFloat(value);
        r.setOrientation(
            Ogre::Quaternion(Ogre::Radian(degrees * Ogre::Math::fDeg2Rad), Ogre::Vector3::UNIT_Z));
        mOrientationChanged(*this);
    } else if (name == "FlippedInY") {
        // Rotating +X onto the opposite -X has no unique axis, so Ogre uses the fallback Y axis
        // and gives a half turn about Y, multiplied onto the right of the current orientation. The
        // value is never read, so each set flips the element again.
        r.setOrientation(r.getOrientation() *
                         Ogre::Vector3::UNIT_X.getRotationTo(Ogre::Vector3::NEGATIVE_UNIT_X,
                                                             Ogre::Vector3::UNIT_Y));
        mOrientationChanged(*this);
    } else if (name == "ModelName") {
        r.setModelName(value);
    } else if (name == "MaterialName") {
        r.setMaterialName(value);
    } else if (name == "AffectedByGravity") {
        r.setAffectedByGravity(toBool(value));
    } else if (name == "ConstantRotationSpeed") {
        // Kept on the element rather than in the representation, so serialize stores it as its own
        // field.
        mConstantRotationSpeed = toFloat(value);
    } else if (name == "Mass") {
        r.setMass(toFloat(value));
    } else {
        // An unknown name leaves everything untouched.
        return false;
    }
    return true;
}

// Every entry mirrors current state except "RotationAroundZ" and "FlippedInY", which applyProperty
// does not keep and which are reported as "0". Feeding those two back into setProperty would reset
// the orientation to identity and flip it respectively.
PropertyMap LevelElement::getProperties() const {
    const IRepresentation& r = *mRepresentation;
    const Ogre::Vector3 position = r.getPosition();
    const Ogre::Vector3 scale = r.getScale();
    const Ogre::Quaternion orientation = r.getOrientation();
    const Ogre::Vector2 tiling = r.getTextureTiling();
    PropertyMap properties;
    properties["Name"] = r.getName();
    properties["Position_X"] = fromFloat(position.x);
    properties["Position_Y"] = fromFloat(position.y);
    properties["Position_Z"] = fromFloat(position.z);
    properties["Scale_X"] = fromFloat(scale.x);
    properties["Scale_Y"] = fromFloat(scale.y);
    properties["Scale_Z"] = fromFloat(scale.z);
    properties["Orientation_W"] = fromFloat(orientation.w);
    properties["Orientation_X"] = fromFloat(orientation.x);
    properties["Orientation_Y"] = fromFloat(orientation.y);
    properties["Orientation_Z"] = fromFloat(orientation.z);
    properties["TextureTiling_X"] = fromFloat(tiling.x);
    properties["TextureTiling_Y"] = fromFloat(tiling.y);
    properties["RotationAroundZ"] = "0";
    properties["FlippedInY"] = "0";
    properties["ModelName"] = r.getModelName();
    properties["MaterialName"] = r.getMaterialName();
    properties["AffectedByGravity"] = fromBool(r.isAffectedByGravity());
    properties["ConstantRotationSpeed"] = fromFloat(mConstantRotationSpeed);
    properties["Mass"] = fromFloat(r.getMass());
    return properties;
}

void LevelElement::trigger(LevelElement& by) {
    // These only fire their notifications; what happens next is up to the connected slots.
    mTriggered(*this, by);
}
void LevelElement::rotate(LevelElement& by) {
    mRotateRequest(*this, by);
}
void LevelElement::move(LevelElement& by) {
    mMoveRequest(*this, by);
}

void LevelElement::linkController(std::map<std::string, ElementPtr> elements) {
    // The map is taken by value so it can be moved on to resolveTargets; an element without a
    // controller ignores it.
    if (mController) mController->resolveTargets(std::move(elements));
}

boost::signals2::connection LevelElement::connectNameChanged(
    const NameChangedSignal::slot_type& slot) {
    // Each connect function returns the connection, which the caller can keep to disconnect that
    // slot before either side dies.
    return mNameChanged.connect(slot);
}
boost::signals2::connection LevelElement::connectPositionChanged(
    const ChangedSignal::slot_type& slot) {
    return mPositionChanged.connect(slot);
}
boost::signals2::connection LevelElement::connectScaleChanged(
    const ChangedSignal::slot_type& slot) {
    return mScaleChanged.connect(slot);
}
boost::signals2::connection LevelElement::connectOrientationChanged(
    const ChangedSignal::slot_type& slot) {
    return mOrientationChanged.connect(slot);
}
boost::signals2::connection LevelElement::connectTriggered(const ActionSignal::slot_type& slot) {
    return mTriggered.connect(slot);
}
boost::signals2::connection LevelElement::connectPlayerContact(
    const PlayerContactSignal::slot_type& slot) {
    return mPlayerContact.connect(slot);
}
boost::signals2::connection LevelElement::connectRotateRequest(
    const ActionSignal::slot_type& slot) {
    return mRotateRequest.connect(slot);
}
boost::signals2::connection LevelElement::connectMoveRequest(const ActionSignal::slot_type& slot) {
    return mMoveRequest.connect(slot);
}
boost::signals2::connection LevelElement::connectLaserHitStarted(
    const LaserHitSignal::slot_type& slot) {
    return mLaserHitStarted.connect(slot);
}
boost::signals2::connection LevelElement::connectLaserHitContinued(
    const LaserHitSignal::slot_type& slot) {
    return mLaserHitContinued.connect(slot);
}
boost::signals2::connection LevelElement::connectLaserHitEnded(
    const LaserHitEndedSignal::slot_type& slot) {
    return mLaserHitEnded.connect(slot);
}
boost::signals2::connection LevelElement::connectCollided(const CollidedSignal::slot_type& slot) {
    return mCollided.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithEmitter(
    const CollidedWithSignal<LaserEmitter>::slot_type& slot) {
    return mCollidedWithEmitter.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithBeam(
    const CollidedWithSignal<LaserBeam>::slot_type& slot) {
    return mCollidedWithBeam.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithReceiver(
    const CollidedWithSignal<LaserReceiver>::slot_type& slot) {
    return mCollidedWithReceiver.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithMirror(
    const CollidedWithSignal<Mirror>::slot_type& slot) {
    return mCollidedWithMirror.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithEnemy(
    const CollidedWithSignal<Enemy>::slot_type& slot) {
    return mCollidedWithEnemy.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithPlayer(
    const CollidedWithSignal<Player>::slot_type& slot) {
    return mCollidedWithPlayer.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithExit(
    const CollidedWithSignal<Exit>::slot_type& slot) {
    return mCollidedWithExit.connect(slot);
}
boost::signals2::connection LevelElement::connectCollidedWithPickup(
    const CollidedWithSignal<Pickup>::slot_type& slot) {
    return mCollidedWithPickup.connect(slot);
}

template <class Archive>
void LevelElement::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LevelElement");
    // The check runs before any field is written, so a built element adds nothing to the archive
    // before it throws.
    if (!Archive::is_loading::value && mRepresentation->isBuilt()) {
        // A built representation lives in the scene and cannot be stored.
        throw std::logic_error("'" + getName() + "' is built; unbuild it before storing it");
    }
    // Reading expects these names in this same order, so the order of the four fields is part of
    // the file format.
    ar& make_nvp("Representation", mRepresentation);
    ar& make_nvp("Controller", mController);
    ar& make_nvp("IsBeingInteractedWith", mIsBeingInteractedWith);
    ar& make_nvp("ConstantRotationSpeed", mConstantRotationSpeed);
    if (Archive::is_loading::value) {
        // Every element has a representation and a controller, also when its
        // file held none.
        if (!mRepresentation) mRepresentation.reset(new UnbuiltRepresentation());
        // Bound to this element, as in the default constructor.
        if (!mController) mController.reset(new DefaultController(*this));
    }
}

// serialize is a template defined in this file, so only these two XML archive types can be used
// with LevelElement elsewhere.
template void LevelElement::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LevelElement::serialize(boost::archive::xml_iarchive&, const unsigned int);

// Pairs with the export key in the header, so a LevelElement or a subclass can be saved and loaded
// through a base pointer under the name "LevelElement".
BOOST_CLASS_EXPORT_IMPLEMENT(LevelElement)
