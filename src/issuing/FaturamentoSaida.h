#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class ContextoSistema;
class Dataset;
class TDados;
class Transaction;

// Posting the consumption of the exit shown to the patient's bill in the main database: the
// lines of an outpatient attendance (CPS3) with the extra items of its kits, the lines of an
// inpatient treatment (INTER32), and the completion of a surgical treatment from its balance.
// It reads the exit from the header dataset it is given, prices through the central data
// module's insurer routines, and asks the exit screen for what the user chose there through
// the callbacks below. It keeps nothing from one posting to the next.
//
// Owned by the exit screen's logic, whose header dataset and central data module it refers to.
//
//   FaturamentoSaida conta(dados, saida1, [&] { return parametros(); }, colocaUnidade);
//   conta.LancaConta();            // the exit under saida1's cursor goes to its attendance's bill
class FaturamentoSaida {
public:
    // What the screen holds when the posting needs it; asked again at each step, since the
    // screen's choices may change between two postings.
    struct Parametros {
        QString estoque;               // the running stock
        QString unidadePadrao;         // user.ini [main] unidadenegocio
        QString unidadeEscolhida;      // the business unit chosen on the screen
        bool unidadePelaAla = false;   // UnidNegALA
        bool unidadePelaEspecialidade = false; // UNEspecialidadeTratamento
        bool matMedSus = false;        // matmedCpsSUS
        bool gravaValorNaSaida = false; // GravarValordoItemNaSaida
    };
    // The business unit of a bill line by the screen's rules: `atual` the unit so far,
    // `ccustoLinha` the exit line's cost centre, `unMatMed` the billing item's unit.
    using UnidadeDaLinha =
        std::function<QVariant(const QVariant &atual, const QVariant &ccustoLinha, const QVariant &unMatMed)>;

    FaturamentoSaida(TDados &dados, Dataset &cabecalho, std::function<Parametros()> parametros,
                     UnidadeDaLinha unidadeDaLinha);

    // The bill of the exit's attendance: an inpatient treatment, or the outpatient lines and
    // the extra items of the exit's kits.
    void LancaConta();
    void LancaItensExtras();
    // The insurer's price of a product on the exit's date, with the insurer's own adjustments.
    Decimal PegaPrecoMatMed(const QString &codigo);
    // The surgical treatment's balance not yet on its bill.
    void LancaCompletaCirurgico();
    // Company type (EMPRESAS.TIPOEMPRESA).
    QString TipoEmpresa();

private:
    struct ContaPaciente;
    struct LinhaConta;
    ContaPaciente abreConta();
    void lancaAmbulatorial(ContaPaciente &c);
    void lancaInternado(ContaPaciente &c);
    bool restricaoInternado(ContaPaciente &c, qint64 produto, QString &cobrar);
    void restricaoAmbulatorial(ContaPaciente &c, qint64 produto, QString &cobrar);
    QVariant unidadeLinha(ContaPaciente &c, const QVariant &ccustoLinha, const QVariant &unMatMed);
    void gravaLinhaConta(LinhaConta linha);
    Decimal precoDaLinha(const ContaPaciente &c, qint64 produto, const QDate &data);
    Transaction &transFatura() const;
    Transaction &transZelva() const;
    int usuario() const;

    TDados &m_dados;
    ContextoSistema &m_ctx;
    Dataset &m_cabecalho;
    std::function<Parametros()> m_parametros;
    UnidadeDaLinha m_unidadeDaLinha;
};
