/*
 * Keeps the process's one headless GUI system, started on first use with its log named by process
 * id, and drives it as a user would: find walks the window tree from the root by exact name, and
 * click presses and releases the left button at a window's centre through the default context.
 */
#include "support/NullGui.h"

#include <unistd.h>

#include "BuildPaths.h"
#include "platform/HeadlessGui.h"

namespace bwtest {

NullGui& NullGui::instance() {
    static NullGui* instance = new NullGui();
    return *instance;
}

NullGui::NullGui()
    : mSystem(&HeadlessGui::start(
          std::string(BW_BINARY_DIR) + "/test-logs/cegui-" + std::to_string(::getpid()) + ".log",
          HeadlessGui::searchFolders(BW_MEDIA_DIR, BW_CEGUI_DATA_DIR))) {}

CEGUI::Window* NullGui::find(const std::string& name) {
    return find(context().getRootWindow(), name);
}

CEGUI::Window* NullGui::find(CEGUI::Window* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (size_t i = 0; i < root->getChildCount(); ++i) {
        // Depth first, children in index order, so when names repeat the first found in that order
        // wins.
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
    HeadlessGui::loadGameSkin();
}

}  // namespace bwtest
