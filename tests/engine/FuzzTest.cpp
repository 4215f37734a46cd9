// Generated statements of every kind reach a real session: token soup, the
// module's statements cut, doubled and with bytes replaced, invalid UTF-8
// and NUL bytes, deep nesting, long chains, huge literals and random
// expressions over the Oracle functions. Each must end with rows or with the
// engine's own error, never with a crash (the sanitizers watch), a hang or
// another exception. CI runs a fixed seed and a short budget; a longer run:
//   NEOGRID_FUZZ_SEED=7 NEOGRID_FUZZ_STATEMENTS=200000 build/test/tests/engine/engine_tests --gtest_filter='Fuzz.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "DataError.h"
#include "EngineTestSupport.h"
#include "SchemaNaming.h"
#include "StatementFile.h"

namespace enginetest {

namespace {

// An unset or empty variable gives the fallback. Other text goes through strtoull in base 10,
// which stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0, not
// the fallback.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

// Built on the first call and kept for the whole run, so the references Pick returns stay valid. A
// word listed twice, such as "from", is drawn twice as often. Adding or removing an entry changes
// what every later draw of a given seed produces.
const std::vector<std::string>& Words() {
    static const std::vector<std::string> words = {
        "select",       "from",         "where",    "and",     "or",         "not",
        "in",           "between",      "like",     "escape",  "is",         "null",
        "group",        "by",           "having",   "order",   "asc",        "desc",
        "nulls",        "first",        "last",     "union",   "all",        "minus",
        "intersect",    "distinct",     "case",     "when",    "then",       "else",
        "end",          "exists",       "insert",   "into",    "values",     "update",
        "set",          "delete",       "begin",    "end;",    "rownum",     "sysdate",
        "dual",         "sys.dual",     "k.t",      "k.u",     "t",          "u",
        "id",           "nome",         "data",     "valor",   "t.id",       "u.id",
        "k.sq.nextval", "k.sq.currval", "k.eco",    "over",    "partition",  "role",
        "identified",   "date",         "with",     "connect", "prior",      "level",
        "rowid",        "trim",         "leading",  "from",    "cast",       "as",
        "\"Id\"",       "\"\"",         "count(*)", "(+)",     "sum",        "decode",
        "nvl",          "to_char",      "to_date",  "rpad",    "substr",     "round",
        "trunc",        "add_months",   "last_day", "chr",     "row_number", "max",
        ":p",           ":1",           ":NOME",
    };
    return words;
}

// Shared by TokenSoup and by Expression, which puts one of these between two operands. The lone
// quote opens a text literal that swallows the tokens after it up to the next quote.
const std::vector<std::string>& Symbols() {
    static const std::vector<std::string> symbols = {"(",  ")", ",",  ".", ";",  "+",  "-",  "*", "/", "||", "=", "<>",
                                                     "!=", "<", "<=", ">", ">=", ":=", "=>", "@", "%", "..", "'"};
    return symbols;
}

// Values at the edges of what the functions take.
const std::vector<std::string>& EdgeValues() {
    // Several entries sit on either side of a limit, such as 32767 and 32768 or 1e125 and 1e126.
    // The column names resolve only where the statement reads a table that has them.
    static const std::vector<std::string> values = {
        "0",
        "-1",
        "1",
        "2.5",
        ".5",
        "-.5",
        "32767",
        "32768",
        "2147483648",
        "9223372036854775807",
        "-9223372036854775808",
        "1e19",
        "1e125",
        "9.99e125",
        "1e126",
        "1e300",
        "1e400",
        "-1e300",
        "1e-130",
        "1e-200",
        "'.99999999999999999999999999999999999999'",
        "'1234567890123456789012345678901234567890e5'",
        "'abc'",
        "''",
        "' '",
        "null",
        "'ção'",
        "chr(0)",
        "chr(128)",
        "chr(195)",
        "chr(4294967295)",
        "chr(-1)",
        "sysdate",
        "date '9999-12-31'",
        "date '2024-02-29'",
        "'31/12/9999'",
        "'29/02/2023'",
        "'DD/MM/YYYY'",
        "'MM'",
        "'YYYY'",
        "'FM999G990D00'",
        "'09'",
        "'x'",
        "id",
        "nome",
        "data",
        "valor",
        "k.sq.nextval",
        "(select max(id) from k.t)",
        "rownum",
    };
    return values;
}

// Each pair is a name and the argument count Expression uses two times in three. "count" is listed
// with 1 and with 0, so the empty call count() is drawn on purpose as well.
const std::vector<std::pair<std::string, int>>& Functions() {
    static const std::vector<std::pair<std::string, int>> functions = {
        {"abs", 1},    {"add_months", 2}, {"avg", 1},   {"ceil", 1},     {"chr", 1},        {"coalesce", 3},
        {"count", 1},  {"decode", 4},     {"floor", 1}, {"greatest", 2}, {"last_day", 1},   {"least", 2},
        {"length", 1}, {"lower", 1},      {"lpad", 3},  {"ltrim", 2},    {"max", 1},        {"min", 1},
        {"mod", 2},    {"nvl", 2},        {"nvl2", 3},  {"replace", 3},  {"round", 2},      {"rpad", 3},
        {"rtrim", 2},  {"substr", 3},     {"sum", 1},   {"to_char", 2},  {"to_date", 2},    {"to_number", 1},
        {"trunc", 2},  {"upper", 1},      {"trim", 1},  {"count", 0},    {"row_number", 0},
    };
    return functions;
}

// Every choice comes from the one random_ engine, so a statement depends on the seed, the corpus
// and all draws made before it. Adding, removing or reordering a draw changes the rest of the
// sequence.
class StatementGenerator {
public:
    explicit StatementGenerator(std::uint64_t seed) : random_(seed), corpus_(testsupport::ModuleStatements()) {}

