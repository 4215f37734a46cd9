// The files the generation's golden tests expect pass the checker: every
// kind of both layouts, byte for byte as gerar writes them.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "DamageHelpers.h"
#include "FileChecker.h"

namespace verificationtest {

// The recursive walk takes in both layouts' expected folders, and each file found goes through the
// name lookup and then the checker. The two totals after the loop give the test its force: a walk
// that matched nothing would otherwise pass without checking a byte.
TEST(GoldenFiles, EveryExpectedFilePasses) {
    std::set<std::string> kinds;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GoldenFolder())) {
        // Only files exactly two levels below a folder named expected count: in
        // expected/integracao1/07_ACC_CADPROD_20240630.txt the parent is integracao1 and its
        // parent is expected. Inputs beside them, or a file lying directly in expected, are
        // skipped.
        if (!entry.is_regular_file() || entry.path().parent_path().parent_path().filename() != "expected") continue;
        const std::string name = entry.path().filename().string();
        const verification::FileKind* kind = verification::KindOfFile(name);
        // This must be an ASSERT, because the next statement dereferences the pointer.
        ASSERT_NE(kind, nullptr) << name;
        kinds.insert(kind->name);
        ++files;
        EXPECT_EQ(FaultsOf(name, ReadBytes(entry.path())), std::vector<std::string>{}) << entry.path();
    }
    // Adding or removing an expected file means changing this number too.
    EXPECT_EQ(files, 22);
    // The set keeps each kind name once, so a kind left without a golden file fails here even when
    // the number of files is right.
    EXPECT_EQ(kinds.size(), verification::FileKinds().size());
}

TEST(GoldenFiles, ProductCodesInPlaceOfAnEanAreCounted) {
    // CADPROD of integration 1: P002 to P005 have no EAN-13/EAN-14 of the company
    const std::filesystem::path file = GoldenFolder() / "expected/integracao1/07_ACC_CADPROD_20240630.txt";
    std::istringstream in(ReadBytes(file));
    // The empty last argument passes no fault callback; the test needs only the totals in the
    // summary.
    const auto summary = verification::CheckExchangeFile(in, *verification::KindOfFile(file.filename().string()), {});
    EXPECT_EQ(summary.lines, 7);
    EXPECT_EQ(summary.faults, 0);
    // Four codes are counted while the faults stay at zero: a product code standing in for a bar
    // code is reported, but does not fail the file.
    EXPECT_EQ(summary.productCodes, 4);
}

TEST(FileKinds, KnownFromTheNamesTheRunWrites) {
    struct Case {
        const char* name;
        const char* kind;  // nullptr: none
    };
    for (const Case& c : std::vector<Case>{
             {"07_ACC_CADPROD_20240630.txt", "CADPROD"},
             {"12_ACC_CADSITE_20240630.txt", "CADSITE"},
             {"07_ACC_POSESTQ_20240630.txt", "POSESTQ"},
             {"07_ACC_SELLOUT_20240630.txt", "SELLOUT"},
             {"07_ACC_SELLOUTALL_20240630.txt", "SELLOUTALL"},
             {"07_ACC_PDVS_20240630.txt", "PDVS"},
             {"VENDASTST0107202409150033300.TXT", "VENDAS"},
             {"ESTOQUE0107202409150033300.TXT", "ESTOQUE"},
             {"CLIENTESACME0107202409150033300.TXT", "CLIENTES"},
             {"FORCAVENDAS120107202409150033300.TXT", "FORCAVENDAS"},  // an acronym of digits
             {"PRODUTOSTST0107202409150033300.TXT", "PRODUTOS"},
             {"07_ACC_VENDAS_20240630.txt", nullptr},       // a Mtrix word in a NeoGrid name
             {"07_ACC_SELLOUT_20240630.TXT", nullptr},      // the NeoGrid extension is lower case
             {"7_ACC_SELLOUT_20240630.txt", nullptr},       // the company in two digits
             {"07_ACC_SELLOUT_2024063.txt", nullptr},       // the date in eight
             {"VENDASTST010720240915003330.TXT", nullptr},  // 18 digits of clock
             {"VENDASTST0107202409150033300.txt", nullptr},
             {"PEDIDOS0107202409150033300.TXT", nullptr},
             {"", nullptr},
         }) {
        const verification::FileKind* kind = verification::KindOfFile(c.name);
        // Both sides turn a null into the same word, since building a std::string from a null
        // pointer is undefined. A mismatch then prints readable kind names.
        EXPECT_EQ(kind ? kind->name : "(nenhum)", std::string(c.kind ? c.kind : "(nenhum)")) << c.name;
    }
}

TEST(FileKinds, AByteOrderMarkWhereTheLayoutHasNone) {
    // The kind is copied, so clearing its flag below does not change the one that KindOfFile
    // points to and other tests use.
    verification::FileKind kind = *verification::KindOfFile("07_ACC_CADSITE_20240630.txt");
    kind.byteOrderMark = false;
    const std::string good = ReadBytes(GoldenFolder() / "expected/integracao1/07_ACC_CADSITE_20240630.txt");
    std::vector<std::string> faults;
    // The callback appends to a vector captured by reference, which is why the vector is cleared
    // between the two checks. "F" stands in for the file name and becomes the prefix of "F:1:".
    const auto collect = [&](const verification::Fault& fault) {
        faults.push_back(verification::FaultText("F", fault));
    };
    std::istringstream with(good);
    verification::CheckExchangeFile(with, kind, collect);
    // Exactly one fault is expected, and the quoted line starts at "H;" without the mark. The mark
    // must therefore be taken off before the header is read, or it would cause further faults in
    // the first field.
    EXPECT_EQ(faults, std::vector<std::string>{"F:1: marca de ordem de bytes (EF BB BF) num arquivo cujo layout não "
                                               "a tem: \"H;12.345.678/0001-95;20240701\""});
    faults.clear();
    // The mark is the three bytes EF BB BF, so dropping three characters leaves the same content
    // without it.
    std::istringstream without(good.substr(3));
    verification::CheckExchangeFile(without, kind, collect);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace verificationtest
