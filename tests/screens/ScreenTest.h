// Runs screens the way the game does: a state delegator (with no input
// devices) over the headless GUI, frames of 1/60 s, and keys and mouse input
// handed to the delegator as the input library would between frameStarted
// and frameEnded.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/StateDelegatorListener.h"
#include "support/NullGui.h"

namespace bwtest {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the delegator; its first state comes from the factory.
    void start(const StateDelegatorListener::FirstStateFactory& firstState);

    // One whole frame (of 1/60 s unless told); false once the delegator has
    // no state left.
    bool frame(float seconds = FrameTime);
    bool frameStarted(float seconds = FrameTime);
    bool frameEnded(float seconds = FrameTime);
    static constexpr float FrameTime = 1.0f / 60;

    // Input between frameStarted and frameEnded, through the delegator.
    void pressKey(OIS::KeyCode key, unsigned int text = 0);
    void typeText(const std::string& text);
    // Moves the mouse onto the window's centre and clicks it.
    void clickOn(CEGUI::Window* window);
    void clickOn(const std::string& windowName);

    CEGUI::Window* find(const std::string& name) { return gui->find(name); }
    CEGUI::Window* root() { return gui->context().getRootWindow(); }
    const std::vector<OgreListener*>& stack() const { return delegator->getStateStack(); }
    // The state on top of the stack, as its class; null if it is another.
    template <class State>
    State* top() const {
        return stack().empty() ? nullptr : dynamic_cast<State*>(stack().back());
    }

    NullGui* gui = nullptr;
    std::unique_ptr<StateDelegatorListener> delegator;
};

// A stand-in for the in-game state: records that it exists.
class FakeInGame : public OgreListener {
public:
    explicit FakeInGame(const std::string& playerName) : playerName(playerName) { ++alive; }
    ~FakeInGame() override { --alive; }
    std::string playerName;
    static int alive;
};

}  // namespace bwtest
