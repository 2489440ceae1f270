/*
 * Checks a new Level's defaults: filename untitled.level, no music, no elements, no high scores,
 * death height -50.
 */
#include <gtest/gtest.h>

#include "model/Level.h"
#include "model/LevelElement.h"

TEST(LevelDefaults, NewLevelIsUntitledWithDeathHeightMinus50) {
    Level level;
    EXPECT_EQ("untitled.level", level.getFilename());
    EXPECT_EQ("", level.getMusicFilename());
    EXPECT_TRUE(level.getElements().empty());
    EXPECT_TRUE(level.getHighScores().empty());
    EXPECT_FLOAT_EQ(-50.0f, level.getDeathHeight());
}
