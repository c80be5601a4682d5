/*
 * Puts the widgets of TFiltroAuditaSaida on the common filter dialog and ties them to its fields.
 * User actions write to the filter, and atualizaProprios copies the filter's state back to the
 * widgets, so the filter remains the one place where choices are held. The registration at the end
 * tells the menu how to build the pair and how to prepare it for a menu item.
 */
#include "stockreports/TFiltroAuditaSaidaDialog.h"

#include "stockreports/TFiltroAuditaSaida.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TFiltroAuditaSaidaDialog::TFiltroAuditaSaidaDialog(TFiltroAuditaSaida &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroAuditaSaida::Auditoria);
    m_fornecedor = &adicionaEscolhaCodigo(QStringLiteral(" Fornecedor "), QStringLiteral("w_Fornecedor"), QStringLiteral("w_FornecedorLista"),
                                          QStringLiteral("cbTodosFornecedor"), QStringLiteral(" Todos"));
    m_grupo = &adicionaEscolhaCodigo(QStringLiteral(" Grupo "), QStringLiteral("w_Grupo"), QStringLiteral("w_GrupoLista"), QStringLiteral("cbTodosGrupo"), QStringLiteral(" Todos"));
    // editingFinished comes on Enter or on leaving the box, not at each key. That matters most for
    // the group code below, where w_GrupoExit rereads the list from the database.
    connect(m_fornecedor->codigo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_Fornecedor = m_fornecedor->codigo->text(); }); });
    // activated and clicked answer only to the user, not to changes made by code, so refreshing
    // the widgets doesn't set off these handlers again.
    connect(m_fornecedor->lista, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_FornecedorClick(i); }); });
    connect(m_fornecedor->todos, &QCheckBox::clicked, this,
            [this](bool m) { executa([this, m] { m_filtro.TodosFornecedor = m; }); });
    connect(m_grupo->codigo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_GrupoExit(m_grupo->codigo->text()); }); });
    connect(m_grupo->lista, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_GrupoClick(i); }); });
    connect(m_grupo->todos, &QCheckBox::clicked, this, [this](bool m) { executa([this, m] { m_filtro.TodosGrupo = m; }); });

    auto *opcoes = new QWidget(this);
    auto *v = new QVBoxLayout(opcoes);
    v->setContentsMargins(0, 0, 0, 0);
    m_ativos = new QCheckBox(QStringLiteral("Ativos"), opcoes);
    m_ativos->setObjectName(QStringLiteral("cbAtivos"));
    m_sintetico = new QCheckBox(QStringLiteral("Sintetico"), opcoes);
    m_sintetico->setObjectName(QStringLiteral("cbSintetico"));
    m_comSaldo = new QCheckBox(QStringLiteral("Somente Lote de Produtos com Saldos"), opcoes);
    m_comSaldo->setObjectName(QStringLiteral("cbSomenteComSaldo"));
    for (QCheckBox *c : {m_ativos, m_sintetico, m_comSaldo})
        v->addWidget(c);
    areaFiltro()->addWidget(opcoes);
    // These options only store a flag that is read when the report is prepared; no other widget
    // depends on them, so they bypass executa.
    connect(m_ativos, &QCheckBox::clicked, this, [this](bool m) { m_filtro.Ativos = m; });
    connect(m_sintetico, &QCheckBox::clicked, this, [this](bool m) { m_filtro.Sintetico = m; });
    connect(m_comSaldo, &QCheckBox::clicked, this, [this](bool m) { m_filtro.SomenteComSaldo = m; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroAuditaSaidaDialog::atualizaProprios()
{
    // m_comSaldo is the last widget the constructor creates, so once it is set the others used
    // below exist too; a refresh that arrives earlier is ignored.
    if (!m_comSaldo)
        return;
    mostraEscolha(*m_fornecedor, m_filtro.itensFornecedor(), m_filtro.w_Fornecedor, m_filtro.TodosFornecedor);
    mostraEscolha(*m_grupo, m_filtro.itensGrupo(), m_filtro.w_Grupo, m_filtro.TodosGrupo);
    m_ativos->setChecked(m_filtro.Ativos);
    m_sintetico->setChecked(m_filtro.Sintetico);
    m_comSaldo->setChecked(m_filtro.SomenteComSaldo);
    // Asked again at each refresh, because the answer follows Caption, a plain field that can
    // change after the dialog is built.
    m_comSaldo->setVisible(m_filtro.SomenteComSaldoVisivel());
}

void RegistraTelaFiltroAuditaSaida()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroAuditaSaida"),
                                {[](QWidget *dono) -> QWidget * {
                                     // The dialog takes the filter by reference, so the filter
                                     // must exist first and starts without a parent. Making it the
                                     // dialog's child then ties their lifetimes: Qt deletes
                                     // children in the base QObject destructor, after the dialog's
                                     // own destructor body has run, so the reference holds until
                                     // then.
                                     auto *filtro = new TFiltroAuditaSaida;
                                     auto *dialogo = new TFiltroAuditaSaidaDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     // the audit item sets no title of its own: "Relatório..."
                                     MenuPrincipal::Item i = item;
                                     // The default goes into a copy, leaving the menu's own item
                                     // unchanged, and must be in place before prepara receives it.
                                     if (i.tituloDialogo.isEmpty())
                                         i.tituloDialogo = TFiltroAuditaSaida::Auditoria;
                                     FiltroRelatorioDialog::prepara(tela, i);
                                 },
                                 {}});
}
