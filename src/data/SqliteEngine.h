#pragma once

#include "Engine.h"

namespace data {

// Plain SQLite behind the engine interface: statements reach SQLite as they
// are written. Parameter lines read: "Database" (the file) and "OpenMode":
// as in the Oracle engine, a missing file is created only with "Create",
// otherwise it is refused.
class SqliteEngine : public Engine {
public:
    std::unique_ptr<EngineSession> Open(const ParameterList& parameters) override;
};

// The field type that a declared column type maps to ("NUMBER(10)" is
// Integer, "NUMBER(15,2)" and "REAL" are Number, "DATE" is DateTime, ...).
FieldType FieldTypeOfDeclared(const std::string& declaredType);

}  // namespace data
