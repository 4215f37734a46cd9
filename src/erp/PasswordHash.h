#pragma once

#include <string>

namespace erp {

// Salted password hashes (Argon2id through libsodium) for the ERP's users and
// its role. The hash text carries its own salt and cost parameters.
std::string HashPassword(const std::string& password);
bool VerifyPassword(const std::string& hash, const std::string& password);

// A fresh random secret of upper-case letters and digits, as the ERP's role
// passwords are written.
std::string GenerateSecret(int length = 29);

}  // namespace erp
