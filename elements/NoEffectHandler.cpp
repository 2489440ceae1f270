/*
 * Writes and reads the do-nothing pickup effect in XML archives: its version is checked first,
 * then the IEffectHandler base is stored under that name, then serializeFields adds the timed
 * effect's fields.
 */
#include "elements/NoEffectHandler.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>

#include "model/Serialization.h"

template <class Archive>
void NoEffectHandler::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "NoEffectHandler");
    ar& boost::serialization::make_nvp(
        "IEffectHandler",
        boost::serialization::base_object<PickupController::IEffectHandler>(*this));
    serializeFields(ar);
}

template void NoEffectHandler::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void NoEffectHandler::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(NoEffectHandler)
