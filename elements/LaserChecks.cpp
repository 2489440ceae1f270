// What `brindlewick-level check` asks of emitters and mirrors: light that
// stays in the play plane, where the player and the other pieces are, and
// emitters that are either on or switched on by something.
#include <cctype>
#include <cmath>

#include "elements/LaserEmitter.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelChecks.h"
#include "model/LevelElementController.h"

namespace {

// Off the play plane by more than this, light misses what stands in it.
constexpr float PlaneTolerance = 0.5f;
constexpr float DirectionTolerance = 0.01f;

// Whether a controller of the level names the element among what it acts on
// (a receiver's "ToTrigger", a lever's "ToActOn").
bool isSwitchedBySomething(const Level& level, const std::string& name) {
    for (const auto& entry : level.getElements()) {
        const ControllerPtr& controller = entry.second->getController();
        if (!controller) continue;
        const PropertyMap properties = controller->getProperties();
        for (const char* key : {"ToTrigger", "ToActOn"}) {
            auto found = properties.find(key);
            if (found == properties.end()) continue;
            const std::string& list = found->second;
            for (std::size_t at = list.find(name); at != std::string::npos;
                 at = list.find(name, at + 1)) {
                const bool startsWord =
                    at == 0 || !std::isalnum(static_cast<unsigned char>(list[at - 1]));
                const std::size_t end = at + name.size();
                const bool endsWord =
                    end == list.size() || !std::isalnum(static_cast<unsigned char>(list[end]));
                if (startsWord && endsWord) return true;
            }
        }
    }
    return false;
}

ElementCheckRegistration gEmitterChecks("LaserEmitter", [](const LevelElement& element,
                                                           const LevelCheckContext& where,
                                                           LevelCheckReport& report) {
    const auto& emitter = static_cast<const LaserEmitter&>(element);
    const std::string quoted = "the emitter \"" + emitter.getName() + "\"";
    if (std::fabs(emitter.beamOrigin().z) > PlaneTolerance ||
        std::fabs(emitter.beamDirection().z) > DirectionTolerance) {
        report.warning(quoted + " sends its beam out of the play plane (z = 0): " +
                       "nothing the player meets is struck by it");
    }
    if (!emitter.isActivated() && !isSwitchedBySomething(where.level, emitter.getName())) {
        report.warning(quoted +
                       " is off and no receiver or lever switches it: " + "it never shines");
    }
});

ElementCheckRegistration gMirrorChecks("Mirror", [](const LevelElement& element,
                                                    const LevelCheckContext&,
                                                    LevelCheckReport& report) {
    const auto& mirror = static_cast<const Mirror&>(element);
    const IRepresentation& look = *mirror.getRepresentation();
    const std::string quoted = "the mirror \"" + mirror.getName() + "\"";
    if (std::fabs(look.getPosition().z) > PlaneTolerance) {
        report.warning(quoted + " stands off the play plane (z = 0): beams pass it by");
    }
    const Ogre::Vector3 normal = look.getOrientation() * mirror.getPlane().normal;
    if (std::fabs(normal.normalisedCopy().z) > DirectionTolerance) {
        report.warning(quoted + " is tilted out of the play plane: " +
                       "it reflects beams where nothing can be struck");
    }
});

}  // namespace
