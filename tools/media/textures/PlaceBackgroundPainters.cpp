// The background layers of the indoor and night levels: a lamp-lit
// workshop wall, a blue crystal cave, a forge's furnace wall and a night
// sky. Each has its own colour and its own shapes (pipes and gears, crystal
// shards, glowing furnace mouths, the moon) so that a player knows the place
// at a glance, and each stays dim behind play so that the beams and the
// player stand out in front of it.
#include <algorithm>
#include <cmath>

#include "tools/media/textures/Painters.h"

namespace bwmedia {

using namespace palette;

namespace {

constexpr int kWidth = 1024, kHeight = 512;
constexpr float kPi = 3.14159265f;

// Fills the pixels of the canvas for which inside(x, y) holds, within the
// box (coordinates wrap around the canvas, as Raster::at does).
template <typename Inside, typename Paint>
void fill(Raster& r, int x0, int y0, int x1, int y1, Inside inside, Paint paint) {
    for (int y = std::max(y0, 0); y <= std::min(y1, kHeight - 1); ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (inside(float(x) + 0.5f, float(y) + 0.5f)) r.at(x, y) = paint(r.at(x, y), x, y);
        }
    }
}

// A gear of the given radius at (cx, cy), its teeth turned by `turn`.
void gear(Raster& r, float cx, float cy, float radius, int teeth, float turn, const Colour& metal) {
    const float tooth = radius * 0.16f;
    fill(
        r, int(cx - radius - tooth) - 1, int(cy - radius - tooth) - 1, int(cx + radius + tooth) + 1,
        int(cy + radius + tooth) + 1,
        [&](float x, float y) {
            const float dx = x - cx, dy = y - cy;
            const float d = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx) + turn;
            const float wave = std::cos(a * float(teeth));
            const float outer = radius + (wave > 0.2f ? tooth : 0.0f);
            return d < outer && d > radius * 0.22f;
        },
        [&](const Colour&, int x, int y) {
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float d = std::hypot(dx, dy) / radius;
            // Spokes cut out of the web between hub and rim, lit from above.
            const float a = std::atan2(dy, dx) + turn;
            const bool web = d > 0.4f && d < 0.72f && std::cos(a * 5) < 0.1f;
            const float light = 0.85f - 0.3f * dy / radius;
            return web ? metal * 0.35f : metal * (light * (d > 0.72f && d < 0.8f ? 0.7f : 1.0f));
        });
}

// A pipe from (x0, y) to (x1, y) (horizontal) or (x, y0)-(x, y1), lit as a
// cylinder, with collars every so often.
void pipe(Raster& r, int x0, int y0, int x1, int y1, float thickness, const Colour& metal) {
    const bool horizontal = y0 == y1;
    const int length = horizontal ? x1 - x0 : y1 - y0;
    for (int s = 0; s <= length; ++s) {
        for (int t = -int(thickness); t <= int(thickness); ++t) {
            const float across = float(t) / thickness;  // -1 .. 1
            float shade =
                0.45f + 0.75f * std::sqrt(std::max(0.0f, 1 - across * across)) - 0.2f * across;
            if (s % 90 < 8) shade *= 1.18f;  // a collar
            const int x = horizontal ? x0 + s : x0 + t, y = horizontal ? y0 + t : y0 + s;
            if (y >= 0 && y < kHeight) r.at(x, y) = metal * shade;
        }
    }
}

}  // namespace

