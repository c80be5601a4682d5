// Supply authorisations generated from a quotation, on copies of the demo databases.

#include "purchasing/AmbienteCotacoes.h"

#include "base/SilentAbort.h"
#include "core/TSGBD.h"
#include "documento/UnidadeDeTrabalho.h"
#include "purchasing/GeracaoAF.h"
#include "support/ScriptedPrompter.h"

#include <map>

namespace {

// Runs the three generation commands of GeracaoAF and reads the resulting order tables back with
// SQL. monta stores a fresh quotation and fills c, l and forn, which pedidos and fechado query
// later, so it has to come first; the service tests store their own quotation instead. A test then
// queues answers in a ScriptedPrompter, shows the quotation, builds the generator, runs a command
// and compares orders, boxes and the closed flag. Both sides are checked: what is written, and
// what stays unwritten when a missing right, a database error or another workstation stops the
// work.
class Geracao : public AmbienteCotacoes {
protected:
    // Four lines in product order: supplier 0, 1, 0, 2; supplier 2 has nothing authorised. All
    // marked. In product order supplier 0's lines are two runs, in supplier-name order one.
    void monta()
    {
        // Overwriting c, l and forn lets a loop call monta once per case: counts by COTACAO then
        // see that case's orders and not the previous case's.
        c = criaCotacao();
        const qint64 f[] = {fornecedor(0), fornecedor(1), fornecedor(0), fornecedor(2)};
        // Authorised quantity times price gives the totals expected later: supplier 0 has 2 x 1.5
        // + 1 x 4 = 7 and supplier 1 has 3 x 2 = 6.
        const char *autoriz[] = {"2", "3", "1", "0"};
        const char *valor[] = {"1.5", "2", "4", "5"};
        for (int i = 0; i < 4; ++i) {
            l[i] = criaLinha(c, 1, produto(i));
            linha(l[i], QStringLiteral("5"), QString::fromLatin1(autoriz[i]), f[i], QString::fromLatin1(valor[i]));
            poeNaLinha(l[i], QStringLiteral("MARCADO = 'S'"));
            // forn is indexed by line, not by supplier: forn[2] repeats supplier 0, and supplier 2
            // sits at forn[3].
            forn[i] = f[i];
        }
    }
    GeracaoAF &gerador(TCad_Pedido &t)
    {
        // The right is granted here, so a test of the refusal has to withdraw it after this call.
        t.PodeGerarPedidos = true;
        auto *g = new GeracaoAF(t, *a.dados);
        // Archiving is replaced by a recorder, one entry per call, so that a test can compare both
        // the quotation number and how often it was passed.
        g->ArquivaMapa = [this](qint64 n) { mapas.push_back(n); };
        return *g;
    }
    // Orders of the quotation per supplier: {headers, order lines}.
    std::map<qint64, std::pair<int, int>> pedidos()
    {
        std::map<qint64, std::pair<int, int>> r;
        for (int i = 0; i < 4; ++i)
            r[forn[i]] = {conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F"),
                                {{QStringLiteral("C"), c}, {QStringLiteral("F"), forn[i]}}),
                          conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC "
                                               "WHERE PC1.COTACAO = :C AND PC1.CLIFOR = :F"),
                                {{QStringLiteral("C"), c}, {QStringLiteral("F"), forn[i]}})};
        return r;
    }
    QString fechado() { return le(a.dbs.zelva(), QStringLiteral("SELECT FECHADO FROM PEDIDO WHERE NUMERO = :C"), {{QStringLiteral("C"), c}}).toString(); }
    // Stores a header without lines, which pedidos counts as {1, 0}. NUMERO goes in as 0, and
    // RETURNING brings back the number the database gave the row.
    qint64 pedidoExistente(qint64 f)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, COTACAO, CLIFOR, TIPO) VALUES (0, :C, :F, 'O-Orçamento') "
                                 "RETURNING NUMERO"),
                  {{QStringLiteral("C"), c}, {QStringLiteral("F"), f}})
            .toLongLong();
    }

    qint64 c = 0;
    qint64 l[4] = {};
    qint64 forn[4] = {};
    std::vector<qint64> mapas;
};

