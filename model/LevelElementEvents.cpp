// What every element writes in the event log: "triggered", "rotate" and
// "move" whenever another element triggers it or asks it to turn or move.
#include "model/EventSources.h"
#include "model/LevelElement.h"

namespace {

void watchRequests(LevelElement& element, EventRecorder& recorder) {
    auto request = [&recorder](const char* event) {
        return [&recorder, event](LevelElement& self, LevelElement& by) {
            recorder.log().write(event, {{"element", self.getName()}, {"by", by.getName()}});
        };
    };
    recorder.keep(element.connectTriggered(request("triggered")));
    recorder.keep(element.connectRotateRequest(request("rotate")));
    recorder.keep(element.connectMoveRequest(request("move")));
}

EventSourceRegistration gRequestEvents([](const LevelElement&) { return true; }, watchRequests);

}  // namespace
