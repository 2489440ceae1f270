// A script plays into the in-game state through the keys the options bind,
// like a player at the keyboard.
#include <gtest/gtest.h>

#include <sstream>

#include "InGameTestSupport.h"
#include "gameplay/InGame.h"
#include "gameplay/ScriptedInput.h"

using bwtest::InGameTest;

namespace {

PlayScript scriptOf(const std::string& text) {
    std::istringstream in(text);
    return PlayScript::parse(in, "test.txt");
}

TEST_F(InGameTest, AScriptRunsPausesAndLooksThroughTheBoundKeys) {
    saveLevel(*makeFlatLevel("Flat.level"));
    InGame& inGame = startGame("Flat.level");
    ScriptedInput input(scriptOf("0 press Right\n1 tap Pause\n1.5 press Look\nend 3\n"),
                        context.gameOptions, 1.0f / 60);
    EXPECT_EQ(input.getEndFrame(), 180);
    long frameNumber = 0;
    for (; frameNumber < 60; ++frameNumber) {
        input.feed(frameNumber, inGame);
        frame();
    }
    EXPECT_GT(playerPosition().x, 5) << "Right was not held";
    input.feed(frameNumber++, inGame);
    EXPECT_TRUE(inGame.isPaused());
    frame();
    input.feed(frameNumber++, inGame);  // the tap's release toggles nothing
    EXPECT_TRUE(inGame.isPaused());
    EXPECT_FALSE(inGame.isViewingLevel());
    for (; frameNumber <= 90; ++frameNumber) input.feed(frameNumber, inGame);
    EXPECT_TRUE(inGame.isViewingLevel());
}

}  // namespace
