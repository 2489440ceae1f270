// A grid of equal cells on one image, written as PNG. Cells are filled from
// raw RGB pixels (rendered meshes) or from image files (scaled to fit).
#pragma once

#include <OgreImage.h>

#include <string>

namespace bwgallery {

class ContactSheet {
public:
    ContactSheet(int columns, int rows, int cellWidth, int cellHeight);

    // Copies a cellWidth x cellHeight RGB picture into cell `index`.
    void putPixels(int index, const Ogre::uchar* rgb);
    // Loads an image file and fits it into cell `index`, keeping its aspect;
    // throws with the file name when it cannot be read.
    void putImageFile(int index, const std::string& path);
    // Writes a caption into the lower left corner of cell `index`, each font
    // pixel `scale` pixels wide.
    void label(int index, const std::string& text, int scale = 2);
    void save(const std::string& path);

    int cellWidth() const { return mCellWidth; }
    int cellHeight() const { return mCellHeight; }

private:
    void cellOrigin(int index, int& x, int& y) const;

    int mColumns, mRows, mCellWidth, mCellHeight;
    Ogre::Image mSheet;
};

}  // namespace bwgallery
