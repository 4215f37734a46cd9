/*
 * Supplies the pieces a generation benchmark's sides are made of: the integrations, the values
 * their parameters take, the module's timed run, and the writing and summing of files. ModuleRun
 * opens a session, times the generation alone, checks its outcome and then reduces the files to
 * one checksum while deleting them. A baseline can bind through ParameterValue, find columns with
 * ColumnOf and write through OutputFile, whose Close has to be called for the last buffered lines
 * to reach the file.
 */
#include "GenerationRuns.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "DemoData.h"
#include "Harness.h"
#include "ModuleSession.h"
#include "TextUtil.h"
#include "Translator.h"
#include "U_IntegracaoNeoGridDataModule.h"

namespace bench {

namespace {

// The data module binds dates without their time of day.
double FirstDay() { return std::trunc(erp::DemoPeriodStart()); }
double LastDay() { return std::trunc(erp::DemoPeriodEnd()); }

// The bytes of every file, in order. Both sides read their files back the
// same way, so equal sums mean equal bytes.
std::uint64_t ChecksumOfFiles(const std::vector<std::filesystem::path>& files) {
    Checksum sum;
    std::vector<char> block(1 << 16);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("não foi possível ler " + file.string());
        // The last read usually falls short and fails the stream, yet its bytes count, which is
        // why gcount() is tested too. Field adds a separator after each block, so the block size
        // is part of the sum: 100000 bytes go in as 65536 and 34464.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            sum.Field(block.data(), static_cast<std::size_t>(in.gcount()));
        sum.EndRow();
    }
    return sum.Value();
}

}  // namespace

const std::vector<Integration>& Integrations() {
    static const std::vector<Integration> integrations = {
        {1, generation::FileLayout::NeoGrid, "N", "modulo", "nativo", "geração NeoGrid"},
        {2, generation::FileLayout::Mtrix, "Mv11", "modulo-mtrix", "nativo-mtrix", "geração Mtrix"},
    };
    return integrations;
}

data::Value ParameterValue(const Integration& integration, const generation::FileStep& step, const std::string& name) {
    // Names are matched without regard to case. One that is neither the integration of a step that
    // binds it nor among the step's dates throws, so no statement runs with an unset parameter.
    if (step.bindsIntegration && data::EqualsIgnoreCase(name, "id_integracao_neogrid"))
        return data::Value::Number(integration.id);
    for (const generation::DateParameter& date : step.dates)
        if (data::EqualsIgnoreCase(name, date.name))
            return data::Value::Date(date.day == generation::PeriodDay::Start ? FirstDay() : LastDay());
    throw std::runtime_error("parâmetro inesperado: " + name);
}

std::uint64_t ChecksumAndRemove(const std::vector<std::filesystem::path>& files) {
    // The sum comes first, so an unreadable file throws while every file is still in place.
    const std::uint64_t sum = ChecksumOfFiles(files);
    for (const auto& file : files) std::filesystem::remove(file);
    return sum;
}

std::uint64_t ModuleRun(const Integration& integration, const std::filesystem::path& database,
                        const std::filesystem::path& settingsFile) {
    const app::ModuleSession session(database, settingsFile);
    // Constructing the data module counts as timed work; the checks and the checksum after
    // StopTiming() do not.
    StartTiming();
    generation::TF_IntegracaoNeoGridDataModule dataModule(session.Connection());
    dataModule.gerar_arquivos(integration.id, erp::DemoPeriodStart(), erp::DemoPeriodEnd(), true, true);
    StopTiming();

    const auto& outcomes = dataModule.Outcomes();
    if (outcomes.size() != 1)
        throw std::runtime_error("a integração " + std::to_string(integration.id) + " não foi processada");
    if (!outcomes[0].Succeeded())
        throw std::runtime_error("a geração falhou: " + outcomes[0].message + outcomes[0].historyError);
    std::vector<std::filesystem::path> files;
    for (const auto& written : outcomes[0].files) files.push_back(written.path);
    // Caught here because a lacking file would otherwise show up only as an unexplained difference
    // in checksums.
    if (files.size() != integration.Files().size()) throw std::runtime_error("a geração não gravou todos os arquivos");
    return ChecksumAndRemove(files);
}

OutputFile::OutputFile(const std::filesystem::path& path)
    : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
    if (fd_ < 0) throw std::runtime_error("não foi possível criar " + path.string());
    // Line flushes after appending, so the buffer can pass the 64 KiB mark by one line. The extra
    // 4 KiB lets lines up to about that length fit without a reallocation.
    buffer_.reserve(kFlushAt + 4096);
    buffer_.append("\xEF\xBB\xBF");
}

OutputFile::~OutputFile() {
    // Close leaves -1 behind, so the descriptor isn't closed twice. Without Close, lines still in
    // the buffer are dropped.
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Line(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushAt) Flush();
}

void OutputFile::Close() {
    Flush();
    // Given up before anything below can throw, or the destructor would close the same number
    // again. The descriptor is closed even when fsync fails.
    const int fd = std::exchange(fd_, -1);
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) throw std::runtime_error("não foi possível gravar " + path_.string());
}

void OutputFile::Flush() {
    for (std::size_t done = 0; done < buffer_.size();) {
        // write may accept fewer bytes than asked: if 40000 of 65540 go through, the next pass
        // sends the remaining 25540 from offset 40000.
        const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (written < 0) throw std::runtime_error("não foi possível gravar " + path_.string());
        done += static_cast<std::size_t>(written);
    }
    buffer_.clear();
}

int ColumnOf(const engine::Translation& translation, const char* name) {
    // When two columns share a heading, the first one wins.
    for (std::size_t c = 0; c < translation.columns.size(); ++c)
        if (data::EqualsIgnoreCase(translation.columns[c].heading, name)) return static_cast<int>(c);
    throw std::runtime_error(std::string("a consulta não tem a coluna ") + name);
}

}  // namespace bench
