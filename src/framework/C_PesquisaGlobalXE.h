#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "DBGrid.h"
#include "SpeedButton.h"
#include "ToolBar.h"
#include "Value.h"

namespace framework {

// The pick-a-row dialog: shows the result of any SELECT the caller supplies,
// lets the user narrow it with a one-condition search on a chosen column and
// re-sort it by a column title, and returns one column of the chosen row.
//
// It wraps the caller's statement as an inline view and keeps two marked
// places in the working statement: one WHERE line after the first marker,
// one ORDER BY line after the second. The search value always travels as a
// bound parameter; column names are quoted identifiers.
class TF_PesquisaGlobalXE : public QDialog {
    Q_OBJECT
public:
    enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

    // The comparison of the WHERE line and the value bound to its parameter.
    struct TPredicado {
        std::string Comparacao;
        std::string Valor;
    };

    explicit TF_PesquisaGlobalXE(QWidget* parent = nullptr);

    // Shows the dialog until it closes; the chosen row's value of column
    // ResultField (1-based), or null when cancelled. DefaultField (1-based,
    // among all result columns) and DefaultOperator (1-based in ComboBox2)
    // preset the search; OrderField orders the list at first. HiddenFields
    // names the result columns that mean nothing to the user (a key): they
    // are neither shown nor offered for searching, and ResultField may be one.
    // Each use starts with an empty search text.
    data::Value Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const std::string& OrderField, const std::vector<std::string>& HiddenFields = {});

    TPredicado Predicado(const std::string& operador, const std::string& valor) const;

    ToolBar* ToolBar1;
    SpeedButton* B_OK;
    SpeedButton* B_Cancela;
    SpeedButton* B_Localiza;
    QWidget* Panel1;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula;
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    DBGrid* DBGrid1;
    // Below the grid: an empty result, or a list that no longer matches the
    // search as shown.
    QLabel* LabelResultado;

    // The working statement and its whole result; declared before the source
    // so that the source unlinks first.
    data::Query query;
    DataSource DataSource1;

    QMenu* PopupMenu1;
    MenuItem* Pesquisar1;
    MenuItem* N1;
    MenuItem* OK1;
    MenuItem* Cancela1;
    QMenu* PopupMenu2;
    MenuItem* Localizar1;

    virtual void B_LocalizaClick(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);
    // Enter in the search text: search once, then on to the grid.
    virtual void Word_SearchKeyDown(QObject* Sender, int& Key);
    virtual void DBGrid1TitleClick(TColumn Column);
    virtual void DBGrid1DblClick(QObject* Sender);
    virtual void cdsMainAfterOpen(data::Query& DataSet);
    virtual void FormShow(QObject* Sender);

    // The name of the parameter that carries the search value.
    static constexpr const char* kValorParam = "valor_pesquisa";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layout, top to bottom: the tool bar, the search (column, operator,
    // text, letter case), the result list; then the menus.
    void SetupLayout();
    void SetupToolBar(QVBoxLayout& form);
    void SetupSearchPanel(QVBoxLayout& form);
    void SetupGrid(QVBoxLayout& form);
    void SetupMenus();
    // The search text, column, operator or letter case changed: the rows found
    // for the previous search go, so that Enter never takes a row the search
    // as shown would not find.
    void SearchChanged();
    bool IsHidden(const std::string& fieldName) const;

    pgStyle mode_ = pgSingle;
    std::vector<std::string> hidden_;
    bool configuring_ = false;
};

// The instance created at module load and released by LibExit; null outside.
extern TF_PesquisaGlobalXE* F_PesquisaGlobalXE;

}  // namespace framework
