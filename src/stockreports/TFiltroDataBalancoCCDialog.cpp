/*
 * Builds the window of the cost-centre balance filter and registers it with the main menu. Widget
 * signals write the user's choices into the filter, and atualizaProprios writes the filter's state
 * back into the widgets. The last steps of the constructor depend on this: the widgets must exist
 * before the first refresh. Two helpers at the end, one moving the all-stocks box and one
 * refilling a combo, also serve other filter dialogs.
 */
#include "stockreports/TFiltroDataBalancoCCDialog.h"

#include "stockreports/TFiltroDataBalancoCC.h"
#include "stockreports/TelasRelatoriosEstoque.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFiltroDataBalancoCCDialog::TFiltroDataBalancoCCDialog(TFiltroDataBalancoCC &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    auto *tipos = new QGroupBox(this);
    tipos->setObjectName(QStringLiteral("w_TipoSaida"));
    auto *g = new QGridLayout(tipos);
    auto *rotulo = new QLabel(QStringLiteral("Tipo Saída"), tipos);
    rotulo->setObjectName(QStringLiteral("Label13"));
    m_tipoSaida = new QComboBox(tipos);
    m_tipoSaida->setObjectName(QStringLiteral("ComboBox1"));
    g->addWidget(rotulo, 0, 0);
    g->addWidget(m_tipoSaida, 0, 1);
    // The second row belongs to the simple layout only; its label is kept as a member so that
    // atualizaProprios can hide it together with its combo.
    auto *rotuloConsumo = new QLabel(QStringLiteral("Simples"), tipos);
    m_rotuloConsumo = rotuloConsumo;
    m_tipoConsumo = new QComboBox(tipos);
    m_tipoConsumo->setObjectName(QStringLiteral("cbTipoCosumo"));
    m_tipoConsumo->addItems(TFiltroDataBalancoCC::ItensTipoConsumo);
    g->addWidget(rotuloConsumo, 1, 0);
    g->addWidget(m_tipoConsumo, 1, 1);
    g->setColumnStretch(1, 1);
    areaFiltro()->insertWidget(1, tipos);
    // QComboBox::activated fires for a user's pick and not for setCurrentIndex, so a refresh never
    // writes back into the filter.
    connect(m_tipoSaida, &QComboBox::activated, this, [this](int i) { m_filtro.ComboBox1 = i; });
    connect(m_tipoConsumo, &QComboBox::activated, this, [this](int i) { m_filtro.cbTipoCosumo = i; });

    // Assigned after both combos, which is why atualizaProprios can test this pointer alone to
    // know that all its widgets exist.
    m_subgrupo = &adicionaEscolhaCodigo(QStringLiteral(" Sub-Grupo de Produtos "), QStringLiteral("ed2subgrupo1"),
                                        QStringLiteral("w_Sub2Grupo1"), QStringLiteral("CheckBox6"),
                                        QStringLiteral("Todos"));
    m_subgrupo->grupo->setObjectName(QStringLiteral("w_Grupinho"));
    // under the group range it narrows
    if (auto *grupo = findChild<QGroupBox *>(QStringLiteral("w_SubGrupo"))) {
        // The box is taken out of the layout before the position is looked up, so the index is
        // already the final one: with the group range at 3, the sub-group box goes in at 4.
        // removeWidget does not delete the widget. Without a w_SubGrupo box it stays where it was
        // first added.
        areaFiltro()->removeWidget(m_subgrupo->grupo);
        areaFiltro()->insertWidget(areaFiltro()->indexOf(grupo) + 1, m_subgrupo->grupo);
    }
    connect(m_subgrupo->codigo, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.ed2subgrupo1 = t; });
    connect(m_subgrupo->lista, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_Sub2Grupo1Click(i); }); });
    connect(m_subgrupo->todos, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_filtro.CheckBox6Click(marcado); }); });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), FiltroRelatorio::TagPDF);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // the accounting export is not an output of the report: a handler of its own
    adicionaBotao(QStringLiteral("BitBtn1"), QStringLiteral("&Arquivo"), [this] { m_filtro.BitBtn1Click(); })
        ->setToolTip(QStringLiteral("Arquivo Contábil"));
    adicionaBotaoSaida(QStringLiteral("BitBtn6"), QStringLiteral("Excel"), FiltroRelatorio::TagExcel);
    TodosEstoquesNoPeriodo(*this);
    atualiza();
}

void TFiltroDataBalancoCCDialog::atualizaProprios()
{
    if (!m_subgrupo)
        return;
    MostraItens(m_tipoSaida, m_filtro.ComboBox1Itens, m_filtro.ComboBox1);
    MostraItens(m_tipoConsumo, TFiltroDataBalancoCC::ItensTipoConsumo, m_filtro.cbTipoCosumo);
    m_tipoConsumo->setVisible(m_filtro.cbTipoCosumoVisivel);
    m_rotuloConsumo->setVisible(m_filtro.cbTipoCosumoVisivel);
    mostraEscolha(*m_subgrupo, m_filtro.itensSubGrupo(), m_filtro.ed2subgrupo1, m_filtro.CheckBox6);
}

void TodosEstoquesNoPeriodo(QWidget &dialogo)
{
    auto *todos = dialogo.findChild<QCheckBox *>(QStringLiteral("w_TodosEstoques"));
    auto *periodo = dialogo.findChild<QGroupBox *>(QStringLiteral("w_Datas"));
    auto *grade = periodo ? qobject_cast<QGridLayout *>(periodo->layout()) : nullptr;
    // Without the check box, or without a grid layout in the period box, the window is left as it
    // was.
    if (!todos || !grade)
        return;
    // A child is hidden along with its parent, so the check box has to change parent and not just
    // layout to stay visible when the stock box is not.
    todos->setParent(periodo);
    // rowCount() is the first row below the existing ones: with rows 0 and 1 in use the box goes
    // into row 2, across four columns.
    grade->addWidget(todos, grade->rowCount(), 0, 1, 4);
}

void MostraItens(QComboBox *combo, const QStringList &itens, int indice)
{
    // Clearing, refilling and selecting would each emit index changes; the blocker holds them back
    // until the function returns.
    const QSignalBlocker bloqueio(combo);
    QStringList atuais;
    for (int i = 0; i < combo->count(); ++i)
        atuais << combo->itemText(i);
    if (atuais != itens) {
        combo->clear();
        combo->addItems(itens);
    }
    // Set after any refill, because clear() drops the selection; -1 leaves no item chosen.
    combo->setCurrentIndex(indice);
}

void RegistraTelaFiltroDataBalancoCC()
{
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroDataBalancoCC"),
        {[](QWidget *dono) -> QWidget * {
             auto *filtro = new TFiltroDataBalancoCC;
             // Set before the window exists. The filter only borrows the run's report, and asks
             // for it at each call instead of holding it from the start.
             filtro->Balanco = []() -> TBalancoEstoqueCC & { return BalancoEstoqueCC(); };
             auto *dialogo = new TFiltroDataBalancoCCDialog(*filtro, dono);
             filtro->setParent(dialogo);
             return dialogo;
         },
         [](QWidget *tela, const MenuPrincipal::Item &item) {
             FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                 static_cast<TFiltroDataBalancoCCDialog &>(d).filtro().FormShow();
             });
         },
         {}});
}
