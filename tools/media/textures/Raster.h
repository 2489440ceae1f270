// A small floating-point RGB canvas with the drawing and noise tools the
// texture painters use. Everything is deterministic: noise comes from an
// integer hash of the lattice point and a seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bwmedia {

struct Colour {
    float r = 0, g = 0, b = 0;
    Colour operator*(float f) const { return {r * f, g * f, b * f}; }
    Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Colour operator*(const Colour& o) const { return {r * o.r, g * o.g, b * o.b}; }
};

// Mixes a and b: t = 0 gives a, t = 1 gives b.
Colour mix(const Colour& a, const Colour& b, float t);
// A colour from 0-255 components.
Colour rgb(int r, int g, int b);

class Raster {
public:
    Raster(int width, int height, const Colour& fill = Colour());

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Pixel access; coordinates wrap around, so tileable painting is easy.
    Colour& at(int x, int y);
    const Colour& at(int x, int y) const;
    // Mixes c into the pixel with weight alpha.
    void blend(int x, int y, const Colour& c, float alpha);
    // A soft-edged disc (edge in pixels of fade).
    void disc(float cx, float cy, float radius, const Colour& c, float alpha, float edge = 1.0f);
    void rect(int x0, int y0, int x1, int y1, const Colour& c, float alpha = 1.0f);

    // Writes an 8-bit RGB PNG through the engine's image codec.
    void save(const std::string& path) const;

private:
    int mWidth, mHeight;
    std::vector<Colour> mPixels;
};

// Value noise in [0, 1] on a lattice that repeats every `period` cells
// (period 0: no repeat).
float valueNoise(float x, float y, int period, std::uint32_t seed);
// Fractal sum of value noise, octaves doubling in frequency; in [0, 1].
float fbm(float x, float y, int octaves, int period, std::uint32_t seed);
// A hash of integers to [0, 1).
float hash01(int x, int y, std::uint32_t seed);
float smoothstep(float e0, float e1, float x);

}  // namespace bwmedia
