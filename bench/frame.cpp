// The cost of one frame of play, everything but rendering, as levels grow:
// generated levels of 100, 1,000 and 5,000 elements, each with 20 emitters
// whose beams pass chains of 3 mirrors, 20 melee and 10 ranged enemies on
// their lanes and the player running and jumping by script, the rest crates, played headless
// through the game's frame stepper at 60 frames a second. For each size, over 1,200 frames: the
// median and 99th-percentile milliseconds per frame of the whole frame, of the physics, of the
// element updates, of the beam casts and of the ray queries (both inside the updates), the ray
// queries per frame and the world bounds each query tested. One figure a line, as `name value
// unit`.
//
//   bench_frame               the game's ray queries
//   bench_frame --unindexed   the engine's own query, which tests every
//                             object on every ray (the game before its index)
//   bench_frame --size N      only the level of N elements (for profiling)
#include <algorithm>
#include <boost/make_shared.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/LaserLanes.h"
#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "elements/RangedEnemyController.h"
#include "gameplay/FrameStepper.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const robotMesh = "bench_frame_robot.mesh";
const float robotHeight = 10;
const int warmUpFrames = 120;
const int measuredFrames = 1200;
const float dt = 1.0f / 60;

Enemy& addEnemy(bwtest::TestWorld& world, const std::string& name, float x, float floorTop,
                bool ranged) {
    auto enemy = boost::make_shared<Enemy>();
    if (ranged) enemy->setController(ControllerPtr(new RangedEnemyController(*enemy)));
    IRepresentation& look = *enemy->getRepresentation();
    look.setName(name);
    look.setModelName(robotMesh);
    look.setPosition(Ogre::Vector3(x, floorTop + robotHeight / 2, 0));
    world.addElement(enemy);
    return *enemy;
}

// The level: 20 lanes of enemies (ten gunners, each with an untouchable
// target in sight at the lane's end, and ten pairs of brawlers), the
// player's long floor below them, and crates beside the lanes up to the
// element count. Returns the player.
Player& buildLevel(bwtest::TestWorld& world, int elements) {
    bwtest::TestWorld::ensureBoxMesh(robotMesh, Ogre::Vector3(5, robotHeight, 5), false,
                                     {{"Walk", 1.0f}});
    int count = 0;
    for (int lane = 0; lane < 20; ++lane) {
        const float y = lane * 40.0f;
        world.addBox("Lane" + std::to_string(lane), Ogre::Vector3(150, y - 1, 0),
                     Ogre::Vector3(300, 2, 20));
        ++count;
        if (lane < 10) {
            Enemy& gunner = addEnemy(world, "Gunner" + std::to_string(lane), 20, y, true);
            gunner.getController()->setProperty("MaxDistance", "40");
            Player& target =
                world.addPlayer(Ogre::Vector3(280, y, 0), "Target" + std::to_string(lane));
            target.setInvincibleToEnemies(true);
            count += 2;
        } else {
            for (int i = 0; i < 2; ++i) {
                Enemy& brawler = addEnemy(world, "Brawler" + std::to_string(lane * 2 + i),
                                          40.0f + 150 * i, y, false);
                brawler.getController()->setProperty("MaxDistance", "60");
                ++count;
            }
        }
    }
    world.addBox("Floor", Ogre::Vector3(1000, -41, 0), Ogre::Vector3(3000, 2, 20));
    ++count;
    // The light, beside the enemies' lanes.
    for (int lane = 0; lane < 20; ++lane) {
        count += benchlanes::addLaserLane(world, lane, 400, lane * 80.0f, 3);
    }
    const int crates = std::max(0, elements - count - 1);
    for (int i = 0; i < crates; ++i) {
        world.addBox("Crate" + std::to_string(i),
                     Ogre::Vector3(-50.0f - 6 * (i % 40), 3 + 6 * (i / 40), 0),
                     Ogre::Vector3(4, 4, 4));
    }
    // Last, so that the frame stepper follows it.
    return world.addPlayer(Ogre::Vector3(0, -40, 0), "Player");
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const std::size_t at =
        std::min(values.size() - 1, static_cast<std::size_t>(share * (values.size() - 1) + 0.5));
    return values[at];
}

void print(int size, const char* figure, const std::vector<double>& ms) {
    std::printf("frame_%d_%s_median %.4f ms\n", size, figure, percentile(ms, 0.5));
    std::printf("frame_%d_%s_p99 %.4f ms\n", size, figure, percentile(ms, 0.99));
}

void measure(int size) {
    bwtest::TestWorld world(false);
    Player& player = buildLevel(world, size);
    PlayerController& controller = world.playerController(player);
    FrameStepper& stepper = world.stepper();

    std::vector<double> total, physics, updates, beams, rays;
    double queries = 0, boxes = 0;
    controller.moveRightPressed();
    for (int frame = 0; frame < warmUpFrames + measuredFrames; ++frame) {
        // The script: runs right all along, jumps every 0.75 s.
        if (frame % 45 == 0) controller.jump();
        const unsigned long raysBefore = sceneRaysCast();
        const unsigned long boxesBefore = sceneRayBoxesTested();
        const double raySecondsBefore = sceneRaySeconds();
        const double beamSecondsBefore = LaserBeam::castSeconds();
        const Clock::time_point start = Clock::now();
        stepper.step(dt);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (frame < warmUpFrames) continue;
        total.push_back(seconds * 1000);
        physics.push_back(stepper.getLastTimings().physics * 1000);
        updates.push_back(stepper.getLastTimings().updates * 1000);
        beams.push_back((LaserBeam::castSeconds() - beamSecondsBefore) * 1000);
        rays.push_back((sceneRaySeconds() - raySecondsBefore) * 1000);
        queries += static_cast<double>(sceneRaysCast() - raysBefore);
        boxes += static_cast<double>(sceneRayBoxesTested() - boxesBefore);
    }
    std::printf("frame_%d_elements %zu count\n", size, world.level().getElements().size());
    print(size, "logic", total);
    print(size, "physics", physics);
    print(size, "element_updates", updates);
    print(size, "beam_casts", beams);
    print(size, "ray_queries", rays);
    std::printf("frame_%d_ray_queries_per_frame %.1f count\n", size, queries / measuredFrames);
    std::printf("frame_%d_boxes_tested_per_query %.1f count\n", size,
                queries > 0 ? boxes / queries : 0.0);
    std::printf("frame_%d_player_x %.1f units\n", size,
                player.getRepresentation()->getPosition().x);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {100, 1000, 5000};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unindexed") == 0) {
            setSceneRayIndexUsed(false);
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc &&
                   std::atoi(argv[i + 1]) > 0) {
            sizes = {std::atoi(argv[++i])};
        } else {
            std::fprintf(stderr, "usage: bench_frame [--unindexed] [--size N]\n");
            return 1;
        }
    }
    for (int size : sizes) measure(size);
    return 0;
}
