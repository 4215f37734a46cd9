#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Syntax tree of the Oracle-dialect statements the engine understands. One
// small struct per node kind, each with its kind tag; As<T>() is the checked
// cast. Children are owned through unique_ptr so that a rewrite can replace a
// node where it stands (see ForEachChild).
namespace engine {

struct SourcePos {
    int line = 0;
    int column = 0;
};

// What the engine knows of the type an expression yields.
enum class ValueType { Unknown, Number, Text, Date };

enum class NodeKind {
    Literal,
    Parameter,
    ColumnRef,
    Unary,
    Binary,
    FunctionCall,
    Case,
    Between,
    InList,
    InQuery,
    Like,
    IsNull,
    Exists,
    SubQuery,
};

struct Expr {
    explicit Expr(NodeKind k, SourcePos p) : kind(k), pos(p) {}
    virtual ~Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    template <class T>
    T& As() {
        if (kind != T::kKind) throw std::logic_error("Nó da árvore sintática de tipo inesperado");
        return static_cast<T&>(*this);
    }
    template <class T>
    const T& As() const {
        if (kind != T::kKind) throw std::logic_error("Nó da árvore sintática de tipo inesperado");
        return static_cast<const T&>(*this);
    }
    template <class T>
    bool Is() const {
        return kind == T::kKind;
    }

    const NodeKind kind;
    SourcePos pos;
};

using ExprPtr = std::unique_ptr<Expr>;
struct Query;
using QueryPtr = std::unique_ptr<Query>;

struct Literal : Expr {
    static constexpr NodeKind kKind = NodeKind::Literal;
    enum class Type { Null, Number, String, Date };
    Literal(SourcePos p, Type t, std::string v) : Expr(kKind, p), type(t), text(std::move(v)) {}
    Type type;
    std::string text;  // number as written, string without quotes, date as days since 1899-12-30
};

struct Parameter : Expr {
    static constexpr NodeKind kKind = NodeKind::Parameter;
    Parameter(SourcePos p, std::string n) : Expr(kKind, p), name(std::move(n)) {}
    std::string name;  // without the colon, as written
    int index = 0;     // 1-based position among the statement's distinct names
};

// One name part: upper-cased when written unquoted, exact when quoted.
struct Name {
    std::string text;
    bool quoted = false;
};

struct ColumnRef : Expr {
    static constexpr NodeKind kKind = NodeKind::ColumnRef;
    ColumnRef(SourcePos p, std::vector<Name> n) : Expr(kKind, p), parts(std::move(n)) {}
    std::vector<Name> parts;              // [qualifier...,] column
    bool outerJoinMark = false;           // written with (+)
    ValueType type = ValueType::Unknown;  // Number or Text once bound to such a column (TypedColumns.h)
};

struct Unary : Expr {
    static constexpr NodeKind kKind = NodeKind::Unary;
    Unary(SourcePos p, std::string o, ExprPtr e) : Expr(kKind, p), op(std::move(o)), operand(std::move(e)) {}
    std::string op;  // "-", "+", "NOT"
    ExprPtr operand;
};

struct Binary : Expr {
    static constexpr NodeKind kKind = NodeKind::Binary;
    Binary(SourcePos p, std::string o, ExprPtr l, ExprPtr r)
        : Expr(kKind, p), op(std::move(o)), left(std::move(l)), right(std::move(r)) {}
    std::string op;  // + - * / || = <> < <= > >= AND OR
    ExprPtr left, right;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    std::optional<bool> nullsFirst;  // as written; Oracle's default otherwise
};

struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
    std::vector<OrderItem> orderBy;
};

// A function, a package routine or an aggregate. After resolution `target`
// names what the printer emits (an engine function, an SQLite built-in or a
// registered routine) and `resultType` what it yields.
struct FunctionCall : Expr {
    static constexpr NodeKind kKind = NodeKind::FunctionCall;
    FunctionCall(SourcePos p, std::vector<Name> n) : Expr(kKind, p), name(std::move(n)) {}
    std::vector<Name> name;
    std::vector<ExprPtr> args;
    bool distinct = false;
    bool starArg = false;     // count(*)
    bool parentheses = true;  // false for routines written without them and SYSDATE
    std::unique_ptr<WindowSpec> over;
    std::string target;  // set by resolution
    bool targetQuoted = false;
    ValueType resultType = ValueType::Unknown;
};

struct Case : Expr {
    static constexpr NodeKind kKind = NodeKind::Case;
    explicit Case(SourcePos p) : Expr(kKind, p) {}
    ExprPtr operand;  // simple CASE; null for searched CASE
    std::vector<std::pair<ExprPtr, ExprPtr>> whens;
    ExprPtr elseExpr;
};

struct Between : Expr {
    static constexpr NodeKind kKind = NodeKind::Between;
    Between(SourcePos p, ExprPtr e, ExprPtr l, ExprPtr h, bool n)
        : Expr(kKind, p), expr(std::move(e)), low(std::move(l)), high(std::move(h)), negated(n) {}
    ExprPtr expr, low, high;
    bool negated;
};

