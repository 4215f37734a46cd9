/*
 * Walks the statement once and gives each bind parameter a 1-based index into the returned list.
 */
#include "ParameterNumbering.h"

#include "AstWalk.h"
#include "TextUtil.h"

namespace engine {

std::vector<std::string> NumberParameters(Statement& statement) {
    std::vector<std::string> names;
    ForEachExpr(statement, [&](Expr& e) {
        if (!e.Is<Parameter>()) return;
        auto& p = e.As<Parameter>();
        // For :a, :b, :A the list ends as a, b and the indexes are 1, 2, 1.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (data::EqualsIgnoreCase(names[i], p.name)) {
                p.index = static_cast<int>(i + 1);
                return;
            }
        }
        names.push_back(p.name);
        p.index = static_cast<int>(names.size());
    });
    return names;
}

}  // namespace engine
