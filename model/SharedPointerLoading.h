// Reading the shared pointers of the game's stored classes (elements, their
// controllers, representations and animations) without leaking a damaged file's half-read
// object. The archive library makes the object and hands its address to the
// pointer before reading what it holds; when that reading fails the library
// lets go of it, and so would its shared pointer loader. Here the half-read
// object is deleted before the error goes on. The address the library hands
// over is that of the most derived object, so each of these classes must be
// the first base of every class stored through it (a test checks the kinds).
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include "model/Pointers.h"

namespace storedpointer {

template <class Archive, class T>
void load(Archive& ar, boost::shared_ptr<T>& pointer, unsigned int version) {
    // Version 0 is the form of archive libraries older than any this game
    // was built with: no file of the game holds it.
    if (version < 1) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::unsupported_class_version, "shared pointer");
    }
    T* read = nullptr;
    try {
        ar >> boost::serialization::make_nvp("px", read);
    } catch (...) {
        delete read;
        throw;
    }
    auto& helper =
        ar.template get_helper<boost::serialization::shared_ptr_helper<boost::shared_ptr>>(
            boost::serialization::shared_ptr_helper_id);
    helper.reset(pointer, read);
}

}  // namespace storedpointer

// Found through the pointers' namespace, ahead of the library's general loader.
namespace boost {

template <class Archive>
void load(Archive& ar, ElementPtr& pointer, const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}
template <class Archive>
void load(Archive& ar, ControllerPtr& pointer, const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}
template <class Archive>
void load(Archive& ar, RepresentationPtr& pointer, const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}
template <class Archive>
void load(Archive& ar, AnimationPtr& pointer, const unsigned int version) {
    storedpointer::load(ar, pointer, version);
}

}  // namespace boost
