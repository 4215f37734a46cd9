// integracao-neogrid: hosts the module as the ERP would (console), runs generations,
// creates the embedded ERP database and runs SQL against it.
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "TerminalText.h"

namespace {

// Adjacent literals joined into one string, so each line needs its own "\n". It goes to the
// standard output when help is asked for, and to the error stream after a usage error or an
// unknown subcommand. Some of it restates behaviour set elsewhere and must follow it: for
// verificar, the limit of 100 is kShownByDefault and the exit codes 0, 1 and 2 are those
// VerifyCommand returns.
const char* const kUsage =
    "Uso: integracao-neogrid <subcomando> [opções]\n"
    "\n"
    "Subcomandos:\n"
    "  console BANCO [--empresa N] [--nao-modal] [--config ARQUIVO]\n"
    "      abre o Console Integração NeoGrid - Mtrix pelo módulo (libintegracao_neogrid.so), como o ERP:\n"
    "      conexão, empresa N, console modal (ou sem esperar, com --nao-modal) e finalização\n"
    "  demo [PASTA] [--substituir] [--servidor URI]\n"
    "      cria um banco de demonstração em PASTA (./demo), ou no servidor URI com a configuração\n"
    "      e os arquivos em PASTA, e gera os arquivos das suas integrações\n"
    "  gerar BANCO --de AAAA-MM-DD --ate AAAA-MM-DD [--integracao N] [--resumo] [--totais ARQUIVO.csv]\n"
    "        [--config ARQUIVO]\n"
    "      gera os arquivos do período de uma integração (N) ou de todas as ativas, sem mensagens,\n"
    "      e mostra os totais de controle de cada uma (quantidade e valor por operação, registros\n"
    "      por arquivo); --totais também os grava em CSV (\";\" entre campos, vírgula decimal)\n"
    "  historico BANCO [--integracao N] [--de AAAA-MM-DD] [--ate AAAA-MM-DD] [--faltando]\n"
    "        [--config ARQUIVO]\n"
    "      mostra as execuções registradas nesses dias; com --faltando, os dias do período (sem\n"
    "      --de/--ate, os 30 dias até ontem) que nenhuma execução bem-sucedida de cada integração\n"
    "      ativa cobriu: sai com 1 quando falta algum dia, 0 quando não, 2 com argumentos errados\n"
    "      ou banco inacessível\n"
    "  criar-banco BANCO [--demo [--escala N]] [--substituir] [--config ARQUIVO]\n"
    "      cria o banco do ERP no arquivo BANCO e o arquivo de configuração ao lado dele\n"
    "      (N de 1 a 100); num servidor, --config diz onde guardar as senhas\n"
    "  criar-banco SERVIDOR --atualizar-funcoes\n"
    "      instala no banco do ERP de um servidor as funções do motor desta versão do módulo\n"
    "      (como o dono do ERP)\n"
    "  sql BANCO [--config ARQUIVO] [COMANDO...]\n"
    "      executa comandos SQL (dialeto Oracle) dos argumentos ou da entrada padrão,\n"
    "      numa só transação: gravada no fim, desfeita no primeiro erro (COMMIT e ROLLBACK valem)\n"
    "  verificar ARQUIVO... [--max-falhas N]\n"
    "      confere arquivos NeoGrid e Mtrix com o seu layout, o tipo de cada um pelo nome; uma linha por\n"
    "      falha (até N por arquivo, 100 sem a opção, 0 para todas); sai com 0 sem falhas, 1 com falhas,\n"
    "      2 se um arquivo não pôde ser lido ou tem nome de tipo desconhecido\n"
    "  ddl oracle|postgresql\n"
    "      mostra o script das tabelas próprias do módulo (integrações e histórico), com chaves,\n"
    "      índices, sequências e direitos do papel KORAX_USER, para o banco informado\n"
    "  diagnostico BANCO [--config ARQUIVO]\n"
    "      confere pela conexão do módulo as tabelas e colunas do ERP que ele lê, as rotinas que chama,\n"
    "      o papel KORAX_USER, as tabelas e sequências próprias, os direitos de leitura e gravação e o\n"
    "      relógio do banco; uma linha por verificação; sai com 0 se tudo confere, 1 se algo falta,\n"
    "      2 se o banco não pôde ser aberto\n"
    "\n"
    "BANCO é o arquivo do banco embutido, um banco PostgreSQL: postgresql://USUARIO@HOST:PORTA/BASE\n"
    "ou parâmetros do libpq (\"host=... dbname=...\"), ou uma fonte de dados ODBC: odbc:DSN ou\n"
    "odbc:DRIVER={...};... (o texto de conexão ODBC); a senha vem do arquivo de configuração,\n"
    "do arquivo de senhas do libpq ou da fonte ODBC, nunca da linha de comando.\n"
    "\n"
    "--help em qualquer subcomando mostra este texto.\n";

}  // namespace

