/*
 * Builds the window over a TFiltroData and registers it with the main menu. The filter holds the
 * choices: the handlers made in the constructor write what the user enters into it, some through
 * executa, and atualizaProprios copies its state back into the widgets. The constructor calls
 * atualiza last, when the widgets that a refresh fills exist. RegistraTelaFiltroData hands the
 * menu one function that makes filter and dialog together and another that runs FormShow on the
 * filter when the screen is prepared.
 */
#include "stockreports/TFiltroDataDialog.h"

#include "stockreports/PlanilhaBalancoXlsx.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TelasRelatoriosEstoque.h"

#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLineEdit *hora(QWidget *dono, const QString &nome)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(nome);
    // The mask fixes the colon and takes digits only: the first is required, the other three may
    // stay blank.
    e->setInputMask(QStringLiteral("90:00;_"));
    e->setMaxLength(5);
    e->setMaximumWidth(60);
    return e;
}

} // namespace

TFiltroDataDialog::TFiltroDataDialog(TFiltroData &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // the time-of-day window of the exit list, at the foot of the period
    if (auto *periodo = findChild<QGroupBox *>(QStringLiteral("w_Datas"))) {
        m_horas = new QWidget(periodo);
        auto *h = new QHBoxLayout(m_horas);
        h->setContentsMargins(0, 0, 0, 0);
        m_hora1 = hora(m_horas, QStringLiteral("w_hora1"));
        m_hora2 = hora(m_horas, QStringLiteral("w_hora2"));
        h->addWidget(new QLabel(QStringLiteral("Hora"), m_horas));
        h->addWidget(m_hora1);
        h->addWidget(new QLabel(QStringLiteral("Até"), m_horas));
        h->addWidget(m_hora2);
        h->addStretch();
        // rowCount() is the first free row of the grid, so the strip goes below what is already
        // there, across four columns.
        if (auto *g = qobject_cast<QGridLayout *>(periodo->layout()))
            g->addWidget(m_horas, g->rowCount(), 0, 1, 4);
        // editingFinished comes from the user leaving the edit or pressing Enter, not from
        // setText, so a refresh that fills the edit does not write back to the filter.
        connect(m_hora1, &QLineEdit::editingFinished, this, [this] { m_filtro.w_hora1 = m_hora1->text(); });
        connect(m_hora2, &QLineEdit::editingFinished, this, [this] { m_filtro.w_hora2 = m_hora2->text(); });
    }

    // " Tipo ": two columns of check boxes, disabled while "Todos" is ticked
    m_tipos = new QGroupBox(QStringLiteral(" Tipo "), this);
    m_tipos->setObjectName(QStringLiteral("GroupBox1"));
    auto *v = new QVBoxLayout(m_tipos);
    m_lista = new QListWidget(m_tipos);
    m_lista->setObjectName(QStringLiteral("CheckListBox2"));
    m_lista->setFlow(QListView::TopToBottom);
    m_lista->setWrapping(true);
    m_lista->setResizeMode(QListView::Adjust);
    m_lista->setMinimumHeight(150);
    m_todosTipos = new QCheckBox(QStringLiteral("Todos"), m_tipos);
    m_todosTipos->setObjectName(QStringLiteral("w_TodosDepto"));
    v->addWidget(m_lista);
    v->addWidget(m_todosTipos);
    areaFiltro()->insertWidget(1, m_tipos);
    // The row of an item is its index in the filter's CheckListBox2, because atualizaProprios
    // fills the list in that order. itemChanged comes for a change to an item's data, not only for
    // a tick, so the new state is compared with the filter's and passed on only when the two
    // differ.
    connect(m_lista, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int i = m_lista->row(item);
        const bool marcado = item->checkState() == Qt::Checked;
        if (i >= 0 && size_t(i) < m_filtro.CheckListBox2.size() && m_filtro.CheckListBox2[size_t(i)].marcado != marcado)
            executa([this, i, marcado] { m_filtro.CheckListBox2Click(i, marcado); });
    });
    // clicked is sent for the user's action and not for setChecked, so the refresh can set this
    // box without running the handler again.
    connect(m_todosTipos, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_filtro.w_TodosDeptoClick(marcado); }); });

    QWidget *abaSql = adicionaAba(QStringLiteral("SQL"));
    m_sql = new QPlainTextEdit(abaSql);
    m_sql->setObjectName(QStringLiteral("Memo1"));
    m_sql->setReadOnly(true);
    m_sql->setLineWrapMode(QPlainTextEdit::NoWrap);
    (new QVBoxLayout(abaSql))->addWidget(m_sql);

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), FiltroRelatorio::TagPDF);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // the accounting export is not an output of the report: a handler of its own
    adicionaBotao(QStringLiteral("BitBtn1"), QStringLiteral("&Arquivo"), [this] { m_filtro.BitBtn1Click(); })
        ->setToolTip(QStringLiteral("Arquivo Contábil"));

    setStyleSheet(QStringLiteral("QLineEdit, QComboBox, QDateEdit { background-color: #e2e2c5; }"));
    // Must stay last: the refresh writes to the widgets made above.
    atualiza();
}

