// What `brindlewick-level check` asks of enemies: health to lose, and for a
// ranged one a pause between shots.
#include "elements/Enemy.h"
#include "elements/RangedEnemyController.h"
#include "model/LevelChecks.h"

namespace {

ElementCheckRegistration gEnemyHealth("Enemy", [](const LevelElement& element,
                                                  const LevelCheckContext&,
                                                  LevelCheckReport& report) {
    const auto& enemy = static_cast<const Enemy&>(element);
    if (enemy.getHealth() <= 0) {
        report.warning("the enemy \"" + enemy.getName() + "\" has a Health of " +
                       std::to_string(enemy.getHealth()) +
                       ": it fights on until the first hit fells it");
    }
    const auto* ranged = dynamic_cast<const RangedEnemyController*>(enemy.getController().get());
    if (ranged && ranged->getCooldown() <= 0) {
        report.warning("the ranged enemy \"" + enemy.getName() +
                       "\" has a Cooldown of 0: it fires every time it looks");
    }
});

}  // namespace
