#include "lookups/JanelaConsultaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>

#include <utility>

namespace {

class Maiusculas : public QValidator {
public:
    Maiusculas(const bool &ligado, QObject *parent) : QValidator(parent), m_ligado(ligado) {}
    State validate(QString &input, int &) const override
    {
        if (m_ligado)
            input = input.toUpper();
        return Acceptable;
    }

private:
    const bool &m_ligado;
};

QList<QPointer<JanelaConsultaWindow>> &daExecucao()
{
    static QList<QPointer<JanelaConsultaWindow>> janelas;
    return janelas;
}

} // namespace

JanelaConsultaWindow::JanelaConsultaWindow(const QString &nome, const QString &textoOk, const QString &textoFim,
                                           QWidget *parent)
    : QDialog(parent)
{
    setObjectName(nome);
    QFont fonte(QStringLiteral("Arial"), 10);
    fonte.setBold(true);
    setFont(fonte);
    const std::optional<CoresTela> cores = coresTela();

    auto *layout = new QVBoxLayout(this);
    PanelTopo = new QWidget(this);
    PanelTopo->setObjectName(QStringLiteral("PanelTopo"));
    PanelTopo->setAutoFillBackground(true);
    QPalette paleta = PanelTopo->palette();
    paleta.setColor(QPalette::Window, paraQColor(cores ? cores->titulo : TDados::corPadraoTitulo()));
    paleta.setColor(QPalette::WindowText, Qt::white);
    PanelTopo->setPalette(paleta);
    linhaTopo = new QHBoxLayout(PanelTopo);
    linhaTopo->addWidget(new QLabel(QStringLiteral("Procurar por"), PanelTopo));
    w_Busca = new QLineEdit(PanelTopo);
    w_Busca->setObjectName(QStringLiteral("w_Busca"));
    w_Busca->setValidator(new Maiusculas(m_maiusculas, w_Busca));
    w_Busca->installEventFilter(this);
    linhaTopo->addWidget(w_Busca, 1);
    layout->addWidget(PanelTopo);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }")
            .arg(paraQColor(cores ? cores->dbGridTit : TDados::corPadraoDBGridTit()).name()));
    PintaGradeZebrada(*DBGrid1);
    layout->addWidget(DBGrid1, 1);

    linhaBase = new QHBoxLayout;
    linhaBase->addStretch(1);
    BitBtn1 = new QPushButton(textoOk, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(textoFim, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    linhaBase->addWidget(BitBtn1);
    linhaBase->addWidget(BitBtn2);
    layout->addLayout(linhaBase);

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { buscaMudou(t); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(DBGrid1, &QAbstractItemView::activated, this, [this] { done(1); });
}

void JanelaConsultaWindow::registraDaExecucao(JanelaConsultaWindow *janela)
{
    daExecucao().removeAll(nullptr);
    daExecucao() << janela;
}

void JanelaConsultaWindow::descartaTodas()
{
    const QList<QPointer<JanelaConsultaWindow>> janelas = std::exchange(daExecucao(), {});
    for (const QPointer<JanelaConsultaWindow> &j : janelas)
        delete j.data();
}

QCheckBox *JanelaConsultaWindow::caixaNoTopo(const QString &texto, const QString &nome, bool marcada)
{
    auto *caixa = new QCheckBox(texto, PanelTopo);
    caixa->setObjectName(nome);
    caixa->setChecked(marcada);
    linhaTopo->addWidget(caixa);
    return caixa;
}

QToolButton *JanelaConsultaWindow::botaoLimparNoTopo()
{
    auto *botao = new QToolButton(PanelTopo);
    botao->setObjectName(QStringLiteral("SpeedButton2"));
    botao->setToolTip(QStringLiteral("Limpar Consulta"));
    botao->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    linhaTopo->addWidget(botao);
    return botao;
}

void JanelaConsultaWindow::escreveBusca(const QString &texto)
{
    w_Busca->setText(texto);
    w_Busca->end(false);
}

void JanelaConsultaWindow::setMaiusculas(bool on)
{
    m_maiusculas = on;
}

void JanelaConsultaWindow::done(int resultado)
{
    fecha();
    QDialog::done(resultado);
}

void JanelaConsultaWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_textoDaSeta.reset();
    w_Busca->setFocus();
    protege([&] { ativa(); });
}

bool JanelaConsultaWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == w_Busca && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            bool tratada = false;
            const bool cima = k->key() == Qt::Key_Up;
            protege([&] { tratada = setaNaBusca(cima); });
            if (tratada) {
                m_textoDaSeta = w_Busca->text();
                return true;
            }
        }
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        // A failed search keeps the dialog open on its error.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !protege([&] { buscaPendenteNoEnter(w_Busca->text(), m_textoDaSeta); }))
            return true;
        if (!k->text().isEmpty())
            teclaDigitada(k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ? QChar(13) : k->text().at(0));
    }
    return QDialog::eventFilter(obj, event);
}
