/*
 * Writes a statement tree as the SQL text of one dialect, walking it once and appending to out_.
 * Print is the way in: it sets up the parameter bookkeeping, runs Statement and stores the text
 * and the clock's parameter in the Translation. Statement leads to Query, Block and FromList, and
 * every expression goes through Expr, which picks a writer by node kind. Where targets differ the
 * printer asks its Dialect, whose hooks write back through the same printer, so text must be
 * produced strictly from left to right. Printers made by Another share the translation and the
 * added parameters.
 */
#include "SqlPrinter.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "AstWalk.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "PgValues.h"
#include "TextUtil.h"

namespace engine {

namespace {

// Operators printed as engine functions, so that they keep Oracle's rules.
const char* ArithmeticFunction(const std::string& op) {
    if (op == "+") return "ORA_ADD";
    if (op == "-") return "ORA_SUB";
    if (op == "*") return "ORA_MUL";
    if (op == "/") return "ORA_DIV";
    // Null sends the operator on to Binary's infix form, as for a comparison or AND.
    return nullptr;
}

// The row of an engine function or built-in by the target the resolver or a
// pass gave it (DECODE and NVL2 have none).
const FunctionDefinition* FindByTarget(const std::string& target) {
    // Built at the first call and kept for the life of the program.
    static const std::map<std::string, const FunctionDefinition*> byTarget = [] {
        std::map<std::string, const FunctionDefinition*> m;
        // Several rows may share a target. One without an Oracle name replaces whatever is stored,
        // one with an Oracle name is stored only while the target is free, and a row with an empty
        // target is left out.
        for (const auto& f : FunctionDefinitions())
            if (*f.target && (!f.oracleName || m.find(f.target) == m.end())) m[f.target] = &f;
        return m;
    }();
    const auto found = byTarget.find(target);
    return found == byTarget.end() ? nullptr : found->second;
}

// Text as a literal of the dialect.
std::string StringLiteral(const Dialect& dialect, const std::string& text, SourcePos pos) {
    // Quoted as it stands unless it holds a NUL, which a quoted literal cannot carry to every
    // target.
    if (text.find('\0') == std::string::npos) return data::Quoted(text, '\'');
    if (dialect.nulInText == Dialect::NulInText::Refused)
        ThrowUnsupported(std::string("texto com o caractere NUL no ") + dialect.name, pos);
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    // Two hex digits a byte: 'A', NUL, 'B' becomes CAST(X'410042' AS TEXT). The byte is unsigned
    // so that one above 127 cannot give a negative index into kHex.
    for (unsigned char c : text) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out + "' AS TEXT)";
}

// The parameters written only as the operand of IS [NOT] NULL: nothing else
// tells the target their type.
std::set<int> ParametersOnlyTestedForNull(const Statement& statement) {
    // True while only null tests of the parameter have been seen, false for good once it is found
    // anywhere else.
    std::map<int, bool> onlyNull;
    // The walkers take a mutable tree, hence the casts; both callbacks only read it.
    ForEachExpr(const_cast<Statement&>(statement), [&](Expr& e) {
        if (e.Is<IsNull>() && e.As<IsNull>().expr->Is<Parameter>()) {
            // emplace leaves an existing entry alone, so a null test met after another use does
            // not turn false back into true, and the order of the walk does not matter.
            onlyNull.emplace(e.As<IsNull>().expr->As<Parameter>().index, true);
            return;
        }
        ForEachChild(e, [&](ExprPtr& child) {
            if (child->Is<Parameter>() && !e.Is<IsNull>()) onlyNull[child->As<Parameter>().index] = false;
        });
    });
    // A parameter that is itself a whole expression of the statement has no parent expression, so
    // the walk above cannot see that use.
    ForEachStatementExpr(const_cast<Statement&>(statement), [&](ExprPtr& e) {
        if (e->Is<Parameter>()) onlyNull[e->As<Parameter>().index] = false;
    });
    std::set<int> result;
    for (const auto& [index, only] : onlyNull)
        if (only) result.insert(index);
    return result;
}

}  // namespace

// Null for a routine and for a name the table does not know. A single unquoted name is looked up
// as an Oracle function first, because several functions may share a target and DECODE and NVL2
// have none; the target decides for the rest.
const FunctionDefinition* DefinitionOf(const FunctionCall& call) {
    if (call.targetQuoted) return nullptr;
    if (call.name.size() == 1 && !call.name[0].quoted)
        if (const FunctionDefinition* def = FindOracleFunction(call.name[0].text)) return def;
    return FindByTarget(call.target);
}

// The target must be in the function table: the lookup's result is dereferenced untested, so pass
// only targets known to have a row.
const FunctionDefinition& EngineFunction(const std::string& target) { return *FindByTarget(target); }

std::string DateConstant(const Dialect& dialect, double days) {
    if (dialect.dateLiteral == Dialect::DateLiteral::Timestamp)
        return "CAST('" + data::TimestampText(days) + "' AS timestamp(0))";
    // Seventeen significant digits let a double be read back as exactly the same value; the
    // longest such text, 24 characters, fits the buffer.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", days);
    return buffer;
}

SqlPrinter::SqlPrinter(const Dialect& dialect, Translation& translation, AddedParameters& added,
                       const std::set<int>& nullTestedParameters, std::vector<int>* renumbered)
    : dialect_(dialect),
      translation_(translation),
      added_(added),
      nullTestedParameters_(nullTestedParameters),
      renumbered_(renumbered) {}

// A printer for a separate piece of SQL, with text and marker numbers of its own. Parameters it
// adds and the clock are still shared with this one, and `renumbered` receives the original index
// behind each of its markers.
SqlPrinter SqlPrinter::Another(std::vector<int>& renumbered) const {
    return SqlPrinter(dialect_, translation_, added_, nullTestedParameters_, &renumbered);
}

void SqlPrinter::Statement(const engine::Statement& s) {
    switch (s.kind) {
        case StatementKind::Select: Query(*s.query); break;
        case StatementKind::Insert:
            out_ += "INSERT INTO " + TableName(s.table);
            if (!s.columns.empty()) {
                out_ += " (";
                for (std::size_t i = 0; i < s.columns.size(); ++i) out_ += (i ? ", " : "") + Name(s.columns[i].text);
                out_ += ")";
            }
            // The rows come either from a query or from one VALUES list, never from both.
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
            // The alias is written even when the statement has none, falling back on the table's
            // own last name part, so that columns qualified by that name still resolve after the
            // dialect has rewritten the table's name.
            out_ += "UPDATE " + TableName(s.table) + " AS " +
                    Name(s.tableAlias ? s.tableAlias->text : s.table.back().text) + " SET ";
            for (std::size_t i = 0; i < s.assignments.size(); ++i) {
                // The assigned column stands without the alias, since PostgreSQL refuses a
                // qualified name on the left of SET.
                out_ += (i ? ", " : "") + Name(s.assignments[i].first.text) + " = ";
                Expr(*s.assignments[i].second);
            }
            Where(s.where.get());
            break;
        case StatementKind::Delete:
            out_ += "DELETE FROM " + TableName(s.table) + " AS " +
                    Name(s.tableAlias ? s.tableAlias->text : s.table.back().text);
            Where(s.where.get());
            break;
        // The dialect may write no SQL here: PostgreSQL's records a call for the engine and leaves
        // the text empty.
        case StatementKind::Call: dialect_.RoutineStatement(*this, *s.call); break;
        // Nothing is sent for a role change, so its SQL is empty.
        case StatementKind::SetRole: break;
    }
}

std::string SqlPrinter::TableName(const std::vector<engine::Name>& parts) const {
    std::vector<std::string> texts;
    texts.reserve(parts.size());
    for (const auto& part : parts) texts.push_back(part.text);
    return dialect_.objectName(texts);
}

void SqlPrinter::Where(const engine::Expr* where) {
    if (!where) return;
    out_ += " WHERE ";
    Expr(*where);
}

void SqlPrinter::List(const std::vector<ExprPtr>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out_ += ", ";
        Expr(*items[i]);
    }
}

