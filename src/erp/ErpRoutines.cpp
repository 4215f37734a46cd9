#include "ErpRoutines.h"

#include <cmath>
#include <optional>

#include "DataError.h"
#include "PasswordHash.h"
#include "TextUtil.h"

namespace erp {

namespace {

using data::Value;
using Args = std::vector<Value>;

// The first column of the first row of an Oracle-dialect statement run on the
// calling session, its parameters bound in order; nothing when no row.
std::optional<Value> QueryValue(data::EngineSession& session, const std::string& sql, const Args& values) {
    auto statement = session.Prepare(sql);
    for (int i = 0; i < statement->ParameterCount(); ++i) statement->Bind(i, values.at(static_cast<std::size_t>(i)));
    if (!statement->Step()) return std::nullopt;
    Value value;
    statement->ReadColumn(0, value);
    return value;
}

const Value& Argument(const Args& args, std::size_t index, const char* routine) {
    if (index >= args.size())
        throw data::EngineError(
            std::string("ORA-06553: PLS-306: wrong number or types of arguments in call to '") + routine + "'", 6553);
    return args[index];
}

[[noreturn]] void LogonDenied() { throw data::EngineError("ORA-01017: invalid username/password; logon denied", 1017); }

void CheckLogon(engine::SessionState& state, data::EngineSession& session, const std::string& user,
                const std::string& password) {
    const std::string name = data::UpperAscii(data::Trim(user));
    auto statement = session.Prepare("select senha_hash, ativo from korax.usuario where nome_usuario = :nome");
    statement->Bind(0, Value::Text(name));
    if (!statement->Step()) LogonDenied();
    Value hash, active;
    statement->ReadColumn(0, hash);
    statement->ReadColumn(1, active);
    // The hash is checked even for an inactive user, so both refusals take as long.
    const bool passwordMatches = VerifyPassword(hash.AsText(), password);
    if (!passwordMatches || active.AsInteger() != 1) LogonDenied();
    state.user = name;
}

engine::RoleCheck CheckRole(engine::SessionState& state, data::EngineSession& session, const std::string& role,
                            const std::string& secret) {
    (void)state;  // every user of the ERP may take the role with its password
    const auto hash = QueryValue(session, "select senha_hash from korax.papel where nome_papel = :papel",
                                 {Value::Text(data::UpperAscii(role))});
    if (!hash) return engine::RoleCheck::UnknownRole;
    return VerifyPassword(hash->AsText(), secret) ? engine::RoleCheck::Granted : engine::RoleCheck::WrongPassword;
}

bool CompanyPermitted(data::EngineSession& session, const std::string& user, double company) {
    return QueryValue(session,
                      "select 1 from korax.usuario_empresa where nome_usuario = :nome and codigo_empresa = :empresa",
                      {Value::Text(user), Value::Number(company)})
        .has_value();
}

Value UserFlag(engine::RoutineContext& call, const char* column) {
    const auto flag =
        QueryValue(call.session, std::string("select ") + column + " from korax.usuario where nome_usuario = :nome",
                   {Value::Text(call.state.user)});
    return flag ? *flag : Value();
}

}  // namespace

void RegisterErpRoutines(engine::RoutineRegistry& registry) {
    registry.SetLogonChecker(CheckLogon);
    registry.SetRoleChecker(CheckRole);
    registry.Add("KORAX.SET_NLS_PARAMETERS", [](engine::RoutineContext& call, const Args&) {
        call.state.values["NLS_DATE_FORMAT"] = Value::Text("DD/MM/RRRR");
        call.state.values["NLS_NUMERIC_CHARACTERS"] = Value::Text(",.");
        return Value();
    });
    registry.Add("KORAX.PKG_KORAX.SET_EMPRESA", [](engine::RoutineContext& call, const Args& args) {
        const double company = Argument(args, 0, "SET_EMPRESA").AsNumber();
        // Company 0 is "none chosen"; any other must be one the user may work with.
        if (company != 0 && !CompanyPermitted(call.session, call.state.user, company))
            throw data::EngineError("ORA-20001: empresa " + data::NumberToText(company) +
                                        " não permitida para o usuário " + call.state.user,
                                    20001);
        call.state.company = company;
        return Value();
    });
    registry.Add("KORAX.PKG_KORAX.GET_EMPRESA",
                 [](engine::RoutineContext& call, const Args&) { return Value::Number(call.state.company); });
    registry.Add("KORAX.PKG_KORAX.GET_NO_INSERT",
                 [](engine::RoutineContext& call, const Args&) { return UserFlag(call, "no_insert"); });
    registry.Add("KORAX.PKG_KORAX.GET_NO_UPDATE",
                 [](engine::RoutineContext& call, const Args&) { return UserFlag(call, "no_update"); });
    registry.Add("KORAX.PKG_KORAX.GET_NO_DELETE",
                 [](engine::RoutineContext& call, const Args&) { return UserFlag(call, "no_delete"); });
    registry.Add("KORAX.PERMISSAO_EMPRESA", [](engine::RoutineContext& call, const Args& args) {
        const Value& company = Argument(args, 0, "PERMISSAO_EMPRESA");
        if (company.IsNull()) return Value::Integer(0);
        return Value::Integer(CompanyPermitted(call.session, call.state.user, company.AsNumber()) ? 1 : 0);
    });
    registry.Add("KORAX.SO_NUMERO", [](engine::RoutineContext&, const Args& args) {
        const Value& text = Argument(args, 0, "SO_NUMERO");
        std::string digits;
        for (char c : text.AsText())
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? Value() : Value::Text(digits);
    });
    registry.Add("KORAX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", [](engine::RoutineContext& call, const Args& args) {
        const Value& material = Argument(args, 0, "ESTOQUE_ATUAL_ALMOXARIFADO");
        const Value& warehouse = Argument(args, 1, "ESTOQUE_ATUAL_ALMOXARIFADO");
        const Value& date = Argument(args, 2, "ESTOQUE_ATUAL_ALMOXARIFADO");
        if (material.IsNull() || warehouse.IsNull() || date.IsNull()) return Value();
        // Every movement up to the end of the given day.
        const double endOfDay = std::floor(date.AsNumber()) + 1;
        const auto balance = QueryValue(call.session,
                                        "select sum(quantidade) from korax_mat.movimento_estoque "
                                        "where codigo_material = :material and codigo_almoxarifado = :almoxarifado "
                                        "and data_movimento < :fim",
                                        {material, warehouse, Value::Date(endOfDay)});
        return balance && !balance->IsNull() ? *balance : Value::Integer(0);
    });
}

}  // namespace erp