Raster paintWorkshopBackground() {
    Raster r(kWidth, kHeight);
    // A wall of dark brick in warm lamplight, brighter round the lamps.
    const int course = 24, brick = 56;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            const int row = y / course;
            const int bx = x + (row % 2 ? brick / 2 : 0);
            const int lx = bx % brick, ly = y % course;
            const bool mortar = lx < 3 || ly < 3;
            const float grain = fbm(u * 32, v * 16, 3, 32, 601);
            Colour c = mortar ? rgb(30, 22, 18)
                              : mix(rgb(70, 38, 26), rgb(96, 56, 34), hash01(bx / brick, row, 602));
            c = c * (0.8f + 0.3f * grain);
            // Lamplight pools and a darker floor and ceiling.
            float light = 0.55f;
            for (int lamp = 0; lamp < 4; ++lamp) {
                const float lu = (lamp + 0.5f) / 4, lv = 0.3f;
                float du = std::fabs(u - lu);
                du = std::min(du, 1 - du);
                light += 0.5f * std::exp(-(du * du * 60 + (v - lv) * (v - lv) * 10));
            }
            light *= 0.75f + 0.25f * std::sin(v * kPi);
            r.at(x, y) = c * light;
        }
    }
    // Copper pipes along the wall, and brass ones down it.
    pipe(r, 0, 92, kWidth - 1, 92, 9, kCopper * 0.62f);
    pipe(r, 0, 430, kWidth - 1, 430, 12, kCopper * 0.55f);
    pipe(r, 0, 448, kWidth - 1, 448, 6, kBrass * 0.45f);
    for (int i = 0; i < 6; ++i) {
        const int x = 60 + i * 170 + int(30 * hash01(i, 0, 610));
        pipe(r, x, 92, x, 430, 7, (i % 2 ? kBrass : kCopper) * 0.5f);
    }
    // Gears of the works mounted on the wall, large and small.
    for (int i = 0; i < 9; ++i) {
        const float cx = 40 + i * 118 + 40 * hash01(i, 1, 611);
        const float cy = 200 + 140 * hash01(i, 2, 611);
        const float radius = 28 + 46 * hash01(i, 3, 611);
        gear(r, cx, cy, radius, 8 + int(radius / 8), hash01(i, 4, 611) * 2,
             mix(kBrass, kIron, 0.5f) * 0.6f);
    }
    // The wall lamps: small warm bulbs with a soft halo.
    for (int lamp = 0; lamp < 4; ++lamp) {
        const float cx = (lamp + 0.5f) / 4 * kWidth, cy = 0.3f * kHeight;
        r.disc(cx, cy, 70, kAmberGlow, 0.12f, 60);
        r.rect(int(cx) - 3, int(cy) - 30, int(cx) + 3, int(cy) - 8, kIron * 0.7f);
        r.disc(cx, cy, 8, rgb(255, 214, 150), 0.9f, 3);
    }
    return r;
}

Raster paintCrystalBackground() {
    Raster r(kWidth, kHeight);
    // Deep blue rock, darker towards the top.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            const float rock = fbm(u * 6, v * 3, 6, 6, 701);
            const float seams = smoothstep(0.48f, 0.5f, fbm(u * 14, v * 7, 3, 14, 702)) *
                                (1 - smoothstep(0.5f, 0.52f, fbm(u * 14, v * 7, 3, 14, 702)));
            Colour c = mix(rgb(8, 12, 34), rgb(26, 40, 82), rock * (0.5f + 0.5f * v));
            c = mix(c, rgb(40, 90, 140), 0.35f * seams);
            r.at(x, y) = c;
        }
    }
    // Crystal shards: long six-sided prisms growing from the floor and the
    // roof, each with a lit face and a shaded face and a soft glow.
    for (int i = 0; i < 34; ++i) {
        const bool fromRoof = hash01(i, 0, 710) < 0.35f;
        const float baseX = hash01(i, 1, 710) * kWidth;
        const float baseY = fromRoof ? -4.0f : kHeight + 4.0f;
        const float length = (0.18f + 0.32f * hash01(i, 2, 710)) * kHeight;
        const float width = 10 + 18 * hash01(i, 3, 710);
        const float lean = (hash01(i, 4, 710) - 0.5f) * 0.9f;
        const float dirX = std::sin(lean), dirY = fromRoof ? std::cos(lean) : -std::cos(lean);
        const Colour tint = hash01(i, 5, 710) < 0.7f ? rgb(70, 170, 255) : rgb(150, 110, 255);
        const float tipX = baseX + dirX * length, tipY = baseY + dirY * length;
        r.disc(tipX, tipY, width * 2.5f, tint, 0.14f, width * 2);
        const int x0 = int(std::min(baseX, tipX) - width) - 2,
                  x1 = int(std::max(baseX, tipX) + width) + 2;
        const int y0 = int(std::min(baseY, tipY)) - 2, y1 = int(std::max(baseY, tipY)) + 2;
        fill(
            r, x0, y0, x1, y1,
            [&](float x, float y) {
                const float px = x - baseX, py = y - baseY;
                const float along = (px * dirX + py * dirY) / length;  // 0 base, 1 tip
                const float across = (px * dirY - py * dirX) / width;  // -1 .. 1
                const float half = along < 0.8f ? 1.0f : (1 - along) / 0.2f;
                return along >= 0 && along <= 1 && std::fabs(across) < half;
            },
            [&](const Colour&, int x, int y) {
                const float px = x + 0.5f - baseX, py = y + 0.5f - baseY;
                const float along = (px * dirX + py * dirY) / length;
                const float across = (px * dirY - py * dirX) / width;
                // Three faces: shaded, lit, shaded; brighter towards the tip.
                const float face = across < -0.35f ? 0.45f : across < 0.35f ? 0.8f : 0.3f;
                const float edge = std::fabs(std::fabs(across) - 0.35f) < 0.06f ? 1.25f : 1.0f;
                return mix(rgb(16, 30, 70), tint, face * edge * (0.45f + 0.35f * along));
            });
    }
    // Motes of light drifting in the dark.
    for (int i = 0; i < 120; ++i) {
        r.disc(hash01(i, 0, 720) * kWidth, hash01(i, 1, 720) * kHeight, 1.5f, rgb(140, 210, 255),
               0.5f * hash01(i, 2, 720), 1.5f);
    }
    return r;
}

