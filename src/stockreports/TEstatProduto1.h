#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <array>
#include <functional>
#include <map>

class TDados;
class Transaction;

// "Estatistica de Saída de Produtos (Consumo)" (landscape): for each product of a class
// range, its exits less its returns month by month over one calendar year, in quantity or in
// value at the last purchase price, with the year's total, the balance now and a monthly
// average, by class and product group, each group closed by its item count and monthly
// totals. Exits and returns come from SAIDASANO2 and DEVOLVEANO1. The yearly statistics
// filter writes line 2 of `Produtos` and the parameters before each output. Kept for the run.
class TEstatProduto1 : public Report {
public:
    explicit TEstatProduto1(Transaction &trZelva, TDados *dados = nullptr);

    Dataset Produtos;
    Query Consumo, Consumo1;
    QString x_Classe1, x_Classe2, x_Ano;
    bool EmValor = false;
    // Only products with a month that is not 0.
    bool SoComMovimento = true;
    bool CodigoPublico = false;
    int Estoque1 = 0, Estoque2 = 0;
    // The workstation's date (the average of the current year); tests fix it.
    std::function<QDate()> Hoje;

    using Meses = std::array<Decimal, 12>;
    // One product's months and total: exits set their month, returns are taken off their
    // month and off the total alike; a month out of 1..11 counts as December.
    static void Acumula(Meses &meses, Decimal &total, int mes, const Decimal &qtde);
    // The average: the total over 12 for a past or future year, over the current month's
    // number in the current year; in value, always over 12.
    static Decimal Media(const Decimal &total, int ano, const QDate &hoje, bool emValor);

    void Calcula();
    const MemoryRowSource &linhas() const { return m_linhas; }

    struct TotaisGrupo {
        int itens = 0;
        Meses meses{};
    };
    // The groups' totals, by class and group.
    const std::map<std::pair<qlonglong, qlonglong>, TotaisGrupo> &totais() const { return m_totais; }

private:
    Query m_saldo;
    MemoryRowSource m_linhas;
    std::map<std::pair<qlonglong, qlonglong>, TotaisGrupo> m_totais;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;
};
