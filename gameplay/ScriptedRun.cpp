/*
 * Builds the in-game state for a level, feeds it script input and steps it by a fixed frame time,
 * deciding after each step whether the run ended by reaching the exit, by death, by the script's
 * end or by the time limit. Screens the game pushes land on a stack owned by the run, which is how
 * exits and deaths of a full game are recognised and why teardown order matters. Every event log
 * line is stamped with the frame and play time set just before it is written.
 */
#include "gameplay/ScriptedRun.h"

#include <OgreFrameListener.h>

#include <cmath>
#include <stdexcept>

#include "gameplay/InGame.h"
#include "model/EventSources.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"

namespace {

// Counts the elements whose type name is not "Player".
int countLevelElements(const Level& level) {
    int count = 0;
    for (const auto& entry : level.getElements()) {
        if (entry.second->getTypeName() != "Player") ++count;
    }
    return count;
}

template <class State>
bool topIs(const std::vector<OgreListener*>& stack) {
    return !stack.empty() && dynamic_cast<State*>(stack.back());
}

std::unique_ptr<InGame> startGame(const StateContext& context, const std::string& levelFilename,
                                  bool playTest) {
    if (!playTest) return std::make_unique<InGame>(context, Game(levelFilename, "Designer"));
    InGame::PlayTest test;
    test.levelPath = levelFilename;
    return std::make_unique<InGame>(context, Game(levelFilename, "Designer"), test);
}

}  // namespace

ScriptedRun::ScriptedRun(const StateContext& context, const std::string& levelFilename,
                         const PlayScript& script, const PlaySettings& settings, std::ostream& log)
    : mSettings(settings),
      mScriptHasEnd(script.hasEnd()),
      mInput(script, context.gameOptions, settings.frameTime),
      mLog(log),
      mLongest(std::lround(settings.longestSeconds / settings.frameTime)) {
    // The game gets a copy of the context whose state stack is mStack, so the screens it pushes
    // can be inspected by playFrame and deleted by the destructor.
    StateContext own = context;
    own.stateStack = &mStack;
    mGame = startGame(own, levelFilename, settings.playTest);
    // Traced names are checked before play starts, so a misspelled name fails at once instead of
    // tracing nothing.
    for (const std::string& name : settings.traced) {
        if (!mGame->getLevel()->hasElement(name))
            throw std::runtime_error("--trace: the level has no element \"" + name + "\"");
    }
    mLog.setLevelTimer([this] { return mGame->getElapsedTime(); });
    mRecorder = std::make_unique<EventRecorder>(mLog);
    mRecorder->attachLevel(*mGame->getLevel());
    mLog.write("start",
               {{"level", levelFilename}, {"elements", countLevelElements(*mGame->getLevel())}});
    tracePositions();
}

ScriptedRun::~ScriptedRun() {
    // Teardown order: the recorder attached to the level goes first, then pushed screens newest
    // first, then the game they report to.
    mRecorder.reset();
    for (auto it = mStack.rbegin(); it != mStack.rend(); ++it) delete *it;
    mStack.clear();
    mGame.reset();
}

void ScriptedRun::setClock() {
    // The clock is the frame count and its play time: frame 120 at 1/60 s is 2.0 s.
    mLog.setClock(mFrame, mFrame * double(mSettings.frameTime));
}

void ScriptedRun::tracePositions() {
    for (const std::string& name : mSettings.traced) {
        const Level* level = mGame->getLevel();
        if (!level || !level->hasElement(name)) continue;  // taken out of the level
        const Ogre::Vector3 p = level->getElement(name).getRepresentation()->getPosition();
        mLog.write("position", {{"element", name}, {"x", p.x}, {"y", p.y}});
    }
}

bool ScriptedRun::playFrame() {
    if (mOver) return false;
    // Both limits are checked before playing: a script end at frame 600 plays frames 0 to 599, and
    // a longest time of 120 s at 1/60 s allows 7200 frames.
    const long end = mInput.getEndFrame();
    if (end >= 0 && mFrame >= end) {
        finish(PlayResult::Script);
        return false;
    }
    if (mFrame >= mLongest) {
        finish(PlayResult::Time);
        return false;
    }
    setClock();
    // Signs are closed before the script's input, so that input reaches the game instead of an
    // open sign.
    if (mSettings.closeSigns) mGame->closeOpenSigns();
    mInput.feed(mFrame, *mGame);
    Ogre::FrameEvent event;
    event.timeSinceLastEvent = mSettings.frameTime;
    event.timeSinceLastFrame = mSettings.frameTime;
    const bool started = mGame->frameStarted(event);
    // frameEnded is evaluated first, so it runs even when frameStarted returned false.
    const bool running = mGame->frameEnded(event) && started;
    // Counted before the checks, so finish records the number of frames actually played.
    ++mFrame;
    // A play-test ends its state at the exit or at the player's death; a
    // game opens the end-of-level or game-over screen instead.
    if (topIs<EndLevel>(mStack) || (!running && mGame->hasReachedExit())) {
        finish(PlayResult::Exit);
        return false;
    }
    if (topIs<GameOver>(mStack) || !running) {
        finish(PlayResult::Died);
        return false;
    }
    // With traceEvery 30, positions are logged after frames 30, 60 and so on, stamped with the
    // updated frame.
    if (mSettings.traceEvery > 0 && mFrame % mSettings.traceEvery == 0) {
        setClock();
        tracePositions();
    }
    return true;
}

void ScriptedRun::finish(PlayResult::Reason reason) {
    mOver = true;
    mResult.reason = reason;
    mResult.frames = mFrame;
    mResult.levelTime = mGame->getElapsedTime();
    setClock();
    mLog.write("end", {{"reason", PlayResult::reasonName(reason)},
                       {"frames", mResult.frames},
                       {"time", mResult.levelTime}});
    // Reaching the exit is as asked; running out of time is only as asked when the script set no
    // end.
    mResult.asAsked = reason == PlayResult::Exit || (reason == PlayResult::Time && !mScriptHasEnd);
}
