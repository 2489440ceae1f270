// A collectable idol. Touching the player starts its controller's timed
// effect on the player (a higher jump, a faster run, paused time); the
// in-game state takes it out of the level and may keep it in the saved game.
#pragma once

#include <string>

#include "model/LevelElement.h"

class PickupController;

class Pickup : public LevelElement {
public:
    // Lost at level end, no sounds, a PickupController with no effect.
    Pickup();

    std::string getTypeName() const override { return "Pickup"; }
    LevelElement* clone() const override;
    void collide(LevelElement& other) override;
    // Built pickups are drawn after the main scene (render queue group 90).
    void setBuilt(bool built) override;

    // "ShouldLoseAtLevelEnd" ("0"/"1"; other text raises
    // boost::bad_lexical_cast and changes nothing), "EffectStartSound",
    // "EffectEndSound", then the element's own.
    void setProperty(const std::string& name, const std::string& value) override;
    PropertyMap getProperties() const override;

    bool getShouldLoseAtLevelEnd() const { return mShouldLoseAtLevelEnd; }
    void setShouldLoseAtLevelEnd(bool lose) { mShouldLoseAtLevelEnd = lose; }
    const std::string& getEffectStartSound() const { return mEffectStartSound; }
    const std::string& getEffectEndSound() const { return mEffectEndSound; }

    // The controller, when it is a PickupController (null otherwise).
    PickupController* getPickupController() const;

private:
    friend class boost::serialization::access;
    Pickup(const Pickup& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool mShouldLoseAtLevelEnd = true;
    std::string mEffectStartSound;
    std::string mEffectEndSound;
};

BOOST_CLASS_EXPORT_KEY2(Pickup, "Pickup")
