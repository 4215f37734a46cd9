/*
 * Converts text between UTF-8 and the UTF-16 units of the wide ODBC calls. The two directions
 * treat bad input differently: WideOf refuses the whole text, while Utf8Of replaces what can't be
 * paired and goes on. Both work one code point at a time, and neither looks for a terminator, as
 * the lengths are given.
 */
#include "OdbcText.h"

#include "DataError.h"
#include "DatabaseText.h"

namespace data {

namespace {

[[noreturn]] void NotUtf8(std::string_view text) {
    throw DataError("Texto não é UTF-8 válido: " + DatabaseText::Show(text.substr(0, 80)));
}

// Expects a code point up to U+10FFFF. U+00E9 takes the second branch and gives the bytes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

OdbcWideText WideOf(std::string_view utf8) {
    OdbcWideText wide;
    // Enough for any input, since no UTF-8 sequence gives more units than it has bytes.
    wide.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
        } else {
            NotUtf8(utf8);
        }
        // Checked before the loop below, which would otherwise read past the end of a sequence cut
        // short.
        if (i + static_cast<std::size_t>(length) > utf8.size()) NotUtf8(utf8);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) NotUtf8(utf8);
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by sequence length: C0 80 decodes to 0, below the 0x80 that two
        // bytes must reach, and is refused.
        if (c < kLeast[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) NotUtf8(utf8);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, which becomes the pair D83D DE00.
            c -= 0x10000;
            wide += static_cast<SQLWCHAR>(0xD800 + (c >> 10));
            wide += static_cast<SQLWCHAR>(0xDC00 + (c & 0x3FF));
        } else {
            wide += static_cast<SQLWCHAR>(c);
        }
        i += static_cast<std::size_t>(length);
    }
    return wide;
}

std::string Utf8Of(const SQLWCHAR* text, std::size_t units) {
    std::string out;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Only this unit is consumed, so the one after it is still decoded by itself.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace data
