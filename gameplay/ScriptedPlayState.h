// The game's window playing a level by a play script (`brindlewick --play
// LEVEL --script FILE`): the level runs as the editor's play-test runs it,
// fed by the script, advancing 1/60 s of play every frame however long the
// frame took to draw, so that the run is the same as `brindlewick-level play`
// gives and the frame rate says how fast this machine draws that play. At the
// end the outcome and the frame rates (average and slowest one-second window)
// go to the standard output and the log, and the game ends.
#pragma once

#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>

#include "app/OgreListener.h"
#include "gameplay/FrameRateMeter.h"
#include "gameplay/HeadlessPlay.h"
#include "gameplay/PlayScript.h"

struct StateContext;
class ScriptedRun;

struct ScriptedPlayRequest {
    std::string levelPath;
    std::string scriptPath;
    bool closeSigns = false;
};

// Reads `--play LEVEL --script FILE [--close-signs]` from the game's
// command line; an empty levelPath when the game is started without them.
// Throws std::invalid_argument with the reason for anything else.
ScriptedPlayRequest parseScriptedPlayArguments(int argc, const char* const argv[]);

class ScriptedPlayState : public OgreListener {
public:
    // Reads the script and starts the level; throws std::exception with a
    // message naming the file when either cannot be read. exitStatus gets 0
    // when the run ends as the script asks, 2 otherwise (as the headless
    // player's), 1 when Escape stopped it.
    ScriptedPlayState(StateContext& context, const ScriptedPlayRequest& request, int& exitStatus);
    ~ScriptedPlayState() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool keyPressed(const OIS::KeyEvent& arg) override;

    const FrameRateMeter& frameRate() const { return mFrameRate; }

private:
    void report();

    ScriptedPlayRequest mRequest;
    int& mExitStatus;
    // The run's event log is kept, not shown.
    std::ostringstream mEvents;
    std::unique_ptr<ScriptedRun> mRun;
    FrameRateMeter mFrameRate;
    bool mFirstFrame = true;
    bool mQuit = false;
};
