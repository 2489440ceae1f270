/*
 * Implements the player element: health and its two damage paths, the knock-back from enemies,
 * pickup collection into the inventory, the editable properties and the XML archive form. Damage
 * comes in through takeEnemyHit or takeLaserDamage, which lower health and fire the matching
 * notification; the died notification fires when health falls to zero or below. A player is given
 * a PlayerController bound to it both when it is made and when it is loaded.
 */
#include "gameplay/Player.h"

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/list.hpp>

#include "app/SoundManager.h"
#include "elements/Enemy.h"
#include "elements/Pickup.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/SharedPointerLoading.h"
#include "model/ValidationException.h"

using namespace propertytext;

namespace {
// Speed of the push away from an enemy, and how far it is tilted upward.
const float knockBackSpeed = 35;
const float knockBackLift = 30;

// "Name_X" -> 0, "Name_Y" -> 1, "Name_Z" -> 2; -1 for anything else.
int vectorComponent(const std::string& property, const std::string& prefix) {
    // The name must be exactly the prefix, "_" and one letter. "JumpVelocity_Y" (14 characters,
    // prefix 12) gives 1; "JumpVelocity_YY" fails the length test, and "JumpVelocityXY" fails at
    // the "_".
    if (property.size() != prefix.size() + 2 || property.compare(0, prefix.size(), prefix) != 0 ||
        property[prefix.size()] != '_') {
        return -1;
    }
    switch (property.back()) {
        case 'X':
            return 0;
        case 'Y':
            return 1;
        case 'Z':
            return 2;
        default:
            return -1;
    }
}
}  // namespace

Player::Player() {
    setController(ControllerPtr(new PlayerController(*this)));
    getRepresentation()->setModelName("tessarin.mesh");
}

// Copies the values only: the notifications start with no listeners and the controller is not
// copied, which is why clone copies it afterwards. The inventory list is copied, so both players
// share the same Pickup objects.
Player::Player(const Player& other)
    : LevelElement(other),
      mHealth(other.mHealth),
      mIsAttacking(other.mIsAttacking),
      mIsInvincibleToEnemies(other.mIsInvincibleToEnemies),
      mIsInvincibleToLasers(other.mIsInvincibleToLasers),
      mJumpVelocity(other.mJumpVelocity),
      mRunAcceleration(other.mRunAcceleration),
      mInventory(other.mInventory) {}

Player::~Player() = default;

