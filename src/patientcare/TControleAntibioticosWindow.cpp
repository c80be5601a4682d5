/*
 * Builds the window around a TControleAntibioticos that it owns: a bar of buttons, the
 * direct-print box and a grid bound to the logic's dataset. Clicks and activation both go through
 * protege before they reach the logic. The logic knows nothing of widgets; it gives finished
 * documents back through the Saida callback set here.
 */
#include "patientcare/TControleAntibioticosWindow.h"

#include "patientcare/TControleAntibioticos.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AparenciaPrograma.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TControleAntibioticosWindow::TControleAntibioticosWindow(QWidget *parent) : QWidget(parent)
{
    m_logica = std::make_unique<TControleAntibioticos>();
    // Capturing `this` is sound because the window owns m_logica, and the callback with it.
    m_logica->Saida = [this](const ReportDocument &documento, bool direto) {
        ReportPreviewWindow::previewOrPrint(documento, direto, this);
    };
    setWindowTitle(QStringLiteral("Controle de Antibióticos"));

    auto *barra = new QHBoxLayout;
    // Each button gets a pointer to a method without arguments. The slot captures `acao` by value,
    // since this lambda's parameters are gone by the time of a click.
    const auto botao = [&](const char *nome, const QString &dica, void (TControleAntibioticos::*acao)()) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        barra->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, acao] { protege([this, acao] { ((*m_logica).*acao)(); }); });
        return b;
    };
    QPushButton *primeiro = botao("Primeiro", QStringLiteral("Primeiro"), &TControleAntibioticos::Primeiro);
    QPushButton *anterior = botao("Anterior", QStringLiteral("Anterior"), &TControleAntibioticos::Anterior);
    QPushButton *proximo = botao("Proximo", QStringLiteral("Próximo"), &TControleAntibioticos::Proximo);
    QPushButton *ultimo = botao("Ultimo", QStringLiteral("Último"), &TControleAntibioticos::Ultimo);
    CarregaFigurasBotoes(primeiro, anterior, proximo, ultimo, nullptr, nullptr, nullptr, nullptr, nullptr);
    QPushButton *imprime = botao("Imprime", QStringLiteral("Imprimir a solicitação"), &TControleAntibioticos::ImprimeClick);
    imprime->setIcon(ExisteFigura(QStringLiteral("Print1.bmp"))
                         ? QIcon(CaminhoFigura(QStringLiteral("Print1.bmp")))
                         : figuraDoTema(QStringLiteral("document-print"), QStyle::SP_FileIcon));
    m_direto = new QCheckBox(QStringLiteral("Direto p/ Impressora"), this);
    m_direto->setObjectName(QStringLiteral("DiretoImpressora"));
    barra->addWidget(m_direto);
    barra->addStretch();
    // The box and DiretoImpressora both start false, so copying the changes alone keeps them
    // equal.
    connect(m_direto, &QCheckBox::toggled, this, [this](bool marcado) { m_logica->DiretoImpressora = marcado; });

    m_grade = new DBGrid(this);
    m_grade->setReadOnly(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList colunas{QStringLiteral("INDICE"), QStringLiteral("CPS"), QStringLiteral("PRESCRICAO"),
                        QStringLiteral("DATA"), QStringLiteral("NOMEPAC")};
    // Four columns for each of five drugs come first, and the date pairs follow in their own loop.
    // With the five leading columns that makes 5 + 20 + 10 = 35.
    for (int i = 1; i <= 5; ++i)
        for (const char *c : {"ANTIMICROBIANO", "DOSEDIARIA", "VIA", "TEMPO"})
            colunas << QString::fromLatin1(c) + QString::number(i);
    for (int i = 1; i <= 5; ++i)
        colunas << QStringLiteral("INICIO") + QString::number(i) << QStringLiteral("FINAL") + QString::number(i);
    m_grade->setColumns(colunas);
    // The dataset is bound while still closed; the first Show or WindowActivate event opens it.
    m_grade->setDataset(&m_logica->Solicitacoes);
    PintaGradeZebrada(*m_grade);
    PintaTituloGrade(*m_grade);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(m_grade, 1);
}

// TControleAntibioticos is complete here, as the unique_ptr's deletion requires.
TControleAntibioticosWindow::~TControleAntibioticosWindow() = default;

bool TControleAntibioticosWindow::event(QEvent *e)
{
    // Opening the window can deliver both events, and returning to it delivers WindowActivate
    // again, so FormActivate must stay repeatable. The list is reloaded before QWidget handles the
    // event.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        protege([this] { m_logica->FormActivate(); });
    return QWidget::event(e);
}
