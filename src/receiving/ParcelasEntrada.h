#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Transaction;

// The entry's instalments (ENTRA3) and the apportionment of its value over natures of
// operation and cost centres (ENTRA4): their rows, the defaults a new row starts with, the
// checks of their fields and the copy of the instalments into the apportionment. It reads the
// header shown and never changes it; the screen joins the rows to the header, guards them and
// shows the header again after each saved row. Lives as long as the screen whose datasets'
// parent `dono` is.
//
//   ParcelasEntrada parcelas(tr, entrada.Entra1, {[&] { return entrada.NumeroAtual(); }, estoque}, &entrada);
//   parcelas.Entra3.setMaster(&entrada.Entra1);
//   parcelas.Entra3.append();   // VALOR: the net total for the first instalment
class ParcelasEntrada {
public:
    // What the rows read of the screen when they need it: the entry shown (or the number a new
    // one expects) and a column of the running stock's row.
    struct Tela {
        std::function<qint64()> numero;
        std::function<QVariant(const QString &coluna)> estoque;
    };

    ParcelasEntrada(Transaction &tr, const Dataset &cabecalho, Tela tela, QObject *dono);
    ParcelasEntrada(const ParcelasEntrada &) = delete;
    ParcelasEntrada &operator=(const ParcelasEntrada &) = delete;

    Dataset Entra3;
    Dataset Entra4;

    // The value a new instalment starts with: the net total (4 places) for the entry's first
    // one, nothing for later ones.
    std::optional<Decimal> ValorNovaParcela() const;
    // A changed due or forecast date earlier than the invoice date: a warning; the date stays.
    void Entra3VENCIMENTOValidate(const QDate &vencimento) const;
    void Entra3PREVISAOValidate(const QDate &previsao) const;
    // Leaving the due date of a new instalment without forecast: the forecast takes the due
    // date and the value what the instalments still do not cover.
    struct ParcelaNova {
        QDate previsao;
        Decimal valor;
    };
    ParcelaNova ParcelaPeloVencimento(const QDate &vencimento) const;
    // The defaults of a new apportionment row.
    struct Rateio {
        std::optional<qint64> custos, depto;
        Decimal valor;
    };
    Rateio NovoRateio() const;
    // The nature of operation / department names, empty when the code is unknown.
    QString NomeCustos(qint64 custos) const;
    QString NomeDepto(qint64 depto) const;
    // The entry's instalments (or, where the company splits by nature of operation, its lines
    // summed by their products' one) become apportionment rows, all of them or none.
    void CopiarParaCCustos();

    // The finance database's transaction; none where this installation keeps no finance
    // database (the names and codes it holds are then unknown).
    static Transaction *transFinanceiro();

private:
    void montaEntra3(QObject *dono);
    void montaEntra4(QObject *dono);
    // A_NOME of CUSTOS or DEPARTAMENTO in the finance database; nullopt when there is no row.
    std::optional<QString> nomeFinanceiro(const QString &tabela, const QString &chave, qint64 codigo) const;

    Transaction &m_tr;
    const Dataset &m_cabecalho;
    Tela m_tela;
};
