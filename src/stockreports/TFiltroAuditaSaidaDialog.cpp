#include "stockreports/TFiltroAuditaSaidaDialog.h"

#include "stockreports/TFiltroAuditaSaida.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

} // namespace

TFiltroAuditaSaidaDialog::TFiltroAuditaSaidaDialog(TFiltroAuditaSaida &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroAuditaSaida::Auditoria);
    const auto codigo = [this](const char *titulo, const char *nome, const char *todos, QLineEdit *&edit,
                               QCheckBox *&caixa) {
        auto *grupo = new QGroupBox(QString::fromUtf8(titulo), this);
        auto *h = new QHBoxLayout(grupo);
        edit = new QLineEdit(grupo);
        edit->setObjectName(n(nome));
        caixa = new QCheckBox(n(" Todos"), grupo);
        caixa->setObjectName(n(todos));
        h->addWidget(edit, 1);
        h->addWidget(caixa);
        areaFiltro()->addWidget(grupo);
    };
    codigo(" Fornecedor ", "w_Fornecedor", "cbTodosFornecedor", m_fornecedor, m_todosFornecedor);
    codigo(" Grupo ", "w_Grupo", "cbTodosGrupo", m_grupo, m_todosGrupo);
    connect(m_fornecedor, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_Fornecedor = m_fornecedor->text(); }); });
    connect(m_grupo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_Grupo = m_grupo->text(); }); });
    connect(m_todosFornecedor, &QCheckBox::clicked, this,
            [this](bool m) { executa([this, m] { m_filtro.TodosFornecedor = m; }); });
    connect(m_todosGrupo, &QCheckBox::clicked, this, [this](bool m) { executa([this, m] { m_filtro.TodosGrupo = m; }); });

    auto *opcoes = new QWidget(this);
    auto *v = new QVBoxLayout(opcoes);
    v->setContentsMargins(0, 0, 0, 0);
    m_ativos = new QCheckBox(n("Ativos"), opcoes);
    m_ativos->setObjectName(n("cbAtivos"));
    m_sintetico = new QCheckBox(n("Sintetico"), opcoes);
    m_sintetico->setObjectName(n("cbSintetico"));
    m_comSaldo = new QCheckBox(n("Somente Lote de Produtos com Saldos"), opcoes);
    m_comSaldo->setObjectName(n("cbSomenteComSaldo"));
    for (QCheckBox *c : {m_ativos, m_sintetico, m_comSaldo})
        v->addWidget(c);
    areaFiltro()->addWidget(opcoes);
    connect(m_ativos, &QCheckBox::clicked, this, [this](bool m) { m_filtro.Ativos = m; });
    connect(m_sintetico, &QCheckBox::clicked, this, [this](bool m) { m_filtro.Sintetico = m; });
    connect(m_comSaldo, &QCheckBox::clicked, this, [this](bool m) { m_filtro.SomenteComSaldo = m; });

    adicionaBotaoSaida(n("BitBtn3"), n("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(n("BitBtn4"), n("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroAuditaSaidaDialog::atualizaProprios()
{
    if (!m_comSaldo)
        return;
    m_fornecedor->setText(m_filtro.w_Fornecedor);
    m_fornecedor->setEnabled(!m_filtro.TodosFornecedor);
    m_todosFornecedor->setChecked(m_filtro.TodosFornecedor);
    m_grupo->setText(m_filtro.w_Grupo);
    m_grupo->setEnabled(!m_filtro.TodosGrupo);
    m_todosGrupo->setChecked(m_filtro.TodosGrupo);
    m_ativos->setChecked(m_filtro.Ativos);
    m_sintetico->setChecked(m_filtro.Sintetico);
    m_comSaldo->setChecked(m_filtro.SomenteComSaldo);
    m_comSaldo->setVisible(m_filtro.SomenteComSaldoVisivel());
}

void RegistraTelaFiltroAuditaSaida()
{
    MenuPrincipal::registraTela(n("TFiltroAuditaSaida"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroAuditaSaida;
                                     auto *dialogo = new TFiltroAuditaSaidaDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     // the audit item sets no title of its own: "Relatório..."
                                     MenuPrincipal::Item i = item;
                                     if (i.tituloDialogo.isEmpty())
                                         i.tituloDialogo = TFiltroAuditaSaida::Auditoria;
                                     FiltroRelatorioDialog::prepara(tela, i);
                                 },
                                 {}});
}
