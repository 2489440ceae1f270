/*
 * Drives a Player by holding its current movement state and forwarding the input actions and each
 * frame's update to it. It adds what lasts across states: the invincibility after an enemy hit,
 * damage while red laser beams touch, and the updates of collected pickups. bind ties it to a
 * player, starts it idle and connects it to the player's hurt and laser notifications; a
 * controller made without a player, as one read from a file, does nothing until it is bound.
 * isOnGround answers the states by casting a ray down from the hitbox centre.
 */
#include "gameplay/PlayerController.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/void_cast.hpp>
#include <cmath>

#include "app/SoundManager.h"
#include "elements/LaserBeam.h"
#include "elements/Pickup.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerIdleState.h"
#include "gameplay/PlayerRunState.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"

namespace {
// Ground counts while it is less than this share of the player's height
// below the hitbox centre (half the height, and a little give).
const float groundReach = 0.51f;
// Hits this close to the ray's origin are the player's own surface.
const float nearestHit = 0.1f;
}  // namespace

PlayerController::PlayerController() = default;

PlayerController::PlayerController(Player& player) {
    bind(player);
}

// Copies the settings and timers but not the state, which bind restarts as idle for the new
// player, nor the laser sound.
PlayerController::PlayerController(const PlayerController& other, Player& newPlayer)
    : LevelElementController(other),
      mLaserDamageRate(other.mLaserDamageRate),
      mEnemyInvincibilityTime(other.mEnemyInvincibilityTime),
      mTurnRemaining(other.mTurnRemaining) {
    bind(newPlayer);
}

PlayerController::~PlayerController() = default;

void PlayerController::bind(Player& player) {
    mPlayer = &player;
    // A bind starts from idle, whatever state the controller had before.
    mState = boost::make_shared<PlayerIdleState>(this);
    connect();
}

void PlayerController::connect() {
    using namespace boost::placeholders;
    mHurtConnection = mPlayer->connectHurtByEnemy(
        boost::bind(&PlayerController::onHurtByEnemy, this, _1, _2, _3));
    mLaserStartedConnection = mPlayer->connectLaserHitStarted(
        boost::bind(&PlayerController::onLaserHitStarted, this, _1, _2, _3));
    mLaserEndedConnection = mPlayer->connectLaserHitEnded(
        boost::bind(&PlayerController::onLaserHitEnded, this, _1, _2));
}

LevelElementController* PlayerController::clone(LevelElement& newElement) const {
    Player* player = dynamic_cast<Player*>(&newElement);
    // A controller copied onto anything but a Player fails with invalid_argument naming that
    // element.
    if (!player) {
        throw std::invalid_argument("a PlayerController can only drive a Player, not '" +
                                    newElement.getName() + "'");
    }
    return new PlayerController(*this, *player);
}

LevelElement& PlayerController::getElement() {
    return *mPlayer;
}
const LevelElement& PlayerController::getElement() const {
    return *mPlayer;
}

std::string PlayerController::getStateName() const {
    return mState ? mState->getName() : "";
}

void PlayerController::setState(const std::string& stateName) {
    // Without a player no state can be made, so the name is refused just as an unknown one is.
    if (!mPlayer) throw ValidationException("State", stateName);
    if (stateName == "idle") {
        changeState(boost::make_shared<PlayerIdleState>(this));
    } else if (stateName == "run") {
        // Entered by name, the run state starts running left.
        changeState(boost::make_shared<PlayerRunState>(this, PlayerRunState::Left));
    } else {
        throw ValidationException("State", stateName);
    }
}

void PlayerController::setProperty(const std::string& name, const std::string& value) {
    if (name == "State") {
        setState(value);
    } else {
        LevelElementController::setProperty(name, value);
    }
}

PropertyMap PlayerController::getProperties() const {
    PropertyMap properties = LevelElementController::getProperties();
    properties["State"] = getStateName();
    return properties;
}

// The state is held by a local copy while it runs, so that a state that
// replaces itself is not destroyed under its own feet.
#define BW_DELEGATE(action)                               \
    void PlayerController::action() {                     \
        if (!mState) return;                              \
        boost::shared_ptr<IPlayerState> running = mState; \
        running->action();                                \
    }
BW_DELEGATE(jump)
BW_DELEGATE(attack)
BW_DELEGATE(use)
BW_DELEGATE(moveLeftPressed)
BW_DELEGATE(moveRightPressed)
BW_DELEGATE(moveLeftReleased)
BW_DELEGATE(moveRightReleased)
#undef BW_DELEGATE

void PlayerController::changeState(const boost::shared_ptr<IPlayerState>& state) {
    // The old state is released here; a state that is running survives only through the caller's
    // local copy.
    mState = state;
}

