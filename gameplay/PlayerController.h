// The player's controller: hands the user's actions to the current movement
// state and runs it every frame, keeps the short invincibility after an enemy
// hit, applies red-beam damage by rate, runs the collected pickups' effects,
// and answers whether the player stands on the ground.
#pragma once

#include <OgreVector.h>

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>
#include <string>

#include "model/LevelElementController.h"

class Enemy;
class IPlayerState;
class LaserBeam;
class Player;

class PlayerController : public LevelElementController {
public:
    // Health lost per second for every red beam on the player.
    static const int LaserDamagePerBeam = 750;

    explicit PlayerController(Player& player);
    ~PlayerController() override;

    // "State" ("idle" or "run") besides the base properties.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    LevelElementController* clone(LevelElement& newElement) const override;
    void update(float t) override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;
    std::string getStateName() const override;
    // "idle" or "run" (to the left); anything else raises ValidationException
    // and keeps the state.
    void setState(const std::string& stateName) override;

    // The user's actions, passed to the current state.
    void jump();
    void attack();
    void use();
    void moveLeftPressed();
    void moveRightPressed();
    void moveLeftReleased();
    void moveRightReleased();

    // Replaces the current state. The state that calls this returns at once.
    void changeState(const boost::shared_ptr<IPlayerState>& state);
    const IPlayerState& getState() const { return *mState; }

    // Whether solid ground lies under the player's hitbox centre within about
    // half its height (pickups, exits, enemies, beams and popups don't count).
    bool isOnGround() const;

    void onHurtByEnemy(Player& player, int damage, const Enemy& enemy);
    void onLaserHitStarted(LevelElement& element, const LaserBeam& beam,
                           const Ogre::Vector3& point);
    void onLaserHitEnded(LevelElement& element, const LaserBeam& beam);

    Player& getPlayer() const { return *mPlayer; }
    bool isBound() const { return mPlayer != nullptr; }
    // A controller read from a file has no player: this binds it (fresh idle
    // state, connections made).
    void bind(Player& player);

    float getPlayerHeight() const { return mPlayerHeight; }
    void setPlayerHeight(float height) { mPlayerHeight = height; }
    // Degrees still to turn about the vertical axis; positive toward +X.
    float getTurnRemaining() const { return mTurnRemaining; }
    void setTurnRemaining(float degrees) { mTurnRemaining = degrees; }
    int getLaserDamageRate() const { return mLaserDamageRate; }
    float getEnemyInvincibilityTime() const { return mEnemyInvincibilityTime; }

private:
    friend class boost::serialization::access;
    // Read from a file: no player, no state, no connections.
    PlayerController();
    PlayerController(const PlayerController& other, Player& newPlayer);
    void connect();
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    Player* mPlayer = nullptr;
    boost::shared_ptr<IPlayerState> mState;
    int mLaserDamageRate = 0;
    float mEnemyInvincibilityTime = 0;
    float mPlayerHeight = 0;
    float mTurnRemaining = 0;
    int mLaserSound = 0;
    int mLaserChannel = -1;
    boost::signals2::scoped_connection mHurtConnection;
    boost::signals2::scoped_connection mLaserStartedConnection;
    boost::signals2::scoped_connection mLaserEndedConnection;
};

BOOST_CLASS_EXPORT_KEY2(PlayerController, "PlayerController")
