#include "SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace data {

namespace {

struct Reason {
    int error;
    const char* text;
};

// The reasons a user of the module can meet: files, folders, disks, locks,
// processes and the network of a database server.
constexpr Reason kReasons[] = {
    {EPERM, "Operação não permitida"},
    {ENOENT, "Arquivo ou pasta inexistente"},
    {ESRCH, "Processo inexistente"},
    {EINTR, "Chamada do sistema interrompida"},
    {EIO, "Erro de entrada e saída no dispositivo"},
    {ENXIO, "Dispositivo ou endereço inexistente"},
    {E2BIG, "Lista de argumentos longa demais"},
    {EBADF, "Descritor de arquivo inválido"},
    {EAGAIN, "Recurso temporariamente indisponível"},
    {ENOMEM, "Memória insuficiente"},
    {EACCES, "Permissão negada"},
    {EBUSY, "Dispositivo ou recurso ocupado"},
    {EEXIST, "O arquivo já existe"},
    {EXDEV, "Não é possível mover entre dispositivos diferentes"},
    {ENODEV, "Dispositivo inexistente"},
    {ENOTDIR, "Não é uma pasta"},
    {EISDIR, "É uma pasta"},
    {EINVAL, "Argumento inválido"},
    {ENFILE, "Arquivos abertos demais no sistema"},
    {EMFILE, "Arquivos abertos demais"},
    {ETXTBSY, "Arquivo em uso"},
    {EFBIG, "Arquivo grande demais"},
    {ENOSPC, "Não há espaço livre no dispositivo"},
    {ESPIPE, "Posicionamento inválido"},
    {EROFS, "Sistema de arquivos somente para leitura"},
    {EMLINK, "Ligações demais"},
    {EPIPE, "Canal de comunicação (pipe) interrompido"},
    {ENAMETOOLONG, "Nome de arquivo longo demais"},
    {ENOLCK, "Não há travas disponíveis"},
    {ENOSYS, "Função não implementada"},
    {ENOTEMPTY, "A pasta não está vazia"},
    {ELOOP, "Ligações simbólicas demais no caminho"},
    {EOVERFLOW, "Valor grande demais para o tipo de dado"},
    {ENOTSUP, "Operação não suportada"},
    {EADDRINUSE, "Endereço já em uso"},
    {ENETDOWN, "A rede está fora do ar"},
    {ENETUNREACH, "A rede está inacessível"},
    {ECONNABORTED, "Conexão interrompida"},
    {ECONNRESET, "Conexão fechada pelo outro lado"},
    {ENOTCONN, "Não conectado"},
    {ETIMEDOUT, "Tempo de conexão esgotado"},
    {ECONNREFUSED, "Conexão recusada"},
    {EHOSTUNREACH, "Servidor inacessível"},
    {ESTALE, "Arquivo de rede não é mais válido"},
    {EDQUOT, "Cota de disco excedida"},
    {ECANCELED, "Operação cancelada"},
};

}  // namespace

std::string SystemErrorText(int error) {
    for (const Reason& reason : kReasons)
        if (reason.error == error) return reason.text;
    return "Erro do sistema número " + std::to_string(error) + " (" + std::strerror(error) + ")";
}

std::string SystemErrorText(const std::error_code& error) {
    if (error.category() == std::generic_category() || error.category() == std::system_category())
        return SystemErrorText(error.value());
    return error.message();
}

}  // namespace data
