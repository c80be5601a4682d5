/*
 * Adds the product type boxes and the cost centre combo to the common filter window, and registers
 * the window with the main menu. User actions go from the widgets into TFiltroLivro, which holds
 * the state; atualizaProprios copies that state back to the widgets. The combo is refilled from
 * the filter's list on each such refresh, so a position in it matches a position in itensCusto.
 */
#include "stockreports/TFiltroLivroDialog.h"

#include "stockreports/TFiltroLivro.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFiltroLivroDialog::TFiltroLivroDialog(TFiltroLivro &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // The base class built this group, so it is looked up by object name; with no such group the
    // title is left alone.
    if (auto *estoque = findChild<QGroupBox *>(QStringLiteral("GrupoUnidadeEstoque")))
        estoque->setTitle(QStringLiteral("Unidade de Estoque"));
    m_tipos = new QGroupBox(QStringLiteral(" Tipo de Produtos "), this);
    m_tipos->setObjectName(QStringLiteral("GrupoTipos"));
    auto *g = new QGridLayout(m_tipos);
    m_todosTipos = new QCheckBox(QStringLiteral("Todos"), m_tipos);
    m_todosTipos->setObjectName(QStringLiteral("CheckBox3"));
    g->addWidget(m_todosTipos, 0, 0, 1, 7);
    int i = 0;
    for (const QString &t : TFiltroLivro::TiposMC) {
        auto *cb = new QCheckBox(t, m_tipos);
        cb->setObjectName(t);
        g->addWidget(cb, 1 + i / 7, i % 7);
        m_caixasTipo[t] = cb;
        // Uses clicked, which setChecked does not emit, so a refresh from the filter never writes
        // back into it.
        connect(cb, &QCheckBox::clicked, this, [this, t](bool marcado) { m_filtro.Tipos[t] = marcado; });
        ++i;
    }
    connect(m_todosTipos, &QCheckBox::clicked, this, [this](bool marcado) {
        m_filtro.CheckBox3 = marcado;
        atualiza();
    });
    areaFiltro()->addWidget(m_tipos);

    auto *custo = new QWidget(this);
    auto *h = new QHBoxLayout(custo);
    h->setContentsMargins(0, 0, 0, 0);
    m_rotuloCusto = new QLabel(QStringLiteral("Centro de Custo"), custo);
    m_custo = new QComboBox(custo);
    m_custo->setObjectName(QStringLiteral("w_Custo1"));
    h->addWidget(m_rotuloCusto);
    h->addWidget(m_custo, 1);
    areaFiltro()->addWidget(custo);
    connect(m_custo, &QComboBox::activated, this, [this](int i) { m_filtro.w_Custo1Click(i); });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroLivroDialog::atualizaProprios()
{
    // The combo is the last of this class's widgets to be made, so while it is null a refresh
    // would reach members that are not set yet.
    if (!m_custo)
        return;
    m_todosTipos->setChecked(m_filtro.CheckBox3);
    for (auto &[t, cb] : m_caixasTipo) {
        cb->setChecked(m_filtro.Tipos[t]);
        cb->setEnabled(m_filtro.tiposHabilitados());
    }
    m_rotuloCusto->setVisible(m_filtro.w_Custo1Visivel);
    m_custo->setVisible(m_filtro.w_Custo1Visivel);
    // Keeps the combo silent while it is emptied and refilled, since its current index changes on
    // the way.
    const QSignalBlocker b(m_custo);
    m_custo->clear();
    for (const ItemLookup &c : m_filtro.itensCusto())
        m_custo->addItem(c.nome);
    m_custo->setCurrentIndex(m_filtro.indiceCusto());
}

void RegistraTelaFiltroLivro()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroLivro"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroLivro;
                                     auto *dialogo = new TFiltroLivroDialog(*filtro, dono);
                                     // The dialog becomes the filter's owner, so the reference it
                                     // holds stays valid for as long as the dialog is in use.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}
