/*
 * A collectable element with three settings of its own: whether it is lost at level end, and the
 * names of its effect's start and end sounds. These settings travel beside LevelElement's through
 * the property text and the XML archives. What a pickup does is left to the PickupController its
 * constructor installs, and clone gives a copy its own controller.
 */
#include "elements/Pickup.h"

#include <OgreEntity.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>

#include "elements/PickupController.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"

namespace {
// Drawn after the main scene queue.
const Ogre::uint8 pickupRenderQueue = 90;
}  // namespace

Pickup::Pickup() {
    setController(ControllerPtr(new PickupController(*this)));
}

// The controller is not copied here; clone adds it afterwards through cloneControllerFrom.
Pickup::Pickup(const Pickup& other)
    : LevelElement(other),
      mShouldLoseAtLevelEnd(other.mShouldLoseAtLevelEnd),
      mEffectStartSound(other.mEffectStartSound),
      mEffectEndSound(other.mEffectEndSound) {}

LevelElement* Pickup::clone() const {
    Pickup* copy = new Pickup(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void Pickup::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

void Pickup::setBuilt(bool built) {
    LevelElement::setBuilt(built);
    if (built) {
        // The render queue group is set only once the element is built and its representation has
        // an entity.
        if (Ogre::Entity* entity = getRepresentation()->getEntity()) {
            entity->setRenderQueueGroup(pickupRenderQueue);
        }
    }
}

void Pickup::setProperty(const std::string& name, const std::string& value) {
    if (name == "ShouldLoseAtLevelEnd") {
        // Text goes through propertytext::toBool, and getProperties writes it back with fromBool.
        mShouldLoseAtLevelEnd = propertytext::toBool(value);
    } else if (name == "EffectStartSound") {
        mEffectStartSound = value;
    } else if (name == "EffectEndSound") {
        mEffectEndSound = value;
    } else {
        // Any other name goes to the element's own properties.
        LevelElement::setProperty(name, value);
    }
}

PropertyMap Pickup::getProperties() const {
    PropertyMap properties = LevelElement::getProperties();
    properties["ShouldLoseAtLevelEnd"] = propertytext::fromBool(mShouldLoseAtLevelEnd);
    properties["EffectStartSound"] = mEffectStartSound;
    properties["EffectEndSound"] = mEffectEndSound;
    return properties;
}

PickupController* Pickup::getPickupController() const {
    // The cast yields null when the controller is of another type.
    return dynamic_cast<PickupController*>(getController().get());
}

template <class Archive>
void Pickup::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "Pickup");
    // The archive reads fields in the order they are written, so the base and the three fields
    // must stay in this order.
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("ShouldLoseAtLevelEnd", mShouldLoseAtLevelEnd);
    ar& make_nvp("EffectStartSound", mEffectStartSound);
    ar& make_nvp("EffectEndSound", mEffectEndSound);
}

template void Pickup::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Pickup::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(Pickup)
