// Paints every texture of the game into the folder given as the first
// argument. Deterministic: the same sources give the same pixels.
#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/media/common/HeadlessEngine.h"
#include "tools/media/textures/Painters.h"

int main(int argc, char** argv) {
    // Exactly two arguments are required; any other count prints the usage line and exits with 2
    // before any folder is created.
    if (argc != 3) {
        std::cerr << "usage: bw_texgen OUTPUT_FOLDER OGRE_PLUGIN_FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    try {
        // Creates missing parent folders too and does nothing if the folder already exists; a
        // failure throws and ends in exit code 1 below.
        std::filesystem::create_directories(out);
        // The engine is built from the plugin folder before painting and lives until the try block
        // ends, so every painter below runs while it exists.
        bwmedia::HeadlessEngine engine(argv[2]);
        using namespace bwmedia;
        // Captures out by reference and joins each file name onto it, so all outputs land directly
        // in the output folder.
        auto save = [&](const Raster& r, const char* name) { r.save((out / name).string()); };
        // One painter with four palettes yields four color variants; saves run in order, so a
        // throw stops the rest while earlier files stay written.
        save(paintAtlas(palette::kAmberGlow), "atlas.png");
        save(paintAtlas(palette::kRedGlow), "atlas_red.png");
        save(paintAtlas(palette::kGreenGlow), "atlas_green.png");
        save(paintAtlas(palette::kBlueGlow), "atlas_blue.png");
        save(paintAtlasGlow(palette::kAmberGlow), "atlas_glow.png");
        save(paintAtlasGlow(palette::kRedGlow), "atlas_red_glow.png");
        save(paintAtlasGlow(palette::kGreenGlow), "atlas_green_glow.png");
        save(paintAtlasGlow(palette::kBlueGlow), "atlas_blue_glow.png");
        save(paintLimestoneBlocks(), "stones_limestone.png");
        save(paintSlateBlocks(), "stones_slate.png");
        save(paintBrickBlocks(), "stones_brick.png");
        save(paintMetalPlate(), "metal_plate.png");
        save(paintCrate(), "crate.png");
        save(paintBeam(palette::kRedGlow), "laser_col_red.png");
        save(paintBeam(palette::kGreenGlow), "laser_col_green.png");
        save(paintBeam(palette::kBlueGlow), "laser_col_blue.png");
        save(paintBeamMark(BeamMark::Triangle, palette::kRedGlow), "laser_mark_red.png");
        save(paintBeamMark(BeamMark::Ring, palette::kGreenGlow), "laser_mark_green.png");
        save(paintBeamMark(BeamMark::Square, palette::kBlueGlow), "laser_mark_blue.png");
        save(paintSpark(), "laser_spark.png");
        // The beam painter is reused with the amber palette for the bolt texture.
        save(paintBeam(palette::kAmberGlow), "bolt_amber.png");
        save(paintMirrorEnvironment(), "mirror_env.png");
        save(paintSkyBackground(), "bg_sky.png");
        save(paintHillsBackground(), "bg_hills.png");
        save(paintCavernBackground(), "bg_caverns.png");
        save(paintWorkshopBackground(), "bg_workshop.png");
        save(paintCrystalBackground(), "bg_crystal.png");
        save(paintFurnaceBackground(), "bg_furnace.png");
        save(paintNightBackground(), "bg_night.png");
    } catch (const std::exception& e) {
        // Exit code 1 marks a runtime failure, separate from the usage error's 2.
        std::cerr << "bw_texgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
