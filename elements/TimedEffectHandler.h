// The shape every pickup effect shares: applied to one player at a time for
// its duration, then undone. A duration of 0 is never undone.
#pragma once

#include <boost/serialization/nvp.hpp>
#include <boost/weak_ptr.hpp>
#include <string>

#include "elements/PickupController.h"

class TimedEffectHandler : public PickupController::IEffectHandler {
public:
    explicit TimedEffectHandler(float duration) : mDuration(duration) {}

    float getDuration() const override { return mDuration; }
    void setDuration(float seconds) override { mDuration = seconds; }
    void update(float dt) override;
    void apply(LevelElement& pickup, Player& player) override;
    bool isRunning() const override { return mDurationLeft > 0; }

    float getDurationLeft() const { return mDurationLeft; }
    // The player under the effect, if it runs and the player still lives.
    boost::shared_ptr<Player> getAffectedPlayer() const { return mAffectedPlayer.lock(); }

protected:
    // What the effect does to the player, how it is undone, what plays.
    virtual void change(Player& player) = 0;
    virtual void undo(Player& player) = 0;
    virtual std::string soundFile() const = 0;

    // "IEffectHandler" is written by the concrete class, then these.
    template <class Archive>
    void serializeFields(Archive& ar);

private:
    float mDuration;
    float mDurationLeft = 0;
    boost::weak_ptr<Player> mAffectedPlayer;
};
