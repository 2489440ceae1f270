/*
 * Makes the controller of ordinary elements and stores it in XML archives. Each way of getting one
 * (new, cloned for another element, or loaded) ends by connecting that element's rotate and move
 * requests to this controller.
 */
#include "model/DefaultController.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>

#include "model/ControllerStorage.h"
#include "model/LevelElement.h"
#include "model/Serialization.h"

DefaultController::DefaultController(LevelElement& element) : mElement(&element) {
    connect();
}

// A clone copies the base controller's state but drives and connects to the new element, not the
// original's.
DefaultController::DefaultController(const DefaultController& other, LevelElement& newElement)
    : LevelElementController(other), mElement(&newElement) {
    connect();
}

LevelElementController* DefaultController::clone(LevelElement& newElement) const {
    return new DefaultController(*this, newElement);
}

void DefaultController::connect() {
    using namespace boost::placeholders;
    // The bound this means the element's signals call back into this very controller object.
    mElement->connectRotateRequest(boost::bind(&LevelElementController::rotate, this, _1));
    mElement->connectMoveRequest(boost::bind(&LevelElementController::move, this, _1));
}

template <class Archive>
void DefaultController::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "DefaultController");
    ar& make_nvp("LevelElementController",
                 boost::serialization::base_object<LevelElementController>(*this));
    ar& make_nvp("Element", mElement);
    // The loaded element is checked before connect, so a file that names none is refused instead
    // of connect dereferencing null.
    if (Archive::is_loading::value) {
        requireLoadedElement(mElement, "a DefaultController without its element");
        connect();
    }
}

// Explicit instantiations for the two XML archive types, since the template is defined only here.
template void DefaultController::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void DefaultController::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(DefaultController)
