#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FileChecker.h"
#include "Utf8Text.h"

namespace verification {

// The fields of one record against its layout: the field count (NeoGrid) or
// the width (Mtrix), each field's format, and the checks between fields: a
// field that repeats another, a bar code that is the product's own code, the
// kind of a bar code, values that must not repeat in the file.
class RecordChecker {
public:
    RecordChecker(const RecordRule& rule, const FaultSink& report, FileSummary& summary);

    void CheckDelimited(std::int64_t line, const std::string& text, const std::vector<std::string_view>& values);
    void CheckPositional(std::int64_t line, const std::string& text, const CharacterIndex& characters);

private:
    struct Field {
        const char* name;
        generation::FieldFormat format;
        int width;          // 0: delimited
        std::string where;  // "8º campo", "posições 76-95"
        int related = -1;   // index of the field named by format.related
    };
    void CheckFields(std::int64_t line, const std::vector<std::string_view>& values);
    void CheckRelation(std::int64_t line, std::size_t index, const std::vector<std::string_view>& values);
    void FieldFault(std::int64_t line, const Field& field, std::string problem, std::string_view found);

    const RecordRule& rule_;
    const FaultSink& report_;
    FileSummary& summary_;
    std::vector<Field> fields_;
    int width_ = 0;
    // The values of unique fields met so far, with their lines.
    std::map<std::size_t, std::map<std::string, std::int64_t, std::less<>>> seen_;
};

}  // namespace verification
