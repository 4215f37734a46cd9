/*
 * Turns the rows of an open query into lines of an ExchangeFile, either joined by ";" or
 * concatenated at fixed widths. Both writers compare the query's columns with the layout first,
 * then hand WriteRecords a lambda that appends the current row to a line buffer reused for every
 * row. WriteRecords alone advances the query, writes the line and calls the callbacks. Within a
 * row the value's kind picks the path: text goes through AppendCleaned, numbers through
 * AppendNumber.
 */
#include "RecordWriters.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "ExchangeFile.h"
#include "FormatSettings.h"
#include "GenerationError.h"
#include "Query.h"
#include "TextUtil.h"
#include "ValueCharacters.h"

namespace generation {

namespace {

constexpr std::int64_t kProgressEvery = 4096;

// The fixed form of a double can run past 300 characters, for very large and very small values
// alike, so the buffer has 400.
void AppendNumber(double v, std::string& line) {
    char buffer[400];
    if (v == 0) v = 0;  // no "-0"
    // Below 9e15 a double holds whole numbers exactly and the cast to 64 bits cannot overflow.
    // Larger or fractional values take the fixed form below, which never uses an exponent.
    if (std::trunc(v) == v && std::fabs(v) < 9e15) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(v)).ptr;
        line.append(buffer, end);
        return;
    }
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    // The line already holds earlier fields, so only the characters from here on, those of this
    // number, may have their "." replaced.
    const std::size_t start = line.size();
    line.append(buffer, result.ptr);
    const char separator = session::ModuleFormatSettings().decimalSeparator;
    if (separator != '.')
        for (std::size_t i = start; i < line.size(); ++i)
            if (line[i] == '.') line[i] = separator;
}

// Text without the characters that would break a record; returns how many
// were left out.
std::size_t AppendCleaned(std::string_view text, std::string& line, std::string_view breaks) {
    // Text with nothing to remove is appended in one piece; the character loop runs only when a
    // break is present.
    if (text.find_first_of(breaks) == std::string::npos) {
        line.append(text);
        return 0;
    }
    std::size_t removed = 0;
    for (const char c : text) {
        if (breaks.find(c) == std::string_view::npos)
            line.push_back(c);
        else
            ++removed;
    }
    return removed;
}

// One line per row from the current row to the end; `appendRow` makes it.
template <typename AppendRow>
std::int64_t WriteRecords(data::Query& query, ExchangeFile& file, const RowProgress& progress,
                          const AfterRecord& afterRecord, AppendRow appendRow) {
    std::string line;
    std::int64_t rows = 0;
    // Starts on the row the query stands on and does not rewind it, so rows already passed are not
    // written.
    for (; !query.Eof(); query.Next()) {
        line.clear();
        appendRow(line);
        file.WriteLine(line);
        // Must come before Next, since the callback may read the row just written.
        if (afterRecord) afterRecord();
        // The increment stands first in the condition so that rows are counted even when no
        // progress callback was given.
        if (++rows % kProgressEvery == 0 && progress) progress(rows);
    }
    // Reports the final count also for an empty query (0), and a second time when the total is a
    // multiple of 4096.
    if (progress) progress(rows);
    return rows;
}

// A delimited record is its query's columns: they must be the layout's
// fields, in number and in names, or the file would hold other records.
void CheckColumns(const data::Query& query, const DelimitedLayout& layout) {
    const std::size_t columns = static_cast<std::size_t>(query.FieldCount());
    // Comparing the counts first keeps the index into the layout's fields within range in the loop
    // below.
    if (columns != layout.fields.size())
        throw GenerationError("a consulta " + query.Name() + " tem " + std::to_string(columns) +
                              " colunas; o registro tem " + std::to_string(layout.fields.size()) + " campos");
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string& column = query.Fields(static_cast<int>(i)).Name();
        if (!data::EqualsIgnoreCase(column, layout.fields[i].name))
            throw GenerationError("a coluna " + std::to_string(i + 1) + " da consulta " + query.Name() + " é " +
                                  column + "; o campo " + std::to_string(i + 1) + " do registro é " +
                                  layout.fields[i].name);
    }
}

}  // namespace

