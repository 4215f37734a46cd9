/*
 * Checks an exchange file against its FileKind, hands the faults one by one to the caller's sink
 * and returns a summary. Lines come from LineReader; after the tests for ending and encoding, the
 * first field picks the record rule, then Envelope judges order and count and the rule's
 * RecordChecker the fields. They all report through one counting sink. Faults in the content do
 * not stop the reading, except a UTF-16 mark; a file that cannot be read throws VerificationError.
 * FaultText puts a fault into words for the report.
 */
#include "FileChecker.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include "Envelope.h"
#include "LineReader.h"
#include "RecordChecker.h"
#include "Utf8Text.h"
#include "VerificationError.h"
#include "VisibleText.h"

namespace verification {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::int64_t kProgressEvery = 1 << 16;

// Gives one field more than there are separators: "A;;B;" becomes "A", "", "B", "". Even an empty
// text yields one empty field, so front() on the result is valid. The views point into the line
// and live no longer than it.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t separator = text.find(';');
        fields.push_back(text.substr(0, separator));
        if (separator == std::string_view::npos) return fields;
        text.remove_prefix(separator + 1);
    }
}

// The text a record's first field holds when the record is of this layout.
bool StartsRecord(const generation::FieldFormat& format, std::string_view value) {
    if (format.shape == generation::FieldShape::Literal) return value == format.values;
    // A first field of another shape cannot identify a record, so its rule never matches.
    if (format.shape != generation::FieldShape::Code) return false;
    std::string_view list = format.values;
    while (true) {
        const std::size_t bar = list.find('|');
        if (list.substr(0, bar) == value) return true;
        if (bar == std::string_view::npos) return false;
        list.remove_prefix(bar + 1);
    }
}

// Serves one file, since summary_ accumulates. The counting sink holds a pointer to this object,
// so it must stay where it was built.
class FileChecker {
public:
    FileChecker(const FileKind& kind, const FaultSink& report) : kind_(kind), report_(Counting(report)) {
        for (const RecordRule& rule : kind.records)
            records_.push_back(std::make_unique<RecordChecker>(rule, report_, summary_));
    }

    FileSummary Check(std::istream& in, const LineProgress& progress) {
        LineReader reader(in);
        LineReader::Line line;
        Envelope envelope(kind_, report_);
        std::int64_t number = 0;
        bool markOnly = false;
        while (reader.Next(line)) {
            ++number;
            if (number == 1 && !ByteOrderMark(line.text)) return summary_;
            if (number == 1 && line.text.empty() && line.ending == LineReader::Ending::EndOfFile) {
                number = 0;
                markOnly = true;
                break;
            }
            CheckLine(number, line, envelope);
            if (progress && number % kProgressEvery == 0) progress(number);
        }
        summary_.lines = number;
        if (progress) progress(number);
        if (number == 0) {
            Fault(0, markOnly ? "arquivo sem nenhuma linha (só a marca de ordem de bytes)" : "arquivo vazio (0 bytes)",
                  {}, false);
            return summary_;
        }
        envelope.End(number);
        return summary_;
    }

private:
    FaultSink Counting(const FaultSink& report) {
        // Captures its own copy of the sink, which may be empty: the faults are then still
        // counted. The type is written verification::Fault because the member function Fault hides
        // the name inside the class.
        return [this, report](const verification::Fault& fault) {
            ++summary_.faults;
            if (report) report(fault);
        };
    }

    void Fault(std::int64_t line, std::string problem, std::string_view found, bool showFound = true) {
        report_({.line = line, .problem = std::move(problem), .found = std::string(found), .showFound = showFound});
    }

