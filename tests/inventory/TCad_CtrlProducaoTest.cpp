// Production batches against copies of the demo databases: the lines a first save generates,
// the expiry, the refusals of a batch that cannot be produced, samples and their evaluation,
// and the finish into a stock exit written through the exit's own rules, once and whole.

#include "AmbienteManipulacao.h"

#include "base/Recusa.h"
#include "data/DbError.h"
#include "support/OutraEstacaoNoBanco.h"

namespace {

// Each test opens the screen with abre(), drives it through its actions and datasets, then checks
// what was stored with queries of its own. Whatever is used here and not declared in the class,
// such as `a`, `p`, `saida` and novoLote, comes with the base environment.
class TCad_CtrlProducaoTest : public AmbienteManipulacao {
protected:
    // The reference returned belongs to `tela` and stays valid until TearDown, or until another
    // call replaces the screen. ligaSaida() runs before the screen is built, so the exit side is
    // wired by the time the screen opens.
    TCad_CtrlProducao &abre()
    {
        ligaSaida();
        tela = std::make_unique<TCad_CtrlProducao>(*a.dados);
        tela->Abre();
        return *tela;
    }
    void TearDown() override
    {
        // The screen is built over *a.dados, so it has to go before the base dismantles its
        // environment. Left to the member's destructor, it would outlive the base's TearDown.
        tela.reset();
        AmbienteManipulacao::TearDown();
    }

    // Lines as another workstation reads them: (product, quantity) in order.
    std::vector<std::pair<qint64, double>> linhas(const QString &sql, qint64 chave)
    {
        // The read has a transaction of its own, so rows the screen wrote but did not commit would
        // be missing from the result and the comparison would fail.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(sql);
        // The SQL passed in must name its single parameter C and select the product first and the
        // quantity second, since both are read by position.
        q.setParam(QStringLiteral("C"), chave);
        std::vector<std::pair<qint64, double>> lidas;
        for (q.open(); !q.eof(); q.next())
            lidas.emplace_back(q.value(0).toLongLong(), Convert::toDouble(q.value(1)));
        return lidas;
    }
    // Ordering by the line's key lets the tests compare with the ingredients in the order they
    // were given to formula().
    std::vector<std::pair<qint64, double>> linhasDoLote(qint64 lote)
    {
        return linhas(QStringLiteral("SELECT PRODUTO, QTDE FROM CTRLPRODUCAOITEM WHERE CTRLPRODUCAO = :C ORDER BY INDICE"), lote);
    }
    std::vector<std::pair<qint64, double>> linhasDaSaida(qint64 codsaida)
    {
        return linhas(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"), codsaida);
    }
    // The value is returned as a QVariant so a test can tell a null SAIDA, a batch not finished,
    // from an exit number. Tests that convert it with toLongLong() get 0 for null, hence their
    // checks for a number above 0.
    QVariant saidaDoLote(qint64 lote)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT SAIDA FROM CTRLPRODUCAO WHERE INDICE = :L"), {{QStringLiteral("L"), lote}});
    }
    // Counts every exit in the database, whichever batch or screen it came from. Tests therefore
    // take the count before acting and compare with it, rather than expecting an absolute number.
    int saidas() { return conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")); }

    std::unique_ptr<TCad_CtrlProducao> tela;
};

// A generated line is the formula's quantity times the batch's: for a batch of 1.5, the ingredient
// with 2 gets 3 and the one with 3 gets 4.5.
TEST_F(TCad_CtrlProducaoTest, PrimeiraGravacaoGeraUmaLinhaPorIngredienteEValidadeDoisMesesDepois)
{
    const qint64 a1 = produto(QStringLiteral("BASE GALENICA"), 10);
    const qint64 a2 = produto(QStringLiteral("PRINCIPIO ATIVO"), 50);
    const qint64 f = formula(QStringLiteral("POMADA"), {{a1, 2}, {a2, 3}});
    // The batch quantity is kept as text so it reaches the screen as an exact decimal. The
    // expected lines can be doubles compared for equality because each value here, such as 0.75 or
    // 4.5, is exact in binary.
    struct Caso {
        const char *qtde;
        QDate data, validade;
        double linha1, linha2;
    };
    // The expiry keeps the day of the month when the month two ahead has it, as from 31 August to
    // 31 October, and otherwise falls back to that month's last day.
    const Caso casos[] = {
        {"1.5", QDate(2026, 3, 10), QDate(2026, 5, 10), 3, 4.5},
        {"2", QDate(2026, 12, 31), QDate(2027, 2, 28), 4, 6},    // month end, shorter month
        {"0.25", QDate(2027, 12, 31), QDate(2028, 2, 29), 0.5, 0.75}, // leap year
        {"3", QDate(2026, 8, 31), QDate(2026, 10, 31), 6, 9},
    };
    TCad_CtrlProducao &t = abre();
    // One screen serves all the cases, so each new batch is also entered after an earlier one was
    // saved, with that batch's lines still loaded.
    for (const Caso &c : casos) {
        const qint64 lote = novoLote(t, f, QString::fromLatin1(c.qtde), c.data);
        SCOPED_TRACE(c.qtde);
        // Browse means the save went through. If the dataset were still in insert, the checks
        // below would be reading a batch that was not stored, so the test stops here.
        ASSERT_EQ(t.CtrlProducao.state(), Dataset::State::Browse);
        EXPECT_EQ(t.CtrlProducao.fieldByName("INDICE").value().toLongLong(), lote);
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT VALIDADE FROM CTRLPRODUCAO WHERE INDICE = :L"), {{QStringLiteral("L"), lote}})
                      .toDateTime()
                      .date(),
                  c.validade);
        const auto linhas = linhasDoLote(lote);
        // This has to be an ASSERT: the two lines below index the vector and would read past its
        // end if fewer lines had been generated.
        ASSERT_EQ(linhas.size(), 2u);
        EXPECT_EQ(linhas[0], std::make_pair(a1, c.linha1));
        EXPECT_EQ(linhas[1], std::make_pair(a2, c.linha2));
        // The screen shows them, with the balance left after the batch.
        ASSERT_EQ(t.CtrlProducaoItem.recordCount(), 2);
        t.CtrlProducaoItem.first();
        // The balance starts at 10 in every case, because saving a batch takes nothing from the
        // stock; only finishing does. The first case shows 10 - 3 = 7, and the last 10 - 6 = 4.
        EXPECT_EQ(t.CtrlProducaoItem.fieldByName("SALDOFINAL").asDecimal(),
                  Decimal(10) - *Decimal::parse(QString::number(c.linha1)));
    }
}

TEST_F(TCad_CtrlProducaoTest, AlterarOLoteNaoGeraDeNovoAsLinhas)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 10);
    const qint64 f = formula(QStringLiteral("CREME"), {{a1, 2}});
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, f, QStringLiteral("1"));
    t.Acoes.executa(AcoesCadastro::Alterar);
    // Five units would need 10 of the ingredient if the lines were worked out again. The stored
    // line must stay at 2, the amount from the first save of one unit.
    t.CtrlProducao.fieldByName("QTDE").setAsDecimal(Decimal(5));
    t.Acoes.executa(AcoesCadastro::Salvar);
    EXPECT_EQ(t.CtrlProducao.fieldByName("INDICE").value().toLongLong(), lote);
    EXPECT_EQ(linhasDoLote(lote), (std::vector<std::pair<qint64, double>>{{a1, 2}}));
}

