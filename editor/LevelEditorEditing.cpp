// Editing the level: elements in and out of the scene, picking, dragging,
// creating, deleting, duplicating, the property dialogs, undo and redo.
#include <CEGUI/CEGUI.h>
#include <OgreCamera.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <boost/bind/bind.hpp>
#include <boost/lexical_cast.hpp>
#include <cctype>
#include <cmath>

#include "editor/ChoiceWindow.h"
#include "editor/EditorGui.h"
#include "editor/LevelEditor.h"
#include "editor/PropertyDialog.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "model/LevelElement.h"
#include "model/LevelElementController.h"
#include "model/PropertyText.h"
#include "model/ValidationException.h"

namespace {

// showPlaceholders and removePlaceholders share these names: a placeholder is told apart from a
// designer's model only by its model name, so both functions must use the same strings.
const char* const KnotMesh = "knot.mesh";
const char* const BarrelMesh = "barrel.mesh";
// The knot is shrunk evenly on all three axes to a tenth of its mesh size.
const float KnotScale = 0.1f;

}  // namespace

// ---------------------------------------------------------------------------
// Placeholders

void LevelEditor::showPlaceholders(LevelElement& element) {
    // Works on the element's representation directly; an element with no model gets the knot, and
    // fireScaleChanged is called so that whatever follows the element's scale sees the new 0.1
    // scale.
    IRepresentation& look = *element.getRepresentation();
    if (look.getModelName().empty()) {
        look.setModelName(KnotMesh);
        look.setScale(Ogre::Vector3(KnotScale, KnotScale, KnotScale));
        element.fireScaleChanged();
    } else if (!look.isVisible()) {
        // The marker is drawn, so that the designer sees where the element
        // is; saving makes it unseen again.
        look.setModelName(BarrelMesh);
        look.setVisible(true);
    }
}

// Undoes showPlaceholders for every element before saving: a knot becomes no model again, and a
// barrel becomes no model and unseen, the state showPlaceholders found.
void LevelEditor::removePlaceholders(Level& level) {
    for (const auto& entry : level.getElements()) {
        IRepresentation& look = *entry.second->getRepresentation();
        // Taken as a copy because setModelName changes the value right after.
        const std::string model = look.getModelName();
        if (model == KnotMesh) {
            look.setModelName("");
        } else if (model == BarrelMesh) {
            look.setModelName("");
            look.setVisible(false);
        }
    }
}

// ---------------------------------------------------------------------------
// Elements in the scene

void LevelEditor::adopt(const ElementPtr& element) {
    // The element gets the editor's scene manager, physics world and sound manager before its
    // placeholder is chosen and before it is built.
    element->setEnvironment(mContext.sceneManager, mWorld, mContext.soundManager);
    showPlaceholders(*element);
    element->setBuilt(true);
    // Renames the element reports go to onElementRenamed, so the level's name index and the
    // dialogs' element names follow the element.
    element->connectNameChanged(boost::bind(&LevelEditor::onElementRenamed, this,
                                            boost::placeholders::_1, boost::placeholders::_2));
}

// Adopted first, so the element is built in the scene before the level holds it under its name.
void LevelEditor::addToScene(const ElementPtr& element) {
    adopt(element);
    mLevel.addElement(element);
}

void LevelEditor::removeFromScene(LevelElement& element) {
    // Keeps the element alive until it has left the scene and the level.
    ElementPtr keep = element.getElementPtr();
    // A removed element is never left selected.
    if (mSelectedElement.get() == &element) mSelectedElement.reset();
    // Unbuilt before the level lets go of it.
    element.setBuilt(false);
    mLevel.removeElement(element);
}

void LevelEditor::onElementRenamed(const std::string& oldName, LevelElement& element) {
    // The level's entry moves from the old name to the new one; dialogs are found by element name,
    // so their names are changed too or findDialog and rebindDialogs would lose them.
    mLevel.renameElement(oldName, element.getName());
    for (const auto& dialog : mDialogs) {
        if (dialog->getElementName() == oldName) dialog->setElementName(element.getName());
    }
}

// Null when the level holds no element of that name; callers use this to check that an element is
// still in the level.
ElementPtr LevelEditor::findElement(const std::string& name) const {
    auto it = mLevel.getElements().find(name);
    return it == mLevel.getElements().end() ? ElementPtr() : it->second;
}

