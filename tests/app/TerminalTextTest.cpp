// Text for the operator's terminal: control characters shown escaped,
// everything else kept.
#include <gtest/gtest.h>

#include <string>

#include "TerminalText.h"

namespace {

using app::LineBreaks;
using app::TerminalSafe;

TEST(TerminalSafeTest, ControlCharactersAreShownEscaped) {
    struct Case {
        const char* why;
        std::string text;
        std::string shown;
    };
    // Some literals are cut in two because a hex escape takes every hex digit after it: "\xE7b"
    // would be read as one number. The NUL row gives its length, since a plain C string would end
    // at the NUL.
    const Case cases[] = {
        {"plain text", "Integração 1 | Ok", "Integração 1 | Ok"},
        {"accents and a four-byte character", "Devoluções \xF0\x9F\x93\xA6", "Devoluções \xF0\x9F\x93\xA6"},
        {"a no-break space is no control",
         "R$\xC2\xA0"
         "10",
         "R$\xC2\xA0"
         "10"},
        {"a window title set by OSC, ended by BEL", "/srv/\x1B]0;invadido\x07x", "/srv/\\x1B]0;invadido\\x07x"},
        {"a screen cleared by CSI", "\x1B[2J\x1B[31mvermelho", "\\x1B[2J\\x1B[31mvermelho"},
        {"the 8-bit CSI, a C1 control as UTF-8",
         "a\xC2\x9B"
         "2Jb",
         "a\\u009B2Jb"},
        {"the first and last C1 controls", "\xC2\x80\xC2\x9F", "\\u0080\\u009F"},
        {"a carriage return that would overwrite the line", "Erro\rOk", "Erro\\rOk"},
        {"a tab", "a\tb", "a\\tb"},
        {"a line feed", "a\nb", "a\\nb"},
        {"a backspace and DEL", "a\bb\x7F", "a\\x08b\\x7F"},
        {"a NUL", std::string("a\0b", 3), "a\\x00b"},
        {"a Latin-1 byte, not UTF-8",
         "a\xE7"
         "b",
         "a\\xE7b"},
        {"the 8-bit CSI as a lone byte",
         "\x9B"
         "2J",
         "\\x9B2J"},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"a character cut short at the end", "a\xE2\x82", "a\\xE2\\x82"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalSafe(c.text), c.shown) << c.why;
}

TEST(TerminalSafeTest, AMessageOfSeveralLinesMayKeepItsLineBreaks) {
    // Only the line feed is spared; the carriage return beside it and the escape character are
    // still shown escaped.
    EXPECT_EQ(TerminalSafe("linha 1\nlinha\x1B[2K 2\r\n", LineBreaks::Kept), "linha 1\nlinha\\x1B[2K 2\\r\n");
    // Without the argument, line feeds are escaped as well.
    EXPECT_EQ(TerminalSafe("linha 1\nlinha 2"), "linha 1\\nlinha 2");
}

}  // namespace
