// The drain of issued items into the bill, on the demo databases with 400 products of their own
// (priced in the billing catalogue) issued to the first inpatient attendance in 1,600 exit lines
// and 400 return lines: the drain's own work (the treatment claimed, every line priced and
// checked, then the lines posted through the central data module's bill lines, in one unit of
// work) against the same
// INTER32 inserts executed raw in one transaction, in the same run. The posted lines are
// removed between runs. A first round, untimed, prepares what the timed ones reuse and counts
// the statements the drain runs. Prints the medians of 11 runs and "ratio:".

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "core/TSGBD.h"
#include "data/ContagemDeComandos.h"
#include "data/Query.h"
#include "patientcare/DrenagemConta.h"
#include "patientcare/TAuditConta.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

// An odd number of rounds leaves one measured value in the middle when the times are sorted.
constexpr int Rodadas = 11;
constexpr int Produtos = 400;
// The products take the numbers 5001 to 5400, used alike as CODIGOMM in MATMED and as NUMERO in
// PRODUTOS, so a stock line and its price meet on the same number.
constexpr int Primeiro = 5001;
constexpr int SaidasPorProduto = 4;

// Commits the catalogue through fatura first and the stock through zelva second, so both are
// visible to other transactions before the screen queries them. Per product, 4 exits of 3 units
// give 12 issued and 1 returned.
void preenche(Transaction &zelva, Transaction &fatura, qint64 atendimento)
{
    // Prices run from 1 to 50 and start over: product 5001 costs 1, 5050 costs 50, 5051 costs 1
    // again.
    executa(fatura, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO) VALUES (%2 + :I, 'ITEM ' || :I, 'S'); "
                                   "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%2 + :I, DATE '2020-01-01', 1 + MOD(:I, 50)); "
                                   "I = I + 1; END END")
                                .arg(Produtos)
                                .arg(Primeiro));
    fatura.commit();
    // Each pass of J writes one SAIDA1 header with a line for every product, then a single DEV1
    // header takes the returns. RETURNING puts the header's number in N, which its lines need, so
    // a header must precede them. In DEV2 that number goes to CODDEV, while NUMERO holds the
    // product. Exits are dated yesterday and the return today, so the return comes after what it
    // gives back.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE J INTEGER; DECLARE N INTEGER; "
                                  "DECLARE C INTEGER; DECLARE T INTEGER; BEGIN "
                                  "C = (SELECT MIN(CCUSTO) FROM CCUSTO); T = (SELECT MIN(CLASSE) FROM CLASSES); "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO) VALUES (%2 + :I, 'ITEM ' || :I, :T); "
                                  "I = I + 1; END "
                                  "J = 0; WHILE (J < %3) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK) VALUES "
                                  "(0, :C, DATEADD(-1 DAY TO CURRENT_DATE), TIMESTAMP '1899-12-30 11:00', 1, 0, %4, '1') "
                                  "RETURNING CODSAIDA INTO :N; "
                                  "I = 0; WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) VALUES (0, :N, %2 + :I, 3, '1'); "
                                  "I = I + 1; END J = J + 1; END "
                                  "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, STOK) VALUES "
                                  "(0, :C, CURRENT_DATE, TIMESTAMP '1899-12-30 08:00', 1, 0, %4, '1') RETURNING NUMERO INTO :N; "
                                  "I = 0; WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK) VALUES (0, :N, %2 + :I, 1, '1'); "
                                  "I = I + 1; END END")
                               .arg(Produtos)
                               .arg(Primeiro)
                               .arg(SaidasPorProduto)
                               .arg(atendimento));
    zelva.commit();
}

// Removes every INTER32 line of the attendance, whoever posted it, and commits, so the next
// posting starts from an empty bill.
void apaga(Transaction &fatura, qint64 atendimento)
{
    Query q(fatura);
    q.setSql(QStringLiteral("DELETE FROM INTER32 WHERE CODIGOINT = :C"));
    q.setParam(QStringLiteral("C"), atendimento);
    q.exec();
    fatura.commit();
}

