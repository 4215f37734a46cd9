// What a run says when it ends: the closing message of a run that is not
// automatic, and why a selection held no integration.
#include "FileLayout.h"
#include "U_IntegracaoNeoGridDataModule.h"
#include "U_KORAX7.h"

namespace generation {

void TF_IntegracaoNeoGridDataModule::ShowClosingMessage() const {
    if (!listener_) return;
    // Departs from the ERP's design: a run that selected nothing wrote nothing, and says why.
    if (outcomes_.empty()) {
        listener_->ClosingMessage(MessageKind::Warning, "Nenhum arquivo foi gerado: " + WhyNothingSelected() + ".");
        return;
    }
    std::string failures;
    bool neogrid = false, mtrix = false;  // the layouts of the integrations that failed
    for (const IntegrationOutcome& outcome : outcomes_) {
        if (outcome.Succeeded()) continue;
        (outcome.fileLayout == FileLayout::NeoGrid ? neogrid : mtrix) = true;
        const std::string integration = "Integração " + std::to_string(outcome.id) + ": ";
        // The heading says "Erro" once; the history keeps the message with its own.
        std::string message = outcome.message;
        if (message.starts_with("Erro: ")) message.erase(0, 6);
        if (!message.empty()) failures += "\r" + integration + message;
        if (!outcome.historyError.empty())
            failures += "\r" + integration + "histórico da execução não gravado: " + outcome.historyError;
    }
    const char* const files = neogrid && mtrix ? "NeoGrid/Unilever e Mtrix V.11"
                              : neogrid        ? "NeoGrid/Unilever"
                                               : "Mtrix V.11";
    if (failures.empty())
        listener_->ClosingMessage(MessageKind::Information, "Arquivos gerados com sucesso!");
    else
        listener_->ClosingMessage(MessageKind::Error,
                                  std::string("Erro na geração dos Arquivos ") + files + "!" + failures);
}

std::string TF_IntegracaoNeoGridDataModule::WhyNothingSelected() const {
    if (lastAsked_ == 0) return "nenhuma integração ativa tem produtos habilitados";
    const std::string integracao = "a integração " + std::to_string(lastAsked_);
    const data::Value id = data::Value::Number(lastAsked_);
    const auto ativo = session::BuscaCampo("korax_ven.integracao_neogrid", "ativo", "id_integracao_neogrid", "", id);
    if (!ativo) return integracao + " não está gravada";
    if (*ativo != "1") return integracao + " não está ativa (marque \"Integração Ativa\" e grave)";
    if (!session::BuscaCampo("korax_ven.produto_neogrid", "id_produto_neogrid", "id_integracao_neogrid", "", id))
        return integracao + " não tem produtos habilitados (adicione-os na aba \"Produtos Habilitados\")";
    return integracao + " não tem empresa cadastrada";
}

}  // namespace generation
