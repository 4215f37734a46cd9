/*
 * Turns a parsed Oracle statement into PostgreSQL text by walking its tree once and appending to a
 * single string. PrintPostgres first finds the parameters whose type PostgreSQL could not infer,
 * then runs a Printer that fills the Translation with the SQL, the routine calls to make
 * beforehand and the number of the clock parameter. Arithmetic, concatenation and built-ins become
 * calls named by the function table, with arguments converted as its rows ask. Placeholder numbers
 * come from one shared counter that starts after the statement's own parameters, so those must be
 * in the Translation before printing begins.
 */
#include "PostgresPrinter.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "AstWalk.h"
#include "Decimal.h"
#include "FunctionTable.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "PgValues.h"
#include "TextUtil.h"
#include "TypeInference.h"

namespace engine {

namespace {

// Null tells Binary to print the operator itself, as it does for comparisons, AND and OR.
const char* ArithmeticFunction(const std::string& op) {
    if (op == "+") return "ORA_ADD";
    if (op == "-") return "ORA_SUB";
    if (op == "*") return "ORA_MUL";
    if (op == "/") return "ORA_DIV";
    return nullptr;
}

// The row of an engine function or built-in by the target the resolver gave it.
const FunctionDefinition* FindByTarget(const std::string& target) {
    // Built once, on first use. Several rows may share a target: a row without an Oracle name wins
    // over named ones, and among named rows the first is kept. The map holds pointers into the
    // table, so the table's rows must stay where they are.
    static const std::map<std::string, const FunctionDefinition*> byTarget = [] {
        std::map<std::string, const FunctionDefinition*> m;
        for (const auto& f : FunctionDefinitions())
            if (!f.oracleName || m.find(f.target) == m.end()) m[f.target] = &f;
        return m;
    }();
    const auto found = byTarget.find(target);
    return found == byTarget.end() ? nullptr : found->second;
}

// A quoted target marks a routine of the database, which has no row. Otherwise the name as written
// is looked up first, because several Oracle names may lead to one target, and the target is the
// fallback for qualified or quoted names.
const FunctionDefinition* DefinitionOf(const FunctionCall& f) {
    if (f.targetQuoted) return nullptr;
    if (f.name.size() == 1 && !f.name[0].quoted)
        if (const FunctionDefinition* def = FindOracleFunction(f.name[0].text)) return def;
    return FindByTarget(f.target);
}

// The conversion letter of argument `i` (see FunctionDefinition::postgresArgs).
char ArgumentKind(const FunctionDefinition& def, std::size_t i) {
    if (!def.postgresArgs || !*def.postgresArgs) return 'A';
    const std::string kinds = def.postgresArgs;
    // The last letter serves all further arguments: with "TN", argument 0 is 'T' and arguments 1,
    // 2 and beyond are 'N'. A row with no letters gives 'A', which Argument prints without
    // conversion.
    return kinds[std::min(i, kinds.size() - 1)];
}

// PostgreSQL text cannot hold a NUL character; Oracle's can.
std::string StringLiteral(const std::string& text, SourcePos pos) {
    if (text.find('\0') != std::string::npos) ThrowUnsupported("texto com o caractere NUL no PostgreSQL", pos);
    return data::Quoted(text, '\'');
}

bool IsRoutineCall(const Expr& e) { return e.Is<FunctionCall>() && e.As<FunctionCall>().targetQuoted; }

// Whether `e` reads no column, no sub-query, no aggregate and no routine:
// the engine can compute it once before the statement runs.
bool ColumnFree(const Expr& e) {
    // The tree walkers take non-const nodes, hence the casts; nothing is changed here. Literals
    // and parameters pass, and any other node passes only if all its children do.
    if (e.Is<ColumnRef>() || NestedQuery(const_cast<Expr&>(e)) || IsRoutineCall(e)) return false;
    if (e.Is<FunctionCall>()) {
        const auto& f = e.As<FunctionCall>();
        const FunctionDefinition* def = DefinitionOf(f);
        if (f.over || (def && (def->form == FunctionForm::Aggregate || def->form == FunctionForm::Ranking)))
            return false;
        // SYSDATE is let through although other volatile functions are not, because it prints as
        // the clock parameter, one value fixed for the whole statement.
        if (def && (def->flags & kVolatile) && f.target != "ORA_SYSDATE") return false;
    }
    bool free = true;
    ForEachChild(const_cast<Expr&>(e), [&](ExprPtr& child) { free = free && ColumnFree(*child); });
    return free;
}

// The parameters written only as the operand of IS [NOT] NULL: nothing else
// tells PostgreSQL their type.
std::set<int> ParametersOnlyTestedForNull(const Statement& statement) {
    // Maps a parameter's number to whether only null tests have been seen so far. A null test uses
    // emplace, which never overwrites, while any other use assigns false, so the order of the
    // visit does not matter: in ":1 IS NULL OR x = :1" parameter 1 ends as false either way.
    std::map<int, bool> onlyNull;
    ForEachExpr(const_cast<Statement&>(statement), [&](Expr& e) {
        if (e.Is<IsNull>() && e.As<IsNull>().expr->Is<Parameter>()) {
            onlyNull.emplace(e.As<IsNull>().expr->As<Parameter>().index, true);
            return;
        }
        ForEachChild(e, [&](ExprPtr& child) {
            if (child->Is<Parameter>() && !e.Is<IsNull>()) onlyNull[child->As<Parameter>().index] = false;
        });
    });
    // A parameter that is a whole expression of the statement, such as an inserted value, has no
    // parent node for the first walk to find it under, so it is marked here.
    ForEachStatementExpr(const_cast<Statement&>(statement), [&](ExprPtr& e) {
        if (e->Is<Parameter>()) onlyNull[e->As<Parameter>().index] = false;
    });
    std::set<int> result;
    for (const auto& [index, only] : onlyNull)
        if (only) result.insert(index);
    return result;
}

// Numbers the parameters the engine adds after the statement's own.
struct ExtraParameters {
    // The last number given out; PrintPostgres starts it at the count of the statement's own
    // parameters.
    int next = 0;
    // Zero until the statement first needs the clock. With two parameters of its own, the first
    // SYSDATE takes number 3 and later ones get 3 again.
    int clock = 0;
    int Clock() {
        if (!clock) clock = ++next;
        return clock;
    }
};

// One Printer builds one SQL text. Nested Printers for routine arguments share the Translation,
// the counter and the null-only set by reference, so all of these must outlive the printing, but
// each has its own output and view counter.
class Printer {
public:
    // `mapping`: print the statement's parameters renumbered, recording the
    // statement's number of each (the arguments of a client call).
    Printer(Translation& t, ExtraParameters& extra, const std::set<int>& nullOnly, std::vector<int>* mapping = nullptr)
        : t_(t), extra_(extra), nullOnly_(nullOnly), mapping_(mapping) {}

