/*
 * Thin wrappers over CEGUI's window, font and image managers. create makes a window with
 * scale-only size and position, gives it the button font when that font is defined, and adds it to
 * a parent if one is given. The list helpers set single selection and styled items. text and utf8
 * convert between std::string and CEGUI::String.
 */
#include "editor/EditorGui.h"

#include <CEGUI/CEGUI.h>

namespace editorgui {

namespace {
const char* const ButtonFont = "Arial-10";

void useFont(CEGUI::Window& window) {
    if (CEGUI::FontManager::getSingleton().isDefined(ButtonFont)) window.setFont(ButtonFont);
}
}  // namespace

CEGUI::Window* create(const std::string& type, const std::string& name, CEGUI::Window* parent,
                      Rel size, Rel position) {
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    window->setSize(CEGUI::USize(CEGUI::UDim(size.x, 0), CEGUI::UDim(size.y, 0)));
    window->setPosition(CEGUI::UVector2(CEGUI::UDim(position.x, 0), CEGUI::UDim(position.y, 0)));
    // Sheets and plain container windows keep their inherited font.
    if (type != "DefaultGUISheet" && type != "DefaultWindow") useFont(*window);
    if (parent) parent->addChild(window);
    return window;
}

void setupList(CEGUI::Listbox& list) {
    list.setMultiselectEnabled(false);
    list.setShowHorzScrollbar(false);
    useFont(list);
}

CEGUI::ListboxTextItem* addItem(CEGUI::Listbox& list, const std::string& itemText) {
    auto* item = new CEGUI::ListboxTextItem(text(itemText));
    item->setSelectionColours(CEGUI::Colour(0.0f, 5.0f, 0.1f, 0.1f));
    if (CEGUI::ImageManager::getSingleton().isDefined("TaharezLook/ListboxSelectionBrush"))
        item->setSelectionBrushImage("TaharezLook/ListboxSelectionBrush");
    list.addItem(item);
    return item;
}

bool hasChildNamed(const CEGUI::Window& parent, const std::string& name) {
    const CEGUI::String wanted = text(name);
    // Only direct children are compared, each by its full name converted the same way.
    for (std::size_t i = 0; i < parent.getChildCount(); ++i) {
        if (parent.getChildAtIdx(i)->getName() == wanted) return true;
    }
    return false;
}

CEGUI::String text(const std::string& utf8Text) {
    // The std::string's bytes up to the first zero are read as UTF-8 without conversion.
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8Text.c_str()));
}

std::string utf8(const CEGUI::String& guiText) {
    return std::string(guiText.c_str());
}

}  // namespace editorgui