void AppendFieldText(const data::Value& value, std::string& line) {
    switch (value.Kind()) {
        case data::ValueKind::Null: return;
        case data::ValueKind::Text: line.append(value.TextRef()); return;
        case data::ValueKind::Integer: {
            char buffer[24];
            line.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value.AsInteger()).ptr);
            return;
        }
        case data::ValueKind::Number: AppendNumber(value.AsNumber(), line); return;
        default: line.append(value.AsText()); return;
    }
}

void AppendDelimitedText(std::string_view text, std::string& line) {
    AppendCleaned(text, line, kCharactersLeftOutOfValues);
}

void AppendDelimitedValue(const data::Value& value, std::string& line) {
    switch (value.Kind()) {
        case data::ValueKind::Text: AppendDelimitedText(value.TextRef(), line); break;
        case data::ValueKind::Null:
        case data::ValueKind::Integer:
        case data::ValueKind::Number: AppendFieldText(value, line); break;
        default: AppendDelimitedText(value.AsText(), line); break;
    }
}

void AppendPositionalText(std::string_view text, std::string& line) {
    // Departs from the ERP's design: a ";", line break or NUL the query left in a
    // text goes, and the field keeps its width with a blank for each.
    const std::size_t removed = AppendCleaned(text, line, kCharactersLeftOutOfValues);
    // The blanks go at the end, not where the characters stood: "AB;C" becomes "ABC" and one
    // blank, still 4 wide.
    line.append(removed, ' ');
}

// Only a null is filled to the field's width here. Text and numbers keep the length the query gave
// them, so the query must format them to the width or the fields after them shift.
void AppendPositionalValue(const data::Value& value, const PositionalField& field, std::string& line) {
    if (value.Kind() == data::ValueKind::Text)
        AppendPositionalText(value.TextRef(), line);
    else if (!value.IsNull())
        AppendFieldText(value, line);
    else if (field.whenNull)
        line.append(field.whenNull);
    else
        line.append(static_cast<std::size_t>(field.width), ' ');
}

std::int64_t gravar_linhas_delimitadas(data::Query& query, ExchangeFile& file, const DelimitedLayout& layout,
                                       const RowProgress& progress, const AfterRecord& afterRecord) {
    CheckColumns(query, layout);
    const int fields = query.FieldCount();
    return WriteRecords(query, file, progress, afterRecord, [&](std::string& line) {
        for (int i = 0; i < fields; ++i) {
            if (i > 0) line.push_back(';');
            AppendDelimitedValue(query.Fields(i).GetValue(), line);
        }
    });
}

std::int64_t gravar_linhas_posicionais(data::Query& query, ExchangeFile& file, const PositionalLayout& layout,
                                       const RowProgress& progress, const AfterRecord& afterRecord) {
    // Extra columns are allowed, unlike in the delimited writer: the raw values to check and the
    // columns naming the record follow the fields.
    if (query.FieldCount() < static_cast<int>(layout.fields.size()))
        throw GenerationError("a consulta " + query.Name() + " tem " + std::to_string(query.FieldCount()) +
                              " colunas; o registro tem " + std::to_string(layout.fields.size()) + " campos");
    const LayoutChecker checker(layout, query);
    return WriteRecords(query, file, progress, afterRecord, [&](std::string& line) {
        // Runs before anything of the row is appended, so a refused row is not written; the rows
        // before it have already gone to the file.
        checker.Check(query);
        for (std::size_t i = 0; i < layout.fields.size(); ++i)
            AppendPositionalValue(query.Fields(static_cast<int>(i)).GetValue(), layout.fields[i], line);
    });
}

}  // namespace generation
