// A tiny 3x5 pixel font for the captions of contact sheet cells: letters
// (upper case shapes for either case), digits, '.' and '_'.
#pragma once

namespace bwgallery {

// Five rows of three characters each, 'X' for a lit pixel; null for a
// character the font does not have.
const char* glyphRows(char c);

}  // namespace bwgallery