LevelElement* Player::clone() const {
    Player* copy = new Player(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void Player::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

void Player::collidedWith(Pickup& pickup) {
    // A pickup already held is ignored. Touching it again over several frames neither adds it
    // twice nor fires the collected notifications again.
    for (const boost::shared_ptr<Pickup>& held : mInventory) {
        if (held.get() == &pickup) return;
    }
    mInventory.push_back(boost::static_pointer_cast<Pickup>(pickup.getElementPtr()));
    LevelElement::collidedWith(pickup);
}

void Player::collidedWith(Enemy& enemy) {
    if (mIsAttacking) {
        enemy.takePlayerHit(*this);
        // One attack hits one enemy once.
        mIsAttacking = false;
    }
    // The base notifications fire whether or not an attack was under way.
    LevelElement::collidedWith(enemy);
}

void Player::takeEnemyHit(const Enemy& enemy, int damage) {
    // Because of the health test, the died notification fires at most once, however many enemies
    // hit in the same frame.
    if (mIsInvincibleToEnemies || mHealth <= 0) return;
    mHealth -= damage;

    IRepresentation& body = *getRepresentation();
    // Gravity is switched on so that the knock-back makes an arc even when a movement state had
    // turned it off.
    body.setAffectedByGravity(true);
    const Ogre::Vector3 away =
        -knockBackSpeed *
        (enemy.getRepresentation()->getPosition() - body.getPosition()).normalisedCopy();
    // The push points from the enemy to the player, 35 long, and is turned 30 degrees toward up.
    // An enemy 10 to the right at the same height gives away = (-35, 0, 0), turned by -30 degrees
    // to about (-30.3, 17.5, 0); a push to the right turns the other way and also ends up rising.
    const Ogre::Quaternion lift(Ogre::Degree(away.x > 0 ? knockBackLift : -knockBackLift),
                                Ogre::Vector3::UNIT_Z);
    body.setVelocity(body.getVelocity() + lift * away);

    // Hurt fires before the death test. PlayerController listens to it and starts a one-second
    // invincibility.
    mHurtByEnemy(*this, damage, enemy);
    if (mHealth <= 0) {
        mDied(*this);
        playSound("death.wav");
    } else {
        playSound("damage.wav");
    }
}

void Player::takeLaserDamage(int damage) {
    // Laser invincibility is not checked here; PlayerController::update tests it before calling.
    if (mHealth <= 0) return;
    mHealth -= damage;
    mDamaged(*this, damage);
    if (mHealth <= 0) mDied(*this);
}

void Player::playSound(const std::string& fileName) {
    SoundManager* sound = getSoundManager();
    if (!sound || !isBuilt()) return;
    int channel = -1;
    // The channel is not kept, so the sound plays out and is never stopped from here. The isBuilt
    // test guards the scene node the sound is placed at.
    sound->PlaySound(sound->CreateSound(fileName, SOUND_TYPE_STREAM),
                     getRepresentation()->getNode(), &channel);
}

PlayerController* Player::getPlayerController() const {
    PlayerController* controller = dynamic_cast<PlayerController*>(getController().get());
    // Null when the controller is of another kind, is unbound, or is bound to a different Player.
    return controller && controller->isBound() && &controller->getPlayer() == this ? controller
                                                                                   : nullptr;
}

void Player::setProperty(const std::string& name, const std::string& value) {
    int axis;
    // A value is parsed before it is assigned, so a parse failure leaves the player as it was. A
    // ValidationException passes through unchanged; any other std::exception thrown inside becomes
    // a ValidationException naming the property and value.
    try {
        if (name == "IsAttacking") {
            mIsAttacking = toBool(value);
        } else if (name == "IsInvincibleToEnemies") {
            mIsInvincibleToEnemies = toBool(value);
        } else if (name == "IsInvincibleToLasers") {
            mIsInvincibleToLasers = toBool(value);
        } else if ((axis = vectorComponent(name, "JumpVelocity")) >= 0) {
            mJumpVelocity[axis] = toFloat(value);
        } else if ((axis = vectorComponent(name, "RunAcceleration")) >= 0) {
            mRunAcceleration[axis] = toFloat(value);
        } else {
            LevelElement::setProperty(name, value);
        }
    } catch (const ValidationException&) {
        throw;
    } catch (const std::exception&) {
        throw ValidationException(name, value);
    }
}

PropertyMap Player::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    properties["IsAttacking"] = fromBool(mIsAttacking);
    properties["IsInvincibleToEnemies"] = fromBool(mIsInvincibleToEnemies);
    properties["IsInvincibleToLasers"] = fromBool(mIsInvincibleToLasers);
    // Health is not listed. The six vector entries are written under the same names that
    // vectorComponent reads back, so each of them can be fed to setProperty.
    const char* axes[] = {"_X", "_Y", "_Z"};
    for (int i = 0; i < 3; ++i) {
        properties[std::string("JumpVelocity") + axes[i]] = fromFloat(mJumpVelocity[i]);
        properties[std::string("RunAcceleration") + axes[i]] = fromFloat(mRunAcceleration[i]);
    }
    return properties;
}

boost::signals2::connection Player::connectHurtByEnemy(const HurtByEnemySignal::slot_type& slot) {
    return mHurtByEnemy.connect(slot);
}
boost::signals2::connection Player::connectDamaged(const DamagedSignal::slot_type& slot) {
    return mDamaged.connect(slot);
}
boost::signals2::connection Player::connectDied(const DiedSignal::slot_type& slot) {
    return mDied.connect(slot);
}
boost::signals2::connection Player::connectTimePaused(const TimePausedSignal::slot_type& slot) {
    return mTimePaused.connect(slot);
}
boost::signals2::connection Player::connectFell(const FellSignal::slot_type& slot) {
    return mFell.connect(slot);
}

template <class Archive>
void Player::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "Player");
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("Health", mHealth);
    ar& make_nvp("IsAttacking", mIsAttacking);
    ar& make_nvp("IsInvincibleToEnemies", mIsInvincibleToEnemies);
    ar& make_nvp("IsInvincibleToLasers", mIsInvincibleToLasers);
    ar& make_nvp("JumpVelocity", mJumpVelocity);
    ar& make_nvp("RunAcceleration", mRunAcceleration);
    ar& make_nvp("Inventory", mInventory);
    if (Archive::is_loading::value) {
        // A stored controller carries no player: give it this one, or a new
        // one when the file held another kind.
        PlayerController* controller = dynamic_cast<PlayerController*>(getController().get());
        if (!controller) {
            setController(ControllerPtr(new PlayerController(*this)));
        } else if (!controller->isBound()) {
            controller->bind(*this);
        }
    }
}

template void Player::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Player::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(Player)
