#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` (a message about `statement`) with the statement's secret masked:
// what follows IDENTIFIED [BY] (SET ROLE ... IDENTIFIED BY, ALTER USER ...),
// wherever the message repeats it whole, without its quotes, or a word or a
// run of name characters of it.
std::string MaskSecrets(std::string text, std::string_view statement);

}  // namespace app