TEST_F(TCad_CtrlProducaoTest, LoteQueNaoPodeSerProduzidoERecusadoENadaEGravado)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 10);
    const qint64 comIngredientes = formula(QStringLiteral("XAROPE"), {{a1, 1}});
    const qint64 vazia = formula(QStringLiteral("SEM PRODUTOS"), {});
    struct Caso {
        qint64 formula;
        const char *qtde;
        const char *mensagem;
    };
    // The first two cases share a formula that could be produced, so only the quantity can cause
    // the refusal. The third has a valid quantity and a formula with no ingredients.
    const Caso casos[] = {
        {comIngredientes, "0", "A quantidade do lote deve ser maior que zero"},
        {comIngredientes, "", "A quantidade do lote deve ser maior que zero"},
        {vazia, "1", "O produto manipulado não tem produtos na fórmula: cadastre-os antes de produzir"},
    };
    TCad_CtrlProducao &t = abre();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Messages pile up in `p.shown`, so it is emptied on each pass for the comparison below to
        // see only this case's message.
        p.shown.clear();
        t.Acoes.executa(AcoesCadastro::Incluir);
        t.CtrlProducao.fieldByName("MANIPULADO").setValue(c.formula);
        const auto q = Decimal::parse(QString::fromLatin1(c.qtde));
        // An empty text does not parse, so the field is set to null. Null and zero must get the
        // same refusal.
        t.CtrlProducao.fieldByName("QTDE").setValue(q ? QVariant::fromValue(*q) : QVariant());
        EXPECT_THROW(t.Acoes.executa(AcoesCadastro::Salvar), Recusa);
        EXPECT_EQ(p.texts(), QStringList{QString::fromUtf8(c.mensagem)});
        // The refused save leaves the record in insert, with what was typed still there to
        // correct. That is why the test cancels it before the next case includes another.
        EXPECT_EQ(t.CtrlProducao.state(), Dataset::State::Insert);
        t.Acoes.executa(AcoesCadastro::Cancelar);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLPRODUCAO")), 0);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLPRODUCAOITEM")), 0);
    }
    // A negative batch or one past the quantities' bound is refused as it is set, before any save.
    for (const char *qtde : {"-2", "1000000"}) {
        SCOPED_TRACE(qtde);
        t.Acoes.executa(AcoesCadastro::Incluir);
        t.CtrlProducao.fieldByName("MANIPULADO").setValue(comIngredientes);
        try {
            // The field itself raises the DataError, so the save action is not involved. 1000000
            // is the first whole number above the bound of 999999.
            t.CtrlProducao.fieldByName("QTDE").setValue(QVariant::fromValue(*Decimal::parse(QString::fromLatin1(qtde))));
            ADD_FAILURE() << "taken";
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), qtde[0] == '-' ? QStringLiteral("A quantidade não pode ser negativa.")
                                                  : QStringLiteral("A quantidade deve estar entre 0 e 999999"));
        }
        // Only the quantity was refused; the new record is still being edited and must be
        // cancelled before the next pass.
        t.Acoes.executa(AcoesCadastro::Cancelar);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLPRODUCAO")), 0);
    }
}

