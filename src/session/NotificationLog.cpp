// TGlobal_Library::SaveLog: the module's daily notification files.
#include <ctime>
#include <fstream>

#include "DataError.h"
#include "U_Global_Library.h"

namespace session {

namespace {

std::string LocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, format, &local);
    return buffer;
}

}  // namespace

void TGlobal_Library::SaveLog(const std::string& msg, const std::string& Nome) {
    const std::filesystem::path folder = logBaseFolder_ / "LogPDV";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) return;  // no folder, no log: by design silent
    const std::string date = LocalTime("%y%m%d");
    const std::filesystem::path file = folder / ((Nome.empty() ? std::string("Notificacoes_") : Nome) + date + ".txt");

    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!out) throw data::DataError("Não foi possível abrir o arquivo de log " + file.string());
    if (msg.find("INICIO") != std::string::npos)
        out << msg << "\r\n";
    else if (msg.find("FIM") != std::string::npos)
        out << msg << "\r\n\r\n";
    else
        out << LocalTime("%d/%m/%Y %H:%M:%S") << " - " << msg << "\r\n";
    out.close();
    if (!out) throw data::DataError("Falha ao gravar o arquivo de log " + file.string());
}

}  // namespace session
