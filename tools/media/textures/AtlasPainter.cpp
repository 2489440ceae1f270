// Paints the swatches of the shared atlas: each cell is a material (metal,
// paint, cloth, stone, gem, glow) with a little surface detail, so that small
// models read well at a distance without looking flat.
#include <cmath>

#include "tools/media/textures/Painters.h"

namespace bwmedia {

namespace {

using namespace palette;

// Side of one atlas cell in pixels.
constexpr int S = kAtlasCell;

// Fills one cell; f(u, v) gives the colour at cell-local coordinates 0..1.
template <typename F>
void fillCell(Raster& r, Swatch s, F f) {
    // The swatch's enum value is its cell index, laid out row by row. For example, with a grid of
    // 8, swatch 10 lands in column 2, row 1.
    const int i = static_cast<int>(s);
    const int x0 = (i % kAtlasGrid) * S, y0 = (i / kAtlasGrid) * S;
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Samples at pixel centres, so u and v stay strictly inside 0..1 and never reach the
            // cell rim itself.
            r.at(x0 + x, y0 + y) = f((x + 0.5f) / S, (y + 0.5f) / S);
        }
    }
}

std::uint32_t seedOf(Swatch s) {
    // Gives each swatch its own noise seed. The +1 keeps the first swatch's seed at 7919 rather
    // than 0.
    return 7919u * std::uint32_t(static_cast<int>(s) + 1);
}

// Brushed metal: fine streaks along u and a few darker scratches.
Colour metal(const Colour& base, float u, float v, std::uint32_t seed) {
    // v is scaled 24 times more than u, so the noise changes quickly across v and slowly along u.
    // This draws the streaks along u.
    const float streak = fbm(u * 2, v * 48, 3, 0, seed);
    const float blot = fbm(u * 4, v * 4, 3, 0, seed + 5);
    return base * (0.82f + 0.22f * streak + 0.1f * (blot - 0.5f));
}

// Paint over metal, worn at the edges of the cell.
Colour paint(const Colour& base, float u, float v, std::uint32_t seed) {
    const float n = fbm(u * 6, v * 6, 4, 0, seed);
    // edge is 0 at the cell rim and 0.5 at the centre.
    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
    // The rim term adds up to 0.24 within 0.2 of an edge and nothing further in. For example, with
    // n=0.5 the rim gets 0.74, which is nearly full wear, while the centre stays at 0.5, which is
    // none.
    const float wear = smoothstep(0.62f, 0.75f, n + (0.2f - std::min(edge, 0.2f)) * 1.2f);
    return mix(base * (0.9f + 0.15f * n), kSteel * 0.8f, wear);
}

// Woven cloth.
Colour cloth(const Colour& base, float u, float v, std::uint32_t seed) {
    // The sine's period is 2π/1.6 ≈ 3.9 pixels, fixed in pixels whatever S is.
    const float weave = 0.5f + 0.5f * std::sin(u * S * 1.6f) * std::sin(v * S * 1.6f);
    const float n = fbm(u * 5, v * 5, 3, 0, seed);
    return base * (0.86f + 0.1f * weave + 0.14f * n);
}

// A glowing swatch: near white in the middle, saturated at the rim.
Colour glow(const Colour& base, float u, float v) {
    // d is 0 at the centre, 1 at the middle of each side and about 1.41 at the corners.
    const float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    // The centre is the base colour taken 55% toward white. It fades to the plain base by d=0.9.
    return mix(mix(base, Colour{1, 1, 1}, 0.55f), base, smoothstep(0.0f, 0.9f, d));
}

// A polished stone or gem: bands of light like facets, with a highlight.
Colour gem(const Colour& base, float u, float v, std::uint32_t seed, float vein) {
    const float facet = 0.75f + 0.35f * std::fabs(std::sin((u * 2.3f + v * 1.1f) * 3.14159f));
    // The inner fbm shifts the outer one's u coordinate, which bends the vein pattern.
    const float n = fbm(u * 3 + 2 * fbm(u * 2, v * 2, 2, 0, seed), v * 3, 4, 0, seed + 9);
    // A Gaussian spot centred at (0.3, 0.25), toward the upper left of the cell.
    const float highlight = std::exp(-std::pow((u - 0.3f) * 4, 2) - std::pow((v - 0.25f) * 5, 2));
    Colour c = base * facet;
    // vein scales how far the brightest noise regions are lifted toward 1.35 times the colour.
    c = mix(c, c * 1.35f, vein * smoothstep(0.45f, 0.6f, n));
    return mix(c, Colour{1, 1, 0.95f}, 0.45f * highlight);
}

Colour stone(const Colour& base, float u, float v, std::uint32_t seed) {
    const float n = fbm(u * 5, v * 5, 5, 0, seed);
    // Pits appear only where the fine noise exceeds 0.72, fully by 0.8.
    const float pits = smoothstep(0.72f, 0.8f, fbm(u * 14, v * 14, 2, 0, seed + 3));
    return base * (0.85f + 0.25f * n - 0.18f * pits);
}

}  // namespace

