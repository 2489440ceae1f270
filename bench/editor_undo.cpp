// The cost of the editor's undo on a big level: a level of 1,000 blocks is
// opened in the real editor (headless, the GUI on its Null renderer), one
// block is dragged 200 times (one undo step each), then every step is undone
// and redone with the keys. Prints the milliseconds of one drag with its
// step, of one undo and of one redo (medians), and the memory one step keeps
// (growth of the heap in use over the 200 drags, per step). One figure a line,
// as `name value unit`. Runs in a throw-away data folder.
#include <OIS.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editor/LevelEditor.h"
#include "model/IRepresentation.h"
#include "model/Level.h"
#include "model/LevelElement.h"

namespace {

using Clock = std::chrono::steady_clock;

const int blocks = 1000;
const int steps = 200;

// Bytes the heap has handed out and not had back.
double heapBytesInUse() {
    return static_cast<double>(mallinfo2().uordblks);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class UndoBench : public bwtest::EditorTest {
public:
    void TestBody() override {}
    void start() { SetUp(); }
    void stop() { TearDown(); }

    void measure() {
        Level level;
        level.setFilename("big.level");
        for (int i = 0; i < blocks; ++i) {
            level.addElement(
                makeBlock("Block" + std::to_string(i),
                          Ogre::Vector3(-400.0f + 40 * (i % 20), -300.0f + 40 * (i / 20), 0)));
        }
        level.addElement(makeBlock("Dragged", Ogre::Vector3::ZERO));
        saveLevel(level);
        LevelEditor& editor = openEditor("big.level");
        LevelElement& dragged = editor.getLevel().getElement("Dragged");

        std::vector<double> dragMs, undoMs, redoMs;
        const double before = heapBytesInUse();
        for (int i = 0; i < steps; ++i) {
            const Ogre::Vector2 at = screenOf(dragged);
            // Ten steps right, then to and fro, so that it stays in view.
            const float dx = i < 10 || i % 2 == 0 ? 40.0f : -40.0f;
            const Clock::time_point start = Clock::now();
            dragFromTo(at.x, at.y, at.x + dx, at.y);
            dragMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        const double after = heapBytesInUse();
        const float dragged200 = dragged.getRepresentation()->getPosition().x;
        for (int i = 0; i < steps; ++i) {
            const Clock::time_point start = Clock::now();
            ctrlTap(OIS::KC_Z);
            undoMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        const float undone =
            editor.getLevel().getElement("Dragged").getRepresentation()->getPosition().x;
        for (int i = 0; i < steps; ++i) {
            const Clock::time_point start = Clock::now();
            ctrlTap(OIS::KC_Y);
            redoMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::printf("undo_%d_elements %zu count\n", blocks, editor.getLevel().getElements().size());
        std::printf("undo_%d_drag_with_step_median %.4f ms\n", blocks, median(dragMs));
        std::printf("undo_%d_undo_median %.4f ms\n", blocks, median(undoMs));
        std::printf("undo_%d_redo_median %.4f ms\n", blocks, median(redoMs));
        std::printf("undo_%d_memory_per_step %.1f KB\n", blocks, (after - before) / steps / 1024);
        // Checks that the steps were made and taken back: the block's x after
        // the drags, after undoing them all and after redoing them all.
        std::printf("undo_%d_x_after_drags %.1f units\n", blocks, dragged200);
        std::printf("undo_%d_x_after_undo %.1f units\n", blocks, undone);
        std::printf("undo_%d_x_after_redo %.1f units\n", blocks,
                    editor.getLevel().getElement("Dragged").getRepresentation()->getPosition().x);
    }
};

}  // namespace

int main() {
    char folder[] = "/tmp/bw-undo-bench-XXXXXX";
    if (!mkdtemp(folder)) return 1;
    setenv("XDG_DATA_HOME", folder, 1);
    {
        UndoBench bench;
        bench.start();
        bench.measure();
        bench.stop();
    }
    std::system((std::string("rm -rf ") + folder).c_str());
    return 0;
}
