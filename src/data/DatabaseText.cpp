#include "DatabaseText.h"

#include <libpq-fe.h>

#include <cctype>
#include <memory>

#include "DataError.h"
#include "OdbcConnectionText.h"
#include "TextUtil.h"
#include "VisibleText.h"

namespace data {

namespace {

constexpr std::size_t kShownLength = 120;
constexpr const char* kMask = "***";

bool IsUri(std::string_view text) { return text.starts_with("postgresql://") || text.starts_with("postgres://"); }

// A postgresql:// URI, or libpq keywords: the text starts with "word="
// (host=..., dbname=...). Anything else names a file, "/dados/a=b.db" too.
bool IsPostgresText(std::string_view text) {
    if (IsUri(text)) return true;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    for (std::size_t i = 0; i < equals; ++i)
        if (!((text[i] >= 'a' && text[i] <= 'z') || text[i] == '_')) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A URI piece with its %XX escapes decoded (a bad escape is kept as written).
std::string UriDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsPasswordName(std::string_view name) { return EqualsIgnoreCase(Trim(name), "password"); }

// Where a URI's user part ends (at its '@'), as libpq reads it: the first
// '@' before the first '/'; npos when the URI names no user.
std::size_t UserInfoEnd(std::string_view uri, std::size_t start) {
    for (std::size_t i = start; i < uri.size(); ++i) {
        if (uri[i] == '@') return i;
        if (uri[i] == '/') break;
    }
    return std::string_view::npos;
}

// The URI with the password of its user part and of its "password"
// parameters masked; `found` tells whether there was one.
std::string MaskUri(std::string_view uri, bool& found) {
    std::string out;
    const std::size_t start = uri.find("://") + 3;
    out.append(uri.substr(0, start));
    std::size_t at = start;
    if (const std::size_t end = UserInfoEnd(uri, start); end != std::string_view::npos) {
        const std::size_t colon = uri.substr(start, end - start).find(':');
        if (colon != std::string_view::npos) {
            out.append(uri.substr(start, colon + 1));
            if (end > start + colon + 1) {
                out += kMask;
                found = true;
            }
            at = end;
        }
    }
    const std::size_t query = uri.find('?', at);
    out.append(uri.substr(at, query == std::string_view::npos ? std::string_view::npos : query - at));
    if (query == std::string_view::npos) return out;
    out += '?';
    for (std::size_t param = query + 1; param <= uri.size();) {
        const std::size_t end = std::min(uri.find('&', param), uri.size());
        const std::string_view pair = uri.substr(param, end - param);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && IsPasswordName(UriDecoded(pair.substr(0, equals)))) {
            out.append(pair.substr(0, equals + 1));
            out += kMask;
            found = found || equals + 1 < pair.size();
        } else {
            out.append(pair);
        }
        if (end < uri.size()) out += '&';
        param = end + 1;
    }
    return out;
}

// Keyword text with the value of every "password" keyword masked, read as
// libpq reads a value: between single quotes (backslash escapes) or up to a
// blank; an unterminated quote runs to the end.
std::string MaskKeywords(std::string_view text, bool& found) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t at = 0; at + 8 <= text.size(); ++at) {
        if (!EqualsIgnoreCase(text.substr(at, 8), "password")) continue;
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
        std::size_t value = at + 8;
        while (value < text.size() && std::isspace(static_cast<unsigned char>(text[value]))) ++value;
        if (value >= text.size() || text[value] != '=') continue;
        ++value;
        while (value < text.size() && std::isspace(static_cast<unsigned char>(text[value]))) ++value;
        std::size_t end = value;
        if (end < text.size() && text[end] == '\'') {
            for (++end; end < text.size() && text[end] != '\''; ++end)
                if (text[end] == '\\') ++end;
            end = std::min(end + 1, text.size());
        } else {
            for (; end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])); ++end)
                if (text[end] == '\\') ++end;
            end = std::min(end, text.size());
        }
        out.append(text.substr(copied, value - copied));
        out += kMask;
        found = found || end > value;
        copied = end;
        at = end > 0 ? end - 1 : end;
    }
    out.append(text.substr(copied));
    return out;
}

