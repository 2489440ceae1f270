// The base of every object placed in a level. An element owns its
// representation (name, look, placement, physics; see IRepresentation) and
// its controller (behaviour each frame), adds a constant spin, and carries the
// notifications through which elements and controllers talk to each other.
// Elements are always held through ElementPtr.
#pragma once

#include <OgreVector.h>

#include <boost/enable_shared_from_this.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/export.hpp>
#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal_type.hpp>
#include <boost/signals2/trackable.hpp>
#include <string>

#include "model/HasProperties.h"
#include "model/Pointers.h"

namespace Ogre {
class SceneManager;
}
namespace Physics {
class World;
}
class SoundManager;

// Every element class that takes part in the collision double dispatch.
class Pickup;
class Exit;
class Player;
class Enemy;
class Mirror;
class LaserReceiver;
class LaserBeam;
class LaserEmitter;

// Notifications run on the game's one thread: no locking.
template <class Signature>
using Notification = typename boost::signals2::signal_type<
    Signature, boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type;

class LevelElement : public boost::signals2::trackable,
                     public boost::enable_shared_from_this<LevelElement>,
                     public HasProperties {
public:
    typedef Notification<void(const std::string& oldName, LevelElement& element)> NameChangedSignal;
    typedef Notification<void(const LevelElement& element)> ChangedSignal;
    typedef Notification<void(LevelElement& element, LevelElement& by)> ActionSignal;
    typedef Notification<void(LevelElement& element, const Player& player)> PlayerContactSignal;
    typedef Notification<void(LevelElement& element, const LaserBeam& beam,
                              const Ogre::Vector3& point)>
        LaserHitSignal;
    typedef Notification<void(LevelElement& element, const LaserBeam& beam)> LaserHitEndedSignal;
    typedef Notification<void(LevelElement& element, LevelElement& other)> CollidedSignal;
    template <class Other>
    using CollidedWithSignal = Notification<void(LevelElement& element, Other& other)>;

    // A new element: default unbuilt representation, no spin, bound to a new
    // DefaultController, no environment.
    LevelElement();
    virtual ~LevelElement();
    LevelElement& operator=(const LevelElement&) = delete;

    // The class name ("LevelElement", "Exit", "Player", ...).
    virtual std::string getTypeName() const;
    // Walkers (the player, enemies) switch gravity off while they stand on
    // the ground; unlike scenery without gravity they must still be stopped
    // by floors and walls.
    virtual bool walksOnItsOwn() const { return false; }
    // Built elements of one material and tiling show one shared copy of it;
    // an element that changes its material while it plays (a laser beam)
    // says so and gets a copy of its own.
    virtual bool changesItsMaterial() const { return false; }
    // A new element of the same class with an unbuilt copy of this one's
    // representation, the same environment, spin and flag, no connections,
    // and a clone of the controller bound to the copy. The caller wraps it in
    // an ElementPtr.
    virtual LevelElement* clone() const;
    virtual void setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                                SoundManager* soundManager);

    // Collision double dispatch. The collision listener calls a.collide(b)
    // and b.collide(a); collide calls on the other element the collidedWith
    // overload for this element's own class. A class that has an overload of
    // its own overrides collide as { dispatchCollision(other, *this); }.
    virtual void collide(LevelElement& other);
    // Each base version fires the notification for that class, then the
    // general collided notification; collidedWith(LevelElement&) fires only
    // the general one.
    virtual void collidedWith(Pickup& other);
    virtual void collidedWith(Exit& other);
    virtual void collidedWith(Player& other);
    virtual void collidedWith(Enemy& other);
    virtual void collidedWith(Mirror& other);
    virtual void collidedWith(LaserReceiver& other);
    virtual void collidedWith(LaserBeam& other);
    virtual void collidedWith(LaserEmitter& other);
    virtual void collidedWith(LevelElement& other);

    // Runs the controller's step; seconds.
    virtual void update(float frameTime);
    // Converts the representation between its unbuilt and built forms
    // (building needs the environment). Asking for the form it has does
    // nothing.
    virtual void setBuilt(bool built);
    bool isBuilt() const;

    // HasProperties. Unknown names are ignored; a value that does not parse
    // or apply raises ValidationException and changes nothing.
    std::string getName() const override;
    std::string getPropertiesTitle() const override;
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    const RepresentationPtr& getRepresentation() const { return mRepresentation; }
    const ControllerPtr& getController() const { return mController; }
    void setController(const ControllerPtr& controller) { mController = controller; }
    // This element's own shared pointer (it must be held by one).
    ElementPtr getElementPtr();
    boost::shared_ptr<const LevelElement> getElementPtr() const;

    Ogre::SceneManager* getSceneManager() const { return mSceneManager; }
    Physics::World* getWorld() const { return mWorld; }
    SoundManager* getSoundManager() const { return mSoundManager; }

    // Degrees per second about the element's own Z axis.
    float getConstantRotationSpeed() const { return mConstantRotationSpeed; }
    void setConstantRotationSpeed(float degreesPerSecond) {
        mConstantRotationSpeed = degreesPerSecond;
    }
    // Set while a controller's timed rotation or movement runs.
    bool isBeingInteractedWith() const { return mIsBeingInteractedWith; }
    void setBeingInteractedWith(bool interacted) { mIsBeingInteractedWith = interacted; }

    // Fire the triggered, rotate-request and move-request notifications.
    void trigger(LevelElement& by);
    void rotate(LevelElement& by);
    void move(LevelElement& by);
    // Hands the level's name-to-element map to the controller's resolveTargets.
    void linkController(std::map<std::string, ElementPtr> elements);

    // Renames the element: the representation takes the new name, then the
    // name-changed notification tells listeners (the level) the old one.
    void rename(const std::string& newName);

    // Connecting to the notifications (slots bound with boost::bind to a
    // trackable object disconnect when that object dies).
    boost::signals2::connection connectNameChanged(const NameChangedSignal::slot_type& slot);
    boost::signals2::connection connectPositionChanged(const ChangedSignal::slot_type& slot);
    boost::signals2::connection connectScaleChanged(const ChangedSignal::slot_type& slot);
    boost::signals2::connection connectOrientationChanged(const ChangedSignal::slot_type& slot);
    boost::signals2::connection connectTriggered(const ActionSignal::slot_type& slot);
    boost::signals2::connection connectPlayerContact(const PlayerContactSignal::slot_type& slot);
    boost::signals2::connection connectRotateRequest(const ActionSignal::slot_type& slot);
    boost::signals2::connection connectMoveRequest(const ActionSignal::slot_type& slot);
    boost::signals2::connection connectLaserHitStarted(const LaserHitSignal::slot_type& slot);
    boost::signals2::connection connectLaserHitContinued(const LaserHitSignal::slot_type& slot);
    boost::signals2::connection connectLaserHitEnded(const LaserHitEndedSignal::slot_type& slot);
    boost::signals2::connection connectCollided(const CollidedSignal::slot_type& slot);
    boost::signals2::connection connectCollidedWithEmitter(
        const CollidedWithSignal<LaserEmitter>::slot_type& slot);
    boost::signals2::connection connectCollidedWithBeam(
        const CollidedWithSignal<LaserBeam>::slot_type& slot);
    boost::signals2::connection connectCollidedWithReceiver(
        const CollidedWithSignal<LaserReceiver>::slot_type& slot);
    boost::signals2::connection connectCollidedWithMirror(
        const CollidedWithSignal<Mirror>::slot_type& slot);
    boost::signals2::connection connectCollidedWithEnemy(
        const CollidedWithSignal<Enemy>::slot_type& slot);
    boost::signals2::connection connectCollidedWithPlayer(
        const CollidedWithSignal<Player>::slot_type& slot);
    boost::signals2::connection connectCollidedWithExit(
        const CollidedWithSignal<Exit>::slot_type& slot);
    boost::signals2::connection connectCollidedWithPickup(
        const CollidedWithSignal<Pickup>::slot_type& slot);

    // Firing the notifications that other classes raise on this element.
    void firePositionChanged() { mPositionChanged(*this); }
    void fireScaleChanged() { mScaleChanged(*this); }
    void fireOrientationChanged() { mOrientationChanged(*this); }
    void firePlayerContact(const Player& player) { mPlayerContact(*this, player); }
    void fireLaserHitStarted(const LaserBeam& beam, const Ogre::Vector3& point) {
        mLaserHitStarted(*this, beam, point);
    }
    void fireLaserHitContinued(const LaserBeam& beam, const Ogre::Vector3& point) {
        mLaserHitContinued(*this, beam, point);
    }
    void fireLaserHitEnded(const LaserBeam& beam) { mLaserHitEnded(*this, beam); }
    void fireCollided(LevelElement& other) { mCollided(*this, other); }
    void fireCollidedWithEmitter(LaserEmitter& other) { mCollidedWithEmitter(*this, other); }
    void fireCollidedWithBeam(LaserBeam& other) { mCollidedWithBeam(*this, other); }
    void fireCollidedWithReceiver(LaserReceiver& other) { mCollidedWithReceiver(*this, other); }
    void fireCollidedWithMirror(Mirror& other) { mCollidedWithMirror(*this, other); }
    void fireCollidedWithEnemy(Enemy& other) { mCollidedWithEnemy(*this, other); }
    void fireCollidedWithPlayer(Player& other) { mCollidedWithPlayer(*this, other); }
    void fireCollidedWithExit(Exit& other) { mCollidedWithExit(*this, other); }
    void fireCollidedWithPickup(Pickup& other) { mCollidedWithPickup(*this, other); }

