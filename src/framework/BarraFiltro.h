#pragma once

#include <QWidget>

#include "SpeedButton.h"

namespace framework {

// A filter bar: a search button and a clear-filter button. No screen of the
// module carries one; the forms only offer "Localizar" / "Limpar Filtro" in
// their menus when one exists.
class TBarraFiltro : public QWidget {
    Q_OBJECT
public:
    explicit TBarraFiltro(QWidget* parent = nullptr);

    SpeedButton* btnLocalizar;
    SpeedButton* btnLimparFiltro;
};

// The first filter bar among the form's components hands the click handlers
// of its two buttons to the two menu items; false (items untouched) when the
// form has none.
bool LocalizaFiltro(const QObject& form, MenuItem& Localizar, MenuItem& LimparFiltro);

}  // namespace framework