TEST_F(TCad_CtrlProducaoTest, AmostraGravadaEVistaPorOutraEstacaoEAAvaliacaoASegue)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 10);
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, formula(QStringLiteral("GEL"), {{a1, 1}}), QStringLiteral("1"));
    t.MostraQualidade();
    // With no samples there is no mean to judge, and the batch has a status of its own, distinct
    // from approved and reproved.
    EXPECT_EQ(t.AvaliacaoAtual().status, "Sem Amostras");
    amostras(t, {10});
    // The count is read outside the screen's dataset, so it proves the sample was stored and not
    // merely shown in the grid.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLAMOSTRA WHERE CTRLPRODUCAO = :L AND VALOR = 10"),
                    {{QStringLiteral("L"), lote}}),
              1);
    EXPECT_EQ(t.CtrlAmostra.fieldByName("DATA").asDateTime().date(), QDate::currentDate());
    EXPECT_EQ(t.AvaliacaoAtual().status, TCad_CtrlProducao::StatusAprovado());
    EXPECT_EQ(t.AvaliacaoAtual().media, Decimal(10));
    // The second sample joins the first: (10 + 14) / 2 = 12, which is reproved even though the
    // first sample alone was approved.
    amostras(t, {14});
    EXPECT_EQ(t.AvaliacaoAtual().status, "Amostra Reprovada");
    EXPECT_EQ(t.AvaliacaoAtual().media, Decimal(12));
    // A deletion is committed too, and the evaluation follows it.
    t.CtrlAmostra.last();
    // The last sample is the 14 just added. Without it the mean returns to 10 and the batch is
    // approved again.
    t.CtrlAmostra.remove();
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLAMOSTRA WHERE CTRLPRODUCAO = :L"), {{QStringLiteral("L"), lote}}),
              1);
    EXPECT_EQ(t.AvaliacaoAtual().status, TCad_CtrlProducao::StatusAprovado());
}

TEST_F(TCad_CtrlProducaoTest, SemAprovacaoFinalizarAvisaENadaCria)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 10);
    const qint64 f = formula(QStringLiteral("GEL"), {{a1, 1}});
    TCad_CtrlProducao &t = abre();
    // The four attempts below must leave this count unchanged. Each ends in a warning on the
    // screen and a normal return, not in an exception, so no EXPECT_THROW surrounds them.
    const int antes = saidas();
    // The quality tab never shown: no evaluation read.
    novoLote(t, f, QStringLiteral("1"));
    p.shown.clear();
    t.Finalizar();
    // Samples that fail; then back on that batch from an approved one.
    const qint64 reprovado = novoLote(t, f, QStringLiteral("1"));
    amostras(t, {20});
    t.Finalizar();
    // These add to the 20 already stored: (20 + 0 + 0 + 10) / 4 = 7.5. The 10 among them would be
    // approved alone, so it is the mean that decides.
    amostras(t, {0, 0, 10}); // mean 7.5: still reproved
    t.Finalizar();
    const qint64 aprovado = novoLote(t, f, QStringLiteral("1"));
    amostras(t, {10});
    // The screen goes from an approved batch back to the reproved one. An evaluation kept from the
    // previous batch would wrongly let this one be finished.
    t.CtrlProducao.locate(QStringLiteral("INDICE"), reprovado);
    t.Finalizar();
    // One warning for each attempt: no samples, a mean of 20, a mean of 7.5, and the return to the
    // reproved batch.
    EXPECT_EQ(p.texts(), QStringList(4, QStringLiteral("Impossível imprimir sem a Amostragem está aprovada")));
    EXPECT_EQ(saidas(), antes);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CTRLPRODUCAO WHERE SAIDA IS NOT NULL")), 0);
    EXPECT_GT(aprovado, reprovado);
}

