// The reorder-point recalculation of stock 1 over one class of 100,000 products with
// 500,000 exit lines of the last 80 days and one entry per product (demo databases grown for
// the run, once): through TFormCalculo1 (one reading pass, then each product's row written and
// committed on its own) against one raw UPDATE PRODSTOK computing the same figures in the same
// run. Prints the median of 3 runs of each and their ratio, and the minimum-stock filter's
// "&Filtrar" time on the same data. REORDER_PRODUTOS and REORDER_SAIDAS set the sizes.

#include "BancadaDemo.h"

#include "estoque/FiltroEstoqueMinimo.h"
#include "inventory/TFormCalculo1.h"

#include "BancadaSql.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <vector>

namespace {

constexpr int Rodadas = 3;
// Lines to a document, for entries and exits alike.
constexpr int LinhasPorDocumento = 100;

// Reads a size from the environment. A variable that is unset, not a number, too large for an int,
// zero or negative gives `padrao`.
int tamanho(const char *variavel, int padrao)
{
    bool ok = false;
    const int n = QProcessEnvironment::systemEnvironment().value(QLatin1String(variavel)).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

// A class of `produtos` products with their stock-1 rows, one entry line each (100 to an entry
// document) and `linhas` exit lines spread over them and over the last 80 days.
int criaDados(Transaction &zelva, int produtos, int linhas)
{
    executa(zelva, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DE BANCADA', 'S')"));
    // The class is found as the highest number, which relies on the row just inserted having
    // received it.
    const int classe = int(valor(zelva, QStringLiteral("SELECT MAX(CLASSE) FROM CLASSES")));
    // The IF covers just the ENTRA1 insert: every hundredth product opens a document, and the 99
    // after it reuse the number kept in :E, so 100,000 products make 1,000 documents. The entries
    // are dated 100 days back, outside the 90 days of consumption, and serve as the source of the
    // last purchase price. Product I = 20 costs 1 + 20 / 8.0 = 3.5.
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE E INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO) "
                                  "VALUES (0, 'PRODUTO DE BANCADA ' || :I, 'S', (SELECT MIN(UNIDADE) FROM MEDIDAS), %2) "
                                  "RETURNING NUMERO INTO :P; "
                                  "IF (MOD(:I, %3) = 0) THEN INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, "
                                  "TIPOENTRADA, CODIGO, A_CODIGO1) VALUES (0, DATEADD(-100 DAY TO CURRENT_DATE), "
                                  "CURRENT_TIMESTAMP, '1', 1, '1', 1, 1) RETURNING NUMERO INTO :E; "
                                  "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) "
                                  "VALUES (0, :E, :P, 1000000, 1 + MOD(:I, 97) / 8.0); "
                                  "I = I + 1; END END")
                       .arg(produtos)
                       .arg(classe)
                       .arg(LinhasPorDocumento));
    zelva.commitRetaining();
    // The exit lines compute their product as this number plus an offset, so the class's products
    // must be numbered without gaps.
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE TIPO = %1").arg(classe));
    // Rounds up, so a last document that is not full is still created: 501 lines need 6 documents,
    // the sixth with one line.
    const int saidas = (linhas + LinhasPorDocumento - 1) / LinhasPorDocumento;
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE S INTEGER = 0; DECLARE L INTEGER; DECLARE C INTEGER; "
                                  "DECLARE N INTEGER = 0; BEGIN "
                                  "WHILE (S < %1) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                  "VALUES (0, 8, DATEADD(-1 - MOD(:S, 80) DAY TO CAST(CURRENT_DATE AS TIMESTAMP)), "
                                  "CURRENT_TIMESTAMP, 1, 1, '1', '1') RETURNING CODSAIDA INTO :C; "
                                  "L = 0; WHILE (L < %2 AND N < %3) DO BEGIN "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                                  "VALUES (0, :C, %4 + MOD(:N * 7919, %5), 1 + MOD(:N, 5), '1'); "
                                  "L = L + 1; N = N + 1; END "
                                  "S = S + 1; END END")
                       .arg(saidas)
                       .arg(LinhasPorDocumento)
                       .arg(linhas)
                       .arg(primeiro)
                       .arg(produtos));
    // Commits the fixture before anything is timed, so that other transactions can see it too.
    zelva.commitRetaining();
    return classe;
}

