// What the two enemy controllers share in how they are cloned and stored:
// they drive only enemies, and keep theirs as the "Element" reference.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>
#include <stdexcept>
#include <string>

#include "elements/Enemy.h"

// The element as an enemy; std::invalid_argument for any other kind.
inline Enemy& enemyToDrive(LevelElement& element, const char* controllerName) {
    Enemy* enemy = dynamic_cast<Enemy*>(&element);
    if (!enemy) {
        throw std::invalid_argument(std::string("an ") + controllerName +
                                    " can only drive an Enemy, not '" + element.getName() + "'");
    }
    return *enemy;
}

// Writes or reads the driven enemy under "Element" (a reference to the
// element that holds the controller); a file whose element is missing or no
// enemy is refused. Returns the enemy read (or the one written).
template <class Archive>
Enemy* serializeEnemy(Archive& ar, Enemy* enemy, const char* controllerName) {
    LevelElement* element = enemy;
    ar& boost::serialization::make_nvp("Element", element);
    if (!Archive::is_loading::value) return enemy;
    enemy = dynamic_cast<Enemy*>(element);
    if (!enemy) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::other_exception,
            (std::string("an ") + controllerName + " without its enemy").c_str());
    }
    return enemy;
}
