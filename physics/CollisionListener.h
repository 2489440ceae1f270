// The game's say in every contact: the world asks the listener about each
// contact point between two geometries before it makes the contact joint.
#pragma once

namespace Physics {

class Contact;

class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    // true: the contact becomes a joint (the bodies push each other apart);
    // false: it is ignored and the bodies pass through each other.
    virtual bool collision(Contact* contact) = 0;
};

}  // namespace Physics