// The same figures with the default parameters (30, 10, 90 days, 10 %), in one statement.
double cru(Transaction &zelva, int classe)
{
    // Exits less returns of stock 1 over the 90 days up to midnight today, with 0 in place of null
    // for a product without movement. It is correlated through the alias PS, so it works just
    // inside a statement that names PRODSTOK that way. DATA + 0 is an expression, which keeps
    // Firebird from using an index on the plain column for the period. The text must hold no
    // %1-style marker, as a second arg call follows its insertion.
    const QString consumo = QStringLiteral(
        "((SELECT COALESCE(SUM(S2.QUANTIDADE), 0) FROM SAIDA2 S2 WHERE S2.CODIGOMM = PS.PRODUTO AND S2.MOVSTOK = '1' "
        "AND S2.DATA + 0 BETWEEN DATEADD(-90 DAY TO CAST(CURRENT_DATE AS TIMESTAMP)) AND CAST(CURRENT_DATE AS TIMESTAMP)) "
        "- (SELECT COALESCE(SUM(D2.QUANTIDADE), 0) FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV "
        "WHERE D2.NUMERO = PS.PRODUTO AND D2.MOVSTOK = '1' AND D1.DATA + 0 BETWEEN "
        "DATEADD(-90 DAY TO CAST(CURRENT_DATE AS TIMESTAMP)) AND CAST(CURRENT_DATE AS TIMESTAMP)))");
    QElapsedTimer c;
    c.start();
    // 90e0 makes the division floating point, so the daily average keeps its fraction. For 25
    // units consumed, 10 days take 2.78 and 30 days 8.33; their sum with 10 % added is 12.22, so
    // RESUPRIMENTO is 12 and QUANTOCOMPRAR is 8. The price comes from the latest entry into stock
    // 1, or is 0 without one.
    executa(zelva, QStringLiteral("UPDATE PRODSTOK PS SET "
                                  "RESUPRIMENTO = ROUND(1.1 * (%1 / 90e0 * 10 + %1 / 90e0 * 30), 0), "
                                  "QUANTOCOMPRAR = ROUND(%1 / 90e0 * 30, 0), "
                                  "PRECOULTCOMPRA = ROUND(COALESCE((SELECT FIRST 1 E2.UNITARIO FROM ENTRA2 E2 "
                                  "JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA WHERE E2.NUMERO = PS.PRODUTO AND "
                                  "E1.STOK = '1' ORDER BY E1.DATA + 0 DESC), 0), 2) "
                                  "WHERE PS.STOK = 1 AND PS.PRODUTO IN (SELECT NUMERO FROM PRODUTOS WHERE TIPO = %2)")
                       .arg(consumo)
                       .arg(classe));
    // Counted in the raw time: one commit for the whole class.
    zelva.commitRetaining();
    return c.nsecsElapsed() / 1e6;
}

// Limits the recalculation to the bench's class by giving it as both ends of the range. The other
// parameters keep their defaults, which must match the constants written into cru for the two to
// compute the same figures. Building the object is not timed.
double programa(TDados &dados, int classe)
{
    TFormCalculo1 calculo(dados);
    calculo.ClasseInicial = calculo.ClasseFinal = classe;
    QElapsedTimer c;
    c.start();
    calculo.Calcular();
    return c.nsecsElapsed() / 1e6;
}

// The filter of the minimum-stock dialog, without a document to append to.
class FiltroDeBancada : public FiltroEstoqueMinimo {
public:
    using FiltroEstoqueMinimo::FiltroEstoqueMinimo;
    void GerarPedido() override {}
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        ProgramaDeBancada bancada;
        if (!bancada.inicia())
            return 1;
        // Set before the recalculation and the filter are built on the same TDados; the fixture
        // and the raw update work on stock 1.
        bancada.dados().w_NumFarmacia = 1;
        Transaction &zelva = bancada.sgbd().TransZelva();
        const int produtos = tamanho("REORDER_PRODUTOS", 100000);
        const int saidas = tamanho("REORDER_SAIDAS", 500000);
        QElapsedTimer carga;
        carga.start();
        const int classe = criaDados(zelva, produtos, saidas);
        // Goes to stderr, so stdout carries just the results.
        std::fprintf(stderr, "data: %.1f s\n", carga.nsecsElapsed() / 1e9);

        std::vector<double> tempoCru, tempoPrograma;
        for (int i = 0; i < Rodadas; ++i) {
            // Both sides write the same class in turn, so each round starts from rows that already
            // hold the figures, except the first raw pass.
            tempoCru.push_back(cru(zelva, classe));
            tempoPrograma.push_back(programa(bancada.dados(), classe));
        }
        // With the default sizes the lowest consumption is 5 units, which gives 2.44, rounded to
        // 2, so all 100,000 products should count. With fewer exit lines, products without
        // consumption get 0 and drop out.
        const qint64 escritos = valor(zelva, QStringLiteral("SELECT COUNT(*) FROM PRODSTOK PS JOIN PRODUTOS P ON "
                                                            "P.NUMERO = PS.PRODUTO WHERE PS.STOK = 1 AND P.TIPO = %1 "
                                                            "AND PS.RESUPRIMENTO > 0")
                                                 .arg(classe));

        FiltroDeBancada filtro(bancada.dados(), FiltroEstoqueMinimo::Destino::Cotacao);
        filtro.Abre();
        // Without the class selected the filter would measure other data, so the run ends here,
        // before any result is printed.
        if (!filtro.Classes.locate(QStringLiteral("CLASSE"), classe))
            return 1;
        filtro.MudaClasse();
        filtro.MostraAba(FiltroEstoqueMinimo::Aba::Consumo);
        QElapsedTimer f;
        f.start();
        // The two calls are timed apart and not put into a median, because the first writes the
        // suggestions and the second finds them already there.
        filtro.Filtrar();
        const double primeiro = f.nsecsElapsed() / 1e6;
        f.restart();
        filtro.Filtrar();
        const double segundo = f.nsecsElapsed() / 1e6;

        std::printf("%d products, %d exit lines, %lld rows with a reorder point: raw %.1f ms, recalculation %.1f ms\n",
                    produtos, saidas, escritos, mediana(tempoCru), mediana(tempoPrograma));
        std::printf("filter \"&Filtrar\": %d rows, %.1f ms writing the suggestions, %.1f ms with them in place\n",
                    filtro.Consumo.recordCount(), primeiro, segundo);
        // Above 1, the recalculation took longer than the single UPDATE.
        std::printf("ratio: %.2f\n", mediana(tempoPrograma) / mediana(tempoCru));
        return 0;
    });
}
