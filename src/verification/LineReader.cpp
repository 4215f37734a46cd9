/*
 * Splits a stream into lines through a buffer of 64 KiB. Next scans it for LF, refills it with
 * Fill and collects bytes with Append, up to maxBytes_ a line. lastWasCr_ and cut_ start afresh
 * with each line, while mode_ is set by the first line end and then stays.
 */
#include "LineReader.h"

#include "VerificationError.h"

namespace verification {

namespace {

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

LineReader::LineReader(std::istream& in, std::size_t maxBytes) : in_(in), maxBytes_(maxBytes) {}

bool LineReader::Fill() {
    buffer_.resize(kChunk);
    in_.read(buffer_.data(), static_cast<std::streamsize>(kChunk));
    buffer_.resize(static_cast<std::size_t>(in_.gcount()));
    position_ = 0;
    if (in_.bad()) throw VerificationError("erro de leitura");
    return !buffer_.empty();
}

void LineReader::Append(Line& line, std::string_view bytes) {
    // An empty piece leaves lastWasCr_ alone, so a CR that ends one chunk still pairs with an LF
    // that opens the next.
    if (bytes.empty()) return;
    lastWasCr_ = bytes.back() == '\r';
    const std::size_t room = line.text.size() < maxBytes_ ? maxBytes_ - line.text.size() : 0;
    if (bytes.size() > room) cut_ = true;
    line.text.append(bytes.substr(0, room));
}

bool LineReader::Next(Line& line) {
    line.text.clear();
    cut_ = false;
    lastWasCr_ = false;
    bool started = false;
    while (true) {
        if (position_ == buffer_.size() && !Fill()) {
            // Input that ends right after a line end gives no further, empty line.
            if (!started) return false;
            line.ending = cut_ ? Ending::TooLong : Ending::EndOfFile;
            return true;
        }
        started = true;
        const std::string_view rest = std::string_view(buffer_).substr(position_);
        const std::size_t lineFeed = rest.find('\n');
        if (lineFeed == std::string_view::npos) {
            Append(line, rest);
            position_ = buffer_.size();
            continue;
        }
        Append(line, rest.substr(0, lineFeed));
        position_ += lineFeed + 1;
        if (mode_ == Mode::Unknown) mode_ = lastWasCr_ ? Mode::CrLf : Mode::Lf;
        if (mode_ == Mode::CrLf && !lastWasCr_) {
            Append(line, "\n");
            continue;
        }
        // In a cut line the CR may lie past the limit, so the last byte kept is left in place.
        if (lastWasCr_ && !cut_) line.text.pop_back();
        line.ending = cut_ ? Ending::TooLong : lastWasCr_ ? Ending::CrLf : Ending::LfOnly;
        return true;
    }
}

}  // namespace verification
