/*
 * Puts emitters, mirrors and box targets into a TestWorld, records beam notifications as text and
 * counts built beams. Emitters and mirrors come from laserprototypes. They are named, placed and
 * turned about Z, then added to the world, which builds them. HitRecord attaches handlers to an
 * element's three hit signals and appends one line per notification to mLines, which only then
 * filters by leading word. beamsInScene inspects only the scene manager's entities.
 */
#include "LaserTestSupport.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>

#include "elements/LaserEmitter.h"
#include "elements/LaserPrototypes.h"
#include "elements/Mirror.h"
#include "model/IRepresentation.h"

namespace bwtest {

namespace {
// Turning about Z keeps everything in the XY plane. Angle 0 leaves the +X nozzle as it is, and 90
// points it along +Y.
Ogre::Quaternion turnedBy(float degrees) {
    return Ogre::Quaternion(Ogre::Degree(degrees), Ogre::Vector3::UNIT_Z);
}
}  // namespace

LaserEmitter& addEmitter(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                         float angle, LaserBeam::Colour colour, bool on) {
    auto emitter = laserprototypes::makeEmitter(colour);
    IRepresentation& look = *emitter->getRepresentation();
    look.setName(name);
    look.setPosition(centre);
    look.setOrientation(turnedBy(angle));
    // The emitter is switched on while still unbuilt, so adding it to the world builds it already
    // shining.
    if (on) emitter->toggle();
    world.addElement(emitter);
    return *emitter;
}

Mirror& addMirror(TestWorld& world, const std::string& name, const Ogre::Vector3& centre,
                  float faceAngle) {
    auto mirror = laserprototypes::makeMirror();
    IRepresentation& look = *mirror->getRepresentation();
    look.setName(name);
    look.setPosition(centre);
    // The stored turn is the face angle plus 90 degrees. For example, a face angle of 135 turns
    // the mirror by 225 degrees about Z.
    look.setOrientation(turnedBy(faceAngle + 90));
    world.addElement(mirror);
    return *mirror;
}

LevelElement& addTarget(TestWorld& world, const std::string& name, const Ogre::Vector3& centre) {
    return world.addBox(name, centre, Ogre::Vector3(10, 10, 10));
}

void HitRecord::watch(LevelElement& element) {
    // The returned connections are not kept, so the handlers stay attached. They capture this, so
    // the record must outlive the watched elements' signals.
    element.connectLaserHitStarted(
        [this](LevelElement& target, const LaserBeam& beam, const Ogre::Vector3&) {
            mLines.push_back("started " + target.getName() + " by " + beam.getName());
        });
    element.connectLaserHitContinued(
        [this](LevelElement& target, const LaserBeam& beam, const Ogre::Vector3&) {
            mLines.push_back("continued " + target.getName() + " by " + beam.getName());
        });
    element.connectLaserHitEnded([this](LevelElement& target, const LaserBeam& beam) {
        mLines.push_back("ended " + target.getName() + " by " + beam.getName());
    });
}

std::vector<std::string> HitRecord::only(const std::string& word) const {
    std::vector<std::string> picked;
    for (const std::string& line : mLines) {
        // The comparison covers the word plus a following space, so "ended" matches "ended Box by
        // E_Beam" but "start" matches no "started" line.
        if (line.compare(0, word.size() + 1, word + " ") == 0) picked.push_back(line);
    }
    return picked;
}

int beamsInScene(TestWorld& world) {
    int count = 0;
    for (const auto& named : world.sceneManager().getMovableObjects("Entity")) {
        Ogre::MovableObject* object = named.second;
        const Ogre::Any& any = object->getUserObjectBindings().getUserAny();
        // The pointer form of any_cast returns null when the user binding is empty or holds
        // another type, so such entities are skipped.
        if (LevelElement* const* owner = Ogre::any_cast<LevelElement*>(&any)) {
            if ((*owner)->getTypeName() == "LaserBeam") ++count;
        }
    }
    return count;
}

}  // namespace bwtest
