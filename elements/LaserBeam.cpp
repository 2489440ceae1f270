/*
 * Draws a straight beam and keeps track of what it strikes. castBeam asks findBeamTarget for the
 * first solid element, stores the length, stretches and turns the one-unit mesh to fit, and moves
 * the spark. It then tells the struck element whether the hit started, continued or ended.
 * Counters at file scope, shared by every beam, limit how deeply casts may run inside one another
 * and measure their time. Setters recast at once on a built beam. The properties and the XML
 * archive carry the origin, direction and colour by name.
 */
#include "elements/LaserBeam.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>

#include <algorithm>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/weak_ptr.hpp>
#include <chrono>

#include "elements/BeamSpark.h"
#include "elements/LaserBeamHit.h"
#include "gameplay/SceneRay.h"
#include "model/IRepresentation.h"
#include "model/PropertyText.h"
#include "model/Serialization.h"
#include "model/ValidationException.h"

namespace {

const char* const BeamMesh = "laser_beam.mesh";

// Casts running inside one another (mirror chains, receivers switching
// emitters from inside a cast). Beyond this the cast is left for the next
// frame, so that no arrangement of pieces can exhaust the stack.
int gCastNesting = 0;
// Counts every cast that gets past the guard, nested ones included.
unsigned long gCastsMade = 0;
// Adds wall-clock time only when the outermost cast finishes, so nested casts are not counted
// twice.
double gCastSeconds = 0;
// A cast started while 200 are already running returns without doing anything; it is left for a
// later frame.
constexpr int MaxCastNesting = 200;

// The spark's colour for each beam colour.
Ogre::ColourValue sparkColour(LaserBeam::Colour colour) {
    switch (colour) {
        case LaserBeam::Red:
            return Ogre::ColourValue(1.0f, 0.35f, 0.25f);
        case LaserBeam::Green:
            return Ogre::ColourValue(0.35f, 1.0f, 0.45f);
        case LaserBeam::Blue:
            return Ogre::ColourValue(0.35f, 0.6f, 1.0f);
    }
    // The enum is backed by an int, so any other number ends up here and gets a white spark.
    return Ogre::ColourValue::White;
}

// World units from one colour mark to the next along a beam.
constexpr float MarkSpacing = 6;

// Keeps the marks of the beam's second pass MarkSpacing apart: the mesh is
// one unit long and stretched, so its texture would stretch with it.
void spaceMarks(Ogre::Entity& entity, float length) {
    if (entity.getNumSubEntities() == 0) return;
    const Ogre::MaterialPtr& material = entity.getSubEntity(0)->getMaterial();
    if (!material || material->getNumTechniques() == 0) return;
    Ogre::Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() < 2) return;
    Ogre::Pass* marks = technique->getPass(1);
    if (marks->getNumTextureUnitStates() == 0) return;
    // Example: a 60-unit beam gets a V scale of 6 / 60 = 0.1. Lengths below 1 are treated as 1, so
    // a zero-length beam never divides by zero.
    marks->getTextureUnitState(0)->setTextureVScale(MarkSpacing / std::max(length, 1.0f));
}

}  // namespace

const char* LaserBeam::materialFor(Colour colour) {
    switch (colour) {
        case Red:
            return "Material/SOLID/TEX/laser_col_red.png";
        case Green:
            return "Material/SOLID/TEX/laser_col_green.png";
        case Blue:
            return "Material/SOLID/TEX/laser_col_blue.png";
    }
    // With no material for an unknown colour, setColour leaves the current material in place.
    return nullptr;
}

std::string LaserBeam::colourWord(Colour colour) {
    switch (colour) {
        case Red:
            return "red";
        case Green:
            return "green";
        case Blue:
            return "blue";
    }
    // An unknown value is written as its number, for example 7 becomes "7". colourFromWord would
    // refuse that text.
    return std::to_string(static_cast<int>(colour));
}

LaserBeam::Colour LaserBeam::colourFromWord(const std::string& property, const std::string& word) {
    if (word == "red") return Red;
    if (word == "green") return Green;
    if (word == "blue") return Blue;
    // The match is case-sensitive, so "Red" is refused. The exception is raised before anything
    // changes.
    throw ValidationException(property, word);
}

// The direction is stored as given and is not normalised. setColour runs last so the material
// matches the colour from the start.
LaserBeam::LaserBeam(Colour colour, const Ogre::Vector3& origin, const Ogre::Vector3& direction)
    : mOrigin(origin), mDirection(direction) {
    getRepresentation()->setModelName(BeamMesh);
    getRepresentation()->setAffectedByGravity(false);
    setColour(colour);
}

unsigned long LaserBeam::castsMade() {
    return gCastsMade;
}

double LaserBeam::castSeconds() {
    return gCastSeconds;
}