ElementPtr LevelEditor::snapshot(const LevelElement& element) {
    // A clone that is never adopted: it stays out of the scene and serves an edit step as the
    // before or after state.
    return ElementPtr(element.clone());
}

ElementPtr LevelEditor::restoreFrom(const ElementPtr& saved) {
    // The step keeps its own copy untouched, for the next undo or redo.
    ElementPtr element(saved->clone());
    // The clone enters the scene and the level under the name the snapshot holds.
    addToScene(element);
    return element;
}

// ---------------------------------------------------------------------------
// Selection

void LevelEditor::selectPrototype(const std::string& name) {
    // An unknown name changes nothing, not even the buttons.
    auto it = mPrototypes.find(name);
    if (it == mPrototypes.end()) return;
    mSelectedPrototype = it->second;
    if (mPrototypeList) {
        // Keeps the list in step with a selection made in code; items already selected are
        // skipped, so a selection that came from the list itself through onPrototypeSelected does
        // not set the item again.
        for (std::size_t i = 0; i < mPrototypeList->getItemCount(); ++i) {
            CEGUI::ListboxItem* item = mPrototypeList->getListboxItemFromIndex(i);
            if (editorgui::utf8(item->getText()) == name && !item->isSelected()) {
                mPrototypeList->setItemSelectState(item, true);
            }
        }
    }
    updateButtons();
}

void LevelEditor::selectElement(const ElementPtr& element) {
    mSelectedElement = element;
    updateButtons();
}

bool LevelEditor::onPrototypeSelected(const CEGUI::EventArgs&) {
    // Only the first selected item counts; with none selected the selection stays as it was.
    CEGUI::ListboxItem* item = mPrototypeList->getFirstSelectedItem();
    if (item) selectPrototype(editorgui::utf8(item->getText()));
    return true;
}

// ---------------------------------------------------------------------------
// Picking and the drag plane

Ogre::Ray LevelEditor::cursorRay() const {
    // Without a GUI context or with a zero-sized surface the ray goes through the middle of the
    // view; otherwise the cursor's pixel position becomes a fraction of the surface, e.g. (960,
    // 540) on 1920 by 1080 gives (0.5, 0.5).
    float x = 0.5f, y = 0.5f;
    if (CEGUI::GUIContext* gui = guiContext()) {
        const CEGUI::Vector2f at = gui->getMouseCursor().getPosition();
        const CEGUI::Sizef& size = gui->getSurfaceSize();
        if (size.d_width > 0 && size.d_height > 0) {
            x = at.d_x / size.d_width;
            y = at.d_y / size.d_height;
        }
    }
    // The camera's place comes from its node, which the engine otherwise
    // brings up to date only when it renders.
    mContext.sceneManager->getRootSceneNode()->_update(true, false);
    return mContext.camera->getCameraToViewportRay(x, y);
}

Ogre::Vector3 LevelEditor::cursorPointOnPlane(float z) const {
    // Without a camera the point is (0, 0, z).
    if (!mContext.camera) return Ogre::Vector3(0, 0, z);
    const Ogre::Ray ray = cursorRay();
    const Ogre::Vector3 origin = ray.getOrigin();
    const Ogre::Vector3 direction = ray.getDirection();
    // A ray almost parallel to the plane never meets it; the ray's origin, moved onto the plane,
    // is used instead.
    if (std::fabs(direction.z) < 1e-6f) return Ogre::Vector3(origin.x, origin.y, z);
    // The distance along the ray to the plane, e.g. origin (10, 5, 150), direction (0, 0, -1) and
    // z = 0 give t = 150 and the point (10, 5, 0).
    const float t = (origin.z - z) / std::fabs(direction.z);
    Ogre::Vector3 point = ray.getPoint(t);
    // Set exactly, so rounding in t never moves the point off the plane.
    point.z = z;
    return point;
}

ElementPtr LevelEditor::pick() const {
    if (!mContext.camera) return ElementPtr();
    // Hits are taken in the order castSceneRay returns them; the first that passes both checks is
    // picked, and null comes back when none does or without a camera.
    for (const SceneRayHit& hit : castSceneRay(*mContext.sceneManager, cursorRay())) {
        // Beams are never picked: a click on one selects what is behind it.
        if (!hit.element || hit.element->getTypeName() == "LaserBeam") continue;
        // Only elements of this level (not a level below, not the player).
        ElementPtr element = findElement(hit.element->getName());
        // Comparing the objects, not just the names, rejects another element that happens to share
        // a name with one of this level.
        if (element.get() == hit.element) return element;
    }
    return ElementPtr();
}

