/*
 * Builds one RGB image made of a columns by rows grid of equal cells and saves it through Ogre's
 * image codecs. The constructor paints the whole image with a checkerboard. putPixels copies raw
 * rows into a cell, putImageFile loads an image, scales it and alpha-blends it over the cell, and
 * label draws a dark band with block-font text in the cell's lower left. Each cell operation first
 * goes through cellOrigin, which throws for an index outside the grid before any pixel is touched.
 * Later calls paint over earlier ones.
 */
#include "tools/gallery/ContactSheet.h"

#include <OgreColourValue.h>
#include <OgreDataStream.h>
#include <OgreException.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "tools/gallery/PixelFont.h"

namespace bwgallery {

// The image is 3 bytes per pixel with rows packed, and every offset calculation below relies on
// that layout.
ContactSheet::ContactSheet(int columns, int rows, int cellWidth, int cellHeight)
    : mColumns(columns), mRows(rows), mCellWidth(cellWidth), mCellHeight(cellHeight) {
    mSheet.create(Ogre::PF_BYTE_RGB, Ogre::uint32(columns * cellWidth),
                  Ogre::uint32(rows * cellHeight));
    // A dark checkerboard, so transparent parts of images stay visible.
    Ogre::uchar* data = mSheet.getData();
    const int width = columns * cellWidth, height = rows * cellHeight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Squares of 8 by 8 pixels alternate between the greys 52 and 40: pixel (9,0) lies in
            // square (1,0), whose odd sum gives 40. The third byte is 8 brighter.
            const Ogre::uchar v = ((x / 8 + y / 8) % 2) ? 40 : 52;
            Ogre::uchar* p = data + (size_t(y) * width + x) * 3;
            p[0] = v;
            p[1] = v;
            p[2] = Ogre::uchar(v + 8);
        }
    }
}

// Cells are numbered row by row: with 4 columns of 100 by 80 pixels, index 5 is column 1, row 1,
// with its origin at (100,80).
void ContactSheet::cellOrigin(int index, int& x, int& y) const {
    if (index < 0 || index >= mColumns * mRows) throw std::out_of_range("contact sheet cell");
    x = (index % mColumns) * mCellWidth;
    y = (index / mColumns) * mCellHeight;
}

// rgb must hold cellWidth × cellHeight × 3 bytes with rows packed, and each row is copied to the
// sheet row at the cell's offset.
void ContactSheet::putPixels(int index, const Ogre::uchar* rgb) {
    int x0, y0;
    cellOrigin(index, x0, y0);
    const int width = mColumns * mCellWidth;
    Ogre::uchar* data = mSheet.getData();
    for (int y = 0; y < mCellHeight; ++y) {
        std::copy(rgb + size_t(y) * mCellWidth * 3, rgb + size_t(y + 1) * mCellWidth * 3,
                  data + (size_t(y0 + y) * width + x0) * 3);
    }
}

void ContactSheet::putImageFile(int index, const std::string& path) {
    int x0, y0;
    cellOrigin(index, x0, y0);
    // The file stream belongs to the shared_ptr and is given to Ogre's data stream with
    // freeOnClose false, so the data stream does not delete it.
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*file) throw std::runtime_error("cannot open image '" + path + "'");
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(path, file.get(), false));
    // The codec is chosen by the text after the last dot; for a path without a dot, the whole path
    // is used.
    const std::string ext = path.substr(path.find_last_of('.') + 1);
    Ogre::Image image;
    try {
        image.load(stream, ext);
    } catch (const Ogre::Exception& e) {
        throw std::runtime_error("cannot read image '" + path + "': " + e.getDescription());
    }
    // Fit into the cell with a small margin, keeping the aspect.
    const float scale = std::min(float(mCellWidth - 8) / float(image.getWidth()),
                                 float(mCellHeight - 8) / float(image.getHeight()));
    const int w = std::max(1, int(image.getWidth() * scale));
    const int h = std::max(1, int(image.getHeight() * scale));
    image.resize(Ogre::ushort(w), Ogre::ushort(h));
    const int ox = x0 + (mCellWidth - w) / 2, oy = y0 + (mCellHeight - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
            Ogre::ColourValue under = mSheet.getColourAt(size_t(ox + x), size_t(oy + y), 0);
            // Mixes the image over the sheet by the image's alpha, then sets alpha to 1 because
            // the sheet has no alpha channel.
            under = under * (1 - c.a) + c * c.a;
            under.a = 1;
            mSheet.setColourAt(under, size_t(ox + x), size_t(oy + y), 0);
        }
    }
}

// Each character takes 4 × scale pixels across (a 3-pixel glyph and a gap) and 5 × scale down. put
// clips every write to the cell, so a long caption is cut off at the cell's edge. With scale 2 the
// advance is 8, the padding 4 and the band 18 rows high.
void ContactSheet::label(int index, const std::string& text, int scale) {
    int x0, y0;
    cellOrigin(index, x0, y0);
    scale = std::max(1, scale);
    const int advance = 4 * scale, height = 5 * scale, pad = 2 * scale;
    const int width = mColumns * mCellWidth;
    Ogre::uchar* data = mSheet.getData();
    auto put = [&](int x, int y, Ogre::uchar v) {
        if (x < x0 || x >= x0 + mCellWidth || y < y0 || y >= y0 + mCellHeight) return;
        Ogre::uchar* p = data + (size_t(y) * width + x) * 3;
        p[0] = p[1] = p[2] = v;
    };
    // A dark band behind the text keeps it readable on any picture.
    const int bandTop = y0 + mCellHeight - height - 2 * pad;
    for (int y = bandTop; y < y0 + mCellHeight; ++y) {
        for (int x = x0; x < x0 + int(text.size()) * advance + 2 * pad; ++x) put(x, y, 20);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // Reads 5 rows of 3 marks each, where 'X' is lit. A character without a glyph still takes
        // its space in the band.
        const char* rows = glyphRows(text[i]);
        if (!rows) continue;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (rows[r * 3 + c] != 'X') continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        put(x0 + pad + int(i) * advance + c * scale + dx,
                            bandTop + pad + r * scale + dy, 235);
                    }
                }
            }
        }
    }
}

void ContactSheet::save(const std::string& path) {
    mSheet.save(path);
}

}  // namespace bwgallery
