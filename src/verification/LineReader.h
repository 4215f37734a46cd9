#pragma once

#include <cstddef>
#include <istream>
#include <string>

namespace verification {

// Reads an exchange file's lines as its partner splits them, without holding
// more than one line. The first line end decides how the file ends its lines:
// after a CR LF, a lone LF is part of the line (a value that holds it); after
// a lone LF, every LF ends a line. A line longer than `maxBytes` is cut there
// and the rest of it skipped.
class LineReader {
public:
    enum class Ending {
        CrLf,
        LfOnly,     // an LF without the CR before it
        EndOfFile,  // the file's last bytes, with no line end
        TooLong,    // cut at the limit
    };
    struct Line {
        std::string text;  // without its line end
        Ending ending = Ending::CrLf;
    };

    explicit LineReader(std::istream& in, std::size_t maxBytes = std::size_t{1} << 20);

    // False at the end of the file. Raises VerificationError when reading fails.
    bool Next(Line& line);

private:
    bool Fill();
    void Append(Line& line, std::string_view bytes);

    enum class Mode { Unknown, CrLf, Lf };
    std::istream& in_;
    std::size_t maxBytes_;
    std::string buffer_;
    std::size_t position_ = 0;
    Mode mode_ = Mode::Unknown;
    bool lastWasCr_ = false;
    bool cut_ = false;
};

}  // namespace verification
