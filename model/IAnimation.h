// A named animation of an element's mesh, either as stored data
// (UnbuiltAnimation) or as a handle on the live animation state of the
// element's entity (BuiltAnimation).
#pragma once

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <string>

#include "model/Pointers.h"

class IAnimation {
public:
    virtual ~IAnimation() = default;

    virtual std::string getName() const = 0;
    virtual bool isEnabled() const = 0;
    virtual bool isLooping() const = 0;
    virtual bool hasEnded() const = 0;
    // Seconds.
    virtual float getLength() const = 0;
    virtual float getTimePosition() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setTimePosition(float seconds) = 0;
    virtual void addTime(float seconds) = 0;

private:
    friend class boost::serialization::access;
    // Stores nothing of its own.
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(IAnimation)
BOOST_CLASS_EXPORT_KEY2(IAnimation, "IAnimation")
