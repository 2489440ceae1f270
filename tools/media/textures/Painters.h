// The texture painters. Each returns a finished canvas; main.cpp names and
// saves them.
#pragma once

#include "tools/media/common/Atlas.h"
#include "tools/media/textures/Raster.h"

namespace bwmedia {

// The game's palette: warm limestone, teal paint, brass, dusk skies.
namespace palette {
inline const Colour kLimestone = rgb(222, 205, 168);
inline const Colour kLimestoneDark = rgb(176, 158, 124);
inline const Colour kMortar = rgb(112, 98, 80);
inline const Colour kTeal = rgb(32, 116, 120);
inline const Colour kBrass = rgb(204, 156, 70);
inline const Colour kCopper = rgb(184, 104, 60);
inline const Colour kIron = rgb(58, 62, 72);
inline const Colour kSteel = rgb(160, 168, 176);
inline const Colour kCream = rgb(232, 220, 190);
inline const Colour kScarf = rgb(204, 78, 46);
inline const Colour kAmberGlow = rgb(255, 178, 60);
inline const Colour kRedGlow = rgb(255, 54, 40);
inline const Colour kGreenGlow = rgb(70, 255, 110);
inline const Colour kBlueGlow = rgb(70, 140, 255);
inline const Colour kSkyTop = rgb(38, 44, 104);
inline const Colour kSkyHorizon = rgb(250, 186, 128);
}  // namespace palette

// The prop and character atlas, with the Signal and Lens swatches in the
// given colour.
Raster paintAtlas(const Colour& signal);
// The self-lit parts of that atlas alone, on black.
Raster paintAtlasGlow(const Colour& signal);

Raster paintLimestoneBlocks();         // tileable, one tile per 8 units
Raster paintSlateBlocks();             // the same tiling, dark blue-grey slabs
Raster paintBrickBlocks();             // the same tiling, warm red brick
Raster paintMetalPlate();              // the same tiling, riveted steel plates
Raster paintCrate();                   // one face of the crate
Raster paintBeam(const Colour& glow);  // runs around the beam
// The mark that repeats along a beam of each colour, so that colours are
// told apart by shape too: a triangle pointing the way the light goes (red),
// a ring (green), a square (blue). u around the beam, v along it.
enum class BeamMark { Triangle, Ring, Square };
Raster paintBeamMark(BeamMark mark, const Colour& glow);
// A white glow with a bright centre, for the sparks where beams strike.
Raster paintSpark();
Raster paintMirrorEnvironment();  // spherical reflection map

Raster paintSkyBackground();
Raster paintHillsBackground();
Raster paintCavernBackground();
// Dim layers with a look of their own, for the indoor and night levels.
Raster paintWorkshopBackground();  // a lamp-lit brick wall with pipes and gears
Raster paintCrystalBackground();   // a deep blue cave of glowing crystal shards
Raster paintFurnaceBackground();   // a forge's iron wall with glowing furnace mouths
Raster paintNightBackground();     // a starry night sky, the moon, dark hills

}  // namespace bwmedia
