// The cost of the enemies: 20 melee and 10 ranged enemies patrolling (the
// ranged ones shooting at players in sight) among 100 and among 1,000 other
// elements, played headless through the game's own frame stepper at 60
// frames a second. Per frame, over 600 frames: the time spent in the
// enemies' updates (each runs in one frame of five, as in the game) and the
// ray queries they make. The rays go through the game's scene ray index
// (gameplay/SceneRayIndex.h), so they test only the boxes near their path.
#include <algorithm>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "elements/Enemy.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/Player.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

namespace {

// An enemy that keeps count of the time and rays its updates take.
class TimedEnemy : public Enemy {
public:
    void update(float frameTime) override {
        const unsigned long rays = sceneRaysCast();
        const auto start = std::chrono::steady_clock::now();
        Enemy::update(frameTime);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        raysCast += sceneRaysCast() - rays;
    }
    static double seconds;
    static unsigned long raysCast;
};
double TimedEnemy::seconds = 0;
unsigned long TimedEnemy::raysCast = 0;

const char* const robotMesh = "bench_robot.mesh";
const float robotHeight = 10;

TimedEnemy& addEnemy(bwtest::TestWorld& world, const std::string& name, float x, float floorTop,
                     bool ranged) {
    auto enemy = boost::make_shared<TimedEnemy>();
    if (ranged) enemy->setController(ControllerPtr(new RangedEnemyController(*enemy)));
    IRepresentation& look = *enemy->getRepresentation();
    look.setName(name);
    look.setModelName(robotMesh);
    look.setPosition(Ogre::Vector3(x, floorTop + robotHeight / 2, 0));
    world.addElement(enemy);
    return *enemy;
}

struct Figures {
    double medianMs, maxMs, meanRays, maxRays;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures measure(int others) {
    bwtest::TestWorld world(false);
    bwtest::TestWorld::ensureBoxMesh(robotMesh, Ogre::Vector3(5, robotHeight, 5), false,
                                     {{"Walk", 1.0f}});
    // Ten lanes of ranged enemies, each with a player in sight at its end,
    // and ten lanes of two melee enemies each, patrolling 60 units.
    for (int lane = 0; lane < 20; ++lane) {
        const float y = lane * 40.0f;
        world.addBox("Lane" + std::to_string(lane), Ogre::Vector3(150, y - 1, 0),
                     Ogre::Vector3(300, 2, 20));
        if (lane < 10) {
            Enemy& gunner = addEnemy(world, "Gunner" + std::to_string(lane), 20, y, true);
            static_cast<RangedEnemyController&>(*gunner.getController())
                .setProperty("MaxDistance", "40");
            Player& target =
                world.addPlayer(Ogre::Vector3(280, y, 0), "Target" + std::to_string(lane));
            target.setInvincibleToEnemies(true);
        } else {
            for (int i = 0; i < 2; ++i) {
                Enemy& brawler = addEnemy(world, "Brawler" + std::to_string(lane * 2 + i),
                                          40.0f + 150 * i, y, false);
                brawler.getController()->setProperty("MaxDistance", "60");
            }
        }
    }
    // The other elements: the 20 lane floors, the 10 players and crates
    // stacked beside the lanes.
    for (int i = 0; i < others - 30; ++i) {
        world.addBox("Crate" + std::to_string(i),
                     Ogre::Vector3(-50.0f - 6 * (i % 40), 3 + 6 * (i / 40), 0),
                     Ogre::Vector3(4, 4, 4));
    }

    const float dt = 1.0f / 60;
    for (int frame = 0; frame < 120; ++frame) world.step(dt);  // settle, first shots pending
    std::vector<double> ms, rays;
    for (int frame = 0; frame < 600; ++frame) {
        TimedEnemy::seconds = 0;
        TimedEnemy::raysCast = 0;
        world.step(dt);
        ms.push_back(TimedEnemy::seconds * 1000);
        rays.push_back(static_cast<double>(TimedEnemy::raysCast));
    }
    double sumRays = 0;
    for (double r : rays) sumRays += r;
    return {median(ms), *std::max_element(ms.begin(), ms.end()), sumRays / rays.size(),
            *std::max_element(rays.begin(), rays.end())};
}

}  // namespace

int main() {
    // name value unit, one figure a line.
    for (int others : {100, 1000}) {
        const Figures f = measure(others);
        const std::string among = "_among_" + std::to_string(others);
        std::printf("enemy_updates_median%s %.3f ms_per_frame\n", among.c_str(), f.medianMs);
        std::printf("enemy_updates_max%s %.3f ms_per_frame\n", among.c_str(), f.maxMs);
        std::printf("enemy_ray_queries_mean%s %.1f queries_per_frame\n", among.c_str(), f.meanRays);
        std::printf("enemy_ray_queries_max%s %.0f queries_per_frame\n", among.c_str(), f.maxRays);
    }
    return 0;
}
