// The ODBC 3 entry points that unixODBC's driver manager calls on the test
// driver: each finds its handle, clears the handle's diagnostics and turns
// a failure into a diagnostic record and SQL_ERROR.
#include <cstring>
#include <map>

#include "TestDriverErrors.h"
#include "TestDriverHandles.h"
#include "TestDriverValues.h"

using namespace oracletestdriver;

namespace {

template <typename HandleType, typename Work>
SQLRETURN Run(SQLHANDLE raw, Work&& work) {
    auto* handle = static_cast<HandleType*>(raw);
    if (!handle) return SQL_INVALID_HANDLE;
    handle->diagnostics.clear();
    try {
        return static_cast<SQLRETURN>(work(*handle));
    } catch (const DriverError& error) {
        handle->diagnostics.push_back(error.diagnostic);
    } catch (const std::exception& error) {
        handle->diagnostics.push_back({"HY000", 0, std::string("[Oracle][ODBC]") + error.what()});
    }
    return SQL_ERROR;
}

// What SQLGetInfo answers: text, or a number of the width ODBC gives it.
struct Info {
    const char* text = nullptr;
    SQLUINTEGER number = 0;
    bool small = false;  // SQLUSMALLINT
};

const std::map<SQLUSMALLINT, Info> kInfo = {
    {SQL_DBMS_NAME, {"Oracle"}},
    {SQL_DBMS_VER, {"19.00.0000 Oracle de teste"}},
    {SQL_DRIVER_NAME, {"liboracle_odbc_teste.so"}},
    {SQL_DRIVER_VER, {"01.00.0000"}},
    {SQL_DRIVER_ODBC_VER, {"03.80"}},
    {SQL_DATA_SOURCE_NAME, {""}},
    {SQL_SERVER_NAME, {""}},
    {SQL_DATABASE_NAME, {""}},
    {SQL_IDENTIFIER_QUOTE_CHAR, {"\""}},
    {SQL_GETDATA_EXTENSIONS, {nullptr, SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BLOCK | SQL_GD_BOUND}},
    {SQL_CURSOR_COMMIT_BEHAVIOR, {nullptr, SQL_CB_PRESERVE, true}},
    {SQL_CURSOR_ROLLBACK_BEHAVIOR, {nullptr, SQL_CB_PRESERVE, true}},
    {SQL_TXN_CAPABLE, {nullptr, SQL_TC_ALL, true}},
    {SQL_MAX_CONCURRENT_ACTIVITIES, {nullptr, 0, true}},
    {SQL_ASYNC_MODE, {nullptr, SQL_AM_NONE}},
    {SQL_SCROLL_OPTIONS, {nullptr, SQL_SO_FORWARD_ONLY}},
};

SQLRETURN GetInfo(Connection& connection, SQLUSMALLINT what, SQLPOINTER value, SQLSMALLINT length, SQLSMALLINT* written,
                  bool wide) {
    const auto info = kInfo.find(what);
    if (info == kInfo.end())
        throw DriverError{{"HY096", 0, "[Oracle][ODBC]informação " + std::to_string(what) + " não suportada"}};
    (void)connection;
    if (info->second.text) {
        const std::string text = info->second.text;
        if (wide) {
            SQLLEN bytes = 0;
            const bool cut = PutWide(text, value, length, &bytes);
            if (written) *written = static_cast<SQLSMALLINT>(bytes);
            return cut ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
        }
        if (value && length > 0) {
            const std::size_t copied = std::min<std::size_t>(text.size(), static_cast<std::size_t>(length) - 1);
            std::memcpy(value, text.data(), copied);
            static_cast<char*>(value)[copied] = 0;
        }
        if (written) *written = static_cast<SQLSMALLINT>(text.size());
        return SQL_SUCCESS;
    }
    if (info->second.small) {
        const auto number = static_cast<SQLUSMALLINT>(info->second.number);
        if (value) std::memcpy(value, &number, sizeof number);
        if (written) *written = sizeof number;
    } else {
        if (value) std::memcpy(value, &info->second.number, sizeof(SQLUINTEGER));
        if (written) *written = sizeof(SQLUINTEGER);
    }
    return SQL_SUCCESS;
}

Handle* HandleOf(SQLSMALLINT type, SQLHANDLE raw) {
    if (!raw) return nullptr;
    switch (type) {
        case SQL_HANDLE_ENV: return static_cast<Environment*>(raw);
        case SQL_HANDLE_DBC: return static_cast<Connection*>(raw);
        case SQL_HANDLE_STMT: return static_cast<Statement*>(raw);
        default: return nullptr;
    }
}

SQLRETURN GetDiagRecord(SQLSMALLINT type, SQLHANDLE raw, SQLSMALLINT record, Diagnostic& out) {
    Handle* handle = HandleOf(type, raw);
    if (!handle) return SQL_INVALID_HANDLE;
    if (record < 1) return SQL_ERROR;
    if (static_cast<std::size_t>(record) > handle->diagnostics.size()) return SQL_NO_DATA;
    out = handle->diagnostics[static_cast<std::size_t>(record - 1)];
    return SQL_SUCCESS;
}

SQLRETURN SetConnectAttribute(Connection& connection, SQLINTEGER attribute, SQLPOINTER value) {
    // ODBC passes a whole-number attribute in its pointer argument.
    const auto number = static_cast<SQLUINTEGER>(reinterpret_cast<SQLULEN>(value));
    switch (attribute) {
        case SQL_ATTR_AUTOCOMMIT: try { connection.SetAutocommit(number == SQL_AUTOCOMMIT_ON);
            } catch (const std::exception& error) {
                throw ErrorOf(error);
            }
            return SQL_SUCCESS;
        case SQL_ATTR_LOGIN_TIMEOUT: connection.loginTimeout = number; return SQL_SUCCESS;
        default: return SQL_SUCCESS;  // attributes Oracle's driver takes and this one has no use for
    }
}

SQLRETURN GetConnectAttribute(Connection& connection, SQLINTEGER attribute, SQLPOINTER value) {
    SQLUINTEGER number = 0;
    switch (attribute) {
        case SQL_ATTR_AUTOCOMMIT: number = connection.autocommit ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF; break;
        case SQL_ATTR_LOGIN_TIMEOUT: number = connection.loginTimeout; break;
        case SQL_ATTR_CONNECTION_DEAD: number = connection.session ? SQL_CD_FALSE : SQL_CD_TRUE; break;
        default:
            throw DriverError{{"HY092", 0, "[Oracle][ODBC]atributo " + std::to_string(attribute) + " não suportado"}};
    }
    if (value) std::memcpy(value, &number, sizeof number);
    return SQL_SUCCESS;
}

SQLRETURN SetStatementAttribute(Statement& statement, SQLINTEGER attribute, SQLPOINTER value) {
    switch (attribute) {
        case SQL_ATTR_ROW_ARRAY_SIZE:
            statement.rowArraySize = std::max<SQLULEN>(1, reinterpret_cast<SQLULEN>(value));
            return SQL_SUCCESS;
        case SQL_ATTR_ROWS_FETCHED_PTR: statement.rowsFetched = static_cast<SQLULEN*>(value); return SQL_SUCCESS;
        case SQL_ATTR_ROW_STATUS_PTR: statement.rowStatus = static_cast<SQLUSMALLINT*>(value); return SQL_SUCCESS;
        case SQL_ATTR_ROW_BIND_TYPE:
            if (reinterpret_cast<SQLULEN>(value) != SQL_BIND_BY_COLUMN)
                throw DriverError{{"HYC00", 0, "[Oracle][ODBC]só colunas em vetores por coluna"}};
            return SQL_SUCCESS;
        default: return SQL_SUCCESS;
    }
}

SQLRETURN DescribeColumn(Statement& statement, SQLUSMALLINT column, SQLWCHAR* name, SQLSMALLINT nameMax,
                         SQLSMALLINT* nameLength, SQLSMALLINT* type, SQLULEN* size, SQLSMALLINT* digits,
                         SQLSMALLINT* nullable) {
    statement.Describe();
    if (column < 1 || column > statement.shape.size())
        throw DriverError{{"07009", 0, "[Oracle][ODBC]coluna " + std::to_string(column) + " inexistente"}};
    const ColumnShape& shape = statement.shape[column - 1];
    SQLLEN bytes = 0;
    PutWide(shape.info.name, name, static_cast<SQLLEN>(nameMax) * static_cast<SQLLEN>(sizeof(SQLWCHAR)), &bytes);
    if (nameLength) *nameLength = static_cast<SQLSMALLINT>(bytes / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
    if (type) *type = shape.sqlType;
    if (size) *size = shape.size;
    if (digits) *digits = shape.digits;
    if (nullable) *nullable = shape.info.notNull ? SQL_NO_NULLS : SQL_NULLABLE;
    return SQL_SUCCESS;
}

SQLRETURN ColumnAttribute(Statement& statement, SQLUSMALLINT column, SQLUSMALLINT field, SQLPOINTER text,
                          SQLSMALLINT textMax, SQLSMALLINT* textLength, SQLLEN* number) {
    statement.Describe();
    if (column < 1 || column > statement.shape.size())
        throw DriverError{{"07009", 0, "[Oracle][ODBC]coluna " + std::to_string(column) + " inexistente"}};
    const ColumnShape& shape = statement.shape[column - 1];
    const std::string& table = shape.info.originTable;
    const auto dot = table.rfind('.');
    std::string answer;
    switch (field) {
        case SQL_DESC_BASE_TABLE_NAME: answer = dot == std::string::npos ? table : table.substr(dot + 1); break;
        case SQL_DESC_SCHEMA_NAME: answer = dot == std::string::npos ? "" : table.substr(0, dot); break;
        case SQL_DESC_BASE_COLUMN_NAME: answer = shape.info.originColumn; break;
        case SQL_DESC_NAME:
        case SQL_DESC_LABEL: answer = shape.info.name; break;
        case SQL_DESC_TYPE:
        case SQL_DESC_CONCISE_TYPE:
            if (number) *number = shape.sqlType;
            return SQL_SUCCESS;
        case SQL_DESC_NULLABLE:
            if (number) *number = shape.info.notNull ? SQL_NO_NULLS : SQL_NULLABLE;
            return SQL_SUCCESS;
        default:
            if (number) *number = 0;
            return SQL_SUCCESS;
    }
    SQLLEN bytes = 0;
    const bool cut = PutWide(answer, text, textMax, &bytes);
    if (textLength) *textLength = static_cast<SQLSMALLINT>(bytes);
    return cut ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE input,
                                                                        SQLHANDLE* output) {
    if (!output) return SQL_ERROR;
    switch (type) {
        case SQL_HANDLE_ENV: *output = new Environment(); return SQL_SUCCESS;
        case SQL_HANDLE_DBC:
            if (!input) return SQL_INVALID_HANDLE;
            *output = new Connection(*static_cast<Environment*>(input));
            return SQL_SUCCESS;
        case SQL_HANDLE_STMT:
            if (!input) return SQL_INVALID_HANDLE;
            *output = new Statement(*static_cast<Connection*>(input));
            return SQL_SUCCESS;
        default: return SQL_ERROR;
    }
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    Handle* owned = HandleOf(type, handle);
    if (!owned) return SQL_INVALID_HANDLE;
    delete owned;
    return SQL_SUCCESS;
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV environment, SQLINTEGER, SQLPOINTER,
                                                                       SQLINTEGER) {
    return Run<Environment>(environment, [](Environment&) { return SQL_SUCCESS; });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetConnectAttrW(SQLHDBC connection, SQLINTEGER attribute,
                                                                            SQLPOINTER value, SQLINTEGER) {
    return Run<Connection>(connection, [&](Connection& c) { return SetConnectAttribute(c, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetConnectAttr(SQLHDBC connection, SQLINTEGER attribute,
                                                                           SQLPOINTER value, SQLINTEGER) {
    return Run<Connection>(connection, [&](Connection& c) { return SetConnectAttribute(c, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetConnectAttrW(SQLHDBC connection, SQLINTEGER attribute,
                                                                            SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
    return Run<Connection>(connection, [&](Connection& c) { return GetConnectAttribute(c, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetConnectAttr(SQLHDBC connection, SQLINTEGER attribute,
                                                                           SQLPOINTER value, SQLINTEGER, SQLINTEGER*) {
    return Run<Connection>(connection, [&](Connection& c) { return GetConnectAttribute(c, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLDriverConnectW(SQLHDBC connection, SQLHWND, SQLWCHAR* in,
                                                                           SQLSMALLINT inLength, SQLWCHAR* out,
                                                                           SQLSMALLINT outMax, SQLSMALLINT* outLength,
                                                                           SQLUSMALLINT) {
    return Run<Connection>(connection, [&](Connection& c) {
        std::string text = TextOfWide(in, inLength);
        c.Connect(text);
        std::fill(text.begin(), text.end(), '\0');
        // No completed text: it would carry the password back.
        SQLLEN bytes = 0;
        PutWide("", out, static_cast<SQLLEN>(outMax) * static_cast<SQLLEN>(sizeof(SQLWCHAR)), &bytes);
        if (outLength) *outLength = static_cast<SQLSMALLINT>(bytes / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLDisconnect(SQLHDBC connection) {
    return Run<Connection>(connection, [](Connection& c) {
        c.Disconnect();
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetInfoW(SQLHDBC connection, SQLUSMALLINT what,
                                                                     SQLPOINTER value, SQLSMALLINT length,
                                                                     SQLSMALLINT* written) {
    return Run<Connection>(connection, [&](Connection& c) { return GetInfo(c, what, value, length, written, true); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetInfo(SQLHDBC connection, SQLUSMALLINT what,
                                                                    SQLPOINTER value, SQLSMALLINT length,
                                                                    SQLSMALLINT* written) {
    return Run<Connection>(connection, [&](Connection& c) { return GetInfo(c, what, value, length, written, false); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLEndTran(SQLSMALLINT type, SQLHANDLE handle,
                                                                    SQLSMALLINT completion) {
    if (type != SQL_HANDLE_DBC) return SQL_SUCCESS;
    return Run<Connection>(handle, [&](Connection& c) {
        try {
            c.EndTransaction(completion);
        } catch (const DriverError&) {
            throw;
        } catch (const std::exception& error) {
            throw ErrorOf(error);
        }
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLPrepareW(SQLHSTMT statement, SQLWCHAR* text,
                                                                     SQLINTEGER length) {
    return Run<Statement>(statement, [&](Statement& s) {
        s.Prepare(TextOfWide(text, length));
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLExecute(SQLHSTMT statement) {
    return Run<Statement>(statement, [](Statement& s) {
        s.Execute();
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLExecDirectW(SQLHSTMT statement, SQLWCHAR* text,
                                                                        SQLINTEGER length) {
    return Run<Statement>(statement, [&](Statement& s) {
        s.Prepare(TextOfWide(text, length));
        s.Execute();
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLNumParams(SQLHSTMT statement, SQLSMALLINT* count) {
    return Run<Statement>(statement, [&](Statement& s) {
        if (count) *count = static_cast<SQLSMALLINT>(s.markers);
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLDescribeParam(SQLHSTMT statement, SQLUSMALLINT,
                                                                          SQLSMALLINT* type, SQLULEN* size,
                                                                          SQLSMALLINT* digits, SQLSMALLINT* nullable) {
    return Run<Statement>(statement, [&](Statement&) {
        // Oracle's driver describes every marker as text it converts.
        if (type) *type = SQL_WVARCHAR;
        if (size) *size = 4000;
        if (digits) *digits = 0;
        if (nullable) *nullable = SQL_NULLABLE;
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLBindParameter(SQLHSTMT statement, SQLUSMALLINT number,
                                                                          SQLSMALLINT, SQLSMALLINT cType,
                                                                          SQLSMALLINT sqlType, SQLULEN, SQLSMALLINT,
                                                                          SQLPOINTER buffer, SQLLEN bufferLength,
                                                                          SQLLEN* indicator) {
    return Run<Statement>(statement, [&](Statement& s) {
        s.parameters[number] = BoundParameter{cType, sqlType, buffer, bufferLength, indicator};
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLNumResultCols(SQLHSTMT statement, SQLSMALLINT* count) {
    return Run<Statement>(statement, [&](Statement& s) {
        s.Describe();
        if (count) *count = static_cast<SQLSMALLINT>(s.shape.size());
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLDescribeColW(SQLHSTMT statement, SQLUSMALLINT column,
                                                                         SQLWCHAR* name, SQLSMALLINT nameMax,
                                                                         SQLSMALLINT* nameLength, SQLSMALLINT* type,
                                                                         SQLULEN* size, SQLSMALLINT* digits,
                                                                         SQLSMALLINT* nullable) {
    return Run<Statement>(statement, [&](Statement& s) {
        return DescribeColumn(s, column, name, nameMax, nameLength, type, size, digits, nullable);
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLColAttributeW(SQLHSTMT statement, SQLUSMALLINT column,
                                                                          SQLUSMALLINT field, SQLPOINTER text,
                                                                          SQLSMALLINT textMax, SQLSMALLINT* textLength,
                                                                          SQLLEN* number) {
    return Run<Statement>(
        statement, [&](Statement& s) { return ColumnAttribute(s, column, field, text, textMax, textLength, number); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetStmtAttrW(SQLHSTMT statement, SQLINTEGER attribute,
                                                                         SQLPOINTER value, SQLINTEGER) {
    return Run<Statement>(statement, [&](Statement& s) { return SetStatementAttribute(s, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetStmtAttr(SQLHSTMT statement, SQLINTEGER attribute,
                                                                        SQLPOINTER value, SQLINTEGER) {
    return Run<Statement>(statement, [&](Statement& s) { return SetStatementAttribute(s, attribute, value); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLBindCol(SQLHSTMT statement, SQLUSMALLINT column,
                                                                    SQLSMALLINT cType, SQLPOINTER buffer,
                                                                    SQLLEN bufferLength, SQLLEN* indicator) {
    return Run<Statement>(statement, [&](Statement& s) {
        if (buffer || indicator)
            s.columns[column] = BoundColumn{cType, buffer, bufferLength, indicator};
        else
            s.columns.erase(column);
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLFetchScroll(SQLHSTMT statement, SQLSMALLINT orientation,
                                                                        SQLLEN) {
    return Run<Statement>(statement, [&](Statement& s) {
        if (orientation != SQL_FETCH_NEXT)
            throw DriverError{{"HY106", 0, "[Oracle][ODBC]cursor só avança (SQL_FETCH_NEXT)"}};
        return s.Fetch();
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLFetch(SQLHSTMT statement) {
    return Run<Statement>(statement, [](Statement& s) { return s.Fetch(); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLSetPos(SQLHSTMT statement, SQLSETPOSIROW row,
                                                                   SQLUSMALLINT operation, SQLUSMALLINT) {
    return Run<Statement>(statement, [&](Statement& s) {
        if (operation != SQL_POSITION || row < 1 || row > s.rowset.size())
            throw DriverError{{"HY109", 0, "[Oracle][ODBC]posição de linha inválida: " + std::to_string(row)}};
        s.position = row - 1;
        s.readOffsets.assign(s.shape.size(), 0);
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetData(SQLHSTMT statement, SQLUSMALLINT column,
                                                                    SQLSMALLINT cType, SQLPOINTER buffer, SQLLEN length,
                                                                    SQLLEN* indicator) {
    return Run<Statement>(statement, [&](Statement& s) { return s.GetData(column, cType, buffer, length, indicator); });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLRowCount(SQLHSTMT statement, SQLLEN* rows) {
    return Run<Statement>(statement, [&](Statement& s) {
        if (rows) *rows = static_cast<SQLLEN>(s.affected);
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLFreeStmt(SQLHSTMT statement, SQLUSMALLINT option) {
    if (option == SQL_DROP) return SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return Run<Statement>(statement, [&](Statement& s) {
        if (option == SQL_CLOSE) s.CloseCursor();
        if (option == SQL_UNBIND) s.columns.clear();
        if (option == SQL_RESET_PARAMS) s.parameters.clear();
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLCloseCursor(SQLHSTMT statement) {
    return Run<Statement>(statement, [](Statement& s) {
        s.CloseCursor();
        return SQL_SUCCESS;
    });
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetDiagRecW(SQLSMALLINT type, SQLHANDLE handle,
                                                                        SQLSMALLINT record, SQLWCHAR* state,
                                                                        SQLINTEGER* native, SQLWCHAR* message,
                                                                        SQLSMALLINT messageMax,
                                                                        SQLSMALLINT* messageLength) {
    Diagnostic diagnostic;
    const SQLRETURN found = GetDiagRecord(type, handle, record, diagnostic);
    if (found != SQL_SUCCESS) return found;
    if (state) PutWide(diagnostic.sqlState, state, 6 * sizeof(SQLWCHAR), nullptr);
    if (native) *native = diagnostic.nativeCode;
    SQLLEN bytes = 0;
    const bool cut = PutWide(diagnostic.message, message,
                             static_cast<SQLLEN>(messageMax) * static_cast<SQLLEN>(sizeof(SQLWCHAR)), &bytes);
    if (messageLength) *messageLength = static_cast<SQLSMALLINT>(bytes / static_cast<SQLLEN>(sizeof(SQLWCHAR)));
    return cut ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle,
                                                                       SQLSMALLINT record, SQLCHAR* state,
                                                                       SQLINTEGER* native, SQLCHAR* message,
                                                                       SQLSMALLINT messageMax,
                                                                       SQLSMALLINT* messageLength) {
    Diagnostic diagnostic;
    const SQLRETURN found = GetDiagRecord(type, handle, record, diagnostic);
    if (found != SQL_SUCCESS) return found;
    if (state) std::memcpy(state, diagnostic.sqlState.c_str(), 6);
    if (native) *native = diagnostic.nativeCode;
    if (message && messageMax > 0) {
        const std::size_t copied =
            std::min<std::size_t>(diagnostic.message.size(), static_cast<std::size_t>(messageMax) - 1);
        std::memcpy(message, diagnostic.message.data(), copied);
        message[copied] = 0;
    }
    if (messageLength) *messageLength = static_cast<SQLSMALLINT>(diagnostic.message.size());
    return static_cast<SQLSMALLINT>(diagnostic.message.size()) >= messageMax ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}

__attribute__((visibility("default"))) SQLRETURN SQL_API SQLGetDiagFieldW(SQLSMALLINT type, SQLHANDLE handle,
                                                                          SQLSMALLINT record, SQLSMALLINT field,
                                                                          SQLPOINTER value, SQLSMALLINT length,
                                                                          SQLSMALLINT* written) {
    Handle* owner = HandleOf(type, handle);
    if (!owner) return SQL_INVALID_HANDLE;
    if (record == 0) {
        if (field != SQL_DIAG_NUMBER) return SQL_ERROR;
        const auto count = static_cast<SQLINTEGER>(owner->diagnostics.size());
        if (value) std::memcpy(value, &count, sizeof count);
        return SQL_SUCCESS;
    }
    Diagnostic diagnostic;
    const SQLRETURN found = GetDiagRecord(type, handle, record, diagnostic);
    if (found != SQL_SUCCESS) return found;
    SQLLEN bytes = 0;
    switch (field) {
        case SQL_DIAG_SQLSTATE: PutWide(diagnostic.sqlState, value, length, &bytes); break;
        case SQL_DIAG_MESSAGE_TEXT: PutWide(diagnostic.message, value, length, &bytes); break;
        case SQL_DIAG_CLASS_ORIGIN:
        case SQL_DIAG_SUBCLASS_ORIGIN: PutWide("ODBC 3.0", value, length, &bytes); break;
        case SQL_DIAG_NATIVE:
            if (value) std::memcpy(value, &diagnostic.nativeCode, sizeof diagnostic.nativeCode);
            return SQL_SUCCESS;
        default: return SQL_ERROR;
    }
    if (written) *written = static_cast<SQLSMALLINT>(bytes);
    return SQL_SUCCESS;
}

}  // extern "C"
