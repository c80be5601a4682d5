/*
 * Lays out the controls of the yearly exit statistics and ties them to a TFiltroClasse2. Choices
 * that involve the filter's logic run its click handlers through executa, while plain options are
 * stored directly in its fields. In the other direction, atualizaProprios loads the lists and
 * values from the filter into the controls, taking care that the refresh is not mistaken for user
 * input.
 */
#include "stockreports/TFiltroClasse2Dialog.h"

#include "stockreports/TFiltroClasse2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The parent widget owns the new control, so the pointers the dialog keeps need no delete. The
// object name lets findChild reach it.
template <class W>
W *controle(QWidget *dono, const QString &nome)
{
    auto *w = new W(dono);
    w->setObjectName(nome);
    return w;
}

void preenche(QComboBox *combo, const std::vector<ItemLookup> &itens, int indice)
{
    const QSignalBlocker b(combo);
    // Only the counts are compared: an empty box against 12 items is refilled, while 12 against 12
    // just moves the selection. An index of -1 leaves the box without a selection.
    if (combo->count() != int(itens.size())) {
        combo->clear();
        for (const ItemLookup &i : itens)
            combo->addItem(i.nome, i.chave);
    }
    combo->setCurrentIndex(indice);
}

} // namespace

TFiltroClasse2Dialog::TFiltroClasse2Dialog(TFiltroClasse2 &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    auto *caixa = new QGroupBox(this);
    caixa->setObjectName(QStringLiteral("GroupBox2"));
    auto *f = new QFormLayout(caixa);
    m_grupo = controle<QCheckBox>(caixa, QStringLiteral("CheckBox1"));
    m_grupo->setText(QStringLiteral(" Grupo"));
    m_xGrupo = controle<QComboBox>(caixa, QStringLiteral("x_Grupo"));
    f->addRow(m_grupo, m_xGrupo);
    m_ano = controle<QComboBox>(caixa, QStringLiteral("w_Ano"));
    // Editable, so a year outside the list can be typed; for that reason the text, not the index,
    // goes to the filter.
    m_ano->setEditable(true);
    m_ano->addItems(TFiltroClasse2::ItensAno);
    f->addRow(QStringLiteral("Ano"), m_ano);
    m_estoque1 = controle<QComboBox>(caixa, QStringLiteral("w_Estoque1"));
    m_estoque2 = controle<QComboBox>(caixa, QStringLiteral("w_Estoque2"));
    f->addRow(QStringLiteral("Estoque Incial"), m_estoque1);
    f->addRow(QStringLiteral("Estoque Final"), m_estoque2);
    m_tipoSaida = controle<QComboBox>(caixa, QStringLiteral("w_TipoSaida"));
    m_tipoSaida->addItems(TFiltroClasse2::ItensTipoSaida);
    f->addRow(QStringLiteral("Tipo de Saída"), m_tipoSaida);
    m_valor = controle<QCheckBox>(caixa, QStringLiteral("CheckBox2"));
    m_valor->setText(QStringLiteral("Em Valor?"));
    m_movimento = controle<QCheckBox>(caixa, QStringLiteral("CheckBox3"));
    m_movimento->setText(QStringLiteral("So com movimentação"));
    m_codPublico = controle<QCheckBox>(caixa, QStringLiteral("cbCodProduto"));
    m_codPublico->setText(QStringLiteral("Código Público"));
    f->addRow(m_valor);
    f->addRow(m_movimento);
    f->addRow(m_codPublico);
    areaFiltro()->addWidget(caixa);
    m_tipoPro = adicionaOpcoes(QStringLiteral("w_TipoPro"), QString(), TFiltroClasse2::ItensTipoPro,
                               [this](int i) { m_filtro.w_TipoPro = i; });

    // clicked is emitted for user action but not for setChecked, so a refresh does not run this
    // again. The field is set before the handler, whose alterado may lead to a redraw that reads
    // it.
    connect(m_grupo, &QCheckBox::clicked, this, [this](bool b) {
        executa([this, b] {
            m_filtro.CheckBox1 = b;
            m_filtro.CheckBox1Click();
        });
    });
    // Shares the group's handler, so ticking this box can also fill in an unset group. That group
    // reaches the report only while CheckBox1 is ticked.
    connect(m_valor, &QCheckBox::clicked, this, [this](bool b) {
        executa([this, b] {
            m_filtro.CheckBox2 = b;
            m_filtro.CheckBox1Click();
        });
    });
    // Stored without executa, as no handler of the filter has to run for this option or the next.
    connect(m_movimento, &QCheckBox::clicked, this, [this](bool b) { m_filtro.CheckBox3 = b; });
    connect(m_codPublico, &QCheckBox::clicked, this, [this](bool b) { m_filtro.cbCodProduto = b; });
    // activated reports a pick by the user, even of the item already shown, and stays silent on
    // setCurrentIndex.
    connect(m_xGrupo, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.x_GrupoClick(i); }); });
    connect(m_estoque1, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_Estoque1Click(i); }); });
    connect(m_estoque2, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.w_Estoque2Click(i); }); });
    connect(m_tipoSaida, &QComboBox::activated, this, [this](int i) { m_filtro.w_TipoSaida = i; });
    // Unlike activated, this signal also fires when code changes the text, so the refresh has to
    // block it.
    connect(m_ano, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_filtro.w_Ano = t; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroClasse2Dialog::atualizaProprios()
{
    // m_tipoPro is the last control the constructor makes, so once it is set the others used below
    // exist too.
    if (!m_tipoPro)
        return;
    m_grupo->setChecked(m_filtro.CheckBox1);
    preenche(m_xGrupo, m_filtro.itensGrupo(), m_filtro.indiceGrupo());
    // An unticked group still shows its last choice, greyed, and gets it back when ticked again.
    m_xGrupo->setEnabled(m_filtro.CheckBox1);
    {
        // Without the blocker, setCurrentText would come back through currentTextChanged and write
        // w_Ano during the refresh.
        const QSignalBlocker b(m_ano);
        m_ano->setCurrentText(m_filtro.w_Ano);
    }
    preenche(m_estoque1, m_filtro.itensEstoques(), TFiltroClasse2::indiceDe(m_filtro.itensEstoques(), m_filtro.w_Estoque1));
    preenche(m_estoque2, m_filtro.itensEstoques(), TFiltroClasse2::indiceDe(m_filtro.itensEstoques(), m_filtro.w_Estoque2));
    {
        const QSignalBlocker b(m_tipoSaida);
        m_tipoSaida->setCurrentIndex(m_filtro.w_TipoSaida);
    }
    m_valor->setChecked(m_filtro.CheckBox2);
    m_movimento->setChecked(m_filtro.CheckBox3);
    m_codPublico->setChecked(m_filtro.cbCodProduto);
    // The tick is kept while the box is hidden; the filter ignores it until the box is visible
    // again.
    m_codPublico->setVisible(m_filtro.cbCodProdutoVisivel);
    if (QAbstractButton *r = m_tipoPro->button(m_filtro.w_TipoPro))
        r->setChecked(true);
}
