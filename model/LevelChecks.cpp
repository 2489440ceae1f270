/*
 * Keeps two lists of checks, filled by registration objects built during static initialisation,
 * and runs them over a level. checkLevel runs every whole-level check once, then walks the
 * elements in the map's name order and runs each element check whose registered type name equals
 * the element's getTypeName(). All checks write into one report, which is returned by value.
 * checkLevelFile derives the folder from the path and loads the level before checking it.
 */
#include "model/LevelChecks.h"

#include <algorithm>

#include "model/Level.h"
#include "model/LevelElement.h"

namespace {

struct RegisteredElementCheck {
    std::string typeName;
    ElementCheck check;
};

// Made on first use: registrations run during static initialisation.
std::vector<LevelCheck>& levelChecks() {
    static std::vector<LevelCheck> registered;
    return registered;
}

std::vector<RegisteredElementCheck>& elementChecks() {
    static std::vector<RegisteredElementCheck> registered;
    return registered;
}

}  // namespace

int LevelCheckReport::count(LevelFinding::Severity severity) const {
    // Counts the findings of one severity; the size_t from count_if is cast to int.
    return static_cast<int>(
        std::count_if(mFindings.begin(), mFindings.end(),
                      [severity](const LevelFinding& f) { return f.severity == severity; }));
}

LevelCheckRegistration::LevelCheckRegistration(LevelCheck check) {
    levelChecks().push_back(std::move(check));
}

ElementCheckRegistration::ElementCheckRegistration(const std::string& typeName,
                                                   ElementCheck check) {
    elementChecks().push_back({typeName, std::move(check)});
}

LevelCheckReport checkLevel(const Level& level, const std::string& folder) {
    LevelCheckReport report;
    for (const LevelCheck& check : levelChecks()) check(level, folder, report);
    const LevelCheckContext where{level, folder};
    for (const auto& entry : level.getElements()) {
        const std::string type = entry.second->getTypeName();
        for (const RegisteredElementCheck& registered : elementChecks()) {
            // A type with several registrations runs all of them in the order they were
            // registered; an element whose type has none is skipped.
            if (registered.typeName == type) registered.check(*entry.second, where, report);
        }
    }
    return report;
}

LevelCheckReport checkLevelFile(const std::string& path) {
    // Only '/' counts as a separator: "levels/a.level" gives "levels/", and a bare "a.level" gives
    // "", the working folder.
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return checkLevel(*Level::load(path), folder);
}
