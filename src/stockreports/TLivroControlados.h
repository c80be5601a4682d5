#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QHash>
#include <QStringList>

#include <functional>

class TDados;
class Transaction;

// The controlled-drugs book (and the antineoplastic, antibiotic and high-vigilance registers
// printed the same way): per product of the filter line, the balance before the period, every
// entry, exit and return of the period with its source or consumer, document, lot and expiry,
// the running balance and the product's entries, exits and losses totals. A4 landscape.
//
// The dialog sets the period labels, the options, the title, line 2 of `Produtos`, x_Estoque
// and CentroCusto before an output; each output reads every movement again (patient names
// once per attendance). One instance for the run, kept by its dialog.
//
//   livro.w_DataInicial = "01/03/2026"; livro.w_DataFinal = "31/03/2026";
//   livro.Produtos.selectSql()[2] = "WHERE Produtos.CONTROLADO = 'S'";
//   ReportDocument doc = livro.prepare();
class TLivroControlados : public Report {
public:
    TLivroControlados(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);

    // NUMERO, A_NOME, PSALDOANT, TIPOMC; line 2 is the filter line, line 3 the order.
    Dataset Produtos;
    // The union of the entry, exit and return lines of one product (:NUMERO); lines 3, 7 and
    // 12 are the filter lines set at each output.
    QStringList CCMU_AGORA;
    static const QStringList LinhasProdutos;
    static const QStringList LinhasMovimentos;

    // The stock the book reads, "0" for every stock; the page header names it.
    QString x_Estoque = QStringLiteral("0");
    bool x_PulaPagina = false;
    bool x_SemMovimento = false;
    QString xLoteValidade;
    QString w_DataInicial, w_DataFinal;
    QString w_Titulo;
    // The cost centre that restricts the movements; 0 or less for none.
    int CentroCusto = 0;

    // The lot suffix of a movement line: ", Lt: " lot and ", Valido:" expiry (dd/MM/yy).
    static QString SufixoLote(const QString &lote, const QDate &validade);
    // The three movement filter lines (3, 7, 12) for the period, the stock and the cost centre.
    static QStringList LinhasFiltro(const QDate &inicio, const QDate &fim, const QString &estoque, int centroCusto);

    // The rows of the last output, one per movement line (or one empty line of a product
    // printed without movement).
    const MemoryRowSource &linhas() const { return m_linhas; }
    // Patient look-ups of the last output.
    int consultasPaciente() const { return m_consultasPaciente; }

private:
    void monta();
    void calcula();
    Decimal saldoAnterior(int produto, const QDate &inicio, const QDate &fim);
    QString nomePaciente(int atendimento);

    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    QHash<int, QString> m_pacientes;
    int m_consultasPaciente = 0;
};