// `view`: the query is read in a FROM.
void SqlPrinter::Query(const engine::Query& q, bool view) {
    // ORDER BY and LIMIT written after the last member belong to the whole compound, so a member's
    // own limit has to be closed off by Member.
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
    // A single block may have a limit beside the query's, and both would land in the same place,
    // so the smaller wins: 10 on the block and 5 on the query give LIMIT 5. In a compound the
    // first block's limit has already been written with its member.
    std::optional<std::int64_t> limit = compound ? std::nullopt : q.first->limit;
    if (q.limit) limit = limit ? std::min(*limit, *q.limit) : *q.limit;
    if (limit) Limit(*limit, view);
}

void SqlPrinter::Limit(std::int64_t rows, bool view) {
    out_ += " LIMIT " + std::to_string(rows);
    if (view && dialect_.offsetKeepsLimitedView) out_ += " OFFSET 0";
}

// A member of a compound query with a limit of its own.
void SqlPrinter::Member(const QueryBlock& block, bool compound) {
    if (compound && block.limit) {
        // Without the enclosure the limit would be read as the whole compound's. The closing text
        // is always one parenthesis, so the dialect's opening text must leave exactly one open.
        out_ += dialect_.limitedMemberOpen;
        Block(block);
        Limit(*block.limit, true);
        out_ += ")";
        return;
    }
    Block(block);
}

