#pragma once

#include "C_PesquisaGlobalXE.h"

namespace framework {

// The same search dialog under another name, with its own pgStyle. The
// module creates and releases its instance but nothing opens it.
class TF_PesquisaGlobal7 : public TF_PesquisaGlobalXE {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobal7(QWidget* parent = nullptr);

    data::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const std::string& OrderField);
};

extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace framework