// Both button values run GerarPedidos and differ in xGerarAFItensMarcados; PopupMarcados runs
// FechaAFItensMarcados and PopupItem runs FecharAFItem.
enum class Comando { Botao, BotaoMarcados, PopupMarcados, PopupItem };

// An order covers one uninterrupted run of a supplier's lines, so the sequence in which a command
// walks the lines decides how many orders come out. The same four lines go through each command to
// show the difference.
TEST_F(Geracao, UmPedidoPorSequenciaDoFornecedorEmCadaComando)
{
    struct Caso {
        const char *nome;
        Comando comando;
        bool existente;         // supplier 0 already has an order of this quotation
        // Taken in the order the boxes appear. The queue must be empty at the end, so its length
        // also fixes the number of questions: an order already there lengthens {S} to {S, N} and
        // {S, S} to {S, S, N}.
        std::deque<int> respostas;
        // The counts include the order stored beforehand: in "existente sim" supplier 0 has 1 + 1
        // = 2 headers, and the two lines belong to the new one.
        int pedidos0, linhas0, pedidos1, linhas1, pedidos2;
        const char *fechado;
    };
    const int S = Prompter::mrYes, N = Prompter::mrNo;
    const Caso casos[] = {
        // By supplier name: supplier 0's lines are one run; supplier 2 gets nothing.
        {"botao", Comando::Botao, false, {S}, 1, 2, 1, 1, 0, "S"},
        // The grid's order splits supplier 0 in two runs, each its own order, asked for once.
        {"botao marcados", Comando::BotaoMarcados, false, {S, S}, 2, 2, 1, 1, 0, "S"},
        // The pop-up commands give supplier 2 an empty header and never close the quotation.
        {"popup marcados", Comando::PopupMarcados, false, {S}, 2, 2, 1, 1, 1, "N"},
        {"popup item", Comando::PopupItem, false, {S}, 0, 0, 0, 0, 1, "N"},
        // An order already there: No passes supplier 0 over (asked once for both of its lines
        // in the grid's order), Yes makes one more.
        {"existente nao", Comando::Botao, true, {S, N}, 1, 0, 1, 1, 0, "S"},
        {"existente nao marcados", Comando::BotaoMarcados, true, {S, S, N}, 1, 0, 1, 1, 0, "S"},
        {"existente sim", Comando::Botao, true, {S, S}, 2, 2, 1, 1, 0, "S"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        monta();
        if (k.existente)
            pedidoExistente(forn[0]);
        // The prompter is passed to nobody, yet the command's boxes reach it, so it has to exist
        // before the command runs.
        ScriptedPrompter p;
        p.answers = k.respostas;
        TCad_Pedido &t = mostra(c);
        GeracaoAF &g = gerador(t);
        // GerarPedidos takes no argument; this text flag selects the walk by supplier name ("N")
        // or the marked lines in the grid's order ("S").
        t.xGerarAFItensMarcados = QStringLiteral("N");
        switch (k.comando) {
        case Comando::Botao: g.GerarPedidos(); break;
        case Comando::BotaoMarcados:
            t.xGerarAFItensMarcados = QStringLiteral("S");
            g.GerarPedidos();
            break;
        case Comando::PopupMarcados: g.FechaAFItensMarcados(); break;
        case Comando::PopupItem: vaiParaLinha(t, l[3]); g.FecharAFItem(); break;
        }
        const auto r = pedidos();
        EXPECT_EQ(r.at(forn[0]), std::make_pair(k.pedidos0, k.linhas0));
        EXPECT_EQ(r.at(forn[1]), std::make_pair(k.pedidos1, k.linhas1));
        EXPECT_EQ(r.at(forn[3]).first, k.pedidos2);
        EXPECT_EQ(r.at(forn[3]).second, 0);
        EXPECT_EQ(fechado(), QString::fromLatin1(k.fechado));
        EXPECT_TRUE(p.answers.empty()) << p.texts().join(u'|').toStdString();
        EXPECT_TRUE(p.texts().last().startsWith(QStringLiteral("Geração de A.F. efetuada com Sucesso")));
        // The line list shows every line again; "Somente Marcados" stays ticked after the marked
        // lines' command alone.
        EXPECT_EQ(t.PedidoItem.recordCount(), 4);
        EXPECT_EQ(t.SomenteMarcados, k.comando == Comando::PopupMarcados);
    }
}

// Follows supplier 0's order through header, lines, split and instalment, with supplier 1 as the
// counterexample whose product has no account.
TEST_F(Geracao, ValoresDasLinhasRateioEParcela)
{
    monta();
    const qint64 custos = le(a.dbs.financeiro(), QStringLiteral("SELECT MIN(CUSTOS) FROM CUSTOS")).toLongLong();
    const qint64 medida =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (0, 'CX C/ 12', 12) RETURNING UNIDADE"))
            .toLongLong();
    ASSERT_GT(medida, 0);
    for (int i : {0, 2}) {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTAS = :K WHERE NUMERO = :P"),
                {{QStringLiteral("K"), QString::number(custos)}, {QStringLiteral("P"), produto(i)}});
        poeNaLinha(l[i], QStringLiteral("DEPTO = 1"));
    }
    poeNaLinha(l[0], QStringLiteral("CODMEDIDA = :M, MARCA = 'ACME'"), {{QStringLiteral("M"), medida}});
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    gerador(t).GerarPedidos();

    const QVariantMap f0{{QStringLiteral("C"), c}, {QStringLiteral("F"), forn[0]}};
    const qint64 pc = le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F"), f0).toLongLong();
    const QVariantMap n{{QStringLiteral("N"), pc}};
    // A generated order is a "P-Pedido", unlike the "O-Orçamento" that pedidoExistente stores.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TIPO FROM PC1 WHERE NUMERO = :N"), n).toString().trimmed(), QStringLiteral("P-Pedido"));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NATUREZA FROM PC1 WHERE NUMERO = :N"), n).toString(), QStringLiteral("1"));
    // Comparing the cast text checks the stored decimals too: four for the quantity, six for the
    // price. The quantity is the authorised 2, not the 5 given to each line, and PC2.NUMERO holds
    // the product number.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(QUANTPEDIDO AS VARCHAR(20)) || '/' || CAST(UNITARIO AS VARCHAR(20)) || '/' "
                                "|| FATOR || '/' || MARCA FROM PC2 WHERE PEDIDOPC = :N AND NUMERO = :P"),
                 {{QStringLiteral("N"), pc}, {QStringLiteral("P"), produto(0)}})
                  .toString(),
              QStringLiteral("2.0000/1.500000/%1/ACME")
                  .arg(le(a.dbs.zelva(), QStringLiteral("SELECT FATOR FROM MEDIDAS WHERE UNIDADE = :M"), {{QStringLiteral("M"), medida}})
                           .toInt()));
    // Both lines fall on department 1 and the same account: one split row of 2 x 1.5 + 1 x 4.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC4 WHERE NUMEROCPR = :N"), n), 1);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) || '/' || DEPTO || '/' || CUSTOS FROM PC4 "
                                "WHERE NUMEROCPR = :N"),
                 n)
                  .toString(),
              QStringLiteral("7.00/1/%1").arg(custos));
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC3 WHERE NUMERO = :N"), n), 1);
    // The header carries its lines' total, which the signatures by value read, and the first
    // instalment is the whole of it.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) || '/' || CAST(LIQUIDO AS VARCHAR(20)) "
                                "FROM PC1 WHERE NUMERO = :N"),
                 n)
                  .toString(),
              QStringLiteral("7.0000/7.0000"));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(VALOR AS VARCHAR(20)) FROM PC3 WHERE NUMERO = :N"), n).toString(),
              QStringLiteral("7.00"));
    // Supplier 1's line has no account: no split, no instalment.
    const qint64 pc1 = le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F"),
                          {{QStringLiteral("C"), c}, {QStringLiteral("F"), forn[1]}})
                           .toLongLong();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC4 WHERE NUMEROCPR = :N"), {{QStringLiteral("N"), pc1}}), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC3 WHERE NUMERO = :N"), {{QStringLiteral("N"), pc1}}), 0);
    // The header's total does not depend on the split: 3 x 2 gives 6.0000 although PC4 and PC3
    // have no rows for this order.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM PC1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), pc1}})
                  .toString(),
              QStringLiteral("6.0000"));
}

