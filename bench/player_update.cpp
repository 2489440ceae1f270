// The cost of one player update (controller, movement state, ground ray
// query, pickups) in microseconds, standing and running, on levels of a few
// sizes. Its rays go through the game's scene ray index, which tests only the
// boxes near their path, so the cost should barely grow with the level.
#include <chrono>
#include <cstdio>
#include <string>

#include "gameplay/Player.h"
#include "gameplay/PlayerController.h"
#include "model/IRepresentation.h"
#include "support/TestWorld.h"

namespace {

double microsecondsPerUpdate(Player& player, int updates) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < updates; ++i) player.update(bwtest::TestWorld::frameTime);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / updates;
}

void measure(int crates) {
    bwtest::TestWorld world(false);
    world.addBox("Ground", Ogre::Vector3(0, -1, 0), Ogre::Vector3(100000, 2, 20));
    for (int i = 0; i < crates; ++i) {
        world.addBox("Crate" + std::to_string(i), Ogre::Vector3(-50.0f - 10 * i, 3, 0),
                     Ogre::Vector3(4, 4, 4));
    }
    Player& player = world.addPlayer(Ogre::Vector3(0, 0, 0));
    PlayerController& controller = world.playerController(player);
    world.run(0.2f);

    const int updates = 20000;
    microsecondsPerUpdate(player, 1000);  // warm up
    const double idle = microsecondsPerUpdate(player, updates);
    controller.moveRightPressed();
    const double run = microsecondsPerUpdate(player, updates);
    controller.jump();
    player.getRepresentation()->setPosition(Ogre::Vector3(0, 40, 0));
    const double air = microsecondsPerUpdate(player, 2000);
    std::printf("%6d elements: idle %7.2f us, running %7.2f us, in the air %7.2f us\n", crates + 2,
                idle, run, air);
}

}  // namespace

int main() {
    std::printf("One player update, including its ray queries:\n");
    for (int crates : {0, 50, 200, 1000}) measure(crates);
    return 0;
}
