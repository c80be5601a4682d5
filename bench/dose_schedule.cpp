// The dose schedule over 500,000 scheduled doses (25,000 one-day prescriptions of 10 lines, two
// doses each, over 100 days around today) in the main database of the demo: the exit screen's
// schedule query for today with every window ticked (AprazamentoPrescricao, the dispensed state
// of each dose included), every column of every row read as the grid shows it, against the same
// select with the same parameters run raw through the data layer in the same run. Prints the
// median of 5 runs of each and the ratio. The first argument gives another number of doses.

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/AprazamentoPrescricao.h"


#include <cstdlib>

namespace {

constexpr int Rodadas = 5;
constexpr int Linhas = 10;
constexpr int DosesPorLinha = 2;
constexpr int Dias = 100;

void criaDoses(Transaction &fatura, int doses)
{
    const int prescricoes = std::max(1, doses / (Linhas * DosesPorLinha));
    const int porDia = std::max(1, prescricoes / Dias);
    const qint64 cps = valor(fatura, QStringLiteral("SELECT MIN(CODIGOCPS) FROM CPS1"));
    const qint64 atendimentos = valor(fatura, QStringLiteral("SELECT COUNT(*) FROM CPS1"));
    const qint64 kit = valor(fatura, QStringLiteral("SELECT COALESCE(MIN(PACOTE), 0) FROM PACOTE1"));
    const QDate inicio = QDate::currentDate().addDays(-Dias / 2);
    constexpr int Bloco = 1000;
    for (int de = 0; de < prescricoes; de += Bloco) {
        executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; "
                                       "DECLARE S INTEGER; DECLARE D TIMESTAMP; "
                                       "BEGIN WHILE (I < %2) DO BEGIN "
                                       "D = CAST(DATEADD(:I / %3 DAY TO DATE '%4') AS TIMESTAMP); "
                                       "INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO, A_MEDICOS) "
                                       "VALUES (0, %5 + MOD(:I, %6), :D, 'S', 1) RETURNING A_NOTAMED INTO :N; J = 0; "
                                       "WHILE (J < %7) DO BEGIN "
                                       "INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA) "
                                       "VALUES (0, :N, 1, %8, 'ITEM', 1, '12/12 h') RETURNING SEQUENCIA INTO :S; "
                                       "INSERT INTO NOTAMED2APRAZA (INDICE, SEQUENCIA, DATAHORA, OK1) VALUES "
                                       "(0, :S, DATEADD(MOD(:I + :J, 12) * 60 + MOD(:I, 60) MINUTE TO :D), 'S'); "
                                       "INSERT INTO NOTAMED2APRAZA (INDICE, SEQUENCIA, DATAHORA, OK1) VALUES "
                                       "(0, :S, DATEADD((MOD(:I + :J, 12) + 12) * 60 + MOD(:I, 60) MINUTE TO :D), 'S'); "
                                       "J = J + 1; END "
                                       "I = I + 1; END END")
                            .arg(de)
                            .arg(std::min(de + Bloco, prescricoes))
                            .arg(porDia)
                            .arg(inicio.toString(QStringLiteral("yyyy-MM-dd")))
                            .arg(cps)
                            .arg(atendimentos)
                            .arg(Linhas)
                            .arg(kit));
        fatura.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int doses = argc > 1 ? std::atoi(argv[1]) : 500000;
    return rodaBancada([doses] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        criaDoses(programa.sgbd().TransFatura(), doses);

        AprazamentoPrescricao a(AprazamentoPrescricao::Destino::Saida, programa.sgbd().TransFatura(), programa.sgbd().TransZelva(), 1);
        a.Dia = QDate::currentDate();
        a.Janelas.fill(true);

        const auto r = comparaListaComCru(Rodadas, a.IPD, [&a] { a.BotaoConsultaAprazaClick(); });
        if (!r)
            return 1;
        std::printf("doses: %d, listed for one day: %d rows, raw %.1f ms, tab %.1f ms\n", doses, r->linhas, r->cru, r->tela);
        std::printf("ratio: %.2f\n", r->razao());
        return 0;
    });
}
