// The ground surfaces besides limestone, each tileable like it (one tile per
// 8 units): dark slate flags, warm brick and riveted steel plate.
#include <algorithm>
#include <cmath>

#include "tools/media/textures/Painters.h"

namespace bwmedia {

using namespace palette;

namespace {

constexpr int kSize = 256;

// Distance in pixels from (lx, ly) to the nearest edge of a w x h cell.
int edgeDistance(int lx, int ly, int w, int h) {
    return std::min(std::min(lx, w - 1 - lx), std::min(ly, h - 1 - ly));
}

// A bevel lit from the top left: brighter on the upper and left rims,
// darker on the lower and right ones.
float bevel(int lx, int ly, int w, int h, int inset, int width) {
    const int edge = edgeDistance(lx, ly, w, h);
    if (edge >= inset + width) return 1.0f;
    const float t = 1.0f - float(edge - inset) / float(width);
    const bool lit = (ly - inset < width && ly < h / 2) || (lx - inset < width && lx < w / 2);
    return 1.0f + (lit ? 0.16f : -0.24f) * t;
}

}  // namespace

Raster paintSlateBlocks() {
    // Four courses of flat slabs of varied length; dark blue-grey, layered.
    const int course = 64, mortar = 3;
    const int lengths[4][3] = {{96, 80, 80}, {64, 112, 80}, {128, 64, 64}, {80, 96, 80}};
    Raster r(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        const int row = y / course, ly = y % course;
        for (int x = 0; x < kSize; ++x) {
            int start = 0, slab = 0;
            while (slab < 2 && x >= start + lengths[row][slab]) start += lengths[row][slab++];
            const int w = lengths[row][slab], lx = x - start;
            const float u = float(x) / kSize, v = float(y) / kSize;
            if (edgeDistance(lx, ly, w, course) < mortar) {
                r.at(x, y) = rgb(22, 24, 30) * (0.8f + 0.3f * fbm(u * 16, v * 16, 2, 16, 51));
                continue;
            }
            // Fine horizontal cleavage lines and a cold sheen.
            const float grain = fbm(u * 4, v * 24, 4, 4, 52);
            const float layers = 0.06f * std::sin(v * 220 + 9 * grain);
            const Colour tint = mix(rgb(70, 80, 98), rgb(92, 100, 116), hash01(row, slab, 53));
            r.at(x, y) =
                tint * ((0.82f + 0.3f * grain + layers) * bevel(lx, ly, w, course, mortar, 5));
        }
    }
    return r;
}

Raster paintBrickBlocks() {
    // Eight courses of bricks, each course offset by half a brick.
    const int course = 32, brick = 64, mortar = 4;
    Raster r(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        const int row = y / course, ly = y % course;
        const int offset = row % 2 ? brick / 2 : 0;
        for (int x = 0; x < kSize; ++x) {
            const int bx = (x + offset) % kSize;
            const int col = bx / brick, lx = bx % brick;
            const float u = float(x) / kSize, v = float(y) / kSize;
            if (edgeDistance(lx, ly, brick, course) < mortar) {
                r.at(x, y) = rgb(170, 156, 136) * (0.8f + 0.25f * fbm(u * 32, v * 32, 2, 32, 61));
                continue;
            }
            const float grain = fbm(u * 16, v * 16, 4, 16, 62);
            const float pits = smoothstep(0.72f, 0.8f, fbm(u * 48, v * 48, 2, 48, 63));
            // Each brick fired a little differently: red, orange, a few dark.
            const float fired = hash01(col, row, 64);
            Colour tint = mix(rgb(168, 72, 46), rgb(196, 104, 60), fired);
            if (hash01(col, row, 65) > 0.85f) tint = rgb(118, 52, 38);
            r.at(x, y) = tint * ((0.82f + 0.28f * grain - 0.2f * pits) *
                                 bevel(lx, ly, brick, course, mortar, 4));
        }
    }
    return r;
}

Raster paintMetalPlate() {
    // Four square steel plates per tile with rivets round their rims and a
    // raised diamond tread.
    const int plate = 128, seam = 3;
    Raster r(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int lx = x % plate, ly = y % plate;
            const float u = float(x) / kSize, v = float(y) / kSize;
            if (edgeDistance(lx, ly, plate, plate) < seam) {
                r.at(x, y) = rgb(34, 36, 40);
                continue;
            }
            const float brushed = fbm(u * 2, v * 64, 3, 2, 71);
            const float rust = smoothstep(0.66f, 0.8f, fbm(u * 8, v * 8, 4, 8, 72));
            Colour c = mix(kSteel * 0.8f, kSteel, brushed);
            c = mix(c, rgb(120, 74, 48), 0.5f * rust);
            // Diamond tread: short raised bars at alternating angles.
            const int cell = 16, cx = lx % cell, cy = ly % cell;
            const bool flip = ((lx / cell) + (ly / cell)) % 2;
            const float along = flip ? float(cx - cy) : float(cx + cy - cell);
            if (std::fabs(along) < 1.6f && cx > 3 && cx < cell - 3 && cy > 3 && cy < cell - 3) {
                c = c * 1.22f;
            } else if (std::fabs(along - 2) < 1.0f && cx > 3 && cx < cell - 3) {
                c = c * 0.78f;
            }
            r.at(x, y) = c * bevel(lx, ly, plate, plate, seam, 6);
        }
    }
    // Rivets: a dark ring and a lit dome.
    for (int py = 0; py < kSize; py += plate) {
        for (int px = 0; px < kSize; px += plate) {
            for (int k = 0; k < 4; ++k) {
                const int along = 12 + k * 35;
                const int spots[4][2] = {
                    {along, 10}, {along, plate - 11}, {10, along}, {plate - 11, along}};
                for (const auto& s : spots) {
                    const float cx = float(px + s[0]), cy = float(py + s[1]);
                    r.disc(cx, cy, 5.0f, rgb(50, 52, 58), 1.0f);
                    r.disc(cx, cy, 3.8f, kSteel * 0.95f, 1.0f);
                    r.disc(cx - 1.2f, cy - 1.2f, 1.6f, rgb(230, 232, 236), 0.9f);
                }
            }
        }
    }
    return r;
}

}  // namespace bwmedia
