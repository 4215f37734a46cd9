/*
 * Builds edits that break a file's bytes in one chosen way, and lists the faults the checker then
 * finds. The edit functions change nothing when called: each returns a closure that later edits a
 * byte string in place. Those closures go through OnLines, which splits the bytes, hands over the
 * lines and joins them again, so they can neither remove the byte-order mark nor change a line end
 * by themselves.
 */
#include "DamageHelpers.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "FileKinds.h"
#include "Utf8Text.h"
#include "VisibleText.h"

namespace verificationtest {

namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// The lines between CR LFs; the last element is what follows the last CR LF.
std::vector<std::string> Split(const std::string& bytes) {
    // "A\r\nB\r\n" gives "A", "B" and "". That empty last element is what makes Join put the final
    // CR LF back, and a lone LF or CR stays inside its line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

std::string Join(const std::vector<std::string>& lines) {
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) bytes += (i ? "\r\n" : "") + lines[i];
    return bytes;
}

// The file's lines without the mark, edited, and put back with it.
Damage OnLines(std::function<void(std::vector<std::string>&)> edit) {
    return [edit = std::move(edit)](std::string& bytes) {
        // Taken off first so that field 1 and position 1 of the first line are its real start; a
        // file without the mark gets none.
        const bool mark = bytes.starts_with(kMark);
        std::vector<std::string> lines = Split(mark ? bytes.substr(kMark.size()) : bytes);
        edit(lines);
        bytes = (mark ? std::string(kMark) : std::string()) + Join(lines);
    };
}

}  // namespace

std::filesystem::path GoldenFolder() { return GOLDEN_DATA; }

std::string ReadBytes(const std::filesystem::path& file) {
    // Binary mode keeps CR LF from being translated. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FaultsOf(const std::string& fileName, const std::string& bytes) {
    const verification::FileKind* kind = verification::KindOfFile(fileName);
    // Returned as if it were a fault, so a test with a misnamed file fails with this text.
    if (!kind) return {"tipo desconhecido: " + fileName};
    std::istringstream in(bytes);
    std::vector<std::string> faults;
    verification::CheckExchangeFile(
        in, *kind, [&](const verification::Fault& fault) { faults.push_back(verification::FaultText("F", fault)); });
    return faults;
}

Damage OnLine(int number, std::function<void(std::string& line)> edit) {
    return OnLines([number, edit = std::move(edit)](std::vector<std::string>& lines) {
        // at() throws for a number outside the file instead of editing some other memory.
        edit(lines.at(static_cast<std::size_t>(number - 1)));
    });
}

// In "V;123;Ltda" field 2 starts at byte 2, after one semicolon, and ends at byte 5. The line must
// have the field. A value with a semicolon of its own adds a field.
Damage SetField(int number, int field, std::string value) {
    return OnLine(number, [field, value = std::move(value)](std::string& line) {
        std::size_t start = 0;
        for (int i = 1; i < field; ++i) start = line.find(';', start) + 1;
        const std::size_t end = line.find(';', start);
        line.replace(start, end == std::string::npos ? std::string::npos : end - start, value);
    });
}

Damage SetCharacters(int number, int position, std::string text) {
    return OnLine(number, [position, text = std::move(text)](std::string& line) {
        const verification::CharacterIndex index = verification::IndexCharacters(line);
        const std::size_t first = static_cast<std::size_t>(position - 1);
        const std::size_t count = data::CountCharacters(text);
        const std::size_t begin = index.starts.at(first);
        // Positions are characters and these are byte offsets: in "AéB" position 2 spans bytes 1
        // to 3, so "x" gives "AxB". Text that reaches the last character replaces up to the line's
        // end.
        const std::size_t end = first + count < index.Count() ? index.starts[first + count] : line.size();
        line.replace(begin, end - begin, text);
    });
}

Damage DeleteLine(int number) {
    return OnLines([=](std::vector<std::string>& lines) { lines.erase(lines.begin() + number - 1); });
}

Damage InsertLine(int number, std::string text) {
    return OnLines([number, text = std::move(text)](std::vector<std::string>& lines) {
        lines.insert(lines.begin() + number - 1, text);
    });
}

// The source comes first and the target second; the target is overwritten, so the other lines keep
// their numbers.
Damage CopyLine(int other, int number) {
    return OnLines([=](std::vector<std::string>& lines) {
        lines.at(static_cast<std::size_t>(number - 1)) = lines.at(static_cast<std::size_t>(other - 1));
    });
}

Damage SwapLines(int first, int second) {
    return OnLines([=](std::vector<std::string>& lines) {
        std::swap(lines.at(static_cast<std::size_t>(first - 1)), lines.at(static_cast<std::size_t>(second - 1)));
    });
}

}  // namespace verificationtest
