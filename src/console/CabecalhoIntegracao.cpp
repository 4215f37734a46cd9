/*
 * Judges the folder and the file-name tag of an integration's header by their text and answers
 * with a message for the user, or with nothing when the value passes. Each check stops at the
 * first rule broken.
 */
#include "CabecalhoIntegracao.h"

#include <algorithm>

#include "ExchangeFile.h"
#include "GenerationError.h"

namespace console {

namespace {

bool Vazio(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The bytes of an accented letter in UTF-8 all fall outside these ranges, so such a letter is
// refused.
bool CaractereDeNome(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

std::optional<std::string> RecusaCaminho(const std::string& caminho) {
    if (Vazio(caminho))
        return "Atenção! Informe o Caminho Arquivos: a pasta onde os arquivos da integração são gravados.";
    try {
        // Called only for its refusal; the path it builds is dropped. Exceptions other than
        // GenerationError pass on to the caller.
        generation::ExchangeFilePath(caminho, "arquivo");
    } catch (const generation::GenerationError&) {
        return "Atenção! Caminho Arquivos \"" + caminho +
               "\": informe a pasta a partir da raiz (começando com \"/\"), sem \"..\".";
    }
    return std::nullopt;
}

std::optional<std::string> RecusaSigla(const std::string& sigla) {
    if (sigla.empty()) return "Atenção! Informe a Sigla Nome Arquivos: ela faz parte do nome de cada arquivo.";
    if (!std::all_of(sigla.begin(), sigla.end(), CaractereDeNome))
        return "Atenção! Sigla Nome Arquivos \"" + sigla +
               "\": use apenas letras sem acento, números, \"_\" e \"-\" (ela faz parte do nome de cada arquivo).";
    // Just ASCII is left at this point, so size() counts characters: 20 pass, 21 are refused.
    if (sigla.size() > static_cast<std::size_t>(kLarguraSigla))
        return "Atenção! Sigla Nome Arquivos tem " + std::to_string(sigla.size()) + " caracteres; o máximo é " +
               std::to_string(kLarguraSigla) + ".";
    return std::nullopt;
}

}  // namespace console
