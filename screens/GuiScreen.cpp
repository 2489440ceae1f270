#include "screens/GuiScreen.h"

#include <CEGUI/CEGUI.h>

#include <map>

const char* const GuiScreen::DefaultFont = "Corinthian-12";
const char* const GuiScreen::DefaultCursor = "TaharezLook/MouseArrow";

namespace {

// Image names are global in the GUI library and several screens use the same
// picture under the same name (a screen can also be open twice, for example
// two game-over screens in quick succession), so images are counted by user.
struct ImageUse {
    int users = 0;
    bool loadedByScreens = false;
};

std::map<std::string, ImageUse>& imageUses() {
    static std::map<std::string, ImageUse> uses;
    return uses;
}

CEGUI::USize toSize(GuiScreen::Rel size) {
    return CEGUI::USize(CEGUI::UDim(size.x, 0), CEGUI::UDim(size.y, 0));
}

CEGUI::UVector2 toPosition(GuiScreen::Rel position) {
    return CEGUI::UVector2(CEGUI::UDim(position.x, 0), CEGUI::UDim(position.y, 0));
}

}  // namespace

GuiScreen::GuiScreen(StateContext& context) : MenuScreen(context) {}

CEGUI::String GuiScreen::guiText(const std::string& utf8) {
    return CEGUI::String(reinterpret_cast<const CEGUI::utf8*>(utf8.c_str()));
}

CEGUI::String GuiScreen::pictureTextureName(const std::string& fileName) {
    return "GuiScreen/picture/" + guiText(fileName);
}

GuiScreen::~GuiScreen() {
    if (!hasGui()) return;
    if (sheet) {
        CEGUI::GUIContext* gui = guiContext();
        if (gui->getRootWindow() == sheet) gui->setRootWindow(nullptr);
        CEGUI::WindowManager::getSingleton().destroyWindow(sheet);
        // Windows are destroyed lazily; images must outlive every window that draws them.
        CEGUI::WindowManager::getSingleton().cleanDeadPool();
    }
    CEGUI::ImageManager& imageManager = CEGUI::ImageManager::getSingleton();
    for (const std::string& name : images) {
        auto use = imageUses().find(name);
        if (use == imageUses().end() || --use->second.users > 0) continue;
        const bool ours = use->second.loadedByScreens;
        imageUses().erase(use);
        if (!ours) continue;
        // The texture stays for the next screen showing that picture.
        if (imageManager.isDefined(name)) imageManager.destroy(name);
    }
}

bool GuiScreen::frameStarted(const Ogre::FrameEvent& evt) {
    restoreGui();
    return MenuScreen::frameStarted(evt);
}

void GuiScreen::createSheet(const std::string& name) {
    if (!hasGui()) return;
    sheet = CEGUI::WindowManager::getSingleton().createWindow("DefaultGUISheet", name);
    sheet->setArea(
        CEGUI::URect(CEGUI::UDim(0, 0), CEGUI::UDim(0, 0), CEGUI::UDim(1, 0), CEGUI::UDim(1, 0)));
    guiContext()->setRootWindow(sheet);
    applyFont();
    if (!cursorShown) removeCursor();
}

namespace {

// The texture of a picture file, loaded once for the rest of the game. The
// GUI library keeps a copy of the pixels of every texture it loads from a
// file, even after the texture is destroyed, so a screen opened again and
// again must not load its pictures again: that grew the game by a few MB each
// time a menu screen opened. Screens share one texture per file.
CEGUI::Texture& pictureTexture(CEGUI::Renderer& renderer, const std::string& fileName) {
    const CEGUI::String name = GuiScreen::pictureTextureName(fileName);
    if (renderer.isTextureDefined(name)) return renderer.getTexture(name);
    return renderer.createTexture(name, GuiScreen::guiText(fileName),
                                  CEGUI::ImageManager::getImagesetDefaultResourceGroup());
}

}  // namespace

