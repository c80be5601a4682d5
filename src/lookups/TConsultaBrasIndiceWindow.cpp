/*
 * Builds the search panel and grid around a TConsultaBrasIndice object and routes events between
 * them. A text change in one of the boxes sends all three texts to the logic object, whose timer
 * later runs the search on Query1, the dataset the grid displays. Timer ticks and the close step
 * pass through protege instead of calling the logic directly. The window owns the logic object,
 * starts its work in ativada() and stops its timer on destruction.
 */
#include "lookups/TConsultaBrasIndiceWindow.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <iterator>

TConsultaBrasIndiceWindow::TConsultaBrasIndiceWindow(QWidget *parent)
    : TConsultaBrasIndiceWindow(std::make_unique<TConsultaBrasIndice>(faturaDaExecucao()), parent)
{
}

TConsultaBrasIndiceWindow::TConsultaBrasIndiceWindow(std::unique_ptr<TConsultaBrasIndice> logica, QWidget *parent)
    : JanelaGuiaPreco(parent), m_logica(std::move(logica))
{
    setObjectName(QStringLiteral("TConsultaBrasIndice"));
    setWindowTitle(QStringLiteral("Consulta ao BrasIndice"));
    // The colours are optional; without them the panel and the grid header fall back to the TDados
    // defaults.
    const std::optional<CoresTela> cores = coresTela();

    auto *layout = new QVBoxLayout(this);
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("PanelTopo"));
    painel->setAutoFillBackground(true);
    QPalette paleta = painel->palette();
    paleta.setColor(QPalette::Window, paraQColor(cores ? cores->titulo : TDados::corPadraoTitulo()));
    paleta.setColor(QPalette::WindowText, Qt::white);
    painel->setPalette(paleta);
    auto *topo = new QHBoxLayout(painel);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar por ..."), painel));
    // Captures the panel and its layout by reference, so it may be used only inside this
    // constructor. The last argument is the stretch factor: the two text boxes get three times the
    // share of the code box.
    auto caixa = [&](const QString &rotulo, const char *nome, int esticar) {
        topo->addWidget(new QLabel(rotulo, painel));
        auto *e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        topo->addWidget(e, esticar);
        // Typed in capitals, as the guide is written.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText moves the cursor to the end, so the position is saved and restored to allow
            // editing mid-text. It does not emit textEdited, so this handler does not call itself,
            // but textChanged still fires with the capitals.
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
        return e;
    };
    w_Item = caixa(QStringLiteral("Item"), "w_Item", 3);
    w_Apresentacao = caixa(QStringLiteral("Apresentação"), "w_Apresentacao", 3);
    w_TussTiss = caixa(QStringLiteral("TUSS/TISS"), "w_TussTiss", 1);
    layout->addWidget(painel);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; }")
            .arg(paraQColor(cores ? cores->dbGridTit : TDados::corPadraoDBGridTit()).name()));
    PintaGradeZebrada(*DBGrid1);
    DBGrid1->setColumns({QStringLiteral("ITEM"), QStringLiteral("APRESENTACAO"), QStringLiteral("LABORATORIO"),
                         QStringLiteral("QTDE_FRACIONAMENTO"), QStringLiteral("PRECO"), QStringLiteral("PRECO_FRACAO"),
                         QStringLiteral("PMC_PFB"), QStringLiteral("EDICAO"), QStringLiteral("TISS"),
                         QStringLiteral("TUSS")});
    DBGrid1->setDataset(&m_logica->Query1);
    // Widths match the columns set above by position, so both lists must be changed together.
    const int larguras[] = {200, 260, 110, 130, 70, 70, 70, 60, 90, 90};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    layout->addWidget(DBGrid1, 1);

    TConsultaBrasIndice &l = *m_logica;
    // Drops the timer's connections to the logic object before adding the one below; a direct one
    // left in place would run ticks outside protege.
    l.Timer1.disconnect(&l);
    connect(&l.Timer1, &QTimer::timeout, this, [this] { protege([&] { m_logica->Timer1Timer(); }); });
    // textChanged also reports text set by code, so the capitalised text reaches the logic. All
    // three texts go together because w_NomeChange replaces the whole set.
    for (QLineEdit *e : {w_Item, w_Apresentacao, w_TussTiss})
        connect(e, &QLineEdit::textChanged, this, [this] {
            m_logica->w_NomeChange(w_Item->text(), w_Apresentacao->text(), w_TussTiss->text());
        });
}

TConsultaBrasIndiceWindow::~TConsultaBrasIndiceWindow()
{
    // Ticks must end before the members they use are destroyed.
    m_logica->Timer1.stop();
}

void TConsultaBrasIndiceWindow::ativada()
{
    m_logica->FormActivate();
    w_Item->setFocus();
}

void TConsultaBrasIndiceWindow::closeEvent(QCloseEvent *event)
{
    protege([&] { m_logica->FormCloseQuery(); });
    JanelaGuiaPreco::closeEvent(event);
}
