#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

class Dataset;
class TAuditConta;
class TDados;
class Transaction;

// "Drenar Itens" of the audit screen: the net quantity of each product the stock issued to the
// loaded inpatient attendance in the screen's period (issued minus returned) becomes one bill
// line (INTER32) of the treatment the screen stands on, priced at the insurer's price of the
// line's date. Nothing is written in the stock database.
//
// Every line is priced and checked before the first is written, and the whole drain is one
// unit of work: a refused line, a declined question or a failure midway leaves the bill as it
// was. The unit claims the treatment first: while one workstation drains into it, another is
// told so and drains nothing, and a drain that follows sees every line the first posted. A
// second drain of lines the treatment already holds (same product and exit line) asks first.
//
//   DrenagemConta drenagem(tela);
//   drenagem.Executa();            // refusals, questions and messages through Prompter
class DrenagemConta {
public:
    explicit DrenagemConta(TAuditConta &tela);

    // The whole drain, from the refusals to the closing message.
    void Executa();

    // One product of the drain, in the order it was first met (exits first, then returns).
    struct Item {
        qint64 produto = 0;
        QString nome;
        Decimal saida, devolucao;
        // SAIDA2.SEQUENCIA of the product's first exit line; 0 for a product only returned.
        qint64 sequencia = 0;
        // Cost centre of that first line.
        int ccusto = 0;
        // Every exit line of the product the net counts, the first one included.
        QList<qint64> saidas;
        Decimal liquido() const { return saida - devolucao; }
    };
    struct Itens {
        QList<Item> itens;
        bool saidaAnterior = false;     // an exit dated before the treatment's start
        bool devolucaoAnterior = false; // a return dated before it
    };
    // The products of the screen's exit and return queries as they stand.
    static Itens SomaItens(Dataset &saidas, Dataset &devolucoes, const QDate &inicioTratamento);

    // The treatment that receives the lines.
    struct Tratamento {
        qint64 atendimento = 0;
        int numero = 0;
        QString nome;
        int convenio = 0;
        // The business unit lines take when their cost centre has none (0: none).
        int unidade = 0;
    };

    // One bill line as it will be posted.
    struct Linha {
        Item item;
        QDate data;
        QTime hora;
        Decimal valor;
        // Integer quantity posted; `exata` is what the stock moved times divisor or factor.
        int quantidade = 0;
        Decimal exata;
        QVariant unidade;
    };
    // Prices and checks every product with a positive net: a product the insurer's table
    // blocks, without a price, or whose quantity does not fit the bill's column refuses the
    // whole drain, naming each one. Asks about quantities with fractions (only whole units
    // are billed; a No stops, SilentAbort) and about lines the treatment already holds, naming
    // every exit line of the product already billed: a No leaves out the products any of whose
    // exit lines is billed (Puladas) and keeps the others. Runs under Reserva's claim.
    QList<Linha> Prepara(const Tratamento &t, const QList<Item> &itens, const QDate &data, const QTime &hora);
    // Claims treatment guide `guia` (INTER2NO) for the drain in the unit of work open on the
    // bill's transaction, until that unit ends: a treatment another workstation is draining
    // or editing refuses the drain.
    void Reserva(qint64 guia);
    // Posts the lines through the central data module's bill lines, all or none.
    void Grava(const QList<Linha> &linhas);
    // Claims guide `guia`, prices and checks the items and posts their lines, as one unit of
    // work: the lines posted.
    QList<Linha> Drena(qint64 guia, const Tratamento &t, const QList<Item> &itens, const QDate &data,
                       const QTime &hora);

    // The products the last Prepara left out because the user declined to bill them again.
    const QList<Linha> &Puladas() const { return m_puladas; }
    // The closing message: the treatment, the products posted and those left out.
    static QString TextoFinal(const QString &tratamento, const QList<Linha> &lancadas, const QList<Linha> &puladas);

    // The business unit of a treatment for the attendance's plan (plan 3: the treatment's,
    // else the specialty's inpatient unit).
    int UnidadeTratamento(int plano, int tratamento, const QString &especialidade);

private:
    TAuditConta &m_tela;
    TDados *m_dados;
    Transaction &m_fatura;
    QList<Linha> m_puladas;
};
