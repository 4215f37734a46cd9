/*
 * Works out an expression's type by recursion, from the types recorded on literals, calls and
 * column references up through operators, CASE and sub-queries. It changes nothing, and Unknown
 * means that the tree does not tell.
 */
#include "TypeInference.h"

namespace engine {

ValueType InferType(const Expr& e) {
    switch (e.kind) {
        case NodeKind::Literal:
            switch (e.As<Literal>().type) {
                case Literal::Type::Number: return ValueType::Number;
                case Literal::Type::String: return ValueType::Text;
                case Literal::Type::Date: return ValueType::Date;
                case Literal::Type::Null: return ValueType::Unknown;
            }
            return ValueType::Unknown;
        case NodeKind::FunctionCall: return e.As<FunctionCall>().resultType;
        case NodeKind::ColumnRef: return e.As<ColumnRef>().type;
        case NodeKind::Binary: {
            const auto& b = e.As<Binary>();
            if (b.op == "||") return ValueType::Text;
            if (b.op == "*" || b.op == "/") return ValueType::Number;
            if (b.op == "+" || b.op == "-") {
                // Dates on both sides give a number, as the difference of two dates is a count of
                // days. A date on one side gives a date, even when the other side is Unknown:
                // SYSDATE + 1 is a Date.
                const ValueType l = InferType(*b.left), r = InferType(*b.right);
                if (l == ValueType::Date && r == ValueType::Date) return ValueType::Number;
                if (l == ValueType::Date || r == ValueType::Date) return ValueType::Date;
                return ValueType::Number;
            }
            return ValueType::Unknown;
        }
        // NOT makes a condition, which has no value type; a sign keeps its operand's type.
        case NodeKind::Unary: return e.As<Unary>().op == "NOT" ? ValueType::Unknown : InferType(*e.As<Unary>().operand);
        case NodeKind::Case: {
            const auto& c = e.As<Case>();
            // The first branch of known type decides: THEN NULL followed by THEN 1 gives Number,
            // because NULL is Unknown.
            for (const auto& [when, then] : c.whens)
                if (const ValueType t = InferType(*then); t != ValueType::Unknown) return t;
            return c.elseExpr ? InferType(*c.elseExpr) : ValueType::Unknown;
        }
        case NodeKind::SubQuery: {
            // A scalar sub-query has the type of its first column; a star there has no expression
            // and gives Unknown.
            const auto& q = *e.As<SubQuery>().query;
            return q.first->items.empty() || !q.first->items[0].expr ? ValueType::Unknown
                                                                     : InferType(*q.first->items[0].expr);
        }
        default: return ValueType::Unknown;
    }
}

}  // namespace engine
