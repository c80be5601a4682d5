/*
 * Builds the window over a TFiltroClifor and keeps both in step: the user's actions are written to
 * the logic object, and atualizaProprios() copies its state back into the widgets. The check boxes
 * and the double click go through executa(), while the combo text and single ticks are stored
 * directly. Row i of the list stands for element i of `CheckListBox2`, and `m_mostrando` keeps the
 * refresh from being taken for user input.
 */
#include "purchasing/TFiltroCliforDialog.h"

#include "purchasing/TFiltroClifor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

TFiltroCliforDialog::TFiltroCliforDialog(TFiltroClifor &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);
    auto *grupo = new QGroupBox(QStringLiteral(" Grupo de Fornecedores "), this);
    grupo->setObjectName(QStringLiteral("GroupBoxGrupos"));
    auto *vg = new QVBoxLayout(grupo);
    m_todos = new QCheckBox(QStringLiteral("Todos"), grupo);
    m_todos->setObjectName(QStringLiteral("CheckBox1"));
    m_grupos = new QListWidget(grupo);
    m_grupos->setObjectName(QStringLiteral("CheckListBox2"));
    m_grupos->setToolTip(QStringLiteral("Duplo click para inversão de seleção"));
    m_grupos->setMinimumHeight(180);
    // An item view receives its mouse events on the viewport, so the filter sits there and
    // eventFilter() compares with that same object.
    m_grupos->viewport()->installEventFilter(this);
    vg->addWidget(m_todos);
    vg->addWidget(m_grupos, 1);
    areaFiltro()->insertWidget(0, grupo, 1);

    auto *tipo = new QWidget(this);
    auto *gt = new QGridLayout(tipo);
    gt->setContentsMargins(0, 0, 0, 0);
    m_tipo = new QCheckBox(QStringLiteral("Tipo"), tipo);
    m_tipo->setObjectName(QStringLiteral("CheckBox3"));
    m_cbTipo = new QComboBox(tipo);
    m_cbTipo->setObjectName(QStringLiteral("cbTipo"));
    m_cbTipo->addItems(TFiltroClifor::Tipos);
    // Adding items to an empty combo selects the first one; -1 undoes this, so the window starts
    // with no type, like the empty `cbTipo`.
    m_cbTipo->setCurrentIndex(-1);
    gt->addWidget(m_tipo, 0, 0);
    gt->addWidget(m_cbTipo, 0, 1);
    gt->setColumnStretch(1, 1);
    areaFiltro()->insertWidget(1, tipo);

    // `clicked` comes from the user and not from setChecked(), so the refresh can set the boxes
    // without running these handlers again.
    connect(m_todos, &QCheckBox::clicked, this, [this](bool v) { executa([&] { m_filtro.CheckBox1Click(v); }); });
    connect(m_tipo, &QCheckBox::clicked, this, [this](bool v) { executa([&] { m_filtro.CheckBox3Click(v); }); });
    connect(m_cbTipo, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_filtro.cbTipo = t; });
    connect(m_grupos, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Unlike `clicked`, itemChanged also fires when the program sets a check state, as the
        // refresh does.
        if (m_mostrando)
            return;
        const int i = m_grupos->row(item);
        if (i >= 0 && size_t(i) < m_filtro.CheckListBox2.size())
            m_filtro.CheckListBox2[size_t(i)].marcado = item->checkState() == Qt::Checked;
    });

    adicionaBotaoSaida(QStringLiteral("BitBtn1"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroCliforDialog::atualizaProprios()
{
    m_mostrando = true;
    m_todos->setChecked(m_filtro.CheckBox1);
    m_grupos->setEnabled(m_filtro.gruposHabilitados());
    // The rows are made again only when their number differs; otherwise just the check marks
    // change, and the list keeps its scroll position and current row.
    if (m_grupos->count() != int(m_filtro.CheckListBox2.size())) {
        m_grupos->clear();
        for (const TFiltroClifor::Grupo &g : m_filtro.CheckListBox2) {
            auto *item = new QListWidgetItem(g.item, m_grupos);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    for (int i = 0; i < m_grupos->count(); ++i)
        m_grupos->item(i)->setCheckState(m_filtro.CheckListBox2[size_t(i)].marcado ? Qt::Checked : Qt::Unchecked);
    m_tipo->setChecked(m_filtro.CheckBox3);
    m_cbTipo->setEnabled(m_filtro.tipoHabilitado());
    m_mostrando = false;
}

bool TFiltroCliforDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grupos->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        executa([this] { m_filtro.CheckListBox2DblClick(); });
        // The double click is consumed here, so the list does not handle it as well after the
        // inversion.
        return true;
    }
    return FiltroRelatorioDialog::eventFilter(watched, event);
}