Ogre::Vector3 LevelEditor::snap(const Ogre::Vector3& point) const {
    // With the grid off or a grid size of zero or less the point is returned as it is.
    if (!mGridOn || mGridSize <= 0) return point;
    // X and Y go to the nearest multiple of the grid size, Z is kept; with grid 2, x = 3.2 gives
    // round(1.6) * 2 = 4 and y = -0.9 gives 0.
    return Ogre::Vector3(std::round(point.x / mGridSize) * mGridSize,
                         std::round(point.y / mGridSize) * mGridSize, point.z);
}

void LevelEditor::endDrag() {
    // The drag ends here in every case, even when no step is recorded below.
    mDragging = false;
    ElementPtr before = mDragStart;
    mDragStart.reset();
    if (!before || !mSelectedElement) return;
    const Ogre::Vector3 from = before->getRepresentation()->getPosition();
    const Ogre::Vector3 to = mSelectedElement->getRepresentation()->getPosition();
    // A click that did not move the element records no step.
    if (from == to) return;
    EditStep step;
    step.description = "Move " + mSelectedElement->getName();
    step.before = before;
    // mDragStart, the snapshot taken when the drag began, is the before state; the element as it
    // now stands is the after state.
    step.after = snapshot(*mSelectedElement);
    record(std::move(step));
}

// ---------------------------------------------------------------------------
// Creating, deleting, duplicating

ElementPtr LevelEditor::createElement() {
    // Nothing is made while dragging or without a selected prototype.
    if (!mSelectedPrototype || mDragging) return ElementPtr();
    // A clone, so the prototype itself never enters the level.
    ElementPtr element(mSelectedPrototype->clone());
    element->setEnvironment(mContext.sceneManager, mWorld, mContext.soundManager);
    showPlaceholders(*element);

    IRepresentation& look = *element->getRepresentation();
    // The prototype's own Z is kept; only X and Y follow the cursor or the camera.
    const float z = look.getPosition().z;
    // Made with a button or over a window: the middle of the free view
    // instead of a spot hidden under the window.
    Ogre::Vector3 at;
    if (cursorOverGui() && mCameraNode) {
        const Ogre::Vector3 camera = mCameraNode->getPosition();
        at = Ogre::Vector3(camera.x, camera.y, z);
    } else {
        at = cursorPointOnPlane(z);
    }
    // E.g. grid 2 and a point (7.3, -2.9) give (8, -2); Z is set again afterwards so it is always
    // the prototype's.
    at = snap(at);
    at.z = z;
    look.setPosition(at);
    // The representation was changed directly, so the move is announced by hand.
    element->firePositionChanged();

    // Numbered until the name is free: an element of the level is never
    // replaced by a new one.
    const std::string base = element->getName();
    std::string name = base;
    while (mLevel.hasElement(name)) name = base + std::to_string(++mNameCounter);
    // Renamed before addToScene, so the element enters the level under its final name;
    // onElementRenamed is connected only in adopt, later.
    if (name != base) look.setName(name);

    // adopt sets the environment and placeholders a second time; showPlaceholders then finds a
    // model and a visible element and changes nothing.
    addToScene(element);
    selectElement(element);
    EditStep step;
    step.description = "Create " + name;
    // A create step has no before state: undo removes the element named in after, and redo adds a
    // fresh clone of it.
    step.after = snapshot(*element);
    record(std::move(step));
    return element;
}

ElementPtr LevelEditor::duplicateSelected() {
    if (!mSelectedElement || mDragging) return ElementPtr();
    ElementPtr copy(mSelectedElement->clone());
    IRepresentation& look = *copy->getRepresentation();
    // The copy moves two steps right and down: with grid 2 by (4, -4, 0), with the grid off by (2,
    // -2, 0); the offset is not snapped.
    const float step = mGridOn ? mGridSize : 1.0f;
    look.setPosition(look.getPosition() + Ogre::Vector3(step * 2, -step * 2, 0));
    // "Block" becomes "Block1", "Block7" becomes "Block8" (or the next free).
    std::string base = copy->getName();
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) base.pop_back();
    // A new number is always drawn at least once, so the copy never keeps the original's name; a
    // name of digits only leaves an empty base and becomes a bare number.
    std::string name;
    do {
        name = base + std::to_string(++mNameCounter);
    } while (mLevel.hasElement(name));
    // Named before addToScene, like in createElement, so the level never sees the clone under the
    // original's name.
    look.setName(name);
    addToScene(copy);
    selectElement(copy);
    EditStep edit;
    edit.description = "Duplicate as " + name;
    edit.after = snapshot(*copy);
    record(std::move(edit));
    return copy;
}