std::string Masked(std::string_view text, bool& found) {
    return IsUri(text) ? MaskUri(text, found) : MaskKeywords(text, found);
}

// Control characters as \xNN: a text from a command line may hold anything.
std::string Escaped(std::string_view text) { return VisibleText(text, kControlByteRules); }

// The first `length` bytes, backed off to a whole UTF-8 character.
std::string_view Head(std::string_view text, std::size_t length) {
    if (text.size() <= length) return text;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return text.substr(0, length);
}

struct OptionsDeleter {
    void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

}  // namespace

DatabaseText::Kind DatabaseText::KindOf(std::string_view text) {
    if (text.starts_with(kOdbcPrefix)) return Kind::OdbcSource;
    return IsPostgresText(text) ? Kind::PostgresServer : Kind::File;
}

std::string_view DatabaseText::OdbcSourceOf(std::string_view text) {
    return text.starts_with(kOdbcPrefix) ? text.substr(kOdbcPrefix.size()) : text;
}

std::string DatabaseText::Show(std::string_view text) {
    // An ODBC text is masked by ODBC's grammar, then shown as any other text.
    if (KindOf(text) == Kind::OdbcSource)
        return std::string(kOdbcPrefix) + OdbcConnectionText::Show(OdbcSourceOf(text));
    bool found = false;
    std::string shown = Escaped(Masked(text, found));
    if (shown.size() <= kShownLength) return shown;
    return std::string(Head(shown, kShownLength)) + "… (" + std::to_string(text.size()) + " caracteres)";
}

DatabaseText DatabaseText::Read(std::string text) {
    if (Trim(text).empty()) throw DataError("Banco de dados não informado");
    if (text.size() > kMaxLength)
        throw DataError("Texto do banco longo demais: " + std::to_string(text.size()) + " caracteres, o máximo é " +
                        std::to_string(kMaxLength) + " (" + Show(text) + ")");
    if (KindOf(text) == Kind::File) return DatabaseText(std::move(text), Kind::File);
    if (KindOf(text) == Kind::OdbcSource) {
        // Its refusal names the text as ODBC's grammar shows it.
        OdbcConnectionText::Read(OdbcSourceOf(text));
        return DatabaseText(std::move(text), Kind::OdbcSource);
    }

    bool holdsPassword = false;
    Masked(text, holdsPassword);
    char* reason = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsDeleter> options(PQconninfoParse(text.c_str(), &reason));
    if (options)
        for (const PQconninfoOption* option = options.get(); option->keyword; ++option)
            if (std::string_view(option->keyword) == "password" && option->val && *option->val) holdsPassword = true;
    if (holdsPassword) {
        PQfreemem(reason);
        throw DataError("O texto de conexão do banco " + Show(text) +
                        " traz uma senha, e uma senha nunca vai no texto de conexão (ficaria visível na lista de "
                        "processos e nas mensagens): tire-a do texto; a do usuário KORAX$ADMIN vem do arquivo de "
                        "configuração, a de outro usuário do arquivo de senhas do libpq (~/.pgpass ou PGPASSFILE)");
    }
    if (!options) {
        std::string why = reason ? std::string(Trim(reason)) : std::string("sem memória");
        PQfreemem(reason);
        // libpq may quote the text whole: the message shows it as Show does.
        for (std::size_t at = why.find(text); !text.empty() && at != std::string::npos; at = why.find(text, at + 1))
            why.replace(at, text.size(), Show(text));
        throw DataError("Texto de conexão do banco inválido: " + Show(text) + ": " + Escaped(Head(why, 300)));
    }
    return DatabaseText(std::move(text), Kind::PostgresServer);
}

std::optional<std::filesystem::path> DatabaseText::Folder() const {
    if (!IsFile()) return std::nullopt;
    return std::filesystem::absolute(text_).parent_path();
}

}  // namespace data