// The samples approved at another workstation, this screen never showing its quality tab:
// finishing judges the samples stored, issues the batch once, and does not ask for the tab.
TEST_F(TCad_CtrlProducaoTest, FinalizarJulgaAAprovacaoGravadaMesmoSemAAbaQualidade)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 10);
    const qint64 f = formula(QStringLiteral("GEL"), {{a1, 1}});
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, f, QStringLiteral("2"));
    const int antes = saidas();
    // The sample is written by SQL, behind the screen's back, so the screen's own sample dataset
    // has had no part in it. Finishing has to read the stored samples to find the approval.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO CTRLAMOSTRA (INDICE, CTRLPRODUCAO, VALOR, DATA) "
                                          "VALUES (GEN_ID(GEN_CTRLAMOSTRA, 1), :L, 10, CURRENT_TIMESTAMP)"),
            {{QStringLiteral("L"), lote}});
    p.shown.clear();
    t.Finalizar();
    // Only the approval warning is ruled out here; other messages from finishing would not fail
    // the test.
    EXPECT_FALSE(p.texts().contains(QStringLiteral("Impossível imprimir sem a Amostragem está aprovada")));
    EXPECT_EQ(saidas(), antes + 1);
    EXPECT_GT(saidaDoLote(lote).toLongLong(), 0);
}

TEST_F(TCad_CtrlProducaoTest, FinalizarEmiteASaidaQueBaixaOsSaldosEUmaSegundaVezERecusada)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    const qint64 a2 = produto(QStringLiteral("ATIVO"), 20);
    const qint64 a3 = produto(QStringLiteral("CONSERVANTE"), 20);
    TCad_CtrlProducao &t = abre();
    // 3, 4.5 and 7.5 go out as 3, 4 and 8: halves to the even neighbour.
    const qint64 lote = novoLote(t, formula(QStringLiteral("POMADA"), {{a1, 2}, {a2, 3}, {a3, 5}}), QStringLiteral("1.5"));
    amostras(t, {10, 10});
    const int antes = saidas();
    t.Finalizar();

    EXPECT_EQ(saidas(), antes + 1);
    // The batch's SAIDA field is the link to the exit it generated, and the checks below follow it
    // to the header and the lines.
    const qint64 codsaida = saidaDoLote(lote).toLongLong();
    ASSERT_GT(codsaida, 0);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), codsaida}}).toInt(), 1);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT STOK FROM SAIDA1 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), codsaida}}).toString(),
              "1");
    EXPECT_EQ(linhasDaSaida(codsaida), (std::vector<std::pair<qint64, double>>{{a1, 3}, {a2, 4}, {a3, 8}}));
    // The stock falls by the rounded quantities that were issued, not by the batch's own: 20 - 3,
    // 20 - 4 and 20 - 8.
    EXPECT_DOUBLE_EQ(saldo(a1), 17);
    EXPECT_DOUBLE_EQ(saldo(a2), 16);
    EXPECT_DOUBLE_EQ(saldo(a3), 12);
    // The screen shows the exit's lines on its tab.
    t.MostraSaida();
    EXPECT_EQ(t.SaidaItens.recordCount(), 3);

    p.shown.clear();
    // The samples are still approved, so the refusal can only come from the exit already linked to
    // the batch. The checks after it show that no line was doubled and no balance moved again.
    EXPECT_THROW(t.Finalizar(), Recusa);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Este lote já foi finalizado na saída nº %1.\rNenhum item foi incluído.")
                                         .arg(codsaida)});
    EXPECT_EQ(saidas(), antes + 1);
    EXPECT_EQ(linhasDaSaida(codsaida).size(), 3u);
    EXPECT_DOUBLE_EQ(saldo(a1), 17);
    EXPECT_DOUBLE_EQ(saldo(a3), 12);
}

