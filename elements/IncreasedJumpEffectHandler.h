// A higher jump: 30 more upward jump speed while it lasts.
#pragma once

#include "elements/TimedEffectHandler.h"

class IncreasedJumpEffectHandler : public TimedEffectHandler {
public:
    // The duration defaults to 20 and is passed to TimedEffectHandler unchanged.
    explicit IncreasedJumpEffectHandler(float duration = 20) : TimedEffectHandler(duration) {}
    PickupController::Effect getEffect() const override { return PickupController::IncreasedJump; }

protected:
    void change(Player& player) override;
    void undo(Player& player) override;
    // The sound file named for this effect.
    std::string soundFile() const override { return "pickup_jump.wav"; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

// Registers the class under this exact string so it can be stored and read through a base pointer.
// It pairs with the export implement in the .cpp.
BOOST_CLASS_EXPORT_KEY2(IncreasedJumpEffectHandler, "IncreasedJumpEffectHandler")
