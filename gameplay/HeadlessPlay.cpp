#include "gameplay/HeadlessPlay.h"

#include <OgreFrameListener.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "gameplay/InGame.h"
#include "gameplay/Player.h"
#include "gameplay/ScriptedInput.h"
#include "model/EventLog.h"
#include "model/EventSources.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"
#include "screens/EndLevel.h"
#include "screens/GameOver.h"

namespace {

// The screens the run pushes (they report to the game, so they go first).
struct StateStack {
    std::vector<OgreListener*> states;
    ~StateStack() {
        for (auto it = states.rbegin(); it != states.rend(); ++it) delete *it;
    }
    template <class State>
    bool topIs() const {
        return !states.empty() && dynamic_cast<State*>(states.back());
    }
};

int countLevelElements(const Level& level) {
    int count = 0;
    for (const auto& entry : level.getElements()) {
        if (entry.second->getTypeName() != "Player") ++count;
    }
    return count;
}

void tracePositions(const InGame& game, const std::vector<std::string>& traced, EventLog& log) {
    for (const std::string& name : traced) {
        const Level* level = game.getLevel();
        if (!level || !level->hasElement(name)) continue;  // taken out of the level
        const Ogre::Vector3 p = level->getElement(name).getRepresentation()->getPosition();
        log.write("position", {{"element", name}, {"x", p.x}, {"y", p.y}});
    }
}

}  // namespace

const char* PlayResult::reasonName(Reason reason) {
    switch (reason) {
        case Exit:
            return "exit";
        case Died:
            return "died";
        case Time:
            return "time";
        case Script:
            return "script";
    }
    return "";
}

PlayResult playHeadless(const StateContext& context, const std::string& levelFilename,
                        const PlayScript& script, const PlaySettings& settings, std::ostream& out) {
    const float dt = settings.frameTime;
    ScriptedInput input(script, context.gameOptions, dt);
    // Declared before the stack, so that the screens above go first.
    std::unique_ptr<InGame> game;
    StateStack stack;
    StateContext own = context;
    own.stateStack = &stack.states;
    game = std::make_unique<InGame>(own, Game(levelFilename, "Designer"));
    for (const std::string& name : settings.traced) {
        if (!game->getLevel()->hasElement(name))
            throw std::runtime_error("--trace: the level has no element \"" + name + "\"");
    }

    EventLog log(out);
    log.setLevelTimer([&game] { return game->getElapsedTime(); });
    PlayResult result;
    {
        EventRecorder recorder(log);
        recorder.attachLevel(*game->getLevel());
        log.write("start",
                  {{"level", levelFilename}, {"elements", countLevelElements(*game->getLevel())}});
        tracePositions(*game, settings.traced, log);

        const long longest = std::lround(settings.longestSeconds / dt);
        const long end = input.getEndFrame();
        long frame = 0;
        for (;;) {
            if (end >= 0 && frame >= end) {
                result.reason = PlayResult::Script;
                break;
            }
            if (frame >= longest) {
                result.reason = PlayResult::Time;
                break;
            }
            log.setClock(frame, frame * double(dt));
            if (settings.closeSigns) game->closeOpenSigns();
            input.feed(frame, *game);
            Ogre::FrameEvent event;
            event.timeSinceLastEvent = dt;
            event.timeSinceLastFrame = dt;
            game->frameStarted(event);
            game->frameEnded(event);
            ++frame;
            if (stack.topIs<EndLevel>()) {
                result.reason = PlayResult::Exit;
                break;
            }
            if (stack.topIs<GameOver>()) {
                result.reason = PlayResult::Died;
                break;
            }
            if (settings.traceEvery > 0 && frame % settings.traceEvery == 0) {
                log.setClock(frame, frame * double(dt));
                tracePositions(*game, settings.traced, log);
            }
        }
        result.frames = frame;
        result.levelTime = game->getElapsedTime();
        log.setClock(frame, frame * double(dt));
        log.write("end", {{"reason", PlayResult::reasonName(result.reason)},
                          {"frames", result.frames},
                          {"time", result.levelTime}});
    }
    out.flush();
    result.asAsked = result.reason == PlayResult::Exit ||
                     (result.reason == PlayResult::Time && !script.hasEnd());
    return result;
}
