/*
 * Reads the play-by-script command line, then drives a ScriptedRun one step per drawn frame while
 * measuring how fast frames are drawn. The state stops the caller's loop when the run ends or
 * Escape is pressed, and at the end of a run it prints the outcome and frame rates once. The exit
 * status it holds a reference to starts at 1 and is changed only by that report.
 */
#include "gameplay/ScriptedPlayState.h"

#include <OgreLogManager.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "app/StateContext.h"
#include "gameplay/ScriptedRun.h"

ScriptedPlayRequest parseScriptedPlayArguments(int argc, const char* const argv[]) {
    ScriptedPlayRequest request;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Consumes the following argument and advances i past it, so a value is never read again
        // as an option: "--play a --script s" reads words at 1 and 3.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(word + " needs a value");
            return argv[++i];
        };
        if (word == "--play") {
            request.levelPath = value();
        } else if (word == "--script") {
            request.scriptPath = value();
        } else if (word == "--close-signs") {
            request.closeSigns = true;
        } else {
            throw std::invalid_argument("unknown argument \"" + word + "\"");
        }
    }
    // With no arguments at all the request is returned empty, meaning an ordinary start.
    if (request.levelPath.empty() && (!request.scriptPath.empty() || request.closeSigns))
        throw std::invalid_argument("--script and --close-signs go with --play LEVEL");
    if (!request.levelPath.empty() && request.scriptPath.empty())
        throw std::invalid_argument("--play needs --script FILE");
    return request;
}

ScriptedPlayState::ScriptedPlayState(StateContext& context, const ScriptedPlayRequest& request,
                                     int& exitStatus)
    : mRequest(request), mExitStatus(exitStatus) {
    // Set before anything can throw, so a failed load or an Escape leaves 1.
    mExitStatus = 1;
    const PlayScript script = PlayScript::load(request.scriptPath);
    PlaySettings settings;
    settings.closeSigns = request.closeSigns;
    settings.playTest = true;
    mRun = std::make_unique<ScriptedRun>(context, request.levelPath, script, settings, mEvents);
}

ScriptedPlayState::~ScriptedPlayState() = default;

bool ScriptedPlayState::frameStarted(const Ogre::FrameEvent& evt) {
    // Returning false tells the caller to stop; after Escape no report is made, so the status
    // stays 1.
    if (mQuit || mRun->isOver()) return false;
    // The first frame's time is the loading's, not the drawing's.
    if (mFirstFrame)
        mFirstFrame = false;
    else
        mFrameRate.addFrame(evt.timeSinceLastFrame);
    // The run ends on the frame playFrame returns false, and isOver then stops later calls above,
    // so the report is written exactly once.
    if (mRun->playFrame()) return true;
    report();
    return false;
}

bool ScriptedPlayState::keyPressed(const OIS::KeyEvent& arg) {
    // The script plays, not the keyboard; Escape stops the run.
    if (arg.key == OIS::KC_ESCAPE) mQuit = true;
    return true;
}

void ScriptedPlayState::report() {
    const PlayResult& result = mRun->result();
    // Exit status: 0 when the run went as asked, 2 otherwise.
    mExitStatus = result.asAsked ? 0 : 2;
    // snprintf truncates to the buffer, so a very long level path shortens the line rather than
    // overflowing it.
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s: %s after %ld frames, %.2f s of play; drawn at %.1f frames per second on "
                  "average, %.1f in the slowest second",
                  mRequest.levelPath.c_str(), PlayResult::reasonName(result.reason), result.frames,
                  result.levelTime, mFrameRate.averageRate(), mFrameRate.slowestSecondRate());
    std::cout << line << std::endl;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr()) log->logMessage(line);
}
