// The reorder filter's "Consumo" and "PP de Todas as Classes" tabs for stock 1 over a class of
// 100,000 products and 500,000 exit lines of the last three months (demo databases grown for
// the run, once): through TGeraPedido1 (the consumption filter with its write-back pass and the
// all-classes list, every row read with its computed "Estoque Dia") against the same statements
// run raw through the data layer in the same run. Prints the median of 5 runs of each and their
// ratio. REORDER_PRODUTOS and REORDER_SAIDAS set the sizes; five exit lines a product, as the
// defaults, keep the shape of a larger hospital's class (200,000 and 1,000,000 take over ten
// minutes, most of it the fixture).

#include "BancadaDemo.h"

#include "requests/TCad_PV.h"
#include "requests/TGeraPedido1.h"

#include "BancadaSql.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <vector>

namespace {

constexpr int Rodadas = 5;
constexpr int LinhasPorSaida = 100;

int tamanho(const char *variavel, int padrao)
{
    bool ok = false;
    const int n = QProcessEnvironment::systemEnvironment().value(QLatin1String(variavel)).toInt(&ok);
    return ok && n > 0 ? n : padrao;
}

// A class of `produtos` products, all below their reorder point in stock 1, and `linhas` exit
// lines of type 1 spread over them and over the period.
int criaDados(Transaction &zelva, int produtos, int linhas, const QDate &inicio)
{
    executa(zelva, QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DE BANCADA', 'S')"));
    const int classe = int(valor(zelva, QStringLiteral("SELECT MAX(CLASSE) FROM CLASSES")));
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; BEGIN "
                                  "WHILE (I < %1) DO BEGIN "
                                  "INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO, CLASSEABC) "
                                  "VALUES (0, 'PRODUTO DE BANCADA ' || :I, 'S', (SELECT MIN(UNIDADE) FROM MEDIDAS), %2, "
                                  "IIF(MOD(:I, 3) = 0, 'A', 'B')) RETURNING NUMERO INTO :P; "
                                  "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, RESUPRIMENTO) "
                                  "VALUES (0, :P, 1, 'S', 1000000, 2000000); "
                                  "I = I + 1; END END")
                       .arg(produtos)
                       .arg(classe));
    zelva.commitRetaining();
    const qint64 primeiro = valor(zelva, QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE TIPO = %1").arg(classe));
    const int saidas = (linhas + LinhasPorSaida - 1) / LinhasPorSaida;
    executa(zelva, QStringLiteral("EXECUTE BLOCK AS DECLARE S INTEGER = 0; DECLARE L INTEGER; DECLARE C INTEGER; "
                                  "DECLARE N INTEGER = 0; BEGIN "
                                  "WHILE (S < %1) DO BEGIN "
                                  "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                                  "VALUES (0, 8, DATEADD(MOD(:S, 80) DAY TO TIMESTAMP '%2 10:00:00'), CURRENT_TIMESTAMP, "
                                  "1, 1, '1', '1') RETURNING CODSAIDA INTO :C; "
                                  "L = 0; WHILE (L < %3 AND N < %4) DO BEGIN "
                                  "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                                  "VALUES (0, :C, %5 + MOD(:N * 7919, %6), 1 + MOD(:N, 5), '1'); "
                                  "L = L + 1; N = N + 1; END "
                                  "S = S + 1; END END")
                       .arg(saidas)
                       .arg(inicio.toString(QStringLiteral("yyyy-MM-dd")))
                       .arg(LinhasPorSaida)
                       .arg(linhas)
                       .arg(primeiro)
                       .arg(produtos));
    zelva.commitRetaining();
    return classe;
}

double tela(TGeraPedido1 &g, int &linhas)
{
    QElapsedTimer c;
    c.start();
    g.AbaAtual = TGeraPedido1::Aba::Consumo;
    g.Filtrar();
    linhas = g.Consumo.recordCount();
    const Field &dias = g.Consumo.fieldByName("ESTOQUEDIA");
    for (int r = 0; r < linhas; ++r)
        g.Consumo.valueAt(r, dias);
    g.MostraAba(TGeraPedido1::Aba::TodasClasses);
    linhas += g.TodasClasses.recordCount();
    return c.nsecsElapsed() / 1e6;
}

// The same statements: the procedure's rows read whole with the write-back comparison (nothing
// to write in a steady run), then the all-classes list.
double cru(TGeraPedido1 &g, int &linhas)
{
    QElapsedTimer c;
    c.start();
    linhas = 0;
    Query consumo(g.Consumo.transaction());
    consumo.setSql(g.Consumo.selectSql().join(u'\n'));
    for (const Param &p : g.Consumo.params().list())
        consumo.setParam(p.name(), p.value());
    int mudou = 0;
    for (consumo.open(); !consumo.eof(); consumo.next(), ++linhas) {
        for (int i = 0; i < consumo.fieldCount(); ++i)
            consumo.field(i).value();
        if (Convert::toDouble(consumo.value(QStringLiteral("QUANTOCOMPRAR")))
            != std::round(Convert::toDouble(consumo.value(QStringLiteral("COMPRAR")))))
            ++mudou;
    }
    consumo.close();
    int todas = 0;
    cruDoDataset(g.TodasClasses, todas);
    linhas += todas;
    return mudou >= 0 ? c.nsecsElapsed() / 1e6 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return rodaBancada([] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        const int produtos = tamanho("REORDER_PRODUTOS", 100000);
        const int saidas = tamanho("REORDER_SAIDAS", 500000);
        QDate inicio, fim;
        TGeraPedido1::PeriodoInicial(QDate::currentDate(), inicio, fim);
        QElapsedTimer carga;
        carga.start();
        const int classe = criaDados(sgbd.TransZelva(), produtos, saidas, inicio);
        std::fprintf(stderr, "data: %.1f s\n", carga.nsecsElapsed() / 1e9);

        TCad_PV pedido(programa.dados());
        TGeraPedido1 g(programa.dados(), pedido);
        g.Abre();
        if (!g.Classes.locate(QStringLiteral("CLASSE"), classe))
            return 1;
        g.MudaClasse();
        // The first filter writes the suggestions back; the timed runs find them in place.
        g.AbaAtual = TGeraPedido1::Aba::Consumo;
        g.Filtrar();
        g.MostraAba(TGeraPedido1::Aba::TodasClasses);

        std::vector<double> tempoTela, tempoCru;
        int linhasTela = 0, linhasCru = 0;
        for (int i = 0; i < Rodadas; ++i) {
            tempoCru.push_back(cru(g, linhasCru));
            tempoTela.push_back(tela(g, linhasTela));
        }
        if (linhasTela != linhasCru) {
            std::fprintf(stderr, "rows: filter %d, raw %d\n", linhasTela, linhasCru);
            return 1;
        }
        std::printf("%d products, %d exit lines, %d rows in the two tabs: raw %.1f ms, filter %.1f ms\n", produtos,
                    saidas, linhasTela, mediana(tempoCru), mediana(tempoTela));
        std::printf("ratio: %.2f\n", mediana(tempoTela) / mediana(tempoCru));
        return 0;
    });
}