    // Takes the byte-order mark off the first line; false when the file is
    // not UTF-8 at all, so that nothing else is worth checking.
    bool ByteOrderMark(std::string& text) {
        if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
            Fault(1, "arquivo em UTF-16; o layout pede UTF-8", text);
            return false;
        }
        const bool present = text.starts_with(kByteOrderMark);
        // Removed whether or not the layout wants it; left in place, its three bytes would stand
        // before the first field and the first record would not be recognised.
        if (present) text.erase(0, kByteOrderMark.size());
        if (kind_.byteOrderMark && !present)
            Fault(1, "falta a marca de ordem de bytes UTF-8 (EF BB BF) no início do arquivo", text);
        else if (!kind_.byteOrderMark && present)
            Fault(1, "marca de ordem de bytes (EF BB BF) num arquivo cujo layout não a tem", text);
        return true;
    }

    void CheckLine(std::int64_t number, const LineReader::Line& line, Envelope& envelope) {
        // A wrong ending is reported and the content still checked. Only an overlong line ends
        // here, since its text is not one record that could be matched.
        switch (line.ending) {
            case LineReader::Ending::CrLf: break;
            case LineReader::Ending::LfOnly:
                Fault(number, "linha terminada só com LF; o layout pede CR LF", line.text);
                break;
            case LineReader::Ending::EndOfFile: Fault(number, "a última linha não termina com CR LF", line.text); break;
            case LineReader::Ending::TooLong:
                Fault(number, "linha com mais de 1 MiB sem CR LF: o arquivo não termina suas linhas com CR LF",
                      line.text);
                return;
        }
        if (line.text.empty()) {
            Fault(number, "linha vazia", {}, false);
            return;
        }
        const CharacterIndex characters = IndexCharacters(line.text);
        // Bytes that are not UTF-8 are one fault among others; the record is still identified and
        // checked.
        if (characters.firstInvalidByte != std::string_view::npos) InvalidUtf8(number, line.text, characters);

        if (kind_.layout == FileLayout::NeoGrid) {
            const std::vector<std::string_view> values = SplitFields(line.text);
            const auto rule = RuleOf(values.front(), false);
            if (rule < 0) return UnknownRecord(number, "1º campo", values.front(), line.text);
            // The envelope comes before the fields, so a fault of order is reported ahead of the
            // field faults of the same line.
            envelope.Record(static_cast<std::size_t>(rule), number, line.text);
            records_[static_cast<std::size_t>(rule)]->CheckDelimited(number, line.text, values);
        } else {
            // In the positional layout the record type is the first character of the line.
            const std::string_view first = Characters(line.text, characters, 0, 1);
            const auto rule = RuleOf(first, true);
            if (rule < 0) return UnknownRecord(number, "posição 1", first, line.text);
            envelope.Record(static_cast<std::size_t>(rule), number, line.text);
            records_[static_cast<std::size_t>(rule)]->CheckPositional(number, line.text, characters);
        }
    }

    // The first matching rule wins, so the order of kind_.records counts. The index returned is
    // also the one into records_ and the rule number the envelope works with; -1 means no match.
    int RuleOf(std::string_view first, bool positional) const {
        for (std::size_t i = 0; i < kind_.records.size(); ++i) {
            const RecordRule& rule = kind_.records[i];
            const generation::FieldFormat& format =
                positional ? rule.positional->fields.front().format : rule.delimited->fields.front().format;
            if (StartsRecord(format, first)) return static_cast<int>(i);
        }
        return -1;
    }

    void UnknownRecord(std::int64_t number, const char* where, std::string_view first, const std::string& text) {
        std::string known;
        for (const RecordRule& rule : kind_.records)
            known += (known.empty() ? "" : ", ") + std::string(rule.description);
        // The envelope is not told of such a line, so neither its position nor its counts change.
        // With an empty first field the whole line is shown, since there would be nothing to see
        // otherwise.
        report_({.line = number,
                 .field = "tipo_registro",
                 .where = where,
                 .problem = "registro desconhecido em " + std::string(kind_.name) + " (o arquivo tem " + known + ")",
                 .found = std::string(first.empty() ? std::string_view(text) : first)});
    }

    void InvalidUtf8(std::int64_t number, const std::string& text, const CharacterIndex& characters) {
        // Called only when there is an invalid byte. The loop has no other end than finding that
        // byte among the character starts.
        std::size_t position = 0;
        while (characters.starts[position] != characters.firstInvalidByte) ++position;
        // Shows 60 characters from 20 before the bad one: index 50 is reported as position 51 with
        // the text from index 30. The test keeps the unsigned subtraction from wrapping when the
        // index is 20 or less.
        const std::size_t from = position > 20 ? position - 20 : 0;
        Fault(number, "texto que não é UTF-8 na posição " + std::to_string(position + 1),
              Characters(text, characters, from, 60));
    }

    // Members are initialised in this order and destroyed in reverse, so the record checkers go
    // before the sink and the summary they were built with.
    const FileKind& kind_;
    FileSummary summary_;
    FaultSink report_;
    std::vector<std::unique_ptr<RecordChecker>> records_;
};

}  // namespace

FileSummary CheckExchangeFile(std::istream& in, const FileKind& kind, const FaultSink& report,
                              const LineProgress& progress) {
    return FileChecker(kind, report).Check(in, progress);
}

FileSummary CheckExchangeFile(const std::filesystem::path& path, const FileKind& kind, const FaultSink& report,
                              const LineProgress& progress) {
    std::error_code error;
    // With an error_code the call does not throw for a missing path but gives false, and the open
    // below reports the reason. Folders are tested apart because on some platforms opening one
    // succeeds and only reading fails.
    if (std::filesystem::is_directory(path, error))
        throw VerificationError("não foi possível ler " + path.string() + ": é uma pasta");
    // Binary mode keeps CR LF as it stands in the file, which the check of line endings depends
    // on.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw VerificationError("não foi possível ler " + path.string() + ": " + std::strerror(errno));
    try {
        return CheckExchangeFile(in, kind, report, progress);
    } catch (const VerificationError& failure) {
        // Adds the path, which the overload for streams does not know.
        throw VerificationError("não foi possível ler " + path.string() + ": " + failure.what());
    }
}

namespace {

// The text a fault found, on one line: control characters written out
// ("\r", "\x00"), bytes that are not UTF-8 as "\xE7", a byte-order mark as
// "\uFEFF" (invisible as it stands), cut after 80 characters with "…".
constexpr data::VisibleTextRules kFoundTextRules{.c1Controls = false, .byteOrderMark = true, .maxCharacters = 80};

}  // namespace

std::string FaultText(const std::string& file, const Fault& fault) {
    std::string text = file;
    if (fault.line > 0) text += ":" + std::to_string(fault.line);
    text += ": ";
    if (!fault.field.empty()) text += "campo " + fault.field + " (" + fault.where + "): ";
    text += fault.problem;
    if (fault.showFound) text += ": \"" + data::VisibleText(fault.found, kFoundTextRules) + "\"";
    return text;
}

}  // namespace verification
