// The player's graphics settings, read from "graphics.cfg" in the data folder
// when it is there (the game never writes it). One setting per line, "#"
// starts a comment:
//
//   Shadows = automatic      # automatic, full, simple or off
//
// Full shadows are stencil shadows, sharp and exact; simple ones are drawn
// from a shadow texture, softer and several times cheaper; off draws none.
// Automatic gives full shadows on graphics hardware and none where the
// pictures are drawn in software (a virtual machine, a remote display),
// where stencil shadows alone would halve the frame rate.
#pragma once

#include <OgreCommon.h>

#include <iosfwd>
#include <string>
#include <vector>

enum class ShadowSetting { Automatic, Full, Simple, Off };

struct GraphicsSettings {
    ShadowSetting shadows = ShadowSetting::Automatic;
};

// Reads the settings; each line it cannot use is skipped and told in
// problems ("graphics.cfg line 3: ..."), the rest still applies.
GraphicsSettings parseGraphicsSettings(std::istream& in, const std::string& fileName,
                                       std::vector<std::string>& problems);
// The settings in the file at path; the defaults when there is none. A file
// that cannot be read is a problem, not an error.
GraphicsSettings loadGraphicsSettings(const std::string& path, std::vector<std::string>& problems);

const char* shadowSettingName(ShadowSetting setting);
// Whether the graphics device named (the render system's device name, such
// as "llvmpipe (LLVM 15.0.6, 256 bits)") draws in software.
bool isSoftwareRenderer(const std::string& deviceName);
// What the level scenes use for the setting on that device.
ShadowSetting effectiveShadows(ShadowSetting setting, bool softwareRenderer);
Ogre::ShadowTechnique shadowTechniqueFor(ShadowSetting effective);
