// The laser puzzle pieces: beam, emitter (nozzle tip at x = 5.8), its base,
// the receiver and the mirror (reflecting face at y = -0.25).
#include <cmath>

#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"

namespace bwmedia {

using Ogre::Vector3;

namespace {
const Vector3 kX = Vector3::UNIT_X, kZ = Vector3::UNIT_Z;
// Turns the lathe axis (Y) onto +X.
const Ogre::Quaternion kAlongX = degreesAbout(-90, kZ);

// A ring around the local Y axis, as a closed tube.
void ring(MeshBuilder& mb, float radius, float thickness, int segments, int sides) {
    std::vector<Vector3> path, normals, binormals;
    for (int i = 0; i < segments; ++i) {
        const float a = Ogre::Math::TWO_PI * float(i) / float(segments);
        const Vector3 out(std::sin(a), 0, std::cos(a));
        path.push_back(out * radius);
        normals.push_back(out);
        // Tangent x normal, so the tube's faces point outwards.
        const Vector3 tangent(std::cos(a), 0, -std::sin(a));
        binormals.push_back(tangent.crossProduct(out));
    }
    mb.tube(path, normals, binormals, thickness, sides);
}
}  // namespace

void writeLaserParts(const std::string& dir) {
    {
        // One unit long along X, centred; the game stretches it to the beam's
        // length. The texture runs around it: bright core facing the camera.
        MeshBuilder mb;
        mb.setMaterial("Material/SOLID/TEX/laser_col_red.png");
        mb.setTransform(place({0, 0, 0}, kAlongX));
        mb.lathe({{0.8f, -0.5f}, {0.8f, 0.5f}}, 12, false);
        mb.write(dir, "laser_beam.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial("Laser_Emitter_Red");
        mb.setUv(cell(Swatch::IronDark));
        mb.setTransform(place({0, 0, 0}, kAlongX));
        mb.lathe({{1.3f, -3.3f}, {1.75f, -2.9f}, {1.85f, 1.8f}, {1.2f, 2.8f}, {0.95f, 3.1f}}, 16,
                 false);
        mb.setUv(cell(Swatch::Brass));
        for (float x : {-2.3f, -1.5f, -0.7f}) {
            mb.setTransform(place({0, 0, 0}, kAlongX));
            mb.lathe({{2.25f, x}, {2.25f, x + 0.28f}}, 16, false);
        }
        mb.setUv(cell(Swatch::Steel));
        mb.setTransform(place({0, 0, 0}, kAlongX));
        mb.lathe({{0.72f, 3.0f}, {0.72f, 4.9f}, {0.9f, 5.0f}, {0.9f, 5.4f}}, 12, false);
        mb.setUv(cell(Swatch::Lens));
        mb.setTransform(place({0, 0, 0}, kAlongX));
        mb.lathe({{0.6f, 5.3f}, {0.5f, 5.65f}, {0.3f, 5.8f}}, 12, false);
        // Signal lamp on top shows the beam's colour from any angle.
        mb.setUv(cell(Swatch::Signal));
        mb.resetTransform();
        mb.box({0.6f, 1.7f, 0}, {1.8f, 0.5f, 0.9f});
        mb.setUv(cell(Swatch::RivetPlate));
        mb.box({-1.6f, 0, 0}, {1.6f, 3.9f, 1.6f});
        mb.write(dir, "laser_emitter.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial("laser_emitter_base");
        mb.setUv(cell(Swatch::LimestoneDark));
        mb.box({0, -1.6f, 0}, {4.4f, 0.8f, 3.4f});
        mb.setUv(cell(Swatch::Hazard));
        mb.box({0, -1.1f, 0}, {3.6f, 0.3f, 2.8f});
        mb.setUv(cell(Swatch::IronDark));
        mb.lathe({{1.0f, -1.2f}, {0.75f, -0.6f}, {0.75f, 1.0f}, {0.95f, 1.3f}}, 12, false);
        mb.setUv(cell(Swatch::Brass));
        mb.box({0, 1.45f, 0}, {2.8f, 0.5f, 2.6f});
        mb.setUv(cell(Swatch::RivetPlate));
        for (int side = -1; side <= 1; side += 2) {
            mb.box({0, 1.75f, 1.1f * side}, {1.6f, 0.5f, 0.4f});
        }
        mb.write(dir, "laser_emitter_base.mesh");
    }
    {
        // A crystal held by two brass gimbal rings on a stone plinth.
        MeshBuilder mb;
        mb.setMaterial("receiver_red");
        mb.setUv(cell(Swatch::LimestoneDark));
        mb.box({0, -1.35f, 0}, {3, 0.6f, 2.4f});
        mb.setUv(cell(Swatch::IronDark));
        mb.lathe({{0.6f, -1.1f}, {0.45f, -0.7f}, {0.45f, -0.6f}}, 10, false);
        mb.setUv(cell(Swatch::Lens));
        mb.lathe({{0, -0.75f}, {0.75f, 0.15f}, {0.75f, 0.35f}, {0, 1.25f}}, 8, false);
        mb.setUv(cell(Swatch::Brass));
        mb.setTransform(place({0, 0.25f, 0}, degreesAbout(90, kX)));
        ring(mb, 1.25f, 0.11f, 24, 6);
        mb.setTransform(place({0, 0.25f, 0}, degreesAbout(90, kZ)));
        ring(mb, 1.42f, 0.11f, 24, 6);
        mb.resetTransform();
        mb.setUv(cell(Swatch::Signal));
        mb.sphere({0, 1.62f, 0}, 0.16f, 4, 8);
        mb.write(dir, "receiver.mesh");
    }
}

void writeMirror(const std::string& dir) {
    // A brass-backed slab; the silvered glass makes up its -Y side.
    MeshBuilder mb;
    mb.setMaterial("Mirror/Frame");
    mb.setUv(cell(Swatch::Brass));
    mb.box({0, 0.035f, 0}, {4, 0.37f, 2});
    mb.setUv(cell(Swatch::IronDark));
    mb.box({0, 0.215f, 0}, {3.2f, 0.07f, 1.4f});
    mb.setMaterial("Mirror/Glass");
    mb.setUv(UvRect());
    mb.box({0, -0.195f, 0}, {3.8f, 0.11f, 1.8f});
    mb.write(dir, "mirror.mesh");
}

}  // namespace bwmedia