// Leaves the block's limit unwritten; Query or Member adds it, as its place depends on what
// surrounds the block.
void SqlPrinter::Block(const QueryBlock& b) {
    out_ += "SELECT ";
    if (b.distinct) out_ += "DISTINCT ";
    for (std::size_t i = 0; i < b.items.size(); ++i) {
        if (i) out_ += ", ";
        Expr(*b.items[i].expr);
        // The heading is always spelled out, because an expression rewritten for the target would
        // otherwise give the column another name.
        out_ += " AS " + Name(b.items[i].heading);
    }
    out_ += " FROM ";
    FromList(b);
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

void SqlPrinter::FromList(const QueryBlock& b) {
    const bool outerJoin = std::any_of(b.from.begin(), b.from.end(), [](const FromItem& i) { return i.leftJoin; });
    // With either reason the commas become CROSS JOIN: a, b and a left-joined c print as a CROSS
    // JOIN b LEFT JOIN c, so c's ON can name a as well as b.
    const bool crossJoin =
        (dialect_.orderedHintAsCrossJoin && b.ordered) || (dialect_.outerJoinChainsFrom && outerJoin);
    for (std::size_t i = 0; i < b.from.size(); ++i) {
        const FromItem& item = b.from[i];
        // The first item gets no join word, so it must not be a left-joined one, whose ON would
        // have no join to belong to.
        if (i) out_ += item.leftJoin ? " LEFT JOIN " : crossJoin ? " CROSS JOIN " : ", ";
        From(item);
        if (item.leftJoin) {
            out_ += " ON ";
            Expr(*item.onCondition);
        }
    }
}

// The target may read a whole number in GROUP BY as a select-list position,
// or refuse another constant; Oracle groups by the constant.
void SqlPrinter::GroupTerm(const engine::Expr& e) {
    // Looks through signs, so that -1 counts as a constant just as 1 does. Only the test uses the
    // inner literal; the cast goes round the whole term, GROUP BY 2 becoming CAST(2 AS numeric) on
    // PostgreSQL.
    const engine::Expr* inner = &e;
    while (inner->Is<engine::Unary>() && inner->As<engine::Unary>().op != "NOT")
        inner = inner->As<engine::Unary>().operand.get();
    if (!inner->Is<engine::Literal>()) return Expr(e);
    const Dialect::GroupByCasts& casts = dialect_.groupByCasts;
    // Strings and NULL both keep the text type.
    const char* type = casts.text;
    switch (inner->As<engine::Literal>().type) {
        case Literal::Type::Number: type = casts.number; break;
        case Literal::Type::Date: type = casts.date; break;
        default: break;
    }
    // A dialect that sets no type for this kind of constant gets the term uncast.
    if (!type) return Expr(e);
    out_ += "CAST(";
    Expr(e);
    out_ += std::string(" AS ") + type + ")";
}

void SqlPrinter::From(const FromItem& item) {
    if (item.IsDual()) {
        // Named DUAL when it has no alias, so that a reference qualified by that name still finds
        // it.
        out_ += std::string(dialect_.oneRowTable) + " AS " + Name(item.alias ? item.alias->text : "DUAL");
        return;
    }
    if (item.subquery) {
        out_ += "(";
        Query(*item.subquery, true);
        out_ += ")";
        // The number is taken after the sub-query has been printed, so an unnamed view nested
        // inside has the lower one and no two in this printer's text are alike.
        if (item.alias)
            out_ += " AS " + Name(item.alias->text);
        else if (dialect_.unnamedViewAlias)
            out_ += " AS " + std::string(dialect_.unnamedViewAlias) + std::to_string(++views_);
        return;
    }
    out_ += TableName(item.table) + " AS " + Name(item.Qualifier());
}

void SqlPrinter::OrderItems(const std::vector<OrderItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out_ += ", ";
        Expr(*items[i].expr);
        if (items[i].descending) out_ += " DESC";
        // Oracle sorts NULL as the greatest value unless told otherwise.
        const bool nullsFirst = items[i].nullsFirst.value_or(items[i].descending);
        // Written even where it matches the target's default, because defaults differ: SQLite
        // sorts NULL as the smallest value. By default ascending gives NULLS LAST and DESC gives
        // NULLS FIRST.
        out_ += nullsFirst ? " NULLS FIRST" : " NULLS LAST";
    }
}

