// One small window of the level editor listing the properties of one object
// (an element, its controller or the level): pick a name, edit its value in
// the box, press Save. What Save does is the editor's (it records the change
// for undo and checks it); a value the editor refuses is explained in the
// dialog, in plain words, and the property keeps its old value.
#pragma once

#include <CEGUI/Event.h>

#include <functional>
#include <string>

class HasProperties;
namespace CEGUI {
class Window;
class Listbox;
class EventArgs;
}  // namespace CEGUI

class PropertyDialog {
public:
    enum Kind { ElementProperties, ControllerProperties, LevelProperties };

    // Sets the property; returns "" when it was taken, otherwise the reason
    // it was refused, for the designer.
    typedef std::function<std::string(PropertyDialog& dialog, const std::string& name,
                                      const std::string& value)>
        SaveHandler;
    typedef std::function<void(PropertyDialog& dialog)> CloseHandler;

    // The window "LevelEditor/PropertyDialog" + the object's name (with a
    // number added if another dialog has that window name), a child of the
    // sheet. elementName: the element the object is or belongs to ("" for
    // the level).
    PropertyDialog(CEGUI::Window* sheet, HasProperties& object, Kind kind,
                   const std::string& elementName, SaveHandler onSave, CloseHandler onClose);
    ~PropertyDialog();
    PropertyDialog(const PropertyDialog&) = delete;
    PropertyDialog& operator=(const PropertyDialog&) = delete;

    HasProperties& getObject() const { return *mObject; }
    Kind getKind() const { return mKind; }
    const std::string& getElementName() const { return mElementName; }
    void setElementName(const std::string& name) { mElementName = name; }

    // Shows another object in the same window (the element came back after
    // an undo as a new object), keeping the selected property.
    void rebind(HasProperties& object);
    // Lists the names and shows the selected value again.
    void refresh();

    CEGUI::Window* getWindow() const { return mFrame; }
    // The selected property's name ("" when none) and the box's text.
    std::string getSelectedName() const;
    std::string getValueText() const;
    // What the last Save said ("" after a value was taken).
    std::string getMessage() const;

    // For tests and keys: the same as the designer doing it.
    void selectProperty(const std::string& name);
    void setValueText(const std::string& text);
    void save();
    void close();

    // The text Save hands on: a text of more than one character that
    // starts with "0" loses that first character.
    static std::string stripLeadingZero(const std::string& text);

private:
    bool onSelectionChanged(const CEGUI::EventArgs& args);
    bool onSave(const CEGUI::EventArgs& args);
    bool onClose(const CEGUI::EventArgs& args);
    void showSelectedValue();
    void setMessage(const std::string& text);

    HasProperties* mObject;
    Kind mKind;
    std::string mElementName;
    SaveHandler mSaveHandler;
    CloseHandler mCloseHandler;
    CEGUI::Window* mFrame = nullptr;
    CEGUI::Listbox* mNames = nullptr;
    CEGUI::Window* mValue = nullptr;
    CEGUI::Window* mValueLabel = nullptr;
    CEGUI::Window* mMessage = nullptr;
};