// Another workstation finished the batch after this screen read it: finishing it here again is
// refused with that exit's number, and the ingredients go out once.
TEST_F(TCad_CtrlProducaoTest, LoteFinalizadoEmOutraEstacaoNaoBaixaOsInsumosDeNovo)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, formula(QStringLiteral("POMADA"), {{a1, 2}}), QStringLiteral("1"));
    // The batch is approved here first; otherwise the finishing below would stop at the approval
    // warning and never reach the check for an existing exit.
    amostras(t, {10, 10});
    // B finishes the batch on its own connection: its exit, the ingredient's line, the batch marked.
    OutraEstacaoNoBanco b(a.dbs);
    // The key is inserted as 0 and the real one is taken from RETURNING. The line and the batch's
    // mark below depend on that returned number.
    const qint64 outra = executa(b.conexao(QStringLiteral("zelva")),
                                 QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
                                                "STOK, TIPOSAIDA) VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, "
                                                "'1', '1') RETURNING CODSAIDA"),
                                 {})
                             .toLongLong();
    // B issues 2 of the ingredient, the same amount this batch would issue. Were A to finish it as
    // well, the stock would lose 4.
    b.executa(QStringLiteral("zelva"),
              {QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                              "VALUES (0, %1, %2, 2, '1')")
                   .arg(outra)
                   .arg(a1),
               QStringLiteral("UPDATE CTRLPRODUCAO SET SAIDA = %1 WHERE INDICE = %2").arg(outra).arg(lote)});
    // The snapshot is taken after B's work and before A's attempt, so it already holds B's exit,
    // its line and the lowered balance.
    const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM CTRLPRODUCAO WHERE INDICE = %1").arg(lote)},
                          {&a.dbs.zelva(), QStringLiteral("SELECT * FROM SAIDA1 ORDER BY CODSAIDA")},
                          {&a.dbs.zelva(), QStringLiteral("SELECT * FROM SAIDA2 ORDER BY SEQUENCIA")},
                          {&a.dbs.zelva(), QStringLiteral("SELECT PRODUTO, STOK, SALDO FROM PRODSTOK ORDER BY 1, 2")}};
    // The batch is finished once: A's finishing issues nothing again.
    EXPECT_TRUE(Recusada(p, [&] { t.Finalizar(); },
                         QStringLiteral("Este lote já foi finalizado na saída nº %1.\rNenhum item foi incluído.").arg(outra),
                         retrato));
    EXPECT_EQ(p.texts().size(), 1);
    EXPECT_EQ(saidaDoLote(lote).toLongLong(), outra);
}

TEST_F(TCad_CtrlProducaoTest, LoteCujaSaidaPerdeuAsLinhasAsRecebeNaMesmaSaida)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, formula(QStringLiteral("CREME"), {{a1, 2}}), QStringLiteral("1"));
    amostras(t, {10});
    t.Finalizar();
    const qint64 codsaida = saidaDoLote(lote).toLongLong();
    // RETURNING lets the delete run through le(), which reads back a value. The formula has a
    // single ingredient, so there is one line to delete.
    le(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :C RETURNING SEQUENCIA"), {{QStringLiteral("C"), codsaida}});
    const int antes = saidas();
    // The batch still points to its exit, yet finishing is not refused: what blocks a second
    // finishing is an exit that has lines. An empty one gets its lines back under the same number.
    t.Finalizar();
    EXPECT_EQ(saidas(), antes);
    EXPECT_EQ(saidaDoLote(lote).toLongLong(), codsaida);
    EXPECT_EQ(linhasDaSaida(codsaida), (std::vector<std::pair<qint64, double>>{{a1, 2}}));
}

TEST_F(TCad_CtrlProducaoTest, SaidaRecusadaNoMeioNaoDeixaSaidaNemLoteFinalizado)
{
    // With negative balances turned off for stock 1, the exit line of an ingredient in short
    // supply is refused by the database.
    le(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'N' WHERE ESTOQUE = 1 RETURNING ESTOQUE"));
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    const qint64 a2 = produto(QStringLiteral("ATIVO EM FALTA"), 1);
    TCad_CtrlProducao &t = abre();
    // The order matters: the first ingredient has enough, 2 out of 20, and the second needs 3 and
    // has 1. The refusal arrives after a line that could be written, so the exit header and that
    // line must be undone together.
    const qint64 lote = novoLote(t, formula(QStringLiteral("POMADA"), {{a1, 2}, {a2, 3}}), QStringLiteral("1"));
    amostras(t, {10});
    const int antes = saidas();
    const int linhas = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2"));
    p.shown.clear();
    // The refusal a typed line of the exit gets, for the error path to tell.
    try {
        t.Finalizar();
        ADD_FAILURE() << "finished without the balance";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("Saldo insuficiente"))) << e.what();
    }
    EXPECT_EQ(saidas(), antes);
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2")), linhas);
    EXPECT_TRUE(saidaDoLote(lote).isNull());
    EXPECT_DOUBLE_EQ(saldo(a1), 20);
    EXPECT_DOUBLE_EQ(saldo(a2), 1);
    // The screen's record must agree with the database. If it kept the number of the undone exit,
    // the next attempt would start from an exit that does not exist.
    EXPECT_TRUE(t.CtrlProducao.fieldByName("SAIDA").isNull());
    // With the balance there, the same batch is finished whole.
    le(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 5 WHERE PRODUTO = :P AND STOK = 1 RETURNING PRODUTO"),
       {{QStringLiteral("P"), a2}});
    t.MostraQualidade();
    t.Finalizar();
    const qint64 codsaida = saidaDoLote(lote).toLongLong();
    EXPECT_EQ(linhasDaSaida(codsaida), (std::vector<std::pair<qint64, double>>{{a1, 2}, {a2, 3}}));
    EXPECT_EQ(saidas(), antes + 1);
}