Raster paintAtlas(const Colour& signal) {
    // Any area not covered by a swatch cell keeps the kIron fill.
    Raster r(kAtlasSize, kAtlasSize, kIron);
    for (int i = 0; i < static_cast<int>(Swatch::Count); ++i) {
        const Swatch s = static_cast<Swatch>(i);
        // The lambdas capture s and seed by reference. fillCell runs each lambda to completion
        // before the loop moves on.
        const std::uint32_t seed = seedOf(s);
        switch (s) {
            case Swatch::IronDark:
                // Each case paints only its own cell. The Count case at the end paints nothing.
                fillCell(r, s, [&](float u, float v) { return metal(kIron, u, v, seed); });
                break;
            case Swatch::Steel:
                fillCell(r, s, [&](float u, float v) { return metal(kSteel, u, v, seed); });
                break;
            case Swatch::Brass:
                fillCell(r, s, [&](float u, float v) { return metal(kBrass, u, v, seed); });
                break;
            case Swatch::Copper:
                fillCell(r, s, [&](float u, float v) { return metal(kCopper, u, v, seed); });
                break;
            case Swatch::Gold:
                fillCell(r, s, [&](float u, float v) {
                    return metal(rgb(236, 190, 72), u, v, seed) * 1.08f;
                });
                break;
            case Swatch::Blade:
                fillCell(r, s, [&](float u, float v) {
                    return mix(metal(rgb(200, 210, 222), u, v, seed), Colour{1, 1, 1},
                               0.3f * std::exp(-std::pow((v - 0.5f) * 6, 2)));
                });
                break;
            case Swatch::Rubber:
                fillCell(r, s, [&](float u, float v) {
                    return rgb(34, 34, 38) * (0.9f + 0.2f * fbm(u * 8, v * 8, 3, 0, seed));
                });
                break;
            case Swatch::Signal:
            // Signal and Lens share one look, glowing in the caller's signal colour.
            case Swatch::Lens:
                fillCell(r, s, [&](float u, float v) { return glow(signal, u, v); });
                break;
            case Swatch::EyeRed:
                fillCell(r, s, [&](float u, float v) { return glow(kRedGlow, u, v); });
                break;
            case Swatch::Portal:
                fillCell(r, s, [&](float u, float v) {
                    const float a = std::atan2(v - 0.5f, u - 0.5f);
                    const float d = std::hypot(u - 0.5f, v - 0.5f);
                    // The angle term gives three swirl arms. The radius term twists them, one full
                    // turn of phase per 1/18 of the radius.
                    const float swirl = 0.5f + 0.5f * std::sin(a * 3 + d * 18);
                    // The weight (1 - d) makes the swirl brightest near the centre and weakest
                    // toward the rim.
                    return mix(rgb(120, 240, 230), rgb(235, 255, 250), swirl * (1 - d));
                });
                break;
            case Swatch::PortalRim:
                fillCell(r, s, [&](float u, float v) { return glow(rgb(90, 220, 210), u, v); });
                break;
            case Swatch::PaintTeal:
                fillCell(r, s, [&](float u, float v) { return paint(kTeal, u, v, seed); });
                break;
            case Swatch::PaintCream:
                fillCell(r, s, [&](float u, float v) { return paint(kCream, u, v, seed); });
                break;
            case Swatch::RivetPlate:
                fillCell(r, s, [&](float u, float v) {
                    Colour c = metal(kSteel * 0.8f, u, v, seed);
                    // Four rivets, one near each corner of the cell.
                    for (float ru : {0.15f, 0.85f}) {
                        for (float rv : {0.15f, 0.85f}) {
                            const float d = std::hypot(u - ru, v - rv);
                            // Within a radius of 0.07, the shade goes by u+v offset from the rivet
                            // centre. The upper-left side leans toward the bright steel and the
                            // lower-right toward iron, which reads as a dome.
                            if (d < 0.07f)
                                c = mix(kSteel * 1.2f, kIron, (u - ru + v - rv) * 6 + 0.5f);
                        }
                    }
                    return c;
                });
                break;
            case Swatch::Hazard:
                fillCell(r, s, [&](float u, float v) {
                    // u+v spans 0..2 with a period of 0.5, so four dark-and-yellow stripe pairs
                    // run diagonally across the cell.
                    const float stripe = std::fmod(u + v + 10, 0.5f) < 0.25f ? 1.0f : 0.0f;
                    return mix(rgb(40, 38, 36), rgb(240, 190, 40), stripe) *
                           (0.9f + 0.15f * fbm(u * 8, v * 8, 3, 0, seed));
                });
                break;
            case Swatch::Grille:
                fillCell(r, s, [&](float u, float v) {
                    // Six slots down the cell. Each is open from 0.3 to 0.8 of its height and
                    // between 12% margins in u.
                    const float slot = std::fmod(v * 6, 1.0f);
                    const bool open = slot > 0.3f && slot < 0.8f && u > 0.12f && u < 0.88f;
                    return open ? rgb(20, 20, 24) : metal(kIron * 1.3f, u, v, seed);
                });
                break;
            case Swatch::Wood:
                fillCell(r, s, [&](float u, float v) {
                    const float grain =
                        0.5f + 0.5f * std::sin(u * 40 + 6 * fbm(u * 2, v * 6, 3, 0, seed));
                    // Three planks per cell, with the first 5% of each darkened as a seam.
                    const float plank = std::fmod(u * 3, 1.0f) < 0.05f ? 0.6f : 1.0f;
                    return mix(rgb(150, 98, 56), rgb(112, 70, 38), grain) * plank;
                });
                break;
            case Swatch::Skin:
                fillCell(r, s, [&](float u, float v) {
                    return rgb(238, 192, 158) * (0.95f + 0.08f * fbm(u * 4, v * 4, 3, 0, seed));
                });
                break;
            case Swatch::Hair:
                fillCell(r, s, [&](float u, float v) {
                    const float strand = fbm(u * 30, v * 2, 3, 0, seed);
                    return mix(rgb(150, 62, 28), rgb(214, 110, 48), strand);
                });
                break;
            case Swatch::Tunic:
                fillCell(r, s, [&](float u, float v) { return cloth(kTeal * 1.1f, u, v, seed); });
                break;
            case Swatch::TunicTrim:
                fillCell(r, s, [&](float u, float v) {
                    // |sin| repeats six times across u. In each repeat, the third nearest its
                    // zeros is dimmed to 0.8, giving narrow darker bands.
                    const float band = std::fabs(std::sin(u * 3.14159f * 6)) > 0.5f ? 1.0f : 0.8f;
                    return cloth(rgb(232, 188, 80), u, v, seed) * band;
                });
                break;
            case Swatch::Trousers:
                fillCell(r, s,
                         [&](float u, float v) { return cloth(rgb(84, 70, 96), u, v, seed); });
                break;
            case Swatch::Scarf:
                fillCell(r, s, [&](float u, float v) { return cloth(kScarf, u, v, seed); });
                break;
            case Swatch::Leather:
            case Swatch::Boot:
                fillCell(r, s, [&](float u, float v) {
                    // The swatch is read inside the lambda, so Leather and Boot share one pattern
                    // but get different base colours.
                    const Colour base = s == Swatch::Boot ? rgb(78, 52, 38) : rgb(134, 86, 50);
                    const float n = fbm(u * 10, v * 10, 4, 0, seed);
                    return base * (0.8f + 0.35f * n);
                });
                break;
            case Swatch::Eye:
                fillCell(r, s, [&](float u, float v) {
                    const float d = std::hypot(u - 0.5f, v - 0.45f);
                    // A hard-edged white pupil highlight, centred slightly above the middle of the
                    // cell.
                    return d < 0.12f ? rgb(250, 250, 250) : rgb(40, 30, 36);
                });
                break;
            case Swatch::Jade:
                fillCell(r, s,
                         [&](float u, float v) { return gem(rgb(70, 184, 120), u, v, seed, 1); });
                break;
            case Swatch::Amber:
                fillCell(r, s, [&](float u, float v) {
                    return gem(rgb(246, 150, 30), u, v, seed, 0.6f);
                });
                break;
            case Swatch::Sapphire:
                fillCell(r, s, [&](float u, float v) {
                    return gem(rgb(60, 110, 236), u, v, seed, 0.5f);
                });
                break;
            case Swatch::Limestone:
                fillCell(r, s, [&](float u, float v) { return stone(kLimestone, u, v, seed); });
                break;
            case Swatch::LimestoneDark:
                fillCell(r, s, [&](float u, float v) { return stone(kLimestoneDark, u, v, seed); });
                break;
            case Swatch::Moss:
                fillCell(r, s, [&](float u, float v) {
                    const float n = fbm(u * 8, v * 8, 4, 0, seed);
                    return mix(rgb(70, 110, 40), rgb(130, 170, 60), n);
                });
                break;
            case Swatch::Sand:
                fillCell(r, s, [&](float u, float v) {
                    return rgb(236, 206, 140) *
                           (0.9f + 0.2f * hash01(int(u * S), int(v * S), seed));
                });
                break;
            case Swatch::Count:
                break;
        }
    }
    return r;
}

Raster paintAtlasGlow(const Colour& signal) {
    // Black except the swatches that shine by themselves; added on top of
    // the lit atlas, so lamps, lenses and portals glow in the dark too.
    Raster full = paintAtlas(signal);
    // Cells outside the listed swatches keep the Raster's default fill.
    Raster r(kAtlasSize, kAtlasSize);
    for (Swatch s :
         {Swatch::Signal, Swatch::Lens, Swatch::EyeRed, Swatch::Portal, Swatch::PortalRim}) {
        const int i = static_cast<int>(s);
        // Locates each cell the same way fillCell does, so the copied pixels line up with the
        // painted swatches.
        const int x0 = (i % kAtlasGrid) * S, y0 = (i / kAtlasGrid) * S;
        for (int y = 0; y < S; ++y) {
            // Copies only the self-lit cells from the full atlas, at 60% brightness.
            for (int x = 0; x < S; ++x) r.at(x0 + x, y0 + y) = full.at(x0 + x, y0 + y) * 0.6f;
        }
    }
    return r;
}

}  // namespace bwmedia
