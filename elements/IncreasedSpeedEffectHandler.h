// A faster run: 20 more run acceleration (and so a higher top speed) while it lasts.
#pragma once

#include "elements/TimedEffectHandler.h"

class IncreasedSpeedEffectHandler : public TimedEffectHandler {
public:
    explicit IncreasedSpeedEffectHandler(float duration = 20) : TimedEffectHandler(duration) {}
    PickupController::Effect getEffect() const override { return PickupController::IncreasedSpeed; }

protected:
    void change(Player& player) override;
    void undo(Player& player) override;
    std::string soundFile() const override { return "pickup_speed.wav"; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_CLASS_EXPORT_KEY2(IncreasedSpeedEffectHandler, "IncreasedSpeedEffectHandler")
