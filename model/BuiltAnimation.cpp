/*
 * Forwards each query and change to the Ogre animation state it was given and keeps no state of
 * its own, so every read shows the entity's live values.
 */
#include "model/BuiltAnimation.h"

#include <OgreAnimationState.h>

// The pointer is stored as given and every method dereferences it, so the state must outlive this
// wrapper.
BuiltAnimation::BuiltAnimation(Ogre::AnimationState* state) : mState(state) {}

std::string BuiltAnimation::getName() const {
    return mState->getAnimationName();
}
bool BuiltAnimation::isEnabled() const {
    return mState->getEnabled();
}
bool BuiltAnimation::isLooping() const {
    return mState->getLoop();
}
bool BuiltAnimation::hasEnded() const {
    return mState->hasEnded();
}
float BuiltAnimation::getLength() const {
    return mState->getLength();
}
float BuiltAnimation::getTimePosition() const {
    return mState->getTimePosition();
}
void BuiltAnimation::setEnabled(bool enabled) {
    mState->setEnabled(enabled);
}
void BuiltAnimation::setLooping(bool looping) {
    mState->setLoop(looping);
}
void BuiltAnimation::setTimePosition(float seconds) {
    mState->setTimePosition(seconds);
}
void BuiltAnimation::addTime(float seconds) {
    mState->addTime(seconds);
}
