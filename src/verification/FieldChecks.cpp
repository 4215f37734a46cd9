/*
 * Judges the text of one field against its FieldFormat and answers with the first problem found,
 * or nullopt. FieldProblem sets the order: characters, then emptiness, alignment and length of the
 * value that FieldContent cuts out, and last ShapeProblem, which picks a small test by the field's
 * shape. A width of 0 means a delimited field, a greater one a positional field. No state is kept,
 * and the views returned point into the caller's text.
 */
#include "FieldChecks.h"

#include <algorithm>
#include <array>

#include "BrazilianDocuments.h"
#include "Utf8Text.h"
#include "ValueCharacters.h"
#include "VisibleText.h"

namespace verification {

using generation::Alignment;
using generation::FieldFormat;
using generation::FieldShape;

namespace {

// Unlike std::isdigit, this comparison is defined for the negative char values that bytes of UTF-8
// letters have where char is signed.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty text passes, since all_of over nothing is true; a caller that needs at least one digit
// must test for it itself.
bool AllDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), IsDigit); }

// `text` matches `mask`: 9 a digit, any other character itself.
bool Matches(std::string_view text, std::string_view mask) {
    // Equal sizes come first, so that text[i] stays in range in the loop.
    if (text.size() != mask.size()) return false;
    for (std::size_t i = 0; i < mask.size(); ++i)
        if (mask[i] == '9' ? !IsDigit(text[i]) : text[i] != mask[i]) return false;
    return true;
}

// Compares item by item: for "1|2|3" it tries "1", cuts the list to "2|3", and so on. After the
// last bar find gives npos, and substr(0, npos) is the whole rest, so the last item needs no bar
// behind it. The comparison is exact: neither case nor blanks are evened out.
bool IsOneOf(std::string_view value, std::string_view list) {
    while (true) {
        const std::size_t bar = list.find('|');
        if (list.substr(0, bar) == value) return true;
        if (bar == std::string_view::npos) return false;
        list.remove_prefix(bar + 1);
    }
}

// Turns "1|2|3" into "1, 2, 3" for the message.
std::string Listed(std::string_view list) {
    std::string text;
    for (const char c : list) text += c == '|' ? std::string(", ") : std::string(1, c);
    return text;
}

bool DayExists(int year, int month, int day) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it serves as an index into kDays.
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    // The century rule makes 2000 a leap year and 1900 none, so 29022000 exists as a day-first
    // date and 29021900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Expects digits only and few of them: the callers pass two or four. Ten digits could already
// overflow an int.
int Number(std::string_view digits) {
    int n = 0;
    for (const char c : digits) n = n * 10 + (c - '0');
    return n;
}

std::optional<std::string> DateProblem(std::string_view text, bool dayFirst) {
    const char* form = dayFirst ? "DDMMAAAA" : "AAAAMMDD";
    // The size is settled before the cuts below, since substr throws when it starts past the end.
    // Day first, "31042024" gives day 31, month 4, year 2024: well formed, but reported as a date
    // that does not exist.
    if (text.size() != 8 || !AllDigits(text)) return std::string("não é uma data ") + form;
    const int year = Number(dayFirst ? text.substr(4, 4) : text.substr(0, 4));
    const int month = Number(dayFirst ? text.substr(2, 2) : text.substr(4, 2));
    const int day = Number(dayFirst ? text.substr(0, 2) : text.substr(6, 2));
    if (!DayExists(year, month, day)) return std::string("data inexistente (") + form + ")";
    return std::nullopt;
}

std::optional<std::string> CnpjProblem(std::string_view digits) {
    if (digits.size() != 14 || !AllDigits(digits)) return "não é um CNPJ de 14 dígitos";
    if (!erp::IsValidCnpj(digits)) return "CNPJ com dígitos verificadores errados";
    return std::nullopt;
}

std::optional<std::string> CnpjOrCpfProblem(std::string_view digits) {
    if (!AllDigits(digits) || (digits.size() != 14 && digits.size() != 11))
        return "não é um CNPJ (14 dígitos) nem um CPF (11 dígitos)";
    // The length alone decides which document it is: 14 digits go to the CNPJ test, the remaining
    // 11 to the CPF test.
    if (digits.size() == 14) return CnpjProblem(digits);
    if (!erp::IsValidCpf(digits)) return "CPF com dígitos verificadores errados";
    return std::nullopt;
}