// Without a list the marker carries the statement's own index. With one, each call takes the next
// number and notes the index: 5, 2, 5 print as $1, $2, $3 on PostgreSQL and leave 5, 2, 5 in the
// list. A repeated parameter is therefore listed again, and markers must be requested in the order
// they are written.
std::string SqlPrinter::Marker(int index) {
    if (!renumbered_) return dialect_.parameterMarker + std::to_string(index);
    renumbered_->push_back(index);
    return dialect_.parameterMarker + std::to_string(renumbered_->size());
}

int SqlPrinter::ClockParameter() {
    // Zero means no clock yet. The first use adds the parameter and later ones reuse it, so the
    // whole statement reads a single time.
    if (!added_.clock) added_.clock = AddParameter();
    return added_.clock;
}

void SqlPrinter::Expr(const engine::Expr& e) {
    switch (e.kind) {
        case NodeKind::Literal: Literal(e.As<engine::Literal>()); break;
        case NodeKind::Parameter: out_ += Marker(e.As<Parameter>().index); break;
        case NodeKind::ColumnRef: {
            const auto& parts = e.As<ColumnRef>().parts;
            // Each part is quoted separately, as the dots must stay outside the quotes.
            for (std::size_t i = 0; i < parts.size(); ++i) out_ += (i ? "." : "") + Name(parts[i].text);
            break;
        }
        case NodeKind::Unary: Unary(e.As<engine::Unary>()); break;
        case NodeKind::Binary: Binary(e.As<engine::Binary>()); break;
        case NodeKind::FunctionCall: Function(e.As<FunctionCall>()); break;
        case NodeKind::Case: Case(e.As<engine::Case>()); break;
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
        // A new node kind needs a case here or in Predicate, which would write an empty pair of
        // parentheses for one it does not know.
        default: Predicate(e); break;
    }
}

// BETWEEN, IN, LIKE and IS NULL, each in parentheses.
void SqlPrinter::Predicate(const engine::Expr& e) {
    out_ += "(";
    switch (e.kind) {
        case NodeKind::Between: {
            const auto& b = e.As<Between>();
            Expr(*b.expr);
            out_ += b.negated ? " NOT BETWEEN " : " BETWEEN ";
            Expr(*b.low);
            out_ += " AND ";
            Expr(*b.high);
            break;
        }
        case NodeKind::InList: {
            const auto& in = e.As<InList>();
            Expr(*in.expr);
            out_ += in.negated ? " NOT IN (" : " IN (";
            List(in.items);
            out_ += ")";
            break;
        }
        case NodeKind::InQuery: {
            const auto& in = e.As<InQuery>();
            Expr(*in.expr);
            out_ += in.negated ? " NOT IN (" : " IN (";
            Query(*in.query);
            out_ += ")";
            break;
        }
        case NodeKind::Like: {
            const auto& like = e.As<engine::Like>();
            Expr(*like.expr);
            out_ += like.negated ? " NOT LIKE " : " LIKE ";
            Expr(*like.pattern);
            // Oracle has no escape character unless one is given.
            if (like.escape) {
                out_ += " ESCAPE ";
                Expr(*like.escape);
            } else if (dialect_.likeEscapeWhenNone) {
                out_ += std::string(" ESCAPE ") + dialect_.likeEscapeWhenNone;
            }
            break;
        }
        case NodeKind::IsNull: {
            const auto& n = e.As<IsNull>();
            // PostgreSQL cannot work out the type of a parameter in a bare $1 IS NULL, so it
            // becomes CAST($1 AS text) IS NULL. A parameter also used elsewhere takes its type
            // from there and is left uncast.
            const bool untyped = dialect_.nullTestedParameterType && n.expr->Is<Parameter>() &&
                                 nullTestedParameters_.count(n.expr->As<Parameter>().index);
            if (untyped) out_ += "CAST(";
            Expr(*n.expr);
            if (untyped) out_ += std::string(" AS ") + dialect_.nullTestedParameterType + ")";
            out_ += n.negated ? " IS NOT NULL" : " IS NULL";
            break;
        }
        default: break;
    }
    out_ += ")";
}

