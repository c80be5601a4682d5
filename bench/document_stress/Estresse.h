#pragma once

// What the parent and the workstations of the document stress share: the scenario the parent
// writes on the server (stocks, products, attendances, the other systems' rows) and the
// documents it asks the workstations to make, the actions a workstation runs, and the lines a
// workstation prints to its parent.
//
// A workstation prints one line per event on its standard output:
//   I <action> <document>       it starts an action (a kill now lands in the middle of it)
//   A <action> <result>         it ended one: feito, recusado (a refusal, SilentAbort, or any
//                               warning or error box on the way), sem_efeito (it ended with
//                               nothing done) or erro (any other error, shown through the
//                               program's error path)
//   B <kind> <text>             a box the program showed, its line breaks as " | "
//   R                           (race mode) ready: the screen is open on the document
//   D <kind> <number>           (cria mode) a document it made; number 0 when it could not

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

namespace estresse {

// The actions, by the names the workstation is told and prints.
inline const QStringList Acoes{
    QStringLiteral("servir"),    // a ward request served into an exit (PedidosSaida::DigitaPedido)
    QStringLiteral("fechar"),    // an exit closed and billed (TCad_Saida::ActImprimirExecute)
    QStringLiteral("excluir"),   // an exit deleted (TCad_Saida::Excluir)
    QStringLiteral("devolver"),  // a return note closed (TCad_Devolve::Fechar)
    QStringLiteral("receber"),   // a transfer exit taken in (TCad_Transferencia)
    QStringLiteral("ajustar"),   // a counted adjustment processed (ProcessaAjuste)
    QStringLiteral("drenar"),    // an attendance's issues drained into its bill (DrenagemConta)
    QStringLiteral("gerarAF"),   // a quotation's orders generated (GeracaoAF)
    QStringLiteral("converter"), // a prescription part converted into an exit
    QStringLiteral("solicitar"), // a ward's request made and printed (TCad_PV)
    QStringLiteral("contar"),    // a count of three products made (TCad_Ajuste)
    QStringLiteral("excluirNota"),   // a return note deleted (TCad_Devolve::Excluir)
    QStringLiteral("excluirAjuste"), // a count deleted (TCad_Ajuste::Excluir)
};

// The process of a workstation that lost its connection or could not attach: started again.
constexpr int SaidaSemConexao = 3;

struct Cenario {
    QString zelva, fatura;  // connection strings on the server
    QString usuario, senha; // the server's login
    int farmacia = 0;       // serves requests, refuses negative balances
    int satelite = 0;       // takes the transfers in
    int ccustoAla = 0, ccustoSatelite = 0;
    QList<qint64> produtos;
    // Attendances whose exits the drain reads; their exits are left unclosed for it.
    QList<qint64> drenagem;
    // Inpatients the wards make requests for.
    QList<qint64> internados;
    int tratamento = 0; // the drained attendances' treatment
    // Every attendance the scenario made (the bill checks look at these only).
    QList<qint64> atendimentos;
    // The last key of each table before the seeds: the checks look at what came after.
    qint64 saidaAntes = 0, devolucaoAntes = 0, entradaAntes = 0, ajusteAntes = 0, pedidoAntes = 0;
    // The parent's only (not passed to the workstations): the attendances billed for every
    // product whose return notes the workstations close, and what the fixtures reuse.
    QList<qint64> devolucoes;
    int convenio = 0;
    qint64 fornecedor = 0;
    QList<qint64> kits;
    // The crash points' prescriptions: cut once and converted again, each may hold two exits,
    // the cut one's whole kits and the retry's rest; their own check judges them.
    QList<qint64> quedas;

    QString texto() const;
    static Cenario de(const QString &texto);
};

// Makes the scenario's registers and other systems' rows on demo databases just created on the
// server, and in `planos` what the workstations are to make on their screens before the runs:
// first one plan alone (the pharmacy's purchase), then one plan for each of `estacoes`
// workstations (requests, exits, return requests and notes, counts). A plan holds items
// "kind:attendance[:quantity]", comma separated, as the workstation's `cria` mode takes them.
Cenario prepara(Database &zelva, Database &fatura, int estacoes, QStringList &planos);

// One document of each action made for a race, by action name.
struct Corrida {
    QString acao;
    qint64 documento = 0;
    int estoque = 0; // the stock the racing workstations run
    int item = -1;   // the document is the one a workstation makes for this item of the plan
    qint64 desde = 0; // (a conversion tried again) exits up to this number are not its winners
};
// The races' fixture rows, and in `plano` the items of the documents the races stand on.
QList<Corrida> preparaCorridas(Database &zelva, Database &fatura, Cenario &c, QStringList &plano);

// The prescriptions the crash points stand on: "converter" (a conversion killed at its second
// exit line, inside a kit) and "excluir" (the exit converted from it deleted, killed between
// the stock database's commit and the main database's; only with `exclusao`), each a
// prescription of two kits.
QList<Corrida> preparaQuedas(Database &zelva, Database &fatura, Cenario &c, bool exclusao);

// The body of a workstation process (argument list after the program's name).
int estacao(const QStringList &argumentos);

// Every invariant, each printed with its violations; the number of violations. `caixas` are
// the boxes every workstation showed, `gfix` the validation's outcome of each database.
int confere(Database &zelva, Database &fatura, const Cenario &c, const QStringList &negativosAntes,
            const QStringList &caixas);
// The bill against the exits alone, each check named with `quando` added; the number of
// violations.
int confereConta(Database &zelva, Database &fatura, const Cenario &c, const char *quando);
// The products of the scenario's stocks with a negative balance, as "product/stock".
QStringList negativos(Database &zelva, const Cenario &c);
// Exit headers without lines made after the scenario, by number.
QSet<qint64> saidasVazias(Database &zelva, const Cenario &c);
// Box texts that read as the engine's own words, not a message of the program.
bool textoCru(const QString &texto);

} // namespace estresse