// Red, at the world origin, pointing along +X.
LaserBeam::LaserBeam() : LaserBeam(Red, Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X) {}

// Copies the remembered hit target, depth and length, but no spark and no casting flag. The copy
// gets its spark when it is built.
LaserBeam::LaserBeam(const LaserBeam& other)
    : LevelElement(other),
      mOrigin(other.mOrigin),
      mDirection(other.mDirection),
      mColour(other.mColour),
      mCurrentlyHitting(other.mCurrentlyHitting),
      mDepth(other.mDepth),
      mLength(other.mLength) {}

// Ends the hit first, so the struck element hears of it while the beam is still whole.
LaserBeam::~LaserBeam() {
    endHit();
    mSpark.reset();
}

// The copy constructor cannot copy the controller, so cloneControllerFrom gives the copy its own.
LevelElement* LaserBeam::clone() const {
    LaserBeam* copy = new LaserBeam(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void LaserBeam::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

// Unbuilding drops the spark. Building turns off shadows and makes a spark only when a scene
// manager is present.
void LaserBeam::setBuilt(bool built) {
    LevelElement::setBuilt(built);
    if (!built) {
        mSpark.reset();
        return;
    }
    if (Ogre::Entity* entity = getRepresentation()->getEntity()) entity->setCastShadows(false);
    if (!mSpark && getSceneManager()) {
        // Beams of one name may overlap for a moment (a beam made again
        // while the old one ends): each spark gets a name of its own.
        static unsigned long sparks = 0;
        // The counter is shared by every beam and only grows, so no two sparks ever share a name.
        mSpark.reset(new BeamSpark(*getSceneManager(), "BeamSpark" + std::to_string(++sparks)));
        mSpark->setColour(sparkColour(mColour));
    }
}

void LaserBeam::setColour(Colour colour) {
    mColour = colour;
    // An existing spark is recoloured as well; without one, the next setBuilt picks up mColour.
    if (mSpark) mSpark->setColour(sparkColour(colour));
    if (const char* material = materialFor(colour)) getRepresentation()->setMaterialName(material);
}

void LaserBeam::setOrigin(const Ogre::Vector3& origin) {
    mOrigin = origin;
    if (isBuilt()) castBeam(true);
}

void LaserBeam::setDirection(const Ogre::Vector3& direction) {
    mDirection = direction;
    if (isBuilt()) castBeam(true);
}

void LaserBeam::setOriginAndDirection(const Ogre::Vector3& origin, const Ogre::Vector3& direction) {
    mOrigin = origin;
    mDirection = direction;
    // Setting both values in one call costs one cast instead of two.
    if (isBuilt()) castBeam(true);
}

void LaserBeam::castBeam(bool notifyTargets) {
    // A skipped cast leaves the length, mesh, spark and hit target exactly as the last cast left
    // them.
    if (!isBuilt() || mCasting || gCastNesting >= MaxCastNesting) return;
    // A listener may drop this beam's owner (a receiver switching off the
    // emitter whose beam strikes it): the beam lives until its cast is done.
    const ElementPtr self = weak_from_this().lock();
    // A guard object holds the casting flag and the global nesting count. Its destructor undoes
    // them on every exit, including the early return for a continuing hit and any exception.
    struct Nesting {
        bool& casting;
        std::chrono::steady_clock::time_point start;
        explicit Nesting(bool& flag) : casting(flag) {
            casting = true;
            if (gCastNesting++ == 0) start = std::chrono::steady_clock::now();
            ++gCastsMade;
        }
        ~Nesting() {
            casting = false;
            if (--gCastNesting == 0) {
                gCastSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        }
    } nesting(mCasting);

    // Shadows are switched off again on every cast, in case the entity has been created since
    // setBuilt.
    if (Ogre::Entity* entity = getRepresentation()->getEntity()) entity->setCastShadows(false);

    LevelElement* target = nullptr;
    // Without a scene manager, or when nothing is struck, the beam reaches the full MaxLength of
    // 1500.
    float length = MaxLength;
    if (Ogre::SceneManager* scene = getSceneManager()) {
        const BeamHit hit = findBeamTarget(*scene, *this);
        if (hit.element) {
            target = hit.element;
            length = hit.distance;
        }
    }
    mLength = length;
    fitMesh(length);
    if (mSpark) {
        if (target) {
            mSpark->showAt(mOrigin + mDirection * length);
        } else {
            mSpark->hide();
        }
    }

    // Hold what is struck: a listener may take it out of the level.
    const ElementPtr struck = target ? target->weak_from_this().lock() : ElementPtr();
    const ElementPtr previous = mCurrentlyHitting.lock();
    // The same element struck again only hears that the hit continues; it gets no end followed by
    // a new start.
    if (struck && struck == previous) {
        struck->fireLaserHitContinued(*this, mOrigin + mDirection * length);
        return;
    }
    // The link is cleared before the end is announced, so a listener that asks getCurrentlyHitting
    // sees nothing.
    mCurrentlyHitting.reset();
    if (previous) previous->fireLaserHitEnded(*this);
    // With notifyTargets false, a struck receiver is not told and not remembered. The next cast
    // with notifyTargets true therefore tells it the hit started. A mirror is told either way, so
    // reflections still form.
    if (struck && (notifyTargets || struck->getTypeName() == "Mirror")) {
        mCurrentlyHitting = struck;
        struck->fireLaserHitStarted(*this, mOrigin + mDirection * length);
    }
}

void LaserBeam::fitMesh(float length) {
    IRepresentation& look = *getRepresentation();
    const Ogre::Vector3 scale = look.getScale();
    const Ogre::Vector3 size = look.getSize();
    // A zero scale axis would make the division below meaningless, so the mesh is left as it is.
    if (scale.x == 0 || scale.y == 0 || scale.z == 0) return;
    const Ogre::Vector3 extents = size / scale;
    if (extents.x <= 0) return;
    // size / scale gives the unscaled extents. For example, an extent of 1 on X and a length of
    // 250 give an X scale of 250, so the mesh spans the beam.
    look.setScale(Ogre::Vector3(length / extents.x, extents.y, extents.z));
    fireScaleChanged();
    // The mesh is placed at the midpoint between the origin and the struck point.
    look.setPosition(mOrigin + mDirection * (length / 2));
    firePositionChanged();
    // Turns the mesh's own +X onto the beam direction.
    look.setOrientation(Ogre::Vector3::UNIT_X.getRotationTo(mDirection.normalisedCopy()));
    fireOrientationChanged();
    if (Ogre::Entity* entity = look.getEntity()) spaceMarks(*entity, length);
}

// Clears the link before telling the old target, in the same order castBeam uses.
void LaserBeam::endHit() {
    ElementPtr previous = mCurrentlyHitting.lock();
    mCurrentlyHitting.reset();
    if (previous) previous->fireLaserHitEnded(*this);
}

void LaserBeam::setProperty(const std::string& name, const std::string& value) {
    using propertytext::toFloat;
    // Each axis is replaced while the other two are kept, and each call recasts a built beam once.
    if (name == "Origin_X") {
        setOrigin(Ogre::Vector3(toFloat(value), mOrigin.y, mOrigin.z));
    } else if (name == "Origin_Y") {
        setOrigin(Ogre::Vector3(mOrigin.x, toFloat(value), mOrigin.z));
    } else if (name == "Origin_Z") {
        setOrigin(Ogre::Vector3(mOrigin.x, mOrigin.y, toFloat(value)));
    } else if (name == "Direction_X") {
        setDirection(Ogre::Vector3(toFloat(value), mDirection.y, mDirection.z));
    } else if (name == "Direction_Y") {
        setDirection(Ogre::Vector3(mDirection.x, toFloat(value), mDirection.z));
    } else if (name == "Direction_Z") {
        setDirection(Ogre::Vector3(mDirection.x, mDirection.y, toFloat(value)));
    } else if (name == "Colour") {
        setColour(colourFromWord(name, value));
    } else {
        LevelElement::setProperty(name, value);
    }
}

PropertyMap LaserBeam::getProperties() const {
    using propertytext::fromFloat;
    // Values are stored as text, using the same names setProperty reads.
    PropertyMap properties = LevelElement::getProperties();
    properties["Origin_X"] = fromFloat(mOrigin.x);
    properties["Origin_Y"] = fromFloat(mOrigin.y);
    properties["Origin_Z"] = fromFloat(mOrigin.z);
    properties["Direction_X"] = fromFloat(mDirection.x);
    properties["Direction_Y"] = fromFloat(mDirection.y);
    properties["Direction_Z"] = fromFloat(mDirection.z);
    properties["Colour"] = colourWord(mColour);
    return properties;
}

template <class Archive>
void LaserBeam::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "LaserBeam");
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("Origin", mOrigin);
    ar& make_nvp("Direction", mDirection);
    // The enum goes through a plain int, because the archive stores the number.
    int colour = mColour;
    ar& make_nvp("Colour", colour);
    if (Archive::is_loading::value) {
        if (colour < Red || colour > Blue) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a laser beam of an unknown colour");
        }
        // setColour also applies the material and the spark colour that match the colour just
        // read.
        setColour(static_cast<Colour>(colour));
    }
    // The weak link is part of the archive too, stored under "CurrentlyHitting".
    ar& make_nvp("CurrentlyHitting", mCurrentlyHitting);
}

// The only archive types serialize is compiled for.
template void LaserBeam::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void LaserBeam::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(LaserBeam)
