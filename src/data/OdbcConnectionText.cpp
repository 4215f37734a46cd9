#include "OdbcConnectionText.h"

#include "DataError.h"
#include "DatabaseText.h"
#include "TextUtil.h"

namespace data {

namespace {

constexpr const char* kMask = "***";

// Where a braced value that opens at `open` ends (just past its closing
// brace), npos when no brace closes it; "}}" is a '}' of the value.
std::size_t BracedEnd(std::string_view text, std::size_t open) {
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        if (text[i] != '}') continue;
        if (i + 1 < text.size() && text[i + 1] == '}') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::string_view::npos;
}

// The value of a braced text ("{a}}b}" is "a}b").
std::string Unbraced(std::string_view braced) {
    std::string value;
    for (std::size_t i = 1; i + 1 < braced.size(); ++i) {
        value += braced[i];
        if (braced[i] == '}') ++i;
    }
    return value;
}

[[noreturn]] void Refuse(std::string_view text, const std::string& why) {
    throw DataError("Texto de conexão ODBC inválido (" + OdbcConnectionText::Show(text) + "): " + why);
}

}  // namespace

bool OdbcConnectionText::IsPasswordKeyword(std::string_view keyword) {
    const std::string_view name = Trim(keyword);
    return EqualsIgnoreCase(name, "PWD") || EqualsIgnoreCase(name, "Password");
}

std::string OdbcConnectionText::Braced(std::string_view value) {
    const bool plain = value.find_first_of(";{}=") == std::string_view::npos && Trim(value).size() == value.size();
    if (plain) return std::string(value);
    std::string braced = "{";
    for (const char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

std::string OdbcConnectionText::Show(std::string_view text) {
    std::string masked;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t equals = text.find('=', at);
        const std::size_t semicolon = text.find(';', at);
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            // A part without '=' up to the next ';'.
            const std::size_t end = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
            masked.append(text.substr(at, end - at));
            at = end;
            continue;
        }
        const std::string_view keyword = text.substr(at, equals - at);
        std::size_t valueStart = equals + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') ++valueStart;
        std::size_t end = valueStart < text.size() && text[valueStart] == '{' ? BracedEnd(text, valueStart)
                                                                              : text.find(';', valueStart);
        if (end == std::string_view::npos) end = text.size();
        masked.append(text.substr(at, equals + 1 - at));
        if (IsPasswordKeyword(keyword))
            masked += kMask;
        else
            masked.append(text.substr(equals + 1, end - equals - 1));
        at = end;
    }
    return DatabaseText::Show(masked);
}

OdbcConnectionText OdbcConnectionText::Read(std::string_view text) {
    OdbcConnectionText read;
    read.text_ = std::string(text);
    if (Trim(text).empty()) throw DataError("Fonte de dados ODBC não informada (nome da fonte ou texto de conexão)");
    if (text.find('=') == std::string_view::npos && text.find_first_of(";{}") == std::string_view::npos) {
        read.dataSourceName_ = true;
        read.attributes_.push_back({"DSN", std::string(Trim(text))});
        return read;
    }
    std::size_t at = 0;
    int part = 0;
    bool afterPassword = false;
    while (at < text.size()) {
        ++part;
        const std::size_t semicolon = text.find(';', at);
        const std::size_t equals = text.find('=', at);
        if (equals == std::string_view::npos || (semicolon != std::string_view::npos && semicolon < equals)) {
            const std::size_t end = semicolon == std::string_view::npos ? text.size() : semicolon;
            const std::string_view stray = Trim(text.substr(at, end - at));
            if (!stray.empty()) {
                // After a password the stray part is likely a piece of it: never shown.
                const std::string shown = afterPassword ? "" : " ('" + DatabaseText::Show(stray) + "')";
                Refuse(text, "a parte " + std::to_string(part) + shown +
                                 " não tem '='; um valor com ';' vai entre chaves, como {a;b}");
            }
            at = end + 1;
            continue;
        }
        const std::string keyword(Trim(text.substr(at, equals - at)));
        if (keyword.empty()) Refuse(text, "a parte " + std::to_string(part) + " não tem nome antes do '='");
        if (keyword.find_first_of("{}") != std::string::npos)
            Refuse(text, "o nome '" + DatabaseText::Show(keyword) + "' tem chaves");
        std::size_t valueStart = equals + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') ++valueStart;
        std::string value;
        std::size_t end = 0;
        if (valueStart < text.size() && text[valueStart] == '{') {
            const std::size_t close = BracedEnd(text, valueStart);
            if (close == std::string_view::npos)
                Refuse(text, "a chave '{' do valor de " + keyword + " não se fecha com '}'");
            value = Unbraced(text.substr(valueStart, close - valueStart));
            end = text.find(';', close);
            if (end == std::string_view::npos) end = text.size();
            if (!Trim(text.substr(close, end - close)).empty())
                Refuse(text, "há texto depois da chave '}' que fecha o valor de " + keyword);
        } else {
            end = semicolon == std::string_view::npos ? text.size() : semicolon;
            value = std::string(Trim(text.substr(valueStart, end - valueStart)));
            if (value.find_first_of("{}") != std::string::npos)
                Refuse(text,
                       "o valor de " + keyword + " tem chaves fora do lugar; um valor entre chaves começa com '{'");
        }
        afterPassword = IsPasswordKeyword(keyword);
        if (afterPassword)
            Refuse(text, "a senha (" + keyword +
                             ") não vai no texto de conexão, que aparece em mensagens e na lista de processos; "
                             "ela vem à parte (parâmetro Password)");
        read.attributes_.push_back({keyword, std::move(value)});
        at = end + 1;
    }
    if (read.attributes_.empty()) Refuse(text, "nenhum atributo \"nome=valor\"");
    return read;
}

std::string OdbcConnectionText::Value(std::string_view keyword) const {
    for (const auto& attribute : attributes_)
        if (EqualsIgnoreCase(attribute.keyword, keyword)) return attribute.value;
    return {};
}

bool OdbcConnectionText::Has(std::string_view keyword) const {
    for (const auto& attribute : attributes_)
        if (EqualsIgnoreCase(attribute.keyword, keyword)) return true;
    return false;
}

std::string OdbcConnectionText::With(const std::vector<Attribute>& replacing,
                                     const std::vector<Attribute>& defaults) const {
    const auto named = [](const std::vector<Attribute>& list, std::string_view keyword) {
        for (const auto& attribute : list)
            if (EqualsIgnoreCase(attribute.keyword, keyword)) return true;
        return false;
    };
    std::string text;
    const auto add = [&](const Attribute& attribute) {
        text += attribute.keyword + "=" + Braced(attribute.value) + ";";
    };
    for (const auto& attribute : attributes_)
        if (!named(replacing, attribute.keyword)) add(attribute);
    for (const auto& attribute : replacing) add(attribute);
    for (const auto& attribute : defaults)
        if (!Has(attribute.keyword) && !named(replacing, attribute.keyword)) add(attribute);
    return text;
}

}  // namespace data
