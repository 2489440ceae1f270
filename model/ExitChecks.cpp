// What `brindlewick-level check` asks of exits: a level needs one to be
// finished, and each exit's next level should lie beside the level file.
#include <filesystem>

#include "model/Exit.h"
#include "model/Level.h"
#include "model/LevelChecks.h"

namespace {

bool hasExit(const Level& level) {
    for (const auto& entry : level.getElements()) {
        if (entry.second->getTypeName() == "Exit") return true;
    }
    return false;
}

LevelCheckRegistration gNeedsAnExit([](const Level& level, const std::string&,
                                       LevelCheckReport& report) {
    if (!hasExit(level)) report.error("it has no exit, so it can never be finished");
});

ElementCheckRegistration gNextLevelBeside("Exit", [](const LevelElement& element,
                                                     const LevelCheckContext& where,
                                                     LevelCheckReport& report) {
    const std::string next = static_cast<const Exit&>(element).getNextLevelFilename();
    const std::string exit = "the exit \"" + element.getName() + "\"";
    if (next.empty()) {
        report.warning(exit + " names no next level");
    } else if (std::error_code error;  // a name too long for a file names no file
               !std::filesystem::is_regular_file(where.folder + next, error)) {
        report.warning(exit + " leads to \"" + next + "\", which is not beside this level");
    }
});

}  // namespace
