// Level building blocks: the crate cube, the message sign, the stone ground
// blocks, the exit doorway and the background panel; and the editor's markers for elements
// without a model (a torus knot) or without visibility (a barrel).
#include <cmath>

#include "tools/media/meshes/MeshBuilder.h"
#include "tools/media/meshes/Models.h"

namespace bwmedia {

using Ogre::Vector3;

void writeLevelBlocks(const std::string& dir) {
    {
        MeshBuilder mb;
        mb.setMaterial("Crate");
        mb.box({0, 0, 0}, {33, 33, 33});
        mb.write(dir, "cube.mesh");
    }
    {
        // A message sign: a wooden post carrying a plaque with a brass
        // exclamation mark on its face. Its bounds are those of the crate (33
        // a side), so that a sign's size in a level means the same with
        // either.
        MeshBuilder mb;
        mb.setMaterial("Brindlewick/Atlas");
        mb.setUv(cell(Swatch::Wood));
        mb.box({0, -6.75f, 0}, {4, 19.5f, 4});
        mb.box({0, 9, 0}, {33, 15, 3});
        mb.setUv(cell(Swatch::IronDark));
        mb.box({0, 16, 0}, {33, 1, 3.4f});
        mb.box({0, 2, 0}, {33, 1, 3.4f});
        mb.setUv(cell(Swatch::Brass));
        mb.box({0, 10.5f, 1.7f}, {2.6f, 7.5f, 0.4f});
        mb.box({0, 4.8f, 1.7f}, {2.6f, 2.2f, 0.4f});
        // The post's foot reaches the bottom of the bounds.
        mb.setUv(cell(Swatch::IronDark));
        mb.box({0, -15.5f, 0}, {8, 2, 33});
        mb.write(dir, "sign.mesh");
    }
    // One texture repeat per 8 units: a block keeps square stones at
    // TextureTiling (1, 1), and designers scale the tiling with the block.
    {
        MeshBuilder mb;
        mb.setMaterial("Stones_Limestone");
        mb.tiledBox({0, 0, 0}, {40, 8, 12}, 8);
        mb.write(dir, "ground_horizontal.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial("Stones_Limestone");
        mb.tiledBox({0, 0, 0}, {8, 40, 12}, 8);
        mb.write(dir, "ground_vertical.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial("SOLID/TEX/exit_col.png");
        mb.setUv(cell(Swatch::LimestoneDark));
        mb.box({0, -2.05f, 0}, {3.8f, 0.3f, 1.3f});
        for (int side = -1; side <= 1; side += 2) {
            const float x = 1.5f * side;
            mb.setUv(cell(Swatch::Limestone));
            mb.box({x, 0, 0}, {0.7f, 3.8f, 0.8f});
            mb.setUv(cell(Swatch::LimestoneDark));
            mb.box({x, -1.75f, 0}, {0.9f, 0.3f, 1.0f});
            mb.box({x, 1.72f, 0}, {0.9f, 0.3f, 1.0f});
            mb.setUv(cell(Swatch::Moss));
            mb.box({x + 0.12f * side, 0.9f, 0}, {0.55f, 0.5f, 0.86f});
        }
        mb.setUv(cell(Swatch::LimestoneDark));
        mb.box({0, 2.05f, 0}, {4.0f, 0.5f, 1.0f});
        mb.setUv(cell(Swatch::Gold));
        mb.box({0, 2.1f, 0}, {0.6f, 0.62f, 1.1f});
        mb.setUv(cell(Swatch::Portal));
        mb.box({0, 0, 0}, {2.42f, 3.7f, 0.2f});
        mb.setUv(cell(Swatch::PortalRim));
        mb.box({0, -1.82f, 0}, {2.3f, 0.12f, 0.4f});
        mb.write(dir, "exit.mesh");
    }
    {
        // A thin panel rather than a bare quad, so it is closed like
        // everything else; its front (+Z) shows the whole texture.
        MeshBuilder mb;
        mb.setMaterial("Background/Hills");
        mb.box({0, 0, 0}, {32, 18, 0.2f});
        mb.write(dir, "background.mesh");
    }
}

void writeEditorMarkers(const std::string& dir) {
    {
        // A (2,3) torus knot, 100 units across.
        const int samples = 160;
        const float big = 30, small = 12, tubeRadius = 8;
        auto curve = [&](float t) {
            const float r = big + small * std::cos(3 * t);
            return Vector3(r * std::cos(2 * t), r * std::sin(2 * t), small * std::sin(3 * t));
        };
        std::vector<Vector3> path, normals, binormals;
        for (int i = 0; i < samples; ++i) {
            const float t = Ogre::Math::TWO_PI * float(i) / float(samples);
            const Vector3 p1 = curve(t), p2 = curve(t + 0.01f);
            const Vector3 tangent = p2 - p1;
            Vector3 n = p2 + p1;
            const Vector3 b = tangent.crossProduct(n).normalisedCopy();
            n = b.crossProduct(tangent).normalisedCopy();
            path.push_back(p1);
            normals.push_back(n);
            binormals.push_back(b);
        }
        MeshBuilder mb;
        mb.setMaterial(kAtlasMaterial);
        mb.setUv(cell(Swatch::Hazard));
        mb.tube(path, normals, binormals, tubeRadius, 10);
        mb.write(dir, "knot.mesh");
    }
    {
        MeshBuilder mb;
        mb.setMaterial(kAtlasMaterial);
        mb.setUv(cell(Swatch::Wood));
        const std::vector<ProfilePoint> staves = {
            {3.2f, -5}, {3.75f, -2.6f}, {4.0f, 0}, {3.75f, 2.6f}, {3.2f, 5}};
        mb.lathe(staves, 12, true);
        mb.setUv(cell(Swatch::IronDark));
        auto radiusAt = [&](float y) {
            for (size_t i = 0; i + 1 < staves.size(); ++i) {
                if (y >= staves[i].y && y <= staves[i + 1].y) {
                    const float f = (y - staves[i].y) / (staves[i + 1].y - staves[i].y);
                    return staves[i].r + f * (staves[i + 1].r - staves[i].r);
                }
            }
            return staves.back().r;
        };
        for (float y : {-4.0f, -1.4f, 1.4f, 4.0f}) {
            const float r = std::max(radiusAt(y - 0.3f), radiusAt(y + 0.3f)) + 0.12f;
            mb.lathe({{r, y - 0.3f}, {r, y + 0.3f}}, 12, false);
        }
        mb.write(dir, "barrel.mesh");
    }
}

}  // namespace bwmedia