    void Statement(const engine::Statement& s) {
        switch (s.kind) {
            case StatementKind::Select: Query(*s.query); break;
            case StatementKind::Insert:
                out_ += "INSERT INTO " + TableName(s.table);
                if (!s.columns.empty()) {
                    out_ += " (";
                    for (std::size_t i = 0; i < s.columns.size(); ++i)
                        out_ += (i ? ", " : "") + PostgresName(s.columns[i].text);
                    out_ += ")";
                }
                if (s.query) {
                    out_ += " ";
                    Query(*s.query);
                } else {
                    out_ += " VALUES (";
                    List(s.values);
                    out_ += ")";
                }
                break;
            case StatementKind::Update:
                // PostgreSQL gets an alias even when the statement gives none: the table's last
                // name part, so that OWNER.T is printed as owner.t AS t and columns qualified with
                // T still resolve.
                out_ += "UPDATE " + TableName(s.table) + " AS " +
                        PostgresName(s.tableAlias ? s.tableAlias->text : s.table.back().text) + " SET ";
                for (std::size_t i = 0; i < s.assignments.size(); ++i) {
                    out_ += (i ? ", " : "") + PostgresName(s.assignments[i].first.text) + " = ";
                    Expr(*s.assignments[i].second);
                }
                Where(s.where.get());
                break;
            case StatementKind::Delete:
                out_ += "DELETE FROM " + TableName(s.table) + " AS " +
                        PostgresName(s.tableAlias ? s.tableAlias->text : s.table.back().text);
                Where(s.where.get());
                break;
            // CALL leaves the SQL text empty and is recorded as a client call instead. Parameter 0
            // means that its result feeds no placeholder, as real numbers start at 1. Routines run
            // for its own arguments are appended first, because ClientCallOf prints the arguments
            // before this push takes place.
            case StatementKind::Call: t_.clientCalls.push_back(ClientCallOf(*s.call, 0)); break;
            case StatementKind::SetRole: break;
        }
    }

