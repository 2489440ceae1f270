#include "elements/Mirror.h"

#include <OgreEntity.h>
#include <OgreMesh.h>

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>

#include "model/DefaultController.h"
#include "model/IRepresentation.h"
#include "model/Serialization.h"

namespace {
// A beam that ends exactly on the face is in front of it: rounding in the
// hit point must not make it fall behind.
constexpr float FaceTolerance = 0.01f;
}  // namespace

Mirror::Mirror(const Ogre::Plane& plane) : mPlane(plane) {
    setController(ControllerPtr(new DefaultController(*this)));
    connectHandlers();
}

Mirror::Mirror(const Mirror& other) : LevelElement(other), mPlane(other.mPlane) {
    connectHandlers();
}

Mirror::~Mirror() {
    // Each beam goes after the map has let go of it.
    while (!mReflectedBeams.empty()) erase(mReflectedBeams.begin());
}

LevelElement* Mirror::clone() const {
    Mirror* copy = new Mirror(*this);
    copy->cloneControllerFrom(*this);
    return copy;
}

void Mirror::connectHandlers() {
    using namespace boost::placeholders;
    connectLaserHitStarted(boost::bind(&Mirror::onHitStarted, this, _1, _2, _3));
    connectLaserHitContinued(boost::bind(&Mirror::onHitContinued, this, _1, _2, _3));
    connectLaserHitEnded(boost::bind(&Mirror::onHitEnded, this, _1, _2));
}

void Mirror::setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                            SoundManager* soundManager) {
    LevelElement::setEnvironment(sceneManager, world, soundManager);
    for (auto& entry : mReflectedBeams)
        entry.second->setEnvironment(sceneManager, world, soundManager);
}

void Mirror::collide(LevelElement& other) {
    dispatchCollision(other, *this);
}

std::vector<boost::shared_ptr<LaserBeam>> Mirror::getReflectedBeams() const {
    std::vector<boost::shared_ptr<LaserBeam>> beams;
    for (const auto& entry : mReflectedBeams) beams.push_back(entry.second);
    return beams;
}

Ogre::Vector3 Mirror::worldNormal() const {
    return (getRepresentation()->getOrientation() * mPlane.normal).normalisedCopy();
}

Ogre::Vector3 Mirror::facePoint() const {
    const IRepresentation& look = *getRepresentation();
    // The face lies on the side of the mesh's box that the normal points to,
    // at whatever scale the mirror is drawn: (0, -1, 0) for the mirror mesh
    // at its usual scale of 4.
    Ogre::Vector3 local(0, -1, 0);
    if (const Ogre::Entity* entity = look.getEntity()) {
        const Ogre::AxisAlignedBox& box = entity->getMesh()->getBounds();
        if (box.isFinite()) {
            const Ogre::Vector3 half = box.getHalfSize() * look.getScale();
            const Ogre::Vector3 centre = box.getCenter() * look.getScale();
            const Ogre::Vector3& n = mPlane.normal;
            const float reach =
                std::abs(n.x) * half.x + std::abs(n.y) * half.y + std::abs(n.z) * half.z;
            local = centre + n.normalisedCopy() * reach;
        }
    }
    return look.getPosition() + look.getOrientation() * local;
}

bool Mirror::isInFront(const Ogre::Vector3& point) const {
    return worldNormal().dotProduct(point - facePoint()) >= -FaceTolerance;
}

Ogre::Vector3 Mirror::reflect(const Ogre::Vector3& direction) const {
    const Ogre::Vector3 m = worldNormal();
    const Ogre::Vector3 u = direction.normalisedCopy();
    return u - 2 * u.dotProduct(m) * m;
}

