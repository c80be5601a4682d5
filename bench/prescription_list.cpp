// The exit screen's prescription list over 50,000 prescriptions (500,000 lines in two parts each)
// of 100 days in the main database of the demo: the tab's processing (PrescricoesSaida::w_ProcessaClick)
// for one day with every attendance type, dispensed and discharged rows listed, every column of
// every row read as the grid shows it, against the same select with the same parameters run raw
// through the data layer in the same run. Prints the median of 5 runs of each and the ratio. The
// first argument gives another number of prescriptions (10 lines each).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "issuing/TCad_Saida.h"

#include <QTimer>

#include <cstdlib>

namespace {

constexpr int Rodadas = 5;
constexpr int LinhasPorPrescricao = 10;
constexpr int Dias = 100;

void criaPrescricoes(Transaction &fatura, int prescricoes)
{
    const qint64 cps = valor(fatura, QStringLiteral("SELECT MIN(CODIGOCPS) FROM CPS1"));
    const qint64 atendimentos = valor(fatura, QStringLiteral("SELECT COUNT(*) FROM CPS1"));
    const qint64 kit = valor(fatura, QStringLiteral("SELECT COALESCE(MIN(PACOTE), 0) FROM PACOTE1"));
    constexpr int Bloco = 5000;
    for (int inicio = 0; inicio < prescricoes; inicio += Bloco) {
        executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE J INTEGER; DECLARE N INTEGER; "
                                       "BEGIN WHILE (I < %2) DO BEGIN "
                                       "INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO, A_MEDICOS) "
                                       "VALUES (0, %3 + MOD(:I, %4), DATEADD(MOD(:I, 1440) MINUTE TO "
                                       "CAST(DATEADD(MOD(:I, %5) DAY TO DATE '2030-01-01') AS TIMESTAMP)), "
                                       "IIF(MOD(:I, 3) = 0, 'N', 'S'), 1) RETURNING A_NOTAMED INTO :N; J = 0; "
                                       "WHILE (J < %6) DO BEGIN "
                                       "INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, A_KITS, MEDICAMENT, QUANTIDADE, POSOLOGIA, "
                                       "NUMEROREF) VALUES (0, :N, 1 + MOD(:J, 2), %7, 'ITEM', 1, '8/8 h', "
                                       "IIF(MOD(:I, 5) = 0, 0, NULL)); J = J + 1; END "
                                       "I = I + 1; END END")
                            .arg(inicio)
                            .arg(std::min(inicio + Bloco, prescricoes))
                            .arg(cps)
                            .arg(atendimentos)
                            .arg(Dias)
                            .arg(LinhasPorPrescricao)
                            .arg(kit));
        fatura.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int prescricoes = argc > 1 ? std::atoi(argv[1]) : 50000;
    return rodaBancada([prescricoes] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        criaPrescricoes(programa.sgbd().TransFatura(), prescricoes);

        TCad_Saida s(programa.dados());
        PrescricoesSaida::FiltroPrescricoes &f = s.Prescricoes.FiltroPrescricao;
        f.de = f.ate = QDate(2030, 1, 1).addDays(Dias / 2);
        f.eletivo = f.emergencia = f.internamento = false;
        f.dispensadas = f.altas = true;

        // The list stays open: its detail is closed so that the raw run reads the list alone.
        const auto r = comparaListaComCru(Rodadas, s.Prescricoes.NotaMed, [&s] { s.Prescricoes.w_ProcessaClick(); },
                                          [&s] { s.Prescricoes.ListaPrescricaoItem.close(); });
        s.Prescricoes.TimerPrescricao->stop();
        if (!r)
            return 1;
        std::printf("prescriptions: %d (%d lines), listed for one day: %d rows, raw %.1f ms, tab %.1f ms\n", prescricoes,
                    prescricoes * LinhasPorPrescricao, r->linhas, r->cru, r->tela);
        std::printf("ratio: %.2f\n", r->razao());
        return 0;
    });
}
