#include "ImplicitConversion.h"

#include "AstWalk.h"
#include "EngineCalls.h"
#include "FunctionTable.h"
#include "OracleFormat.h"
#include "TypeInference.h"

namespace engine {

namespace {

bool IsComparison(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// `e` converted to meet a value of type `other`, when `e` is text.
void Meet(ExprPtr& e, ValueType other) {
    const bool text = e->Is<Parameter>() || InferType(*e) == ValueType::Text;
    if (!text) return;
    if (other == ValueType::Number) WrapInCall(e, "ORA_TO_NUMBER", ValueType::Number);
    if (other == ValueType::Date) WrapInCall(e, "ORA_TO_DATE", ValueType::Date);
}

// A DATE becomes text in the session's date format, as in TO_CHAR(date).
void DateAsText(ExprPtr& e) {
    if (InferType(*e) != ValueType::Date) return;
    std::vector<ExprPtr> format;
    format.push_back(std::make_unique<Literal>(e->pos, Literal::Type::String, std::string(kDefaultDateFormat)));
    WrapInCall(e, "ORA_TO_CHAR", ValueType::Text, std::move(format));
}

// The type all of `items` agree on, or Unknown.
ValueType CommonType(const std::vector<ExprPtr>& items) {
    ValueType common = ValueType::Unknown;
    for (const auto& item : items) {
        const ValueType t = InferType(*item);
        if (t == ValueType::Unknown) continue;
        if (common != ValueType::Unknown && common != t) return ValueType::Unknown;
        common = t;
    }
    return common;
}

// A run of || as the printer joins it into one concatenation: its operands.
void ConcatOperands(ExprPtr& e, std::vector<ExprPtr*>& operands) {
    if (e->Is<Binary>() && e->As<Binary>().op == "||") {
        ConcatOperands(e->As<Binary>().left, operands);
        ConcatOperands(e->As<Binary>().right, operands);
    } else {
        operands.push_back(&e);
    }
}

// DECODE(e, s1, r1, ..., [d]) compares e and every search as the type of s1.
void ConvertDecode(FunctionCall& f) {
    const ValueType type = InferType(*f.args[1]);
    const auto searched = [&](ExprPtr& e) {
        if (type == ValueType::Text && InferType(*e) == ValueType::Number)
            return WrapInCall(e, "ORA_TO_CHAR", ValueType::Text);
        if (type == ValueType::Text) return DateAsText(e);
        Meet(e, type);
    };
    searched(f.args[0]);
    for (std::size_t i = 1; i + 1 < f.args.size(); i += 2) searched(f.args[i]);
}

void Convert(Expr& e) {
    switch (e.kind) {
        case NodeKind::Binary: {
            auto& b = e.As<Binary>();
            if (b.op == "||") {
                std::vector<ExprPtr*> operands;
                ConcatOperands(b.left, operands);
                ConcatOperands(b.right, operands);
                for (ExprPtr* operand : operands) DateAsText(*operand);
            } else if (IsComparison(b.op)) {
                const ValueType left = InferType(*b.left), right = InferType(*b.right);
                Meet(b.left, right);
                Meet(b.right, left);
            }
            break;
        }
        case NodeKind::Between: {
            auto& b = e.As<Between>();
            const ValueType type = InferType(*b.expr);
            const ValueType bounds = InferType(*b.low) != ValueType::Unknown ? InferType(*b.low) : InferType(*b.high);
            Meet(b.expr, bounds);
            Meet(b.low, type);
            Meet(b.high, type);
            break;
        }
        case NodeKind::InList: {
            // The value meets the list's type when all of the list agrees on one.
            auto& in = e.As<InList>();
            const ValueType type = InferType(*in.expr);
            Meet(in.expr, CommonType(in.items));
            for (auto& item : in.items) Meet(item, type);
            break;
        }
        case NodeKind::FunctionCall: {
            auto& f = e.As<FunctionCall>();
            const FunctionDefinition* def =
                !f.targetQuoted && f.name.size() == 1 ? FindOracleFunction(f.name[0].text) : nullptr;
            if (def && def->form == FunctionForm::Decode) ConvertDecode(f);
            // Without a model a DATE takes the session's date format.
            if (def && (def->flags & kDateAloneAsText) && f.args.size() == 1) DateAsText(f.args[0]);
            break;
        }
        default: break;
    }
}

}  // namespace

void ConvertImplicitly(Statement& statement) {
    // Every node is looked at before the calls it gains: a conversion is
    // never converted again. A || run is handled at its top node; its inner
    // nodes find only text operands (already converted) or none.
    ForEachExpr(statement, Convert);
}

}  // namespace engine
