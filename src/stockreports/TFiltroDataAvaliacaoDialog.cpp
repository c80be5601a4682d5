#include "stockreports/TFiltroDataAvaliacaoDialog.h"

#include "stockreports/TFiltroDataAvaliacao.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

} // namespace

TFiltroDataAvaliacaoDialog::TFiltroDataAvaliacaoDialog(TFiltroDataAvaliacao &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);
    auto *grupo = new QGroupBox(n(" Sub-Grupo de Produtos "), this);
    auto *h = new QHBoxLayout(grupo);
    m_subGrupo = new QLineEdit(grupo);
    m_subGrupo->setObjectName(n("w_SubGrupo"));
    m_todosSubGrupo = new QCheckBox(n("Todos"), grupo);
    m_todosSubGrupo->setObjectName(n("cbTodosSubGrupo"));
    h->addWidget(m_subGrupo, 1);
    h->addWidget(m_todosSubGrupo);
    areaFiltro()->addWidget(grupo);
    connect(m_subGrupo, &QLineEdit::editingFinished, this, [this] { m_filtro.w_SubGrupo = m_subGrupo->text(); });
    connect(m_todosSubGrupo, &QCheckBox::clicked, this,
            [this](bool m) { executa([this, m] { m_filtro.TodosSubGrupo = m; }); });

    QWidget *pagina = adicionaAba(n("SQL"));
    auto *v = new QVBoxLayout(pagina);
    m_sql = new QPlainTextEdit(pagina);
    m_sql->setObjectName(n("Memo1"));
    m_sql->setReadOnly(true);
    v->addWidget(m_sql);

    adicionaBotaoSaida(n("BitBtn3"), n("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(n("BitBtn4"), n("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataAvaliacaoDialog::atualizaProprios()
{
    if (!m_sql)
        return;
    m_subGrupo->setText(m_filtro.w_SubGrupo);
    m_subGrupo->setEnabled(!m_filtro.TodosSubGrupo);
    m_todosSubGrupo->setChecked(m_filtro.TodosSubGrupo);
    m_sql->setPlainText(m_filtro.Memo1.join(u'\n'));
}

void RegistraTelaFiltroDataAvaliacao()
{
    MenuPrincipal::registraTela(n("TFiltroDataAvaliacao"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroDataAvaliacao;
                                     auto *dialogo = new TFiltroDataAvaliacaoDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}
