#include "platform/HeadlessGui.h"

#include <CEGUI/CEGUI.h>
#include <CEGUI/RendererModules/Null/Renderer.h>

#include <filesystem>

namespace {

// Finds a file in the first folder of a list that has it, whatever resource
// group is asked for, like one OGRE resource group over many folders.
class SearchPathResourceProvider : public CEGUI::DefaultResourceProvider {
public:
    explicit SearchPathResourceProvider(std::vector<std::string> folders)
        : folders(std::move(folders)) {}

    void loadRawDataContainer(const CEGUI::String& filename, CEGUI::RawDataContainer& output,
                              const CEGUI::String& resourceGroup) override {
        const std::string name = filename.c_str();
        for (const std::string& folder : folders) {
            const std::string path = folder + "/" + name;
            if (std::filesystem::is_regular_file(path)) {
                CEGUI::DefaultResourceProvider::loadRawDataContainer(path, output, "");
                return;
            }
        }
        // Let the library report the missing file in its own words.
        CEGUI::DefaultResourceProvider::loadRawDataContainer(filename, output, resourceGroup);
    }

private:
    std::vector<std::string> folders;
};

CEGUI::System* gSystem = nullptr;

}  // namespace

namespace HeadlessGui {

CEGUI::System& start(const std::string& logFile, const std::vector<std::string>& folders) {
    if (gSystem) return *gSystem;
    std::filesystem::create_directories(std::filesystem::path(logFile).parent_path());
    auto* logger = new CEGUI::DefaultLogger();
    logger->setLogFilename(logFile);
    auto* provider = new SearchPathResourceProvider(folders);
    CEGUI::NullRenderer& renderer = CEGUI::NullRenderer::create();
    gSystem = &CEGUI::System::create(renderer, provider);
    gSystem->notifyDisplaySizeChanged(CEGUI::Sizef(ScreenWidth, ScreenHeight));
    // The cursor keeps the area it had at start (an empty screen) until told.
    gSystem->getDefaultGUIContext().getMouseCursor().setConstraintArea(nullptr);
    return *gSystem;
}

CEGUI::System* get() {
    return gSystem;
}

std::vector<std::string> searchFolders(const std::string& mediaDir, const std::string& ceguiDir) {
    return {mediaDir + "/gui",     mediaDir + "/fonts",      mediaDir,
            ceguiDir + "/schemes", ceguiDir + "/imagesets",  ceguiDir + "/looknfeel",
            ceguiDir + "/fonts",   ceguiDir + "/xml_schemas"};
}

void loadGameSkin() {
    CEGUI::SchemeManager& schemes = CEGUI::SchemeManager::getSingleton();
    if (!schemes.isDefined("TaharezLookSkin")) schemes.createFromFile("TaharezLookSkin.scheme");
}

}  // namespace HeadlessGui
