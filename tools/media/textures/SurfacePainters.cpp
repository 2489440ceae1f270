// Surfaces with their own textures: the limestone blocks of the ground, the
// crate, the laser beams and the mirror's reflection.
#include <algorithm>
#include <cmath>

#include "tools/media/textures/Painters.h"

namespace bwmedia {

using namespace palette;

Raster paintLimestoneBlocks() {
    // Two courses of two blocks per tile, the upper course offset by half a
    // block; the tile repeats seamlessly in both directions.
    const int size = 256, course = 128, block = 128, mortar = 4;
    Raster r(size, size);
    for (int y = 0; y < size; ++y) {
        const int row = y / course;
        const int offset = row % 2 ? block / 2 : 0;
        for (int x = 0; x < size; ++x) {
            const int bx = x + offset;
            const int col = (bx / block) % (size / block);
            const int lx = bx % block, ly = y % course;
            const int edge = std::min(std::min(lx, block - 1 - lx), std::min(ly, course - 1 - ly));
            const float u = float(x) / size, v = float(y) / size;
            const float grain = fbm(u * 8, v * 8, 5, 8, 11);
            const float pits = smoothstep(0.7f, 0.78f, fbm(u * 32, v * 32, 2, 32, 12));
            if (edge < mortar) {
                r.at(x, y) = kMortar * (0.85f + 0.3f * grain);
                continue;
            }
            // Each block its own shade, a soft bevel lit from the top left.
            const float shade = 0.9f + 0.16f * hash01(col, row, 13);
            const Colour tint = mix(kLimestone, rgb(214, 188, 140), hash01(col, row, 14));
            float light = 1.0f;
            if (edge < mortar + 6) {
                const float t = 1.0f - float(edge - mortar) / 6.0f;
                const bool lit =
                    (ly - mortar < 6 && ly < course / 2) || (lx - mortar < 6 && lx < block / 2);
                light += (lit ? 0.14f : -0.2f) * t;
            }
            const float strata = 0.04f * std::sin(v * 80 + 6 * grain);
            r.at(x, y) = tint * (shade * light * (0.84f + 0.26f * grain + strata) - 0.16f * pits);
        }
    }
    return r;
}

Raster paintCrate() {
    const int size = 256, frame = 28;
    Raster r(size, size);
    const Colour light = rgb(196, 140, 82), dark = rgb(128, 82, 44);
    auto wood = [&](float along, float across, std::uint32_t seed) {
        const float g =
            0.5f + 0.5f * std::sin(across * 90 + 7 * fbm(along * 3, across * 9, 3, 0, seed));
        return mix(light, dark, 0.55f * g) *
               (0.9f + 0.15f * fbm(along * 20, across * 4, 2, 0, seed + 1));
    };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = float(x) / size, v = float(y) / size;
            // Inner planks run vertically, four of them.
            const int plank = x * 4 / size;
            Colour c = wood(v, u, 20 + plank) * (0.92f + 0.08f * hash01(plank, 0, 21));
            if (x % (size / 4) < 3) c = c * 0.55f;
            // The diagonal brace.
            const float diag = std::fabs(float(x) - float(size - 1 - y)) / std::sqrt(2.0f);
            if (diag < 16)
                c = diag > 13 ? wood(u + v, u - v, 30) * 0.6f : wood(u + v, u - v, 30) * 1.05f;
            // The frame.
            const int edge = std::min(std::min(x, size - 1 - x), std::min(y, size - 1 - y));
            if (edge < frame) {
                const bool horizontal = std::min(y, size - 1 - y) < std::min(x, size - 1 - x);
                c = horizontal ? wood(u, v, 40) : wood(v, u, 41);
                c = c * (edge < 3 || edge > frame - 4 ? 0.6f : 1.08f);
            }
            r.at(x, y) = c;
        }
    }
    // Nail heads at the frame corners.
    for (int cx : {frame / 2, size - frame / 2}) {
        for (int cy : {frame / 2, size - frame / 2}) {
            r.disc(float(cx), float(cy), 4.5f, rgb(60, 60, 66), 1.0f);
            r.disc(float(cx) - 1.2f, float(cy) - 1.2f, 1.6f, rgb(190, 190, 196), 0.8f);
        }
    }
    return r;
}

Raster paintBeam(const Colour& glowColour) {
    // u runs around the beam (0 faces the camera), v along it.
    const int size = 64;
    Raster r(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float d = std::min(u, 1 - u) * 2;  // 0 facing, 1 away
            const float flow = 0.85f + 0.15f * fbm(u * 4, v * 4, 3, 4, 77);
            // A thin white core in the colour's glow, fading to the edges.
            Colour c = mix(Colour{1, 1, 1}, glowColour, smoothstep(0.0f, 0.2f, d));
            c = c * ((1.0f - 0.85f * smoothstep(0.25f, 1.0f, d)) * flow);
            r.at(x, y) = c;
        }
    }
    return r;
}

Raster paintBeamMark(BeamMark mark, const Colour& glowColour) {
    const int size = 64;
    Raster r(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The mark faces the camera (u near 0 and 1 wraps to the front).
            float u = (x + 0.5f) / size;
            u = u > 0.5f ? u - 1 : u;
            const float px = u * 2.2f, py = ((y + 0.5f) / size - 0.5f) * 2;
            // Signed distance to the mark's edge, in texture units.
            float d = 0;
            switch (mark) {
                case BeamMark::Triangle:
                    // Pointing along +v.
                    d = std::max(std::abs(px) * 0.9f + py * 0.45f - 0.32f, -py - 0.4f);
                    break;
                case BeamMark::Ring:
                    d = std::abs(std::sqrt(px * px + py * py) - 0.38f) - 0.11f;
                    break;
                case BeamMark::Square:
                    d = std::max(std::abs(px), std::abs(py)) - 0.36f;
                    break;
            }
            const float inside = 1 - smoothstep(-0.04f, 0.04f, d);
            const float halo = 0.35f * (1 - smoothstep(0.0f, 0.2f, d));
            r.at(x, y) = mix(glowColour * halo, Colour{1, 1, 1}, inside);
        }
    }
    return r;
}

Raster paintSpark() {
    const int size = 64;
    Raster r(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
            const float d = std::sqrt(u * u + v * v);
            // A soft halo, a hot centre and four short rays.
            const float halo = std::pow(std::max(0.0f, 1 - d), 2.0f);
            const float centre = std::exp(-d * d * 40);
            const float rays = std::exp(-std::min(std::abs(u), std::abs(v)) * 30) * (1 - d);
            const float level = std::min(1.0f, 0.6f * halo + centre + 0.5f * std::max(0.0f, rays));
            r.at(x, y) = Colour{level, level, level};
        }
    }
    return r;
}

Raster paintMirrorEnvironment() {
    const int size = 256;
    Raster r(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            const float h = v;  // 0 top (sky), 1 bottom (ground)
            Colour c = h < 0.55f ? mix(rgb(150, 170, 220), rgb(250, 220, 190), h / 0.55f)
                                 : mix(rgb(150, 130, 110), rgb(80, 70, 64), (h - 0.55f) / 0.45f);
            // Soft window highlights that make it read as glass.
            const float streak = std::exp(-std::pow((u - v * 0.4f - 0.18f) * 9, 2));
            c = mix(c, Colour{1, 1, 1}, 0.55f * streak);
            const float sun =
                std::exp(-(std::pow((u - 0.7f) * 7, 2) + std::pow((v - 0.3f) * 7, 2)));
            c = mix(c, rgb(255, 248, 230), sun);
            r.at(x, y) = c;
        }
    }
    return r;
}

}  // namespace bwmedia
