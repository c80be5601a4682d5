// Next and previous through 100,000 maintenance requests (one equipment line each) of 200
// sectors and 10 users, with the user filter on: the request screen's navigation
// (TCad_SolManutencao::Navega, showing each request with its lines) against the raw keyed
// selects it needs run through the data layer in the same run (the step's key under the user
// condition, the request's row and its lines, every column read). Prints the median of 5 runs
// of each and the ratio. The first argument gives another number of requests.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "integrations/TCad_SolManutencao.h"

#include <cstdlib>

namespace {

constexpr int Rodadas = 5;
constexpr int Passos = 1000;
constexpr int Usuarios = 10;

void criaSolicitacoes(Transaction &patrim, int solicitacoes)
{
    constexpr int Bloco = 20000;
    for (int inicio = 0; inicio < solicitacoes; inicio += Bloco) {
        executa(patrim, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE N INTEGER; "
                                       "BEGIN WHILE (I < %2) DO BEGIN "
                                       "INSERT INTO AGENDA (INDICE, DATA, HORA, DESCRICAO, TIPO, SETOR, PRIORIDADE, "
                                       "STATUS, AVALIACAO, USER1, DATA1) VALUES (0, CAST('2025-01-01' AS TIMESTAMP) + "
                                       "MOD(:I, 700), CAST('1899-12-30 10:00' AS TIMESTAMP), 'EQUIPAMENTO PARADO', "
                                       "'Manutenção Corretiva', 1 + MOD(:I, 200), 1, 0, '0', 1 + MOD(:I, %3), "
                                       "CAST('NOW' AS TIMESTAMP)) RETURNING INDICE INTO :N; "
                                       "INSERT INTO AGENDAPATRIM (INDICE, AGENDA, PATRIM, DESCRICAO, USER1) "
                                       "VALUES (0, :N, 1 + MOD(:I, 8), 'NAO LIGA', 1); "
                                       "I = I + 1; END END")
                                    .arg(inicio)
                                    .arg(std::min(inicio + Bloco, solicitacoes))
                                    .arg(Usuarios));
        patrim.commit();
    }
}

// One keyed select read whole: the first column of its first row (0 when none).
qint64 leChave(Query &q)
{
    qint64 chave = 0;
    bool primeira = true;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).value();
        if (primeira && !q.field(0).isNull())
            chave = q.field(0).asLargeInt();
        primeira = false;
    }
    q.close();
    return chave;
}

// The raw selects of one step from `atual`: the neighbour's key, its row and its lines.
qint64 passoCru(Transaction &tr, qint64 atual, bool adiante)
{
    Query passo(tr);
    passo.setSql(adiante ? QStringLiteral("SELECT MIN(INDICE) FROM AGENDA WHERE INDICE > :K AND USER1 = :U")
                         : QStringLiteral("SELECT MAX(INDICE) FROM AGENDA WHERE INDICE < :K AND INDICE > :L AND USER1 = :U"));
    passo.setParam(QStringLiteral("K"), atual);
    if (!adiante)
        passo.setParam(QStringLiteral("L"), atual - 1000);
    passo.setParam(QStringLiteral("U"), 1);
    const qint64 chave = leChave(passo);
    Query cabecalho(tr);
    cabecalho.setSql(QStringLiteral("select * from agenda where indice = :K and agenda.user1 = :U order by agenda.indice"));
    cabecalho.setParam(QStringLiteral("K"), chave);
    cabecalho.setParam(QStringLiteral("U"), 1);
    leChave(cabecalho);
    Query linhas(tr);
    linhas.setSql(QStringLiteral("SELECT AGENDAPATRIM.*, PATRIMONIO.NOME FROM AGENDAPATRIM INNER JOIN PATRIMONIO ON "
                                 "(PATRIMONIO.PRODUTO = AGENDAPATRIM.PATRIM) WHERE AGENDAPATRIM.AGENDA = :K "
                                 "ORDER BY AGENDAPATRIM.INDICE ASC"));
    linhas.setParam(QStringLiteral("K"), chave);
    leChave(linhas);
    return chave;
}

// Reads every column of the request and its lines as the screen shows them.
void leTela(TCad_SolManutencao &sol)
{
    for (Field *f : sol.Agenda.fields())
        f->value();
    Dataset &l = sol.AgendaPatrim;
    for (l.first(); !l.eof(); l.next())
        for (Field *f : l.fields())
            f->value();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int solicitacoes = argc > 1 ? std::atoi(argv[1]) : 100000;
    return rodaBancada([solicitacoes] {
        ProgramaDeBancada programa;
        programa.comPatrim = true;
        if (!programa.inicia())
            return 1;
        Transaction &patrim = *programa.sgbd().TransPatrim();
        executa(patrim, QStringLiteral("DELETE FROM AGENDA"));
        patrim.commit();
        criaSolicitacoes(patrim, solicitacoes);
        ContextoSistema &ctx = programa.ctx();
        ctx.VetorConfig << QStringLiteral("VisualizaManutUsuario");
        ctx.VetorConfigVal << QStringLiteral("S");

        TCad_SolManutencao sol(programa.dados());
        sol.Cria();
        if (sol.UsuarioFiltrado() != 1)
            return 1;
        std::vector<double> tela, cru;
        qint64 chegada = 0;
        for (int r = 0; r < Rodadas; ++r) {
            sol.Navega(1);
            const qint64 inicio = sol.SolicitacaoMostrada();
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < Passos; ++i) {
                sol.Navega(3);
                leTela(sol);
            }
            chegada = sol.SolicitacaoMostrada();
            for (int i = 0; i < Passos; ++i) {
                sol.Navega(2);
                leTela(sol);
            }
            tela.push_back(double(t.nsecsElapsed()) / 1e6);
            if (sol.SolicitacaoMostrada() != inicio)
                return 1;

            t.restart();
            qint64 k = inicio;
            for (int i = 0; i < Passos; ++i)
                k = passoCru(patrim, k, true);
            if (k != chegada)
                return 1;
            for (int i = 0; i < Passos; ++i)
                k = passoCru(patrim, k, false);
            cru.push_back(double(t.nsecsElapsed()) / 1e6);
            if (k != inicio)
                return 1;
        }
        const double mTela = mediana(tela);
        const double mCru = mediana(cru);
        std::printf("requests: %d of %d users, %d steps each way, raw %.1f ms, screen %.1f ms\n", solicitacoes,
                    Usuarios, Passos, mCru, mTela);
        std::printf("ratio: %.2f\n", mTela / mCru);
        return 0;
    });
}
