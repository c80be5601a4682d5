/*
 * Checks the budget of expense accounts from the analysis shown to the user down to the commitment
 * lines saved with their balances. The tests write budget rows, supplements, commitments, titles
 * and movements for accounts emptied in SetUp, then open the analysis with two parallel lists of
 * accounts and values. One rule runs through the figures: budget plus supplements, less what is
 * committed, payable and spent, is the balance before the order. ConfirmarEmpenho turns an
 * analysis into a commitment, and other tests reach the same code through TEmpenho or from a
 * purchase order in TCad_PC.
 */
#include "purchasing/AmbientePC.h"

#include "base/SilentAbort.h"
#include "purchasing/TAnaliseOrcamento.h"
#include "purchasing/TEmpenho.h"
#include "support/ScriptedPrompter.h"

// Budget analysis, budget-line check and commitment generation over two expense accounts
// whose budget, commitments, titles and movements the tests write themselves.
class AnaliseOrcamento : public AmbientePC {
protected:
    void SetUp() override
    {
        AmbientePC::SetUp();
        // Budget, commitments and titles are all written for the current year, which is also the
        // year given to the analysis.
        ano = QDate::currentDate().year();
        // The two accounts are the first and second unlisted expense accounts by number, so c1 is
        // below c2; a later check orders by account and relies on that.
        c1 = fin(QStringLiteral("SELECT CUSTOS FROM CUSTOS WHERE TIPOCONTA = 'Despesa' AND LISTAR = 'N' ORDER BY CUSTOS ROWS 1"))
                 .toLongLong();
        c2 = fin(QStringLiteral("SELECT CUSTOS FROM CUSTOS WHERE TIPOCONTA = 'Despesa' AND LISTAR = 'N' ORDER BY CUSTOS "
                                "ROWS 2 TO 2"))
                 .toLongLong();
        depto = fin(QStringLiteral("SELECT MIN(DEPTO) FROM DEPARTAMENTO")).toLongLong();
        // Empties what the demo data has on the two accounts, so every figure starts from zero.
        // Budget rows of account 0 go as well, because one test writes a budget for it.
        for (const char *sql : {"DELETE FROM ORCAMENTO WHERE CUSTOS IN (:A, :B, 0)", "DELETE FROM EMPENHO2 WHERE CUSTOS_ID IN (:A, :B)",
                                "DELETE FROM MOVCUSTOS WHERE CUSTOS IN (:A, :B)", "DELETE FROM CPR3 WHERE CUSTOS IN (:A, :B)"})
            escreveFin(QLatin1String(sql), {{"A", c1}, {"B", c2}});
    }
    QVariant fin(const QString &sql, const QVariantMap &p = {}) { return le(a.dbs.financeiro(), sql, p); }
    // For writes whose result is not needed; tests that want a generated key run executa in a
    // transaction of their own.
    void escreveFin(const QString &sql, const QVariantMap &p = {})
    {
        Transaction tr(a.dbs.financeiro());
        executa(tr, sql, p);
    }
    // Returns the key of the new budget row, which suplemento needs to attach a supplement to it.
    // Calling it twice for an account gives that account two budget rows.
    qint64 orcamento(qint64 custos, const char *valor)
    {
        Transaction tr(a.dbs.financeiro());
        // The value is pasted in as SQL text, so it has to be a numeric literal written with a
        // point or none, such as "1000".
        return executa(tr,
                                  QStringLiteral("INSERT INTO ORCAMENTO (ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (:A, 0, :C, "
                                                 ":D, %1) RETURNING INDICE")
                                      .arg(QLatin1String(valor)),
                                  {{"A", ano}, {"C", custos}, {"D", depto}})
            .toLongLong();
    }
    void suplemento(qint64 indice, const char *valor)
    {
        // The value keeps its sign: a negative one is a cut of the budget. The date lies inside
        // the budget year.
        escreveFin(QStringLiteral("INSERT INTO ORCAMENTOLOG (ORCAMENTO_ID, DATA1, VALOR) VALUES (:I, :D, %1)").arg(QLatin1String(valor)),
                   {{"I", indice}, {"D", QDate(ano, 3, 1)}});
    }
    // A commitment of `valor` on `custos`, dated `dias` from today.
    qint64 empenho(qint64 custos, const char *valor, int dias = -1, int status = 1)
    {
        // Header and line go in together: the header carries year, status and department, the line
        // the account and value. No purchase order is set, so searches by PC1_ID find just the
        // commitments the code under test generates.
        Transaction tr(a.dbs.financeiro());
        const qint64 id =
            executa(tr,
                               QStringLiteral("INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, STATUS, "
                                              "DEPTO_ID, DATA, VALIDADE, USER1) VALUES (0, 1, 1, 'H', :A, :S, :D, :DT, :DT, 1) "
                                              "RETURNING EMPENHO_ID"),
                               {{"A", ano}, {"S", status}, {"D", depto}, {"DT", QDateTime::currentDateTime().addDays(dias)}})
                .toLongLong();
        executa(tr,
                           QStringLiteral("INSERT INTO EMPENHO2 (EMPENHO2_ID, EMPENHO_ID, CUSTOS_ID, VALOR) VALUES (0, :E, :C, %1)")
                               .arg(QLatin1String(valor)),
                           {{"E", id}, {"C", custos}});
        return id;
    }
    // valores[i] belongs to contas[i], and an account may be repeated. Each call replaces the
    // analysis held by the fixture, so a reference from an earlier call must not be used after it.
    TAnaliseOrcamento &analise(const QStringList &contas, const QStringList &valores, qint64 pedido = 0)
    {
        m_analise = std::make_unique<TAnaliseOrcamento>(*a.dados);
        m_analise->wListaConta = contas;
        m_analise->wListaValor = valores;
        m_analise->wAno = ano;
        m_analise->wData = QDateTime::currentDateTime();
        m_analise->wPedidoCompra = pedido;
        // Comes last because the rows are worked out here from the lists, the year and the order
        // number set above.
        m_analise->FormActivate();
        return *m_analise;
    }
    // Puts the five figures of a row into one text, so that a single comparison shows all of them
    // when it fails.
    static QString figuras(const TAnaliseOrcamento::Linha &l)
    {
        return QStringList{l.orcamento.toString(2), l.suplementacao.toString(2), l.anterior.toString(2), l.valor.toString(2),
                           l.saldo.toString(2)}
            .join(u'/');
    }
    // An order of `total` with one product line and its split over `rateio` {account, value}.
    qint64 pedido(const QList<std::pair<qint64, const char *>> &rateio, const QString &total = QStringLiteral("300"))
    {
        // The total is not worked out from the split. Callers keep the two equal, as in 200 + 60 +
        // 40 for the default of 300.
        const qint64 n = criaPedido({.total = total});
        criaLinha(n, produto(), QStringLiteral("1"), total);
        // One row for each pair, so the same account can appear twice; with an empty list the
        // order has no split at all.
        for (const auto &[custos, valor] : rateio)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR, VENCIMENTO) VALUES (0, :N, :D, "
                                   ":C, %1, CURRENT_DATE)")
                        .arg(QLatin1String(valor)),
                    {{"N", n}, {"D", depto}, {"C", custos}});
        return n;
    }

    int ano = 0;
    qint64 c1 = 0, c2 = 0, depto = 0;
    std::unique_ptr<TAnaliseOrcamento> m_analise;
};