void SqlPrinter::Literal(const engine::Literal& l) {
    switch (l.type) {
        case Literal::Type::Null: out_ += "NULL"; break;
        case Literal::Type::Number: out_ += l.text; break;
        // Oracle's empty string is NULL, while the targets hold '' as a value of its own.
        case Literal::Type::String: out_ += l.text.empty() ? "NULL" : StringLiteral(dialect_, l.text, l.pos); break;
        // Read into a day count first, so that the dialect alone decides how a date constant
        // looks.
        case Literal::Type::Date: out_ += DateConstant(dialect_, ParseDate(l.text, "YYYY-MM-DD")); break;
    }
}

void SqlPrinter::Unary(const engine::Unary& u) {
    if (u.op == "NOT") {
        out_ += "(NOT ";
        Expr(*u.operand);
        out_ += ")";
    } else if (u.op == "+") {
        // A plus sign changes nothing and is dropped.
        Expr(*u.operand);
    } else if (u.operand->Is<engine::Literal>() && u.operand->As<engine::Literal>().type == Literal::Type::Number) {
        // A negated number stays a constant, 5 becoming (-5), with no call of the engine's
        // negation.
        out_ += "(-" + u.operand->As<engine::Literal>().text + ")";
    } else {
        Call(EngineFunction("ORA_NEG"), {u.operand.get()});
    }
}

namespace {

// a || b || c as its operands in order.
void ConcatOperands(const Expr& e, std::vector<const Expr*>& operands) {
    // Flattens both sides, left before right: (a || b) || (c || d) gives a, b, c, d. The grouping
    // can go because concatenation is associative.
    if (e.Is<Binary>() && e.As<Binary>().op == "||") {
        ConcatOperands(*e.As<Binary>().left, operands);
        ConcatOperands(*e.As<Binary>().right, operands);
    } else {
        // The pointers lead into the tree, which has to outlive the list.
        operands.push_back(&e);
    }
}

}  // namespace

void SqlPrinter::Binary(const engine::Binary& b) {
    if (b.op == "||") {
        std::vector<const engine::Expr*> operands;
        ConcatOperands(b, operands);
        // The chain is handed over whole, so a long one need not become calls nested as deep as it
        // has operands.
        dialect_.Concatenation(*this, operands);
        return;
    }
    if (const char* function = ArithmeticFunction(b.op)) {
        Call(EngineFunction(function), {b.left.get(), b.right.get()});
        return;
    }
    // The tree holds the grouping and no precedence is looked at here, so the parentheses are what
    // preserves it: (a OR b) AND c would otherwise change its meaning.
    out_ += "(";
    Expr(*b.left);
    out_ += " " + b.op + " ";
    Expr(*b.right);
    out_ += ")";
}

void SqlPrinter::Call(const FunctionDefinition& function, const std::vector<const engine::Expr*>& args) {
    // functionColumn is a pointer to the member holding this dialect's name for the function. It
    // is not tested here as in TableCall, so the row must have a name for the dialect.
    out_ += std::string(function.*dialect_.functionColumn) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out_ += ", ";
        dialect_.Argument(*this, *args[i], function, i);
    }
    out_ += ")";
}

