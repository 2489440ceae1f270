// A handle on the live animation state of a built element's entity. The
// state belongs to the entity; this only points at it.
#pragma once

#include "model/IAnimation.h"

namespace Ogre {
class AnimationState;
}

class BuiltAnimation : public IAnimation {
public:
    explicit BuiltAnimation(Ogre::AnimationState* state);

    std::string getName() const override;
    bool isEnabled() const override;
    bool isLooping() const override;
    bool hasEnded() const override;
    float getLength() const override;
    float getTimePosition() const override;
    void setEnabled(bool enabled) override;
    void setLooping(bool looping) override;
    void setTimePosition(float seconds) override;
    // The engine wraps a looping animation and stops another at its end.
    void addTime(float seconds) override;

    Ogre::AnimationState* getState() const { return mState; }

private:
    Ogre::AnimationState* mState;
};
