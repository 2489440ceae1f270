// The controller of a melee enemy: it patrols back and forth on the ground
// (see EnemyPatrol), walking only while it stands on something, and reacts to
// red beams, to the player's attack and to touching the player.
#pragma once

#include "elements/EnemyPatrol.h"
#include "model/LevelElementController.h"

class Enemy;

class EnemyController : public LevelElementController {
public:
    explicit EnemyController(Enemy& enemy);

    // Throws std::invalid_argument for an element that is not an Enemy.
    LevelElementController* clone(LevelElement& newElement) const override;
    // The base step, the walk animation, the patrol and turning steps, and
    // the walking velocity while on the ground.
    void update(float frameTime) override;
    LevelElement& getElement() override;
    const LevelElement& getElement() const override;

    // "MaxDistance" and "IsWalkingRight", then the base controller's.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    // Barely moving up or down, with something to stand on no farther below
    // its hitbox centre than its height.
    bool isOnGround() const;

    EnemyPatrol& getPatrol() { return mPatrol; }
    const EnemyPatrol& getPatrol() const { return mPatrol; }

private:
    friend class boost::serialization::access;
    EnemyController() = default;
    EnemyController(const EnemyController& other, Enemy& newEnemy);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    EnemyPatrol mPatrol;
};

BOOST_CLASS_EXPORT_KEY2(EnemyController, "EnemyController")
