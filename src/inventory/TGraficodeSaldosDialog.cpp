/*
 * Collects a product and a period on screen and sends them to the balance chart. The widgets hold
 * what is typed, and TGraficodeSaldos receives it only when the product is checked or a chart is
 * asked for. An event filter on the code box opens the lookup and checks the product when the
 * focus leaves. Both chart buttons end in mostra, which differs only in the flag it passes on.
 */
#include "inventory/TGraficodeSaldosDialog.h"

#include "base/ControleDeErro.h"
#include "data/DbError.h"
#include "core/FuncoesData.h"
#include "inventory/TGraficodeSaldos.h"
#include "reportkit/RelatoriosProduto.h"
#include "ui/LookupProvider.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TGraficodeSaldosDialog::TGraficodeSaldosDialog(QWidget *parent)
    : QDialog(parent), m_logica(std::make_unique<TGraficodeSaldos>())
{
    setObjectName(QStringLiteral("TGraficodeSaldos"));
    setWindowTitle(QStringLiteral("Grafico de Saldos"));
    auto *layout = new QVBoxLayout(this);

    auto *produto = new QGroupBox(QStringLiteral(" Produto "), this);
    auto *p = new QHBoxLayout(produto);
    m_codigo = new QLineEdit(m_logica->Codigo, produto);
    m_codigo->setObjectName(QStringLiteral("Codigo"));
    // The keys and the loss of focus of the code box reach the dialog only through this filter.
    m_codigo->installEventFilter(this);
    m_nome = new QLabel(produto);
    m_nome->setMinimumWidth(280);
    p->addWidget(new QLabel(QStringLiteral("Codigo"), produto));
    p->addWidget(m_codigo);
    p->addWidget(m_nome, 1);
    layout->addWidget(produto);

    auto *datas = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *d = new QHBoxLayout(datas);
    m_de = new QDateEdit(m_logica->DataInicial, datas);
    m_de->setObjectName(QStringLiteral("DataInicial"));
    m_ate = new QDateEdit(m_logica->DataFinal, datas);
    m_ate->setObjectName(QStringLiteral("DataFinal"));
    for (QDateEdit *e : {m_de, m_ate}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    m_intervalo = new QComboBox(datas);
    m_intervalo->addItems(TextosIntervalo());
    // Filling an empty list selects its first entry. Clearing that avoids showing a preset that
    // the starting dates were not taken from.
    m_intervalo->setCurrentIndex(-1);
    // Both dates are read back from the logic object because Intervalo may leave them unchanged.
    connect(m_intervalo, &QComboBox::activated, this, [this](int i) {
        m_logica->Intervalo(i);
        m_de->setDate(m_logica->DataInicial);
        m_ate->setDate(m_logica->DataFinal);
    });
    d->addWidget(new QLabel(QStringLiteral("De..."), datas));
    d->addWidget(m_de);
    d->addWidget(new QLabel(QStringLiteral("Ate..."), datas));
    d->addWidget(m_ate);
    d->addWidget(new QLabel(QStringLiteral("Intervalo"), datas));
    d->addWidget(m_intervalo);
    layout->addWidget(datas);

    auto *botoes = new QHBoxLayout;
    auto *tela = new QPushButton(QStringLiteral("&Tela"), this);
    auto *impressora = new QPushButton(QStringLiteral("&Impressora"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    connect(tela, &QPushButton::clicked, this, [this] { protege([this] { mostra(false); }); });
    connect(impressora, &QPushButton::clicked, this, [this] { protege([this] { mostra(true); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addStretch();
    botoes->addWidget(tela);
    botoes->addWidget(impressora);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
}

// Defined here because the unique_ptr needs the complete TGraficodeSaldos to delete it, and the
// header only declares the name.
TGraficodeSaldosDialog::~TGraficodeSaldosDialog() = default;

// Handles two events of the code box and passes the rest to QDialog. The lookup keys are consumed
// by returning true, so a space never lands in the code; the loss of focus is only observed and
// still reaches the box.
bool TGraficodeSaldosDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_codigo && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_F1 || tecla == Qt::Key_Space) {
            protege([this] {
                bool ok = false;
                const qint64 atual = m_codigo->text().trimmed().toLongLong(&ok);
                // The lookup opens on the current code, so the text must be a whole number: "0"
                // passes, while an empty box or "12a" raises the error, which protege handles.
                if (!ok)
                    throw DataError(QStringLiteral("'%1' não é um número inteiro válido").arg(m_codigo->text()));
                // Leaving the lookup without a choice gives no value, and the code stays as typed.
                if (auto escolhido = LookupProvider::current().choose(
                        this, LookupRequest{QStringLiteral("Produtos"), {}, {}, atual, {}}))
                    m_codigo->setText(escolhido->toString());
            });
            return true;
        }
    }
    if (watched == m_codigo && event->type() == QEvent::FocusOut) {
        // The focus goes back to the code when it names no product.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !checaProduto())
                m_codigo->setFocus();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// The result starts as false, so an error stopped by protege counts as not found. The label is set
// outside protege and therefore also goes blank when the search fails.
bool TGraficodeSaldosDialog::checaProduto()
{
    bool achou = false;
    protege([&] {
        m_logica->Codigo = m_codigo->text();
        achou = m_logica->ChecaProduto();
    });
    m_nome->setText(m_logica->Nome);
    return achou;
}

void TGraficodeSaldosDialog::mostra(bool imprime)
{
    m_logica->DataInicial = m_de->date();
    m_logica->DataFinal = m_ate->date();
    m_logica->Codigo = m_codigo->text();
    // An empty name means that no check has succeeded yet, for example when a button is used
    // before the code box was ever left. The product is then checked here, and no chart is
    // requested if that fails.
    if (m_logica->Nome.isEmpty() && !checaProduto())
        return;
    RelatoriosProduto::GraficoSaldos(m_logica->Pedido(imprime), this);
}
