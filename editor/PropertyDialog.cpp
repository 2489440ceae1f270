/*
 * Builds and runs a property window under the editor's sheet. It holds a list of property names, a
 * label, a value box, a Save button and a message line, all named from one base name that no other
 * child of the sheet uses. Picking a name shows that property's value, read from the object. Save
 * passes the selected name and the box's text to the save handler, then shows the object's value
 * again along with the handler's refusal, or an empty message. Without a sheet no windows are
 * created, and the methods that check mNames or the box do nothing or return "".
 */
#include "editor/PropertyDialog.h"

#include <CEGUI/CEGUI.h>

#include "editor/EditorGui.h"
#include "model/HasProperties.h"

PropertyDialog::PropertyDialog(CEGUI::Window* sheet, HasProperties& object, Kind kind,
                               const std::string& elementName, SaveHandler onSave,
                               CloseHandler onClose)
    : mObject(&object),
      mKind(kind),
      mElementName(elementName),
      mSaveHandler(std::move(onSave)),
      mCloseHandler(std::move(onClose)) {
    if (!sheet) return;
    using editorgui::Rel;
    const std::string base = "LevelEditor/PropertyDialog" + object.getName();
    std::string name = base;
    // An element named "DoorController" and the controller of "Door" share
    // a name; their windows must not.
    for (int n = 2; editorgui::hasChildNamed(*sheet, name); ++n)
        name = base + "#" + std::to_string(n);

    mFrame =
        editorgui::create("TaharezLook/FrameWindow", name, sheet, Rel{0.6f, 0.4f}, Rel{0.3f, 0.5f});
    // An empty element name, as for the level, gives just the properties title with no ": "
    // suffix.
    mFrame->setText(editorgui::text(object.getPropertiesTitle() +
                                    (elementName.empty() ? "" : ": " + elementName)));
    mFrame->subscribeEvent(CEGUI::FrameWindow::EventCloseClicked,
                           CEGUI::Event::Subscriber(&PropertyDialog::onClose, this));

    CEGUI::Window* list = editorgui::create("TaharezLook/Listbox", name + "/PropertyNames", mFrame,
                                            Rel{0.3f, 0.8f}, Rel{0.05f, 0.15f});
    mNames = static_cast<CEGUI::Listbox*>(list);
    editorgui::setupList(*mNames);
    mNames->subscribeEvent(CEGUI::Listbox::EventSelectionChanged,
                           CEGUI::Event::Subscriber(&PropertyDialog::onSelectionChanged, this));

    // Which property the box holds, in words: the list's highlight is not
    // the only sign of the choice.
    mValueLabel = editorgui::create("TaharezLook/StaticText", name + "/PropertyLabel", mFrame,
                                    Rel{0.5f, 0.1f}, Rel{0.45f, 0.27f});
    mValueLabel->setProperty("FrameEnabled", "false");
    mValueLabel->setText("Choose a property on the left");

    mValue = editorgui::create("TaharezLook/Editbox", name + "/PropertyValue", mFrame,
                               Rel{0.3f, 0.1f}, Rel{0.45f, 0.4f});
    CEGUI::Window* save = editorgui::create("TaharezLook/Button", name + "/SaveProperty", mFrame,
                                            Rel{0.15f, 0.1f}, Rel{0.8f, 0.4f});
    save->setText("Save");
    save->subscribeEvent(CEGUI::PushButton::EventClicked,
                         CEGUI::Event::Subscriber(&PropertyDialog::onSave, this));

    mMessage = editorgui::create("TaharezLook/StaticText", name + "/Message", mFrame,
                                 Rel{0.5f, 0.4f}, Rel{0.45f, 0.53f});
    mMessage->setProperty("FrameEnabled", "false");
    mMessage->setProperty("HorzFormatting", "WordWrapLeftAligned");
    mMessage->setProperty("VertFormatting", "TopAligned");
    refresh();
}

