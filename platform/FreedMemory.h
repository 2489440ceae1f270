// The heap keeps the pages of what the game frees (a level left, the editor
// closed) resident unless they lie at its very top, so a long session's
// resident memory rose with every level and editor session it went through
// while what was in use did not. Giving the freed pages back after a screen
// is closed keeps the game's footprint at what it really uses.
#pragma once

namespace FreedMemory {

// Hands the heap's free pages back to the system and returns by how much the
// resident memory fell, in KiB (0 where the allocator cannot give pages back,
// as under a sanitizer's allocator, or when nothing was free).
long giveBack();

// The process's resident memory in KiB, or -1 when it cannot be read.
long residentKiB();

}  // namespace FreedMemory
