#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class TAuditConta;
class TDados;
class Transaction;

// "Consumo e Devolução CPS:" ("Folha de Gasto CPS:"): for one attendance every product the
// stock issued and every product that came back (the stock procedure cobrado_devolvido), with
// the cost of the latest entry, the insurer's billing price, the totals at cost and at price
// and the margin, by movement type, product class and product group with subtotals. A4
// portrait, kept for the run by the audit screen; each output reads the rows again.
//
//   TLista_Cobrado_Dev_CPS r(zelva, fatura, &dados);
//   r.Imprime(tela, [](ReportDocument d) { preview(d); });   // the audit screen's contract
class TLista_Cobrado_Dev_CPS : public Report {
public:
    TLista_Cobrado_Dev_CPS(Transaction &zelva, Transaction &fatura, TDados *dados = nullptr);

    // The procedure's rows with class and group names; line 4 filters by DATA (empty: every day).
    Dataset IBQuery1;
    static constexpr int LinhaFiltro = 4;

    // Set by the caller for each output.
    QString w_Titulo, w_cps, w_Custo;
    int Convenio = 0;
    QString Nome, Mae;
    QDate Nasc;

    // "&Imprimir Consumo" of the audit screen: positions the patient, asks "Deseja Filtrar por
    // data?", opens the rows, sets the labels and hands the laid-out document to `mostra` (the
    // preview). A failure of any step is told as "Erro: " and its text; false then.
    bool Imprime(TAuditConta &tela, const std::function<void(ReportDocument)> &mostra);
    // The steps before the layout.
    void Prepara(TAuditConta &tela);

    // One row as printed: amounts as the detail shows them.
    struct Linha {
        qint64 produto = 0;
        QString nome, tipo, classe, grupo;
        int qtd = 0;
        Decimal unitario, total, preco, totalFat;
        // Blank when there is no cost or no price to compare.
        QString margem;
        int nTipo = 0, nClasse = 0, nGrupo = 0;
    };
    // The sums of a level: rounded prices, rounded unit costs, rounded cost totals, price totals.
    struct Somas {
        Decimal preco, unitario, custo, faturado;
        void soma(const Linha &l);
    };
    // Reads the rows and the sums (run by each output; tests call it to read the figures).
    void Calcula();
    const QList<Linha> &Linhas() const { return m_lista; }
    Somas SomaTipo(int n) const { return m_tipos.value(n); }
    Somas SomaClasse(int n) const { return m_classes.value(n); }
    Somas SomaGrupo(int n) const { return m_grupos.value(n); }
    Somas SomaGeral() const { return m_geral; }

    // The margin of a level: by how much the price sum passes the cost sum, in percent ("12%",
    // the report's "12,35"); blank without a price or without a cost.
    static QString Margem(const Somas &s, bool percentual);

private:
    Transaction &m_zelva;
    Transaction &m_fatura;
    TDados *m_dados;
    QList<Linha> m_lista;
    QHash<int, Somas> m_tipos, m_classes, m_grupos;
    Somas m_geral;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