void LevelEditor::deleteSelected() {
    // Nothing happens while dragging or without a selection.
    if (!mSelectedElement || mDragging) return;
    ElementPtr element = mSelectedElement;
    // The element's dialogs close while it is still in the level.
    closeDialogsOf(element->getName());
    EditStep step;
    step.description = "Delete " + element->getName();
    // Taken before removal: undo restores a clone of this snapshot.
    step.before = snapshot(*element);
    removeFromScene(*element);
    selectElement(ElementPtr());
    record(std::move(step));
}

bool LevelEditor::onCreate(const CEGUI::EventArgs&) {
    createElement();
    return true;
}

bool LevelEditor::onDelete(const CEGUI::EventArgs&) {
    deleteSelected();
    return true;
}

// ---------------------------------------------------------------------------
// Undo and redo

void LevelEditor::record(EditStep step) {
    // Every element or level change is recorded here, and the status is brought up to date after
    // each.
    mHistory.push(std::move(step));
    updateStatus();
}

LevelSettings LevelEditor::currentLevelSettings() const {
    // Level steps hold and restore only these four settings: file name, music, death height and
    // par time.
    return LevelSettings{mLevel.getFilename(), mLevel.getMusicFilename(), mLevel.getDeathHeight(),
                         mLevel.getParTime()};
}

void LevelEditor::applyLevelSettings(const LevelSettings& settings) {
    mLevel.setFilename(settings.filename);
    mLevel.setMusicFilename(settings.musicFilename);
    mLevel.setDeathHeight(settings.deathHeight);
    mLevel.setParTime(settings.parTime);
}

// The element currently in the level under from's name is removed, then a fresh clone of to is
// added; a null from or to makes this a pure add or a pure remove, which covers create and delete
// steps, and a rename step works because each side uses its own name.
void LevelEditor::applyElementChange(const ElementPtr& from, const ElementPtr& to) {
    if (from) {
        if (ElementPtr current = findElement(from->getName())) removeFromScene(*current);
    }
    if (to) restoreFrom(to);
}

bool LevelEditor::undo() {
    if (mDragging || !mHistory.canUndo()) return false;
    // Kept by name because removing the element clears mSelectedElement.
    const std::string selected = mSelectedElement ? mSelectedElement->getName() : "";
    // The step is applied before mHistory.undone() moves the history on.
    const EditStep& step = mHistory.nextUndo();
    if (step.changesLevel) {
        applyLevelSettings(step.levelBefore);
    } else {
        applyElementChange(step.after, step.before);
    }
    mHistory.undone();
    afterHistoryMove(selected);
    return true;
}

bool LevelEditor::redo() {
    if (mDragging || !mHistory.canRedo()) return false;
    const std::string selected = mSelectedElement ? mSelectedElement->getName() : "";
    const EditStep& step = mHistory.nextRedo();
    if (step.changesLevel) {
        applyLevelSettings(step.levelAfter);
    } else {
        applyElementChange(step.before, step.after);
    }
    mHistory.redone();
    afterHistoryMove(selected);
    return true;
}

void LevelEditor::afterHistoryMove(const std::string& selectedName) {
    // The selection and the dialogs follow the elements back by name; what
    // is gone is no longer selected, and its dialogs close.
    selectElement(selectedName.empty() ? ElementPtr() : findElement(selectedName));
    rebindDialogs();
    updateStatus();
}

// ---------------------------------------------------------------------------
// Property dialogs

PropertyDialog* LevelEditor::findDialog(int kind, const std::string& elementName) const {
    // Level dialogs carry the empty element name, so each kind and name pair has at most one
    // dialog.
    for (const auto& dialog : mDialogs) {
        if (dialog->getKind() == kind && dialog->getElementName() == elementName)
            return dialog.get();
    }
    return nullptr;
}

