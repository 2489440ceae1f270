/*
 * Implements the canvas and its deterministic noise helpers. Pixels are float colours stored row
 * by row, and every drawing call goes through at, which wraps coordinates, so a shape crossing one
 * edge reappears on the opposite side. blend, disc and rect all layer onto at through mix. save is
 * the only place colours are clamped to 0..1 and turned into bytes. Noise stacks hash01 under
 * valueNoise under fbm, and the period wraps lattice indices so tiles repeat without seams.
 */
#include "tools/media/textures/Raster.h"

#include <OgreImage.h>

#include <algorithm>
#include <cmath>

namespace bwmedia {

Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f};
}

Raster::Raster(int width, int height, const Colour& fill)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * size_t(height), fill) {}

Colour& Raster::at(int x, int y) {
    // The double modulo turns negative offsets into wrapped ones: for x = -1 and a width of 1024,
    // -1 % 1024 is -1, plus 1024 is 1023.
    x = ((x % mWidth) + mWidth) % mWidth;
    y = ((y % mHeight) + mHeight) % mHeight;
    return mPixels[size_t(y) * size_t(mWidth) + size_t(x)];
}

const Colour& Raster::at(int x, int y) const {
    return const_cast<Raster*>(this)->at(x, y);
}

void Raster::blend(int x, int y, const Colour& c, float alpha) {
    Colour& p = at(x, y);
    p = mix(p, c, std::clamp(alpha, 0.0f, 1.0f));
}

void Raster::disc(float cx, float cy, float radius, const Colour& c, float alpha, float edge) {
    // The box grows by edge on every side because the fade reaches past radius by that much.
    const int x0 = int(std::floor(cx - radius - edge)), x1 = int(std::ceil(cx + radius + edge));
    const int y0 = int(std::floor(cy - radius - edge)), y1 = int(std::ceil(cy + radius + edge));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Cover is 1 up to radius - edge, 0 beyond radius + edge, and fades smoothly between;
            // distances are measured from pixel centres.
            const float cover = 1.0f - smoothstep(radius - edge, radius + edge, d);
            if (cover > 0) blend(x, y, c, alpha * cover);
        }
    }
}

void Raster::rect(int x0, int y0, int x1, int y1, const Colour& c, float alpha) {
    // The box is half-open: x1 and y1 themselves are not painted.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) blend(x, y, c, alpha);
    }
}

void Raster::save(const std::string& path) const {
    Ogre::Image image;
    image.create(Ogre::PF_BYTE_RGB, Ogre::uint32(mWidth), Ogre::uint32(mHeight));
    Ogre::uchar* data = image.getData();
    for (size_t i = 0; i < mPixels.size(); ++i) {
        const Colour& c = mPixels[i];
        // Each value is rounded to the nearest byte, so 0.5 gives 127.5, which rounds to 128.
        data[i * 3 + 0] = Ogre::uchar(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
        data[i * 3 + 1] = Ogre::uchar(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
        data[i * 3 + 2] = Ogre::uchar(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
    }
    image.save(path);
}

float hash01(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        std::uint32_t(x) * 0x8da6b343u ^ std::uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeping 24 bits and dividing by 2^24 gives a result in [0, 1) that never reaches 1.
    return float(h & 0xffffffu) / float(0x1000000);
}

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float valueNoise(float x, float y, int period, std::uint32_t seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    auto lattice = [&](int a, int b) {
        // Wrapping the lattice corners makes the noise repeat every period cells; for example,
        // cells 8 and 0 share a value when period is 8.
        if (period > 0) {
            a = ((a % period) + period) % period;
            b = ((b % period) + period) % period;
        }
        return hash01(a, b, seed);
    };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = lattice(xi, yi) + (lattice(xi + 1, yi) - lattice(xi, yi)) * sx;
    const float bottom = lattice(xi, yi + 1) + (lattice(xi + 1, yi + 1) - lattice(xi, yi + 1)) * sx;
    return top + (bottom - top) * sy;
}

float fbm(float x, float y, int octaves, int period, std::uint32_t seed) {
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * valueNoise(x, y, period, seed + std::uint32_t(i) * 101u);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2;
        y *= 2;
        // Doubling the period with the frequency keeps every octave repeating over the same span
        // of x and y.
        if (period > 0) period *= 2;
    }
    // Dividing by the summed amplitudes brings the result back into 0..1; with three octaves that
    // sum is 0.875.
    return sum / norm;
}

}  // namespace bwmedia
