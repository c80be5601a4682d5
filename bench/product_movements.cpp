// The product register's movement page on a large ledger: 1,000,000 movement lines (entries,
// exits, returns) over 2,000 products and 5 stocks in one year. For a sample of products, the
// three lists and the three monthly charts of one product for the year, read whole through the
// register's logic (entering the page, changing inner tab, every field of every row, the chart
// months), against the same statements with the same parameters run raw through the data layer
// in the same run. Medians of 3 runs; prints the ratio.
//
//   product_movements [movement lines (1000000)] [products (2000)] [products sampled (40)]

#include "BancadaDemo.h"
#include "BancadaSql.h"

#include "registers/TCad_Produtos.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Rodadas = 3;
constexpr int Estoques = 5;

// Stocks 1 to 5, products, and the lines spread over them, the cost centres and the types, in
// 2025; the balance triggers rest while the lines are written (nothing here reads balances).
qint64 criaLedger(Transaction &z, int linhas, int produtos)
{
    // The demo has stocks 1 to 3; the stock trigger draws keys from its generator.
    while (valor(z, QStringLiteral("SELECT COUNT(*) FROM ESTOQUE WHERE ESTOQUE BETWEEN 1 AND %1").arg(Estoques)) < Estoques)
        executa(z, QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) VALUES (0, 'BANCADA', 'S', 'S')"));
    executa(z, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                              "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, 'MOVIMENTO ' || :I, 1, 'S'); "
                              "I = I + 1; END END")
                   .arg(produtos));
    z.commit();
    const qint64 p0 = valor(z, QStringLiteral("SELECT MAX(NUMERO) - %1 + 1 FROM PRODUTOS").arg(produtos));
    const qint64 c0 = valor(z, QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));
    const qint64 custos = valor(z, QStringLiteral("SELECT COUNT(*) FROM CCUSTO"));
    for (const char *g : {"ENTRA2_SALDO_AI", "SAIDA2_SALDO_AI", "DEV2_SALDO_AI"})
        executa(z, QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QLatin1String(g)));
    const QString dia = QStringLiteral("DATEADD(MOD(:I, 365) DAY TO TIMESTAMP '2025-01-01 %1')");
    const QString estoque = QStringLiteral("(1 + MOD(:I / 7, %1))").arg(Estoques);
    const QString custo = QStringLiteral("(%1 + MOD(:I / 3, %2))").arg(c0).arg(custos);
    const QString produto = QStringLiteral("(%1 + MOD(:I, %2))").arg(p0).arg(produtos);
    const int entradas = linhas / 5, devolucoes = linhas / 10, saidas = linhas - entradas - devolucoes;
    QElapsedTimer fase;
    fase.start();
    executa(z, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                              "INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                              "VALUES (0, :I, 1, %2, %2, %3, %4, MOD(:I, 10), 1, 1) RETURNING NUMERO INTO :N; "
                              "INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                              "VALUES (0, :N, %5, 10, 2, 3, 'L' || MOD(:I, 9), '2027-01-31', %3); I = I + 1; END END")
                   .arg(entradas)
                   .arg(dia.arg(QStringLiteral("07:00")), estoque, custo, produto));
    z.commit();
    executa(z, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                              "INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, CODIGOINT) "
                              "VALUES (0, %4, %2, %2, 1, 1, %3, MOD(:I, 10), IIF(MOD(:I, 4) = 0, NULL, :I)) "
                              "RETURNING CODSAIDA INTO :N; "
                              "INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                              "VALUES (0, :N, %5, 1, 'L1', %3); I = I + 1; END END")
                   .arg(saidas)
                   .arg(dia.arg(QStringLiteral("10:00")), estoque, custo, produto));
    z.commit();
    executa(z, QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE N INTEGER; BEGIN WHILE (I < %1) DO BEGIN "
                              "INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, TIPODEV) "
                              "VALUES (0, %4, %2, %2, %3, 1, 1, IIF(MOD(:I, 3) = 0, '9', '1')) RETURNING NUMERO INTO :N; "
                              "INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE, MOVSTOK) "
                              "VALUES (0, :N, %5, 1, 'L1', %3); I = I + 1; END END")
                   .arg(devolucoes)
                   .arg(dia.arg(QStringLiteral("12:00")), estoque, custo, produto));
    z.commit();
    for (const char *g : {"ENTRA2_SALDO_AI", "SAIDA2_SALDO_AI", "DEV2_SALDO_AI"})
        executa(z, QStringLiteral("ALTER TRIGGER %1 ACTIVE").arg(QLatin1String(g)));
    std::printf("ledger: %d lines over %d products and %d stocks in %.0f s\n", linhas, produtos, Estoques,
                fase.elapsed() / 1000.0);
    return p0;
}