void SqlPrinter::Function(const FunctionCall& f) {
    // The order of these tests matters. Routines have no row in the table, and DECODE and NVL2
    // have no target, so all three must leave before the check that reports an unknown name.
    if (f.targetQuoted) return dialect_.RoutineCall(*this, f);
    const FunctionDefinition* def = DefinitionOf(f);
    if (def && def->form == FunctionForm::Decode) return Decode(f);
    if (def && def->form == FunctionForm::Nvl2) return Nvl2(f);
    if (!def || f.target.empty()) ThrowOracle(904, "\"" + JoinNames(f.name) + "\": invalid identifier", f.pos);
    // True means the dialect has written the whole call; when it answers false it must have
    // written nothing, since the printing goes on from here.
    if (dialect_.CallOfItsOwn(*this, f, *def)) return;
    if (f.target == "ORA_SYSDATE") return dialect_.Clock(*this, f, *def);
    if (f.target == "ORA_NEXTVAL" || f.target == "ORA_CURRVAL") return dialect_.Sequence(*this, f, *def);
    TableCall(f, *def);
}

void SqlPrinter::TableCall(const FunctionCall& f, const FunctionDefinition& def) {
    const char* name = def.*dialect_.functionColumn;
    // An empty column means the dialect has no counterpart, and the statement is refused before
    // any of the call is written.
    if (!name || !*name) ThrowUnsupported(f.target + " no " + dialect_.name, f.pos);
    out_ += name;
    out_ += "(";
    if (f.distinct) out_ += "DISTINCT ";
    // No comma follows the star, so a call with one must carry no arguments.
    if (f.starArg) out_ += "*";
    for (std::size_t i = 0; i < f.args.size(); ++i) {
        if (i) out_ += ", ";
        dialect_.Argument(*this, *f.args[i], def, i);
    }
    out_ += ")";
    if (f.over) Window(*f.over);
}

void SqlPrinter::Window(const WindowSpec& over) {
    // With neither part this prints OVER (), a window of all the rows.
    out_ += " OVER (";
    if (!over.partitionBy.empty()) {
        out_ += "PARTITION BY ";
        List(over.partitionBy);
    }
    if (!over.orderBy.empty()) {
        out_ += over.partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
        OrderItems(over.orderBy);
    }
    out_ += ")";
}

// DECODE(e, s1, r1, ..., [d]): NULL matches NULL.
void SqlPrinter::Decode(const FunctionCall& f) {
    out_ += "(CASE";
    std::size_t i = 1;
    // Takes pairs from the second argument on. With six arguments the pairs start at 1 and 3 and
    // the loop stops at 5, which is left over as the default; with five nothing is left, there is
    // no ELSE, and no match gives NULL.
    for (; i + 1 < f.args.size(); i += 2) {
        out_ += " WHEN ";
        // The tested expression is printed again for every pair, because a CASE with an operand
        // compares by equality, which NULL never satisfies.
        Expr(*f.args[0]);
        out_ += dialect_.decodeNullMatch;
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

// Reads three arguments by position, so the call must have been checked to have them.
void SqlPrinter::Nvl2(const FunctionCall& f) {
    out_ += "(CASE WHEN ";
    Expr(*f.args[0]);
    out_ += " IS NOT NULL THEN ";
    Expr(*f.args[1]);
    out_ += " ELSE ";
    Expr(*f.args[2]);
    out_ += " END)";
}

void SqlPrinter::Case(const engine::Case& c) {
    out_ += "(CASE";
    // With an operand the WHENs hold values to compare with it; without one they hold conditions.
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

void Print(const Statement& statement, const Dialect& dialect, Translation& translation) {
    // Counting starts from the parameters the statement already has, so translation.parameters
    // must be filled before this call. The 0 stands for no clock parameter.
    AddedParameters added{static_cast<int>(translation.parameters.size()), 0};
    // Gathered before printing, since the first marker may be written before a later use of the
    // same parameter is reached; dialects that need no cast skip the walk.
    const std::set<int> nullTested =
        dialect.nullTestedParameterType ? ParametersOnlyTestedForNull(statement) : std::set<int>();
    SqlPrinter printer(dialect, translation, added, nullTested);
    printer.Statement(statement);
    translation.sql = printer.Take();
    // Stays 0 when nothing in the statement asked for the clock.
    translation.clockParameter = added.clock;
}

}  // namespace engine
