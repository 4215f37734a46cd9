#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace data {

// An ODBC connection string ("DRIVER={PostgreSQL Unicode};Servername=...")
// or a data source name ("ERP"), read once before it reaches the driver
// manager. Its attributes follow ODBC's grammar: "keyword=value" pairs
// parted by ';', a value holding ';' or '}' between braces ("{a;b}", "}}"
// for '}'). It holds no password: the password goes to the driver as an
// attribute of its own (With), never inside a text that messages, logs or
// a process list could show.
class OdbcConnectionText {
public:
    struct Attribute {
        std::string keyword;
        std::string value;
    };

    // Refuses (DataError, the text shown as Show does) an empty text, a
    // part without '=' (a stray ';' inside an unbraced value), an empty
    // keyword, a brace left open or text after a closing brace, and a
    // password keyword (PWD, Password).
    static OdbcConnectionText Read(std::string_view text);

    bool IsDataSourceName() const { return dataSourceName_; }
    // The value of the first attribute named `keyword` (any letter case), "" when absent.
    std::string Value(std::string_view keyword) const;
    bool Has(std::string_view keyword) const;
    const std::vector<Attribute>& Attributes() const { return attributes_; }

    // The text for SQLDriverConnect: the attributes read, those of `replacing`
    // in place of any of the same keyword, then `defaults` whose keyword the
    // text does not set; every value braced where ODBC's grammar needs it.
    std::string With(const std::vector<Attribute>& replacing, const std::vector<Attribute>& defaults) const;

    // The text as given, for a message.
    std::string Shown() const { return Show(text_); }
    // Any text meant as an ODBC connection, for a message: the value of
    // every password keyword masked (up to its ';', or its closing brace,
    // or the end where none closes it), control characters escaped, cut as
    // DatabaseText::Show cuts.
    static std::string Show(std::string_view text);

    // Whether `keyword` names a password (PWD, Password).
    static bool IsPasswordKeyword(std::string_view keyword);
    // `value` as ODBC's grammar carries it: between braces when it holds
    // ';', braces, '=' or blanks at its ends, its '}' doubled.
    static std::string Braced(std::string_view value);

private:
    std::string text_;
    bool dataSourceName_ = false;
    std::vector<Attribute> attributes_;
};

}  // namespace data
