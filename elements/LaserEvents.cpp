// The light's lines in the event log: "hit_started" and "hit_ended" whenever
// a beam begins or stops striking an element (with the beam's name and
// colour), and "emitter" when an emitter is switched.
#include "elements/LaserBeam.h"
#include "elements/LaserEmitter.h"
#include "model/EventSources.h"

namespace {

void watchHits(LevelElement& element, EventRecorder& recorder) {
    recorder.keep(element.connectLaserHitStarted(
        [&recorder](LevelElement& target, const LaserBeam& beam, const Ogre::Vector3&) {
            recorder.log().write("hit_started",
                                 {{"element", target.getName()},
                                  {"beam", beam.getName()},
                                  {"colour", LaserBeam::colourWord(beam.getColour())}});
        }));
    recorder.keep(element.connectLaserHitEnded([&recorder](LevelElement& target,
                                                           const LaserBeam& beam) {
        recorder.log().write("hit_ended", {{"element", target.getName()},
                                           {"beam", beam.getName()},
                                           {"colour", LaserBeam::colourWord(beam.getColour())}});
    }));
}

void watchEmitter(LevelElement& element, EventRecorder& recorder) {
    auto& emitter = static_cast<LaserEmitter&>(element);
    recorder.keep(emitter.connectSwitched([&recorder](LaserEmitter& switched, bool on) {
        recorder.log().write("emitter", {{"element", switched.getName()}, {"on", on}});
    }));
}

// Beams strike every kind of element, and only elements of the level are
// struck: beams themselves are never watched.
EventSourceRegistration gHitEvents(
    [](const LevelElement& element) { return element.getTypeName() != "LaserBeam"; }, watchHits);
EventSourceRegistration gEmitterEvents("LaserEmitter", watchEmitter);

}  // namespace
