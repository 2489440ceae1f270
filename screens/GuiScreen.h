// A menu screen built from GUI windows in code: one root sheet holding the
// screen's windows, and the images the screen loaded for them. The screen
// puts its sheet, font and cursor back at the start of every frame, so it is
// restored as soon as a screen opened above it ends; it destroys its windows
// and images when it is destroyed, so the same screen can be opened again
// (the textures of the picture files stay loaded for the next screen).
// Texts are drawn straight onto the pictures behind them (the menu picture
// keeps a shaded field for them), never on boxes of their own.
#pragma once

#include <CEGUI/Event.h>
#include <CEGUI/String.h>

#include <string>
#include <vector>

#include "app/MenuScreen.h"

namespace CEGUI {
class Window;
class PushButton;
}  // namespace CEGUI

class GuiScreen : public MenuScreen {
public:
    explicit GuiScreen(StateContext& context);
    ~GuiScreen() override;

    // Restores the screen's GUI, then the standard frame handling.
    bool frameStarted(const Ogre::FrameEvent& evt) override;

    // The screen's root window; null without a GUI system.
    CEGUI::Window* getSheet() const { return sheet; }

    // Relative size or position (scale values, no pixel offsets).
    struct Rel {
        float x;
        float y;
    };

    // Text for the GUI from the game's UTF-8 strings (player names, level
    // texts); the GUI's own conversion would take every byte as a letter.
    static CEGUI::String guiText(const std::string& utf8);

    // The font and cursor a screen shows unless it chooses otherwise.
    static const char* const DefaultFont;
    static const char* const DefaultCursor;

    // The name of the GUI texture a picture file is loaded into, once for
    // the whole game.
    static CEGUI::String pictureTextureName(const std::string& fileName);

    const std::string& getScreenFont() const { return screenFont; }
    bool isCursorShown() const { return cursorShown; }

protected:
    bool hasGui() const { return context.guiSystem != nullptr; }

    // Creates the root window ("DefaultGUISheet") and makes it the GUI sheet.
    void createSheet(const std::string& name);

    // Makes an image of that name showing the picture file, shared with any
    // other screen that made the same name; destroyed when the last user is
    // gone. The file's texture is loaded once and kept for the whole game.
    void addImage(const std::string& imageName, const std::string& fileName);

    // A window of the given type, added to the sheet.
    CEGUI::Window* addWindow(const std::string& type, const std::string& name, Rel size,
                             Rel position);
    // A frameless picture showing the named image, with nothing behind it.
    CEGUI::Window* addImageWindow(const std::string& name, const std::string& imageName, Rel size,
                                  Rel position);
    // A button drawn with three images; the handler runs when it is clicked.
    CEGUI::Window* addImageButton(const std::string& name, const std::string& normalImage,
                                  const std::string& hoverImage, const std::string& pushedImage,
                                  Rel size, Rel position,
                                  const CEGUI::Event::Subscriber& onClicked);
    // A frameless text without a background of its own.
    CEGUI::Window* addStaticText(const std::string& name, const std::string& text, Rel size,
                                 Rel position, bool alwaysOnTop = false);

    // The font of the screen's texts, and whether it shows the mouse cursor;
    // set before createSheet. Every frame puts them back.
    void setScreenFont(const std::string& font) { screenFont = font; }
    void setCursorShown(bool shown) { cursorShown = shown; }

    // Shows the sheet as the GUI sheet with the screen's font and cursor.
    void restoreGui();
    // Before opening a screen on top: hide the sheet and drop the cursor.
    void hideGui();

    // Lets the GUI update the window under the cursor.
    void refreshMouse();

private:
    GuiScreen(const GuiScreen&) = delete;
    GuiScreen& operator=(const GuiScreen&) = delete;

    void applyFont();
    void removeCursor();

    CEGUI::Window* sheet = nullptr;
    std::vector<std::string> images;
    std::string screenFont = DefaultFont;
    bool cursorShown = true;
};
