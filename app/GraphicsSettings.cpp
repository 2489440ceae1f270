/*
 * Reads graphics.cfg into GraphicsSettings and turns the shadow setting into an engine technique.
 * loadGraphicsSettings checks the file and passes the stream to parseGraphicsSettings, which
 * records one message per unusable line and goes on. effectiveShadows resolves Automatic using
 * isSoftwareRenderer, and shadowTechniqueFor maps the result. shadowSettingName is both the
 * accepted spelling and the log text.
 */
#include "app/GraphicsSettings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <istream>

namespace {

std::string trimmed(const std::string& text) {
    // The carriage return is trimmed so that files with CRLF line ends parse the same.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool parseShadows(const std::string& value, ShadowSetting& setting) {
    for (ShadowSetting candidate : {ShadowSetting::Automatic, ShadowSetting::Full,
                                    ShadowSetting::Simple, ShadowSetting::Off}) {
        // The value is lowered first, so "Simple" and "SIMPLE" both match "simple".
        if (lowered(value) == shadowSettingName(candidate)) {
            setting = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

GraphicsSettings parseGraphicsSettings(std::istream& in, const std::string& fileName,
                                       std::vector<std::string>& problems) {
    GraphicsSettings settings;
    std::string line;
    // Lines are counted from 1, blank and comment lines included, so messages point at the real
    // line.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = fileName + " line " + std::to_string(number) + ": ";
        // Everything from the first "#" on is dropped before trimming: "  Shadows = off  # fast"
        // gives "Shadows = off".
        const std::string text = trimmed(line.substr(0, line.find('#')));
        if (text.empty()) continue;
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            problems.push_back(where + "\"" + text + "\" is not \"name = value\"");
            continue;
        }
        const std::string name = trimmed(text.substr(0, equals));
        const std::string value = trimmed(text.substr(equals + 1));
        // Only the first "=" splits, so in "shadows = a=b" the value is "a=b", which is refused
        // below.
        if (lowered(name) != "shadows") {
            problems.push_back(where + "there is no setting \"" + name + "\"");
        } else if (!parseShadows(value, settings.shadows)) {
            problems.push_back(where + "Shadows is automatic, full, simple or off, not \"" + value +
                               "\"");
        }
    }
    return settings;
}

GraphicsSettings loadGraphicsSettings(const std::string& path, std::vector<std::string>& problems) {
    // No file is the usual case; one that is there but cannot be read is told.
    std::error_code error;
    // An error inside exists also yields false, which gives the defaults silently.
    if (!std::filesystem::exists(path, error)) return GraphicsSettings();
    std::ifstream in(path);
    // is_regular_file also turns away a path that opens but is not a plain file, such as a folder.
    if (!in || !std::filesystem::is_regular_file(path, error)) {
        problems.push_back(path + " cannot be read; the default graphics apply");
        return GraphicsSettings();
    }
    return parseGraphicsSettings(in, path, problems);
}

const char* shadowSettingName(ShadowSetting setting) {
    switch (setting) {
        case ShadowSetting::Automatic:
            return "automatic";
        case ShadowSetting::Full:
            return "full";
        case ShadowSetting::Simple:
            return "simple";
        case ShadowSetting::Off:
            return "off";
    }
    return "";
}

bool isSoftwareRenderer(const std::string& deviceName) {
    const std::string name = lowered(deviceName);
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

ShadowSetting effectiveShadows(ShadowSetting setting, bool softwareRenderer) {
    // For example, Automatic on "llvmpipe (...)" becomes Off, while Full stays Full on any device.
    if (setting != ShadowSetting::Automatic) return setting;
    return softwareRenderer ? ShadowSetting::Off : ShadowSetting::Full;
}

Ogre::ShadowTechnique shadowTechniqueFor(ShadowSetting effective) {
    switch (effective) {
        case ShadowSetting::Full:
        // Automatic is mapped like Full for a caller that passes an unresolved setting.
        case ShadowSetting::Automatic:
            return Ogre::SHADOWTYPE_STENCIL_ADDITIVE;
        case ShadowSetting::Simple:
            return Ogre::SHADOWTYPE_TEXTURE_MODULATIVE;
        case ShadowSetting::Off:
            return Ogre::SHADOWTYPE_NONE;
    }
    return Ogre::SHADOWTYPE_NONE;
}
