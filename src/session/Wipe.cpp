#include "Wipe.h"

#include <string.h>

namespace session {

void Wipe(std::string& text) {
    // explicit_bzero is never optimised away, unlike a plain fill of memory about to be freed.
    explicit_bzero(text.data(), text.capacity());
    text.clear();
}

}  // namespace session
