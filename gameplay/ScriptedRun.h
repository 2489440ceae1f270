// One run of a level through the real in-game state, fed by a PlayScript, a
// frame at a time: the headless player (HeadlessPlay.h) loops over it, and the
// game's own window plays it frame by frame as it draws (`brindlewick
// --play`). Every frame advances the game by the settings' frame time, however
// long it took to draw, so a run does the same wherever it plays. The event
// log gets "start", the element kinds' events, traced positions and "end".
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/StateContext.h"
#include "gameplay/HeadlessPlay.h"
#include "gameplay/PlayScript.h"
#include "gameplay/ScriptedInput.h"
#include "model/EventLog.h"

class EventRecorder;
class InGame;
class OgreListener;

class ScriptedRun {
public:
    // Starts the level: levelFilename names a level in the levels folder,
    // played as in a game (an exit reached records a best time); with
    // settings.playTest it is a level file's path, played as the editor's
    // play-test plays it (nothing is written). Throws like playHeadless.
    ScriptedRun(const StateContext& context, const std::string& levelFilename,
                const PlayScript& script, const PlaySettings& settings, std::ostream& log);
    ~ScriptedRun();
    ScriptedRun(const ScriptedRun&) = delete;
    ScriptedRun& operator=(const ScriptedRun&) = delete;

    // Plays one frame; false once the run is over (and then does nothing).
    bool playFrame();
    bool isOver() const { return mOver; }
    // How the run went so far; complete once it is over.
    const PlayResult& result() const { return mResult; }
    InGame& game() const { return *mGame; }

private:
    void finish(PlayResult::Reason reason);
    void tracePositions();
    void setClock();

    PlaySettings mSettings;
    bool mScriptHasEnd;
    ScriptedInput mInput;
    // The screens the run pushes report to the game, so they go first.
    std::unique_ptr<InGame> mGame;
    std::vector<OgreListener*> mStack;
    EventLog mLog;
    std::unique_ptr<EventRecorder> mRecorder;
    long mFrame = 0;
    long mLongest;
    bool mOver = false;
    PlayResult mResult;
};
