/*
 * Checks playerNameRefusal, which returns an empty string for a name it accepts and otherwise the
 * reason it refuses the name.
 */
#include <gtest/gtest.h>

#include "screens/PlayerName.h"

namespace {

TEST(PlayerNameTest, AcceptsPlainNames) {
    for (const char* name : {"Player", "Alice", "a", "Anna Maria", "x.y", "...", "-", "\xC3\xA9"}) {
        EXPECT_EQ("", playerNameRefusal(name)) << name;
    }
}

TEST(PlayerNameTest, RefusesWhatCannotBeOnePlainFileInTheSavesFolder) {
    const std::string refused[] = {
        "",     ".",    "..",       "/",       "a/b", "../x", "a\\b", std::string("a\0b", 3),
        "a\tb", "a\nb", "\x1b[31m", "del\x7f", "x\r"};
    for (const std::string& name : refused) {
        EXPECT_NE("", playerNameRefusal(name)) << "accepted: " << name;
    }
}

TEST(PlayerNameTest, RefusesANameWhoseSaveFileNameIsTooLong) {
    // "<name>.sav" must fit the 255 bytes of a file name.
    EXPECT_EQ("", playerNameRefusal(std::string(251, 'n')));
    EXPECT_NE("", playerNameRefusal(std::string(252, 'n')));
}

TEST(PlayerNameTest, TellsThePlayerWhy) {
    // Each reason names its cause, checked by a word it contains.
    EXPECT_NE(std::string::npos, playerNameRefusal("").find("enter"));
    EXPECT_NE(std::string::npos, playerNameRefusal("a/b").find("separator"));
    EXPECT_NE(std::string::npos, playerNameRefusal("a\tb").find("control"));
}

}  // namespace
