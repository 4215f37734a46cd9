/*
 * Tells which kind of exchange file a name stands for, and builds the list of known names for
 * messages. KindOfFile tries the NeoGrid pattern and then the Mtrix one; the extensions differ in
 * case, .txt against .TXT, so no name fits both. The kinds come from the run's catalogue, and
 * nothing here opens a file.
 */
#include "FileKinds.h"

#include <algorithm>

namespace verification {

namespace {

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// NN_ACC_KIND_AAAAMMDD.txt: the company code in two digits, the period's end.
const FileKind* NeoGridKind(std::string_view name) {
    constexpr std::string_view kTag = "_ACC_";
    constexpr std::size_t kDateAndExtension = 1 + 8 + 4;  // _AAAAMMDD.txt
    // The length test comes first, so the slices below stay inside the name. 01_ACC_X_20240601.txt
    // has 21 characters: 21 - 2 - 5 - 13 leaves one, X, as the kind.
    if (name.size() < 2 + kTag.size() + kDateAndExtension || !AllDigits(name.substr(0, 2)) ||
        name.substr(2, kTag.size()) != kTag || !name.ends_with(".txt"))
        return nullptr;
    const std::string_view tail = name.substr(name.size() - kDateAndExtension);
    if (tail.front() != '_' || !AllDigits(tail.substr(1, 8))) return nullptr;
    return generation::FindKind(FileLayout::NeoGrid,
                                name.substr(2 + kTag.size(), name.size() - 2 - kTag.size() - kDateAndExtension));
}

// KIND, the integration's acronym (maybe none), DDMMAAAAHHMISS and SSSSS, .TXT.
const FileKind* MtrixKind(std::string_view name) {
    constexpr std::size_t kClockAndExtension = 14 + 5 + 4;
    if (name.size() < kClockAndExtension || !name.ends_with(".TXT") ||
        !AllDigits(name.substr(name.size() - kClockAndExtension, 19)))
        return nullptr;
    const std::string_view front = name.substr(0, name.size() - kClockAndExtension);
    // The first catalogue entry that begins the name wins, so among kinds whose names begin alike
    // the catalogue's order decides. The acronym after it is not checked.
    for (const FileKind& kind : FileKinds())
        if (kind.layout == FileLayout::Mtrix && front.starts_with(kind.name)) return &kind;
    return nullptr;
}

}  // namespace

const FileKind* KindOfFile(std::string_view fileName) {
    if (const FileKind* kind = NeoGridKind(fileName)) return kind;
    return MtrixKind(fileName);
}

std::string KnownNames() {
    std::string neogrid, mtrix;
    for (const FileKind& kind : FileKinds()) {
        std::string& list = kind.layout == FileLayout::NeoGrid ? neogrid : mtrix;
        list += (list.empty() ? "" : "|") + std::string(kind.name);
    }
    return "NN_ACC_{" + neogrid + "}_AAAAMMDD.txt (NeoGrid) ou {" + mtrix +
           "}<sigla><DDMMAAAAHHMISS><SSSSS>.TXT (Mtrix)";
}

}  // namespace verification