protected:
    // Copies environment, spin and flag and an unbuilt copy of the
    // representation; no notifications are copied and the controller is left
    // empty: clone fills it with cloneControllerFrom.
    LevelElement(const LevelElement& other);
    // Gives this copy a clone of source's controller bound to this element.
    void cloneControllerFrom(const LevelElement& source);

    // The one way collide implementations call collidedWith, so that the
    // base overloads know the other element as a LevelElement too.
    template <class Self>
    void dispatchCollision(LevelElement& other, Self& self) {
        LevelElement* previous = other.mCollisionPartner;
        other.mCollisionPartner = &self;
        try {
            other.collidedWith(self);
        } catch (...) {
            other.mCollisionPartner = previous;
            throw;
        }
        other.mCollisionPartner = previous;
    }
    // The element whose collide led to the running collidedWith call.
    LevelElement& collisionPartner() const;

    void setRepresentation(const RepresentationPtr& representation) {
        mRepresentation = representation;
    }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    // Parses and applies one known property; false for an unknown name.
    bool applyProperty(const std::string& name, const std::string& value);

    Ogre::SceneManager* mSceneManager = nullptr;
    Physics::World* mWorld = nullptr;
    SoundManager* mSoundManager = nullptr;
    RepresentationPtr mRepresentation;
    float mConstantRotationSpeed = 0;

    NameChangedSignal mNameChanged;
    ChangedSignal mPositionChanged;
    ChangedSignal mScaleChanged;
    ChangedSignal mOrientationChanged;
    ActionSignal mTriggered;
    PlayerContactSignal mPlayerContact;
    ActionSignal mRotateRequest;
    ActionSignal mMoveRequest;
    LaserHitSignal mLaserHitStarted;
    LaserHitSignal mLaserHitContinued;
    LaserHitEndedSignal mLaserHitEnded;
    CollidedSignal mCollided;
    CollidedWithSignal<LaserEmitter> mCollidedWithEmitter;
    CollidedWithSignal<LaserBeam> mCollidedWithBeam;
    CollidedWithSignal<LaserReceiver> mCollidedWithReceiver;
    CollidedWithSignal<Mirror> mCollidedWithMirror;
    CollidedWithSignal<Enemy> mCollidedWithEnemy;
    CollidedWithSignal<Player> mCollidedWithPlayer;
    CollidedWithSignal<Exit> mCollidedWithExit;
    CollidedWithSignal<Pickup> mCollidedWithPickup;

    ControllerPtr mController;
    bool mIsBeingInteractedWith = false;
    LevelElement* mCollisionPartner = nullptr;
};

BOOST_CLASS_EXPORT_KEY2(LevelElement, "LevelElement")
