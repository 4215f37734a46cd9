#include "BrazilianDocuments.h"

#include <algorithm>

#include "ErpError.h"

namespace erp {

namespace {

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RequireDigits(std::string_view text, std::size_t count, const char* what) {
    if (text.size() != count || !AllDigits(text)) {
        throw ErpError(std::string("Número inválido para ") + what + ": " + std::string(text));
    }
}

// The modulo-11 check digit with weights running from `firstWeight` down to 2
// (and, for the CNPJ, starting again at 9).
char Modulo11Digit(std::string_view digits, int firstWeight, int wrapWeight) {
    int weight = firstWeight;
    int sum = 0;
    for (char c : digits) {
        sum += (c - '0') * weight;
        weight = weight == 2 ? wrapWeight : weight - 1;
    }
    const int rest = sum % 11;
    return static_cast<char>('0' + (rest < 2 ? 0 : 11 - rest));
}

char GtinDigit(std::string_view digits) {
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = 4 - weight;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace

std::string DigitsOnly(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}

std::string CompleteCnpj(std::string_view twelveDigits) {
    RequireDigits(twelveDigits, 12, "CNPJ");
    std::string cnpj(twelveDigits);
    cnpj += Modulo11Digit(cnpj, 5, 9);
    cnpj += Modulo11Digit(cnpj, 6, 9);
    return cnpj;
}

std::string CompleteCpf(std::string_view nineDigits) {
    RequireDigits(nineDigits, 9, "CPF");
    std::string cpf(nineDigits);
    cpf += Modulo11Digit(cpf, 10, 10);
    cpf += Modulo11Digit(cpf, 11, 11);
    return cpf;
}

std::string CompleteGtin(std::string_view digits) {
    if (digits.empty() || !AllDigits(digits)) throw ErpError("Código GTIN inválido: " + std::string(digits));
    return std::string(digits) + GtinDigit(digits);
}

bool IsValidCnpj(std::string_view digits) {
    return digits.size() == 14 && AllDigits(digits) && CompleteCnpj(digits.substr(0, 12)) == digits;
}

bool IsValidCpf(std::string_view digits) {
    return digits.size() == 11 && AllDigits(digits) && CompleteCpf(digits.substr(0, 9)) == digits;
}

bool IsValidGtin(std::string_view digits) {
    const bool knownLength = digits.size() == 8 || digits.size() == 12 || digits.size() == 13 || digits.size() == 14;
    return knownLength && AllDigits(digits) && GtinDigit(digits.substr(0, digits.size() - 1)) == digits.back();
}

std::string FormatCnpj(std::string_view digits) {
    RequireDigits(digits, 14, "CNPJ");
    const std::string d(digits);
    return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12, 2);
}

std::string FormatCpf(std::string_view digits) {
    RequireDigits(digits, 11, "CPF");
    const std::string d(digits);
    return d.substr(0, 3) + "." + d.substr(3, 3) + "." + d.substr(6, 3) + "-" + d.substr(9, 2);
}

std::string FormatCep(std::string_view digits) {
    RequireDigits(digits, 8, "CEP");
    const std::string d(digits);
    return d.substr(0, 5) + "-" + d.substr(5, 3);
}

}  // namespace erp
