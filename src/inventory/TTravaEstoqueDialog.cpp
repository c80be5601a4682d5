/*
 * Builds the stock-locking dialog and ties its widgets to a TTravaEstoque, which holds the state
 * and does the work. A user's action travels from a widget signal into a field or method of the
 * logic. The logic answers with alterado, and atualiza then copies its state back into the
 * widgets. Since that copy also touches editable widgets, the connections are chosen, or guarded
 * by m_atualizando, so that a refresh is not taken for user input.
 */
#include "inventory/TTravaEstoqueDialog.h"

#include "inventory/TTravaEstoque.h"

#include "base/ControleDeErro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

TTravaEstoqueDialog::TTravaEstoqueDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTravaEstoque"));
    setWindowTitle(TTravaEstoque::Caption);
    // The dialog is the logic's parent, so the reference to it captured by the handlers below
    // lasts as long as the dialog's own use.
    m_logica = new TTravaEstoque(this);
    // The window repaints and shows progress between products.
    m_logica->EntreProdutos = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };

    m_estoque = new QComboBox(this);
    m_estoque->setObjectName(QStringLiteral("dbComboEstoque"));
    m_estoque->setMaxVisibleItems(15);
    m_estoque->setMinimumWidth(220);
    m_todos = new QCheckBox(QStringLiteral("Todos"), this);
    m_todos->setObjectName(QStringLiteral("w_Todos"));
    m_geral = new QCheckBox(QStringLiteral("Estoque Geral"), this);
    m_geral->setObjectName(QStringLiteral("w_Geral"));
    m_processo = new QComboBox(this);
    m_processo->setObjectName(QStringLiteral("w_Processo"));
    m_processo->setEditable(true);
    m_processo->addItems(TTravaEstoque::ItensProcesso);
    // addItems on an empty combo selects row 0, so the selection is removed to match the logic's
    // w_Processo of -1. The text has to be set afterwards, because dropping the selection also
    // clears the edit line. "50%" is therefore only shown, not picked.
    m_processo->setCurrentIndex(-1);
    m_processo->setEditText(QStringLiteral("50%"));
    m_produto = new QLineEdit(this);
    m_produto->setObjectName(QStringLiteral("w_Produto"));
    m_lista = new QToolButton(this);
    m_lista->setObjectName(QStringLiteral("SpeedButton1"));
    m_lista->setText(QStringLiteral("..."));
    m_lista->setToolTip(QStringLiteral("Travar pela Lista de Produtos"));

    auto *topo = new QFormLayout;
    auto *linhaEstoque = new QHBoxLayout;
    linhaEstoque->addWidget(m_estoque, 1);
    linhaEstoque->addWidget(m_todos);
    linhaEstoque->addWidget(m_geral);
    topo->addRow(QStringLiteral("Estoque"), linhaEstoque);
    topo->addRow(QStringLiteral("Limite de uso do Processador"), m_processo);
    auto *linhaProduto = new QHBoxLayout;
    linhaProduto->addWidget(m_produto, 1);
    linhaProduto->addWidget(m_lista);
    topo->addRow(QStringLiteral("Produto"), linhaProduto);

    auto *meses = new QGroupBox(QStringLiteral(" Mês Fechado(s) "), this);
    m_fechados = new QTableWidget(0, 1, meses);
    m_fechados->setObjectName(QStringLiteral("DBGrid1"));
    m_fechados->setHorizontalHeaderLabels({QStringLiteral("DATA")});
    m_fechados->horizontalHeader()->setStretchLastSection(true);
    m_fechados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(meses))->addWidget(m_fechados);

    auto *fechar = new QGroupBox(QStringLiteral(" Fechar "), this);
    m_data = new QDateEdit(fechar);
    m_data->setObjectName(QStringLiteral("w_Data1"));
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fechar = new QPushButton(TTravaEstoque::FecharNaData, fechar);
    m_fechar->setObjectName(QStringLiteral("bbFechar"));
    auto *lf = new QHBoxLayout(fechar);
    lf->addWidget(new QLabel(QStringLiteral("Data"), fechar));
    lf->addWidget(m_data);
    lf->addWidget(m_fechar);

    auto *abrir = new QGroupBox(QStringLiteral(" Abrir "), this);
    m_abrir = new QPushButton(QStringLiteral("Abrir ultima data"), abrir);
    m_abrir->setObjectName(QStringLiteral("bbAbrir"));
    (new QHBoxLayout(abrir))->addWidget(m_abrir);

    m_progresso = new QGroupBox(this);
    m_progresso->setObjectName(QStringLiteral("gbProcesso"));
    m_barra = new QProgressBar(m_progresso);
    m_barra->setObjectName(QStringLiteral("ProgressBar1"));
    (new QVBoxLayout(m_progresso))->addWidget(m_barra);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(meses, 1);
    layout->addWidget(fechar);
    layout->addWidget(abrir);
    layout->addWidget(m_progresso);
    resize(460, 480);

    TTravaEstoque &t = *m_logica;
    // activated comes from a user's choice and not from setCurrentIndex. The handler passes the
    // stock number kept as item data, since the row i is only a position in the list.
    connect(m_estoque, &QComboBox::activated, this, [this, &t](int i) {
        protege([&] { t.dbComboEstoqueClick(m_estoque->itemData(i)); });
    });
    // A plain field write announces nothing, so alterado is emitted by hand to refresh the other
    // widgets. clicked, unlike toggled, stays silent when atualiza calls setChecked.
    connect(m_todos, &QCheckBox::clicked, this, [&t](bool b) {
        t.w_Todos = b;
        emit t.alterado();
    });
    connect(m_geral, &QCheckBox::clicked, this, [&t](bool b) { protege([&] { t.w_GeralClick(b); }); });
    // An item picked from the list arrives as its index in ItensProcesso, for example 1 for "75%".
    connect(m_processo, &QComboBox::activated, this, [&t](int i) { t.w_ProcessoChange(i); });
    connect(m_produto, &QLineEdit::textEdited, this, [&t](const QString &s) { t.w_Produto = s; });
    // dateChanged also fires for the setDate in atualiza. The flag keeps that refresh from being
    // written back to the logic as if the user had typed it.
    connect(m_data, &QDateEdit::dateChanged, this, [this, &t](const QDate &d) {
        if (!m_atualizando)
            t.w_Data1 = d;
    });
    connect(m_fechar, &QPushButton::clicked, this, [&t] { protege([&] { t.bbFecharClick(); }); });
    connect(m_abrir, &QPushButton::clicked, this, [&t] { protege([&] { t.bbAbrirClick(); }); });
    connect(m_lista, &QToolButton::clicked, this, [&t] { protege([&] { t.SpeedButton1Click(); }); });
    connect(m_logica, &TTravaEstoque::alterado, this, &TTravaEstoqueDialog::atualiza);
    // Nothing has emitted alterado to this dialog yet, so the first fill is done by hand.
    atualiza();
}

