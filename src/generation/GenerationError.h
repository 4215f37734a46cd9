#pragma once

#include <stdexcept>
#include <string>

namespace generation {

// A failure of the generation run: a file that cannot be written, an
// integration that cannot be generated.
class GenerationError : public std::runtime_error {
public:
    explicit GenerationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace generation
