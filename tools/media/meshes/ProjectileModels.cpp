// The ranged robots' bolt: a white-hot spindle inside an orange glow, along
// X and centred. Modelled 80 units long and 50 across, so that at the game's
// bolt scale (0.05, 0.02, 0.02) it is 4 units long and 1 across: small enough
// to dodge, big enough to read at the camera's distance.
#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"

namespace bwmedia {

void writeProjectiles(const std::string& dir) {
    // Turns the lathe axis (Y) onto +X.
    const Ogre::Matrix4 alongX = place({0, 0, 0}, degreesAbout(-90, Ogre::Vector3::UNIT_Z));
    MeshBuilder mb;
    mb.setMaterial("Enemy/BoltGlow");
    mb.setTransform(alongX);
    mb.lathe({{1, -40}, {14, -26}, {25, 2}, {18, 26}, {1, 40}}, 12, true);
    mb.setMaterial("Enemy/BoltCore");
    mb.setTransform(alongX);
    mb.lathe({{1, -30}, {7, -18}, {10, 6}, {6, 22}, {1, 30}}, 10, true);
    mb.write(dir, "enemy_bolt.mesh");
}

}  // namespace bwmedia
