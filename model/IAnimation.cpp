/*
 * Instantiates the animation interface's empty, version-checked serialisation for the XML archives
 * and registers its export key.
 */
#include "model/IAnimation.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include "model/Serialization.h"

template <class Archive>
void IAnimation::serialize(Archive&, const unsigned int version) {
    checkClassVersion(version, "IAnimation");
}

template void IAnimation::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void IAnimation::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(IAnimation)
