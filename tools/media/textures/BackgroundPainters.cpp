// The background layers: a dusk sky, rolling hills under that sky, and a
// crystal cavern. All share the dusk palette so that levels mixing them
// still look like one world.
#include <algorithm>
#include <cmath>

#include "tools/media/textures/Painters.h"

namespace bwmedia {

using namespace palette;

namespace {

// Background size in pixels. The star lookup also uses these to map u and v back to pixels.
constexpr int kWidth = 1024, kHeight = 512;

// The dusk sky at height v (0 top, 1 bottom), with clouds and stars.
Colour sky(float u, float v, bool stars) {
    Colour c;
    // A three-part gradient. It runs from the top colour to violet by v=0.5, then to the horizon
    // colour by v=0.85, then to a warm glow at the bottom.
    if (v < 0.5f) {
        c = mix(kSkyTop, rgb(128, 98, 162), v / 0.5f);
    } else if (v < 0.85f) {
        c = mix(rgb(128, 98, 162), kSkyHorizon, (v - 0.5f) / 0.35f);
    } else {
        c = mix(kSkyHorizon, rgb(255, 218, 166), (v - 0.85f) / 0.15f);
    }
    // u is doubled to offset the 2:1 aspect, so the sun is round in pixels.
    const float sun = std::hypot((u - 0.68f) * 2.0f, v - 0.74f);
    c = mix(c, rgb(255, 232, 180), 0.55f * std::exp(-sun * sun * 30));
    // Reversed smoothstep edges make the weight 1 inside 0.05 and 0 beyond 0.06, which gives a
    // solid disc with a soft rim.
    if (sun < 0.06f) c = mix(c, rgb(255, 246, 214), smoothstep(0.06f, 0.05f, sun));
    const float cloud = fbm(u * 6, v * 14, 5, 6, 301);
    // Limits clouds to roughly v 0.2..0.8, fading in and out at the ends.
    const float band = smoothstep(0.2f, 0.45f, v) * (1 - smoothstep(0.7f, 0.8f, v));
    const float cover = smoothstep(0.55f, 0.72f, cloud) * band;
    const Colour lit = mix(rgb(238, 160, 150), rgb(255, 214, 170), v);
    // Cloud cores lean toward the lit colour and thin cover toward the violet shadow.
    c = mix(c, mix(rgb(96, 76, 130), lit, smoothstep(0.55f, 0.8f, cloud)), 0.8f * cover);
    if (stars && v < 0.35f) {
        // Stars are chosen per pixel from a hash. Only the top 0.15% of hash values show, and they
        // are brighter the further above the threshold they fall.
        const int sx = int(u * kWidth), sy = int(v * kHeight);
        const float h = hash01(sx, sy, 302);
        // Stars also dim toward v=0.35, so none appear near the horizon.
        if (h > 0.9985f) c = mix(c, Colour{1, 1, 0.95f}, (1 - v / 0.35f) * (h - 0.9985f) / 0.0015f);
    }
    return c;
}

// Height (0 top .. 1 bottom) of a hill ridge at u, repeating across u.
float ridge(float u, float base, float amplitude, float frequency, std::uint32_t seed) {
    // int(frequency) is passed to fbm as its fourth argument, named period here, so the ridge can
    // repeat across u. A larger result is lower on screen.
    const int period = int(frequency);
    return base - amplitude * fbm(u * frequency, 0.5f, 4, period, seed);
}

}  // namespace

Raster paintSkyBackground() {
    Raster r(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            r.at(x, y) = sky((x + 0.5f) / kWidth, (y + 0.5f) / kHeight, true);
    }
    return r;
}

Raster paintHillsBackground() {
    Raster r(kWidth, kHeight);
    struct Layer {
        float base, amplitude, frequency;
        Colour colour;
        float haze;
    };
    const Layer layers[] = {
        {0.72f, 0.22f, 3, rgb(120, 120, 168), 0.55f},
        {0.80f, 0.2f, 5, rgb(84, 118, 134), 0.35f},
        {0.88f, 0.18f, 7, rgb(46, 96, 96), 0.15f},
        {0.97f, 0.14f, 9, rgb(26, 60, 62), 0.0f},
    };
    for (int x = 0; x < kWidth; ++x) {
        const float u = (x + 0.5f) / kWidth;
        for (int y = 0; y < kHeight; ++y) r.at(x, y) = sky(u, (y + 0.5f) / kHeight, true);
        // Layers are drawn from far to near. Each one overwrites the pixels from its ridge down,
        // so nearer hills cover farther ones.
        for (size_t k = 0; k < 4; ++k) {
            const Layer& l = layers[k];
            const float top = ridge(u, l.base, l.amplitude, l.frequency, 400 + std::uint32_t(k));
            for (int y = int(top * kHeight); y < kHeight; ++y) {
                const float v = (y + 0.5f) / kHeight;
                // Darkens the first quarter of the image height below each ridge line, then stays
                // flat.
                const float depth = (v - top) * 4;
                Colour c = l.colour * (1.05f - 0.25f * std::min(depth, 1.0f));
                c = c * (0.92f + 0.12f * fbm(u * 40, v * 40, 3, 40, 410 + std::uint32_t(k)));
                // Half of each layer's haze pulls it toward the horizon colour, so farther layers
                // fade into the sky.
                r.at(x, y) = mix(c, kSkyHorizon, l.haze * 0.5f);
            }
        }
    }
    // Pines on the two nearest ridges.
    for (size_t k = 2; k < 4; ++k) {
        const Layer& l = layers[k];
        const int count = k == 2 ? 46 : 28;
        for (int i = 0; i < count; ++i) {
            // Hashed positions keep the pines the same on every run. The +0.01 sinks each base
            // slightly below the ridge line.
            const float u = hash01(i, int(k), 420);
            const float ground =
                ridge(u, l.base, l.amplitude, l.frequency, 400 + std::uint32_t(k)) + 0.01f;
            const float height = (k == 2 ? 0.05f : 0.09f) * (0.7f + 0.6f * hash01(i, int(k), 421));
            const int cx = int(u * kWidth);
            const int y0 = int((ground - height) * kHeight), y1 = int(ground * kHeight);
            for (int y = y0; y <= y1; ++y) {
                // The half-width grows by 0.32 pixels per row downward, so each pine is a
                // triangle.
                const float half = (y - y0) * 0.32f + 0.5f;
                for (int dx = -int(half); dx <= int(half); ++dx) {
                    r.at(cx + dx, y) = mix(l.colour * 0.8f, kSkyHorizon, l.haze * 0.5f);
                }
            }
        }
    }
    return r;
}

Raster paintCavernBackground() {
    Raster r(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            // Rock noise is scaled by 8 in u and 4 in v, so its features come out twice as wide as
            // they are tall.
            const float rock = fbm(u * 8, v * 4, 6, 8, 501);
            // A horizontal band peaking at v=0.55 tints the rock toward teal.
            const float glowBand = std::exp(-std::pow((v - 0.55f) * 3, 2));
            Colour c = mix(rgb(26, 22, 38), rgb(70, 58, 84), rock);
            c = mix(c, rgb(60, 120, 130), 0.25f * glowBand * rock);
            r.at(x, y) = c;
        }
    }
    // Stalactites and stalagmites in two depths.
    for (int layer = 0; layer < 2; ++layer) {
        const Colour tone = layer == 0 ? rgb(52, 44, 66) : rgb(20, 16, 28);
        const int count = layer == 0 ? 40 : 24;
        for (int i = 0; i < count; ++i) {
            // About 60% of the spikes hang from the top. The rest rise from the bottom row.
            const bool hanging = hash01(i, layer, 510) < 0.6f;
            const int cx = int(hash01(i, layer, 511) * kWidth);
            const float length =
                (0.15f + 0.3f * hash01(i, layer, 512)) * kHeight * (layer ? 1.2f : 0.8f);
            const float width = 10 + 26 * hash01(i, layer, 513);
            for (int k = 0; k < int(length); ++k) {
                // The width tapers linearly from the base to zero at the tip.
                const float half = width * (1 - float(k) / length);
                const int y = hanging ? k : kHeight - 1 - k;
                for (int dx = -int(half); dx <= int(half); ++dx) {
                    const float shade =
                        0.85f + 0.3f * (float(dx) / (half + 1)) * (layer ? 0.3f : 1.0f);
                    r.at(cx + dx, y) = tone * shade;
                }
            }
        }
    }
    // Glowing crystal clusters.
    for (int i = 0; i < 14; ++i) {
        const float cx = hash01(i, 0, 520) * kWidth;
        const float cy = kHeight * (0.65f + 0.3f * hash01(i, 1, 520));
        const Colour glow = hash01(i, 2, 520) < 0.5f ? rgb(90, 230, 220) : rgb(180, 120, 255);
        r.disc(cx, cy, 60, glow, 0.12f, 40);
        for (int k = 0; k < 5; ++k) {
            // -1.57 rad points up because y grows downward. Each shard deviates from that by up to
            // ±0.8 rad.
            const float a = -1.57f + (hash01(i, k, 521) - 0.5f) * 1.6f;
            const float len = 14 + 26 * hash01(i, k, 522);
            for (int s = 0; s < int(len); ++s) {
                // Each shard is drawn as a chain of discs, tapering from 5 pixels wide at the
                // cluster centre to 0.5 at the tip.
                const float w = 4.5f * (1 - float(s) / len) + 0.5f;
                r.disc(cx + std::cos(a) * s, cy + std::sin(a) * s, w,
                       mix(glow, Colour{1, 1, 1}, 0.3f), 0.9f);
            }
        }
    }
    return r;
}

}  // namespace bwmedia
