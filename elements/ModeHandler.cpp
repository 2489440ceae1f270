/*
 * Decides, for each of the six receiver modes, whether the start or the end of a hit fires the
 * receiver. It also maps mode numbers to their words and back, and reads and writes the flag and
 * mode in XML archives. The two queries share mHasTriggered: it lets each "once" mode fire a
 * single time, and in trigger_once_either the first start or end uses it up for both.
 */
#include "elements/ModeHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

#include "model/Serialization.h"

namespace {
// Each word's index is its Mode value: parseMode returns the index and modeName looks up by the
// value, so this order must follow the enum.
const char* const modeNames[] = {"trigger_every_hit",    "trigger_every_end_hit",
                                 "trigger_every_either", "trigger_once_hit",
                                 "trigger_once_end_hit", "trigger_once_either"};
const int modeCount = 6;
}  // namespace

typedef LaserReceiverController::ModeHandler Handler;

// A start never sets the flag in the "every" modes. In trigger_once_either, a first start returns
// true and sets the flag, so the later end returns false.
bool Handler::shouldTriggerOnHit(const LaserBeam&) {
    switch (mMode) {
        case TriggerEveryHit:
        case TriggerEveryEither:
            return true;
        case TriggerOnceHit:
        case TriggerOnceEither:
            if (mHasTriggered) return false;
            mHasTriggered = true;
            return true;
        case TriggerEveryEndHit:
        case TriggerOnceEndHit:
            break;
    }
    return false;
}

// The "every" end modes set the flag yet fire on every end. In the "once" modes, a flag already
// set by a start or end blocks this.
bool Handler::shouldTriggerOnEndHit(const LaserBeam&) {
    switch (mMode) {
        case TriggerEveryEndHit:
        case TriggerEveryEither:
            mHasTriggered = true;
            return true;
        case TriggerOnceEndHit:
        case TriggerOnceEither:
            if (mHasTriggered) return false;
            mHasTriggered = true;
            return true;
        case TriggerEveryHit:
        case TriggerOnceHit:
            break;
    }
    return false;
}

std::string Handler::modeName(int mode) {
    // Values outside 0 to 5, such as -1 or 6, give empty text.
    return mode >= 0 && mode < modeCount ? modeNames[mode] : "";
}

int Handler::parseMode(const std::string& word) {
    for (int mode = 0; mode < modeCount; ++mode) {
        if (word == modeNames[mode]) return mode;
    }
    return -1;
}

template <class Archive>
void Handler::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "ModeHandler");
    ar& make_nvp("IModeHandler",
                 boost::serialization::base_object<LaserReceiverController::IModeHandler>(*this));
    ar& make_nvp("HasTriggered", mHasTriggered);
    // The mode passes through a plain 32-bit number, and mMode is assigned only after the range
    // check, so a rejected file leaves mMode as it was.
    std::int32_t mode = mMode;
    ar& make_nvp("Mode", mode);
    if (Archive::is_loading::value) {
        // A file may say anything: a mode outside the six never fires.
        if (mode < 0 || mode >= modeCount) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a receiver's mode that is none of the six");
        }
        mMode = static_cast<Mode>(mode);
    }
}

template void Handler::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Handler::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserReceiverController::ModeHandler)
