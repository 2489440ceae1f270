// Paused time: everything but the player stands still while it lasts.
#pragma once

#include "elements/TimedEffectHandler.h"

class PauseTimeEffectHandler : public TimedEffectHandler {
public:
    // Without an argument the duration passed to TimedEffectHandler is 20.
    explicit PauseTimeEffectHandler(float duration = 20) : TimedEffectHandler(duration) {}
    // The effect kind that PickupController reports for this handler.
    PickupController::Effect getEffect() const override { return PickupController::PauseTime; }

protected:
    void change(Player& player) override;
    void undo(Player& player) override;
    // The sound file named for this effect.
    std::string soundFile() const override { return "pickup_timestop.wav"; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_CLASS_EXPORT_KEY2(PauseTimeEffectHandler, "PauseTimeEffectHandler")
