// Plays a PlayScript into the in-game state, frame by frame, through the
// same action handling as the keyboard: each action is sent as a press or
// release of a key the options bind to it (or of a joystick button when no
// key is bound), never by calling the player directly. Script times become
// frames at the given frame time (rounded to the nearest frame).
#pragma once

#include <vector>

#include "app/GameOptions.h"
#include "gameplay/PlayScript.h"

class InGame;

class ScriptedInput {
public:
    // Throws std::runtime_error naming the script's file and line when an action it
    // uses has neither a key nor a joystick button in the options.
    ScriptedInput(const PlayScript& script, const GameOptions& options, float frameTime);

    // Sends what the script does at this frame (frames played so far).
    // Call once per frame, in order, before the frame is played.
    void feed(long frame, InGame& game);
    // The frame by which the exit must be reached; -1 when the script has
    // no end.
    long getEndFrame() const { return mEndFrame; }

private:
    struct Input {
        long frame;
        enum Kind { Press, Release, CloseSigns } kind;
        GameOptions::KeyAssignment action;
    };
    void send(const Input& input, InGame& game) const;

    GameOptions mOptions;
    std::vector<Input> mInputs;  // in frame order
    std::size_t mNext = 0;
    long mEndFrame = -1;
};
