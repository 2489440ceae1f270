/*
 * Looks a character up in fixed glyph tables. Letters and digits are found by their offset from
 * 'a' or '0', and three punctuation marks ('.', '_' and '-') by literal patterns. Anything else
 * returns null, so the caller can skip it.
 */
#include "tools/gallery/PixelFont.h"

#include <cctype>

namespace bwgallery {

const char* glyphRows(char c) {
    static const char* const kLetters[26] = {
        ".X.X.XXXXX.XX.X", "XX.X.XXX.X.XXX.", ".XXX..X..X...XX", "XX.X.XX.XX.XXX.",
        "XXXX..XX.X..XXX", "XXXX..XX.X..X..", ".XXX..X.XX.X.XX", "X.XX.XXXXX.XX.X",
        "XXX.X..X..X.XXX", "..X..X..XX.X.X.", "X.XX.XXX.X.XX.X", "X..X..X..X..XXX",
        "X.XXXXXXXX.XX.X", "XX.X.XX.XX.XX.X", ".X.X.XX.XX.X.X.", "XX.X.XXX.X..X..",
        ".X.X.XX.XXX..XX", "XX.X.XXX.X.XX.X", ".XXX...X...XXX.", "XXX.X..X..X..X.",
        "X.XX.XX.XX.XXXX", "X.XX.XX.XX.X.X.", "X.XX.XXXXXXXX.X", "X.XX.X.X.X.XX.X",
        "X.XX.X.X..X..X.", "XXX..X.X.X..XXX"};
    static const char* const kDigits[10] = {"XXXX.XX.XX.XXXX", ".X.XX..X..X.XXX", "XX...X.X.X..XXX",
                                            "XX...X.X...XXX.", "X.XX.XXXX..X..X", "XXXX..XX...XXX.",
                                            ".XXX..XXXX.XXXX", "XXX..X.X..X..X.", "XXXX.XXXXX.XXXX",
                                            "XXXX.XXXX..XXX."};
    // The cast to unsigned char keeps bytes above 127 valid for isalpha and tolower. Upper and
    // lower case share one entry: 'C' and 'c' both give index 2.
    if (std::isalpha(static_cast<unsigned char>(c))) {
        return kLetters[std::tolower(static_cast<unsigned char>(c)) - 'a'];
    }
    // Digits index kDigits by their distance from '0', so '7' picks entry 7.
    if (c >= '0' && c <= '9') return kDigits[c - '0'];
    if (c == '.') return "...........X...";
    if (c == '_') return "............XXX";
    if (c == '-') return "......XXX......";
    // Space and every other character the tables do not cover fall through to here.
    return nullptr;
}

}  // namespace bwgallery