struct InList : Expr {
    static constexpr NodeKind kKind = NodeKind::InList;
    InList(SourcePos p, ExprPtr e, bool n) : Expr(kKind, p), expr(std::move(e)), negated(n) {}
    ExprPtr expr;
    std::vector<ExprPtr> items;
    bool negated;
};

struct InQuery : Expr {
    static constexpr NodeKind kKind = NodeKind::InQuery;
    InQuery(SourcePos p, ExprPtr e, QueryPtr q, bool n);
    ~InQuery() override;
    ExprPtr expr;
    QueryPtr query;
    bool negated;
};

struct Like : Expr {
    static constexpr NodeKind kKind = NodeKind::Like;
    Like(SourcePos p, ExprPtr e, ExprPtr pat, bool n)
        : Expr(kKind, p), expr(std::move(e)), pattern(std::move(pat)), negated(n) {}
    ExprPtr expr, pattern, escape;
    bool negated;
};

struct IsNull : Expr {
    static constexpr NodeKind kKind = NodeKind::IsNull;
    IsNull(SourcePos p, ExprPtr e, bool n) : Expr(kKind, p), expr(std::move(e)), negated(n) {}
    ExprPtr expr;
    bool negated;
};

struct Exists : Expr {
    static constexpr NodeKind kKind = NodeKind::Exists;
    Exists(SourcePos p, QueryPtr q);
    ~Exists() override;
    QueryPtr query;
};

struct SubQuery : Expr {
    static constexpr NodeKind kKind = NodeKind::SubQuery;
    SubQuery(SourcePos p, QueryPtr q);
    ~SubQuery() override;
    QueryPtr query;
};

// ---- queries ----

struct SelectItem {
    ExprPtr expr;  // null for * and alias.*
    bool star = false;
    std::vector<Name> starQualifier;  // empty for a bare *
    std::optional<Name> alias;
    std::string heading;  // the result name Oracle reports for it
    SourcePos pos;
};

struct FromItem {
    std::vector<Name> table;  // a table, schema-qualified or not
    QueryPtr subquery;        // or an inline view
    std::optional<Name> alias;
    SourcePos pos;
    // Set by the outer-join rewrite: joined with LEFT JOIN ... ON onCondition.
    bool leftJoin = false;
    ExprPtr onCondition;

    // The name columns are qualified with: the alias, else the table's own name.
    std::string Qualifier() const;
    // Oracle's one-row table DUAL (or SYS.DUAL).
    bool IsDual() const;
};

struct QueryBlock {
    SourcePos pos;
    bool distinct = false;
    bool ordered = false;  // hint /*+ ORDERED */: join the FROM list in its written order
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::optional<std::int64_t> limit;  // from ROWNUM conditions
};

enum class SetOperator { UnionAll, Union, Intersect, Minus };

struct Query {
    SourcePos pos;
    std::unique_ptr<QueryBlock> first;
    std::vector<std::pair<SetOperator, std::unique_ptr<QueryBlock>>> rest;
    std::vector<OrderItem> orderBy;
    std::optional<std::int64_t> limit;  // at most that many rows of the whole query (set by rewrites)
};

// ---- statements ----

enum class StatementKind { Select, Insert, Update, Delete, Call, SetRole };

struct Statement {
    StatementKind kind = StatementKind::Select;
    SourcePos pos;
    QueryPtr query;           // SELECT, and INSERT ... SELECT
    std::vector<Name> table;  // INSERT, UPDATE, DELETE target
    std::optional<Name> tableAlias;
    std::vector<Name> columns;                          // INSERT column list
    std::vector<ExprPtr> values;                        // INSERT VALUES
    std::vector<std::pair<Name, ExprPtr>> assignments;  // UPDATE SET
    ExprPtr where;                                      // UPDATE, DELETE
    std::unique_ptr<FunctionCall> call;                 // BEGIN routine; END;
    std::string role, secret;                           // SET ROLE role IDENTIFIED BY secret
};

// ---- walking ----

using ExprVisitor = std::function<void(ExprPtr&)>;

// Calls `visit` on each direct child expression of `e` (not those inside
// sub-queries).
void ForEachChild(Expr& e, const ExprVisitor& visit);

// Calls `visit` on every expression slot of the block (select list, join
// conditions, WHERE, GROUP BY, HAVING), not descending into them.
void ForEachBlockExpr(QueryBlock& block, const ExprVisitor& visit);

// The sub-query a node carries (EXISTS, IN, scalar), or null.
Query* NestedQuery(Expr& e);

// Splits a condition into its top-level AND terms (taking ownership) and joins
// terms back with AND, as a balanced tree however many there are.
std::vector<ExprPtr> SplitConjuncts(ExprPtr condition);
ExprPtr JoinConjuncts(std::vector<ExprPtr> terms);

std::string JoinNames(const std::vector<Name>& parts);
// "A"."B", as Oracle names an object in its messages.
std::string QuotedNames(const std::vector<Name>& parts);

}  // namespace engine