    // Out of eight draws, two are token soup, one a damaged statement, one byte noise and three
    // expressions. The remaining one is split again, 1 to 7, between long chains and deep nesting:
    // of 1500 statements about 23 are chains and 164 are nested.
    std::string Next() {
        switch (Below(8)) {
            case 0:
            case 1: return TokenSoup();
            case 2: return Damaged();
            case 3: return ByteNoise();
            case 4: return Below(8) == 0 ? LongChain() : DeepNesting();
            default: return ExpressionStatement();
        }
    }

private:
    // Gives 0 to n - 1; n must not be 0, as the remainder would then be undefined. The plain
    // remainder also avoids the standard distributions, whose results differ between libraries,
    // while the output of mt19937_64 is fixed.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        // The list must not be empty, since its size is the divisor in Below.
        return items[Below(items.size())];
    }

    std::string TokenSoup() {
        std::string sql = Below(3) ? "select " : "";
        const std::size_t count = 1 + Below(40);
        for (std::size_t i = 0; i < count; ++i) {
            switch (Below(4)) {
                case 0: sql += Pick(Symbols()); break;
                case 1: sql += Pick(EdgeValues()); break;
                default: sql += Pick(Words()); break;
            }
            // One token in four is joined to the next, which makes new tokens: "-" followed by
            // "-1" becomes "--1", the start of a comment.
            sql += Below(4) ? " " : "";
        }
        return sql;
    }

    // A module statement cut short, with a span left out or doubled.
    std::string Damaged() {
        std::string sql = Pick(corpus_);
        // The position may equal the size, the largest value substr, erase and insert accept
        // without throwing. The length is then held to what is left: with 100 bytes and position
        // 90 it is 0 to 10.
        const std::size_t at = Below(sql.size() + 1);
        const std::size_t length = Below(std::min<std::size_t>(40, sql.size() - at) + 1);
        switch (Below(3)) {
            case 0: return sql.substr(0, at);
            case 1: return sql.erase(at, length);
            // substr returns a separate copy, so the inserted text does not change while the
            // string is being moved to make room.
            default: return sql.insert(at, sql.substr(at, length));
        }
    }

