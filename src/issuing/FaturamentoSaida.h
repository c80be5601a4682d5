#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>


struct CabecalhoGuardado;
class ContextoSistema;
class Dataset;
class TDados;
class Transaction;

// Posting the consumption of the exit shown to the patient's bill in the main database: the
// lines of an outpatient attendance (CPS3) with the extra items of its kits, the lines of an
// inpatient treatment (INTER32), and the completion of a surgical treatment from its balance.
// It reads the exit from the header dataset it is given, prices through the central data
// module's insurer routines, and reads what the user chose on the exit screen from the fields
// it is pointed at. It keeps nothing from one posting to the next.
//
// Owned by the exit screen's logic, whose header dataset, central data module and fields it
// refers to.
//
//   FaturamentoSaida conta(dados, saida1, {estoque, unidadePadrao, unidade, listaVisivel, ...});
//   conta.LancaConta();            // the exit under saida1's cursor goes to its attendance's bill
// The stored exit header the exit's guards read and claim (SAIDA1 by CODSAIDA).
const CabecalhoGuardado &SaidaGuardada();
// How long a closing's claim on its exit waits for another closing's, held while one bill line
// is written.
constexpr int EsperaPelaOutraLinha = 5000;

class FaturamentoSaida {
public:
    // What the screen holds when the posting needs it: the screen's own fields, read at each
    // step, since the user's choices may change between two postings.
    struct Escolhas {
        const QString &estoque;                  // the running stock
        const QString &unidadePadrao;            // user.ini [main] unidadenegocio
        const QString &unidadeEscolhida;         // the business unit chosen on the screen
        const bool &listaUnidadeVisivel;         // the screen shows the business-unit list
        const QString &unidadePelaAla;           // UnidNegALA
        const QString &unidadePelaEspecialidade; // UNEspecialidadeTratamento
        const QString &matMedSus;                // matmedCpsSUS
        const QString &gravaValorNaSaida;        // GravarValordoItemNaSaida
    };

    FaturamentoSaida(TDados &dados, Dataset &cabecalho, const Escolhas &escolhas);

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
    // The business unit of a patient's bill line made from an exit line: `atual` is the bill
    // line's unit so far, `ccustoLinha` the exit line's cost centre, `unMatMed` the billing
    // item's unit (MATMED.UN). Returns the unit the bill line takes. With the unit taken by
    // ward and by specialty, the one the screen found for the attendance.
    QVariant ColocaUnNegocio(const QVariant &atual, const QVariant &ccustoLinha, const QVariant &unMatMed);
    // Whether the unit by ward and by specialty is asked for and the screen holds none yet
    // (the attendance's rules are what find one).
    bool FaltaUnidadeDoAtendimento() const;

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
    Escolhas m_escolhas;
};
