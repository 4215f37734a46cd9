#include "GenerationRun.h"

namespace generation {

// Resolves links in the part that exists, so the file itself may be missing.
std::filesystem::path PlaceKey(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path), ignored);
}

}  // namespace generation
