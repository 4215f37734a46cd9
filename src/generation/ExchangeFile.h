#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace generation {

// One exchange file being written: UTF-8 with a byte-order mark, every line
// ended by CR LF. Lines are streamed to a temporary file in the target folder;
// Commit() puts it under its final name in one rename. A file that is never
// committed leaves nothing behind, and an older file of the final name stays
// as it was.
class ExchangeFile {
public:
    explicit ExchangeFile(std::filesystem::path finalPath);
    ~ExchangeFile();
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;

    void WriteLine(std::string_view line);
    void Commit();

    const std::filesystem::path& Path() const { return finalPath_; }
    std::int64_t Lines() const { return lines_; }

private:
    void Flush();
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    int fd_ = -1;
    std::string buffer_;
    std::int64_t lines_ = 0;
    bool committed_ = false;
};

}  // namespace generation

namespace generation {

// The path of an exchange file: the integration's folder text and the file
// name, with "/" between them when the folder lacks it. Refuses an empty
// folder (the files would land in whatever the working folder is) and a file
// name that is not a plain name.
std::filesystem::path ExchangeFilePath(const std::string& folder, const std::string& fileName);

}  // namespace generation
