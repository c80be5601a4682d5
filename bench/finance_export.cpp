// Lists 20,000 stock entries the way the finance export's screen does (its select with the
// period, every row read with its computed quotation column, the purchase order's quotation
// read per row) and runs the same select with the same per-row lookup raw, in the same run on
// the same databases, and prints both times and their ratio.
//
// Size: finance_export [entries]. The databases are made by the project's tool (zelvaro-db
// create DIR --demo, found beside this program's build folder, or named by ZELVARO_DB_TOOL).

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "integrations/TImportaNotasEstoque.h"

#include <QDate>
#include <QElapsedTimer>

#include <cstdlib>

namespace {

// Entries in 2031, one purchase order in three with a quotation.
void enche(const QString &pasta, int entradas)
{
    Database z(QStringLiteral("zelva"));
    z.setPath(QDir(pasta).filePath(QStringLiteral("zelva.fdb")));
    z.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE F INTEGER; DECLARE P INTEGER; BEGIN "
        "SELECT MIN(FORNECEDOR) FROM CADASTRO INTO :F; "
        "WHILE (I < %1) DO BEGIN "
        "  INSERT INTO PC1 (NUMERO, CLIFOR, DATA, CCUSTO, TOTAL, COTACAO) VALUES (800000 + :I, :F, '2031-01-02', 1, 10, "
        "    IIF(MOD(:I, 3) = 0, 5000 + :I, NULL)) RETURNING NUMERO INTO :P; "
        "  INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, TOTAL, PEDIDO) "
        "    VALUES (900000 + :I, 'NF' || :I, :F, DATEADD(MOD(:I, 300) DAY TO DATE '2031-01-01'), "
        "    DATEADD(MOD(:I, 300) DAY TO DATE '2031-01-01'), 1, 1, '1', 100 + MOD(:I, 50), :P); "
        "  I = I + 1; "
        "END END")
                           .arg(entradas));
    z.disconnect();
}

double pelaTela(TImportaNotasEstoque &tela, int &linhas, qint64 &soma)
{
    QElapsedTimer t;
    t.start();
    tela.AplicaFiltroClick();
    linhas = 0;
    soma = 0;
    Dataset &e = tela.Entradas;
    // As a grid or a report walks it: the current entry's lists follow once, at the end.
    e.disableControls();
    for (e.first(); !e.eof(); e.next()) {
        for (Field *f : e.fields())
            f->value();
        soma += e.fieldByName("AUTORIZA").asLargeInt();
        ++linhas;
    }
    e.enableControls();
    return double(t.nsecsElapsed()) / 1e6;
}

double bruto(TImportaNotasEstoque &tela, Transaction &tr, int &linhas, qint64 &soma)
{
    QElapsedTimer t;
    t.start();
    Query q(tr);
    q.setSql(tela.Entradas.selectSql().join(u'\n'));
    q.setParam(QStringLiteral("data1"), QDateTime(tela.De, QTime(0, 0)));
    q.setParam(QStringLiteral("data2"), QDateTime(tela.Ate, QTime(23, 59, 59, 999)));
    Query cotacao(tr);
    cotacao.setSql(QStringLiteral("select cotacao from pc1 where numero = :PEDIDO and (cotacao is not null)"));
    linhas = 0;
    soma = 0;
    for (q.open(); !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            q.field(i).value();
        const qint64 pedido = q.fieldByName("PEDIDO").asLargeInt();
        if (pedido != 0) {
            cotacao.setParam(QStringLiteral("PEDIDO"), pedido);
            cotacao.open();
            if (!cotacao.eof())
                soma += cotacao.field(0).asLargeInt();
            cotacao.close();
        }
        ++linhas;
    }
    q.close();
    return double(t.nsecsElapsed()) / 1e6;
}

int executa(int entradas)
{
    ProgramaDeBancada programa;
    programa.comFinanceiro = true;
    if (!programa.inicia(true, [entradas](const QString &pasta) { enche(pasta, entradas); }))
        return 1;
    TImportaNotasEstoque tela(programa.dados());
    tela.De = QDate(2031, 1, 1);
    tela.Ate = QDate(2031, 12, 31);
    tela.FormActivate();
    Transaction &tr = programa.sgbd().TransZelva();

    int linhasTela = 0, linhasBrutas = 0;
    qint64 somaTela = 0, somaBruta = 0;
    pelaTela(tela, linhasTela, somaTela);
    bruto(tela, tr, linhasBrutas, somaBruta);
    std::vector<double> tTela, tBruto;
    for (int i = 0; i < 5; ++i) {
        tTela.push_back(pelaTela(tela, linhasTela, somaTela));
        tBruto.push_back(bruto(tela, tr, linhasBrutas, somaBruta));
    }
    if (linhasTela != linhasBrutas || somaTela != somaBruta || linhasTela < entradas) {
        std::fprintf(stderr, "the two listings differ: %d/%d rows, %lld/%lld quotations\n", linhasTela, linhasBrutas,
                     somaTela, somaBruta);
        return 1;
    }
    const double mt = mediana(tTela), mb = mediana(tBruto);
    std::printf("%d entries with their quotation: TImportaNotasEstoque %.1f ms, raw %.1f ms\n", linhasTela, mt, mb);
    std::printf("ratio: %.2f\n", mt / mb);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int entradas = argc > 1 ? std::atoi(argv[1]) : 20000;
    return rodaBancada([entradas] { return executa(entradas); });
}