int leDataset(Dataset &ds)
{
    int linhas = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        for (const Field *f : ds.fields())
            f->value();
        ++linhas;
    }
    return linhas;
}

struct Leitura {
    double ms = 0;
    int linhas = 0;
};

// One product's page through the register: entering it (the entries tab), then the exits and
// the returns tabs, each list and chart read whole, over all five stocks.
Leitura pelaLogica(TCad_Produtos &t)
{
    Leitura r;
    QElapsedTimer c;
    c.start();
    t.MovimentoVisivel(true);
    for (const auto aba : {TCad_Produtos::Aba::Entradas, TCad_Produtos::Aba::Saidas, TCad_Produtos::Aba::Devolucoes}) {
        if (aba != TCad_Produtos::Aba::Entradas)
            t.PageControl2Change(aba);
        Dataset &lista = aba == TCad_Produtos::Aba::Entradas ? t.Entradas
                         : aba == TCad_Produtos::Aba::Saidas  ? t.Saidas
                                                              : t.Devolucao;
        r.linhas += leDataset(lista);
        const QList<double> meses = t.Meses(aba);
        r.linhas += int(meses.size());
    }
    r.ms = c.nsecsElapsed() / 1e6;
    t.MovimentoVisivel(false);
    return r;
}

// The statements the register ran for the product, with their parameters, read raw.
Leitura cru(TCad_Produtos &t)
{
    Leitura r;
    for (Dataset *ds : {&t.Entradas, &t.GraficoEntradas, &t.Saidas, &t.GraficoSaidas, &t.Devolucao, &t.GraficoDevolucao}) {
        int linhas = 0;
        r.ms += cruDoDataset(*ds, linhas);
        const bool grafico = ds == &t.GraficoEntradas || ds == &t.GraficoSaidas || ds == &t.GraficoDevolucao;
        r.linhas += grafico ? 12 : linhas;
    }
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int produtos = argc > 2 ? std::atoi(argv[2]) : 2000;
    const int amostra = argc > 3 ? std::atoi(argv[3]) : 40;
    return rodaBancada([=] {
        ProgramaDeBancada programa;
        if (!programa.inicia())
            return 1;
        TSGBD &sgbd = programa.sgbd();
        const qint64 p0 = criaLedger(sgbd.TransZelva(), linhas, produtos);
        TCad_Produtos tela(sgbd.TransZelva(), sgbd.Fatura());
        tela.FormCreate();
        tela.De = QDate(2025, 1, 1);
        tela.Ate = QDate(2025, 12, 31);
        tela.EstoqueDe = 1;
        tela.EstoqueAte = Estoques;

        std::vector<double> logica, bruto;
        int linhasLogica = 0, linhasCru = 0;
        for (int rodada = 0; rodada < Rodadas; ++rodada) {
            double msLogica = 0, msCru = 0;
            linhasLogica = linhasCru = 0;
            for (int i = 0; i < amostra; ++i) {
                tela.AbreProduto(p0 + qint64(i) * produtos / amostra);
                const Leitura l = pelaLogica(tela);
                const Leitura c = cru(tela);
                msLogica += l.ms;
                linhasLogica += l.linhas;
                msCru += c.ms;
                linhasCru += c.linhas;
            }
            sgbd.TransZelva().commit();
            logica.push_back(msLogica);
            bruto.push_back(msCru);
        }
        if (linhasLogica != linhasCru) {
            std::fprintf(stderr, "row counts differ: %d/%d\n", linhasLogica, linhasCru);
            return 1;
        }
        const double ratio = mediana(logica) / mediana(bruto);
        std::printf("movement page: %d products sampled, %d list rows and chart months, raw %.1f ms, register %.1f ms\n",
                    amostra, linhasCru, mediana(bruto), mediana(logica));
        std::printf("ratio: %.2f\n", ratio);
        return 0;
    });
}