TEST_F(TCad_CtrlProducaoTest, SaidaSendoDigitadaNaTelaDeSaidasNaoEPerdida)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    TCad_CtrlProducao &t = abre();
    const qint64 lote = novoLote(t, formula(QStringLiteral("CREME"), {{a1, 1}}), QStringLiteral("1"));
    amostras(t, {10});
    // An exit is left half typed in the exit screen's own dataset. Finishing writes through that
    // same screen, so going ahead would discard or mix up what the user entered.
    saida->Saida1.open();
    saida->Saida1.append();
    saida->Saida1.fieldByName("CCUSTO").setValue(3);
    const int antes = saidas();
    p.shown.clear();
    EXPECT_THROW(t.Finalizar(), Recusa);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Grave ou cancele a saída em edição antes de continuar.")});
    // The typed record must survive the refusal as it was, still in insert and with its cost
    // centre of 3.
    EXPECT_EQ(saida->Saida1.state(), Dataset::State::Insert);
    EXPECT_EQ(saida->Saida1.fieldByName("CCUSTO").asInteger(), 3);
    EXPECT_EQ(saidas(), antes);
    EXPECT_TRUE(saidaDoLote(lote).isNull());
}

TEST_F(TCad_CtrlProducaoTest, QuantidadeDaSaidaArredondaMetadesAoPar)
{
    // Exact halves go to the even neighbour, down for 6.5 and 2.5, up for 7.5 and 3.5. The values
    // just beside a half, 4.49 and 4.51, go to the nearest whole number.
    const std::pair<const char *, int> casos[] = {{"6.5", 6}, {"7.5", 8}, {"2.5", 2}, {"3.5", 4}, {"4.49", 4}, {"4.51", 5}, {"3", 3}};
    for (const auto &[qtde, esperado] : casos)
        EXPECT_EQ(TCad_CtrlProducao::QuantidadeSaida(*Decimal::parse(QString::fromLatin1(qtde))), Decimal(esperado)) << qtde;
}

TEST_F(TCad_CtrlProducaoTest, IrParaCodigoInexistenteFicaOndeEstava)
{
    const qint64 a1 = produto(QStringLiteral("BASE"), 20);
    const qint64 f = formula(QStringLiteral("CREME"), {{a1, 1}});
    TCad_CtrlProducao &t = abre();
    const qint64 primeiro = novoLote(t, f, QStringLiteral("1"));
    const qint64 segundo = novoLote(t, f, QStringLiteral("1"));
    // These are the answers to three successive prompts. The first moves the screen from the
    // second batch to the first; the unknown code and the text that is no number must then leave
    // it there, without a message.
    p.inputs = {QString::number(primeiro), QStringLiteral("9999"), QStringLiteral("abc")};
    for (int i = 0; i < 3; ++i)
        t.Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(t.CtrlProducao.fieldByName("INDICE").value().toLongLong(), primeiro);
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(p.asked.at(0).prompt, "Codigo do Controle de Produção");
    // If both batches had the same key, the position check above would pass without the screen
    // having moved.
    EXPECT_NE(primeiro, segundo);
}