// One account under four budgets. Without supplements, 1000 less 600 and 70 committed leaves 330,
// and a value of 300 leaves 30. A value of 400 goes to -70 and must be refused.
TEST_F(AnaliseOrcamento, FigurasDaContaComEmpenhadoESuplementosComSinal)
{
    struct Caso {
        const char *nome;
        QList<const char *> suplementos;
        const char *valor;
        const char *figuras; // budget/supplement/before/value/after
        bool confirma;
    };
    // In the cut, 100 and -300 add up to -200, so 1000 - 200 - 670 leaves 130 before the order and
    // -170 after it.
    const Caso casos[] = {
        {"sem suplemento", {}, "300", "1000.00/0.00/330.00/300.00/30.00", true},
        {"suplemento", {"200"}, "300", "1000.00/200.00/530.00/300.00/230.00", true},
        {"corte", {"100", "-300"}, "300", "1000.00/-200.00/130.00/300.00/-170.00", false},
        {"valor acima", {}, "400", "1000.00/0.00/330.00/400.00/-70.00", false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The cases share the account, so the budget and the commitment lines of the previous case
        // must go first, or they would add up.
        escreveFin(QStringLiteral("DELETE FROM ORCAMENTO WHERE CUSTOS = :C"), {{"C", c1}});
        escreveFin(QStringLiteral("DELETE FROM EMPENHO2 WHERE CUSTOS_ID = :C"), {{"C", c1}});
        const qint64 indice = orcamento(c1, "1000");
        for (const char *s : k.suplementos)
            suplemento(indice, s);
        empenho(c1, "600");
        // Every open commitment of the year counts, whatever its date; one in status 3 does not.
        empenho(c1, "70", 2);
        // Were this one counted, the first case would show 250 before the order and not 330.
        empenho(c1, "80", -1, 3);
        ScriptedPrompter p;
        // From here to the end of the loop body, a is the analysis and hides the environment of
        // the same name.
        TAnaliseOrcamento &a = analise({QString::number(c1)}, {QLatin1String(k.valor)});
        ASSERT_EQ(a.Analise.size(), 1);
        EXPECT_EQ(figuras(a.Analise[0]), QLatin1String(k.figuras));
        // Filled in so that the refusal checked below comes from the balance and not from a
        // missing history.
        a.Historico = QStringLiteral("Compra");
        if (!k.confirma) {
            EXPECT_FALSE(a.ConfirmarEmpenho());
            EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Não é possível gerar empenho pois não há saldo suficiente!")});
        }
    }
}

TEST_F(AnaliseOrcamento, UmaLinhaPorLinhaDoOrcamentoComOSaldoDaContaEOsValoresSomados)
{
    // Two budget rows on one account: the analysis must show both, yet reckon the balance from
    // their sum of 1000.
    orcamento(c1, "600");
    orcamento(c1, "400");
    orcamento(c2, "1000");
    ScriptedPrompter p;
    const QString a1 = QString::number(c1);
    // The account with no budget row in the year shows no row.
    TAnaliseOrcamento &a = analise({a1, QString::number(c2), a1, QStringLiteral("999999")},
                                   {QStringLiteral("200,00"), QStringLiteral("50"), QStringLiteral("100,0004"), QStringLiteral("5")});
    // Two rows for c1 and one for c2. Four accounts were passed, but c1 is there twice and 999999
    // has no budget.
    ASSERT_EQ(a.Analise.size(), 3);
    EXPECT_EQ(a.Analise[0].custos, c1);
    EXPECT_EQ(a.Analise[1].custos, c1);
    // The budget is the row's own 600, while the other figures are the account's: 200,00 and
    // 100,0004 make 300.00, and 1000 less 300 leaves 700 on both rows. The values are read with a
    // decimal comma.
    EXPECT_EQ(figuras(a.Analise[0]), QStringLiteral("600.00/0.00/1000.00/300.00/700.00"));
    EXPECT_EQ(figuras(a.Analise[1]), QStringLiteral("400.00/0.00/1000.00/300.00/700.00"));
    EXPECT_EQ(figuras(a.Analise[2]), QStringLiteral("1000.00/0.00/1000.00/50.00/950.00"));
    EXPECT_TRUE(a.PodeConfirmar);
    EXPECT_TRUE(p.shown.empty());

    // The year's tab lists every account, those outside the order with no value.
    a.LeOrcamentoDoAno();
    // The demo data may hold budgets for other accounts, so the number of rows has a lower bound
    // only.
    EXPECT_GE(a.Orcamento.size(), 2);

    // Without any budget row there is nothing to confirm.
    TAnaliseOrcamento &nenhum = analise({QStringLiteral("999999")}, {QStringLiteral("5")});
    // The analysis behind a was replaced by the call above; the checks from here on use nenhum.
    EXPECT_TRUE(nenhum.Analise.isEmpty());
    EXPECT_FALSE(nenhum.PodeConfirmar);
    // value(0) gives an empty text if no message was shown, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(p.texts().value(0), QStringLiteral("Não encontrado Orçamento para as Contas Informadas!"));
}

// The analysis and the commitment line it generates show the same balances: the budget and
// supplements of every budget row of the account, less what is committed, payable and spent.
// An account with two budget rows is two rows of the analysis and one commitment line.
TEST_F(AnaliseOrcamento, OsSaldosDaAnaliseSaoOsDaLinhaDoEmpenhoGerado)
{
    const qint64 indice = orcamento(c1, "600");
    orcamento(c1, "400");
    suplemento(indice, "200");
    empenho(c1, "100");
    // Like escreveFin, but returns the generated key, which the rows below need to refer to each
    // other.
    auto grava = [this](const QString &sql, const QVariantMap &p) {
        Transaction tr(a.dbs.financeiro());
        return executa(tr, sql, p);
    };
    // A payable title takes three rows: the title with its month, an instalment of 70, and the
    // share of that instalment on the account. The last one refers to both of the others.
    const QVariant titulo = grava(QStringLiteral("INSERT INTO CPR1 (NUMEROCPR, TIPO, COMPETENCIA) VALUES (0, 'P', :D) RETURNING NUMEROCPR"),
                                  {{"D", QDate(ano, 2, 1)}});
    const QVariant parcela = grava(QStringLiteral("INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA) VALUES (0, :T, 70) RETURNING NUMERO"),
                                   {{"T", titulo}});
    grava(QStringLiteral("INSERT INTO CPR3 (SEQUENCIA, NUMEROCPR, INDICECPR2, CUSTOS, VALOR) VALUES (0, :T, :P, :C, 70)"),
          {{"T", titulo}, {"P", parcela}, {"C", c1}});
    // Money already spent is a movement with its share on the account, here 30.
    const QVariant mov = grava(QStringLiteral("INSERT INTO MOVIMEN (NUMERO, TIPO, DATA1) VALUES (0, 'S', :D) RETURNING NUMERO"),
                               {{"D", QDate(ano, 2, 1)}});
    grava(QStringLiteral("INSERT INTO MOVCUSTOS (SEQUENCIA, NUMERO, CUSTOS, VALOR) VALUES (0, :M, :C, 30)"), {{"M", mov}, {"C", c1}});

    // The split and the total are both 150, the same value the analysis is opened with.
    const qint64 n = pedido({{c1, "150"}}, QStringLiteral("150"));
    ScriptedPrompter p;
    TAnaliseOrcamento &a = analise({QString::number(c1)}, {QStringLiteral("150")}, n);
    ASSERT_EQ(a.Analise.size(), 2);
    // 600 + 400 of budget and 200 of supplement, less 100 committed, 70 payable and 30 spent.
    EXPECT_EQ(figuras(a.Analise[0]), QStringLiteral("600.00/200.00/1000.00/150.00/850.00"));
    EXPECT_EQ(figuras(a.Analise[1]), QStringLiteral("400.00/0.00/1000.00/150.00/850.00"));
    a.Historico = QStringLiteral("Compra");
    ASSERT_TRUE(a.ConfirmarEmpenho()) << p.texts().join(u'|').toStdString();
    EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    // The search by order leaves out the 100 committed beforehand. A single entry of 150.000 shows
    // that two rows of the analysis did not become two lines or a doubled value.
    EXPECT_EQ(fin(QStringLiteral("SELECT LIST(L.VALOR || '/' || L.SLD_ANTERIOR || '/' || L.SLD_ATUAL, ' ') FROM EMPENHO2 L "
                                 "JOIN EMPENHO E ON E.EMPENHO_ID = L.EMPENHO_ID WHERE E.PC1_ID = :N"),
                  {{"N", n}})
                  .toString(),
              QStringLiteral("150.000/1000.000/850.000"));
}

TEST_F(AnaliseOrcamento, ConfirmarSemHistoricoNaoGeraNada)
{
    orcamento(c1, "1000");
    const qint64 n = pedido({{c1, "300"}});
    ScriptedPrompter p;
    TAnaliseOrcamento &a = analise({QString::number(c1)}, {QStringLiteral("300")}, n);
    // Blanks alone count as no history. The balance is sufficient, so this is the one reason to
    // refuse.
    a.Historico = QStringLiteral("   ");
    EXPECT_FALSE(a.ConfirmarEmpenho());
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Por favor informe um histórico para o Empenho!")});
    EXPECT_EQ(fin(QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE PC1_ID = :N"), {{"N", n}}).toInt(), 0);
}

TEST_F(AnaliseOrcamento, ContaSemCodigoParaAGeracaoAntesDeGravarQualquerLinha)
{
    orcamento(c1, "1000");
    // Account 0 needs a budget row as well, or it would not appear in the analysis and generation
    // would not meet it.
    orcamento(0, "1000");
    const qint64 n = pedido({{c1, "200"}, {0, "100"}});
    ScriptedPrompter p;
    TAnaliseOrcamento &a = analise({QString::number(c1), QStringLiteral("0")}, {QStringLiteral("200"), QStringLiteral("100")}, n);
    ASSERT_EQ(a.Analise.size(), 2);
    a.Historico = QStringLiteral("Compra");
    EXPECT_FALSE(a.ConfirmarEmpenho());
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Não foi encontrada a conta contábil para fazer o empenho, por favor checar "
                                                    "no Módulo Financeiro >> Cadastros >> Natureza de Operações.")});
    // Neither the header nor the line of c1 may be left behind, although c1 is valid and comes
    // first in the list.
    EXPECT_EQ(fin(QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE PC1_ID = :N"), {{"N", n}}).toInt(), 0);
    EXPECT_EQ(fin(QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE CUSTOS_ID = :C"), {{"C", c1}}).toInt(), 0);
}

// Follows the balance of one account step by step through TEmpenho, then saves two lines against
// it: one that uses it up and one that finds nothing left.
TEST_F(AnaliseOrcamento, SaldoDaLinhaDoEmpenho)
{
    const qint64 indice = orcamento(c1, "1000");
    ScriptedPrompter p;
    TEmpenho e(*a.dados);
    e.Cria();
    // Reads the balance anew at each call, so every check sees the rows written just before it.
    auto saldo = [&] { return e.SaldoDaConta(c1, ano); };
    EXPECT_EQ(saldo().saldo().toString(2), QStringLiteral("1000.00"));

    // A cut counts with its sign, as the analysis counts it.
    suplemento(indice, "100");
    suplemento(indice, "-300");
    EXPECT_EQ(saldo().suplementacao.toString(2), QStringLiteral("-200.00"));

    // Commitments in status 1 and 2 without a title count; status 3 does not.
    empenho(c1, "100", -1, 1);
    empenho(c1, "50", -1, 2);
    empenho(c1, "999", -1, 3);
    const qint64 comTitulo = empenho(c1, "70", -1, 1);
    // 100 + 50 + 70 make 220; the 999 in status 3 is left out.
    EXPECT_EQ(saldo().empenhado.toString(2), QStringLiteral("220.00"));
    // Its title takes it out of the commitments; the title's open instalment is payable.
    auto grava = [this](const QString &sql, const QVariantMap &p) {
        Transaction tr(a.dbs.financeiro());
        return executa(tr, sql, p);
    };
    // EMPENHO_ID ties the title to the commitment of 70. From then on the amount counts as payable
    // and no longer as committed, so it is not deducted twice.
    const QVariant titulo = grava(QStringLiteral("INSERT INTO CPR1 (NUMEROCPR, TIPO, COMPETENCIA, EMPENHO_ID) VALUES (0, 'P', :D, :E) "
                                                 "RETURNING NUMEROCPR"),
                                  {{"D", QDate(ano, 2, 1)}, {"E", comTitulo}});
    const QVariant parcela = grava(QStringLiteral("INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA) VALUES (0, :T, 70) RETURNING NUMERO"),
                                   {{"T", titulo}});
    grava(QStringLiteral("INSERT INTO CPR3 (SEQUENCIA, NUMEROCPR, INDICECPR2, CUSTOS, VALOR) VALUES (0, :T, :P, :C, 70)"),
          {{"T", titulo}, {"P", parcela}, {"C", c1}});
    const QVariant mov = grava(QStringLiteral("INSERT INTO MOVIMEN (NUMERO, TIPO, DATA1) VALUES (0, 'S', :D) RETURNING NUMERO"),
                               {{"D", QDate(ano, 2, 1)}});
    grava(QStringLiteral("INSERT INTO MOVCUSTOS (SEQUENCIA, NUMERO, CUSTOS, VALOR) VALUES (0, :M, :C, 30)"), {{"M", mov}, {"C", c1}});
    const TEmpenho::SaldoOrcamento s = saldo();
    EXPECT_EQ(s.empenhado.toString(2), QStringLiteral("150.00"));
    EXPECT_EQ(s.aPagar.toString(2), QStringLiteral("70.00"));
    EXPECT_EQ(s.executado.toString(2), QStringLiteral("30.00"));
    // 1000 - 200 - 150 - 70 - 30 = 550.
    EXPECT_EQ(s.saldo().toString(2), QStringLiteral("550.00"));

    // A line of exactly the balance is saved without a warning and leaves nothing.
    const qint64 id = empenho(c2, "1");
    // The commitment was made on c2, so that opening it does not touch the balance of c1.
    ASSERT_TRUE(e.MostraEmpenho(id));
    e.Empenho2.append();
    e.Empenho2.fieldByName("CUSTOS_ID").setValue(c1);
    e.Empenho2.fieldByName("VALOR").setValue(550);
    // Posting looks up the balance and fills in the two balance fields: 550 before the line and 0
    // after it.
    e.Empenho2.post();
    EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    EXPECT_EQ(e.Empenho2.fieldByName("SLD_ANTERIOR").asDecimal().toString(2), QStringLiteral("550.00"));
    EXPECT_EQ(e.Empenho2.fieldByName("SLD_ATUAL").asDecimal().toString(2), QStringLiteral("0.00"));
    // The next one finds the budget spent: a warning, and the line saved without balances.
    e.Empenho2.append();
    // The line just saved counts as committed already, which makes 150 + 550 = 700 and leaves a
    // balance of 0 for this one.
    e.Empenho2.fieldByName("CUSTOS_ID").setValue(c1);
    e.Empenho2.fieldByName("VALOR").setValue(10);
    e.Empenho2.post();
    // The amounts use the Brazilian format, with a point for thousands and a comma for decimals.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Saldo no Orçamento indisponível!\rValor Orçamento: 1.000,00\rValor "
                                                    "Suplementação: -200,00\rValor Empenhado: 700,00\ra Pagar: 70,00\r"
                                                    "Executado: 30,00\rSaldo: 0,00\r")});
    EXPECT_TRUE(e.Empenho2.fieldByName("SLD_ATUAL").isNull());
    // The warning does not block the line: the one on c2, the 550 and the 10 make three.
    EXPECT_EQ(fin(QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE EMPENHO_ID = :E"), {{"E", id}}).toInt(), 3);
}

TEST_F(AnaliseOrcamento, DoPedidoSemAssinaturaAoEmpenhoComANotaEOPedidoNosDocumentos)
{
    orcamento(c1, "1000");
    orcamento(c2, "1000");
    // c1 appears twice in the split, so the commitment must join 200 and 40 into one line of 240.
    const qint64 n = pedido({{c1, "200"}, {c2, "60"}, {c1, "40"}});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.wOrcamentoAnual = true;
    // Answers each request for a signature with the author it was asked for, so no password window
    // is needed.
    c.assinaturaPapel = [](int autor) -> std::optional<int> { return autor; };
    // The three roles sign one after the other. The list is read again each time, and the order
    // must be found and marked before Assina can act on it.
    for (const TCad_PC::Papel papel : {TCad_PC::Papel::Comprador, TCad_PC::Papel::Controladoria, TCad_PC::Papel::Superintendente}) {
        c.AtualizaLista();
        ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
        c.AlternaMarca();
        c.Assina(papel);
    }
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT ASSINATURA1 || ASSINATURA2 || ASSINATURA3 FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).toString(),
              QStringLiteral("111"));

    QList<qint64> notas;
    c.mostraNotaEmpenho = [&](qint64 id) { notas << id; };
    // Takes the place of the analysis window. The captions are already set when it is called, and
    // its return value tells GerarEmpenho whether the user confirmed.
    c.mostraAnalise = [&](TAnaliseOrcamento &analise) {
        EXPECT_EQ(analise.CaptionPedido, QStringLiteral("Pedido de Compra Nº: %1").arg(n));
        EXPECT_EQ(analise.CaptionValor, QStringLiteral("Valor: 300,00"));
        analise.FormActivate();
        // The blanks around the text must be gone in the saved note.
        analise.Historico = QStringLiteral(" Compra de medicamentos ");
        return analise.ConfirmarEmpenho();
    };
    ASSERT_TRUE(c.MostraPedido(n));
    c.GerarEmpenho();
    EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    const qint64 id = fin(QStringLiteral("SELECT EMPENHO_ID FROM EMPENHO WHERE PC1_ID = :N"), {{"N", n}}).toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(notas, QList<qint64>{id});
    // Total of the order, its department, status 1 and the budget year.
    EXPECT_EQ(fin(QStringLiteral("SELECT VALOR || '/' || DEPTO_ID || '/' || STATUS || '/' || ORCAMENTO_ANO FROM EMPENHO "
                                 "WHERE EMPENHO_ID = :E"),
                  {{"E", id}})
                  .toString(),
              QStringLiteral("300.000/%1/1/%2").arg(depto).arg(ano));
    // The history comes first, then the order number, then a quotation label with nothing after it
    // because this order has none.
    EXPECT_EQ(fin(QStringLiteral("SELECT OBS FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
              QStringLiteral("Compra de medicamentos\r\nPedido de Compra nº:%1\r\nCotação nº:").arg(n));
    // The inner query sorts by account so that the joined text has a fixed order.
    EXPECT_EQ(fin(QStringLiteral("SELECT LIST(CUSTOS_ID || '=' || VALOR, ' ') FROM (SELECT CUSTOS_ID, VALOR FROM EMPENHO2 "
                                 "WHERE EMPENHO_ID = :E ORDER BY CUSTOS_ID)"),
                  {{"E", id}})
                  .toString(),
              QStringLiteral("%1=240.000 %2=60.000").arg(c1).arg(c2));
    // One document is filed for the order, under a type made of "PC1" and the order number.
    EXPECT_EQ(le(a.dbs.imagens(), QStringLiteral("SELECT COUNT(*) FROM IMAGENS WHERE TIPO = :T"), {{"T", QStringLiteral("PC1%1").arg(n)}})
                  .toInt(),
              1);

    // Asked again, the order shows its commitment's note and takes its number.
    c.GerarEmpenho();
    // The same number twice: the second request found the existing commitment and opened its note
    // again. The extra parentheses keep the comma in the list from being read as a macro argument.
    EXPECT_EQ(notas, (QList<qint64>{id, id}));
    // The second request also writes the commitment number into the order itself, and Empenhado
    // then reports it as committed.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(EMPENHO) FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).toString(), QString::number(id));
    EXPECT_TRUE(c.Empenhado());
}

TEST_F(AnaliseOrcamento, PreEmpenhoSemRateioPedeANatureza)
{
    // An order with no split has no account to analyse.
    const qint64 n = pedido({});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.wOrcamentoAnual = true;
    QString pagina;
    c.mostraPagina = [&](const QString &pg) { pagina = pg; };
    bool mostrou = false;
    // Sets the flag and returns true in one go; the flag must stay false because the analysis may
    // not open here.
    c.mostraAnalise = [&](TAnaliseOrcamento &) { return mostrou = true; };
    ASSERT_TRUE(c.MostraPedido(n));
    EXPECT_FALSE(c.PreEmpenho());
    EXPECT_FALSE(mostrou);
    // The user is taken to the page where the split is entered, besides being told what is
    // missing.
    EXPECT_EQ(pagina, QStringLiteral("C.deCustos/N.O."));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Por favor defina a natureza da comprar para que possamos gerar o Pré-Empenho!")});
}