    // Moves the text out, so it is called once, after the last append.
    std::string Take() { return std::move(out_); }

    // "SELECT a, b" of the arguments of `f`, numbered on their own.
    ClientCall ClientCallOf(const FunctionCall& f, int parameter) {
        ClientCall call;
        call.routine = f.target;
        call.parameter = parameter;
        if (!f.args.empty()) {
            // The arguments form a separate SELECT with placeholders counted from $1, and
            // argumentParameters records which statement parameter each one stands for. A call
            // without arguments keeps argumentsSql empty.
            Printer arguments(t_, extra_, nullOnly_, &call.argumentParameters);
            arguments.out_ = "SELECT ";
            arguments.List(f.args);
            call.argumentsSql = arguments.Take();
        }
        return call;
    }

private:
    static std::string TableName(const std::vector<Name>& parts) {
        std::vector<std::string> texts;
        for (const auto& part : parts) texts.push_back(part.text);
        return PostgresObjectName(texts);
    }

    void Where(const engine::Expr* where) {
        if (!where) return;
        out_ += " WHERE ";
        Expr(*where);
    }

    void List(const std::vector<ExprPtr>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ", ";
            Expr(*items[i]);
        }
    }

    // Prints a query with its ORDER BY and LIMIT last, the order PostgreSQL requires. Member
    // prints a block's own limit only inside a compound, so for a single block this method has to
    // carry it.
    void Query(const engine::Query& q) {
        const bool compound = !q.rest.empty();
        Member(*q.first, compound);
        for (const auto& [op, block] : q.rest) {
            switch (op) {
                case SetOperator::UnionAll: out_ += " UNION ALL "; break;
                case SetOperator::Union: out_ += " UNION "; break;
                case SetOperator::Intersect: out_ += " INTERSECT "; break;
                case SetOperator::Minus: out_ += " EXCEPT "; break;
            }
            Member(*block, true);
        }
        if (!q.orderBy.empty()) {
            out_ += " ORDER BY ";
            OrderItems(q.orderBy);
        }
        // With one block, its limit and the query's fall in the same place and the smaller wins:
        // 10 in the block and 5 on the query give LIMIT 5. In a compound the first block's limit
        // is already inside its parentheses.
        std::optional<std::int64_t> limit = compound ? std::nullopt : q.first->limit;
        if (q.limit) limit = limit ? std::min(*limit, *q.limit) : *q.limit;
        if (limit) out_ += " LIMIT " + std::to_string(*limit);
    }

    // A limited member of a compound stands in parentheses.
    void Member(const QueryBlock& block, bool compound) {
        // Without the parentheses, a LIMIT on the last member would cut the result of the whole
        // compound rather than that member's rows.
        if (compound && block.limit) {
            out_ += "(";
            Block(block);
            out_ += " LIMIT " + std::to_string(*block.limit) + ")";
            return;
        }
        Block(block);
    }

    void Block(const QueryBlock& b) {
        out_ += "SELECT ";
        if (b.distinct) out_ += "DISTINCT ";
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            if (i) out_ += ", ";
            Expr(*b.items[i].expr);
            out_ += " AS " + PostgresName(b.items[i].heading);
        }
        out_ += " FROM ";
        // A JOIN binds before a comma on PostgreSQL: with an outer join in
        // the FROM, its items are one chain of joins, so that an ON sees
        // every item before it, as on SQLite.
        bool chained = false;
        for (const auto& item : b.from) chained = chained || item.leftJoin;
        for (std::size_t i = 0; i < b.from.size(); ++i) {
            const FromItem& item = b.from[i];
            // For a, b and an outer-joined c this gives "a CROSS JOIN b LEFT JOIN c ON ...". With
            // a comma after a, the ON could not refer to a.
            if (i) out_ += item.leftJoin ? " LEFT JOIN " : chained ? " CROSS JOIN " : ", ";
            From(item);
            if (item.leftJoin) {
                out_ += " ON ";
                Expr(*item.onCondition);
            }
        }
        Where(b.where.get());
        if (!b.groupBy.empty()) {
            out_ += " GROUP BY ";
            for (std::size_t i = 0; i < b.groupBy.size(); ++i) {
                if (i) out_ += ", ";
                GroupTerm(*b.groupBy[i]);
            }
        }
        if (b.having) {
            out_ += " HAVING ";
            Expr(*b.having);
        }
    }

