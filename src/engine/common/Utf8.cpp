/*
 * Walks UTF-8 text one character at a time and folds the case of its letters. CharLengthAt alone
 * decides how long a character is; counting, offsets and decoding all step by it, so they agree on
 * where characters start even in malformed text. Case folding decodes each character past ASCII
 * and encodes it again only when the fold changed it.
 */
#include "Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Continuation bytes a lead byte announces; 0 for ASCII and for bytes that
// cannot start a character (stray continuations, C0, C1, F5..FF).
int ExpectedContinuations(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 1;
    if (c >= 0xE0 && c <= 0xEF) return 2;
    if (c >= 0xF0 && c <= 0xF4) return 3;
    return 0;
}

// Decodes the character at `i`, advancing `i` past it; a byte that starts no
// complete character stands for itself.
unsigned Decode(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t length = CharLengthAt(s, i);
    if (length == 1) {
        ++i;
        return c;
    }
    // The mask keeps the lead byte's payload: 1F, 0F or 07 for two, three or four bytes. C3 A9
    // gives 3, then 3 << 6 | 29 hex, which is E9 (é).
    unsigned cp = c & (0x3Fu >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    i += length;
    return cp;
}

unsigned ToUpper(unsigned cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    // F7 is the division sign, which sits among the lower-case letters but has no upper case.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    // Here upper and lower case are neighbours, the upper one even (100/101 hex) except in the two
    // odd ranges (139/13A). The excluded code points have no partner beside them.
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
        const bool oddPairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (oddPairs) return (cp % 2 == 0) ? cp - 1 : cp;
        return (cp % 2 == 1) ? cp - 1 : cp;
    }
    return cp;
}

unsigned ToLower(unsigned cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    // Must come before the range test below, which would pair 178 with 179 hex.
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 && cp != 0x17F) {
        const bool oddPairs = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
        if (oddPairs) return (cp % 2 == 1) ? cp + 1 : cp;
        return (cp % 2 == 0) ? cp + 1 : cp;
    }
    return cp;
}

template <class Fold>
std::string FoldCase(std::string_view s, Fold fold) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(fold(c));
            ++i;
            continue;
        }
        const std::size_t start = i;
        const unsigned cp = Decode(s, i);
        // Without the length test, a stray byte E9 would pass for é and come out as a two-byte É.
        const unsigned folded = i - start == 1 ? cp : fold(cp);  // a lone invalid byte stays as it is
        if (folded == cp)
            out.append(s.substr(start, i - start));
        else
            out += EncodeCodePoint(folded);
    }
    return out;
}

}  // namespace

std::size_t CharLengthAt(std::string_view s, std::size_t i) {
    const auto extra = static_cast<std::size_t>(ExpectedContinuations(static_cast<unsigned char>(s[i])));
    // The last continuation byte would be at i + extra, so a sequence cut by the end of the text
    // counts as one byte.
    if (extra == 0 || i + extra >= s.size()) return 1;
    for (std::size_t k = 1; k <= extra; ++k)
        if (!IsContinuation(static_cast<unsigned char>(s[i + k]))) return 1;
    return extra + 1;
}

std::size_t CharCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i)) ++n;
    return n;
}

std::size_t ByteOffsetOfChar(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    // In "aéb", index 2 gives offset 3: one byte for a, two for é.
    for (std::size_t seen = 0; i < s.size() && seen < index; ++seen) i += CharLengthAt(s, i);
    return i;
}

std::string UpperText(std::string_view s) { return FoldCase(s, ToUpper); }
std::string LowerText(std::string_view s) { return FoldCase(s, ToLower); }

// The limits follow the payload: 7 bits in one byte, 11 in two, 16 in three. 178 hex becomes C5
// B8.
std::string EncodeCodePoint(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace engine
