#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace generation {

// One exchange file being written: UTF-8 with a byte-order mark, every line
// ended by CR LF. Lines are streamed to a hidden temporary file in the target
// folder. Finish() makes the content durable under that name; Commit()
// finishes it and puts it under its final name in one rename (a set of files
// goes in place together through FileSet instead). A file never put in place
// leaves nothing behind, and an older file of the final name stays as it was.
class ExchangeFile {
public:
    explicit ExchangeFile(std::filesystem::path finalPath);
    ~ExchangeFile();
    ExchangeFile(const ExchangeFile&) = delete;
    ExchangeFile& operator=(const ExchangeFile&) = delete;

    void WriteLine(std::string_view line);
    void Finish();
    void Commit();

    const std::filesystem::path& Path() const { return finalPath_; }
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }
    std::int64_t Lines() const { return lines_; }

    // Told by whoever renamed the temporary file into place.
    void MarkPlaced();
    // Leaves the finished file under its temporary name, for an
    // administrator to put in place or remove (neither the object's end nor
    // TERM removes it).
    void KeepUnderTemporaryName();

private:
    void Flush();
    [[noreturn]] void Fail(const std::string& what, int error) const;

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    int fd_ = -1;
    std::string buffer_;
    std::int64_t lines_ = 0;
    bool finished_ = false;
    bool placed_ = false;
    bool kept_ = false;
};

// The path of an exchange file: the integration's folder text and the file
// name, with "/" between them when the folder lacks it. Refuses a folder that
// is empty, relative or holds "..": the files would land in whatever folder
// the process runs in, or outside the one configured. Refuses a file name
// that is not a plain name (a "/", a control character).
std::filesystem::path ExchangeFilePath(const std::string& folder, const std::string& fileName);

}  // namespace generation