// Inserts the lines a drain has just returned, so both sides write the same products, quantities
// and values. Setting up the query and the commit both fall inside the measured time.
double cru(Transaction &fatura, const DrenagemConta::Tratamento &t, const QList<DrenagemConta::Linha> &linhas)
{
    QElapsedTimer c;
    c.start();
    Query q(fatura);
    q.setSql(QStringLiteral("INSERT INTO INTER32 (INTER3NO, CODIGOINT, TRATAMENTO, A_DATA, A_HORA, CODIGO, USER1, DATA1, CUSTO, "
                            "GLOSA, COBRAR, CODIGOMM, SAIDA, VALOR, UNIDADENEGOCIO, QUANTIDADE) VALUES (0, :CODIGOINT, "
                            ":TRATAMENTO, :A_DATA, :A_HORA, 1, 1, :DATA1, 0, 0, 'S', :CODIGOMM, :SAIDA, :VALOR, :UN, :Q)"));
    for (const DrenagemConta::Linha &l : linhas) {
        q.setParam(QStringLiteral("CODIGOINT"), t.atendimento);
        q.setParam(QStringLiteral("TRATAMENTO"), t.numero);
        q.setParam(QStringLiteral("A_DATA"), l.data);
        // The time of day is stored on the base date 1899-12-30, as in the stock rows: 10:00
        // becomes 1899-12-30 10:00.
        q.setParam(QStringLiteral("A_HORA"), QDateTime(QDate(1899, 12, 30), l.hora));
        q.setParam(QStringLiteral("DATA1"), QDateTime::currentDateTime());
        q.setParam(QStringLiteral("CODIGOMM"), l.item.produto);
        q.setParam(QStringLiteral("SAIDA"), l.item.sequencia);
        q.setParam(QStringLiteral("VALOR"), QVariant::fromValue(l.valor));
        q.setParam(QStringLiteral("UN"), l.unidade);
        q.setParam(QStringLiteral("Q"), l.quantidade);
        q.exec();
    }
    fatura.commit();
    // Nanoseconds to milliseconds with the fraction kept: 1,500,000 gives 1.5.
    return c.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([&] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        Transaction &fatura = programa.sgbd().TransFatura();
        const qint64 atendimento = 1;
        preenche(programa.sgbd().TransZelva(), fatura, atendimento);

        TAuditConta tela(programa.sgbd().TransZelva(), fatura, &programa.dados());
        tela.Edit1 = QString::number(atendimento);
        if (!tela.Edit1Exit())
            return 1;
        // The window runs from two days ago to today, so it takes in both yesterday's exits and
        // today's return; it has to be set before the click that processes it.
        tela.w_Inicio = QDate::currentDate().addDays(-2);
        tela.w_Fim = QDate::currentDate();
        tela.w_ProcessaClick();
        tela.MudaAba(TAuditConta::Aba::Drenar);
        Dataset &inter2 = programa.dados().Inter2();
        // The same treatment record goes to the drain and to the raw inserts. Its number must be
        // filled in before the unit is looked up with it.
        DrenagemConta::Tratamento t;
        t.atendimento = atendimento;
        t.numero = inter2.fieldByName("TRATAMENTO").asInteger();
        t.convenio = inter2.fieldByName("CONVENIO").asInteger();
        const qint64 guia = inter2.fieldByName("INTER2NO").asLargeInt();
        DrenagemConta drenagem(tela);
        t.unidade = drenagem.UnidadeTratamento(3, t.numero, QString());
        // Summed once, before any timer starts, so every round drains the same items and the
        // summing is in neither time.
        const DrenagemConta::Itens itens =
            DrenagemConta::SomaItens(tela.ConsultaSaida, tela.ConsultaDevolucao, QDate::currentDate().addDays(-3));
        int linhasEstoque = 0;
        for (Dataset *ds : {&tela.ConsultaSaida, &tela.ConsultaDevolucao})
            linhasEstoque += ds->recordCount();

        std::vector<double> medidas, base;
        QList<DrenagemConta::Linha> linhas;
        apaga(fatura, atendimento);
        {
            // The inner block ends the life of the counter, so the deletes and raw inserts that
            // follow stay out of the printed count.
            ContagemDeComandos contagem;
            linhas = drenagem.Drena(guia, t, itens.itens, QDate::currentDate(), QTime(10, 0));
            std::printf("drain statements: %d for %d bill lines, %d of them inserts\n", contagem.total(),
                        static_cast<int>(linhas.size()), contagem.vezes(QStringLiteral("INSERT INTO INTER32")));
        }
        apaga(fatura, atendimento);
        // The raw side gets its untimed round too; the time it returns is dropped.
        cru(fatura, t, linhas);
        // Drain and raw inserts alternate within a round, so a slow spell of the machine weighs on
        // both. Each starts from an emptied bill, and the deletes run outside both timers.
        for (int i = 0; i < Rodadas; ++i) {
            apaga(fatura, atendimento);
            QElapsedTimer c;
            c.start();
            linhas = drenagem.Drena(guia, t, itens.itens, QDate::currentDate(), QTime(10, 0));
            medidas.push_back(c.nsecsElapsed() / 1e6);
            apaga(fatura, atendimento);
            base.push_back(cru(fatura, t, linhas));
        }
        apaga(fatura, atendimento);
        // A drain that posted too little would look fast, so fewer than 400 lines in the last
        // round ends with an error and no ratio. More are accepted.
        if (linhas.size() < Produtos) {
            std::fprintf(stderr, "bill lines: %lld, expected at least %d\n", static_cast<long long>(linhas.size()), Produtos);
            return 1;
        }
        std::printf("stock lines: %d, products: %d, raw inserts %.1f ms, drain %.1f ms\n", linhasEstoque,
                    static_cast<int>(linhas.size()), mediana(base), mediana(medidas));
        // A drain of 30 ms against raw inserts of 20 ms prints 1.50; 1.00 would mean pricing and
        // checking cost nothing measurable.
        std::printf("ratio: %.2f\n", mediana(medidas) / mediana(base));
        return 0;
    });
}
