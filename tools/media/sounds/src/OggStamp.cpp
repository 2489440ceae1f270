/*
 * Rewrites the stream serial of an Ogg file in place. The file is read whole, each page is walked
 * using its header length fields, its serial is replaced and its checksum recomputed, and the
 * bytes are written back over the file.
 */
#include "OggStamp.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace synth {

namespace {
// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, no reflection.
std::uint32_t oggCrc(const unsigned char* data, std::size_t size) {
    // The lookup table is filled on first use and kept for later calls.
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            table[i] = r;
        }
        ready = true;
    }
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

void put32(unsigned char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

void stampOggSerial(const std::string& path, std::uint32_t serial) {
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 27 || bytes[at] != 'O' || bytes[at + 1] != 'g' ||
            bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
            throw std::runtime_error(path + " is not a sequence of Ogg pages");
        // Byte 26 of the 27-byte page header is the segment count, and the segment table after it
        // gives the size of each body segment.
        const std::size_t segments = bytes[at + 26];
        if (bytes.size() - at < 27 + segments) throw std::runtime_error(path + " is cut short");
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (bytes.size() - at < pageSize) throw std::runtime_error(path + " is cut short");
        // Serial and checksum are stored little-endian at offsets 14 and 22; the checksum is
        // computed over the whole page with its own field zeroed first.
        put32(&bytes[at + 14], serial);
        put32(&bytes[at + 22], 0);
        put32(&bytes[at + 22], oggCrc(&bytes[at], pageSize));
        at += pageSize;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
