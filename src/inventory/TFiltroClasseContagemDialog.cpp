#include "inventory/TFiltroClasseContagemDialog.h"

#include "inventory/TFiltroClasseContagem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Each button's id is its position in itens, so an id can be stored in the filter as it is: a
// click on "Não Padronizados" gives 1 and w_Padrao becomes 1. The returned group is a child of the
// box and lives as long as it.
QButtonGroup *radios(QWidget *dono, QVBoxLayout *area, int onde, const QString &nome, const QString &titulo,
                     const QStringList &itens)
{
    auto *caixa = new QGroupBox(titulo, dono);
    caixa->setObjectName(nome);
    auto *l = new QHBoxLayout(caixa);
    auto *grupo = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens.at(i), caixa);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    area->insertWidget(onde, caixa);
    return grupo;
}

} // namespace

TFiltroClasseContagemDialog::TFiltroClasseContagemDialog(TFiltroClasseContagem &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);
    auto *tipo = new QGroupBox(this);
    auto *ft = new QFormLayout(tipo);
    m_tipo = new QComboBox(tipo);
    m_tipo->setObjectName(QStringLiteral("w_Tipo"));
    m_tipo->addItems(TFiltroClasseContagem::ItensTipo);
    // addItems() on an empty combo selects the first entry; -1 undoes that, so that no sheet looks
    // chosen while w_Tipo is -1.
    m_tipo->setCurrentIndex(-1);
    ft->addRow(QStringLiteral("Tipo"), m_tipo);
    areaFiltro()->insertWidget(0, tipo);

    // Position of the last item now in the area. The three boxes go in at depois, +1 and +2 and
    // push that item down: with 5 items they take 4, 5 and 6, and the old last one ends at 7.
    const int depois = areaFiltro()->count() - 1;
    m_ativo = radios(this, areaFiltro(), depois, QStringLiteral("w_Ativo"), QStringLiteral(" Ativos "),
                     TFiltroClasseContagem::ItensAtivo);
    m_padrao = radios(this, areaFiltro(), depois + 1, QStringLiteral("w_Padrao"), QStringLiteral(" Padronização "),
                      TFiltroClasseContagem::ItensPadrao);
    auto *medidas = new QGroupBox(QStringLiteral("Medidas"), this);
    auto *lm = new QHBoxLayout(medidas);
    m_medidas = new QComboBox(medidas);
    m_medidas->setObjectName(QStringLiteral("MEDIDASX"));
    m_todasMedidas = new QCheckBox(QStringLiteral("Todos"), medidas);
    m_todasMedidas->setObjectName(QStringLiteral("CheckBox3"));
    lm->addWidget(m_medidas, 1);
    lm->addWidget(m_todasMedidas);
    areaFiltro()->insertWidget(depois + 2, medidas);

    // activated, idClicked and clicked fire on user action and not on setCurrentIndex() or
    // setChecked(), so copying the state into the widgets does not call the filter back.
    connect(m_tipo, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.w_TipoChange(i); }); });
    connect(m_ativo, &QButtonGroup::idClicked, this, [this](int i) { m_filtro.w_Ativo = i; });
    connect(m_padrao, &QButtonGroup::idClicked, this, [this](int i) { m_filtro.w_Padrao = i; });
    connect(m_todasMedidas, &QCheckBox::clicked, this,
            [this](bool b) { executa([this, b] { m_filtro.CheckBox3Click(b); }); });
    connect(m_medidas, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.MEDIDASXClick(i); }); });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroClasseContagemDialog::atualizaProprios()
{
    if (!m_tipo)
        return;
    {
        const QSignalBlocker b(m_tipo);
        m_tipo->setCurrentIndex(m_filtro.w_Tipo);
    }
    // button() gives null for an id outside the list, and the radios then stay as they are.
    if (QAbstractButton *r = m_ativo->button(m_filtro.w_Ativo))
        r->setChecked(true);
    if (QAbstractButton *r = m_padrao->button(m_filtro.w_Padrao))
        r->setChecked(true);
    const QSignalBlocker b(m_medidas);
    const auto &itens = m_filtro.itensMedida();
    if (m_medidas->count() != int(itens.size())) {
        m_medidas->clear();
        for (const ItemLookup &i : itens)
            m_medidas->addItem(i.nome, i.chave);
    }
    // findData() gives -1 for a key that is not in the list, so an unknown unit shows as blank,
    // the same as no unit.
    m_medidas->setCurrentIndex(m_filtro.MEDIDASX.isValid() ? m_medidas->findData(m_filtro.MEDIDASX) : -1);
    m_todasMedidas->setChecked(m_filtro.CheckBox3);
    m_medidas->setEnabled(!m_filtro.CheckBox3);
}
