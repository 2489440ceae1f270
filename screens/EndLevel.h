// The end-of-level screen: items collected, the time taken and the level's
// best times, with Next Level and Quit. It decides nothing itself: the
// in-game state below connects to its two signals before opening it, and a
// button ends the screen and then fires its signal.
#pragma once

#include <boost/signals2/signal.hpp>
#include <string>

#include "model/Time.h"
#include "screens/GuiScreen.h"

class Level;
namespace CEGUI {
class EventArgs;
}

class EndLevel : public GuiScreen {
public:
    // The level is read once, here, for its best times.
    EndLevel(StateContext& context, const std::string& nextLevelFilename, int itemsCollected,
             const Time& time, const Level& level);
    ~EndLevel() override;

    // Fired by the Quit button.
    boost::signals2::signal<void()> quitRequested;
    // Fired by the Next Level button, with the next level's file name.
    boost::signals2::signal<void(const std::string&)> nextLevelRequested;

    // What the buttons do. Only the first press counts: the screen has ended.
    void requestNextLevel();
    void requestQuit();

    // How many best times the screen lists.
    static const std::size_t ShownHighScores = 5;
    // The texts of the two read-outs.
    static std::string itemsAndTimeText(int itemsCollected, const Time& time);
    static std::string highScoreText(const Level& level);
    // The time against the level's par ("" for a level without one), in
    // words as well as figures: "Par: 0:40, beaten by 0:12" or
    // "Par: 0:40, 0:03 over".
    static std::string parText(const Time& time, float parSeconds);

private:
    bool onNextLevel(const CEGUI::EventArgs& args);
    bool onQuit(const CEGUI::EventArgs& args);

    std::string nextLevelFilename;
};
