#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>

#include <functional>

class TDados;
class Transaction;
struct PedidoProduto;

// The movement ledger of one product, or of every product a class filter selects, for a
// period and a stock: the rows of the stock database's CARDEX procedure in date order, a page
// per product, each row with its quantity in the column of its kind, the running balance
// (restarting at each product, red below zero), the patient, the user and, for exits, the user
// who collected the goods; the product's sums at its end.
//
// One instance serves the whole run (the product lookup, the product register and the report
// filter share it). A caller closes `Produtos`, sets its parameters PRODUTO (a condition over
// PRODUTOS), DATA1, DATA2 (texts "dd/mm/yyyy") and ESTOQUE and the captions, then prepares the
// document; Abre() does all of that for one product. The names of patients, users, collectors
// and the invoice numbers are read once per distinct key at each output.
//
//   TRelRazao &razao = ...;
//   if (razao.Abre(QStringLiteral("12"), d1, d2, estoque))
//       ReportPreviewWindow::preview(razao.prepare(), this);
class TRelRazao : public Report {
public:
    TRelRazao(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);

    // Query lines as stored: 0 the select over CARDEX, 1 and 2 the joins, 3 the row filter,
    // 4 the order.
    Dataset Produtos;
    static const QString Linha3Padrao;

    // One product's ledger for the product screens: refuses (with a message, reading nothing)
    // a code that is not a number or a period that ends before it starts; then sets the
    // parameters, the title "Razão de Produtos Estoque " and the stock, and the period captions.
    bool Abre(const QString &produto, const QDate &data1, const QDate &data2, int estoque);
    // The same for a condition over PRODUTOS built by a filter dialog, with its own title.
    void AbreFiltro(const QString &filtro, const QDate &data1, const QDate &data2, int estoque,
                    const QString &titulo);

    // The medication-control listing: around `saida` (the output), the user column shows the
    // entry's invoice number under "Nº Nota" and, with `soPacientes`, only movements with a
    // patient account print, without entries and balances. The full layout is put back when
    // `saida` returns or throws, so the next caller never inherits the mode.
    void ControleMedicacoes(bool soPacientes, const std::function<void()> &saida);

    // The stock's CASADECIMAL, read at each output from the shared stock dataset when there is
    // one; tests and callers without it may set it.
    std::function<QString()> casaDecimal;

    // The rows of the last output, with the computed columns (ENTRADA, SAIDA, DEVOLUCAO,
    // SALDO, NOMETIPO, NUMERONOTA, SALDOACUM, PACIENTE, NOMEUSUARIO, RETIROU).
    const MemoryRowSource &linhas() const { return m_linhas; }

    static QString NomeTipoEntrada(const QString &tipomov);

private:
    void preparaLinhas();
    void aplicaFormatos();
    void mostraLayoutCompleto();
    void colunaUsuario(bool numeroNota);

    Transaction &m_trFatura;
    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    // The closing balance of each product, for the colour of its footer.
    QHash<qint64, Decimal> m_saldoFinal;
    qint64 m_produtoAtual = 0;
    QString m_formatosGuardados;
};
