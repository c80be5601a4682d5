/*
 * Adds the day-count box, the three option groups and the output buttons to the common filter
 * window, and binds them to a TFiltroClasse. User input goes into the filter's fields, and
 * atualizaProprios shows those fields again. The report format can also arrive from outside, as a
 * dynamic property on its group box, which eventFilter turns into the filter's w_Tipo.
 */
#include "stockreports/TFiltroClasseDialog.h"

#include "stockreports/TFiltroClasse.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDynamicPropertyChangeEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TFiltroClasseDialog::TFiltroClasseDialog(TFiltroClasse &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // Later lookups have to use "CheckBox1"; the old name no longer finds the box.
    if (auto *zebra = findChild<QCheckBox *>(QStringLiteral("w_Zebra")))
        zebra->setObjectName(QStringLiteral("CheckBox1"));
    m_numDias = new QGroupBox(QStringLiteral(" Nº Dias "), this);
    m_numDias->setObjectName(QStringLiteral("w_NumDias"));
    m_numDias->setToolTip(QStringLiteral("Produtos movimentados nos ultimos dias"));
    auto *dias = new QHBoxLayout(m_numDias);
    m_cbNumDias = new QCheckBox(m_numDias);
    m_cbNumDias->setObjectName(QStringLiteral("cbNumDias"));
    m_dias = new QLineEdit(m_numDias);
    m_dias->setObjectName(QStringLiteral("w_Dias"));
    m_dias->setMaximumWidth(80);
    dias->addWidget(m_cbNumDias);
    dias->addWidget(m_dias);
    dias->addStretch();
    areaFiltro()->addWidget(m_numDias);
    // The tick goes through the filter's handler, since it also bears on whether the day field is
    // enabled.
    connect(m_cbNumDias, &QCheckBox::clicked, this, [this](bool m) { executa([this, m] { m_filtro.cbNumDiasClick(m); }); });
    // textEdited is emitted for typing only, so the setText of a refresh does not return here.
    connect(m_dias, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.w_Dias = t; });

    m_ativo = adicionaOpcoes(QStringLiteral("w_Ativo"), QStringLiteral(" Ativos "), TFiltroClasse::ItensAtivo,
                             [this](int i) { m_filtro.w_Ativo = i; });
    m_padrao = adicionaOpcoes(QStringLiteral("w_Padrao"), QStringLiteral(" Padronização "), TFiltroClasse::ItensPadrao,
                              [this](int i) { m_filtro.w_Padrao = i; });
    m_tipo = adicionaOpcoes(QStringLiteral("w_Tipo"), QStringLiteral(" Formato do Relatório "), TFiltroClasse::ItensTipo,
                            [this](int i) { m_filtro.w_Tipo = i; });
    // The group exists only after adicionaOpcoes has made it, and a property set before this point
    // would go unnoticed.
    if (auto *g = findChild<QGroupBox *>(QStringLiteral("w_Tipo")))
        g->installEventFilter(this);
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

// The menu's "Compara Custos Mat/Med" chooses the format through the group's property.
bool TFiltroClasseDialog::eventFilter(QObject *watched, QEvent *event)
{
    // QGroupBox declares no "itemIndex", so setProperty stores it as a dynamic property and sends
    // this event. The type is tested first, which makes the cast valid.
    if (event->type() == QEvent::DynamicPropertyChange && watched->objectName() == u"w_Tipo"
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "itemIndex") {
        // The property already holds its new value here: setting it to 2 stores 2 and the refresh
        // marks button 2. A removed or non-numeric value reads as 0.
        m_filtro.w_Tipo = watched->property("itemIndex").toInt();
        atualiza();
    }
    // The event is passed on, so the group box still receives it unless the base class stops it.
    return FiltroRelatorioDialog::eventFilter(watched, event);
}

void TFiltroClasseDialog::atualizaProprios()
{
    // m_tipo is the last group the constructor builds, so this one test covers every control used
    // below.
    if (!m_tipo)
        return;
    if (QAbstractButton *r = m_ativo->button(m_filtro.w_Ativo))
        r->setChecked(true);
    if (QAbstractButton *r = m_padrao->button(m_filtro.w_Padrao))
        r->setChecked(true);
    if (QAbstractButton *r = m_tipo->button(m_filtro.w_Tipo))
        r->setChecked(true);
    if (auto *g = findChild<QGroupBox *>(QStringLiteral("w_Tipo")))
        g->setVisible(m_filtro.w_TipoVisivel);
    m_numDias->setVisible(m_filtro.w_NumDiasVisivel);
    m_cbNumDias->setChecked(m_filtro.cbNumDias);
    m_dias->setEnabled(m_filtro.w_DiasHabilitado());
    // setText moves the cursor to the end, so an unchanged text is left alone and a refresh does
    // not disturb typing.
    if (m_dias->text() != m_filtro.w_Dias)
        m_dias->setText(m_filtro.w_Dias);
}
