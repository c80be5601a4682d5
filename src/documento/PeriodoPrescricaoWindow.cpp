/*
 * Builds the widgets in two steps, so that a screen can create its own filters between them. The
 * constructor makes the interval list and the dates, and links them so that a chosen interval
 * rewrites both dates; CriaBotoes then adds the buttons and the printer box. The widgets are
 * children of the tab or of the period group, which delete them as Qt parents do.
 */
#include "documento/PeriodoPrescricaoWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PeriodoPrescricaoWindow::PeriodoPrescricaoWindow(QWidget *aba_, const char *nomeIntervalo, const QDate &de,
                                                 const QDate &ate, bool intervaloNoGrupo)
    : aba(aba_)
{
    intervalo = new QComboBox(aba);
    intervalo->setObjectName(QLatin1String(nomeIntervalo));
    intervalo->addItems(TextosIntervalo());
    // With nothing selected, the dates stay those the caller gave until the user picks an
    // interval.
    intervalo->setCurrentIndex(-1);
    periodo = new QGroupBox(QStringLiteral(" Intervalo de Data "), aba);
    const auto data = [this](const QDate &d, const char *nome) {
        auto *e = new QDateEdit(d, periodo);
        e->setObjectName(QLatin1String(nome));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return e;
    };
    inicio = data(de, "w_Inicio");
    fim = data(ate, "w_Fim");
    auto *datas = new QHBoxLayout;
    datas->addWidget(inicio);
    datas->addWidget(new QLabel(QStringLiteral("a"), periodo));
    datas->addWidget(fim);
    // The layout makes the list a child of the group; in the other case it stays a child of the
    // tab.
    if (intervaloNoGrupo) {
        auto *lp = new QVBoxLayout(periodo);
        lp->addWidget(intervalo);
        lp->addLayout(datas);
    } else {
        periodo->setLayout(datas);
    }
    // activated fires only on the user's choice, even of the same entry again, so setting the
    // index from code leaves the dates alone.
    QObject::connect(intervalo, &QComboBox::activated, periodo, [this](int i) {
        inicio->setDate(DataInicialIntervalo(i));
        fim->setDate(DataFinalIntervalo(i));
    });
}

void PeriodoPrescricaoWindow::CriaBotoes(const char *nomeDireto, std::function<void(bool direto)> aoImprimir)
{
    processa = new QPushButton(QStringLiteral("&Processar Consulta"), aba);
    processa->setObjectName(QStringLiteral("w_Processa"));
    imprime = new QPushButton(QStringLiteral("&Imprimir Prescrição"), aba);
    imprime->setObjectName(QStringLiteral("w_Imprime"));
    direto = new QCheckBox(aba);
    direto->setObjectName(QLatin1String(nomeDireto));
    direto->setToolTip(QStringLiteral("Direto p/ Impressora"));
    // The box is read at the click, not when the button is made, so the callback gets its current
    // state.
    QObject::connect(imprime, &QPushButton::clicked, imprime, [caixa = direto, aoImprimir = std::move(aoImprimir)] {
        ::protege([&] { aoImprimir(caixa->isChecked()); });
    });
}