Raster paintFurnaceBackground() {
    Raster r(kWidth, kHeight);
    // Soot-blackened iron plates in a dull red heat, hotter towards the floor.
    const int plate = 128;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            const int lx = x % plate, ly = y % plate;
            const float soot = fbm(u * 10, v * 5, 5, 10, 801);
            Colour c = mix(rgb(22, 10, 10), rgb(58, 20, 14), soot);
            c = mix(c, rgb(96, 30, 16), 0.5f * v * v);
            if (lx < 3 || ly < 3) c = c * 0.55f;  // plate seams
            if ((lx == 10 || lx == plate - 10) && (ly == 10 || ly == plate - 10)) c = c * 1.6f;
            r.at(x, y) = c;
        }
    }
    // Rivets along the seams.
    for (int y = 10; y < kHeight; y += plate / 2) {
        for (int x = 10; x < kWidth; x += 32)
            r.disc(float(x), float(y), 2.5f, rgb(80, 36, 26), 0.9f);
    }
    // Furnace mouths: arched openings glowing from within, with bars.
    for (int i = 0; i < 5; ++i) {
        const float cx = (i + 0.5f) / 5 * kWidth + 24 * (hash01(i, 0, 810) - 0.5f);
        const float top = kHeight * (0.5f + 0.06f * hash01(i, 1, 810));
        const float bottom = kHeight * 0.86f, half = 46 + 16 * hash01(i, 2, 810);
        r.disc(cx, (top + bottom) / 2, half * 2.2f, rgb(200, 70, 20), 0.14f, half * 1.6f);
        fill(
            r, int(cx - half) - 10, int(top - half) - 10, int(cx + half) + 10, int(bottom) + 10,
            [&](float x, float y) {
                const float dx = std::fabs(x - cx);
                if (y > bottom + 9 || dx > half + 9) return false;
                const float dy = std::max(0.0f, top - y);
                return std::hypot(dx, dy) < half + 9;
            },
            [&](const Colour&, int x, int y) {
                const float dx = std::fabs(float(x) - cx);
                const float dy = std::max(0.0f, top - float(y));
                const float d = std::hypot(dx, dy);
                if (d > half || float(y) > bottom) return rgb(44, 22, 18);  // the stone rim
                // Inside: embers, hottest low in the middle, cut by bars.
                const float heat =
                    smoothstep(top - half, bottom, float(y)) * (1 - 0.6f * dx / half);
                // Kept below full red so that a red beam still shows against them.
                Colour c = mix(rgb(100, 20, 8), rgb(170, 80, 28), heat);
                c = c * (0.75f + 0.35f * fbm(x * 0.05f, y * 0.08f, 3, 0, 811));
                if (int(dx + 4) % 22 < 4) c = rgb(26, 12, 10);
                return c;
            });
    }
    // Chains hanging from the dark above.
    for (int i = 0; i < 7; ++i) {
        const int cx = int(hash01(i, 0, 820) * kWidth);
        const int length = int((0.2f + 0.25f * hash01(i, 1, 820)) * kHeight);
        for (int y = 0; y < length; y += 14) {
            for (int k = 0; k < 10; ++k) {
                const float a = k * 2 * kPi / 10;
                r.disc(cx + std::cos(a) * 4, float(y) + 6 + std::sin(a) * 6, 1.6f, rgb(70, 40, 34),
                       1.0f);
            }
        }
        r.rect(cx - 7, length, cx + 8, length + 14, rgb(60, 34, 28));  // the hook's weight
    }
    // Rising smoke, darkening the upper wall in streaks.
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            const float smoke = smoothstep(0.5f, 0.75f, fbm(u * 8, v * 3, 4, 8, 830));
            r.at(x, y) = r.at(x, y) * (1 - 0.45f * smoke * (1 - 2 * v));
        }
    }
    return r;
}

