// An exit's line in the event log: "exit" when the player first reaches it,
// with the level it leads to and the level timer at that moment.
#include <boost/make_shared.hpp>

#include "model/EventSources.h"
#include "model/Exit.h"

namespace {

void watchExit(LevelElement& element, EventRecorder& recorder) {
    auto& exit = static_cast<Exit&>(element);
    // A touch lasts several physics steps; the first one counts.
    auto reached = boost::make_shared<bool>(false);
    recorder.keep(exit.connectCollidedWithPlayer([&recorder, reached](LevelElement& self, Player&) {
        if (*reached) return;
        *reached = true;
        recorder.log().write("exit", {{"element", self.getName()},
                                      {"next", static_cast<Exit&>(self).getNextLevelFilename()},
                                      {"time", recorder.log().levelTime()}});
    }));
}

EventSourceRegistration gExitEvents("Exit", watchExit);

}  // namespace
