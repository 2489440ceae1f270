// The three pickup idols on matching stone plinths: a winged jade figure
// (higher jump), an amber lightning bolt (faster run) and a sapphire
// hourglass (paused time). About 2.4 units tall, centred.
#include <cmath>

#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"

namespace bwmedia {

using Ogre::Vector2;
using Ogre::Vector3;

namespace {
// Shorthand axis for turning the wings.
const Vector3 kY = Vector3::UNIT_Y;

// Every idol's shared base spans y -1.2..-0.86. The gold band is lathed at radius 0.83, just
// outside the stone's 0.8. The reset keeps a caller's transform from moving the plinth.
void plinth(MeshBuilder& mb) {
    mb.resetTransform();
    mb.setUv(cell(Swatch::Limestone));
    mb.lathe({{0.8f, -1.2f}, {0.8f, -1.02f}, {0.55f, -0.86f}}, 10, false);
    mb.setUv(cell(Swatch::Gold));
    mb.lathe({{0.83f, -1.14f}, {0.83f, -1.06f}}, 10, false);
}

// A shape mirrored across x = 0, kept counter-clockwise.
std::vector<Vector2> mirrored(const std::vector<Vector2>& poly) {
    std::vector<Vector2> out;
    // Negating x flips the winding, and walking the points in reverse flips it back, so the copy
    // stays counter-clockwise.
    for (auto it = poly.rbegin(); it != poly.rend(); ++it) out.push_back({-it->x, it->y});
    return out;
}

void ring(MeshBuilder& mb, float radius, float thickness) {
    // Each of the 28 points lies on a circle around Y, with an outward normal. The binormal,
    // tangent × out, works out to (0, -1, 0) at every angle.
    std::vector<Vector3> path, normals, binormals;
    const int segments = 28;
    for (int i = 0; i < segments; ++i) {
        const float a = Ogre::Math::TWO_PI * float(i) / float(segments);
        const Vector3 out(std::sin(a), 0, std::cos(a));
        const Vector3 tangent(std::cos(a), 0, -std::sin(a));
        path.push_back(out * radius);
        normals.push_back(out);
        binormals.push_back(tangent.crossProduct(out));
    }
    mb.tube(path, normals, binormals, thickness, 6);
}
}  // namespace

void writeIdols(const std::string& dir) {
    {
        MeshBuilder mb;
        mb.setMaterial(kAtlasMaterial);
        plinth(mb);
        mb.setUv(cell(Swatch::Jade));
        // The body profile starts and ends at radius 0, closing both the bottom and the top of the
        // figure.
        mb.lathe({{0, -0.95f}, {0.42f, -0.7f}, {0.5f, -0.15f}, {0.36f, 0.4f}, {0, 0.62f}}, 10,
                 true);
        mb.sphere({0, 0.82f, 0}, 0.3f, 6, 10);
        mb.setUv(cell(Swatch::Gold));
        // The wing outline stays at x ≥ 0, growing outward from the body. Each wing is shifted
        // 0.25 to its side and angled 25 degrees about Y, with the left one mirrored.
        const std::vector<Vector2> wing = {{0, -0.15f},   {0.55f, 0.05f}, {1.0f, 0.55f},
                                           {1.1f, 1.05f}, {0.78f, 0.72f}, {0.58f, 0.8f},
                                           {0.38f, 0.5f}, {0, 0.25f}};
        mb.setTransform(place({0.25f, -0.25f, 0}, degreesAbout(-25, kY)));
        mb.prism(wing, 0.08f);
        mb.setTransform(place({-0.25f, -0.25f, 0}, degreesAbout(25, kY)));
        mb.prism(mirrored(wing), 0.08f);
        mb.write(dir, "Idol1b.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial(kAtlasMaterial);
        plinth(mb);
        mb.setUv(cell(Swatch::Amber));
        mb.prism({{0.05f, 1.2f},
                  {-0.5f, 0.05f},
                  {-0.08f, 0.1f},
                  {-0.35f, -0.92f},
                  {0.48f, 0.3f},
                  {0.06f, 0.26f},
                  {0.38f, 1.2f}},
                 0.34f);
        mb.setUv(cell(Swatch::Gold));
        // A quarter turn about X stands the ring upright around the bolt. Its radius of 0.88
        // clears the bolt's extent of y -0.92..1.2 about the ring's centre at 0.15.
        mb.setTransform(place({0, 0.15f, 0}, degreesAbout(90, Vector3::UNIT_X)));
        ring(mb, 0.88f, 0.07f);
        mb.write(dir, "Idol2b.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial(kAtlasMaterial);
        plinth(mb);
        mb.setUv(cell(Swatch::Gold));
        mb.lathe({{0.7f, -0.95f}, {0.7f, -0.8f}}, 12, false);
        mb.lathe({{0.7f, 0.95f}, {0.7f, 1.12f}}, 12, false);
        mb.setUv(cell(Swatch::Sapphire));
        // The sapphire narrows to radius 0.1 at y 0.06, the hourglass waist, between gold caps at
        // -0.95 and 0.95.
        mb.lathe({{0.52f, -0.84f}, {0.5f, -0.4f}, {0.1f, 0.06f}, {0.5f, 0.5f}, {0.52f, 0.97f}}, 12,
                 true);
        mb.setUv(cell(Swatch::Gold));
        for (int i = 0; i < 3; ++i) {
            // Three posts stand a third of a turn apart, offset 0.5 radians. At radius 0.6 they
            // stay inside the caps' 0.7.
            const float a = Ogre::Math::TWO_PI * float(i) / 3.0f + 0.5f;
            mb.setTransform(place({0.6f * std::sin(a), 0, 0.6f * std::cos(a)}));
            mb.cylinder(0.055f, -0.86f, 0.99f, 6);
        }
        mb.write(dir, "Idol3b.mesh");
    }
}

}  // namespace bwmedia