bool IsState(std::string_view text) {
    static constexpr std::array<std::string_view, 27> kStates{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                                              "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                                              "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    // Only upper case matches; "sp" is no state here.
    return std::find(kStates.begin(), kStates.end(), text) != kStates.end();
}

// A number written with a fraction after "." or "," (the writer's regional separator).
bool IsNumber(std::string_view text) {
    // Splits at the first separator only. "12,50" gives "12" and "50" and passes; "1.234,50" fails
    // because "234,50" is not all digits, so thousands separators are refused. "12." and ".5" fail
    // as well, each lacking digits on one side.
    const std::size_t separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    if (whole.empty() || !AllDigits(whole)) return false;
    if (separator == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(separator + 1);
    return !fraction.empty() && AllDigits(fraction);
}

// Integer digits, ".", `decimals` digits, filling `width`; a "-" in the first
// place takes an integer digit's place.
bool IsDecimal(std::string_view text, int width, int decimals, bool isSigned) {
    // The place of the point follows from the width: with width 8 and 2 decimals there are 5
    // integer digits, so "00012.50" fits and "12.50" does not. A signed field also takes
    // "-0012.50".
    const auto integers = static_cast<std::size_t>(width - decimals - 1);
    if (text.size() != static_cast<std::size_t>(width) || integers < 1) return false;
    if (text[integers] != '.' || !AllDigits(text.substr(integers + 1))) return false;
    std::string_view whole = text.substr(0, integers);
    if (isSigned && whole.front() == '-') whole.remove_prefix(1);
    // With a single integer place, "-.50" leaves nothing after the sign and is refused here.
    return !whole.empty() && AllDigits(whole);
}

// Shows the expected form in the message: width 8 with 2 decimals gives "00000.00".
std::string DecimalExample(int width, int decimals) {
    const auto integers = static_cast<std::size_t>(std::max(width - decimals - 1, 1));
    return std::string(integers, '0') + "." + std::string(static_cast<std::size_t>(decimals), '0');
}

// Called last by FieldProblem, with a value that is not empty and has lost its fill blanks. Text
// and Blank have nothing left to test at this point.
std::optional<std::string> ShapeProblem(std::string_view value, const FieldFormat& format, int width) {
    switch (format.shape) {
        case FieldShape::Text:
        case FieldShape::Blank: return std::nullopt;
        case FieldShape::Literal:
            if (value == format.values) return std::nullopt;
            return std::string("deveria ser \"") + format.values + "\"";
        case FieldShape::Code:
        case FieldShape::BarCodeKind:
            // A format without a list of its own falls back to 1, 2 and 3, in the test and in the
            // message alike.
            if (IsOneOf(value, format.values ? format.values : "1|2|3")) return std::nullopt;
            return "não é um dos valores " + Listed(format.values ? format.values : "1|2|3");
        case FieldShape::Digits:
            if (AllDigits(value)) return std::nullopt;
            return "não é só de dígitos";
        case FieldShape::Integer: {
            std::string_view digits = value;
            if (!digits.empty() && digits.front() == '-') {
                if (!format.isSigned) return "número negativo num campo sem sinal";
                digits.remove_prefix(1);
            }
            if (!digits.empty() && AllDigits(digits)) return std::nullopt;
            return "não é um número inteiro";
        }
        case FieldShape::Number:
            if (IsNumber(value)) return std::nullopt;
            // The value is refused either way; this only picks the clearer message when the sign
            // is the sole problem.
            if (!value.empty() && value.front() == '-' && IsNumber(value.substr(1)))
                return "número negativo num campo sem sinal";
            return "não é um número (dígitos, e os decimais depois de \".\" ou \",\")";
        case FieldShape::Decimal:
            if (IsDecimal(value, width, format.decimals, format.isSigned)) return std::nullopt;
            if (!format.isSigned && !value.empty() && value.front() == '-')
                return "número negativo num campo sem sinal";
            return "não é um valor no formato " + DecimalExample(width, format.decimals) +
                   (format.isSigned ? " (ou com \"-\" no primeiro dígito)" : "");
        case FieldShape::Date:
        case FieldShape::DateDayFirst: return DateProblem(value, format.shape == FieldShape::DateDayFirst);
        case FieldShape::Cnpj: return CnpjProblem(value);
        case FieldShape::CnpjAsStored:
            // The mask is tested before the punctuation is dropped, so that 14 digits with points
            // or bars in other places are not accepted.
            if (Matches(value, "99.999.999/9999-99")) return CnpjProblem(erp::DigitsOnly(value));
            if (value.size() == 14 && AllDigits(value)) return CnpjProblem(value);
            return "não é um CNPJ (14 dígitos ou 99.999.999/9999-99)";
        case FieldShape::CnpjOrCpf: return CnpjOrCpfProblem(value);
        case FieldShape::BarCode:
            // Only 13 or 14 digits are held to a check digit; a code of 12 digits or one with
            // letters passes as it stands.
            if (LooksLikeGtin(value) && !erp::IsValidGtin(value))
                return value.size() == 13 ? "EAN-13 com dígito verificador errado"
                                          : "EAN-14 com dígito verificador errado";
            return std::nullopt;
        case FieldShape::State:
            if (IsState(value)) return std::nullopt;
            return "não é a sigla de um estado (UF)";
        case FieldShape::PostalCode:
            if (Matches(value, "99999999")) return std::nullopt;
            return "não é um CEP de 8 dígitos";
        case FieldShape::PostalCodeHyphen:
            if (Matches(value, "99999-999")) return std::nullopt;
            return "não é um CEP 99999-999";
        case FieldShape::PostalCodeAsStored:
            if (Matches(value, "99999999") || Matches(value, "99999-999")) return std::nullopt;
            return "não é um CEP (8 dígitos ou 99999-999)";
    }
    return std::nullopt;
}

std::optional<std::string> CharacterProblem(std::string_view raw, bool positional) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Works on bytes, not characters. The bytes of a multi-byte UTF-8 character are 0x80 or
        // above, so none can be mistaken for a control character or a ";".
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c == '\r') return "CR dentro do valor";
        if (c == '\n') return "LF dentro do valor";
        if (c == 0) return "NUL dentro do valor";
        // A tab is a blank to the partner; the other control characters are no text.
        if ((c < 0x20 && c != '\t') || c == 0x7F) return "caractere de controle dentro do valor";
        // In a delimited record a ";" is the next field; in a positional one the writer leaves it out.
        if (positional && generation::kCharactersLeftOutOfValues.find(static_cast<char>(c)) != std::string_view::npos)
            return "\";\" dentro do valor";
        // Near the end substr gives fewer than three bytes, which cannot equal the mark, so no
        // length test is needed.
        if (raw.substr(i, 3) == "\xEF\xBB\xBF") return "marca de ordem de bytes (U+FEFF) dentro do valor";
    }
    return std::nullopt;
}

