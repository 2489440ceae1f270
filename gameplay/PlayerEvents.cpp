// The player's lines in the event log: "damaged" for every loss of health
// (by an enemy, or by red beams), and "died" once, whether health ran out or
// the player fell below the level's death height.
#include <boost/make_shared.hpp>
#include <set>

#include "elements/Enemy.h"
#include "elements/LaserBeam.h"
#include "gameplay/Player.h"
#include "model/EventSources.h"

namespace {

struct PlayerWatch {
    // The red beams on the player: they are what laser damage comes from.
    std::multiset<std::string> redBeams;
    bool died = false;
};

std::string beamsText(const std::multiset<std::string>& beams) {
    std::string text;
    for (const std::string& beam : beams) text += (text.empty() ? "" : ",") + beam;
    return text.empty() ? "laser" : text;
}

void writeDamaged(EventRecorder& recorder, const Player& player, int amount,
                  const std::string& by) {
    recorder.log().write("damaged", {{"element", player.getName()},
                                     {"amount", amount},
                                     {"health", player.getHealth()},
                                     {"by", by}});
}

void watchPlayer(LevelElement& element, EventRecorder& recorder) {
    auto& player = static_cast<Player&>(element);
    auto watch = boost::make_shared<PlayerWatch>();
    auto died = [&recorder, watch](Player& who) {
        if (watch->died) return;
        watch->died = true;
        recorder.log().write("died", {{"element", who.getName()}});
    };
    recorder.keep(
        player.connectHurtByEnemy([&recorder](Player& who, int damage, const Enemy& enemy) {
            writeDamaged(recorder, who, damage, enemy.getName());
        }));
    recorder.keep(player.connectDamaged([&recorder, watch](Player& who, int damage) {
        writeDamaged(recorder, who, damage, beamsText(watch->redBeams));
    }));
    recorder.keep(player.connectDied(died));
    recorder.keep(player.connectFell(died));
    recorder.keep(player.connectLaserHitStarted(
        [watch](LevelElement&, const LaserBeam& beam, const Ogre::Vector3&) {
            if (beam.getColour() == LaserBeam::Red) watch->redBeams.insert(beam.getName());
        }));
    recorder.keep(player.connectLaserHitEnded([watch](LevelElement&, const LaserBeam& beam) {
        auto found = watch->redBeams.find(beam.getName());
        if (found != watch->redBeams.end()) watch->redBeams.erase(found);
    }));
}

EventSourceRegistration gPlayerEvents("Player", watchPlayer);

}  // namespace
