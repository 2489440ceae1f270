// A level time in seconds, as kept in the best-times table and shown as M:SS.
#pragma once

#include <boost/serialization/access.hpp>
#include <ostream>
#include <string>

class Time {
public:
    Time() = default;
    explicit Time(float elapsed) : Elapsed(elapsed) {}

    float Elapsed = 0;

    // "M:SS": whole seconds, minutes unpadded ("0:05", "1:05", "10:00").
    std::string toString() const;

private:
    friend class boost::serialization::access;
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);
};

std::ostream& operator<<(std::ostream& out, const Time& time);

// A best-times entry: the player's name and the time.
typedef std::pair<std::string, Time> HighScore;
