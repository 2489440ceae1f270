// One state of the player's movement (idle, running, attacking). The
// controller hands every user action to its current state and runs the
// state's update each frame; the states move the player's physics body
// directly. A state that replaces itself (PlayerController::changeState)
// does so as the last thing it does.
#pragma once

#include <string>

class IRepresentation;
class Player;
class PlayerController;

class IPlayerState {
public:
    explicit IPlayerState(PlayerController* parent) : mParent(parent) {}
    virtual ~IPlayerState() = default;
    IPlayerState(const IPlayerState&) = delete;
    IPlayerState& operator=(const IPlayerState&) = delete;

    // Every action does nothing unless a state says otherwise.
    virtual void jump() {}
    virtual void attack() {}
    virtual void use() {}
    virtual void moveLeftPressed() {}
    virtual void moveRightPressed() {}
    virtual void moveLeftReleased() {}
    virtual void moveRightReleased() {}
    // Seconds.
    virtual void update(float /*t*/) {}
    // "idle", "run" or "attack".
    virtual std::string getName() const = 0;

protected:
    PlayerController& parent() const { return *mParent; }
    Player& player() const;
    IRepresentation& body() const;
    bool onGround() const;

    // On the ground: the jump velocity is added and "jump.wav" plays.
    void groundJump();
    // Reaches into the scene, away from the camera: the first element behind
    // the player hears a player contact (buttons answer it).
    void useRay();
    // Sets or clears the "Walk" animation; its time goes back to 0 when it
    // is switched off.
    void setWalking(bool walking);

private:
    PlayerController* mParent;
};