Raster paintNightBackground() {
    Raster r(kWidth, kHeight);
    const float moonX = 0.72f * kWidth, moonY = 0.24f * kHeight, moonR = 34;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            Colour c = mix(rgb(4, 6, 20), rgb(22, 32, 66), v);
            const float glow = std::hypot(float(x) - moonX, float(y) - moonY) / kHeight;
            c = mix(c, rgb(90, 110, 150), 0.3f * std::exp(-glow * glow * 40));
            const float cloud = smoothstep(0.6f, 0.8f, fbm(u * 5, v * 12, 5, 5, 901));
            c = mix(c, rgb(40, 48, 80), 0.5f * cloud * smoothstep(0.1f, 0.4f, v));
            const float h = hash01(x, y, 902);
            if (h > 0.997f && v < 0.7f) {
                const float bright = (h - 0.997f) / 0.003f * (1 - v);
                c = mix(c, rgb(230, 236, 255), bright);
            }
            r.at(x, y) = c;
        }
    }
    // A few larger stars with a cross of light.
    for (int i = 0; i < 18; ++i) {
        const float sx = hash01(i, 0, 910) * kWidth, sy = hash01(i, 1, 910) * kHeight * 0.55f;
        r.disc(sx, sy, 2.2f, rgb(240, 240, 255), 0.85f, 1.5f);
        for (int k = -6; k <= 6; ++k) {
            const float fade = 0.5f * (1 - std::fabs(float(k)) / 7);
            r.blend(int(sx) + k, int(sy), rgb(200, 210, 255), fade);
            r.blend(int(sx), int(sy) + k, rgb(200, 210, 255), fade);
        }
    }
    // The moon: a pale disc with darker seas.
    r.disc(moonX, moonY, moonR, rgb(214, 220, 200), 1.0f, 1.5f);
    for (int i = 0; i < 7; ++i) {
        const float a = hash01(i, 0, 920) * 2 * kPi, d = moonR * 0.65f * hash01(i, 1, 920);
        r.disc(moonX + std::cos(a) * d, moonY + std::sin(a) * d, 4 + 7 * hash01(i, 2, 920),
               rgb(160, 166, 154), 0.7f, 3);
    }
    // Dark hills and a row of trees against the sky.
    for (int x = 0; x < kWidth; ++x) {
        const float u = (x + 0.5f) / kWidth;
        const float far = 0.74f - 0.14f * fbm(u * 4, 0.5f, 4, 4, 930);
        const float nearTop = 0.86f - 0.1f * fbm(u * 7, 0.5f, 4, 7, 931);
        for (int y = int(far * kHeight); y < kHeight; ++y) r.at(x, y) = rgb(14, 20, 40);
        for (int y = int(nearTop * kHeight); y < kHeight; ++y) r.at(x, y) = rgb(6, 10, 22);
    }
    for (int i = 0; i < 30; ++i) {
        const float u = hash01(i, 0, 940);
        const float ground = 0.86f - 0.1f * fbm(u * 7, 0.5f, 4, 7, 931) + 0.01f;
        const float height = 0.06f + 0.05f * hash01(i, 1, 940);
        const int cx = int(u * kWidth);
        const int y0 = int((ground - height) * kHeight), y1 = int(ground * kHeight);
        for (int y = y0; y <= y1; ++y) {
            const float half = (y - y0) * 0.3f + 0.5f;
            for (int dx = -int(half); dx <= int(half); ++dx) r.at(cx + dx, y) = rgb(6, 10, 22);
        }
    }
    return r;
}

}  // namespace bwmedia
