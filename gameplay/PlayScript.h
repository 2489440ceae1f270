// Scripted input for playing a level without a player at the keys: timed
// presses and releases of the game's actions, closing of message signs, and
// the time by which the exit must be reached. One line each; "#" starts a
// comment:
//
//   0.2 press Right        # <seconds> press|release|tap <Action>
//   4.3 tap Jump           # a tap presses in one frame, releases in the next
//   6.0 close              # closes every open message sign
//   end 30                 # the exit must be reached within 30 seconds
//
// Actions: Left, Right, Jump, Attack, Use, Look, Pause. Times are seconds of
// game time and never go back from one line to the next.
#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameOptions.h"

// A script that cannot be read; the message begins with "file:line: ".
class PlayScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PlayScript {
public:
    struct Step {
        enum Kind { Press, Release, Tap, CloseSigns };
        double seconds;
        Kind kind;
        GameOptions::KeyAssignment action;  // not for CloseSigns
        int line;
    };

    // An empty script: the player stands still.
    PlayScript() = default;
    // Throw PlayScriptError naming the file (and the line).
    static PlayScript load(const std::string& path);
    static PlayScript parse(std::istream& in, const std::string& fileName);

    // In the order of the file.
    const std::vector<Step>& getSteps() const { return mSteps; }
    // The name it was read under ("" for the empty script).
    const std::string& getFileName() const { return mFileName; }
    bool hasEnd() const { return mEndSeconds >= 0; }
    // Seconds by which the exit must be reached; negative without an end.
    double getEndSeconds() const { return mEndSeconds; }

    // The script's name of an action ("Left" for MoveLeft), and back (false
    // for a word that is not an action a script may use).
    static std::string actionName(GameOptions::KeyAssignment action);
    static bool parseAction(const std::string& word, GameOptions::KeyAssignment& action);

private:
    std::string mFileName;
    std::vector<Step> mSteps;
    double mEndSeconds = -1;
};
