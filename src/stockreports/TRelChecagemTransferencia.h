#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// Transfers that left a stock in a period and that no receiving stock has taken in yet (no
// entry whose EMPENHO is "TR" and the exit's code), per issuing stock, each stock on its own
// page. The author of each exit is named from the main database's users; when that database
// is not configured, or has no such user, the name stays empty.
//
// The caller sets the parameters data1 and data2 of SaidaTransf and the period labels, then
// lays it out; an empty result gives no pages.
class TRelChecagemTransferencia : public Report {
public:
    TRelChecagemTransferencia(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);
    ~TRelChecagemTransferencia() override;

    static const QStringList LinhasSaidaTransf;

    Dataset SaidaTransf;
    QString w_Titulo = QStringLiteral("Transferências Pendentes");
    QString w_DataInicial, w_DataFinal;

    // The rows of the last output, with the computed Ususario_Nome.
    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    QString nomeUsuario(const QVariant &codigo);

    Transaction &m_fatura;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