// Picks the subcommand from the first argument and hands it the rest with the standard streams.
// What the command returns becomes the exit code unchanged; an exception derived from
// std::exception is turned into a message on the error stream and a code, 2 for wrong arguments or
// an unreachable database and 1 for other failures.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // args.empty() is tested first, because the other conditions read args[0].
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "ajuda") {
        std::cout << kUsage;
        // A call without arguments prints the same text but returns 2, so that a script can tell
        // it from help that was asked for.
        return args.empty() ? 2 : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // Looked for before a command is chosen, so that "criar-banco BANCO --substituir --help"
    // prints the text and touches no database. The match is on the whole argument wherever it
    // stands: a "-h" meant as an option's value counts as help too, and so does one after an
    // unknown subcommand, which then exits with 0.
    for (const auto& arg : rest) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
    }
    try {
        // The names are compared exactly and differ from one another, so the order of these tests
        // does not matter. A new subcommand needs a line here and an entry in kUsage.
        if (args[0] == "criar-banco") return app::CreateDatabaseCommand(rest, std::cout, std::cerr);
        if (args[0] == "gerar") return app::GenerateCommand(rest, std::cout, std::cerr);
        if (args[0] == "demo") return app::DemoCommand(rest, std::cout, std::cerr);
        if (args[0] == "historico") return app::HistoryCommand(rest, std::cout, std::cerr);
        if (args[0] == "console") return app::ConsoleCommand(rest, std::cout, std::cerr);
        // The one command that is given the standard input, from which it reads SQL when no
        // statement comes as an argument.
        if (args[0] == "sql") return app::SqlCommand(rest, std::cin, std::cout, std::cerr);
        // VerifyCommand shows its progress line only when the stream it gets is std::cerr itself,
        // so a wrapper passed here would turn that off.
        if (args[0] == "verificar") return app::VerifyCommand(rest, std::cout, std::cerr);
        if (args[0] == "ddl") return app::DdlCommand(rest, std::cout, std::cerr);
        if (args[0] == "diagnostico") return app::DiagnosticCommand(rest, std::cout, std::cerr);
    } catch (const app::UsageError& error) {
        // Handlers are tried in order, so the two specific ones have to stand before
        // std::exception, which would take a type derived from it and return 1. The subcommand is
        // escaped whole, as it is shown within one line, while the message keeps its line breaks.
        std::cerr << "integracao-neogrid " << app::TerminalSafe(args[0]) << ": "
                  << app::TerminalSafe(error.what(), app::LineBreaks::Kept) << "\n\n"
                  << kUsage;
        return 2;
    } catch (const app::DatabaseUnreachable& error) {
        // No usage text here: the message is about the database, and the help would only push it
        // off the screen.
        std::cerr << "Erro: " << app::TerminalSafe(error.what(), app::LineBreaks::Kept) << '\n';
        return 2;
    } catch (const std::exception& error) {
        // Shares the code 1 with results that commands return themselves, such as verificar for a
        // file with faults; the "Erro: " line on the error stream tells the two apart.
        std::cerr << "Erro: " << app::TerminalSafe(error.what(), app::LineBreaks::Kept) << '\n';
        return 1;
    }
    // Reached only when no name matched, as each branch above returns and so does each handler.
    std::cerr << "Subcomando desconhecido: " << app::TerminalSafe(args[0]) << "\n\n" << kUsage;
    return 2;
}
