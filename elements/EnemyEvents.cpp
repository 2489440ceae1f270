// An enemy's lines in the event log: "damaged" for every hit it takes (by
// the player, a red beam or a bolt, named in "by"), "died" once when its
// health runs out, and, for a ranged enemy, "projectile" for every bolt it
// fires (the bolt, and the enemy that fired it in "by").
#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "model/EventSources.h"

namespace {

void writeDamaged(EventRecorder& recorder, const Enemy& enemy, int amount, const std::string& by) {
    recorder.log().write("damaged", {{"element", enemy.getName()},
                                     {"amount", amount},
                                     {"health", enemy.getHealth()},
                                     {"by", by}});
}

void watchEnemy(LevelElement& element, EventRecorder& recorder) {
    auto& enemy = static_cast<Enemy&>(element);
    recorder.keep(enemy.connectDamagedByPlayer([&recorder](Enemy& self, int amount, Player& by) {
        writeDamaged(recorder, self, amount, by.getName());
    }));
    recorder.keep(
        enemy.connectDamagedByBeam([&recorder](Enemy& self, int amount, const LaserBeam& by) {
            writeDamaged(recorder, self, amount, by.getName());
        }));
    recorder.keep(
        enemy.connectDamagedByProjectile([&recorder](Enemy& self, int amount, LevelElement& by) {
            writeDamaged(recorder, self, amount, by.getName());
        }));
    // The enemy itself reports its death only once.
    recorder.keep(enemy.connectDied([&recorder](Enemy& self) {
        recorder.log().write("died", {{"element", self.getName()}});
    }));
    if (auto* ranged = dynamic_cast<RangedEnemyController*>(enemy.getController().get())) {
        recorder.keep(ranged->connectFired([&recorder](Enemy& shooter, LevelElement& projectile) {
            recorder.log().write("projectile",
                                 {{"element", projectile.getName()}, {"by", shooter.getName()}});
            // The bolt's own kind may have lines of its own to write.
            recorder.attach(projectile);
        }));
    }
}

EventSourceRegistration gEnemyEvents("Enemy", watchEnemy);

}  // namespace
