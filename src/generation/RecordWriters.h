#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "NeoGridLayouts.h"
#include "PositionalLayout.h"
#include "Value.h"

namespace data {
class Query;
}

namespace generation {

class ExchangeFile;

// Told after every block of rows a record writer has written.
using RowProgress = std::function<void(std::int64_t rowsSoFar)>;
// Told after each record is written, the query still on its row.
using AfterRecord = std::function<void()>;

// Appends a value's text form to `line`: null as nothing, text unchanged, a
// number as plain decimal digits (a leading "-" when negative, the decimal
// separator of the workstation's regional settings when a fraction remains).
void AppendFieldText(const data::Value& value, std::string& line);

// One line per row of the open query, from its current row to the end, the
// fields joined by ";". The query's columns must be the layout's fields, in
// number and names, before a line is written. The format has no escaping, so
// ";", CR, LF and NUL are removed from every value: no value can shift a field
// or split a record.
std::int64_t gravar_linhas_delimitadas(data::Query& query, ExchangeFile& file, const DelimitedLayout& layout,
                                       const RowProgress& progress = {}, const AfterRecord& afterRecord = {});

// The pieces of the two record writers, for a writer that reads its rows
// elsewhere (a benchmark's baseline) and must write the same bytes.
// A value of a delimited record, and a text one: without ";", CR, LF and NUL.
void AppendDelimitedValue(const data::Value& value, std::string& line);
void AppendDelimitedText(std::string_view text, std::string& line);
// A field of a positional record, and a text one: CR, LF, NUL and ";"
// become nothing, and a blank for each at the field's end.
void AppendPositionalValue(const data::Value& value, const PositionalField& field, std::string& line);
void AppendPositionalText(std::string_view text, std::string& line);

// One line per row of the open query: the layout's fields concatenated as the
// query formats them, a null field as its null form (blanks of its width),
// after the layout's checks of the row's raw values. CR, LF and NUL in a text
// become nothing and the field is filled back to its width with blanks, so
// that every record stays one line of its width.
std::int64_t gravar_linhas_posicionais(data::Query& query, ExchangeFile& file, const PositionalLayout& layout,
                                       const RowProgress& progress = {}, const AfterRecord& afterRecord = {});

}  // namespace generation
