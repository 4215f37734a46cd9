/*
 * Serves callers that use this class's own pgStyle by handing each call to
 * TF_PesquisaGlobalXE::Open with the style translated; HiddenFields is left at its empty default,
 * so ROWID is the one column hidden.
 */
#include "C_PesquisaGlobal7.h"

namespace framework {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent) : TF_PesquisaGlobalXE(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal7"));
}

data::Value TF_PesquisaGlobal7::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const std::string& OrderField) {
    return TF_PesquisaGlobalXE::Open(
        SQL, ResultField, DefaultField, DefaultOperator,
        Style == pgWordSearch ? TF_PesquisaGlobalXE::pgWordSearch : TF_PesquisaGlobalXE::pgSingle, OrderField);
}

}  // namespace framework
