/*
 * Lays out the lot adjustment screen over a TLotValidade, which owns the dataset and the rules.
 * The filter widgets are only copied into that object by filtrar(), while the grid edits its
 * dataset directly. Product and lot pickers can be reached by grid button or by key, and both ways
 * end in EscolheProduto() or EscolheLote(). Work that may fail runs inside protege(), since Qt
 * does not support exceptions leaving an event handler.
 */
#include "inventory/TLotValidadeWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/FuncoesData.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "inventory/TLotValidade.h"
#include "ui/AcessoTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLotValidadeWindow::TLotValidadeWindow(QWidget *parent) : QWidget(parent)
{
    // Checked before anything is built: the exception leaves the caller without a window, and
    // neither the logic object nor the query comes into being.
    if (!PermiteAbrirTela(QStringLiteral("Ajuste Lote/Validade")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TLotValidade"));
    setWindowTitle(QStringLiteral("Ajuste Lote/Validade"));
    // A child of the window, so Qt deletes it with the window; this constructor works on the
    // program's central data module.
    m_logica = new TLotValidade(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ajuste de Lote e Validades"), this));

    auto *filtros = new QHBoxLayout;
    auto *datas = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *d = new QHBoxLayout(datas);
    m_intervalo = new QComboBox(datas);
    m_intervalo->addItems(TextosIntervalo());
    // No preset is shown at first, as the dates start from the logic's own defaults.
    m_intervalo->setCurrentIndex(-1);
    m_de = new QDateEdit(m_logica->De, datas);
    m_ate = new QDateEdit(m_logica->Ate, datas);
    for (QDateEdit *e : {m_de, m_ate}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    // The preset passes through the logic object and comes back into the two date boxes. The list
    // itself does not change until the filter button is pressed.
    connect(m_intervalo, &QComboBox::activated, this, [this](int i) {
        m_logica->Intervalo(i);
        m_de->setDate(m_logica->De);
        m_ate->setDate(m_logica->Ate);
    });
    auto *filtrar = new QPushButton(QStringLiteral("&Filtrar"), datas);
    connect(filtrar, &QPushButton::clicked, this, [this] { protege([this] { this->filtrar(); }); });
    d->addWidget(new QLabel(QStringLiteral("Intervalo"), datas));
    d->addWidget(m_intervalo);
    d->addWidget(new QLabel(QStringLiteral("De"), datas));
    d->addWidget(m_de);
    d->addWidget(new QLabel(QStringLiteral("Até"), datas));
    d->addWidget(m_ate);
    d->addWidget(filtrar);
    filtros->addWidget(datas);

    auto *produto = new QGroupBox(QStringLiteral(" Produto "), this);
    auto *p = new QHBoxLayout(produto);
    m_todos = new QCheckBox(QStringLiteral("Todos"), produto);
    m_todos->setChecked(true);
    m_codigo = new QLineEdit(produto);
    m_codigo->setObjectName(QStringLiteral("Codigo"));
    m_codigo->installEventFilter(this);
    m_produtos = new QComboBox(produto);
    m_produtos->setMinimumWidth(250);
    // The catalogue is read when the box is first unticked, not when the window opens. Once the
    // drop-down has entries, unticking again does not reload it.
    connect(m_todos, &QCheckBox::toggled, this, [this](bool todos) {
        m_codigo->setEnabled(!todos);
        m_produtos->setEnabled(!todos);
        if (!todos && m_produtos->count() == 0)
            protege([this] { atualizaCaixaProduto(); });
    });
    // activated comes only from a choice by the user, so the setCurrentIndex() in
    // atualizaCaixaProduto() does not write back into the code box.
    connect(m_produtos, &QComboBox::activated, this,
            [this](int i) { m_codigo->setText(m_produtos->itemData(i).toString()); });
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] { protege([this] { produtoDigitado(); }); });
    // Done by hand because setChecked(true) ran before toggled was connected, so the handler has
    // not set this state.
    m_codigo->setEnabled(false);
    m_produtos->setEnabled(false);
    p->addWidget(m_todos);
    p->addWidget(new QLabel(QStringLiteral("Codigo"), produto));
    p->addWidget(m_codigo);
    p->addWidget(m_produtos, 1);
    filtros->addWidget(produto, 1);
    layout->addLayout(filtros);

    m_grade = new DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setDataset(&m_logica->AjusteLote);
    m_grade->setColumns({QStringLiteral("INDICE"), QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"),
                         QStringLiteral("DATA"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE"),
                         QStringLiteral("QUANTIDADE"), QStringLiteral("STOK"), QStringLiteral("AJUSTEITEM")});
    // LOTE and VALIDADE open the same picker, which returns the two together; CODIGOMM opens the
    // product lookup.
    m_grade->setButtonColumns({QStringLiteral("CODIGOMM"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")});
    PintaGradeZebrada(*m_grade);
    m_grade->installEventFilter(this);
    connect(m_grade, &DBGrid::buttonClicked, this, [this](const QString &campo) {
        protege([&] {
            if (campo == u"CODIGOMM")
                consultaProduto({});
            else
                escolheLote();
        });
    });
    layout->addWidget(m_grade, 1);

    auto *auditoria = new QPushButton(QStringLiteral("Auditória - F12 (Itens da Saida)"), this);
    connect(auditoria, &QPushButton::clicked, this, [this] { protege([this] { m_logica->Auditoria(); }); });
    auto *baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(auditoria);
    layout->addLayout(baixo);
}

void TLotValidadeWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs each time the window is shown, so the rows are read again while the filter and the
    // current row are kept.
    protege([this] { m_logica->Ativa(); });
}

bool TLotValidadeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    // The row keys get the first look at a key press in the grid; one they take goes no further,
    // neither to the shortcuts below nor to the grid.
    if (watched == m_grade) {
        bool tomada = false;
        protege([&] {
            tomada = teclaDeLinhas(tecla, m_grade, [this] { m_logica->AjusteLote.append(); },
                                   QStringLiteral("Excluir o registro?"));
        });
        if (tomada)
            return true;
    }
    if (watched == m_codigo && tecla->key() == Qt::Key_F1) {
        // Cancelling leaves the code as it was. setText() does not emit editingFinished, so the
        // product drop-down follows only when the user finishes editing the box.
        protege([this] {
            if (auto escolhido = LookupProvider::current().choose(
                    this, LookupRequest{QStringLiteral("Produtos"), {}, {}, m_codigo->text(), {}}))
                m_codigo->setText(escolhido->toString());
        });
        return true;
    }
    if (watched == m_grade && tecla->key() == Qt::Key_F12) {
        protege([this] { m_logica->Auditoria(); });
        return true;
    }
    if (watched == m_grade && m_grade->currentIndex().isValid()) {
        // The first six columns in the order given to setColumns(), and to be changed with it.
        // Column 4 gives LOTE; column 7 lies beyond the list and gives an empty name, which
        // matches no shortcut.
        const QStringList colunas = {QStringLiteral("INDICE"), QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"),
                                     QStringLiteral("DATA"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")};
        const int coluna = m_grade->currentIndex().column();
        const QString campo = coluna < colunas.size() ? colunas.at(coluna) : QString();
        const QString texto = tecla->text();
        // A letter opens the lookup with that letter as its starting text, F1 opens it with none.
        // Digits fall through to the grid, so a code can still be typed.
        if (campo == u"CODIGOMM" && (tecla->key() == Qt::Key_F1 || (texto.size() == 1 && texto.at(0).isLetter()))) {
            protege([&] { consultaProduto(tecla->key() == Qt::Key_F1 ? QString() : texto); });
            return true;
        }
        if ((campo == u"LOTE" || campo == u"VALIDADE") && tecla->key() == Qt::Key_F1) {
            protege([this] { escolheLote(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TLotValidadeWindow::consultaProduto(const QString &inicio)
{
    // The row's present code goes along with the request. With the dataset closed there is none,
    // and EscolheProduto() then ignores whatever is picked.
    const QVariant atual = m_logica->AjusteLote.active() ? m_logica->AjusteLote.fieldByName("CODIGOMM").value()
                                                          : QVariant();
    if (auto escolhido =
            LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, atual, {}}))
        m_logica->EscolheProduto(*escolhido);
}

void TLotValidadeWindow::escolheLote()
{
    Dataset &ds = m_logica->AjusteLote;
    // Lots are picked for a product, so without a code in the row there is nothing to offer.
    if (!ds.active() || ds.fieldByName("CODIGOMM").isNull())
        return;
    QString lote;
    QDate validade;
    // The dialog fills lote and validade through its arguments; they are used only when it reports
    // a choice.
    if (TSelecionaLoteValidadeDialog::escolhe(this, ds.fieldByName("CODIGOMM").asInteger(),
                                              m_logica->NomeProduto(), lote, validade))
        m_logica->EscolheLote(lote, validade);
}

void TLotValidadeWindow::filtrar()
{
    // All four values are copied before Filtrar(), which reads them from the logic object and not
    // from the widgets.
    m_logica->Todos = m_todos->isChecked();
    m_logica->Codigo = m_codigo->text();
    m_logica->De = m_de->date();
    m_logica->Ate = m_ate->date();
    m_logica->Filtrar();
}

void TLotValidadeWindow::produtoDigitado()
{
    // Leaving an empty box keeps the drop-down as it is; going on would read the whole catalogue
    // again.
    if (m_codigo->text().trimmed().isEmpty())
        return;
    atualizaCaixaProduto();
}

void TLotValidadeWindow::atualizaCaixaProduto()
{
    // Each entry shows the name and carries the product number as its data, which the activated
    // handler copies into the code box.
    m_produtos->clear();
    for (const auto &o : m_logica->Produtos(m_codigo->text()))
        m_produtos->addItem(o.second, o.first);
    // A number that is not among the entries gives -1, which leaves the drop-down with nothing
    // selected. Text that is not a number is looked up as 0.
    const int i = m_produtos->findData(m_codigo->text().trimmed().toLongLong());
    m_produtos->setCurrentIndex(i);
}