PropertyDialog::~PropertyDialog() {
    // CEGUI destroys a window together with its children, so this removes the list, the box, the
    // button and the labels too.
    if (mFrame) CEGUI::WindowManager::getSingleton().destroyWindow(mFrame);
}

std::string PropertyDialog::stripLeadingZero(const std::string& text) {
    // Only the first character is dropped: "007" becomes "07", while "0" and "" stay as they are.
    if (text.size() > 1 && text[0] == '0') return text.substr(1);
    return text;
}

void PropertyDialog::rebind(HasProperties& object) {
    mObject = &object;
    refresh();
}

void PropertyDialog::refresh() {
    if (!mNames) return;
    // The name is read before resetList clears the list. If the property no longer exists, nothing
    // is selected afterwards and the label asks for a choice again.
    const std::string selected = getSelectedName();
    mNames->resetList();
    for (const auto& property : mObject->getProperties()) {
        CEGUI::ListboxTextItem* item = editorgui::addItem(*mNames, property.first);
        if (property.first == selected) item->setSelected(true);
    }
    showSelectedValue();
}

std::string PropertyDialog::getSelectedName() const {
    if (!mNames) return "";
    CEGUI::ListboxItem* item = mNames->getFirstSelectedItem();
    return item ? editorgui::utf8(item->getText()) : std::string();
}

std::string PropertyDialog::getValueText() const {
    return mValue ? editorgui::utf8(mValue->getText()) : std::string();
}

std::string PropertyDialog::getMessage() const {
    return mMessage ? editorgui::utf8(mMessage->getText()) : std::string();
}

void PropertyDialog::setMessage(const std::string& text) {
    if (mMessage) mMessage->setText(editorgui::text(text));
}

void PropertyDialog::selectProperty(const std::string& name) {
    if (!mNames) return;
    // The first item whose text equals the name is selected. If no item matches, the selection
    // stays as it was.
    for (std::size_t i = 0; i < mNames->getItemCount(); ++i) {
        CEGUI::ListboxItem* item = mNames->getListboxItemFromIndex(i);
        if (editorgui::utf8(item->getText()) == name) {
            mNames->setItemSelectState(item, true);
            return;
        }
    }
}

void PropertyDialog::setValueText(const std::string& text) {
    if (mValue) mValue->setText(editorgui::text(text));
}

void PropertyDialog::showSelectedValue() {
    const std::string name = getSelectedName();
    // With nothing selected, only the label changes and the value box keeps its text.
    if (name.empty()) {
        mValueLabel->setText("Choose a property on the left");
        return;
    }
    const PropertyMap properties = mObject->getProperties();
    auto it = properties.find(name);
    mValueLabel->setText(editorgui::text(name + ":"));
    // A name the object no longer has shows an empty value.
    setValueText(it == properties.end() ? "" : it->second);
}

bool PropertyDialog::onSelectionChanged(const CEGUI::EventArgs&) {
    setMessage("");
    showSelectedValue();
    return true;
}

void PropertyDialog::save() {
    const std::string name = getSelectedName();
    // Nothing selected means nothing is handed to the handler and the message is left alone.
    if (name.empty()) return;
    const std::string value = stripLeadingZero(getValueText());
    // Without a handler the refusal is "", so the value counts as taken without being set
    // anywhere.
    const std::string refusal = mSaveHandler ? mSaveHandler(*this, name, value) : std::string();
    // The handler may have rebound the dialog; show what the object holds.
    if (!mNames) return;
    showSelectedValue();
    setMessage(refusal);
}

bool PropertyDialog::onSave(const CEGUI::EventArgs&) {
    save();
    return true;
}

void PropertyDialog::close() {
    // The handler deletes this dialog: nothing may touch it afterwards.
    if (mCloseHandler) mCloseHandler(*this);
}

bool PropertyDialog::onClose(const CEGUI::EventArgs&) {
    close();
    // Returns without using any member, since the close handler may already have deleted this
    // dialog.
    return true;
}