void GuiScreen::addImage(const std::string& imageName, const std::string& fileName) {
    if (!hasGui()) return;
    ImageUse& use = imageUses()[imageName];
    if (use.users == 0) {
        CEGUI::ImageManager& imageManager = CEGUI::ImageManager::getSingleton();
        use.loadedByScreens = !imageManager.isDefined(imageName);
        if (use.loadedByScreens) {
            try {
                // As the image manager's addFromImageFile, on the kept texture.
                CEGUI::Texture& texture =
                    pictureTexture(*context.guiSystem->getRenderer(), fileName);
                CEGUI::BasicImage& image =
                    static_cast<CEGUI::BasicImage&>(imageManager.create("BasicImage", imageName));
                image.setTexture(&texture);
                image.setArea(CEGUI::Rectf(CEGUI::Vector2f(0, 0), texture.getOriginalDataSize()));
                image.setAutoScaled(CEGUI::ASM_Disabled);
            } catch (...) {
                imageUses().erase(imageName);
                throw;
            }
        }
    }
    ++use.users;
    images.push_back(imageName);
}

CEGUI::Window* GuiScreen::addWindow(const std::string& type, const std::string& name, Rel size,
                                    Rel position) {
    if (!sheet) return nullptr;
    CEGUI::Window* window = CEGUI::WindowManager::getSingleton().createWindow(type, name);
    window->setAlwaysOnTop(false);
    window->setSize(toSize(size));
    window->setPosition(toPosition(position));
    sheet->addChild(window);
    return window;
}

CEGUI::Window* GuiScreen::addImageWindow(const std::string& name, const std::string& imageName,
                                         Rel size, Rel position) {
    CEGUI::Window* window = addWindow("TaharezLook/StaticImage", name, size, position);
    if (!window) return nullptr;
    window->setProperty("Image", imageName);
    // A click on a picture must not bring it to the front: the screen's
    // background would then cover its buttons, and the screen would show
    // nothing but the picture and answer no click.
    window->setRiseOnClickEnabled(false);
    window->setProperty("FrameEnabled", "false");
    // Titles are drawn on a clear ground; the skin's backdrop is a black box.
    window->setProperty("BackgroundEnabled", "false");
    return window;
}

CEGUI::Window* GuiScreen::addImageButton(const std::string& name, const std::string& normalImage,
                                         const std::string& hoverImage,
                                         const std::string& pushedImage, Rel size, Rel position,
                                         const CEGUI::Event::Subscriber& onClicked) {
    CEGUI::Window* button = addWindow("TaharezLook/ImageButton", name, size, position);
    if (!button) return nullptr;
    button->setProperty("NormalImage", normalImage);
    button->setProperty("HoverImage", hoverImage);
    button->setProperty("PushedImage", pushedImage);
    button->subscribeEvent(CEGUI::PushButton::EventClicked, onClicked);
    return button;
}

CEGUI::Window* GuiScreen::addStaticText(const std::string& name, const std::string& text, Rel size,
                                        Rel position, bool alwaysOnTop) {
    CEGUI::Window* window = addWindow("TaharezLook/StaticText", name, size, position);
    if (!window) return nullptr;
    window->setAlwaysOnTop(alwaysOnTop);
    window->setRiseOnClickEnabled(false);
    window->setText(guiText(text));
    window->setProperty("FrameEnabled", "false");
    // The skin would draw a black box behind every text.
    window->setProperty("BackgroundEnabled", "false");
    return window;
}

void GuiScreen::restoreGui() {
    if (!sheet) return;
    CEGUI::GUIContext* gui = guiContext();
    if (!sheet->isVisible()) sheet->show();
    if (gui->getRootWindow() != sheet) gui->setRootWindow(sheet);
    applyFont();
    if (cursorShown) {
        CEGUI::MouseCursor& cursor = gui->getMouseCursor();
        if (!cursor.getDefaultImage()) cursor.setDefaultImage(DefaultCursor);
        cursor.show();
    } else {
        removeCursor();
    }
    refreshMouse();
}

void GuiScreen::applyFont() {
    if (CEGUI::FontManager::getSingleton().isDefined(screenFont)) {
        guiContext()->setDefaultFont(screenFont);
    }
}

void GuiScreen::removeCursor() {
    CEGUI::MouseCursor& cursor = guiContext()->getMouseCursor();
    cursor.setDefaultImage(static_cast<const CEGUI::Image*>(nullptr));
    cursor.hide();
}

void GuiScreen::hideGui() {
    if (!sheet) return;
    sheet->hide();
    guiContext()->getMouseCursor().setDefaultImage(static_cast<const CEGUI::Image*>(nullptr));
}

void GuiScreen::refreshMouse() {
    if (CEGUI::GUIContext* gui = guiContext()) gui->injectMouseMove(0, 0);
}
