// A message sign's lines in the event log: "sign_opened" and "sign_closed".
#include <boost/pointer_cast.hpp>

#include "model/EventSources.h"
#include "model/PopupController.h"

namespace {

// Null both for an element without a controller and for one whose controller is of another kind.
PopupController* popupOf(const LevelElement& element) {
    return dynamic_cast<PopupController*>(element.getController().get());
}

void watchSign(LevelElement& element, EventRecorder& recorder) {
    // The pointer is dereferenced unchecked, which holds because the registration below only hands
    // over elements whose test passed.
    PopupController& popup = *popupOf(element);
    recorder.keep(popup.connectOpened([&recorder](PopupController& sign) {
        recorder.log().write("sign_opened", {{"element", sign.getElement().getName()}});
    }));
    recorder.keep(popup.connectClosed([&recorder](PopupController& sign) {
        recorder.log().write("sign_closed", {{"element", sign.getElement().getName()}});
    }));
}

// The first lambda is the test. The pointer turns into true only for a message sign.
EventSourceRegistration gSignEvents([](const LevelElement& element) { return popupOf(element); },
                                    watchSign);

}  // namespace