// The button rounds the quotation's unit price to four decimals; the pop-up commands copy it
// as the line keeps it, to six.
TEST_F(Geracao, PrecoUnitarioDeSeisCasas)
{
    // The price is chosen so that rounding and cutting differ: 1.234567 rounded to four decimals
    // is 1.2346, cut it would be 1.2345.
    const struct {
        const char *nome;
        Comando comando;
        std::deque<int> respostas;
        const char *unitario;
    } casos[] = {
        {"botao", Comando::Botao, {Prompter::mrYes}, "1.2346"},
        {"popup marcados", Comando::PopupMarcados, {Prompter::mrYes}, "1.234567"},
        {"popup item", Comando::PopupItem, {Prompter::mrYes}, "1.234567"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        monta();
        poeNaLinha(l[0], QStringLiteral("VALOR = :V"), {{QStringLiteral("V"), QStringLiteral("1.234567")}});
        ScriptedPrompter p;
        p.answers = k.respostas;
        TCad_Pedido &t = mostra(c);
        GeracaoAF &g = gerador(t);
        t.xGerarAFItensMarcados = QStringLiteral("N");
        switch (k.comando) {
        case Comando::Botao: g.GerarPedidos(); break;
        case Comando::PopupMarcados: g.FechaAFItensMarcados(); break;
        case Comando::PopupItem: vaiParaLinha(t, l[0]); g.FecharAFItem(); break;
        default: break;
        }
        const QVariant unitario = le(a.dbs.zelva(), QStringLiteral("SELECT PC2.UNITARIO FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC "
                                                    "WHERE PC1.COTACAO = :C AND PC2.NUMERO = :P"),
                                     {{QStringLiteral("C"), c}, {QStringLiteral("P"), produto(0)}});
        // The column keeps six decimals, so the rounded price is stored as 1.234600; the decimal's
        // text comes without the trailing zeros.
        EXPECT_EQ(Convert::toDecimal(unitario).toString(), QString::fromLatin1(k.unitario));
        EXPECT_TRUE(p.answers.empty()) << p.texts().join(u'|').toStdString();
    }
}

// An authorised line without a supplier cannot go into an order, so the quotation stays open even
// though supplier 0's order is generated.
TEST_F(Geracao, LinhaSemFornecedorDeixaCotacaoAberta)
{
    monta();
    poeNaLinha(l[1], QStringLiteral("FORNECEDOR = NULL"));
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    gerador(t).GerarPedidos();
    EXPECT_EQ(pedidos().at(forn[0]).first, 1);
    EXPECT_EQ(fechado(), QStringLiteral("N"));
}

TEST_F(Geracao, CadaComandoExigeODireito)
{
    monta();
    ScriptedPrompter p;
    // With Yes queued, a refusal can only come from the missing right and not from a declined
    // question.
    p.answers = {Prompter::mrYes, Prompter::mrYes, Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    GeracaoAF &g = gerador(t);
    t.PodeGerarPedidos = false;
    vaiParaLinha(t, l[0]);
    for (void (GeracaoAF::*comando)() : {&GeracaoAF::GerarPedidos, &GeracaoAF::FechaAFItensMarcados, &GeracaoAF::FecharAFItem}) {
        // Without clearing, value(0) would go on returning the first command's box.
        p.shown.clear();
        EXPECT_THROW((g.*comando)(), SilentAbort);
        EXPECT_TRUE(p.texts().value(0).contains(QStringLiteral("\"Gerar Pedidos de Compras\"")));
    }
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C"), {{QStringLiteral("C"), c}}), 0);
}

// A generation is one unit of work: when a line is refused midway, headers already written must
// disappear too, and the quotation stays open and shown.
TEST_F(Geracao, FalhaNoMeioNaoDeixaPedido)
{
    monta();
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_PC2 'linha recusada'"), {});
    // The trigger refuses product 1, supplier 1's single line, so the failure comes from the
    // database during the work and not from a check made beforehand.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER T_TESTE_PC2 FOR PC2 BEFORE INSERT AS BEGIN IF (NEW.NUMERO = %1) THEN "
                           "EXCEPTION E_TESTE_PC2; END")
                .arg(produto(1)), {});
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    EXPECT_ANY_THROW(gerador(t).GerarPedidos());
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C"), {{QStringLiteral("C"), c}}), 0);
    EXPECT_EQ(fechado(), QStringLiteral("N"));
    EXPECT_EQ(t.CotacaoMostrada(), c);
}

