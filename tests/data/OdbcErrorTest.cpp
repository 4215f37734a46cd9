// How the ODBC engine words a driver's errors.
#include <gtest/gtest.h>

#include <string>

#include "OdbcError.h"

// Each case hands OracleErrorText a native code and the driver's raw message. Code 942 is padded
// to five digits, as ORA-00942, and the bracketed prefixes and the trailing newline go. With code
// 28 and no message the result is the bare ORA-00028, without a colon.
TEST(OdbcError, AnOracleNativeCodeIsShownAsOracleShowsIt) {
    struct Case {
        const char* why;
        int nativeCode;
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"the driver's prefixes and its own ORA text give way", 942,
         "[Oracle][ODBC][Ora]ORA-00942: table or view does not exist\n", "ORA-00942: table or view does not exist"},
        {"a message without the code gets it, zero-padded", 1, "unique constraint (ERP.PK_X) violated",
         "ORA-00001: unique constraint (ERP.PK_X) violated"},
        {"five digits as they are", 12899, "[Oracle][ODBC][Ora]ORA-12899: value too large for column",
         "ORA-12899: value too large for column"},
        {"a code past five digits is not cut", 123456, "x", "ORA-123456: x"},
        {"an error of the driver itself has no ORA number", 0, "[Oracle][ODBC]Invalid cursor state.",
         "Invalid cursor state."},
        {"a code without words", 28, "", "ORA-00028"},
    };
    for (const Case& c : cases) EXPECT_EQ(data::OracleErrorText(c.nativeCode, c.message), c.shown) << c.why;
}

// The fields of a diagnostic are SQLSTATE, native code and message. The product passed beside them
// decides which field Code() comes from.
TEST(OdbcError, ErrorsReadByTheProductBehindTheDriver) {
    const std::vector<data::OdbcDiagnostic> missing = {{"42S02", 942, "ORA-00942: table or view does not exist"}};
    const data::OdbcError oracle = data::ErrorOfDiagnostics(missing, data::OdbcDbms::Oracle);
    EXPECT_EQ(oracle.Code(), 942);
    EXPECT_STREQ(oracle.what(), "ORA-00942: table or view does not exist (SQLSTATE 42S02, código nativo 942)");

    // PostgreSQL's native code 7 says little, so the SQLSTATE decides: 42P01 becomes 942, and a
    // caller that tests Code() for a missing table works on both products. The driver's own words
    // follow the Oracle text.
    const std::vector<data::OdbcDiagnostic> relation = {{"42P01", 7, "relation \"x\" does not exist"}};
    const data::OdbcError postgres = data::ErrorOfDiagnostics(relation, data::OdbcDbms::PostgreSQL);
    EXPECT_EQ(postgres.Code(), 942);
    EXPECT_STREQ(
        postgres.what(),
        "ORA-00942: table or view does not exist: relation \"x\" does not exist (SQLSTATE 42P01, código nativo 7)");

    // The same diagnostic for an unrecognised product is not translated: Code() is 0, while the
    // SQLSTATE and native code stay readable.
    const data::OdbcError other = data::ErrorOfDiagnostics(relation, data::OdbcDbms::Other);
    EXPECT_EQ(other.Code(), 0);
    EXPECT_EQ(other.SqlState(), "42P01");
    EXPECT_EQ(other.NativeCode(), 7);
}

// A name that is neither of the two known products falls back to Other instead of failing.
TEST(OdbcError, TheProductIsToldFromItsReportedName) {
    EXPECT_EQ(data::DbmsOfName("Oracle"), data::OdbcDbms::Oracle);
    EXPECT_EQ(data::DbmsOfName("PostgreSQL"), data::OdbcDbms::PostgreSQL);
    EXPECT_EQ(data::DbmsOfName("Microsoft SQL Server"), data::OdbcDbms::Other);
}
