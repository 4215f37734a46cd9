/*
 * Edits one integration: its header, which is the current row of the console's MainTable, and its
 * lists of products, branches and past runs. The header is stored through Grava, which checks the
 * supplier, a possible duplicate, the folder and the tag before the base form stores it. Product
 * and branch changes are written at once by the lists' after-post and after-delete handlers. Their
 * rows carry the integration's key, so a new header is stored before the first of them is added. A
 * refusal shows its message and throws Abort, which stops whatever step came next.
 */
#include "U_IntegracaoNeoGridUnileverDetalhe.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "C_PesquisaGlobalXE.h"
#include "CabecalhoIntegracao.h"
#include "ConsoleStatements.h"
#include "DataError.h"
#include "Dialogs.h"
#include "FolderDialog.h"
#include "SharedConnection.h"
#include "Storing.h"
#include "SystemErrorText.h"
#include "U_IntegracaoNeoGridUnilever.h"
#include "U_IntegracaoNeoGridUnileverPeriodoSelecionado.h"
#include "U_KORAX7.h"

namespace console {

namespace {

using framework::MessageButtons;
using framework::MessageDlg;
using framework::MessageStyle;

// The dialog is shared and created elsewhere; the caller gets a reference and does not own it. A
// missing dialog is reported as a DataError, not met as a null pointer.
framework::TF_PesquisaGlobalXE& Pesquisa() {
    if (!framework::F_PesquisaGlobalXE) throw data::DataError("O diálogo de pesquisa não foi criado");
    return *framework::F_PesquisaGlobalXE;
}

// Writes the list's pending change at once, on its own. Departs from the ERP's design: a refused change is
// undone in the list and reported: the user must not see a row that the
// database does not hold, nor lose one that it still holds.
void AplicaNaHora(data::Query& lista) {
    try {
        data::ApplyCachedChanges(lista);
    } catch (...) {
        lista.CancelUpdates();
        throw;
    }
    // Reached only once the database has taken the change, which until then still counts as
    // pending in the list.
    lista.CommitUpdates();
}

}  // namespace

TF_IntegracaoNeoGridUnileverDetalhe::TF_IntegracaoNeoGridUnileverDetalhe(TF_IntegracaoNeoGridUnilever& console,
                                                                         QWidget* parent)
    : framework::TCF_DetailGridXE(parent),
      Q_Produtos(framework::DBXConnection(), "Q_Produtos"),
      Q_Filiais(framework::DBXConnection(), "Q_Filiais"),
      q_historico(framework::DBXConnection(), "q_historico"),
      console_(console) {
    SetupLayout();
}

TF_IntegracaoNeoGridUnileverDetalhe::~TF_IntegracaoNeoGridUnileverDetalhe() {
    // The queries are members and are destroyed after this body, so the data sources let go of
    // them first.
    dsProdutos.SetDataSet(nullptr);
    DsFiliais.SetDataSet(nullptr);
    DsHistorico.SetDataSet(nullptr);
}

// The header is not copied: edits here are edits of the console's own row, so the console must
// outlive the editor.
data::Query& TF_IntegracaoNeoGridUnileverDetalhe::Integracao() { return console_.MainTable; }

// Valid for a row not yet stored as well, because the console's after-insert handler has already
// given it a key.
double TF_IntegracaoNeoGridUnileverDetalhe::IdIntegracao() {
    return Integracao().FieldByName("ID_INTEGRACAO_NEOGRID").AsNumber();
}

bool TF_IntegracaoNeoGridUnileverDetalhe::EditandoIntegracao() { return Integracao().Editing(); }

void TF_IntegracaoNeoGridUnileverDetalhe::FormShow(QObject* Sender) {
    framework::TCF_DetailGridXE::FormShow(Sender);
    const framework::WaitCursor wait;
    // The lists are opened for a new integration too. Its fresh key matches no rows, but the
    // queries must be open to take inserts later.
    for (data::Query* lista : {&Q_Produtos, &q_historico, &Q_Filiais}) {
        lista->Close();
        lista->ParamByName("id_integracao_neogrid").SetNumber(IdIntegracao());
        lista->Open();
    }
    PageControl1->setCurrentWidget(tbProdutos);
    AplicaPermissoes();
}

void TF_IntegracaoNeoGridUnileverDetalhe::AplicaPermissoes() {
    // Without the right to update, the header is locked unless the row is new, so a user who may
    // only insert can still fill in a new integration. The flag also guards the product's active
    // mark and the period button.
    cabecalhoBloqueado_ = NO_Update && Integracao().State() != data::DataSetState::Insert;
    for (QWidget* control : std::initializer_list<QWidget*>{DBEditFornecedor, bFornecedor, DBEditCaminhoArquivo,
                                                            bCaminho, DBEditSiglaNomeArquivo, DBCheckBox1,
                                                            cxDBRadioGroupLayout, bAdicionaIntegracao})
        control->setEnabled(!cabecalhoBloqueado_);
    B_Adiciona->setEnabled(!NO_Insert);
    b_adicionaFilial->setEnabled(!NO_Insert);
    B_Exclui->setEnabled(!NO_Delete);
    b_ExcluiFilial->setEnabled(!NO_Delete);
}

// Departs from the ERP's design: an integration whose supplier is unknown is refused,
// for every way of storing it, instead of storing a row no run can use.
void TF_IntegracaoNeoGridUnileverDetalhe::Grava() {
    const data::Field& codigo = Integracao().FieldByName("CODIGO_FORNECEDOR");
    // A null code is refused without a lookup. Otherwise the supplier counts as known when the
    // lookup returns a value, even an empty name.
    const bool cadastrado = !codigo.IsNull() && session::BuscaCampo("KORAX_MAT.FORNECEDOR", "Razao_social",
                                                                    "CODIGO_FORNECEDOR", "", codigo.GetValue());
    if (!cadastrado) {
        MessageDlg(codigo.IsNull() ? "Atenção! Informe o Fornecedor da integração."
                                   : "Atenção! Fornecedor " + codigo.AsText() +
                                         " não encontrado no Cadastro de Fornecedores. A integração não foi gravada.",
                   MessageStyle::Warning, MessageButtons::OK);
        DBEditFornecedor->setFocus();
        throw framework::Abort();
    }
    if (!ConfirmaOutraIntegracao()) {
        DBEditFornecedor->setFocus();
        throw framework::Abort();
    }
    // Throws on refusal, so the base form stores the row only after every check has passed. The
    // supplier comes first, because the question about a second integration needs a valid one.
    VerificaCabecalho();
    framework::TCF_DetailGridXE::Grava();
}

// Never returns normally: it always ends in Abort. Callers rely on that and go on without a return
// of their own.
void TF_IntegracaoNeoGridUnileverDetalhe::Recusa(QWidget* campo, const std::string& texto) {
    MessageDlg(texto, MessageStyle::Warning, MessageButtons::OK);
    campo->setFocus();
    throw framework::Abort();
}

// Departs from the ERP's design: what the run will refuse is refused here, where it can be corrected,
// instead of at the next run.
void TF_IntegracaoNeoGridUnileverDetalhe::VerificaCabecalho() {
    const std::string caminho = Integracao().FieldByName("INTEGRACAO_NEOGRID_CAMINHO").AsText();
    // The text is judged before the disk is asked, so the user is never offered to create a folder
    // whose path is refused anyway.
    if (const auto recusa = RecusaCaminho(caminho)) Recusa(DBEditCaminhoArquivo, *recusa);
    if (const auto recusa = RecusaSigla(Integracao().FieldByName("SIGLA_NOME_ARQUIVO").AsText()))
        Recusa(DBEditSiglaNomeArquivo, *recusa);
    const QFileInfo pasta(QString::fromStdString(caminho));
    // Declining the offer ends the store without a further message, with the cursor back in the
    // folder's box.
    if (!pasta.exists() && !framework::OfferToCreateFolder(caminho)) {
        DBEditCaminhoArquivo->setFocus();
        throw framework::Abort();
    }
    // A new QFileInfo is built because the first one may have cached its answer from before the
    // folder was created.
    if (QFileInfo(pasta.absoluteFilePath()).isFile())
        Recusa(DBEditCaminhoArquivo, "Atenção! Caminho Arquivos: " + caminho + " é um arquivo, não uma pasta.");
    // Creating files in a folder takes both write and search permission on it, hence the two
    // flags.
    if (::access(caminho.c_str(), W_OK | X_OK) != 0) {
        // Saved at once, because building the message could overwrite errno.
        const int error = errno;
        Recusa(DBEditCaminhoArquivo, "Atenção! Caminho Arquivos: não é permitido gravar arquivos na pasta " + caminho +
                                         " (" + data::SystemErrorText(error) + ").");
    }
}

// Departs from the ERP's design: a second integration of one company with one supplier is
// most often a mistake (the console shows both alike), so the user is asked before it is made.
bool TF_IntegracaoNeoGridUnileverDetalhe::ConfirmaOutraIntegracao() {
    data::Query& integracao = Integracao();
    const data::Field& fornecedor = integracao.FieldByName("CODIGO_FORNECEDOR");
    // Asked only for a new row or a changed supplier. Changing just the tag of an existing
    // integration does not bring the question up again; moving it from supplier 100 to 200 does.
    const bool novoFornecedor = integracao.State() == data::DataSetState::Insert ||
                                fornecedor.GetValue().AsText() != fornecedor.OldValue().AsText();
    if (!novoFornecedor) return true;
    data::Query outra(framework::DBXConnection(), "OutraIntegracao");
    outra.SetSQL({"select i.id_integracao_neogrid, i.layout_integracao", "from korax_ven.integracao_neogrid i",
                  "where i.codigo_empresa = :codigo_empresa", "  and i.codigo_fornecedor = :codigo_fornecedor",
                  "  and i.id_integracao_neogrid <> :id_integracao_neogrid", "order by i.id_integracao_neogrid"});
    outra.ParamByName("codigo_empresa").SetValue(integracao.FieldByName("CODIGO_EMPRESA").GetValue());
    outra.ParamByName("codigo_fornecedor").SetValue(fornecedor.GetValue());
    // Leaves the integration being edited out of the search, so it is not reported as its own
    // duplicate.
    outra.ParamByName("id_integracao_neogrid").SetNumber(IdIntegracao());
    outra.Open();
    if (outra.IsEmpty()) return true;
    // The layout as the radio group names it.
    const QAbstractButton* layout = cxDBRadioGroupLayout->Item(outra.Fields(1).AsText() == "N" ? 0 : 1);
    const std::string existente =
        outra.Fields(0).AsText() + " (" + layout->text().remove(QLatin1Char('&')).toStdString() + ")";
    return MessageDlg("Atenção! Esta empresa já tem a integração " + existente + " com o fornecedor " +
                          fornecedor.AsText() + ". Deseja gravar mais uma integração com o mesmo fornecedor?",
                      MessageStyle::Warning, MessageButtons::YesNo) == framework::mrYes;
}

// Departs from the ERP's design: a new integration is stored before its first product or branch, so
// that the branch picker (which reads the stored integration) has something to offer and no product
// is written for an integration that is then never stored.
void TF_IntegracaoNeoGridUnileverDetalhe::GravaNovaIntegracao() {
    if (Integracao().State() != data::DataSetState::Insert) return;
    // Brings in what is still in the focused box and runs its exit check before the row is stored.
    ExecutaOnExit();
    Grava();
    // Puts the row back into editing, so the user can go on with the header. If Grava refuses, its
    // exception also ends the caller, and no picker opens.
    Altera();
}

void TF_IntegracaoNeoGridUnileverDetalhe::DBEditFornecedorWExit(QObject* /*Sender*/) {
    data::Query& integracao = Integracao();
    const data::Field& codigo = integracao.FieldByName("CODIGO_FORNECEDOR");
    // An empty box is looked up as code 0, so the lookup gets a number in either case.
    const data::Value chave = data::Value::Number(codigo.IsNull() ? 0 : codigo.AsNumber());
    const auto nome = session::BuscaCampo("KORAX_MAT.FORNECEDOR", "Razao_social", "CODIGO_FORNECEDOR", "", chave);
    data::Field& razao = integracao.FieldByName("RAZAO_SOCIAL_FORNECEDOR");
    // The name shown follows the code. Without the clearing, the former supplier's name would stay
    // beside an unknown code.
    if (nome)
        razao.SetText(*nome);
    else
        razao.Clear();
    // An empty box can be left without a message here; Grava insists on a supplier when the row is
    // stored.
    if (!nome && !codigo.IsNull()) {
        MessageDlg("Atenção! Fornecedor " + codigo.AsText() + " não encontrado no Cadastro de Fornecedores.",
                   MessageStyle::Warning, MessageButtons::OK);
        throw framework::Abort();
    }
    if (!nome || nome->empty()) return;
    const auto entidade = session::BuscaCampo("KORAX_MAT.FORNECEDOR", "id_entidade", "CODIGO_FORNECEDOR", "", chave);
    // A supplier without an entity is a fault in the stored data and not in the user's entry, so
    // it is raised as an error and not shown as a warning.
    if (!entidade || entidade->empty())
        throw data::DataError("Fornecedor " + chave.AsText() + " sem entidade no cadastro (id_entidade vazio)");
    // The lookup returns text, so the entity's key is turned into a number first; the answer 0
    // means inactive.
    if (session::EntidadeAtiva(data::Value::Text(*entidade).AsNumber()) == 0) {
        MessageDlg("Atenção! Esse Fornecedor encontra-se inativo no Sistema. Verificar o Cadastro de Entidades! ",
                   MessageStyle::Error, MessageButtons::OK);
        throw framework::Abort();
    }
}

void TF_IntegracaoNeoGridUnileverDetalhe::bFornecedorClick(QObject* Sender) {
    DBEditFornecedor->setFocus();
    const data::Value codigo =
        Pesquisa().Open(PesquisaFornecedor(), 1, 2, 1, framework::TF_PesquisaGlobalXE::pgWordSearch, "");
    // Null means that nothing was picked, and the header stays as it was.
    if (codigo.IsNull()) return;
    Integracao().FieldByName("CODIGO_FORNECEDOR").SetNumber(codigo.AsNumber());
    // Setting the field in code does not leave the box, so the exit check is called by hand to
    // fill in the name and refuse an inactive supplier.
    DBEditFornecedorWExit(Sender);
}

void TF_IntegracaoNeoGridUnileverDetalhe::bCaminhoClick(QObject* /*Sender*/) {
    // The field can be written only while the row is being edited.
    if (!EditandoIntegracao()) return;
    // The integration's folder; without one (or with one not from the root), the user's home.
    QString pasta = DBEditCaminhoArquivo->text().trimmed();
    if (pasta.isEmpty() || QDir::isRelativePath(pasta)) pasta = QDir::homePath();
    const auto escolhida =
        framework::CurrentDialogs().ChooseFolder("Pasta dos arquivos da integração", pasta.toStdString());
    if (escolhida) Integracao().FieldByName("INTEGRACAO_NEOGRID_CAMINHO").SetText(*escolhida);
}

void TF_IntegracaoNeoGridUnileverDetalhe::ReabreLista(data::Query& lista) {
    lista.Close();
    lista.Open();
}

// Returns true when the insertion must stop, after telling the user why; the caller then just
// returns.
bool TF_IntegracaoNeoGridUnileverDetalhe::RecusaInclusao() {
    if (NO_Insert)
        MessageDlg("Usuário sem permissão para incluir registros.", MessageStyle::Warning, MessageButtons::OK);
    return NO_Insert;
}

void TF_IntegracaoNeoGridUnileverDetalhe::AdicionaNaLista(data::Query& lista,
                                                          const std::function<void(data::Query&)>& preenche) {
    try {
        // Insert runs the list's after-insert handler, which sets the new key and the integration.
        // The callback then adds only what the user picked.
        lista.Insert();
        preenche(lista);
        lista.Post();  // applied at once by the list's after-post handler
    } catch (...) {
        // If the failure came before the post was done, the row is still being edited and is
        // cancelled here. If the database refused it, AplicaNaHora has already undone it. Either
        // way the list is read again and the error passed on.
        if (lista.Editing()) lista.Cancel();
        ReabreLista(lista);
        throw;
    }
    ReabreLista(lista);  // the new row with what it shows from the joined tables
}

void TF_IntegracaoNeoGridUnileverDetalhe::B_AdicionaClick(QObject* /*Sender*/) {
    if (RecusaInclusao()) return;
    // Comes before the statement is built, so the product never refers to an integration that is
    // not stored.
    GravaNovaIntegracao();
    const std::string sql = PesquisaProduto(IdIntegracao(), Integracao().FieldByName("CODIGO_EMPRESA").AsNumber());
    const data::Value produto =
        Pesquisa().Open(sql, 3, 1, 1, framework::TF_PesquisaGlobalXE::pgWordSearch, "", {"Chave"});
    if (produto.IsNull()) return;
    AdicionaNaLista(Q_Produtos, [&](data::Query& q) {
        q.FieldByName("SEQUENCIAL_PRODUTO").SetNumber(produto.AsNumber());
        // A product starts out active; AlternaProdutoAtivo switches it later.
        q.FieldByName("INTEGRACAO_ATIVA").SetNumber(1);
    });
}

// The item's name comes with its article ("o produto", "a filial"), so that the question reads
// correctly for both lists.
void TF_IntegracaoNeoGridUnileverDetalhe::ExcluiDaLista(data::Query& lista, const char* item, const char* campoCodigo,
                                                        const char* campoNome) {
    if (NO_Delete) {
        MessageDlg("Usuário sem permissão para excluir registros.", MessageStyle::Warning, MessageButtons::OK);
        return;
    }
    if (lista.IsEmpty()) return;
    // The question names the row, so that the user sees which one goes.
    const std::string pergunta = std::string("Deseja excluir da integração ") + item + " " +
                                 lista.FieldByName(campoCodigo).AsText() + " - " +
                                 lista.FieldByName(campoNome).AsText() + "?";
    // Answering no throws Abort and does not merely return, so whatever called this stops as well.
    if (MessageDlg(pergunta, MessageStyle::Warning, MessageButtons::YesNo) != framework::mrYes)
        throw framework::Abort();
    // The after-delete handler writes the deletion at once. If the database refuses it, the row
    // comes back into the list and the exception goes on to the caller.
    lista.Delete();
}

void TF_IntegracaoNeoGridUnileverDetalhe::B_ExcluiClick(QObject* /*Sender*/) {
    ExcluiDaLista(Q_Produtos, "o produto", "CODIGO_PRODUTO", "DESCRICAO");
}

void TF_IntegracaoNeoGridUnileverDetalhe::AlternaProdutoAtivo(int row) {
    // Rows count from 0 and records from 1. With five products, rows 0 to 4 are taken and row 4
    // becomes record 5; -1 and 5 are ignored.
    if (cabecalhoBloqueado_ || row < 0 || row >= Q_Produtos.RecordCount()) return;
    Q_Produtos.SetRecNo(row + 1);
    // Anything but "1", a null included, counts as inactive and is switched to 1.
    const bool ativo = Q_Produtos.FieldByName("INTEGRACAO_ATIVA").AsText() == "1";
    Q_Produtos.Edit();
    Q_Produtos.FieldByName("INTEGRACAO_ATIVA").SetNumber(ativo ? 0 : 1);
    // The after-post handler writes the switch to the database before this call returns.
    Q_Produtos.Post();
}

void TF_IntegracaoNeoGridUnileverDetalhe::b_adicionaFilialClick(QObject* /*Sender*/) {
    if (RecusaInclusao()) return;
    // PesquisaFilial joins the stored integration row, so it would offer nothing for an
    // integration still only in memory.
    GravaNovaIntegracao();
    const data::Value filial =
        Pesquisa().Open(PesquisaFilial(IdIntegracao()), 1, 2, 3, framework::TF_PesquisaGlobalXE::pgWordSearch, "");
    if (filial.IsNull()) return;
    // In this list CODIGO_FORNECEDOR is the branch's code, not that of the integration's supplier.
    AdicionaNaLista(Q_Filiais,
                    [&](data::Query& q) { q.FieldByName("CODIGO_FORNECEDOR").SetNumber(filial.AsNumber()); });
}

void TF_IntegracaoNeoGridUnileverDetalhe::b_ExcluiFilialClick(QObject* /*Sender*/) {
    ExcluiDaLista(Q_Filiais, "a filial", "CODIGO_FORNECEDOR", "RAZAO_SOCIAL");
}

// Sets what the user does not choose: the key from its sequence, and the company and integration
// copied from the header. The picked product is filled in afterwards by AdicionaNaLista's
// callback.
void TF_IntegracaoNeoGridUnileverDetalhe::Q_ProdutosAfterInsert(data::Query& DataSet) {
    DataSet.FieldByName("ID_PRODUTO_NEOGRID").SetNumber(session::ProximoSequencial("korax_ven.sq_produto_neogrid"));
    DataSet.FieldByName("CODIGO_EMPRESA").SetNumber(Integracao().FieldByName("CODIGO_EMPRESA").AsNumber());
    DataSet.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(IdIntegracao());
}

// A refused change leaves Post as an exception, which AdicionaNaLista catches to read the list
// again. The handlers for the branches work the same way.
void TF_IntegracaoNeoGridUnileverDetalhe::Q_ProdutosAfterPost(data::Query& DataSet) { AplicaNaHora(DataSet); }
void TF_IntegracaoNeoGridUnileverDetalhe::Q_ProdutosAfterDelete(data::Query& DataSet) { AplicaNaHora(DataSet); }

void TF_IntegracaoNeoGridUnileverDetalhe::Q_FiliaisAfterInsert(data::Query& DataSet) {
    DataSet.FieldByName("ID_INTEGRACAO_NEOGRID_FILIAIS")
        .SetNumber(session::ProximoSequencial("korax_ven.SQ_INTEGRACAO_NEOGRID_FILIAIS"));
    // Ties the branch to the integration by its key alone; unlike a product, no company is set
    // here.
    DataSet.FieldByName("ID_INTEGRACAO_NEOGRID").SetNumber(IdIntegracao());
}

void TF_IntegracaoNeoGridUnileverDetalhe::Q_FiliaisAfterPost(data::Query& DataSet) { AplicaNaHora(DataSet); }
void TF_IntegracaoNeoGridUnileverDetalhe::Q_FiliaisAfterDelete(data::Query& DataSet) { AplicaNaHora(DataSet); }

void TF_IntegracaoNeoGridUnileverDetalhe::bAdicionaIntegracaoClick(QObject* /*Sender*/) {
    if (cabecalhoBloqueado_) return;
    // Pending header changes are stored before the dialog opens, with the same checks as an
    // ordinary store. A refusal throws, so the dialog does not appear.
    if (EditandoIntegracao()) {
        ExecutaOnExit();  // what is still in the focused box goes with the header
        Grava();
        Altera();
    }
    auto dialogo = framework::CreateForm<TF_IntegracaoNeoGridUnileverPeriodoSelecionado>();
    dialogo->vid_integracao_neogrid = static_cast<std::int32_t>(IdIntegracao());
    dialogo->ShowModal();
    // The history is read again only when the dialog was confirmed; otherwise the list stays as it
    // is.
    if (dialogo->v_confirmar) ReabreLista(q_historico);
}

}  // namespace console