TEST_F(Geracao, LinhasNoCabecalhoQueOInsertDevolveu)
{
    monta();
    // Another workstation stores an order right after each of ours: the generator's value then
    // names theirs, not ours.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER T_TESTE_OUTRA_ESTACAO FOR PC1 AFTER INSERT AS BEGIN "
                           "IF (NEW.COTACAO IS NOT NULL) THEN INSERT INTO PC1 (NUMERO, TIPO) VALUES (0, 'O-Orçamento'); "
                           "END"), {});
    // The trigger's own orders have no COTACAO. That stops it from firing an endless chain of
    // inserts, and it also marks the foreign orders, whose lines are counted here before and
    // after.
    const QString alheias =
        QStringLiteral("SELECT COUNT(*) FROM PC2 JOIN PC1 ON PC1.NUMERO = PC2.PEDIDOPC WHERE PC1.COTACAO IS NULL");
    const int antes = conta(a.dbs.zelva(), alheias);
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    gerador(t).GerarPedidos();
    EXPECT_EQ(pedidos().at(forn[0]), std::make_pair(1, 2));
    EXPECT_EQ(pedidos().at(forn[1]), std::make_pair(1, 1));
    EXPECT_EQ(conta(a.dbs.zelva(), alheias), antes);
}

// Services are grouped by supplier into orders of their own, recognised by the text in OBSERVACAO,
// with their lines in PC_SERVICOS instead of PC2.
TEST_F(Geracao, ServicosPorFornecedor)
{
    c = criaCotacao();
    const qint64 f0 = fornecedor(0), f1 = fornecedor(1);
    // The row without a supplier stands between the first supplier's two rows. Two lines are
    // expected for the first supplier and one for the second; the unassigned row reaches neither
    // order.
    for (const QVariant &f : {QVariant(f0), QVariant(), QVariant(f0), QVariant(f1)})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, UNITARIO, FORNECEDOR) "
                               "VALUES (0, :C, 'INSTALAÇÃO', 2, 10, :F)"),
                {{QStringLiteral("C"), c}, {QStringLiteral("F"), f}});
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    gerador(t).GerarPedidos();
    for (const auto &[f, linhas] : {std::pair{f0, 2}, std::pair{f1, 1}}) {
        const QVariantMap v{{QStringLiteral("C"), c}, {QStringLiteral("F"), f}};
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F "
                                       "AND CAST(OBSERVACAO AS VARCHAR(50)) = 'A.F. de serviço'"),
                        v),
                  1);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC_SERVICOS S JOIN PC1 ON PC1.NUMERO = S.PEDIDOPC "
                                       "WHERE PC1.COTACAO = :C AND PC1.CLIFOR = :F"),
                        v),
                  linhas);
    }
    // The quotation closes although one service has no supplier, whereas an authorised product
    // line in that state keeps it open.
    EXPECT_EQ(fechado(), QStringLiteral("S"));
}