PropertyDialog* LevelEditor::openDialog(HasProperties& object, int kind,
                                        const std::string& elementName) {
    // At most one dialog per kind and element: a second request returns null and opens nothing.
    if (findDialog(kind, elementName)) return nullptr;
    using boost::placeholders::_1;
    using boost::placeholders::_2;
    using boost::placeholders::_3;
    // The dialog's callbacks capture this; the dialogs are owned by mDialogs, which the editor
    // holds.
    mDialogs.push_back(std::make_unique<PropertyDialog>(
        mSheet, object, static_cast<PropertyDialog::Kind>(kind), elementName,
        [this](PropertyDialog& dialog, const std::string& name, const std::string& value) {
            return applyProperty(dialog, name, value);
        },
        [this](PropertyDialog& dialog) { closeDialog(dialog); }));
    return mDialogs.back().get();
}

PropertyDialog* LevelEditor::openElementDialog() {
    // Null without a selected element.
    if (!mSelectedElement) return nullptr;
    return openDialog(*mSelectedElement, PropertyDialog::ElementProperties,
                      mSelectedElement->getName());
}

PropertyDialog* LevelEditor::openControllerDialog() {
    // Null without a selected element or when it has no controller.
    if (!mSelectedElement || !mSelectedElement->getController()) return nullptr;
    return openDialog(*mSelectedElement->getController(), PropertyDialog::ControllerProperties,
                      mSelectedElement->getName());
}

PropertyDialog* LevelEditor::openLevelDialog() {
    return openDialog(mLevel, PropertyDialog::LevelProperties, "");
}

void LevelEditor::closeDialog(PropertyDialog& dialog) {
    // The dialog is found by address and destroyed by the erase; one not in the list is ignored.
    for (auto it = mDialogs.begin(); it != mDialogs.end(); ++it) {
        if (it->get() == &dialog) {
            mDialogs.erase(it);
            return;
        }
    }
}

void LevelEditor::closeDialogsOf(const std::string& elementName) {
    for (auto it = mDialogs.begin(); it != mDialogs.end();) {
        // Level dialogs are kept even though their element name is empty like the level's own.
        if ((*it)->getKind() != PropertyDialog::LevelProperties &&
            (*it)->getElementName() == elementName) {
            it = mDialogs.erase(it);
        } else {
            ++it;
        }
    }
}

// Undo, redo and refusals replace elements with clones; each element dialog is bound again to the
// object now under its name, and dialogs whose element or controller is gone are closed.
void LevelEditor::rebindDialogs() {
    for (auto it = mDialogs.begin(); it != mDialogs.end();) {
        PropertyDialog& dialog = **it;
        if (dialog.getKind() == PropertyDialog::LevelProperties) {
            // The level object itself never changes, so its dialog only shows the current values.
            dialog.refresh();
            ++it;
            continue;
        }
        ElementPtr element = findElement(dialog.getElementName());
        HasProperties* object = nullptr;
        if (element) {
            if (dialog.getKind() == PropertyDialog::ElementProperties) {
                object = element.get();
            } else if (element->getController()) {
                object = element->getController().get();
            }
        }
        if (object) {
            dialog.rebind(*object);
            ++it;
        } else {
            it = mDialogs.erase(it);
        }
    }
}

namespace {

// Why a value was refused, in words a designer understands.
std::string refusalText(const std::string& name, const std::string& value,
                        const std::string& oldValue) {
    // E.g. name "Mass", value "abc" and old value "2.5" give "\"abc\" was not accepted for Mass,
    // which keeps \"2.5\". It takes a number, written like 12.5 or -3."
    std::string text = "\"" + value + "\" was not accepted for " + name + ", which keeps " +
                       (oldValue.empty() ? std::string("its value") : "\"" + oldValue + "\"") +
                       ". ";
    if (name == "ModelName") return text + "No model of that name is among the game's meshes.";
    if (name == "MaterialName") return text + "No material of that name is among the game's.";
    // The kind of value wanted is judged from the old value: it counts as numeric when toFloat
    // reads it without throwing.
    bool numeric = false;
    try {
        propertytext::toFloat(oldValue);
        numeric = true;
    } catch (const std::exception&) {
    }
    // Checked before the plain numeric case: 0 or 1 may be a number or a switch, so both are
    // hinted.
    if (oldValue == "0" || oldValue == "1")
        return text + "It takes a number such as 12.5 or -3, or 0 (off) or 1 (on) for a switch.";
    if (numeric) return text + "It takes a number, written like 12.5 or -3.";
    return text + "The game cannot use that value here.";
}

std::string oldValueOf(const HasProperties& object, const std::string& name) {
    // The properties are copied into a map; an unknown name gives the empty string.
    const PropertyMap properties = object.getProperties();
    auto it = properties.find(name);
    return it == properties.end() ? std::string() : it->second;
}

bool sameState(const LevelElement& a, const LevelElement& b) {
    if (a.getProperties() != b.getProperties()) return false;
    // When either controller is missing, the states match only when both are.
    if (!a.getController() || !b.getController()) return a.getController() == b.getController();
    return a.getController()->getProperties() == b.getController()->getProperties();
}

}  // namespace

