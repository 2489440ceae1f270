// The player's key bindings: for each game action the inputs that trigger it.
// Stored in "options.cfg" in the data folder as an XML archive.
#pragma once

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/variant.hpp>
#include <boost/serialization/version.hpp>
#include <boost/variant.hpp>
#include <map>
#include <string>
#include <vector>

class GameOptions {
public:
    // The game's actions; the numbers are what the options file stores.
    enum KeyAssignment {
        Quit = 0,
        Pause = 1,
        OpenLevelEditor = 2,
        Jump = 3,
        Attack = 4,
        Use = 5,
        MoveLeft = 6,
        MoveRight = 7,
        Look = 8,
        EditorConfirm = 9,
        EditorDelete = 10,
        EditorLeft = 11,
        EditorRight = 12,
        EditorUp = 13,
        EditorDown = 14,
    };
    static constexpr int KeyAssignmentCount = 15;

    // A keyboard key, a mouse button or a joystick button number, in the
    // order of the "which" index stored in the file.
    typedef boost::variant<OIS::KeyCode, OIS::MouseButtonID, int> Binding;
    typedef std::multimap<KeyAssignment, Binding> BindingMap;

    // The fifteen default keyboard bindings.
    GameOptions();
    virtual ~GameOptions();

    // All bindings of the action, in the order they are stored.
    std::vector<Binding> getBindings(KeyAssignment action) const;
    bool isKeyBound(KeyAssignment action, OIS::KeyCode key) const;
    bool isJoystickButtonBound(KeyAssignment action, int button) const;

    // Adds one more binding to an action (used by tests and tools; the game
    // itself only reads bindings from the file).
    void addBinding(KeyAssignment action, const Binding& binding);
    const BindingMap& getBindingMap() const { return keyBindings; }

    template <class Archive>
    void serialize(Archive& ar, const unsigned int version) {
        // Options written by a newer game may mean something else: refuse them.
        if (version > 0) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::unsupported_class_version, "GameOptions");
        }
        ar& boost::serialization::make_nvp("KeyBindings", keyBindings);
    }

private:
    BindingMap keyBindings;
};

BOOST_CLASS_VERSION(GameOptions, 0)
