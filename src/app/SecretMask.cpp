#include "SecretMask.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "TextUtil.h"

namespace app {

namespace {

bool IsNamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; }

// Where the word `word` (ASCII, upper case) starts in `text` at or after
// `from`, as a whole word and without regard to case; npos when nowhere.
std::size_t FindWord(std::string_view text, std::string_view word, std::size_t from) {
    for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
        if (at > 0 && IsNamePart(text[at - 1])) continue;
        if (at + word.size() < text.size() && IsNamePart(text[at + word.size()])) continue;
        if (data::EqualsIgnoreCase(text.substr(at, word.size()), word)) return at;
    }
    return std::string_view::npos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// Where the secret begins: after IDENTIFIED, blanks, and BY when written.
std::size_t SecretStart(std::string_view statement) {
    const std::size_t identified = FindWord(statement, "IDENTIFIED", 0);
    if (identified == std::string_view::npos) return std::string_view::npos;
    std::size_t at = SkipBlanks(statement, identified + 10);
    if (FindWord(statement, "BY", at) == at) at = SkipBlanks(statement, at + 2);
    return at;
}

// Replaces `secret` where it stands as a whole word of `text`.
void MaskWord(std::string& text, std::string_view secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
        const bool wordStart = at == 0 || !IsNamePart(text[at - 1]) || !IsNamePart(secret.front());
        const std::size_t end = at + secret.size();
        const bool wordEnd = end >= text.size() || !IsNamePart(text[end]) || !IsNamePart(secret.back());
        if (wordStart && wordEnd) {
            text.replace(at, secret.size(), "***");
            at += 3;
        } else {
            ++at;
        }
    }
}

}  // namespace

std::string MaskSecrets(std::string text, std::string_view statement) {
    const std::size_t start = SecretStart(statement);
    if (start == std::string_view::npos || start >= statement.size()) return text;
    const std::string_view secret = data::Trim(statement.substr(start));
    // The statement repeated whole in the message ("Comando: ...") is masked at once.
    const std::string masked = std::string(statement.substr(0, start)) + "***";
    for (std::size_t at = text.find(statement); at != std::string::npos; at = text.find(statement, at + masked.size()))
        text.replace(at, statement.size(), masked);
    std::vector<std::string_view> parts{secret};
    if (secret.size() >= 2 && secret.front() == '"' && secret.back() == '"')
        parts.push_back(secret.substr(1, secret.size() - 2));
    // Messages may quote a piece of it: each word, and each run of name characters.
    const auto addRuns = [&](auto isPart) {
        for (std::size_t at = 0; at < secret.size();) {
            std::size_t end = at;
            while (end < secret.size() && isPart(secret[end])) ++end;
            if (end > at) parts.push_back(secret.substr(at, end - at));
            at = end + 1;
        }
    };
    addRuns([](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    addRuns(IsNamePart);
    // Longer parts first, so a word never breaks up the whole secret.
    std::sort(parts.begin(), parts.end(), [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view part : parts) MaskWord(text, part);
    return text;
}

}  // namespace app
