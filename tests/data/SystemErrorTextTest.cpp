// The operating system's reasons as the module's messages and history say them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>

#include "SystemErrorText.h"

namespace {

TEST(SystemErrorText, SaysTheReasonInPortuguese) {
    struct Case {
        const char* name;
        int error;
        const char* text;
    };
    const Case cases[] = {
        {"missing folder", ENOENT, "Arquivo ou pasta inexistente"},
        {"no permission", EACCES, "Permissão negada"},
        {"not allowed", EPERM, "Operação não permitida"},
        {"disk full", ENOSPC, "Não há espaço livre no dispositivo"},
        {"read-only mount", EROFS, "Sistema de arquivos somente para leitura"},
        {"a file where a folder is expected", ENOTDIR, "Não é uma pasta"},
        {"name too long", ENAMETOOLONG, "Nome de arquivo longo demais"},
        {"server refused", ECONNREFUSED, "Conexão recusada"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(data::SystemErrorText(c.error), c.text);
        EXPECT_EQ(data::SystemErrorText(std::error_code(c.error, std::generic_category())), c.text);
        EXPECT_EQ(data::SystemErrorText(std::error_code(c.error, std::system_category())), c.text);
    }
}

TEST(SystemErrorText, NamesANumberItHasNoTextFor) {
    // still says which error it was, with the system's own words beside it
    EXPECT_EQ(data::SystemErrorText(EDOM),
              std::string("Erro do sistema número ") + std::to_string(EDOM) + " (" + std::strerror(EDOM) + ")");
    // an error of another kind than the system's keeps its own text
    const auto other = std::make_error_code(std::future_errc::no_state);
    EXPECT_EQ(data::SystemErrorText(other), other.message());
}

}  // namespace
