#pragma once

#include <string>
#include <string_view>

// Check digits of the Brazilian tax numbers (CNPJ, CPF) and of GTIN bar codes
// (EAN-8, EAN-13, EAN-14), and their usual printed forms.
namespace erp {

std::string DigitsOnly(std::string_view text);

// Appends the two check digits to the 12 digits of a CNPJ (root and branch).
std::string CompleteCnpj(std::string_view twelveDigits);
// Appends the two check digits to the 9 digits of a CPF.
std::string CompleteCpf(std::string_view nineDigits);
// Appends the check digit to the digits of a GTIN without it.
std::string CompleteGtin(std::string_view digits);

// Valid when the text holds exactly the digits of the document and its check digits hold.
bool IsValidCnpj(std::string_view digits);
bool IsValidCpf(std::string_view digits);
bool IsValidGtin(std::string_view digits);

std::string FormatCnpj(std::string_view digits);  // 12.345.678/0001-95
std::string FormatCpf(std::string_view digits);   // 123.456.789-09
std::string FormatCep(std::string_view digits);   // 13010-100

}  // namespace erp
