/*
 * Turns a play script's steps into a list of press, release and sign-closing inputs ordered by
 * frame, then replays them into the in-game state as keyboard or joystick events. The constructor
 * converts each step's time to a frame and checks that the options bind its action, so feed only
 * moves a cursor forward and send looks the binding up again as each input fires. Frames given to
 * feed must not go backwards, because the cursor never returns.
 */
#include "gameplay/ScriptedInput.h"

#include <OIS.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gameplay/InGame.h"

namespace {

// Rounds to the nearest frame: at 1/60 s, 0.5 s gives frame 30 and 0.508 s (30.48) also gives 30.
long frameAt(double seconds, float frameTime) {
    return std::lround(seconds / frameTime);
}

// The first key bound to the action, or the first joystick button; false
// when there is neither.
bool findBinding(const GameOptions& options, GameOptions::KeyAssignment action, bool& isKey,
                 int& code) {
    // Keys are searched over all bindings first, so a key wins even when a joystick button is
    // listed before it.
    const std::vector<GameOptions::Binding> bindings = options.getBindings(action);
    for (const GameOptions::Binding& binding : bindings) {
        if (const OIS::KeyCode* key = boost::get<OIS::KeyCode>(&binding)) {
            isKey = true;
            code = *key;
            return true;
        }
    }
    for (const GameOptions::Binding& binding : bindings) {
        if (const int* button = boost::get<int>(&binding)) {
            isKey = false;
            code = *button;
            return true;
        }
    }
    return false;
}

}  // namespace

ScriptedInput::ScriptedInput(const PlayScript& script, const GameOptions& options, float frameTime)
    : mOptions(options) {
    for (const PlayScript::Step& step : script.getSteps()) {
        const long frame = frameAt(step.seconds, frameTime);
        // Sign closing is not an action of the options and needs no binding.
        if (step.kind != PlayScript::Step::CloseSigns) {
            bool isKey = false;
            int code = 0;
            // Look has no joystick button in the game.
            if (!findBinding(options, step.action, isKey, code) ||
                (!isKey && step.action == GameOptions::Look)) {
                // The message cites the script line of the step, not of the action's first use.
                throw std::runtime_error(script.getFileName() + ":" + std::to_string(step.line) +
                                         ": the action " + PlayScript::actionName(step.action) +
                                         " has no key in the options");
            }
        }
        switch (step.kind) {
            case PlayScript::Step::Press:
                mInputs.push_back({frame, Input::Press, step.action});
                break;
            case PlayScript::Step::Release:
                mInputs.push_back({frame, Input::Release, step.action});
                break;
            case PlayScript::Step::Tap:
                // A tap holds the key for exactly one frame: pressed at its frame, released at the
                // next.
                mInputs.push_back({frame, Input::Press, step.action});
                mInputs.push_back({frame + 1, Input::Release, step.action});
                break;
            case PlayScript::Step::CloseSigns:
                mInputs.push_back({frame, Input::CloseSigns, step.action});
                break;
        }
    }
    // A tap's release may come after a later line's press of the same frame.
    std::stable_sort(mInputs.begin(), mInputs.end(),
                     [](const Input& a, const Input& b) { return a.frame < b.frame; });
    // Without an end the end frame stays -1, which getEndFrame reports as no end.
    if (script.hasEnd()) mEndFrame = frameAt(script.getEndSeconds(), frameTime);
}

void ScriptedInput::feed(long frame, InGame& game) {
    // Every input due at or before this frame is sent, so inputs of skipped frames arrive late
    // rather than being lost.
    for (; mNext < mInputs.size() && mInputs[mNext].frame <= frame; ++mNext)
        send(mInputs[mNext], game);
}

void ScriptedInput::send(const Input& input, InGame& game) const {
    // Closing signs goes straight to the game, bypassing the bindings.
    if (input.kind == Input::CloseSigns) {
        game.closeOpenSigns();
        return;
    }
    bool isKey = false;
    int code = 0;
    // The result is ignored because the constructor already rejected actions without a usable
    // binding, and mOptions is a copy of those same options.
    findBinding(mOptions, input.action, isKey, code);
    const bool press = input.kind == Input::Press;
    if (isKey) {
        // Only the key code carries the action; the event has no device and no text.
        const OIS::KeyEvent event(nullptr, static_cast<OIS::KeyCode>(code), 0);
        if (press)
            game.keyPressed(event);
        else
            game.keyReleased(event);
    } else {
        // A default joystick state is enough: the button number travels as a separate argument.
        const OIS::JoyStickEvent event(nullptr, OIS::JoyStickState());
        if (press)
            game.buttonPressed(event, code);
        else
            game.buttonReleased(event, code);
    }
}