    // A statement with some bytes replaced: NUL, stray UTF-8 bytes, quotes.
    std::string ByteNoise() {
        std::string sql = Below(2) ? Pick(corpus_) : ExpressionStatement();
        const std::size_t changes = 1 + Below(4);
        // The test for an empty string keeps Below from being called with 0.
        for (std::size_t i = 0; i < changes && !sql.empty(); ++i) {
            // A brace list of characters has no terminator added, so sizeof is exactly the number
            // of choices and the NUL is one of them by intent.
            static const char kBytes[] = {'\0', '\x80', '\xC3', '\xE2', '\xFF', '\'', '"', '(', ')', '\n', '-'};
            sql[Below(sql.size())] = kBytes[Below(sizeof kBytes)];
        }
        return sql;
    }

    std::string DeepNesting() {
        // From 150 to 4149 levels.
        const std::size_t depth = 150 + Below(4000);
        std::string open, close;
        switch (Below(5)) {
            case 0: open = "(", close = ")"; break;
            case 1: open = "not "; break;
            // The space keeps two signs from joining into "--", which would turn the rest of the
            // line into a comment.
            case 2: open = "- "; break;
            case 3: open = "abs(", close = ")"; break;
            default: open = "(select ", close = " from dual)"; break;
        }
        std::string head, tail;
        for (std::size_t i = 0; i < depth; ++i) head += open, tail += close;
        // "not" needs a condition, so it goes into a WHERE clause and has no closing part. The
        // others nest in the select list: "abs(" at depth 2 gives "select abs(abs(1)) from dual".
        return open == "not " ? "select 1 from dual where " + head + "1 = 1"
                              : "select " + head + "1" + tail + " from dual";
    }

    std::string LongChain() {
        static const std::vector<std::string> operators = {" or ", " and ", " + ", " || ", " * ", " - "};
        const std::string& op = Pick(operators);
        const bool logical = op == " or " || op == " and ";
        const std::size_t terms = 2 + Below(5000);
        std::string chain = logical ? "1 = 1" : "1";
        // The first term is already in the chain, so counting starts at 1. Three terms with " or "
        // give "1 = 1 or id = 1 or id = 1".
        for (std::size_t i = 1; i < terms; ++i) chain += op + (logical ? "id = 1" : "1");
        return logical ? "select count(*) from k.t where " + chain : "select " + chain + " from dual";
    }

    // The depth falls by one at each level and 0 always gives a plain value, which ends the
    // recursion; above 0, one call in three stops early.
    std::string Expression(int depth) {
        if (depth == 0 || Below(3) == 0) return Pick(EdgeValues());
        switch (Below(6)) {
            case 0: return "(" + Expression(depth - 1) + " " + Pick(Symbols()) + " " + Expression(depth - 1) + ")";
            case 1:
                return "case when " + Expression(depth - 1) + " = " + Expression(depth - 1) + " then " +
                       Expression(depth - 1) + " else " + Expression(depth - 1) + " end";
            default: {
                const auto& [name, arity] = Pick(Functions());
                // One call in three ignores the listed arity and takes 0 to 4 arguments, so wrong
                // counts are tried too.
                const std::size_t count = Below(3) ? static_cast<std::size_t>(arity) : Below(5);
                std::string call = name + "(";
                for (std::size_t i = 0; i < count; ++i) call += (i ? ", " : "") + Expression(depth - 1);
                // row_number always gets its window; any other function gets one in a tenth of the
                // calls, which also tries OVER on functions that may not take it.
                return call + ")" + (name == "row_number" || Below(10) == 0 ? " over (order by id)" : "");
            }
        }
    }