bool TTravaEstoqueDialog::event(QEvent *e)
{
    // Activation comes with each return to the window, for example after another window was in
    // front, so FormActivate can run several times during one showing. The event still goes on to
    // QDialog.
    if (e->type() == QEvent::WindowActivate)
        protege([this] { m_logica->FormActivate(); });
    return QDialog::event(e);
}

void TTravaEstoqueDialog::atualiza()
{
    m_atualizando = true;
    const TTravaEstoque &t = *m_logica;
    {
        const QSignalBlocker b(m_estoque);
        // The list is refilled only when its length differs from the logic's, as when the stocks
        // first arrive. Other refreshes keep the items and just set the selection again.
        if (m_estoque->count() != int(t.itensEstoque().size())) {
            m_estoque->clear();
            for (const auto &e : t.itensEstoque())
                m_estoque->addItem(e.nome, e.numero);
        }
        // An invalid QVariant means that no stock is chosen. findData also returns -1 for a number
        // that is not listed, so both cases show an empty choice.
        m_estoque->setCurrentIndex(t.dbComboEstoque.isValid() ? m_estoque->findData(t.dbComboEstoque.toInt()) : -1);
    }
    m_todos->setChecked(t.w_Todos);
    m_geral->setChecked(t.w_Geral);
    // Setting the text while the user types would move the cursor. The logic already has what was
    // typed through textEdited.
    if (!m_produto->hasFocus())
        m_produto->setText(t.w_Produto);
    // QDateEdit ignores an invalid date, so with a null w_Data1 the editor keeps the date it
    // already shows.
    m_data->setDate(t.w_Data1);
    const QList<QDate> datas = t.Fechamentos();
    m_fechados->setRowCount(int(datas.size()));
    for (int i = 0; i < datas.size(); ++i)
        m_fechados->setItem(i, 0, new QTableWidgetItem(datas.at(i).toString(QStringLiteral("dd/MM/yyyy"))));
    m_fechar->setText(t.bbFecharCaption);
    m_fechar->setEnabled(t.bbFecharEnabled);
    m_abrir->setEnabled(t.bbAbrirEnabled);
    m_progresso->setTitle(t.gbProcessoCaption);
    // A maximum of 0 would turn the bar into a busy indicator, so an idle bar runs from 0 to 1.
    // The value is capped because QProgressBar ignores one above its maximum: position 251 of 250
    // is shown as 250.
    m_barra->setMaximum(qMax(1, t.ProgressBarMax));
    m_barra->setValue(qMin(t.ProgressBarPosition, m_barra->maximum()));
    m_atualizando = false;
}