// A supplier with service lines only and an order already on the quotation is asked once: No
// leaves its service lines where they were (never appended to the old order), Yes gives them a
// service order of their own; the closing box names what was made.
TEST_F(Geracao, ServicosDeFornecedorComPedidoExistente)
{
    struct Caso {
        const char *nome;
        int resposta;
        int servicosNoExistente, pedidosDeServico;
    };
    const Caso casos[] = {
        {"nao", Prompter::mrNo, 0, 0},
        {"sim", Prompter::mrYes, 0, 1},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        c = criaCotacao();
        const qint64 f = fornecedor(1);
        // Two lines of one supplier, so that a question asked per line would show up as two boxes.
        for (int i = 0; i < 2; ++i)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SERVICOS_AF (SEQUENCIA, AF, DESCRICAO, QUANTIDADE, UNITARIO, FORNECEDOR) "
                                   "VALUES (0, :C, 'CALIBRAÇÃO', 1, 850, :F)"),
                    {{QStringLiteral("C"), c}, {QStringLiteral("F"), f}});
        const qint64 existente = pedidoExistente(f);
        ScriptedPrompter p;
        p.answers = {Prompter::mrYes, k.resposta};
        TCad_Pedido &t = mostra(c);
        t.xGerarAFItensMarcados = QStringLiteral("N");
        gerador(t).GerarPedidos();
        EXPECT_TRUE(p.answers.empty());
        EXPECT_EQ(p.texts().filter(QStringLiteral("Pedido já encontrado para o fornecedor ")).size(), 1);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC_SERVICOS WHERE PEDIDOPC = :N"),
                        {{QStringLiteral("N"), existente}}),
                  k.servicosNoExistente);
        const QVariantMap v{{QStringLiteral("C"), c}, {QStringLiteral("F"), f}};
        // MAX returns a row even without a match, so one query serves both cases; its NULL is not
        // used as a number, because the No case takes the other branch.
        const QVariant novo = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F "
                                                "AND CAST(OBSERVACAO AS VARCHAR(50)) = 'A.F. de serviço'"),
                                 v);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C AND CLIFOR = :F "
                                       "AND CAST(OBSERVACAO AS VARCHAR(50)) = 'A.F. de serviço'"),
                        v),
                  k.pedidosDeServico);
        if (k.pedidosDeServico == 0) {
            EXPECT_EQ(p.texts().last(), QStringLiteral("Nenhuma A.F. foi gerada."));
        } else {
            EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC_SERVICOS WHERE PEDIDOPC = :N"),
                            {{QStringLiteral("N"), novo}}),
                      2);
            EXPECT_EQ(p.texts().last(), QStringLiteral("Geração de A.F. efetuada com Sucesso!\rA.F. gerada: %1").arg(novo.toLongLong()));
        }
    }
}

