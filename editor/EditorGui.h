// Small helpers the level editor's windows are made with.
#pragma once

#include <CEGUI/String.h>

#include <string>

namespace CEGUI {
class Window;
class Listbox;
class ListboxTextItem;
}  // namespace CEGUI

namespace editorgui {

// Relative size or position (scale values, no pixel offsets).
struct Rel {
    float x;
    float y;
};

// A window of the type, added to parent; buttons get the font "Arial-10".
CEGUI::Window* create(const std::string& type, const std::string& name, CEGUI::Window* parent,
                      Rel size, Rel position);
// Single selection, no horizontal scroll bar, font "Arial-10".
void setupList(CEGUI::Listbox& list);
// A plain text item with the selection colours and brush of the game's lists.
CEGUI::ListboxTextItem* addItem(CEGUI::Listbox& list, const std::string& text);
// Whether a direct child has that name (names hold slashes, which the
// library's path look-up cannot take).
bool hasChildNamed(const CEGUI::Window& parent, const std::string& name);

// Between the game's UTF-8 strings and the GUI's.
CEGUI::String text(const std::string& utf8);
std::string utf8(const CEGUI::String& text);

}  // namespace editorgui
