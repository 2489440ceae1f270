// A typed link from a physics object back to whatever owns it in the game
// (a level element, usually). The pointer is handed back only as the exact
// type it was stored as, so a geometry never yields a pointer of the wrong
// class.
#pragma once

#include <typeindex>
#include <typeinfo>

namespace Physics {

class UserData {
public:
    template <class T>
    void set(T* object) {
        mObject = const_cast<void*>(static_cast<const void*>(object));
        mType = object ? std::type_index(typeid(T)) : std::type_index(typeid(void));
    }

    // The stored pointer if it was stored as T*, otherwise null.
    template <class T>
    T* get() const {
        return mType == std::type_index(typeid(T)) ? static_cast<T*>(mObject) : nullptr;
    }

    void clear() {
        mObject = nullptr;
        mType = std::type_index(typeid(void));
    }
    bool empty() const { return mObject == nullptr; }
    void* raw() const { return mObject; }

private:
    void* mObject = nullptr;
    std::type_index mType = std::type_index(typeid(void));
};

}  // namespace Physics
