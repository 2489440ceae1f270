// What every stored class shares: the version rule and the stored forms of
// the engine's value types (Vector3 as X, Y, Z; Quaternion as W, X, Y, Z; ...).
#pragma once

#include <OgreMath.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>
#include <string>

// Every class of the game is stored with class version 0 unless it has grown
// a field since (newest: the version it is written with). A file that carries
// a newer version was written by a later game and is refused rather than
// misread. Call first thing in every serialize.
void checkClassVersion(unsigned int version, const char* className, unsigned int newest = 0);

// The archive error raised for a stored class of a newer version.
class UnsupportedVersionError : public boost::archive::archive_exception {
public:
    UnsupportedVersionError(unsigned int version, const char* className, unsigned int newest = 0);
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

namespace boost {
namespace serialization {

template <class Archive>
void serialize(Archive& ar, Ogre::Vector3& v, const unsigned int version) {
    checkClassVersion(version, "Ogre::Vector3");
    ar& boost::serialization::make_nvp("X", v.x);
    ar& boost::serialization::make_nvp("Y", v.y);
    ar& boost::serialization::make_nvp("Z", v.z);
}

template <class Archive>
void serialize(Archive& ar, Ogre::Vector2& v, const unsigned int version) {
    checkClassVersion(version, "Ogre::Vector2");
    ar& boost::serialization::make_nvp("X", v.x);
    ar& boost::serialization::make_nvp("Y", v.y);
}

template <class Archive>
void serialize(Archive& ar, Ogre::Quaternion& q, const unsigned int version) {
    checkClassVersion(version, "Ogre::Quaternion");
    ar& boost::serialization::make_nvp("W", q.w);
    ar& boost::serialization::make_nvp("X", q.x);
    ar& boost::serialization::make_nvp("Y", q.y);
    ar& boost::serialization::make_nvp("Z", q.z);
}

template <class Archive>
void serialize(Archive& ar, Ogre::Plane& p, const unsigned int version) {
    checkClassVersion(version, "Ogre::Plane");
    ar& boost::serialization::make_nvp("Normal", p.normal);
    ar& boost::serialization::make_nvp("Distance", p.d);
}

template <class Archive>
void save(Archive& ar, const Ogre::Degree& d, const unsigned int /*version*/) {
    float degrees = d.valueDegrees();
    ar& boost::serialization::make_nvp("Degrees", degrees);
}

template <class Archive>
void load(Archive& ar, Ogre::Degree& d, const unsigned int version) {
    checkClassVersion(version, "Ogre::Degree");
    float degrees = 0;
    ar& boost::serialization::make_nvp("Degrees", degrees);
    d = Ogre::Degree(degrees);
}

template <class Archive>
void serialize(Archive& ar, Ogre::Degree& d, const unsigned int version) {
    boost::serialization::split_free(ar, d, version);
}

}  // namespace serialization
}  // namespace boost
