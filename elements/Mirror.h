// A mirror: one reflecting face. Every beam that strikes the face from the
// front makes the mirror own one reflected beam, which starts where the beam
// struck and follows it as either moves; it goes when that beam stops
// striking the face. Turning or moving the mirror (its DefaultController,
// worked by levers) re-routes the light.
#pragma once

#include <OgrePlane.h>

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "elements/LaserBeam.h"
#include "model/LevelElement.h"

class Mirror : public LevelElement {
public:
    // The face of the editor's mirror: the mesh's -Y side.
    static Ogre::Plane defaultPlane() {
        return Ogre::Plane(Ogre::Vector3(0, -1, 0), Ogre::Vector3(0, -1, 0));
    }

    explicit Mirror(const Ogre::Plane& plane = defaultPlane());
    ~Mirror() override;

    std::string getTypeName() const override { return "Mirror"; }
    // Copies the element and the plane; the copy reflects on its own from
    // the start (it shares no beams with this one).
    LevelElement* clone() const override;
    void setEnvironment(Ogre::SceneManager* sceneManager, Physics::World* world,
                        SoundManager* soundManager) override;
    void collide(LevelElement& other) override;
    void update(float frameTime) override;
    void setBuilt(bool built) override;

    const Ogre::Plane& getPlane() const { return mPlane; }
    // The reflected beams, in map order.
    std::vector<boost::shared_ptr<LaserBeam>> getReflectedBeams() const;

    // Whether the world point is on the face's side (in front of the face).
    bool isInFront(const Ogre::Vector3& point) const;
    // The direction a beam going along `direction` leaves the face in.
    Ogre::Vector3 reflect(const Ogre::Vector3& direction) const;

private:
    friend class boost::serialization::access;
    Mirror(const Mirror& other);
    template <class Archive>
    void serialize(Archive& ar, const unsigned int version);

    typedef boost::weak_ptr<const LevelElement> IncomingBeam;
    typedef std::map<IncomingBeam, boost::shared_ptr<LaserBeam>, boost::owner_less<IncomingBeam>>
        ReflectedBeams;

    void connectHandlers();
    void onHitStarted(LevelElement& target, const LaserBeam& beam, const Ogre::Vector3& point);
    void onHitContinued(LevelElement& target, const LaserBeam& beam, const Ogre::Vector3& point);
    void onHitEnded(LevelElement& target, const LaserBeam& beam);
    // Takes the entry out of the map before its beam goes, so that what the
    // dying beam's end sets off finds the map whole.
    void erase(ReflectedBeams::iterator entry);
    Ogre::Vector3 worldNormal() const;
    Ogre::Vector3 facePoint() const;

    ReflectedBeams mReflectedBeams;
    Ogre::Plane mPlane;
};

BOOST_CLASS_EXPORT_KEY2(Mirror, "Mirror")
