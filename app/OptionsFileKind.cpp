// The options file ("options.cfg"), made known to the file tools. The tool
// reads it as the game does, but never puts a bad file aside.
#include <ostream>
#include <sstream>

#include "app/OptionsFile.h"
#include "model/ArchiveFile.h"
#include "model/ArchiveFileKinds.h"

namespace {

// showOptions casts each index to GameOptions::KeyAssignment and prints the name at that index, so
// the order here must match that enumeration.
const char* const actionNames[GameOptions::KeyAssignmentCount] = {
    "Quit",         "Pause",      "OpenLevelEditor", "Jump",     "Attack",
    "Use",          "MoveLeft",   "MoveRight",       "Look",     "EditorConfirm",
    "EditorDelete", "EditorLeft", "EditorRight",     "EditorUp", "EditorDown"};

// Reads through archivefile::readCheckedText instead of loadOptionsFile, so a malformed file is
// reported and never renamed to ".bad". Any std exception from readGameOptions is rethrown as an
// ArchiveFileError naming the path.
GameOptions readOptions(const std::string& path) {
    std::istringstream in(archivefile::readCheckedText(path));
    GameOptions options;
    try {
        readGameOptions(in, options);
    } catch (const std::exception& e) {
        throw ArchiveFileError(path, archivefile::readFailure(path, e.what()));
    }
    return options;
}

// One binding as the file's "which" and "value" mean it.
struct BindingText : boost::static_visitor<std::string> {
    std::string operator()(OIS::KeyCode key) const { return "key " + std::to_string(key); }
    std::string operator()(OIS::MouseButtonID button) const {
        return "mouse button " + std::to_string(button);
    }
    std::string operator()(int button) const { return "joystick button " + std::to_string(button); }
};

// The check is the read alone; the options read are discarded.
void checkOptions(const std::string& path) {
    readOptions(path);
}

// Prints one line per action, such as "3 Jump:", then two spaces before each binding, or "
// (nothing)" when the action has no binding.
void showOptions(const std::string& path, std::ostream& out) {
    const GameOptions options = readOptions(path);
    for (int action = 0; action < GameOptions::KeyAssignmentCount; ++action) {
        out << action << " " << actionNames[action] << ":";
        const auto bindings = options.getBindings(static_cast<GameOptions::KeyAssignment>(action));
        if (bindings.empty()) out << " (nothing)";
        for (const GameOptions::Binding& binding : bindings) {
            out << "  " << boost::apply_visitor(BindingText(), binding);
        }
        out << "\n";
    }
}

// Reads first, so a file that fails the read is left untouched. Write errors from saveOptionsFile
// are rethrown with the path.
void rewriteOptions(const std::string& path) {
    const GameOptions options = readOptions(path);
    try {
        saveOptionsFile(path, options);
    } catch (const std::exception& e) {
        throw ArchiveFileError(path, e.what());
    }
}

// Registers during static initialization, tying the kind "options" and the file name "options.cfg"
// to the three functions above.
ArchiveFileKindRegistration gOptions({"options", "options.cfg", checkOptions, showOptions,
                                      rewriteOptions});

}  // namespace