    // PostgreSQL reads a whole number in GROUP BY as a select-list position
    // and refuses any other constant; Oracle groups by the constant.
    void GroupTerm(const engine::Expr& e) {
        // Signs are peeled off because a signed literal is a constant too: GROUP BY -1 becomes
        // CAST((-1) AS numeric). A string or NULL is cast to text, and anything that is not a
        // constant prints unchanged.
        const engine::Expr* inner = &e;
        while (inner->Is<engine::Unary>() && inner->As<engine::Unary>().op != "NOT")
            inner = inner->As<engine::Unary>().operand.get();
        if (!inner->Is<engine::Literal>()) return Expr(e);
        const char* type = "text";
        switch (inner->As<engine::Literal>().type) {
            case Literal::Type::Number: type = "numeric"; break;
            case Literal::Type::Date: type = "timestamp(0)"; break;
            default: break;
        }
        out_ += "CAST(";
        Expr(e);
        out_ += std::string(" AS ") + type + ")";
    }

    void From(const FromItem& item) {
        // DUAL needs no table on the server: it becomes a one-row view whose dummy column holds
        // 'X'.
        if (item.IsDual()) {
            out_ += "(SELECT 'X'::text AS dummy) AS " + PostgresName(item.alias ? item.alias->text : "DUAL");
            return;
        }
        if (item.subquery) {
            out_ += "(";
            Query(*item.subquery);
            out_ += ") AS ";
            // PostgreSQL 15 names every inline view.
            out_ += item.alias ? PostgresName(item.alias->text) : "neogrid_v" + std::to_string(++views_);
            return;
        }
        out_ += TableName(item.table) + " AS " + PostgresName(item.Qualifier());
    }