void Mirror::onHitStarted(LevelElement&, const LaserBeam& beam, const Ogre::Vector3& point) {
    if (!isInFront(point)) return;
    // What the reflection strikes may take this mirror out of the level.
    const ElementPtr self = weak_from_this().lock();
    // Loops of mirrors end here: the deepest beam stops on the face.
    if (beam.getDepth() >= LaserBeam::MaxDepth) return;
    const IncomingBeam incoming = beam.weak_from_this();
    auto entry = mReflectedBeams.find(incoming);
    if (entry == mReflectedBeams.end()) {
        auto reflected =
            boost::make_shared<LaserBeam>(beam.getColour(), point, reflect(beam.getDirection()));
        reflected->setDepth(beam.getDepth() + 1);
        reflected->getRepresentation()->setName(getName() + "_Beam_" + beam.getName());
        entry = mReflectedBeams.emplace(incoming, reflected).first;
    }
    boost::shared_ptr<LaserBeam> reflected = entry->second;
    reflected->setEnvironment(getSceneManager(), getWorld(), getSoundManager());
    reflected->getRepresentation()->setPosition(point);
    reflected->firePositionChanged();
    if (isBuilt()) {
        reflected->setBuilt(true);
        reflected->castBeam(true);
    }
}

void Mirror::onHitContinued(LevelElement& target, const LaserBeam& beam,
                            const Ogre::Vector3& point) {
    const ElementPtr self = weak_from_this().lock();
    auto entry = mReflectedBeams.find(beam.weak_from_this());
    if (!isInFront(point)) {
        if (entry != mReflectedBeams.end()) erase(entry);
        return;
    }
    if (entry == mReflectedBeams.end()) {
        onHitStarted(target, beam, point);
        return;
    }
    boost::shared_ptr<LaserBeam> reflected = entry->second;
    const Ogre::Vector3 direction = reflect(beam.getDirection());
    // Light that has not moved needs no new cast here: this mirror casts its
    // reflections again at its own update, and a chain is not cast over and
    // over from every mirror before it.
    if (reflected->isBuilt() && reflected->getOrigin() == point &&
        reflected->getDirection() == direction)
        return;
    reflected->setOriginAndDirection(point, direction);
}

void Mirror::onHitEnded(LevelElement&, const LaserBeam& beam) {
    for (auto entry = mReflectedBeams.begin(); entry != mReflectedBeams.end(); ++entry) {
        const boost::shared_ptr<const LevelElement> incoming = entry->first.lock();
        if (!incoming || incoming.get() == &beam || incoming->getName() == beam.getName()) {
            erase(entry);
            return;
        }
    }
}

void Mirror::erase(ReflectedBeams::iterator entry) {
    boost::shared_ptr<LaserBeam> dying = entry->second;
    mReflectedBeams.erase(entry);
    dying.reset();
}

void Mirror::update(float frameTime) {
    const ElementPtr self = weak_from_this().lock();
    LevelElement::update(frameTime);
    if (!isBuilt()) return;
    // Casts change the map (chains through this mirror, beams ending): walk
    // a list of the beams there were, skipping those gone meanwhile.
    std::vector<boost::weak_ptr<LaserBeam>> beams;
    beams.reserve(mReflectedBeams.size());
    for (const auto& entry : mReflectedBeams) beams.push_back(entry.second);
    for (const auto& weak : beams) {
        if (boost::shared_ptr<LaserBeam> beam = weak.lock()) beam->castBeam(true);
    }
}

void Mirror::setBuilt(bool built) {
    LevelElement::setBuilt(built);
    std::vector<boost::shared_ptr<LaserBeam>> beams = getReflectedBeams();
    for (const auto& beam : beams) beam->setBuilt(built);
}

template <class Archive>
void Mirror::serialize(Archive& ar, const unsigned int version) {
    using boost::serialization::make_nvp;
    checkClassVersion(version, "Mirror");
    ar& make_nvp("LevelElement", boost::serialization::base_object<LevelElement>(*this));
    ar& make_nvp("Plane", mPlane);
    if (Archive::is_loading::value) {
        const float length = mPlane.normal.length();
        if (!(length > 1e-6f) || !std::isfinite(length)) {
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::other_exception,
                "a mirror whose face has no direction");
        }
    }
}

template void Mirror::serialize(boost::archive::xml_oarchive&, const unsigned int);
template void Mirror::serialize(boost::archive::xml_iarchive&, const unsigned int);

BOOST_CLASS_EXPORT_IMPLEMENT(Mirror)
