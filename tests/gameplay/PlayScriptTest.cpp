// The play-through script format: what it reads, and its mistakes named by
// file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "gameplay/PlayScript.h"

namespace {

// Parses text as if it were read from a file called run.txt, the name every error message starts
// with.
PlayScript parse(const std::string& text) {
    std::istringstream in(text);
    return PlayScript::parse(in, "run.txt");
}

TEST(PlayScriptTest, ReadsActionsClosesAndTheEnd) {
    const PlayScript script = parse(
        "# comment\n0.5 press Right\n1 tap Jump  # jump\n1 close\n2 release Right\n"
        "2.5 tap Pause\n3 press Look\nend 4\n");
    const auto& steps = script.getSteps();
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, PlayScript::Step::Press);
    EXPECT_EQ(steps[0].action, GameOptions::MoveRight);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 0.5);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, PlayScript::Step::Tap);
    EXPECT_EQ(steps[1].action, GameOptions::Jump);
    EXPECT_EQ(steps[2].kind, PlayScript::Step::CloseSigns);
    EXPECT_EQ(steps[3].kind, PlayScript::Step::Release);
    EXPECT_EQ(steps[4].action, GameOptions::Pause);
    EXPECT_EQ(steps[5].action, GameOptions::Look);
    EXPECT_TRUE(script.hasEnd());
    EXPECT_DOUBLE_EQ(script.getEndSeconds(), 4);
}

TEST(PlayScriptTest, AScriptMayHaveNoEnd) {
    EXPECT_FALSE(parse("0 press Left\n").hasEnd());
    // Empty text gives no steps and no end.
    EXPECT_TRUE(parse("").getSteps().empty());
}

TEST(PlayScriptTest, AMistakeNamesTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0 press Right\n1 press Fly\n", "run.txt:2: unknown action \"Fly\""},
        {"1 hold Right\n", "run.txt:1: unknown verb \"hold\""},
        {"2 press Right\n\n1 release Right\n", "run.txt:3: the times go back"},
        {"soon press Right\n", "run.txt:1: \"soon\" is not a time"},
        {"-1 press Right\n", "run.txt:1: \"-1\" is not a time"},
        {"nan press Right\n", "run.txt:1: \"nan\" is not a time"},
        {"1 press\n", "run.txt:1: expected <seconds> press <action>"},
        {"1 press Right now\n", "run.txt:1: expected <seconds> press <action>"},
        {"1 close all\n", "run.txt:1: \"close\" takes nothing"},
        {"1\n", "run.txt:1: expected press"},
        {"end\n", "run.txt:1: expected \"end <seconds>\""},
        {"end 2\nend 3\n", "run.txt:2: a second \"end\""},
        {"5 press Right\nend 3\n", "run.txt:1: after the end of the script"},
    };
    for (const Case& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const PlayScriptError& e) {
            EXPECT_EQ(std::string(e.what()).find(c.message), 0u) << e.what();
        }
    }
}

// A file that cannot be opened is named by its full path, with no line number.
TEST(PlayScriptTest, AFileThatCannotBeReadIsNamed) {
    try {
        PlayScript::load("/no/such/script.txt");
        FAIL();
    } catch (const PlayScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "/no/such/script.txt: cannot be read");
    }
}

}  // namespace
