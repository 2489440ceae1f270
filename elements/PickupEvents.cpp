// A pickup's lines in the event log: "pickup" when the player collects it,
// with its effect, and "effect_ended" when that effect runs out.
#include <boost/make_shared.hpp>

#include "elements/Pickup.h"
#include "elements/PickupController.h"
#include "model/EventSources.h"

namespace {

void watchPickup(LevelElement& element, EventRecorder& recorder) {
    auto& pickup = static_cast<Pickup&>(element);
    // The player collects a pickup at its first touch.
    auto collected = boost::make_shared<bool>(false);
    recorder.keep(
        pickup.connectCollidedWithPlayer([&recorder, collected](LevelElement& self, Player&) {
            if (*collected) return;
            *collected = true;
            const PickupController* controller = static_cast<Pickup&>(self).getPickupController();
            recorder.log().write(
                "pickup",
                {{"element", self.getName()},
                 {"effect", PickupController::effectName(controller ? controller->getEffect()
                                                                    : PickupController::None)}});
        }));
    if (PickupController* controller = pickup.getPickupController()) {
        recorder.keep(controller->connectEffectEnded([&recorder](PickupController& ended) {
            recorder.log().write("effect_ended", {{"element", ended.getElement().getName()}});
        }));
    }
}

EventSourceRegistration gPickupEvents("Pickup", watchPickup);

}  // namespace