std::string LevelEditor::applyProperty(PropertyDialog& dialog, const std::string& name,
                                       const std::string& value) {
    // Level dialogs go to applyLevelProperty, with no element involved.
    if (dialog.getKind() == PropertyDialog::LevelProperties) return applyLevelProperty(name, value);
    ElementPtr element = findElement(dialog.getElementName());
    if (!element) return "That element is no longer in the level.";
    HasProperties& object = dialog.getObject();
    const std::string oldValue = oldValueOf(object, name);
    if (dialog.getKind() == PropertyDialog::ElementProperties && name == "Name") {
        // An empty name is refused, and so is a name another element holds; setting the name it
        // already has passes.
        if (value.empty()) return "An element needs a name; it keeps \"" + oldValue + "\".";
        if (value != oldValue && mLevel.hasElement(value))
            return "There is already an element named \"" + value +
                   "\" in this level; names must differ. It keeps \"" + oldValue + "\".";
    }
    // Taken first, so a refusal can be rolled back and a change can be recorded.
    ElementPtr before = snapshot(*element);
    try {
        object.setProperty(name, value);
    } catch (const std::exception&) {
        // Whatever the refusal did on its way, the element is as it was.
        if (ElementPtr current = findElement(element->getName())) {
            const bool wasSelected = current == mSelectedElement;
            removeFromScene(*current);
            // The element is replaced by a clone of the snapshot; the selection moves to it, and
            // the dialogs are bound to it.
            ElementPtr restored = restoreFrom(before);
            if (wasSelected) selectElement(restored);
            rebindDialogs();
        }
        return refusalText(name, value, oldValue);
    }
    // Looked up again by the element's current name; when the level holds no element of that name
    // the element from before the change is used.
    ElementPtr changed = findElement(element->getName());
    if (!changed) changed = element;
    // Setting a value that leaves every element and controller property as it was records no step.
    if (!sameState(*before, *changed)) {
        EditStep step;
        step.description = "Set " + name + " of " + changed->getName();
        step.before = before;
        step.after = snapshot(*changed);
        record(std::move(step));
    }
    updateStatus();
    return "";
}

std::string LevelEditor::applyLevelProperty(const std::string& name, const std::string& value) {
    const std::string oldValue = oldValueOf(mLevel, name);
    if (name == "Filename") {
        // E.g. "MyLevel.level" passes; "a/b.level", "..", and ".level" (which has nothing before
        // the ending) are refused.
        const bool plain = !value.empty() && value != "." && value != ".." &&
                           value.find_first_of("/\\") == std::string::npos;
        const std::string ending = ".level";
        const bool isLevel =
            value.size() > ending.size() &&
            value.compare(value.size() - ending.size(), ending.size(), ending) == 0;
        if (!plain || !isLevel)
            return "\"" + value + "\" cannot be the level's file name, which keeps \"" + oldValue +
                   "\". Use a plain name ending in .level, such as MyLevel.level (no / or \\).";
    }
    const LevelSettings before = currentLevelSettings();
    try {
        mLevel.setProperty(name, value);
    } catch (const std::exception&) {
        // Any of the four settings the refused call may have changed is put back.
        applyLevelSettings(before);
        return refusalText(name, value, oldValue);
    }
    const LevelSettings after = currentLevelSettings();
    // A change to any level property outside the four settings records no step.
    if (!(after == before)) {
        EditStep step;
        step.description = "Set " + name + " of the level";
        step.changesLevel = true;
        step.levelBefore = before;
        step.levelAfter = after;
        record(std::move(step));
    }
    return "";
}

bool LevelEditor::onProperties(const CEGUI::EventArgs&) {
    // Each handler returns true so CEGUI treats the event as handled.
    openElementDialog();
    return true;
}

bool LevelEditor::onControllerProperties(const CEGUI::EventArgs&) {
    openControllerDialog();
    return true;
}

bool LevelEditor::onLevelProperties(const CEGUI::EventArgs&) {
    openLevelDialog();
    return true;
}
