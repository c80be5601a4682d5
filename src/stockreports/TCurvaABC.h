#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDados;
class Transaction;

// The ABC curve: the products that left a stock in a period (or its balance, for the balance
// curve), largest first, each with its share of the total, the running share and the class
// the running share gives against the cut-offs of CLASSEABC (80 and 15 when the table has no
// row). Split curves ("C" by cost centre, "T" by class) restart the running share per group
// and end with a summary of the groups' values.
//
// The caller closes Produtos, sets its order line (2) and its twelve parameters, the captions,
// opens it, fills Total (and, for split curves, ListaGrupo and TotalGrupo pair by pair, the
// groups' rows arriving together), sets Armazenar and lays it out. With Armazenar "SIM" an
// unsplit curve replaces the stored classes of its scope (PRODUTOS for all stocks, PRODSTOK of
// the stock) in one transaction; a split curve stores nothing, because a product may sit in
// several of its groups with different classes.
class TCurvaABC : public Report {
public:
    TCurvaABC(Transaction &TransZelva, TDados *dados = nullptr);
    ~TCurvaABC();

    Dataset Produtos;

    // ---- the caller's settings
    Decimal Total;
    // TotalGrupo's texts are Decimal::toString()'s.
    QStringList ListaGrupo, TotalGrupo;
    QString Armazenar;
    int x_zebra = 0;
    QString w_Titulo = QStringLiteral("Curva ABC");
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;

    // ---- set by the report at each run
    Decimal ValorA = 80, ValorB = 15;
    Decimal PorcentagemTotal;
    // The summary memo: the legend and, for split curves, the group summary.
    QStringList QRLabel7;
    // Class updates the last storing run could not write.
    int FalhasArmazenamento = 0;

    // Today, for the balance curve's stamp; tests replace it.
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

    // The rows of the last run as printed.
    const MemoryRowSource &linhas() const { return m_linhas; }

    // The class of a running share in percent against the cut-offs (the share rounded to one
    // decimal and the cut-offs to two, a tie going to the even neighbour).
    static QChar Classe(Decimal porcentagemTotal, Decimal valorA, Decimal valorB);
    // What a run computes before its layout: the cut-offs and legend, the rows with their
    // shares and classes and, with Armazenar "SIM", the stored classes.
    void Calcula();
    // "Valor" or "Qtde" as the measure column's heading: the value column shows VALOR or QUANTIDADE.
    void MedidaPorValor(bool valor);

private:
    void montaLayout();
    void leClasses();
    void preparaLinhas();
    void armazena();
    QString curva();

    MemoryRowSource m_linhas;
    TDados *m_dados;
    bool m_porValor = true;
    MobiliaRelatorio m_mobilia;
};
