/*
 * Builds UnbuiltAnimation values, either field by field or by reading the five getters of any
 * IAnimation, and reads and writes them through XML archives. The serialize template is made here
 * for the XML input and output archives only. The export registration lets the archive library
 * create the class by its stored name when an animation pointer is read.
 */
#include "model/UnbuiltAnimation.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "model/Serialization.h"

UnbuiltAnimation::UnbuiltAnimation(const std::string& name, bool enabled, bool looping,
                                   float length, float timePosition)
    : mName(name),
      mEnabled(enabled),
      mLooping(looping),
      mLength(length),
      mTimePosition(timePosition) {}

// The time position is taken as it stands, so a built animation caught midway keeps its place in
// the copy.
UnbuiltAnimation::UnbuiltAnimation(const IAnimation& other)
    : mName(other.getName()),
      mEnabled(other.isEnabled()),
      mLooping(other.isLooping()),
      mLength(other.getLength()),
      mTimePosition(other.getTimePosition()) {}

template <class Archive>
void UnbuiltAnimation::serialize(Archive& ar, const unsigned int version) {
    checkClassVersion(version, "UnbuiltAnimation");
    ar& boost::serialization::make_nvp("IAnimation",
                                       boost::serialization::base_object<IAnimation>(*this));
    ar& boost::serialization::make_nvp("Name", mName);
    ar& boost::serialization::make_nvp("Enabled", mEnabled);
    ar& boost::serialization::make_nvp("Looping", mLooping);
    ar& boost::serialization::make_nvp("Length", mLength);
    ar& boost::serialization::make_nvp("TimePosition", mTimePosition);
}

template void UnbuiltAnimation::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void UnbuiltAnimation::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(UnbuiltAnimation)
