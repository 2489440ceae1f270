// The surfaces a level's stone blocks ("ground" and "block" lines) may be
// made of: materials of tools/media/materials/level.material that tile like
// the limestone one (one texture repeat per 8 units).
#pragma once

#include <string>
#include <vector>

#include "model/IRepresentation.h"
#include "model/LevelScript.h"

namespace groundmaterials {

// The limestone is what a block is made of when its line names no material.
inline const std::string Default = "Stones_Limestone";

inline const std::vector<std::string>& all() {
    static const std::vector<std::string> names = {Default, "Stones_Slate", "Stones_Brick",
                                                   "Metal_Plate"};
    return names;
}

// Gives the block the material named by the optional word at `index`; an
// unknown name fails the line, listing the known ones. Without the word the
// block keeps its mesh's own limestone.
inline void apply(const LevelScriptLine& line, std::size_t index, IRepresentation& look) {
    if (line.wordCount() <= index) return;
    look.setMaterialName(line.oneOf(index, all()));
}

}  // namespace groundmaterials
