#pragma once

#include <optional>
#include <string>

namespace engine {

// What a column's declared type asks of the values stored in it.
struct ColumnType {
    enum class Kind { Other, Number, Text, Date };
    Kind kind = Kind::Other;
    std::optional<int> precision;  // NUMBER(p[,s]); none for NUMBER, FLOAT
    int scale = 0;
    int length = 0;           // VARCHAR2(n), CHAR(n)
    bool characters = false;  // the length counts characters (NVARCHAR2, NCHAR), else bytes
};

// Reads a declared type as the ERP's tables write it: NUMBER, NUMBER(p),
// NUMBER(p,s), INTEGER, FLOAT, VARCHAR2(n), CHAR(n), NVARCHAR2(n), NCHAR(n),
// DATE, TIMESTAMP. Anything else (CLOB, BLOB...) is Other. (SQLite takes no
// "VARCHAR2(n CHAR)": a length in characters is written NVARCHAR2(n).)
ColumnType ParseColumnType(const std::string& declared);

}  // namespace engine
