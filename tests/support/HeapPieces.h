// Much memory in small pieces, written to so that its pages are resident:
// what a level or an editor session leaves in the heap. Whether the freed
// pieces go back to the system is what the tests of giving memory back ask.
#pragma once

#include <cstring>
#include <memory>
#include <vector>

namespace bwtest {

inline std::vector<std::unique_ptr<char[]>> heapPieces(std::size_t count, std::size_t size) {
    std::vector<std::unique_ptr<char[]>> pieces;
    pieces.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        pieces.emplace_back(new char[size]);
        std::memset(pieces.back().get(), 1, size);
    }
    return pieces;
}

}  // namespace bwtest
