#include "PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace erp {

namespace {

void RequireSodium() {
    if (sodium_init() < 0) throw std::runtime_error("Falha ao iniciar a biblioteca criptográfica (libsodium)");
}

}  // namespace

std::string HashPassword(const std::string& password) {
    RequireSodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Sem memória para calcular o hash da senha");
    return hash;
}

bool VerifyPassword(const std::string& hash, const std::string& password) {
    RequireSodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string GenerateSecret(int length) {
    RequireSodium();
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string secret;
    for (int i = 0; i < length; ++i) secret += kAlphabet[randombytes_uniform(sizeof kAlphabet - 1)];
    return secret;
}

}  // namespace erp
