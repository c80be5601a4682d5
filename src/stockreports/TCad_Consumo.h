#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FaixaFiltro;
class FiltroRelatorio;
class TDados;
class TRelatorioResultado;
class TTabFiltroZelva;

// "Calculo de Consumo": for a period and a range of cost centres, sets what the stock issued
// and got back against what was charged (and not charged) on the patient accounts of the
// main database, product by product, and keeps one row per product in RESUMO, which every
// workstation shares. The grid shows those rows with the consumption cost and the result,
// the tab "Faturado" the billing lines behind the current product, and the report
// TRelatorioResultado prints them.
//
// Products of the class grouping "99999999" are left out of the calculation, the grid and the
// report. The calculation writes a row only when one of its figures changed, each row
// committed on its own, so a stop leaves the rows written before it stored.
//
// One instance for the run, owned by its window; the period and the range live in the
// FiltroRelatorio it holds (presets, range picker and its activation).
//
//   TCad_Consumo c(dados, tabFiltroZelva);
//   c.FormActivate();
//   c.CalculoConsumoClick();          // asks "Calcular Estoque", then stores the rows
class TCad_Consumo : public QObject {
    Q_OBJECT
public:
    TCad_Consumo(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    ~TCad_Consumo() override;

    static inline const QString Agrupamento = QStringLiteral("99999999");

    // The period " Intervalo de Data " (first day of the month to today) and the range
    // " Centro de Custo"; the window shows and changes them there.
    FiltroRelatorio &Filtro() const { return *m_filtro; }
    FaixaFiltro &Custos() const;

    // The kinds of attendance whose accounts count.
    bool Ambulatorio = false;
    bool Emergencia = true;
    bool Internamento = false;

    // The condition on the attendance kind of the charged account lines: kind 1, kind 2, both
    // or, with neither, no condition and no account line read at all.
    static QString LinhaAtendimento(bool ambulatorio, bool emergencia);

    // ---- product grid "Lista de Produtos"
    Dataset Resumo;
    // The grid's query lines: select, from, joins, filter, order, direction.
    QStringList LinhasResumo;
    // Each activation: the range back to its full extent and the grid read again.
    void FormActivate();
    // A click on a column title of the grid while it browses: the direction flips, and a
    // stored column (or the name) becomes the order.
    void TituloClick(const QString &campo);
    void AbreResumo();

    // ---- the calculation
    void CalculoConsumoClick();
    // "Inicio:" and "Fim:" of the last calculation, and its progress.
    QString Inicio = QStringLiteral("00:00:00");
    QString Fim = QStringLiteral("00:00:00");
    int Posicao = 0;
    int Maximo = 0;
    // Rows inserted or updated by the last calculation.
    int Gravados = 0;
    // Called after each product (the window repaints and advances its bar).
    std::function<void()> progresso;
    // The workstation's clock; tests fix it.
    std::function<QTime()> Agora;

    // The figures of one product, as the calculation stores them.
    struct Figuras {
        Decimal faturado, naoCobrado, consumo, devolucao, ultCompra, valorFaturado;
        friend bool operator==(const Figuras &, const Figuras &) = default;
    };

    // ---- tab "Faturado"
    Dataset Pacientes;
    Dataset Pacientes1;
    // The argument of CPS for each inner tab: the period's dates written by the program
    // ("mm/dd/yyyy") and the product as a whole number, nothing else.
    static QString ArgumentoAtendimentos(const QDate &inicio, const QDate &fim);
    static QString ArgumentoInternamento(int produto, const QDate &inicio, const QDate &fim);
    // Turning to "Faturado" with inner tab `aba` showing (0 "Emergência/Ambulatório",
    // 1 "Internamento"): that tab's lines of the grid's product; on the first tab the totals
    // of the charged lines too.
    void FaturadoShow(int aba);
    // Turning between the inner tabs: the lines only.
    void AbaFaturadoChange(int aba);
    QString QuantTotal = QStringLiteral("0");
    QString ValorTotal = QStringLiteral("0,00");

    // ---- "Imprimir Relatório de Consumo": the stored rows under the period and range shown.
    TRelatorioResultado &Relatorio();
    void ImprimirClick();

    // Money and prices to two decimals, half to even.
    static Decimal Arredonda2(const Decimal &v);

signals:
    void alterado();

private:
    void montaResumo();
    void montaPacientes();
    int produtoAtual() const;
    void abreFaturado(int aba);

    TDados &m_dados;
    std::unique_ptr<FiltroRelatorio> m_filtro;
    std::unique_ptr<TRelatorioResultado> m_relatorio;
};