// A stock whose lots are chosen by hand: the lot typed on each ingredient line goes out on its
// exit line with the expiry that lot has in the stock, so the lot balances follow the batch.
class ProducaoLoteManualTest : public TCad_CtrlProducaoTest {
protected:
    void SetUp() override
    {
        TCad_CtrlProducaoTest::SetUp();
        // The rule is switched on before the products and lots are created, and before a test
        // opens its screen, so everything that follows runs under it.
        le(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 1 RETURNING ESTOQUE"));
        base = produto(QStringLiteral("BASE"), 20);
        ativo = produto(QStringLiteral("ATIVO"), 20);
        // The lots add up to each product's balance: 20 for the base, and 5 + 15 = 20 for the
        // active one. Lot and stock balances can then be checked side by side.
        entraLote(base, QStringLiteral("B-1"), QDate(2030, 6, 30), 20);
        entraLote(ativo, QStringLiteral("A-VELHO"), QDate(2029, 3, 31), 5);
        entraLote(ativo, QStringLiteral("A-NOVO"), QDate(2031, 1, 31), 15);
    }

    // Puts a quantity of a lot into stock 1 through a lot adjustment. A negative quantity takes it
    // out again, which is how a used-up lot is made.
    void entraLote(qint64 prod, const QString &lote, const QDate &validade, int qtde)
    {
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                                         "VALUES (0, :P, 1, CURRENT_TIMESTAMP, :L, :V, :Q) RETURNING INDICE"),
           {{QStringLiteral("P"), prod}, {QStringLiteral("L"), lote}, {QStringLiteral("V"), validade.startOfDay()},
            {QStringLiteral("Q"), qtde}});
    }

    // A batch of one unit of base x2 and ativo x3, approved, whose ingredient lines carry `lotes`
    // as the user typed them on the tab "Produtos".
    qint64 loteAprovado(TCad_CtrlProducao &t, const QString &loteBase, const QString &loteAtivo)
    {
        const qint64 lote = novoLote(t, formula(QStringLiteral("POMADA"), {{base, 2}, {ativo, 3}}), QStringLiteral("1"));
        for (const auto &[prod, texto] : {std::pair{base, loteBase}, std::pair{ativo, loteAtivo}}) {
            // EXPECT is used because ASSERT returns without a value and would not compile in a
            // function that returns the batch's key.
            EXPECT_TRUE(t.CtrlProducaoItem.locate(QStringLiteral("PRODUTO"), prod));
            t.CtrlProducaoItem.edit();
            t.CtrlProducaoItem.fieldByName("LOTE").setValue(texto);
            t.CtrlProducaoItem.post();
        }
        amostras(t, {10});
        return lote;
    }

    // Each lot of `prod` in stock 1 with its expiry and balance, as the lot listing reads them.
    QStringList saldosDosLotes(qint64 prod)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // Entries of the same lot and expiry are added into one row. The order is by lot name, so
        // A-NOVO comes before A-VELHO in the expected lists.
        q.setSql(QStringLiteral("SELECT LOTE, VALIDADE, SUM(QTDE) FROM LOTEVALIDADE(:P, 1) GROUP BY 1, 2 ORDER BY 1, 2"));
        q.setParam(QStringLiteral("P"), prod);
        QStringList lidos;
        for (q.open(); !q.eof(); q.next())
            lidos << QStringLiteral("%1 %2 %3")
                         .arg(q.value(0).toString().trimmed(), q.value(1).toDate().toString(Qt::ISODate))
                         .arg(Convert::toDouble(q.value(2)));
        return lidos;
    }

    qint64 base = 0;
    qint64 ativo = 0;
};

TEST_F(ProducaoLoteManualTest, FinalizarLevaOLoteEAValidadeDeCadaInsumoParaASaida)
{
    TCad_CtrlProducao &t = abre();
    // The exit window reads the stock's lot rule as it is shown.
    saida->Ativa();
    const qint64 lote = loteAprovado(t, QStringLiteral("B-1"), QStringLiteral("A-NOVO"));
    EXPECT_NO_THROW(t.Finalizar());

    const qint64 codsaida = saidaDoLote(lote).toLongLong();
    ASSERT_GT(codsaida, 0);
    // The transaction starts after the finishing, so it sees the exit that was committed.
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGOMM, LOTE, VALIDADE, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
    q.setParam(QStringLiteral("C"), codsaida);
    QStringList lidas;
    for (q.open(); !q.eof(); q.next())
        lidas << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toString(), q.value(1).toString().trimmed(),
                          q.value(2).toDateTime().date().toString(Qt::ISODate))
                     .arg(Convert::toDouble(q.value(3)));
    // The user typed only the lot. The expiry on each exit line has to be looked up in the stock,
    // and must be the one with which that lot came in.
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("%1 B-1 2030-06-30 2").arg(base),
                                  QStringLiteral("%1 A-NOVO 2031-01-31 3").arg(ativo)}));
    EXPECT_EQ(saldosDosLotes(base), QStringList{QStringLiteral("B-1 2030-06-30 18")});
    // A-VELHO expires first but keeps its 5, while A-NOVO goes from 15 to 12. The lot typed is the
    // one issued, not the one nearest its expiry.
    EXPECT_EQ(saldosDosLotes(ativo), (QStringList{QStringLiteral("A-NOVO 2031-01-31 12"), QStringLiteral("A-VELHO 2029-03-31 5")}));
    EXPECT_DOUBLE_EQ(saldo(base), 18);
    EXPECT_DOUBLE_EQ(saldo(ativo), 17);
}

