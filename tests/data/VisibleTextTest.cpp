// The one escaping of texts for a reader, under the rules its users choose:
// the same input shown by each, side by side.
#include <gtest/gtest.h>

#include <string>

#include "VisibleText.h"

namespace {

using data::VisibleTextRules;

constexpr VisibleTextRules kFoundText{.c1Controls = false, .byteOrderMark = true, .maxCharacters = 8};

TEST(VisibleTextTest, EachRuleSetShowsWhatItMust) {
    struct Case {
        const char* why;
        std::string text;
        std::string terminal, controls, controlBytes, found;
    };
    const Case cases[] = {
        {"accents stay", "Ação", "Ação", "Ação", "Ação", "Ação"},
        {"line breaks and a tab", "a\r\n\tb", "a\\r\\n\\tb", "a\\r\\n\\tb", "a\\x0D\\x0A\\x09b", "a\\r\\n\\tb"},
        {"ESC and DEL", "\x1B[2J\x7F", "\\x1B[2J\\x7F", "\\x1B[2J\\x7F", "\\x1B[2J\\x7F", "\\x1B[2J\\x7F"},
        {"a C1 control", "\xC2\x9B", "\\u009B", "\xC2\x9B", "\xC2\x9B", "\xC2\x9B"},
        {"a byte that is not UTF-8", "a\xE7", "a\\xE7", "a\xE7", "a\xE7", "a\\xE7"},
        {"a byte-order mark", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx", "\\uFEFFx"},
        {"cut after its characters", "123456789", "123456789", "123456789", "123456789", "12345678…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(data::VisibleText(c.text, data::kTerminalRules), c.terminal) << c.why;
        EXPECT_EQ(data::VisibleText(c.text, data::kControlRules), c.controls) << c.why;
        EXPECT_EQ(data::VisibleText(c.text, data::kControlByteRules), c.controlBytes) << c.why;
        EXPECT_EQ(data::VisibleText(c.text, kFoundText), c.found) << c.why;
    }
}

TEST(VisibleTextTest, CharactersAreCountedWholeAndABadByteAsOne) {
    struct Case {
        const char* why;
        std::string text;
        std::size_t characters;
    };
    const Case cases[] = {
        {"accents", "Devoluções", 10},
        {"a four-byte character", "\xF0\x9F\x93\xA6", 1},
        {"a stray continuation byte", "a\x80", 2},
        {"an overlong form", "\xC0\xAF", 2},
        {"a character cut short", "a\xE2\x82", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(data::CountCharacters(c.text), c.characters) << c.why;
}

}  // namespace
