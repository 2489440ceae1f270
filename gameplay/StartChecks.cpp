// What `brindlewick-level check` asks of the start: the in-game state puts
// the player at the last element whose name begins with "Start".
#include "model/Level.h"
#include "model/LevelChecks.h"

namespace {

LevelCheckRegistration gNeedsAStart([](const Level& level, const std::string&,
                                       LevelCheckReport& report) {
    for (const auto& entry : level.getElements()) {
        if (entry.first.compare(0, 5, "Start") == 0) return;
    }
    report.error("no element's name begins with \"Start\", so the player has no start");
});

}  // namespace
