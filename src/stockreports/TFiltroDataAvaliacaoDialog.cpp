/*
 * Joins the revaluation filter to the common filter window: user edits go to the filter object,
 * and atualizaProprios copies the filter's state back into the widgets. The constructor builds the
 * sub-group choice, then the query page and the buttons, and refreshes once all of them exist.
 * RegistraTelaFiltroDataAvaliacao gives the menu a factory that ties each filter's lifetime to its
 * window.
 */
#include "stockreports/TFiltroDataAvaliacaoDialog.h"

#include "stockreports/TFiltroDataAvaliacao.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFiltroDataAvaliacaoDialog::TFiltroDataAvaliacaoDialog(TFiltroDataAvaliacao &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);
    m_subGrupo = &adicionaEscolhaCodigo(QStringLiteral(" Sub-Grupo de Produtos "), QStringLiteral("w_SubGrupo"), QStringLiteral("w_SubGrupoLista"),
                                        QStringLiteral("cbTodosSubGrupo"), QStringLiteral("Todos"));
    connect(m_subGrupo->codigo, &QLineEdit::editingFinished, this,
            [this] { m_filtro.w_SubGrupo = m_subGrupo->codigo->text(); });
    connect(m_subGrupo->lista, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_SubGrupoClick(i); }); });
    connect(m_subGrupo->todos, &QCheckBox::clicked, this,
            [this](bool m) { executa([this, m] { m_filtro.TodosSubGrupoClick(m); }); });

    QWidget *pagina = adicionaAba(QStringLiteral("SQL"));
    auto *v = new QVBoxLayout(pagina);
    m_sql = new QPlainTextEdit(pagina);
    m_sql->setObjectName(QStringLiteral("Memo1"));
    m_sql->setReadOnly(true);
    v->addWidget(m_sql);

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataAvaliacaoDialog::atualizaProprios()
{
    // The constructor sets m_sql after m_subGrupo, so a non-null m_sql means both can be used; a
    // refresh that comes earlier has nothing to fill.
    if (!m_sql)
        return;
    mostraEscolha(*m_subGrupo, m_filtro.itensSubGrupo(), m_filtro.w_SubGrupo, m_filtro.TodosSubGrupo);
    m_sql->setPlainText(m_filtro.Memo1.join(u'\n'));
}

void RegistraTelaFiltroDataAvaliacao()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroDataAvaliacao"),
                                {[](QWidget *dono) -> QWidget * {
                                     // The filter must exist before the dialog, which keeps a
                                     // reference to it. Making it the dialog's child afterwards
                                     // means it is deleted with the window, after the dialog's own
                                     // destructor body has run.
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
