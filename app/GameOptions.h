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
    // Any int is a value of the type (the file may hold any number); only
    // 0 to KeyAssignmentCount - 1 are actions, and reading refuses others.
    enum KeyAssignment : int {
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
        if (Archive::is_loading::value) {
            for (const auto& binding : keyBindings) {
                if (binding.first < 0 || binding.first >= KeyAssignmentCount) {
                    throw boost::archive::archive_exception(
                        boost::archive::archive_exception::other_exception,
                        "a key binding is for no action of the game");
                }
            }
        }
    }

private:
    BindingMap keyBindings;
};

BOOST_CLASS_VERSION(GameOptions, 0)

namespace boost {

// Reads one stored binding in the archive library's own form of a variant
// ("which", then "value"), which the library would cast straight to the key
// or mouse button type: a number those types cannot hold (mouse button 46)
// is refused here instead. Found by the reader through the variant's
// namespace, ahead of the library's general one.
template <class Archive>
void load(Archive& ar, boost::variant<OIS::KeyCode, OIS::MouseButtonID, int>& binding,
          const unsigned int) {
    int which = 0;
    int value = 0;
    ar >> boost::serialization::make_nvp("which", which);
    ar >> boost::serialization::make_nvp("value", value);
    const auto refuse = [](const char* what) {
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                what);
    };
    switch (which) {
        case 0:
            // Key codes are single bytes.
            if (value < 0 || value > 0xFF) refuse("a key binding names no key");
            binding = static_cast<OIS::KeyCode>(value);
            break;
        case 1:
            if (value < OIS::MB_Left || value > OIS::MB_Button7) {
                refuse("a mouse binding names no mouse button");
            }
            binding = static_cast<OIS::MouseButtonID>(value);
            break;
        case 2:
            binding = value;
            break;
        default:
            refuse("a binding is of no kind the game knows");
    }
}

}  // namespace boost
