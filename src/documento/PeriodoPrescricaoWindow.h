#pragma once

#include <QDate>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QWidget;

// What the prescription-list tabs of the exit and request screens share: the period
// " Intervalo de Data " (its interval list sets both dates) and the buttons "&Processar
// Consulta", "&Imprimir Prescrição" and its "Direto p/ Impressora" box. Each screen places them
// among its own filters; the widgets are made in the order the tab key walks them.
//
//   PeriodoPrescricaoWindow p(aba, "w_Intervalo", de, ate, false);
//   ... the screen's filters ...
//   p.CriaBotoes("CheckBox5", [&l](bool direto) { l.w_ImprimeClick(direto); });
struct PeriodoPrescricaoWindow {
    // The interval list named `nomeIntervalo` and the period group with its dates w_Inicio and
    // w_Fim. With `intervaloNoGrupo` the list stands in the group above the dates; otherwise the
    // caller places it.
    PeriodoPrescricaoWindow(QWidget *aba, const char *nomeIntervalo, const QDate &de, const QDate &ate,
                            bool intervaloNoGrupo);

    // The process and print buttons and the direct-to-printer box `nomeDireto`; the print button
    // hands `imprime` the box's state. The caller connects "&Processar Consulta" to its filter.
    void CriaBotoes(const char *nomeDireto, std::function<void(bool direto)> imprime);

    QWidget *aba;
    QComboBox *intervalo = nullptr;
    QGroupBox *periodo = nullptr;
    QDateEdit *inicio = nullptr, *fim = nullptr;
    QPushButton *processa = nullptr, *imprime = nullptr;
    QCheckBox *direto = nullptr;
};
