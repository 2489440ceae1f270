/*
 * Holds the bindings in a multimap from action to binding, so one action may have several inputs.
 * The constructor adds one keyboard default per action, and every query reads through getBindings.
 */
#include "app/GameOptions.h"

GameOptions::GameOptions() {
    // The defaults, in the order of the actions; the arrow keys serve both
    // the game and the editor, which never ask about the same action.
    const std::pair<KeyAssignment, OIS::KeyCode> defaults[] = {
        {Quit, OIS::KC_ESCAPE},
        {Pause, OIS::KC_P},
        {OpenLevelEditor, OIS::KC_F10},
        {Jump, OIS::KC_SPACE},
        {Attack, OIS::KC_C},
        {Use, OIS::KC_X},
        {MoveLeft, OIS::KC_LEFT},
        {MoveRight, OIS::KC_RIGHT},
        {Look, OIS::KC_Z},
        {EditorConfirm, OIS::KC_RETURN},
        {EditorDelete, OIS::KC_DELETE},
        {EditorLeft, OIS::KC_LEFT},
        {EditorRight, OIS::KC_RIGHT},
        {EditorUp, OIS::KC_UP},
        {EditorDown, OIS::KC_DOWN},
    };
    // insert on a multimap never replaces, so an arrow key stays bound under both its game and its
    // editor action.
    for (const auto& entry : defaults) keyBindings.insert({entry.first, Binding(entry.second)});
}

GameOptions::~GameOptions() = default;

std::vector<GameOptions::Binding> GameOptions::getBindings(KeyAssignment action) const {
    std::vector<Binding> result;
    // Equal keys keep their insertion order, and an action with no bindings gives an empty vector.
    auto range = keyBindings.equal_range(action);
    for (auto it = range.first; it != range.second; ++it) result.push_back(it->second);
    return result;
}

bool GameOptions::isKeyBound(KeyAssignment action, OIS::KeyCode key) const {
    for (const Binding& binding : getBindings(action)) {
        // Variant equality also compares the kind, so key code 2 never equals joystick button 2.
        if (binding == Binding(key)) return true;
    }
    return false;
}

bool GameOptions::isJoystickButtonBound(KeyAssignment action, int button) const {
    for (const Binding& binding : getBindings(action)) {
        if (binding == Binding(button)) return true;
    }
    return false;
}

void GameOptions::addBinding(KeyAssignment action, const Binding& binding) {
    keyBindings.insert({action, binding});
}