    void OrderItems(const std::vector<OrderItem>& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out_ += ", ";
            Expr(*items[i].expr);
            if (items[i].descending) out_ += " DESC";
            // Oracle sorts NULL as the greatest value unless told otherwise.
            const bool nullsFirst = items[i].nullsFirst.value_or(items[i].descending);
            out_ += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
        }
    }

    // Without a mapping the statement's number is used as it is. With one, each use takes the next
    // place: statement parameters 5 and then 2 print as $1 and $2 with the mapping [5, 2], and a
    // parameter used twice takes two places.
    std::string Placeholder(int statementIndex) {
        if (!mapping_) return "$" + std::to_string(statementIndex);
        mapping_->push_back(statementIndex);
        return "$" + std::to_string(mapping_->size());
    }

    // Operators and predicates print their own parentheses, so the grouping on the server follows
    // the tree and not PostgreSQL's precedence. A new node kind that can sit inside an operator
    // should do the same.
    void Expr(const engine::Expr& e) {
        switch (e.kind) {
            case NodeKind::Literal: Literal(e.As<engine::Literal>()); break;
            case NodeKind::Parameter: out_ += Placeholder(e.As<Parameter>().index); break;
            case NodeKind::ColumnRef: {
                const auto& parts = e.As<ColumnRef>().parts;
                // Every part is a separate name here, unlike in PostgresObjectName, which joins
                // the parts after the first into one.
                for (std::size_t i = 0; i < parts.size(); ++i) out_ += (i ? "." : "") + PostgresName(parts[i].text);
                break;
            }
            case NodeKind::Unary: Unary(e.As<engine::Unary>()); break;
            case NodeKind::Binary: Binary(e.As<engine::Binary>()); break;
            case NodeKind::FunctionCall: Function(e.As<FunctionCall>()); break;
            case NodeKind::Case: Case(e.As<engine::Case>()); break;
            case NodeKind::Between: {
                const auto& b = e.As<Between>();
                out_ += "(";
                Expr(*b.expr);
                out_ += b.negated ? " NOT BETWEEN " : " BETWEEN ";
                Expr(*b.low);
                out_ += " AND ";
                Expr(*b.high);
                out_ += ")";
                break;
            }
            case NodeKind::InList: {
                const auto& in = e.As<InList>();
                out_ += "(";
                Expr(*in.expr);
                out_ += in.negated ? " NOT IN (" : " IN (";
                List(in.items);
                out_ += "))";
                break;
            }
            case NodeKind::InQuery: {
                const auto& in = e.As<InQuery>();
                out_ += "(";
                Expr(*in.expr);
                out_ += in.negated ? " NOT IN (" : " IN (";
                Query(*in.query);
                out_ += "))";
                break;
            }
            case NodeKind::Like: {
                const auto& like = e.As<engine::Like>();
                out_ += "(";
                Expr(*like.expr);
                out_ += like.negated ? " NOT LIKE " : " LIKE ";
                Expr(*like.pattern);
                // Oracle has no escape character unless one is given.
                out_ += " ESCAPE ";
                // PostgreSQL takes the backslash as escape character when the clause is left out,
                // so the clause is written in both cases.
                if (like.escape)
                    Expr(*like.escape);
                else
                    out_ += "''";
                out_ += ")";
                break;
            }
            case NodeKind::IsNull: {
                const auto& n = e.As<IsNull>();
                out_ += "(";
                // The cast only gives the placeholder a type; text serves for any value, since
                // nothing but its being NULL is asked.
                const bool untyped = n.expr->Is<Parameter>() && nullOnly_.count(n.expr->As<Parameter>().index);
                if (untyped) out_ += "CAST(";
                Expr(*n.expr);
                if (untyped) out_ += " AS text)";
                out_ += n.negated ? " IS NOT NULL)" : " IS NULL)";
                break;
            }
            case NodeKind::Exists:
                out_ += "EXISTS (";
                Query(*e.As<Exists>().query);
                out_ += ")";
                break;
            case NodeKind::SubQuery:
                out_ += "(";
                Query(*e.As<SubQuery>().query);
                out_ += ")";
                break;
        }
    }

    void Literal(const engine::Literal& l) {
        switch (l.type) {
            case Literal::Type::Null: out_ += "NULL"; break;
            case Literal::Type::Number: out_ += l.text; break;
            // Oracle treats an empty string as NULL, so the literal is printed as NULL.
            case Literal::Type::String: out_ += l.text.empty() ? "NULL" : StringLiteral(l.text, l.pos); break;
            case Literal::Type::Date:
                // Oracle's DATE carries a time of day but no fraction of a second, which
                // timestamp(0) matches and PostgreSQL's date does not.
                out_ += "CAST('" + data::TimestampText(ParseDate(l.text, "YYYY-MM-DD")) + "' AS timestamp(0))";
                break;
        }
    }

    // A minus before a number literal joins its text, so -5 prints as (-5). Before any other
    // operand it becomes an ORA_NEG call, so that the operand gets the conversion its row asks
    // for. A plus is dropped.
    void Unary(const engine::Unary& u) {
        if (u.op == "NOT") {
            out_ += "(NOT ";
            Expr(*u.operand);
            out_ += ")";
        } else if (u.op == "+") {
            Expr(*u.operand);
        } else if (u.operand->Is<engine::Literal>() && u.operand->As<engine::Literal>().type == Literal::Type::Number) {
            out_ += "(-" + u.operand->As<engine::Literal>().text + ")";
        } else {
            Call(*FindByTarget("ORA_NEG"), {u.operand.get()});
        }
    }

    // Flattens nested || from left to right, so that (a || b) || c yields the operands a, b, c.
    // Any other node, even one with a || deeper inside, counts as one operand.
    void ConcatOperands(const engine::Expr& e, std::vector<const engine::Expr*>& operands) {
        if (e.Is<engine::Binary>() && e.As<engine::Binary>().op == "||") {
            ConcatOperands(*e.As<engine::Binary>().left, operands);
            ConcatOperands(*e.As<engine::Binary>().right, operands);
        } else {
            operands.push_back(&e);
        }
    }

    void Binary(const engine::Binary& b) {
        if (b.op == "||") {
            // One call of any length: an array has no argument limit.
            std::vector<const engine::Expr*> operands;
            ConcatOperands(b, operands);
            const FunctionDefinition& concat = *FindByTarget("ORA_CONCAT");
            out_ += std::string(concat.postgres) + "(VARIADIC ARRAY[";
            for (std::size_t i = 0; i < operands.size(); ++i) {
                if (i) out_ += ", ";
                Argument(*operands[i], 'T');
            }
            out_ += "]::text[])";
            return;
        }
        // Arithmetic goes to the engine's functions so that operands are converted by their rows.
        // Any other operator is sent with the spelling it has in the tree, which PostgreSQL must
        // therefore understand.
        if (const char* function = ArithmeticFunction(b.op)) {
            Call(*FindByTarget(function), {b.left.get(), b.right.get()});
            return;
        }
        out_ += "(";
        Expr(*b.left);
        out_ += " " + b.op + " ";
        Expr(*b.right);
        out_ += ")";
    }

    // An argument as the function's PostgreSQL column asks for it. 'X': a
    // number or a date, text read as a number.
    void Argument(const engine::Expr& arg, char kind) {
        // Conversion rests on the type inferred before the statement runs. For 'T' and 'N', an
        // argument not inferred to be of that type is wrapped: a text column under 'N' prints as
        // neogrid_oracle.num(col). Under 'X' only text is wrapped, so a date goes through as it
        // is. Other letters wrap nothing.
        const ValueType type = InferType(arg);
        const char* wrap = nullptr;
        if (kind == 'T' && type != ValueType::Text) wrap = "neogrid_oracle.text";
        // a string literal or NULL is text to PostgreSQL already
        if (kind == 'T' && arg.Is<engine::Literal>() && arg.As<engine::Literal>().type != Literal::Type::Number &&
            arg.As<engine::Literal>().type != Literal::Type::Date)
            wrap = nullptr;
        if (kind == 'N' && type != ValueType::Number) wrap = "neogrid_oracle.num";
        if (kind == 'X' && type == ValueType::Text) wrap = "neogrid_oracle.num";
        if (!wrap) return Expr(arg);
        out_ += std::string(wrap) + "(";
        Expr(arg);
        out_ += ")";
    }

    // Unary and Binary pass rows found by target without testing them, so the table must keep
    // ORA_NEG and the four arithmetic targets, each with a PostgreSQL name; ORA_CONCAT is used the
    // same way.
    void Call(const FunctionDefinition& def, const std::vector<const engine::Expr*>& args) {
        out_ += std::string(def.postgres) + "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) out_ += ", ";
            Argument(*args[i], ArgumentKind(def, i));
        }
        out_ += ")";
    }

    void Function(const FunctionCall& f) {
        if (f.targetQuoted) return Routine(f);
        const FunctionDefinition* def = DefinitionOf(f);
        if (def && def->form == FunctionForm::Decode) return Decode(f);
        if (def->form == FunctionForm::Nvl2) {
            out_ += "(CASE WHEN ";
            Expr(*f.args[0]);
            out_ += " IS NOT NULL THEN ";
            Expr(*f.args[1]);
            out_ += " ELSE ";
            Expr(*f.args[2]);
            out_ += " END)";
            return;
        }
        if (!def || f.target.empty()) ThrowOracle(904, "\"" + JoinNames(f.name) + "\": invalid identifier", f.pos);
        if (f.target == "ORA_TO_DATE" && ConstantDate(f)) return;
        // Runs before the day-count case below, so that a literal date model applied to a number
        // is checked as well.
        if (f.target == "ORA_TO_CHAR") CheckModel(f);
        if (NumberWithDateModel(f)) return NumberAsDays(f, *def);
        if (f.target == "ORA_SYSDATE") {
            // Each SYSDATE of the statement and of its client calls refers to the same parameter,
            // so they all show one instant. The cast gives the placeholder its type.
            out_ += "CAST(" + Placeholder(extra_.Clock()) + " AS timestamp(0))";
            return;
        }
        if (f.target == "ORA_NEXTVAL" || f.target == "ORA_CURRVAL") return Sequence(f, def->postgres);
        // A row without a PostgreSQL name stops the translation with an error at the call's
        // position, before the server sees any SQL.
        if (!def->postgres || !*def->postgres) ThrowUnsupported(f.target + " no PostgreSQL", f.pos);
        out_ += def->postgres;
        out_ += "(";
        if (f.distinct) out_ += "DISTINCT ";
        if (f.starArg) out_ += "*";
        for (std::size_t i = 0; i < f.args.size(); ++i) {
            if (i) out_ += ", ";
            Argument(*f.args[i], ArgumentKind(*def, i));
        }
        out_ += ")";
        // An empty window still prints OVER (), which makes the function run over the whole
        // result.
        if (f.over) {
            out_ += " OVER (";
            if (!f.over->partitionBy.empty()) {
                out_ += "PARTITION BY ";
                List(f.over->partitionBy);
            }
            if (!f.over->orderBy.empty()) {
                out_ += f.over->partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
                OrderItems(f.over->orderBy);
            }
            out_ += ")";
        }
    }

    // Null for anything but a string literal, including NULL and DATE literals; callers take that
    // as a value unknown until the statement runs.
    static const engine::Literal* TextLiteral(const engine::Expr& e) {
        return e.Is<engine::Literal>() && e.As<engine::Literal>().type == Literal::Type::String
                   ? &e.As<engine::Literal>()
                   : nullptr;
    }

    // TO_DATE of literals is a DATE constant, read with the engine's own
    // reading of Oracle's models, so that a literal PostgreSQL would take
    // (31/02, text past the model) is refused as Oracle refuses it.
    bool ConstantDate(const FunctionCall& f) {
        const engine::Literal* text = f.args.empty() ? nullptr : TextLiteral(*f.args[0]);
        const engine::Literal* model = f.args.size() == 2 ? TextLiteral(*f.args[1]) : nullptr;
        // False leaves the call to the server's function. TO_DATE('2024-02-01', 'YYYY-MM-DD')
        // becomes a constant, while a text or model taken from a column has to wait for the row.
        if (!text || (f.args.size() == 2 && !model)) return false;
        const double days = ParseDate(text->text, model ? std::string_view(model->text) : kDefaultDateFormat);
        out_ += "CAST('" + data::TimestampText(days) + "' AS timestamp(0))";
        return true;
    }

    // A literal model of TO_CHAR is checked where it is written: PostgreSQL
    // would print what Oracle refuses.
    void CheckModel(const FunctionCall& f) {
        const engine::Literal* model = f.args.size() == 2 ? TextLiteral(*f.args[1]) : nullptr;
        if (!model) return;
        // Formats a zero value and drops the result; the call is made only for the error a bad
        // model raises. A model that is not a literal is left to the server.
        if (IsNumberFormat(model->text))
            FormatNumber(Decimal(), model->text);
        else
            FormatDate(0, model->text);
    }

    // A number given a literal date model (TRUNC, ROUND, TO_CHAR) is the
    // engine's day count, as on SQLite, where a DATE is one; PostgreSQL's
    // overloads on a number take a model as places or a number model.
    static bool NumberWithDateModel(const FunctionCall& f) {
        if (f.args.size() != 2 || InferType(*f.args[0]) != ValueType::Number) return false;
        const engine::Literal* model = TextLiteral(*f.args[1]);
        if (!model) return false;
        // TO_CHAR(n, 'YYYY') counts as a date model because it is no number format. TRUNC(n, 'MM')
        // does too, but TRUNC(n, '2') does not: its text reads as a number and so means decimal
        // places.
        if (f.target == "ORA_TO_CHAR") return !IsNumberFormat(model->text);
        return (f.target == "ORA_TRUNC" || f.target == "ORA_ROUND") && !Decimal::FromText(model->text);
    }

    // The date form of the call over neogrid_oracle.days(number); TRUNC and
    // ROUND give a day count back, as their number form gives a number.
    void NumberAsDays(const FunctionCall& f, const FunctionDefinition& def) {
        // TRUNC(n, 'MM') prints as day_count(trunc(days(n), 'MM')), with the names the row and the
        // schema give them. TO_CHAR already yields text and skips the outer call, hence the
        // different closing parentheses.
        const bool count = f.target != "ORA_TO_CHAR";
        if (count) out_ += "neogrid_oracle.day_count(";
        out_ += std::string(def.postgres) + "(neogrid_oracle.days(";
        Expr(*f.args[0]);
        out_ += "), ";
        Expr(*f.args[1]);
        out_ += count ? "))" : ")";
    }

    // nextval('"schema"."name"'), a real sequence of the server.
    void Sequence(const FunctionCall& f, const char* function) {
        // The first argument must be a string literal holding the dotted name. APP.SEQ splits into
        // two parts, which become identifiers and are then quoted again as a string, because
        // regclass reads a name from text by the identifier rules.
        const std::string& dotted = f.args.at(0)->As<engine::Literal>().text;
        std::vector<std::string> parts;
        std::size_t from = 0;
        for (std::size_t dot; (dot = dotted.find('.', from)) != std::string::npos; from = dot + 1)
            parts.push_back(dotted.substr(from, dot - from));
        parts.push_back(dotted.substr(from));
        out_ += std::string(function) + "(" + data::Quoted(PostgresObjectName(parts), '\'') + "::regclass)";
    }

    // A routine whose arguments read no column runs in the engine before the
    // statement, its result a parameter; any other is the server's function
    // of the same name.
    void Routine(const FunctionCall& f) {
        bool free = true;
        // A routine without arguments counts as free. A routine nested in the arguments does not,
        // so the outer call then goes to the server.
        for (const auto& arg : f.args) free = free && ColumnFree(*arg);
        if (free) {
            // The number is taken before the arguments are printed, since they may claim one for
            // the clock: with two statement parameters the result is 3 and a SYSDATE inside is 4.
            // Placeholder then renumbers it if this call stands within the arguments of another.
            const int parameter = ++extra_.next;
            t_.clientCalls.push_back(ClientCallOf(f, parameter));
            out_ += Placeholder(parameter);
            return;
        }
        std::vector<std::string> parts;
        for (const auto& name : f.name) parts.push_back(name.text);
        out_ += PostgresObjectName(parts) + "(";
        List(f.args);
        out_ += ")";
    }

    // DECODE(e, s1, r1, ..., [d]): NULL matches NULL.
    void Decode(const FunctionCall& f) {
        out_ += "(CASE";
        std::size_t i = 1;
        // Takes whole pairs, and an argument left over is the default. DECODE(a, 1, 'x', 2, 'y',
        // 'z') has six arguments: pairs start at 1 and 3, and i stops at 5, which becomes the
        // ELSE. With five arguments nothing is left, and an unmatched value gives NULL.
        for (; i + 1 < f.args.size(); i += 2) {
            out_ += " WHEN ";
            Expr(*f.args[0]);
            out_ += " IS NOT DISTINCT FROM ";
            Expr(*f.args[i]);
            out_ += " THEN ";
            Expr(*f.args[i + 1]);
        }
        if (i < f.args.size()) {
            out_ += " ELSE ";
            Expr(*f.args[i]);
        }
        out_ += " END)";
    }

    void Case(const engine::Case& c) {
        out_ += "(CASE";
        // With an operand the server compares by equality, so unlike in DECODE a NULL operand
        // matches no WHEN.
        if (c.operand) {
            out_ += " ";
            Expr(*c.operand);
        }
        for (const auto& [when, then] : c.whens) {
            out_ += " WHEN ";
            Expr(*when);
            out_ += " THEN ";
            Expr(*then);
        }
        if (c.elseExpr) {
            out_ += " ELSE ";
            Expr(*c.elseExpr);
        }
        out_ += " END)";
    }

    Translation& t_;
    ExtraParameters& extra_;
    // Holds the statement's own numbers, so it is tested against the parameter's index and not the
    // renumbered placeholder.
    const std::set<int>& nullOnly_;
    // Null in the Printer of the main statement, set in those that print a client call's
    // arguments.
    std::vector<int>* mapping_;
    std::string out_;
    // Numbers the unnamed inline views, so that each gets a different alias within one SQL text.
    int views_ = 0;
};

