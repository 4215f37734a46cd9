#pragma once

#include <memory>
#include <string>

#include "Engine.h"
#include "Translator.h"

namespace engine {

class TranslatingSession;

// The start of a statement's text on one line, to name it in messages.
std::string StatementExcerpt(const std::string& sql);

// A prepared statement of the module's Oracle-dialect SQL: what every target
// does with it. Its parameters are the translation's, named as written;
// indexes of parameters and columns are checked before the target sees them;
// SYSDATE is read once as an execution starts and stays the same for all of
// it. A target's statement class runs the translated text on its connection
// and puts its refusals in Oracle's words.
class TranslatedStatement : public data::EngineStatement {
public:
    int ParameterCount() const final;
    std::string ParameterName(int index) const final;
    void Bind(int index, const data::Value& value) final;
    bool Step() final;
    void Reset() final;
    // The translation's columns; a target whose statements go out untranslated counts its connection's.
    int ColumnCount() const override;
    data::ColumnInfo Column(int index) const final;
    void ReadColumn(int index, data::Value& into) const final;

protected:
    TranslatedStatement(TranslatingSession& session, std::shared_ptr<const Translation> translation,
                        std::string oracleSql);

    const Translation& Translated() const { return *translation_; }
    // What the statement was doing, for its errors: "ao executar <its text>".
    std::string Executing() const;
    // The next Step starts a new execution (after a target's failed step that
    // made its statement ready to run again).
    void Restart() { started_ = false; }

    // The target's part. Indexes reaching it are checked.
    virtual void BindChecked(int index, const data::Value& value) = 0;
    // An execution starts: `statementClock` is its SYSDATE, days since 1899-12-30.
    virtual void Start(double statementClock) = 0;
    // Advances to the next row; false when the statement is done.
    virtual bool NextRow() = 0;
    virtual void ResetChecked() = 0;
    virtual data::ColumnInfo ColumnChecked(int index) const = 0;
    virtual void ReadChecked(int index, data::Value& into) const = 0;

private:
    void CheckParameter(int index) const;
    void CheckColumn(int index) const;

    TranslatingSession& session_;
    std::shared_ptr<const Translation> translation_;
    std::string oracleSql_;
    bool started_ = false;
};

}  // namespace engine