TEST_F(ProducaoLoteManualTest, InsumoSemLoteRecusaOFinalizarENadaEGravado)
{
    TCad_CtrlProducao &t = abre();
    saida->Ativa();
    // A lot of nothing but spaces counts as missing, the same as an empty one. The trace gives the
    // length, 0 or 3, because the text itself would be invisible in a failure.
    for (const QString &semLote : {QString(), QStringLiteral("   ")}) {
        SCOPED_TRACE(semLote.size());
        const qint64 lote = loteAprovado(t, QStringLiteral("B-1"), semLote);
        const int antes = saidas();
        const int linhas = conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2"));
        p.shown.clear();
        EXPECT_THROW(t.Finalizar(), Recusa);
        // The base has a valid lot on its line, so the message must name the ingredient that lacks
        // one, not the first of the batch.
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Informe o lote do insumo ATIVO.")});
        EXPECT_EQ(saidas(), antes);
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2")), linhas);
        EXPECT_TRUE(saidaDoLote(lote).isNull());
        EXPECT_DOUBLE_EQ(saldo(base), 20);
        EXPECT_DOUBLE_EQ(saldo(ativo), 20);
        EXPECT_EQ(saldosDosLotes(base), QStringList{QStringLiteral("B-1 2030-06-30 20")});
    }
}

// A lot typed by hand that this stock does not hold (never came in, or came in and is used
// up): the batch says so, naming the ingredient, before any exit is opened.
TEST_F(ProducaoLoteManualTest, LoteQueOEstoqueNaoTemRecusaOFinalizarSemAbrirSaida)
{
    TCad_CtrlProducao &t = abre();
    saida->Ativa();
    int emissoes = 0;
    // The current emitter is copied before it is replaced. The wrapper forwards to this copy;
    // calling EmiteSaida from inside it would call the wrapper again without end.
    const TCad_CtrlProducao::Emissor emite = TCad_CtrlProducao::EmiteSaida;
    TCad_CtrlProducao::EmiteSaida = [&emissoes, emite](qint64 codsaida, qint64 ccusto, const TCad_CtrlProducao::LinhasSaida &l,
                                                       const std::function<void(qint64)> &gravado) {
        ++emissoes;
        return emite(codsaida, ccusto, l, gravado);
    };
    entraLote(ativo, QStringLiteral("A-GASTO"), QDate(2030, 1, 31), 5);
    // The two entries cancel out, 5 - 5 = 0, so the lot is known to the stock but has nothing
    // left. It must be refused like one that never came in.
    entraLote(ativo, QStringLiteral("A-GASTO"), QDate(2030, 1, 31), -5);
    for (const QString &digitado : {QStringLiteral("GL2612-A"), QStringLiteral("A-GASTO")}) {
        SCOPED_TRACE(digitado.toStdString());
        const qint64 lote = loteAprovado(t, QStringLiteral("B-1"), digitado);
        const int antes = saidas();
        p.shown.clear();
        EXPECT_THROW(t.Finalizar(), Recusa);
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("O insumo ATIVO não tem o lote %1 neste estoque.\r"
                                                        "A produção não foi finalizada; nada foi gravado.")
                                             .arg(digitado)});
        // Not only is nothing stored, the emitter is not even called: the lot is checked before
        // the exit is begun, so there is nothing to undo.
        EXPECT_EQ(emissoes, 0);
        EXPECT_EQ(saidas(), antes);
        EXPECT_TRUE(saidaDoLote(lote).isNull());
        EXPECT_TRUE(t.CtrlProducao.fieldByName("SAIDA").isNull());
        EXPECT_DOUBLE_EQ(saldo(base), 20);
        EXPECT_DOUBLE_EQ(saldo(ativo), 20);
        EXPECT_EQ(saldosDosLotes(base), QStringList{QStringLiteral("B-1 2030-06-30 20")});
    }
    // The lot corrected on the line: the same batch is finished whole.
    EXPECT_TRUE(t.CtrlProducaoItem.locate(QStringLiteral("PRODUTO"), ativo));
    // The screen is still on the batch last refused. Correcting the lot on its line is enough; the
    // batch and its samples need not be entered again.
    t.CtrlProducaoItem.edit();
    t.CtrlProducaoItem.fieldByName("LOTE").setValue(QStringLiteral("A-NOVO"));
    t.CtrlProducaoItem.post();
    EXPECT_NO_THROW(t.Finalizar());
    // The count covers the whole test: none from the two refusals and one from this finishing.
    EXPECT_EQ(emissoes, 1);
    EXPECT_EQ(saldosDosLotes(ativo), (QStringList{QStringLiteral("A-NOVO 2031-01-31 12"), QStringLiteral("A-VELHO 2029-03-31 5")}));
}

} // namespace