    std::string ExpressionStatement() {
        const std::string e = Expression(4);
        switch (Below(6)) {
            case 0: return "select " + e + " from dual";
            case 1: return "select count(*) from k.t where " + e + " = " + Expression(2);
            case 2:
                // The same text stands in the select list and in GROUP BY, so the selected
                // expression is the grouped one.
                return "select " + e + ", count(*) from k.t where rownum <= " + Pick(EdgeValues()) + " group by " + e;
            case 3:
                return "insert into k.t (id, nome, data, valor) values (" + e + ", " + Expression(2) + ", " +
                       Expression(2) + ", " + Expression(2) + ")";
            case 4: return "update k.t set valor = " + e + " where id = " + Expression(1);
            default: return "select " + e + " from k.t t, k.u u where t.id = u.id(+) order by 1";
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> corpus_;
};

// Runs `sql` and reads its rows; only the engine's own error may come out.
void RunOne(data::EngineSession& session, const std::string& sql) {
    auto statement = session.Prepare(sql);
    data::Value value;
    // The limit of 1000 rows bounds the time a statement with a large result can take. Step must
    // run even for statements without rows, as preparing alone does not step them.
    for (int rows = 0; rows < 1000 && statement->Step(); ++rows)
        for (int i = 0; i < statement->ColumnCount(); ++i) statement->ReadColumn(i, value);
}

}  // namespace

using Fuzz = OnTargets;

TEST_P(Fuzz, GeneratedStatementsEndInRowsOrEngineErrors) {
    EngineFixture f(GetParam());
    f.Setup(
        "CREATE TABLE k__t (id NUMBER(10) PRIMARY KEY, nome VARCHAR2(20), data DATE, valor NUMBER(15,2));"
        "CREATE TABLE k__u (id NUMBER(10), nome VARCHAR2(4));"
        "INSERT INTO k__t VALUES (1, 'um', 45350.5, 10.25), (2, NULL, NULL, -3), (3, 'três', 45000, NULL);"
        "INSERT INTO k__u VALUES (1, 'a'), (3, 'ção');");
    f.CreateSequence("K.SQ");
    // Returns its first argument, or a default Value when called without any, so the generator may
    // call it with any count.
    f.Registry().Add("K.ECO", [](engine::RoutineContext&, const std::vector<data::Value>& args) {
        return args.empty() ? data::Value() : args[0];
    });
    f.Reopen();
    const std::uint64_t seed = EnvNumber("NEOGRID_FUZZ_SEED", 20240305);
    const std::uint64_t statements = EnvNumber("NEOGRID_FUZZ_STATEMENTS", 1500);
    StatementGenerator generator(seed);
    auto& session = f.Session();
    std::uint64_t refused = 0;
    for (std::uint64_t i = 0; i < statements; ++i) {
        const std::string sql = generator.Next();
        // Each statement is undone, so that none grows the tables for the next.
        session.BeginTransaction();
        try {
            RunOne(session, sql);
        } catch (const data::DataError&) {
            // Handlers are tried in order, so the engine's own error is counted here before the
            // general handler is considered.
            ++refused;
        } catch (const std::exception& e) {
            // ADD_FAILURE does not end the test, so the run goes on to the next statement. The
            // text is cut to 300 bytes because nested and chained statements run to thousands.
            ADD_FAILURE() << "falha imprópria (" << e.what() << ") no comando " << i << ": " << sql.substr(0, 300);
        }
        // Outside the try block, so it also runs after a statement that threw.
        session.Rollback();
    }
    // the generator reaches both outcomes (guards against a generator that only makes noise)
    EXPECT_GT(refused, statements / 4);
    // With 1500 statements, between 376 and 1499 must be refused. One that ended in another
    // exception is not counted as refused.
    EXPECT_LT(refused, statements);
}

// Each target runs the whole test with its own generator built from the same seed, so all targets
// receive the same statements.
INSTANTIATE_TEST_SUITE_P(Targets, Fuzz, AllTargets(), TargetName);

}  // namespace enginetest
