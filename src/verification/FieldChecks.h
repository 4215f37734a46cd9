#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FieldFormat.h"

// One field's value against its format, as the partner reads it.
namespace verification {

// The value without the blanks that fill a positional field of `width`
// characters (0: a delimited field, taken as it stands).
std::string_view FieldContent(std::string_view raw, const generation::FieldFormat& format, int width);

// What is wrong with a field's text, in the words of the report; nothing when
// it fits. Checks the characters (no CR, LF, NUL, control character but the
// tab or, in a positional field, ";"), the alignment of a positional field, emptiness,
// length and the shape. Checks against other fields are the record's.
std::optional<std::string> FieldProblem(std::string_view raw, const generation::FieldFormat& format, int width);

// A bar code that the partner reads as an EAN-13 or EAN-14: 13 or 14 digits.
// Any other value in a bar-code field is the product's own code.
bool LooksLikeGtin(std::string_view code);

}  // namespace verification
