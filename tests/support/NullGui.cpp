#include "support/NullGui.h"

#include <CEGUI/RendererModules/Null/Renderer.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "BuildPaths.h"

namespace bwtest {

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

NullGui* gInstance = nullptr;
CEGUI::NullRenderer* gRenderer = nullptr;
SearchPathResourceProvider* gProvider = nullptr;

}  // namespace

struct NullGuiDeleter {
    static void destroy() {
        // By the time exit handlers run, the GUI's window-renderer module may
        // already be unloaded, and tearing the schemes down then crashes.
        // The process is ending: leave the GUI to the operating system.
        gInstance = nullptr;
    }
};

NullGui& NullGui::instance() {
    if (!gInstance) {
        gInstance = new NullGui();
        std::atexit(&NullGuiDeleter::destroy);
    }
    return *gInstance;
}

NullGui::NullGui() {
    const std::string logDir = std::string(BW_BINARY_DIR) + "/test-logs";
    std::filesystem::create_directories(logDir);
    auto* logger = new CEGUI::DefaultLogger();
    logger->setLogFilename(logDir + "/cegui-" + std::to_string(::getpid()) + ".log");

    const std::string media = BW_MEDIA_DIR;
    const std::string cegui = BW_CEGUI_DATA_DIR;
    gProvider = new SearchPathResourceProvider(
        {media + "/gui", media + "/fonts", media, cegui + "/schemes", cegui + "/imagesets",
         cegui + "/looknfeel", cegui + "/fonts", cegui + "/xml_schemas"});
    gRenderer = &CEGUI::NullRenderer::create();
    mSystem = &CEGUI::System::create(*gRenderer, gProvider);
    mSystem->notifyDisplaySizeChanged(CEGUI::Sizef(ScreenWidth, ScreenHeight));
    // The cursor keeps the area it had at start (an empty screen) until told.
    context().getMouseCursor().setConstraintArea(nullptr);
}

NullGui::~NullGui() {
    CEGUI::System::destroy();
    CEGUI::NullRenderer::destroy(*gRenderer);
    delete gProvider;
    delete CEGUI::Logger::getSingletonPtr();
}

CEGUI::Window* NullGui::find(const std::string& name) {
    return find(context().getRootWindow(), name);
}

CEGUI::Window* NullGui::find(CEGUI::Window* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (size_t i = 0; i < root->getChildCount(); ++i) {
        if (CEGUI::Window* found = find(root->getChildAtIdx(i), name)) return found;
    }
    return nullptr;
}

CEGUI::Vector2f NullGui::centreOf(CEGUI::Window* window) {
    const CEGUI::Rectf area = window->getUnclippedOuterRect().get();
    return CEGUI::Vector2f((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
}

void NullGui::click(CEGUI::Window* window) {
    const CEGUI::Vector2f centre = centreOf(window);
    context().injectMousePosition(centre.d_x, centre.d_y);
    context().injectMouseButtonDown(CEGUI::LeftButton);
    context().injectMouseButtonUp(CEGUI::LeftButton);
}

void NullGui::loadGameSkin() {
    CEGUI::SchemeManager& schemes = CEGUI::SchemeManager::getSingleton();
    if (!schemes.isDefined("TaharezLookSkin")) schemes.createFromFile("TaharezLookSkin.scheme");
}

}  // namespace bwtest
