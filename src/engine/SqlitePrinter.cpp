#include "SqlitePrinter.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "FunctionTable.h"
#include "OracleError.h"
#include "OracleFormat.h"
#include "SchemaNaming.h"
#include "TextUtil.h"

namespace engine {

namespace {

// Operators printed as engine functions, so that they keep Oracle's rules.
const char* ArithmeticFunction(const std::string& op) {
    if (op == "+") return "ORA_ADD";
    if (op == "-") return "ORA_SUB";
    if (op == "*") return "ORA_MUL";
    if (op == "/") return "ORA_DIV";
    return nullptr;
}

// SQLite reads statement text only up to a NUL byte: text holding one is
// written as the bytes of a blob read back as text.
std::string StringLiteral(const std::string& text) {
    if (text.find('\0') == std::string::npos) return data::Quoted(text, '\'');
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    for (unsigned char c : text) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out + "' AS TEXT)";
}

// SQLite takes at most 127 arguments to a function: longer concatenations
// are printed as concatenations of concatenations.
constexpr std::size_t kConcatArguments = 100;

std::string TableName(const std::vector<Name>& parts) {
    std::vector<std::string> texts;
    for (const auto& part : parts) texts.push_back(part.text);
    return data::QuoteIdentifier(SqliteTableName(texts));
}

class Printer {
public:
    std::string Statement(const engine::Statement& s) {
        switch (s.kind) {
            case StatementKind::Select: Query(*s.query); break;
            case StatementKind::Insert:
                out_ += "INSERT INTO " + TableName(s.table);
                if (!s.columns.empty()) {
                    out_ += " (";
                    for (std::size_t i = 0; i < s.columns.size(); ++i)
                        out_ += (i ? ", " : "") + data::QuoteIdentifier(s.columns[i].text);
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
                out_ += "UPDATE " + TableName(s.table) + " AS " +
                        data::QuoteIdentifier(s.tableAlias ? s.tableAlias->text : s.table.back().text) + " SET ";
                for (std::size_t i = 0; i < s.assignments.size(); ++i) {
                    out_ += (i ? ", " : "") + data::QuoteIdentifier(s.assignments[i].first.text) + " = ";
                    Expr(*s.assignments[i].second);
                }
                Where(s.where.get());
                break;
            case StatementKind::Delete:
                out_ += "DELETE FROM " + TableName(s.table) + " AS " +
                        data::QuoteIdentifier(s.tableAlias ? s.tableAlias->text : s.table.back().text);
                Where(s.where.get());
                break;
            case StatementKind::Call:
                out_ += "SELECT ";
                Expr(*s.call);
                break;
            case StatementKind::SetRole: break;
        }
        return out_;
    }

private:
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

    // `view`: the query is read in a FROM.
    void Query(const engine::Query& q, bool view = false) {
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
        std::optional<std::int64_t> limit = compound ? std::nullopt : q.first->limit;
        if (q.limit) limit = limit ? std::min(*limit, *q.limit) : *q.limit;
        if (limit) Limit(*limit, view);
    }

    // SQLite 3.40 may merge a limited view into an outer query that sorts,
    // and then sort before it limits; an OFFSET keeps the view apart (SQLite
    // never flattens a sub-query with an OFFSET).
    void Limit(std::int64_t rows, bool view) {
        out_ += " LIMIT " + std::to_string(rows);
        if (view) out_ += " OFFSET 0";
    }

    // SQLite takes LIMIT only at the end of a compound: a limited member
    // becomes a sub-query.
    void Member(const QueryBlock& block, bool compound) {
        if (compound && block.limit) {
            out_ += "SELECT * FROM (";
            Block(block);
            Limit(*block.limit, true);
            out_ += ")";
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
            out_ += " AS " + data::QuoteIdentifier(b.items[i].heading);
        }
        out_ += " FROM ";
        for (std::size_t i = 0; i < b.from.size(); ++i) {
            const FromItem& item = b.from[i];
            // SQLite never moves the right side of a CROSS JOIN before its
            // left side: the ORDERED hint's join order.
            if (i) out_ += item.leftJoin ? " LEFT JOIN " : b.ordered ? " CROSS JOIN " : ", ";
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

    // SQLite reads a whole number in GROUP BY as a select-list position;
    // Oracle groups by the constant (a DATE literal is printed as a number too).
    void GroupTerm(const engine::Expr& e) {
        const engine::Expr* inner = &e;
        while (inner->Is<engine::Unary>() && inner->As<engine::Unary>().op != "NOT")
            inner = inner->As<engine::Unary>().operand.get();
        const bool number =
            inner->Is<engine::Literal>() && (inner->As<engine::Literal>().type == Literal::Type::Number ||
                                             inner->As<engine::Literal>().type == Literal::Type::Date);
        if (!number) return Expr(e);
        out_ += "CAST(";
        Expr(e);
        out_ += " AS NUMERIC)";
    }

    void From(const FromItem& item) {
        if (item.IsDual()) {
            out_ += "(SELECT 'X' AS \"DUMMY\") AS " + data::QuoteIdentifier(item.alias ? item.alias->text : "DUAL");
            return;
        }
        if (item.subquery) {
            out_ += "(";
            Query(*item.subquery, true);
            out_ += ")";
            if (item.alias) out_ += " AS " + data::QuoteIdentifier(item.alias->text);
            return;
        }
        out_ += TableName(item.table) + " AS " + data::QuoteIdentifier(item.Qualifier());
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

    void Expr(const engine::Expr& e) {
        switch (e.kind) {
            case NodeKind::Literal: Literal(e.As<engine::Literal>()); break;
            case NodeKind::Parameter: out_ += "?" + std::to_string(e.As<Parameter>().index); break;
            case NodeKind::ColumnRef: {
                const auto& parts = e.As<ColumnRef>().parts;
                for (std::size_t i = 0; i < parts.size(); ++i)
                    out_ += (i ? "." : "") + data::QuoteIdentifier(parts[i].text);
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
                if (like.escape) {
                    out_ += " ESCAPE ";
                    Expr(*like.escape);
                }
                out_ += ")";
                break;
            }
            case NodeKind::IsNull: {
                const auto& n = e.As<IsNull>();
                out_ += "(";
                Expr(*n.expr);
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
            case Literal::Type::String: out_ += l.text.empty() ? "NULL" : StringLiteral(l.text); break;
            case Literal::Type::Date: {
                char buffer[40];
                std::snprintf(buffer, sizeof buffer, "%.17g", ParseDate(l.text, "YYYY-MM-DD"));
                out_ += buffer;
                break;
            }
        }
    }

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
            out_ += "ORA_NEG(";
            Expr(*u.operand);
            out_ += ")";
        }
    }

    // a || b || c becomes one ORA_CONCAT(a, b, c).
    void ConcatOperands(const engine::Expr& e, std::vector<const engine::Expr*>& operands) {
        if (e.Is<engine::Binary>() && e.As<engine::Binary>().op == "||") {
            ConcatOperands(*e.As<engine::Binary>().left, operands);
            ConcatOperands(*e.As<engine::Binary>().right, operands);
        } else {
            operands.push_back(&e);
        }
    }

    // ORA_CONCAT of operands [begin, end), split into groups SQLite accepts.
    void Concat(const std::vector<const engine::Expr*>& operands, std::size_t begin, std::size_t end) {
        out_ += "ORA_CONCAT(";
        if (end - begin <= kConcatArguments) {
            for (std::size_t i = begin; i < end; ++i) {
                if (i > begin) out_ += ", ";
                Expr(*operands[i]);
            }
        } else {
            std::size_t group = kConcatArguments;
            while ((end - begin + group - 1) / group > kConcatArguments) group *= kConcatArguments;
            for (std::size_t from = begin; from < end; from += group) {
                if (from > begin) out_ += ", ";
                Concat(operands, from, std::min(end, from + group));
            }
        }
        out_ += ")";
    }

    void Binary(const engine::Binary& b) {
        if (b.op == "||") {
            std::vector<const engine::Expr*> operands;
            ConcatOperands(b, operands);
            Concat(operands, 0, operands.size());
            return;
        }
        if (const char* function = ArithmeticFunction(b.op)) {
            out_ += std::string(function) + "(";
            Expr(*b.left);
            out_ += ", ";
            Expr(*b.right);
            out_ += ")";
            return;
        }
        out_ += "(";
        Expr(*b.left);
        out_ += " " + b.op + " ";
        Expr(*b.right);
        out_ += ")";
    }

    void Function(const FunctionCall& f) {
        const FunctionDefinition* def =
            !f.targetQuoted && f.name.size() == 1 ? FindOracleFunction(f.name[0].text) : nullptr;
        if (def && def->form == FunctionForm::Decode) return Decode(f);
        if (def && def->form == FunctionForm::Nvl2) {
            out_ += "(CASE WHEN ";
            Expr(*f.args[0]);
            out_ += " IS NOT NULL THEN ";
            Expr(*f.args[1]);
            out_ += " ELSE ";
            Expr(*f.args[2]);
            out_ += " END)";
            return;
        }
        if (f.target.empty()) ThrowOracle(904, "\"" + JoinNames(f.name) + "\": invalid identifier", f.pos);
        out_ += f.targetQuoted ? data::QuoteIdentifier(f.target) : f.target;
        out_ += "(";
        if (f.distinct) out_ += "DISTINCT ";
        if (f.starArg) out_ += "*";
        List(f.args);
        out_ += ")";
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

    // DECODE(e, s1, r1, ..., [d]): NULL matches NULL, hence IS.
    void Decode(const FunctionCall& f) {
        out_ += "(CASE";
        std::size_t i = 1;
        for (; i + 1 < f.args.size(); i += 2) {
            out_ += " WHEN ";
            Expr(*f.args[0]);
            out_ += " IS ";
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

    std::string out_;
};

}  // namespace

std::string PrintSqlite(const Statement& statement) { return Printer().Statement(statement); }

}  // namespace engine
