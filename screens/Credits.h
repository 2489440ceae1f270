// The credits: nine headings, each with one line of names, scroll up over an
// empty screen at a tenth of the screen's height per second, in their own
// font and without a mouse cursor. The screen ends by itself 43 seconds
// after it opened, or at once on the key bound to Quit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screens/GuiScreen.h"

class Credits : public GuiScreen {
public:
    explicit Credits(StateContext& context);
    ~Credits() override;

    bool frameStarted(const Ogre::FrameEvent& evt) override;

    typedef std::pair<std::string, std::string> Entry;  // heading, names
    // The headings and names, in the order they are shown.
    static const std::vector<Entry>& entries();

    float getElapsed() const { return elapsed; }

    static const char* const Font;
    // How long the screen stays, in seconds, and how fast the texts rise,
    // in screen heights per second.
    static constexpr float Duration = 43.0f;
    static constexpr float ScrollSpeed = 0.1f;

private:
    std::vector<CEGUI::Window*> scrolling;
    float elapsed = 0;
};
