/*
 * Turns text and numbers into JSON values and writes event lines. jsonString copies ASCII with the
 * escapes JSON needs and copies well-formed UTF-8 sequences whole; each byte that starts no valid
 * sequence becomes one U+FFFD. writeLine puts frame, time and event first, then the fields in
 * their given order, as one line.
 */
#include "model/EventLog.h"

#include <cmath>
#include <cstdio>

namespace {

// Length of the UTF-8 sequence starting at text[i], or 0 if it is not one.
std::size_t utf8Length(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned int lowest = 0;
    // The lead byte fixes the sequence length and the smallest value that length may encode. Bytes
    // 0xC0, 0xC1, 0xF5 and above, and continuation bytes, start nothing.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    // 0x7F >> length keeps the payload bits of the lead byte. For "é" (C3 A9) this gives 0x03,
    // then (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so the length is 2.
    unsigned int code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            // Only the first byte is replaced and the next byte is examined afresh. A truncated E2
            // 82 at the end therefore gives two U+FFFD: E2 runs past the end, and 82 cannot lead.
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    return out + "\"";
}

std::string jsonNumber(double number) {
    if (!std::isfinite(number)) return "null";
    // No "-0": the same moment always reads the same.
    if (number == 0) return "0";
    char text[32];
    // %.6g keeps six significant digits: 17.333333 becomes "17.3333" and 1e7 becomes "1e+07", both
    // valid JSON numbers.
    std::snprintf(text, sizeof text, "%.6g", number);
    return text;
}

template <class Fields>
void EventLog::writeLine(const std::string& event, const Fields& fields) {
    std::string line = "{\"frame\":" + std::to_string(mFrame) + ",\"t\":" + jsonNumber(mSeconds) +
                       ",\"event\":" + jsonString(event);
    for (const JsonField& field : fields) {
        // Only keys are escaped here; each JsonField already holds its value as JSON text.
        line += "," + jsonString(field.key()) + ":" + field.value();
    }
    line += "}\n";
    // The line is built whole and then written with a single insertion.
    mOut << line;
}

void EventLog::write(const std::string& event, std::initializer_list<JsonField> fields) {
    writeLine(event, fields);
}

void EventLog::write(const std::string& event, const std::vector<JsonField>& fields) {
    writeLine(event, fields);
}
