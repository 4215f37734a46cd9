#pragma once

#include <QCheckBox>
#include <QLabel>
#include <cstdint>
#include <string>

#include "C_Single_FormXE.h"
#include "DateEdit.h"

namespace console {

// The progress line while a file is written: the integration, the file and its lines so far.
QString ProgressText(std::int32_t integration, const std::string& file, std::int64_t lines);

// Asks for the period of a manual generation of one integration and whether
// the sell-out summary is wanted, confirms, and runs the generation, showing
// its progress meanwhile.
class TF_IntegracaoNeoGridUnileverPeriodoSelecionado : public framework::TCF_Single_FormXE {
    Q_OBJECT
public:
    explicit TF_IntegracaoNeoGridUnileverPeriodoSelecionado(QWidget* parent = nullptr);

    framework::SpeedButton* b_cancelar;
    QLabel* Label1;
    framework::DateEdit* cxDateEditInicial;
    QLabel* Label2;
    framework::DateEdit* cxDateEditFinal;
    QCheckBox* ChckBxResumoVendas;
    // The run's progress: integration and file being written.
    QLabel* lblProgresso;

    // Set by the opener: the integration to generate.
    std::int32_t vid_integracao_neogrid = 0;
    // Read by the opener: whether a generation was asked for.
    bool v_confirmar = false;

    virtual void FormShow(QObject* Sender);
    // "&Gerar": checks the period, confirms and runs the generation.
    void B_SairClick(QObject* Sender) override;
    virtual void b_cancelarClick(QObject* Sender);

    // Whether a generation is running in this dialog.
    bool Gerando() const { return gerando_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetupLayout();
    void Gerar(double dataInicial, double dataFinal);

    bool gerando_ = false;
};

}  // namespace console
