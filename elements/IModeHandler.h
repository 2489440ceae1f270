// What a receiver asks before it triggers its targets: does this start or
// end of a beam's hit count?
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>

#include "elements/LaserReceiverController.h"

class LaserReceiverController::IModeHandler {
public:
    virtual ~IModeHandler() = default;
    virtual int getMode() const = 0;
    // May remember that it fired (the once modes).
    virtual bool shouldTriggerOnHit(const LaserBeam& beam) = 0;
    virtual bool shouldTriggerOnEndHit(const LaserBeam& beam) = 0;

private:
    friend class boost::serialization::access;
    // Stores nothing of its own.
    template <class Archive>
    void serialize(Archive&, const unsigned int) {}
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(LaserReceiverController::IModeHandler)
