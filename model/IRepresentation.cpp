/*
 * Gives the representation interface a name lookup over its animations and an empty,
 * version-checked serialisation registered for the XML archives.
 */
#include "model/IRepresentation.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "model/Serialization.h"

bool IRepresentation::hasAnimation(const std::string& name) const {
    // Walks the map linearly through the virtual begin and end iterators, the only access the
    // interface gives; an empty map yields false.
    for (auto it = animationsBegin(); it != animationsEnd(); ++it) {
        if (it->first == name) return true;
    }
    return false;
}

template <class Archive>
void IRepresentation::serialize(Archive&, const unsigned int version) {
    checkClassVersion(version, "IRepresentation");
}

template void IRepresentation::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void IRepresentation::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(IRepresentation)
