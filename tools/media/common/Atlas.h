// The shared texture atlas of the game's props and characters: one grid of
// painted swatches (metals, paints, cloth, stone, glows) that every model maps
// its parts into, so the whole cast shares one palette. The mesh generator
// takes cell rectangles from here and the texture generator paints them.
#pragma once

namespace bwmedia {

// A rectangle of texture space (an atlas cell) that a part is painted with.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

enum class Swatch {
    IronDark,
    Steel,
    Brass,
    Copper,
    Rubber,
    Signal,  // the variant colour: amber, red or green
    EyeRed,
    PaintTeal,
    PaintCream,
    RivetPlate,
    Hazard,
    Wood,
    Lens,  // glass in the variant colour
    Grille,
    Skin,
    Hair,
    Tunic,
    TunicTrim,
    Leather,
    Boot,
    Trousers,
    Blade,
    Eye,
    Scarf,
    Jade,
    Amber,
    Sapphire,
    Gold,
    Limestone,
    LimestoneDark,
    Portal,
    PortalRim,
    Moss,
    Sand,
    Count
};

constexpr int kAtlasGrid = 8;
constexpr int kAtlasSize = 512;
constexpr int kAtlasCell = kAtlasSize / kAtlasGrid;
// Parts map into the middle of their cell, away from the neighbours, so
// filtering never mixes two swatches.
constexpr int kAtlasInset = 6;

inline UvRect cell(Swatch s) {
    const int i = static_cast<int>(s);
    const int cx = i % kAtlasGrid, cy = i / kAtlasGrid;
    const float c = 1.0f / kAtlasGrid, inset = float(kAtlasInset) / kAtlasSize;
    return {cx * c + inset, cy * c + inset, (cx + 1) * c - inset, (cy + 1) * c - inset};
}

}  // namespace bwmedia
