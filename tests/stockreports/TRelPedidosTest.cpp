/*
 * Checks the report of requested products against rows written straight into PV1 and PV2. A
 * fixture inserts requests, and each report run hands a filter to Prepara, calls prepare to get
 * the document, then compares the request numbers loaded and the texts on the first page. The same
 * report object serves several runs in a row, which shows that one filter leaves nothing behind
 * for the next. A second test resolves stock names, with an empty INI file first and then with
 * names written into it.
 */
#include "LivroMovimentos.h"

#include "stockreports/TRelPedidos.h"

#include "core/IniFile.h"

#include <QTemporaryDir>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

struct Pedidos : LivroMovimentos {
    // NUMERO goes in as 0 and the number used from then on is the one RETURNING gives back, so the
    // header has to be inserted before its item. Each call makes a request with exactly one item.
    int pedido(int usuario, const QDateTime &quando, int estoque, int produto, const char *qtde)
    {
        // DATA holds the full moment, while HORA holds only the time, placed on 30 December 1899,
        // the usual zero day for a time without a date.
        const int numero =
            zelva(n("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE) "
                    "VALUES (0, :CC, :D, :H, :U, :U, :E) RETURNING NUMERO"),
                  {{n("CC"), cc},
                   {n("D"), quando},
                   {n("H"), QDateTime(QDate(1899, 12, 30), quando.time())},
                   {n("U"), usuario},
                   {n("E"), estoque}})
                .toInt();
        zelva(n("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"),
              {{n("N"), numero}, {n("P"), produto}, {n("Q"), n(qtde)}});
        return numero;
    }
    QStringList numeros() const
    {
        QStringList t;
        const MemoryRowSource &m = rel.linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            t << m.at(i, m.indexOf(n("NUMERO"))).toString();
        // The order is numeric, so "9" comes before "10", and the comparisons don't depend on the
        // order in which the report loads its rows.
        std::sort(t.begin(), t.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return t;
    }
    // The base class is built before this member, so the environment it takes the transaction and
    // data from already exists.
    TRelPedidos rel{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
};

} // namespace

TEST(TRelPedidos, PorUsuarioAteOFimDoUltimoDia)
{
    Pedidos p;
    const int a1 = p.pedido(p.ana, {{2026, 3, 10}, {10, 0}}, 3, p.amoxicilina, "5");
    // The period ends on a plain date, 31 March; a comparison with that day's midnight would lose
    // this request made at 15:30.
    const int a2 = p.pedido(p.ana, {{2026, 3, 31}, {15, 30}}, 3, p.dipirona, "2");
    const int b = p.pedido(p.bruno, {{2026, 3, 12}, {8, 0}}, 3, p.buscopan, "1");
    p.pedido(p.ana, {{2026, 3, 12}, {8, 0}}, 2, p.buscopan, "1");  // another stock
    // Midnight of 1 April is the first instant outside the period, so an end that is one step too
    // wide would let it in.
    p.pedido(p.ana, {{2026, 4, 1}, {0, 0}}, 3, p.buscopan, "1");   // after the period

    // No user (nullopt) with an empty name means requests of all users.
    TRelPedidos::Pedido todos{{2026, 3, 1}, {2026, 3, 31}, p.cc, p.cc, 3, std::nullopt, {}};
    p.rel.Prepara(todos);
    ReportDocument doc = p.rel.prepare();
    EXPECT_EQ(p.numeros(), (QStringList{QString::number(a1), QString::number(a2), QString::number(b)}));
    EXPECT_FALSE(doc.pages.at(0).texts().contains(n("Usuário")));

    TRelPedidos::Pedido daAna = todos;
    daAna.usuario = p.ana;
    daAna.nomeUsuario = n("ANA");
    p.rel.Prepara(daAna);
    doc = p.rel.prepare();
    EXPECT_EQ(p.numeros(), (QStringList{QString::number(a1), QString::number(a2)}));
    const QStringList t = doc.pages.at(0).texts();
    EXPECT_TRUE(t.contains(n("Usuário")));
    EXPECT_TRUE(t.contains(n("ANA")));
    EXPECT_TRUE(t.contains(n("Estoque = ZELVA. CENTRAL")));
    EXPECT_TRUE(t.contains(n("Relação de Produtos Solicitados")));

    // the same report for all users again: the user line and caption go away
    p.rel.Prepara(todos);
    doc = p.rel.prepare();
    EXPECT_EQ(p.numeros().size(), 3);
    EXPECT_FALSE(doc.pages.at(0).texts().contains(n("ANA")));
}

TEST(TRelPedidos, NomeDoEstoquePelaConfiguracao)
{
    Pedidos p;
    QTemporaryDir dir;
    IniFile config(dir.filePath(n("config.ini")));
    p.rel.Configuracao = [&config] { return &config; };
    const struct {
        const char *estoque, *esperado;
    } padrao[] = {{"3", "Estoque = ZELVA. CENTRAL"}, {"1", "Estoque = DESATIVADO"}, {"8", "Estoque = ZELVA. SAT."},
                  {"12", "12"}, {"", ""}};
    // Stock 12 has no built-in name and comes back as the bare code, without the "Estoque = "
    // prefix; once the configuration names it, the prefix appears.
    for (const auto &c : padrao)
        EXPECT_EQ(p.rel.NomeEstoque(n(c.estoque)), n(c.esperado)) << c.estoque;

    // an installation names its stocks in config.ini [estoque]
    config.writeString(n("estoque"), n("estoque3"), n("FARMACIA SATELITE"));
    config.writeString(n("estoque"), n("estoque12"), n("ALMOXARIFADO NOVO"));
    EXPECT_EQ(p.rel.NomeEstoque(n("3")), n("Estoque = FARMACIA SATELITE"));
    EXPECT_EQ(p.rel.NomeEstoque(n("12")), n("Estoque = ALMOXARIFADO NOVO"));
    // A stock that the section doesn't mention keeps its built-in name.
    EXPECT_EQ(p.rel.NomeEstoque(n("7")), n("Estoque = OPME"));
}
