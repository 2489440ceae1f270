/*
 * Builds the credits from a fixed list, placing each heading and its names below the bottom edge,
 * and moves all of them up every frame by the frame time times the scroll speed. The same frame
 * handler adds up the time and ends the screen once Duration has passed.
 */
#include "screens/Credits.h"

#include <CEGUI/CEGUI.h>

const char* const Credits::Font = "BlueHighway-12";

namespace {

// Headings a little warmer than the names, both light on the dark screen.
const char* const HeadingColour = "FFFFD36B";
const char* const NamesColour = "FFEFE2BF";

}  // namespace

const std::vector<Credits::Entry>& Credits::entries() {
    // The game is made by its team on free software and fonts; each is named
    // as its licence asks.
    static const std::vector<Entry> list = {
        {"Gameplay Design", "The Brindlewick team"},
        {"Level Design", "The Brindlewick team"},
        {"Character Concept", "The Brindlewick team"},
        {"Production", "The Brindlewick team"},
        {"Programming",
         "The Brindlewick team, with OGRE, CEGUI, OIS, ODE, OpenAL Soft, libsndfile and Boost"},
        {"Art",
         "The Brindlewick team; CEGUI's TaharezLook skin; fonts IM Fell Pica, GNU FreeFont, "
         "URW Nimbus Sans Narrow"},
        {"Audio", "The Brindlewick team, played through OpenAL Soft and libsndfile"},
        {"Quality Assurance", "The Brindlewick team"},
        {"Concept Art", "The Brindlewick team"},
    };
    return list;
}

Credits::Credits(StateContext& context) : GuiScreen(context) {
    setScreenFont(Font);
    setCursorShown(false);
    // Without a GUI no texts are made, but frameStarted still counts the time and ends the screen.
    if (!hasGui()) return;
    createSheet("Credits/Sheet");
    const std::vector<Entry>& list = entries();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string index = std::to_string(i);
        // Entry i starts 0.35 screen heights below entry 0: the first heading sits at 1.0, just
        // below the screen, and the third at 1.7. Its names sit 0.075 below it.
        const float offset = 0.35f * static_cast<float>(i);
        CEGUI::Window* heading = addStaticText("Credits/CreditTitle" + index, list[i].first,
                                               {0.4f, 0.1f}, {0.3f, 1.0f + offset});
        heading->setProperty("TextColours", HeadingColour);
        CEGUI::Window* names = addStaticText("Credits/CreditName" + index, list[i].second,
                                             {0.8f, 0.1f}, {0.1f, 1.075f + offset});
        names->setProperty("TextColours", NamesColour);
        for (CEGUI::Window* window : {heading, names}) {
            window->setProperty("HorzFormatting", "CentreAligned");
            scrolling.push_back(window);
        }
    }
}

Credits::~Credits() = default;

bool Credits::frameStarted(const Ogre::FrameEvent& evt) {
    GuiScreen::frameStarted(evt);
    // At 60 frames a second this is 1/60 × 0.1 ≈ 0.0017 screen heights per frame. The last heading
    // starts at 3.8 and after 43 s is at 3.8 − 4.3 = −0.5, above the top.
    const float rise = evt.timeSinceLastFrame * ScrollSpeed;
    for (CEGUI::Window* window : scrolling) {
        window->setPosition(window->getPosition() -
                            CEGUI::UVector2(CEGUI::UDim(0, 0), CEGUI::UDim(rise, 0)));
    }
    elapsed += evt.timeSinceLastFrame;
    if (elapsed > Duration) endScreen();
    return running;
}
