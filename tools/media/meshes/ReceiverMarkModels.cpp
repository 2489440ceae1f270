// The badges on a receiver's plinth that tell its colour by shape: a
// triangle for red, a disc for green, a square for blue. The game paints
// them dark while no beam of that colour strikes the receiver and lights
// them while one does. Sized in the receiver mesh's own units: the plinth's
// front face is at z = 1.2, its middle at y = -1.35.
#include <cmath>

#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"

namespace bwmedia {

namespace {

const float kDepth = 0.12f;
const Ogre::Vector3 kCentre(0, -1.25f, 1.2f + kDepth / 2);

void writeMark(const std::string& dir, const std::string& name,
               const std::vector<Ogre::Vector2>& outline) {
    MeshBuilder mb;
    mb.setMaterial("ReceiverMark/Unlit");
    mb.setUv(UvRect());
    mb.setTransform(place(kCentre, Ogre::Quaternion::IDENTITY));
    mb.prism(outline, kDepth);
    mb.write(dir, name);
}

}  // namespace

void writeReceiverMarks(const std::string& dir) {
    const float r = 0.5f;
    writeMark(dir, "receiver_mark_triangle.mesh", {{-r, -0.42f}, {r, -0.42f}, {0, 0.48f}});
    std::vector<Ogre::Vector2> disc;
    for (int i = 0; i < 20; ++i) {
        const float a = Ogre::Math::TWO_PI * float(i) / 20.0f;
        disc.push_back({0.42f * std::cos(a), 0.42f * std::sin(a)});
    }
    writeMark(dir, "receiver_mark_circle.mesh", disc);
    const float s = 0.38f;
    writeMark(dir, "receiver_mark_square.mesh", {{-s, -s}, {s, -s}, {s, s}, {-s, s}});
}

}  // namespace bwmedia