// Shapes whose value fills the field, so that a blank in it is a fault of its own.
bool FillsTheField(FieldShape shape) {
    return shape == FieldShape::Literal || shape == FieldShape::Decimal || shape == FieldShape::Text ||
           shape == FieldShape::Blank;
}

}  // namespace

bool LooksLikeGtin(std::string_view code) { return (code.size() == 13 || code.size() == 14) && AllDigits(code); }

std::string_view FieldContent(std::string_view raw, const FieldFormat& format, int width) {
    if (width == 0) return raw;
    const std::size_t first = raw.find_first_not_of(' ');
    // A positional field of blanks only is empty for any shape; FieldProblem then decides whether
    // it may be.
    if (first == std::string_view::npos) return {};
    if (FillsTheField(format.shape)) {
        // Leading blanks of a text belong to the value: "  AB  " becomes "  AB".
        if (format.shape == FieldShape::Text) return raw.substr(0, raw.find_last_not_of(' ') + 1);
        return raw;
    }
    // Only the blanks on the fill side go. A right-aligned "  12 " becomes "12 ", and the blank
    // left behind is what FieldProblem reports as wrong alignment.
    if (format.alignment == Alignment::Right) return raw.substr(first);
    return raw.substr(0, raw.find_last_not_of(' ') + 1);
}

std::optional<std::string> FieldProblem(std::string_view raw, const FieldFormat& format, int width) {
    const bool positional = width > 0;
    // Looks at the raw text, before any blank is cut away.
    if (auto problem = CharacterProblem(raw, positional)) return problem;
    const std::string_view value = FieldContent(raw, format, width);
    if (format.shape == FieldShape::Blank) {
        // A delimited field is not stripped, so a single blank in it already counts as content.
        if (value.empty()) return std::nullopt;
        return positional ? "deveria estar em branco" : "deveria estar vazio";
    }
    if (value.empty()) {
        if (format.optional) return std::nullopt;
        return positional ? "campo obrigatório em branco" : "campo obrigatório vazio";
    }
    if (positional && !FillsTheField(format.shape)) {
        // The blanks that fill the field lie on one side only.
        const bool right = format.alignment == Alignment::Right;
        // The value is not empty here, so front and back are valid. A right-aligned field must not
        // end in a blank, a left-aligned one must not begin with one; "12   " and "   12" are the
        // respective faults, and blanks on both sides are a fault in either case.
        const bool misplaced = right ? value.back() == ' ' || raw.back() == ' ' : raw.front() == ' ';
        if (misplaced)
            return right ? "valor alinhado à esquerda; o campo se alinha à direita"
                         : "valor alinhado à direita; o campo se alinha à esquerda";
    }
    const std::size_t limit = static_cast<std::size_t>(format.maxLength);
    // A maxLength of 0 sets no limit. The count is of characters, not bytes: "AÇÃO" counts as 4
    // though it takes 6 bytes in UTF-8.
    if (limit > 0) {
        const std::size_t characters = data::CountCharacters(value);
        if (characters > limit)
            return "mais de " + std::to_string(limit) + " caracteres (" + std::to_string(characters) + ")";
    }
    return ShapeProblem(value, format, width);
}

}  // namespace verification