bool HasLowerCase(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

// A name with no lower-case ASCII letter is taken as one Oracle folded to upper case and is folded
// to lower, PostgreSQL's own habit: EMPLOYEES becomes employees. One such letter shows that the
// name was quoted in Oracle, so "Total" keeps its exact spelling. Bytes outside A to Z are never
// changed.
std::string PostgresName(const std::string& oracleName) {
    if (HasLowerCase(oracleName)) return data::QuoteIdentifier(oracleName);
    std::string lower = oracleName;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return data::QuoteIdentifier(lower);
}

std::string PostgresObjectName(const std::vector<std::string>& parts) {
    if (parts.size() < 2) return parts.empty() ? std::string() : PostgresName(parts[0]);
    std::string object = parts[1];
    // PostgreSQL has no packages, so the parts after the schema merge into one name: OWNER.PKG.F
    // becomes owner.pkg__f. Case is judged on the merged name, so a lower-case letter in one part
    // keeps the spelling of them all.
    for (std::size_t i = 2; i < parts.size(); ++i) object += "__" + parts[i];
    return PostgresName(parts[0]) + "." + PostgresName(object);
}

void PrintPostgres(const Statement& statement, Translation& translation) {
    ExtraParameters extra;
    // Added parameters are numbered after the statement's own, so translation.parameters must be
    // complete by now.
    extra.next = static_cast<int>(translation.parameters.size());
    const std::set<int> nullOnly = ParametersOnlyTestedForNull(statement);
    Printer printer(translation, extra, nullOnly);
    printer.Statement(statement);
    translation.sql = printer.Take();
    // Read only after printing, which is when the clock gets its number; 0 means that the
    // statement never asked for it.
    translation.clockParameter = extra.clock;
}

}  // namespace engine