void PlayerController::update(float t) {
    // Read from a file and not yet bound: there is nothing to move.
    if (!mPlayer) return;
    LevelElementController::update(t);

    // The timer set by onHurtByEnemy counts down here. The flag is written only while the timer
    // runs, and it ends false on the frame the timer reaches 0, so outside that second the attack
    // state's flag stays as that state set it.
    if (mEnemyInvincibilityTime > 0) {
        mEnemyInvincibilityTime = std::max(0.0f, mEnemyInvincibilityTime - t);
        mPlayer->setInvincibleToEnemies(mEnemyInvincibilityTime > 0);
    }

    // Damage is the rate times the frame time, truncated. A rate of 100 and a frame of 0.016 s
    // give 1.6, so 1; a frame that gives less than 1 deals nothing.
    const int damage = static_cast<int>(static_cast<float>(mLaserDamageRate) * t);
    if (damage > 0 && !mPlayer->isInvincibleToLasers()) mPlayer->takeLaserDamage(damage);

    if (mState) {
        // Held by a local copy for the same reason as the delegated actions.
        boost::shared_ptr<IPlayerState> running = mState;
        running->update(t);
    }

    // Collected pickups keep their effects running from here. A copy, since
    // an effect may end in a way that touches the inventory.
    const Player::Inventory inventory = mPlayer->getInventory();
    for (const boost::shared_ptr<Pickup>& pickup : inventory) pickup->update(t);
}

bool PlayerController::isOnGround() const {
    if (!mPlayer || !mPlayer->getSceneManager()) return false;
    const IRepresentation& body = *mPlayer->getRepresentation();
    if (!body.isBuilt()) return false;
    const Ogre::Ray ray(body.getPosition() + body.getHitboxOffset(),
                        Ogre::Vector3::NEGATIVE_UNIT_Y);
    const Ogre::MovableObject* own = body.getEntity();
    // Hits are taken in the order castSceneRay returns them, and the first that passes the filters
    // decides. With a height of 2 the reach is 1.02, so ground at 1.0 counts and ground at 1.1
    // does not. The ray looks through enemies, beams, pickups, exits and elements with a popup
    // controller.
    for (const SceneRayHit& hit : castSceneRay(*mPlayer->getSceneManager(), ray)) {
        if (hit.object == own || hit.distance <= nearestHit || !hit.element) continue;
        const std::string type = hit.element->getTypeName();
        if (type == "Enemy" || type == "LaserBeam" || type == "Pickup" || type == "Exit") continue;
        if (hasPopupController(*hit.element)) continue;
        return hit.distance < groundReach * mPlayerHeight;
    }
    return false;
}

void PlayerController::onHurtByEnemy(Player& player, int, const Enemy&) {
    mEnemyInvincibilityTime = 1.0f;
    player.setInvincibleToEnemies(true);
}

void PlayerController::onLaserHitStarted(LevelElement&, const LaserBeam& beam,
                                         const Ogre::Vector3&) {
    if (beam.getColour() != LaserBeam::Red) return;
    // The rate grows by one share per red beam, so two beams at once hurt twice as fast. Other
    // colours are ignored here and in onLaserHitEnded.
    mLaserDamageRate += LaserDamagePerBeam;
    SoundManager* sound = mPlayer->getSoundManager();
    if (!sound || !mPlayer->isBuilt()) return;
    // The looping sound plays until onLaserHitEnded stops mLaserChannel.
    mLaserSound = sound->CreateSound("laser_damage.wav", SOUND_TYPE_STREAM_LOOP);
    sound->PlaySound(mLaserSound, mPlayer->getRepresentation()->getNode(), &mLaserChannel);
}

void PlayerController::onLaserHitEnded(LevelElement&, const LaserBeam& beam) {
    if (beam.getColour() != LaserBeam::Red) return;
    mLaserDamageRate -= LaserDamagePerBeam;
    if (SoundManager* sound = mPlayer->getSoundManager()) sound->StopSound(&mLaserChannel);
}

template <class Archive>
void PlayerController::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "PlayerController");
    // The base fields go straight into this element, with no wrapper of
    // their own; the state, timers and laser values are not kept.
    boost::serialization::void_cast_register<PlayerController, LevelElementController>();
    // The registration lets a PlayerController be stored and read through a pointer to
    // LevelElementController. The state is not kept, so a loaded controller has none until
    // Player::serialize binds it.
    boost::serialization::access::serialize(ar, static_cast<LevelElementController&>(*this), 0u);
}

template void PlayerController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void PlayerController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(PlayerController)
