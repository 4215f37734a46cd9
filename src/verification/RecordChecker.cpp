/*
 * Checks the fields of one record after another against a layout and reports what does not fit.
 * The constructor turns the rule into fields_, for delimited and positional records alike;
 * CheckDelimited and CheckPositional compare the record's size with it and hand the values to
 * CheckFields. That tests a field's format, then its relation to another field, then its
 * uniqueness. seen_ lives as long as the checker, so repeats are found only among lines given to
 * the same object.
 */
#include "RecordChecker.h"

#include "FieldChecks.h"
#include "VisibleText.h"

namespace verification {

using generation::FieldShape;

// The rule, the sink and the summary are kept as references and must outlive the checker.
RecordChecker::RecordChecker(const RecordRule& rule, const FaultSink& report, FileSummary& summary)
    : rule_(rule), report_(report), summary_(summary) {
    if (rule.delimited) {
        int number = 0;
        for (const auto& field : rule.delimited->fields)
            fields_.push_back({field.name, field.format, 0, std::to_string(++number) + "º campo"});
    } else {
        // Positions count from 1: widths 3, 1 and 4 give posições 1-3, posição 4 and posições 5-8,
        // and width_ ends as 8.
        int position = 1;
        for (const auto& field : rule.positional->fields) {
            const int last = position + field.width - 1;
            fields_.push_back({field.name, field.format, field.width,
                               field.width == 1 ? "posição " + std::to_string(position)
                                                : "posições " + std::to_string(position) + "-" + std::to_string(last)});
            position = last + 1;
        }
        width_ = position - 1;
    }
    // Needs the finished fields_, since a related field may come later in the record. related
    // stays -1 when no other field has the name.
    for (Field& field : fields_) {
        if (!field.format.related) continue;
        for (std::size_t other = 0; other < fields_.size(); ++other)
            if (&fields_[other] != &field && std::string_view(fields_[other].name) == field.format.related) {
                field.related = static_cast<int>(other);
                break;
            }
    }
}

void RecordChecker::FieldFault(std::int64_t line, const Field& field, std::string problem, std::string_view found) {
    report_({.line = line,
             .field = field.name,
             .where = field.where,
             .problem = std::move(problem),
             .found = std::string(found)});
}

void RecordChecker::CheckDelimited(std::int64_t line, const std::string& text,
                                   const std::vector<std::string_view>& values) {
    // With a different count the values would be matched to the wrong fields, so one fault covers
    // the record and its fields are skipped.
    if (values.size() != fields_.size()) {
        report_({.line = line,
                 .problem = std::to_string(values.size()) + " campos; " + rule_.description + " tem " +
                            std::to_string(fields_.size()),
                 .found = text});
        return;
    }
    CheckFields(line, values);
}

void RecordChecker::CheckPositional(std::int64_t line, const std::string& text, const CharacterIndex& characters) {
    const auto count = static_cast<int>(characters.Count());
    if (count != width_) {
        const bool breaks = text.find_first_of("\r\n") != std::string::npos;
        report_({.line = line,
                 .problem = "registro com " + std::to_string(count) + " caracteres; " + rule_.description + " tem " +
                            std::to_string(width_) + (breaks ? " (há CR ou LF dentro do registro)" : ""),
                 .found = text});
        return;
    }
    std::vector<std::string_view> values;
    std::size_t position = 0;
    for (const Field& field : fields_) {
        values.push_back(Characters(text, characters, position, static_cast<std::size_t>(field.width)));
        position += static_cast<std::size_t>(field.width);
    }
    CheckFields(line, values);
}

void RecordChecker::CheckFields(std::int64_t line, const std::vector<std::string_view>& values) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& field = fields_[i];
        // A field that must repeat another is compared with it instead of being tested against its
        // own format, so one bad value in both is not reported again here.
        if (field.format.sameAsRelated && field.related >= 0) {
            CheckRelation(line, i, values);
            continue;
        }
        // A value that breaks its format goes no further: it is neither compared with another
        // field nor remembered in seen_.
        if (const auto problem = FieldProblem(values[i], field.format, field.width)) {
            FieldFault(line, field, *problem, values[i]);
            continue;
        }
        CheckRelation(line, i, values);
        if (field.format.unique) {
            const std::string_view value = FieldContent(values[i], field.format, field.width);
            auto& seen = seen_[i];
            if (const auto earlier = seen.find(value); earlier != seen.end())
                FieldFault(line, field, "repete o valor da linha " + std::to_string(earlier->second), values[i]);
            else
                seen.emplace(std::string(value), line);
        }
    }
}

// The checks of a field against another of its record; the field itself fits its format.
void RecordChecker::CheckRelation(std::int64_t line, std::size_t index, const std::vector<std::string_view>& values) {
    const Field& field = fields_[index];
    const std::string_view value = FieldContent(values[index], field.format, field.width);
    const Field* other = field.related >= 0 ? &fields_[static_cast<std::size_t>(field.related)] : nullptr;
    const std::string_view otherValue =
        other ? FieldContent(values[static_cast<std::size_t>(field.related)], other->format, other->width)
              : std::string_view();
    const std::string otherName = other ? std::string(other->name) + " (" + other->where + ")" : std::string();

    if (field.format.sameAsRelated) {
        // Compares the values as they stand in the record, not what FieldContent makes of them.
        if (values[index] != values[static_cast<std::size_t>(field.related)])
            FieldFault(line, field, "difere do campo " + otherName, values[index]);
        return;
    }
    if (field.format.shape == FieldShape::BarCode) {
        if (value.empty() || LooksLikeGtin(value)) return;
        // What is neither empty nor a GTIN must be the code in the related field. With no related
        // field there is nothing to compare, and the value is counted in productCodes as it is.
        if (other && value != otherValue) {
            FieldFault(line, field, "não é um EAN-13/EAN-14 nem o código do produto do campo " + otherName,
                       values[index]);
            return;
        }
        ++summary_.productCodes;
        return;
    }
    if (field.format.shape == FieldShape::BarCodeKind && other) {
        // 1 for 13 characters, 2 for 14, 3 otherwise; a code longer than 14,
        // cut to the field, is 3 with 14 characters.
        const std::size_t length = data::CountCharacters(otherValue);
        const bool fits = length == 13 ? value == "1" : length == 14 ? value == "2" || value == "3" : value == "3";
        // Length is tested first, then the code itself: kind 1 beside a 13-character product code
        // fits by length but is still reported, because the code is no GTIN.
        if (!fits) {
            FieldFault(line, field,
                       "tipo " + std::string(value) + " para um código de barras de " + std::to_string(length) +
                           " caracteres no campo " + otherName,
                       values[index]);
        } else if (value != "3" && !LooksLikeGtin(otherValue)) {
            FieldFault(line, field,
                       "tipo " + std::string(value) + " (EAN-1" + (value == "1" ? "3" : "4") +
                           ") para um código que não é EAN no campo " + otherName,
                       values[index]);
        }
    }
}

}  // namespace verification
