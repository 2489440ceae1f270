// The receiver's modes: which starts and ends of a hit fire it, and whether
// it fires once per level or every time.
//
//   value  word                      hit starts          hit ends
//   0      trigger_every_hit         fires               -
//   1      trigger_every_end_hit     -                   fires
//   2      trigger_every_either      fires               fires
//   3      trigger_once_hit          fires the 1st time  -
//   4      trigger_once_end_hit      -                   fires the 1st time
//   5      trigger_once_either       the first start or end, whichever is first
//
// The ends of the "every" modes, and every firing of the "once" modes, set
// HasTriggered; once set, it stays set for the life of the handler.
#pragma once

#include <boost/serialization/export.hpp>
#include <cstdint>
#include <string>

#include "elements/IModeHandler.h"

class LaserReceiverController::ModeHandler : public LaserReceiverController::IModeHandler {
public:
    enum Mode : std::int32_t {
        TriggerEveryHit = 0,
        TriggerEveryEndHit = 1,
        TriggerEveryEither = 2,
        TriggerOnceHit = 3,
        TriggerOnceEndHit = 4,
        TriggerOnceEither = 5
    };

    explicit ModeHandler(Mode mode = TriggerEveryEither) : mMode(mode) {}

    int getMode() const override { return mMode; }
    bool shouldTriggerOnHit(const LaserBeam& beam) override;
    bool shouldTriggerOnEndHit(const LaserBeam& beam) override;
    bool hasTriggered() const { return mHasTriggered; }

    // The word of a mode, and back (-1 for text that is none of the six).
    static std::string modeName(int mode);
    static int parseMode(const std::string& word);

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    bool mHasTriggered = false;
    Mode mMode;
};

BOOST_CLASS_EXPORT_KEY2(LaserReceiverController::ModeHandler, "ModeHandler")
