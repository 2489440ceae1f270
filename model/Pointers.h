// The shared pointer types by which levels, elements and their parts are held.
#pragma once

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class LevelElement;
class LevelElementController;
class IRepresentation;
class IAnimation;

typedef boost::shared_ptr<LevelElement> ElementPtr;
typedef boost::weak_ptr<LevelElement> WeakElementPtr;
typedef boost::shared_ptr<LevelElementController> ControllerPtr;
typedef boost::shared_ptr<IRepresentation> RepresentationPtr;
typedef boost::shared_ptr<IAnimation> AnimationPtr;
