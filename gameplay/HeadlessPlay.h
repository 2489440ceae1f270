// Plays one level from the levels folder through the real in-game state at a
// fixed frame time, fed by a PlayScript, and writes the event log of the run
// (model/EventLog.h): "start", the events the element kinds contribute,
// "position" lines of traced elements, and "end". The run ends at the exit,
// at the player's death, at the script's end time, or after the longest time
// allowed. The caller provides the scene, camera and GUI (the in-game state's
// context); brindlewick-level play and the tests use it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/StateContext.h"
#include "gameplay/PlayScript.h"

struct PlaySettings {
    float frameTime = 1.0f / 60;
    // Game time after which the run ends when nothing else ended it.
    double longestSeconds = 120;
    // Closes each message sign in the frame after it opens; otherwise an
    // open sign pauses the game until the script closes it.
    bool closeSigns = false;
    // The level is a file's path, played as the editor's play-test plays
    // it: the exit or a death ends the run and nothing is written.
    bool playTest = false;
    // Elements whose position is logged every traceEvery frames ("Player"
    // is the player).
    std::vector<std::string> traced;
    int traceEvery = 10;
};

struct PlayResult {
    enum Reason { Exit, Died, Time, Script };
    Reason reason = Time;
    long frames = 0;
    // The level timer at the end.
    float levelTime = 0;
    // Whether the run ended as asked: with an end in the script, the exit
    // reached in time; without one, the exit reached or the time run out.
    bool asAsked = false;

    static const char* reasonName(Reason reason);
};

// Throws std::exception with a message naming the file when the level cannot
// be read, and std::runtime_error for a traced name the level does not have
// or a script action without a key.
PlayResult playHeadless(const StateContext& context, const std::string& levelFilename,
                        const PlayScript& script, const PlaySettings& settings, std::ostream& log);
