// Receivers' and levers' lines in the event log: "receiver" whenever a
// receiver fires, on the start or the end of a beam's hit ("on"), with the
// beam and whether beams of its colours still strike it ("lit"); "lever"
// whenever a lever is worked, with whether it acted or was used up.
#include "elements/ButtonController.h"
#include "elements/LaserBeam.h"
#include "elements/LaserReceiver.h"
#include "elements/LaserReceiverController.h"
#include "model/EventSources.h"

namespace {

void watchReceiver(LevelElement& element, EventRecorder& recorder) {
    auto& receiver = static_cast<LaserReceiver&>(element);
    LaserReceiverController* controller = receiver.getReceiverController();
    if (!controller) return;
    recorder.keep(controller->connectFired(
        [&recorder](LaserReceiver& self, const LaserBeam& beam, bool start) {
            const LaserReceiverController* fired = self.getReceiverController();
            recorder.log().write("receiver", {{"element", self.getName()},
                                              {"on", start ? "start" : "end"},
                                              {"beam", beam.getName()},
                                              {"lit", fired && fired->isLit()}});
        }));
}

void watchLever(LevelElement& element, EventRecorder& recorder) {
    auto& button = static_cast<ButtonController&>(*element.getController());
    recorder.keep(button.connectPressed([&recorder](ButtonController& self, bool acted) {
        recorder.log().write("lever", {{"element", self.getElement().getName()},
                                       {"acted", acted},
                                       {"times_triggered", self.getTimesTriggered()}});
    }));
}

EventSourceRegistration gReceiverEvents("LaserReceiver", watchReceiver);
EventSourceRegistration gLeverEvents(
    [](const LevelElement& element) {
        return dynamic_cast<const ButtonController*>(element.getController().get()) != nullptr;
    },
    watchLever);

}  // namespace
