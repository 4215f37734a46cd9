#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Character-level text helpers: Oracle counts characters, not bytes, and folds
// the case of accented letters. A character is a complete UTF-8 sequence; any
// byte that starts none (a stray continuation byte, a cut sequence) counts as
// one character of its own, so every walk over text advances.

// Bytes of the character that starts at byte `i` (< s.size()): 1 to 4.
std::size_t CharLengthAt(std::string_view s, std::size_t i);
std::size_t CharCount(std::string_view s);
// Byte offset where character `index` (0-based) starts; s.size() past the end.
std::size_t ByteOffsetOfChar(std::string_view s, std::size_t index);
// Upper/lower case over ASCII, Latin-1 and Latin Extended-A letters.
std::string UpperText(std::string_view s);
std::string LowerText(std::string_view s);
// UTF-8 encoding of one code point.
std::string EncodeCodePoint(unsigned cp);

}  // namespace engine
