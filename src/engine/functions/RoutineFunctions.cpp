// The registry's routines as SQLite functions named by their full Oracle name
// ("KORAX.PKG_KORAX.GET_EMPRESA"), so that SELECTs and PL/SQL calls reach them.
#include <memory>

#include "OracleError.h"
#include "SessionContext.h"

namespace engine {

namespace {

// CallRoutine gets this back through sqlite3_user_data. Both pointers are borrowed, so the
// SessionContext and the registry entry must outlive the function's registration on the
// connection.
struct Binding {
    SessionContext* context;
    const Routine* routine;
};

data::Value ToValue(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER: return data::Value::Integer(sqlite3_value_int64(v));
        case SQLITE_FLOAT: return data::Value::Number(sqlite3_value_double(v));
        case SQLITE_TEXT: {
            const int bytes = sqlite3_value_bytes(v);
            // Oracle has no empty string apart from NULL, so a routine receives Null for ''.
            // SetResult applies the same rule on the way back.
            if (bytes == 0) return data::Value::Null();
            return data::Value::Text(
                std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), static_cast<std::size_t>(bytes)));
        }
        case SQLITE_BLOB: {
            // For a zero-length blob SQLite returns a null pointer; the size is then 0 too, so the
            // range copied below is empty.
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            const auto size = static_cast<std::size_t>(sqlite3_value_bytes(v));
            return data::Value::Bytes(data::Blob{std::vector<unsigned char>(bytes, bytes + size)});
        }
        default: return data::Value::Null();
    }
}

void SetResult(sqlite3_context* c, const data::Value& value) {
    switch (value.Kind()) {
        case data::ValueKind::Null: sqlite3_result_null(c); break;
        case data::ValueKind::Integer: sqlite3_result_int64(c, value.AsInteger()); break;
        case data::ValueKind::Number:
        // A DateTime leaves as a plain double. If SQL passes it on to another routine, ToValue
        // yields a Number, not a DateTime.
        case data::ValueKind::DateTime: sqlite3_result_double(c, value.AsNumber()); break;
        case data::ValueKind::Text:
            if (value.TextRef().empty())
                sqlite3_result_null(c);
            else
                sqlite3_result_text64(c, value.TextRef().data(), value.TextRef().size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case data::ValueKind::Blob: {
            const auto& bytes = value.AsBlob().bytes;
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once: the value belongs to
            // CallRoutine's expression and is gone when that statement ends.
            sqlite3_result_blob64(c, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
    }
}

void CallRoutine(sqlite3_context* c, int n, sqlite3_value** v) {
    auto* binding = static_cast<Binding*>(sqlite3_user_data(c));
    // An exception must not unwind through SQLite's C frames, so it ends here as an SQL error.
    // Only its message survives, including an "ORA-nnnnn:" prefix.
    try {
        std::vector<data::Value> args;
        args.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) args.push_back(ToValue(v[i]));
        RoutineContext call{binding->context->state, *binding->context->session};
        SetResult(c, (*binding->routine)(call, args));
    } catch (const std::exception& e) {
        sqlite3_result_error(c, e.what(), -1);
    }
}

}  // namespace

void RegisterRoutines(SessionContext& context) {
    for (const auto& [name, routine] : context.registry->All()) {
        // The binding points at the routine inside the registry's map, not at a copy. Map nodes
        // keep their address when other routines are added.
        auto binding = std::make_unique<Binding>(Binding{&context, &routine});
        // SQLite owns the binding from here, and deletes it even when it refuses.
        const int rc =
            sqlite3_create_function_v2(context.db, name.c_str(), -1, SQLITE_UTF8, binding.release(), CallRoutine,
                                       nullptr, nullptr, [](void* p) { delete static_cast<Binding*>(p); });
        // SQLite refuses a name longer than 255 bytes, for example. Routines registered before the
        // failure stay on the connection.
        if (rc != SQLITE_OK)
            throw data::EngineError("Falha ao registrar a rotina " + name + ": " + sqlite3_errstr(rc), rc);
    }
}

}  // namespace engine
