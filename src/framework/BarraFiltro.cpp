/*
 * Lays out a filter bar's two buttons in a row, and lets a form's menu items take over the click
 * handlers of those buttons.
 */
#include "BarraFiltro.h"

#include <QHBoxLayout>

namespace framework {

TBarraFiltro::TBarraFiltro(QWidget* parent)
    : QWidget(parent),
      btnLocalizar(new SpeedButton(QStringLiteral("Localizar"), QStringLiteral("Localiza um registro"), this)),
      btnLimparFiltro(new SpeedButton(QStringLiteral("Limpar"), QStringLiteral("Limpa o filtro"), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(btnLocalizar);
    row->addWidget(btnLimparFiltro);
}

bool LocalizaFiltro(const QObject& form, MenuItem& Localizar, MenuItem& LimparFiltro) {
    // The search covers nested widgets too; with several bars, only the first one found counts.
    const auto bars = form.findChildren<TBarraFiltro*>();
    if (bars.isEmpty()) return false;
    LimparFiltro.OnClick = bars.front()->btnLimparFiltro->OnClick;
    Localizar.OnClick = bars.front()->btnLocalizar->OnClick;
    return true;
}

}  // namespace framework