TEST_F(Geracao, MapaArquivadoSoComAOpcaoDaInstalacao)
{
    monta();
    ScriptedPrompter p;
    p.answers = {Prompter::mrYes};
    TCad_Pedido &t = mostra(c);
    GeracaoAF &g = gerador(t);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    g.GerarPedidos();
    EXPECT_TRUE(mapas.empty());
    t.Depto1NasLinhas = true;
    // The first run left orders for suppliers 0 and 1, so this one needs the confirmation plus a
    // Yes for each of them: 1 + 2 = 3.
    p.answers = {Prompter::mrYes, Prompter::mrYes, Prompter::mrYes};
    g.GerarPedidos();
    // Two suppliers received orders in this run, yet the quotation is archived once.
    EXPECT_EQ(mapas, std::vector<qint64>{c});
}

// Two workstations generating from one quotation. The other one runs the same generation over a
// connection of its own, and its unit of work is held open by an outer unit on its transaction,
// so it is always caught at work when this one starts.
TEST_F(Geracao, SegundaEstacaoRecusadaEnquantoAPrimeiraGeraEDepoisPerguntaPelosPedidos)
{
    monta();
    // A second TSGBD over the same folder gives the other station its own connection and
    // transaction on the same data.
    TSGBD sgbdOutra(a.dbs.folder());
    TDados dadosOutra(sgbdOutra, a.ctx);
    TCad_Pedido outra(dadosOutra);
    outra.Cria();
    ASSERT_TRUE(outra.MostraCotacao(c));
    outra.xGerarAFItensMarcados = QStringLiteral("N");
    outra.PodeGerarPedidos = true;
    // Built by hand because gerador would bind it to this station's data; the empty ArquivaMapa
    // keeps its run out of mapas.
    auto *geracaoOutra = new GeracaoAF(outra, dadosOutra);
    geracaoOutra->ArquivaMapa = {};

    const auto pedidosDaCotacao = [&] {
        return conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PC1 WHERE COTACAO = :C"), {{QStringLiteral("C"), c}});
    };
    const std::map<qint64, std::pair<int, int>> umaVez{
        {forn[0], {1, 2}}, {forn[1], {1, 1}}, {forn[3], {0, 0}}};

    ScriptedPrompter p;
    TCad_Pedido &t = mostra(c);
    GeracaoAF &g = gerador(t);
    t.xGerarAFItensMarcados = QStringLiteral("N");
    {
        // Opened before the generation, so that the generation's own unit ends inside it and
        // nothing is committed until confirma.
        UnidadeDeTrabalho emCurso(sgbdOutra.TransZelva());
        p.answers = {Prompter::mrYes};
        geracaoOutra->GerarPedidos();
        ASSERT_TRUE(p.answers.empty());

        // While the other workstation's generation is not committed, this one is refused and
        // writes nothing.
        p.shown.clear();
        // The confirmation comes before the conflict is noticed, so one Yes is consumed and the
        // refusal is the second box.
        p.answers = {Prompter::mrYes};
        EXPECT_THROW(g.GerarPedidos(), SilentAbort);
        EXPECT_TRUE(p.answers.empty());
        ASSERT_EQ(p.texts().size(), 2) << p.texts().join(u'|').toStdString();
        EXPECT_EQ(p.texts().at(1), QStringLiteral("Cotação nº %1 está sendo atualizada neste momento em outra estação.\r"
                                                  "Aguarde e tente novamente.")
                                       .arg(c));
        // Zero covers both sides: this station wrote nothing, and the other's orders are not
        // visible over this connection before the commit.
        EXPECT_EQ(pedidosDaCotacao(), 0);
        EXPECT_EQ(t.CotacaoMostrada(), c);
        emCurso.confirma();
    }
    EXPECT_EQ(pedidos(), umaVez);

    // Committed, the other workstation's orders are found: the question comes once for each
    // supplier that has one, and No generates nothing more and says so.
    p.shown.clear();
    p.answers = {Prompter::mrYes, Prompter::mrNo, Prompter::mrNo};
    g.GerarPedidos();
    EXPECT_TRUE(p.answers.empty());
    EXPECT_EQ(p.texts().last(), QStringLiteral("Nenhuma A.F. foi gerada."));
    QStringList perguntas = p.texts().filter(QStringLiteral("Pedido já encontrado para o fornecedor "));
    // The order in which suppliers are asked about need not follow their numbers, so both lists
    // are sorted as text before they are compared.
    perguntas.sort();
    QStringList esperadas;
    for (qint64 f : {forn[0], forn[1]})
        esperadas << QStringLiteral("Pedido já encontrado para o fornecedor %1\rDeseja gerar pedido novamente?").arg(f);
    esperadas.sort();
    EXPECT_EQ(perguntas, esperadas);
    EXPECT_EQ(pedidos(), umaVez);
}

} // namespace
