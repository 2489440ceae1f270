#include "model/Time.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <cmath>
#include <sstream>

#include "model/Serialization.h"

std::ostream& operator<<(std::ostream& out, const Time& time) {
    // Truncated to whole seconds; a time that is not a sensible number of
    // seconds (negative, not a number, too large) shows as 0:00.
    const float elapsed = time.Elapsed;
    long long seconds = 0;
    if (std::isfinite(elapsed) && elapsed > 0 && elapsed < 1e15f) {
        seconds = static_cast<long long>(elapsed);
    }
    out << seconds / 60 << ":";
    if (seconds % 60 < 10) out << "0";
    out << seconds % 60;
    return out;
}

std::string Time::toString() const {
    std::ostringstream out;
    out << *this;
    return out.str();
}

template <class Archive>
void Time::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "Time");
    ar& boost::serialization::make_nvp("Elapsed", Elapsed);
}

template void Time::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Time::serialize(boost::archive::xml_iarchive&, const unsigned int);