void TFiltroDataDialog::atualizaProprios()
{
    // m_lista is null until the constructor reaches the " Tipo " group, so a refresh that comes
    // earlier ends here.
    if (!m_lista)
        return;
    // The strip and its two edits exist only if the constructor found the group "w_Datas".
    if (m_horas) {
        m_horas->setVisible(m_filtro.w_HorasVisiveis);
        m_hora1->setText(m_filtro.w_hora1);
        m_hora2->setText(m_filtro.w_hora2);
    }
    m_tipos->setVisible(m_filtro.GroupBox1Visivel);
    // Setting the text again would lose the reader's selection and scroll position, so it is
    // replaced only when the query changed.
    if (const QString sql = m_filtro.Memo1.join(QLatin1Char('\n')); m_sql->toPlainText() != sql)
        m_sql->setPlainText(sql);
    // The block lasts to the end of the method: clearing, filling and ticking below must not come
    // back through itemChanged as if the user had done it.
    const QSignalBlocker bloqueio(m_lista);
    const auto &tipos = m_filtro.CheckListBox2;
    // The list is rebuilt only when its number of items or one of the texts differs; a mere change
    // of ticks keeps the items. The sizes are compared first, so the loop that follows indexes
    // tipos only when both have the same length.
    if (size_t(m_lista->count()) != tipos.size()
        || [&] {
               for (int i = 0; i < m_lista->count(); ++i)
                   if (m_lista->item(i)->text() != tipos[size_t(i)].texto)
                       return true;
               return false;
           }()) {
        m_lista->clear();
        for (const auto &t : tipos) {
            auto *item = new QListWidgetItem(t.texto, m_lista);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    // Runs for unticked types too: an item shows its check box only once it has been given a check
    // state.
    for (size_t i = 0; i < tipos.size(); ++i)
        m_lista->item(int(i))->setCheckState(tipos[i].marcado ? Qt::Checked : Qt::Unchecked);
    m_lista->setEnabled(m_filtro.CheckListBox2Habilitado());
    m_todosTipos->setChecked(m_filtro.w_TodosDepto);
}

void RegistraTelaFiltroData()
{
    // Opens the workbook with the desktop's program for that kind of file; the result tells
    // whether the request could be passed on.
    PlanilhaBalancoXlsx::Abre = [](const QString &arquivo) { return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo)); };
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroData"),
        {[](QWidget *dono) -> QWidget * {
             // The filter comes first because the dialog keeps a reference to it, and FormCreate
             // runs before the dialog's constructor reads its state. It has no parent until the
             // dialog exists; from then on the dialog owns it and deletes it.
             auto *filtro = new TFiltroData;
             // The lambda calls RelRazao() only when the filter asks for the report, not when the
             // screen is made.
             filtro->RelRazao = []() -> TRelRazao & { return RelRazao(); };
             filtro->FormCreate();
             auto *dialogo = new TFiltroDataDialog(*filtro, dono);
             filtro->setParent(dialogo);
             return dialogo;
         },
         // the title the menu set is the only choice it passes: it selects the report
         [](QWidget *tela, const MenuPrincipal::Item &item) {
             // The cast relies on the function above, which makes a TFiltroDataDialog for this
             // registration.
             FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                 static_cast<TFiltroDataDialog &>(d).filtro().FormShow();
             });
         },
         {}});
}
