// The effect of a pickup that does nothing: it can be collected, and that is
// all.
#pragma once

#include "elements/TimedEffectHandler.h"

class NoEffectHandler : public TimedEffectHandler {
public:
    explicit NoEffectHandler(float duration = 20) : TimedEffectHandler(duration) {}
    PickupController::Effect getEffect() const override { return PickupController::None; }
    void update(float) override {}
    void apply(LevelElement&, Player&) override {}

protected:
    void change(Player&) override {}
    void undo(Player&) override {}
    std::string soundFile() const override { return ""; }

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_CLASS_EXPORT_KEY2(NoEffectHandler, "NoEffectHandler")
