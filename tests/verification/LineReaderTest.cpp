// How a file's bytes are cut into lines: the first line end sets the rule.
#include <gtest/gtest.h>

#include <sstream>

#include "LineReader.h"

namespace {

using Ending = verification::LineReader::Ending;

// Renders each line as its text, a bar and its ending, so a whole file compares as one string. The
// default limit of 1 MiB is far above any line used here.
std::string Lines(const std::string& bytes, std::size_t maxBytes = 1 << 20) {
    std::istringstream in(bytes);
    verification::LineReader reader(in, maxBytes);
    verification::LineReader::Line line;
    std::string lines;
    while (reader.Next(line)) {
        // The ending is used as an index, so these labels must stay in the order of the
        // enumerators; a new enumerator needs a label here, or the index runs past the array.
        static const char* const kEndings[] = {"CRLF", "LF", "EOF", "LONGA"};
        // CR and LF kept inside a line are written as visible escapes; raw, an LF would look like
        // the separator this function adds after each line.
        for (const char c : line.text) lines += c == '\n' ? std::string("\\n") : c == '\r' ? "\\r" : std::string(1, c);
        lines += std::string("|") + kEndings[static_cast<int>(line.ending)] + "\n";
    }
    return lines;
}

TEST(LineReader, CutsLinesAsThePartnerDoes) {
    // A null in the last field means the expected text is too long for the table and is built in
    // the loop.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t maxBytes;
        const char* lines;
    };
    // The case that splits CR from LF uses 65535 of these characters: the CR is then byte 65536
    // and the LF byte 65537, on either side of a 64 KiB boundary. The limit case uses all 100000,
    // so the rest to be skipped is far longer than the 10 bytes kept.
    const std::string longLine(100000, 'x');
    for (const Case& c : std::vector<Case>{
             {"CR LF after every line", "H;1\r\nV;2\r\nE\r\n", 1 << 20, "H;1|CRLF\nV;2|CRLF\nE|CRLF\n"},
             {"nothing at all", "", 1 << 20, ""},
             {"the last line without its end", "H\r\nE", 1 << 20, "H|CRLF\nE|EOF\n"},
             {"an empty line after the last", "H\r\nE\r\n\r\n", 1 << 20, "H|CRLF\nE|CRLF\n|CRLF\n"},
             {"after a CR LF, a lone LF belongs to the line", "H\r\nV;Ma\nria\r\nE\r\n", 1 << 20,
              "H|CRLF\nV;Ma\\nria|CRLF\nE|CRLF\n"},
             {"a lone CR belongs to the line", "H\r\nV;Ma\rria\r\n", 1 << 20, "H|CRLF\nV;Ma\\rria|CRLF\n"},
             {"after a lone LF, every LF ends a line", "H\nV\r\nE\n", 1 << 20, "H|LF\nV|CRLF\nE|LF\n"},
             {"CR and LF in different reads", longLine.substr(0, 65535) + "\r\nE\r\n", 1 << 20, nullptr},
             {"a line past the limit is cut and the rest of it skipped", "H\r\n" + longLine + "\r\nE\r\n", 10,
              "H|CRLF\nxxxxxxxxxx|LONGA\nE|CRLF\n"},
             {"a limit reached at the file's end", "H\r\nxxxxxxxxxxxx", 10, "H|CRLF\nxxxxxxxxxx|LONGA\n"},
         }) {
        // Only the case with the split CR LF gets here with a null; its long line must come out
        // whole, with no stray "\r" at its end.
        const std::string expected = c.lines ? c.lines : longLine.substr(0, 65535) + "|CRLF\nE|CRLF\n";
        EXPECT_EQ(Lines(c.bytes, c.maxBytes), expected) << c.name;
    }
}

}  // namespace
