// The game-over screen: the time reached, with Retry and Quit. Like the
// end-of-level screen it only signals the in-game state below it, which
// connects to both signals before opening it.
#pragma once

#include <boost/signals2/signal.hpp>
#include <string>

#include "model/Time.h"
#include "screens/GuiScreen.h"

namespace CEGUI {
class EventArgs;
}

class GameOver : public GuiScreen {
public:
    GameOver(StateContext& context, const Time& time);
    ~GameOver() override;

    // Fired by the Quit button.
    boost::signals2::signal<void()> quitRequested;
    // Fired by the Retry button.
    boost::signals2::signal<void()> retryRequested;

    // What the buttons do. Only the first press counts: the screen has ended.
    void requestRetry();
    void requestQuit();

    static std::string timeText(const Time& time);

private:
    bool onRetry(const CEGUI::EventArgs& args);
    bool onQuit(const CEGUI::EventArgs& args);
};
