// Reading the shared pointers of the game's stored classes (elements, their
// controllers, representations and animations) without leaking a damaged file's half-read
// object. The archive library makes the object and hands its address to the
// pointer before reading what it holds; when that reading fails the library
// lets go of it, and so would its shared pointer loader. Here the half-read
// object is deleted before the error goes on. The address the library hands
// over is that of the most derived object, so each of these classes must be
// the first base of every class stored through it (a test checks the kinds).
// A damaged file may name a class of another kind where one of these belongs
// (a representation where a controller should be); the library makes that
// object, reads it, and then refuses it, so the object is deleted as what it
// is, never as one of these.
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <functional>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "model/Pointers.h"

namespace storedpointer {

// Finds the archive library's record of a class by its run-time type, which
// the library keeps to itself.
class KindRecords : public boost::serialization::typeid_system::extended_type_info_typeid_0 {
public:
    // Any record can search them all.
    static const boost::serialization::extended_type_info* find(
        const extended_type_info_typeid_0& any, const std::type_info& type) {
        return (any.*&KindRecords::get_extended_type_info)(type);
    }
};

// Deletes what the library made for a T, whatever class it really is: its
// run-time type is read from the object itself (its type information sits
// at the address handed over), and the library's record of that class
// deletes it as one. An object of a class the library does not know cannot
// have come from it and is left.
template <class T>
__attribute__((no_sanitize("vptr"))) void deleteHalfRead(T* object) {
    if (!object) return;
    const auto& record = boost::serialization::singleton<
        typename boost::serialization::type_info_implementation<T>::type>::get_const_instance();
    if (const boost::serialization::extended_type_info* kind =
            KindRecords::find(record, typeid(*object))) {
        kind->destroy(object);
    }
}

// What the reading under way has made: the objects still being read further
// up, and those already handed to their owners. A damaged file may point at
// one of them (by its object id) under a class of another kind, and the
// library then gives up with that object in the pointer: it is not this
// pointer's half-read object, and its owner frees it.
struct ReadingRecord {
    std::vector<std::function<const void*()>> beingRead;
    std::unordered_set<const void*> handedOver;
};

inline ReadingRecord& readingRecord() {
    static thread_local ReadingRecord record;
    return record;
}

// One level of the reading under way; the objects handed over are forgotten
// when the outermost ends (a whole file, or a copy through an archive in
// memory).
class ReadingFrame {
public:
    explicit ReadingFrame(std::function<const void*()> object) {
        readingRecord().beingRead.push_back(std::move(object));
    }
    ~ReadingFrame() {
        ReadingRecord& record = readingRecord();
        record.beingRead.pop_back();
        if (record.beingRead.empty()) record.handedOver.clear();
    }
    ReadingFrame(const ReadingFrame&) = delete;
    ReadingFrame& operator=(const ReadingFrame&) = delete;
};

// Held while a file is read: its pointers, each outermost in its own right,
// share one reading.
class ReadingSession : public ReadingFrame {
public:
    ReadingSession() : ReadingFrame([] { return nullptr; }) {}
};

// Held while the object the library puts into slot is read.
template <class T>
class BeingRead : public ReadingFrame {
public:
    explicit BeingRead(T*& slot)
        : ReadingFrame([&slot] { return static_cast<const void*>(slot); }) {}
};

// Whether the object in the innermost slot being read is that pointer's own
// half-read object: not an object further up, nor one already owned.
inline bool isOwnHalfRead(const void* object) {
    const ReadingRecord& record = readingRecord();
    if (!object || record.handedOver.count(object)) return false;
    for (std::size_t i = 0; i + 1 < record.beingRead.size(); ++i) {
        if (record.beingRead[i]() == object) return false;
    }
    return true;
}

template <class Archive, class T>
void load(Archive& ar, boost::shared_ptr<T>& pointer, unsigned int version) {
    // Version 0 is the form of archive libraries older than any this game
    // was built with: no file of the game holds it.
    if (version < 1) {
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::unsupported_class_version, "shared pointer");
    }
    T* read = nullptr;
    BeingRead<T> beingRead(read);
    try {
        ar >> boost::serialization::make_nvp("px", read);
    } catch (...) {
        if (isOwnHalfRead(read)) deleteHalfRead(read);
        throw;
    }
    auto& helper =
        ar.template get_helper<boost::serialization::shared_ptr_helper<boost::shared_ptr>>(
            boost::serialization::shared_ptr_helper_id);
    helper.reset(pointer, read);
    if (read) readingRecord().handedOver.insert(read);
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
