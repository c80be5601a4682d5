// The return request: defaults, header rules and guards, the consumption checks of its lines,
// kits and their expansion, the public-code look-up and printing, which locks the products.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "requests/TCad_SolDev.h"
#include "support/OutraEstacaoNoBanco.h"

#include <functional>

// Drives the return-request screen against test databases and checks both what it shows and what
// it stores. A test obtains the screen through `sol()` or a saved request through `novo()`, works
// on its SOLDEV1, SOLDEV2 and SOLDEV3 datasets, and catches refusals with `recusa()`. Results are
// then compared with rows read straight from the database. The screen in `s` is built on the
// environment `a`, so it is created late and destroyed first. Tests that switch on a company
// parameter do so before the screen is created.
class TCad_SolDevTest : public AmbienteDevolucao {
protected:
    void SetUp() override
    {
        // The base must run first, since `a` is used right after it. The three checks are then set
        // to 'N', so a test meets a consumption or stock check just when it turns one on itself.
        AmbienteDevolucao::SetUp();
        for (const char *p : {"checasaida", "checasaidacc", "ChecarStokDevolucao"})
            a.parametroEmpresa(QLatin1String(p), QStringLiteral("N"));
    }
    void TearDown() override
    {
        // The screen was built on `*a.dados`, so it has to go before the base takes the
        // environment down.
        s.reset();
        AmbienteDevolucao::TearDown();
    }

    TCad_SolDev &sol()
    {
        // Created on the first call, with `Cria()` run once. Later calls return the same screen,
        // with whatever state the test left in it, until `s` is reset.
        if (!s) {
            s = std::make_unique<TCad_SolDev>(*a.dados);
            s->Cria();
        }
        return *s;
    }

    // A saved request of the user for `atend` (0: the cost centre's).
    TCad_SolDev &novo(qint64 atend = 0, qint64 ccusto = 8)
    {
        TCad_SolDev &r = sol();
        r.Incluir();
        r.SOLDEV1.fieldByName("CCUSTO").setValue(ccusto);
        // With 0 the field is not written at all, so the attendance rules that run when CODIGOINT
        // is set do not come into play.
        if (atend)
            r.SOLDEV1.fieldByName("CODIGOINT").setValue(atend);
        r.Gravar();
        return r;
    }

    template <class F>
    QString recusa(F acao)
    {
        // The number of prompts is noted before the action so that an older message is not taken
        // for this refusal. An abort with a new prompt gives that prompt's text, an abort without
        // one gives "(silent)", and an action that completes gives an empty string, even if it
        // showed something. Other exceptions pass through to the test.
        const size_t antes = a.prompter.shown.size();
        try {
            acao();
        } catch (const SilentAbort &) {
            return a.prompter.shown.size() > antes ? a.prompter.shown.back().text : QStringLiteral("(silent)");
        }
        return {};
    }

    std::unique_ptr<TCad_SolDev> s;
};

TEST_F(TCad_SolDevTest, ANewRequestTakesItsDefaultsAndIsFoundByItsRealKey)
{
    a.parametroEmpresa(QStringLiteral("ChecarStokDevolucao"), QStringLiteral("S"));
    TCad_SolDev &r = sol();
    r.Incluir();
    EXPECT_EQ(r.SOLDEV1.fieldByName("ESTOQUE").asInteger(), 1);
    EXPECT_EQ(r.SOLDEV1.fieldByName("TIPODEVPROD").asString(), u"1");
    EXPECT_EQ(r.SOLDEV1.fieldByName("NOTADEVOLUCAO").asInteger(), 0);
    r.SOLDEV1.fieldByName("CCUSTO").setValue(8);
    // Another workstation takes the number shown first.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SOLDEV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) "
                                                    "VALUES (0, 8, CURRENT_DATE, 2, 2)"), {});
    r.Gravar();
    // The other workstation's row was inserted after `Incluir()`, so the number on the screen must
    // be settled at saving. The saved request has to hold the highest number, not the one the
    // other row took.
    EXPECT_EQ(r.PedidoMostrado(), le(a.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM SOLDEV1")).toLongLong());
    // The other row was written with CODIGO 2; reading 1 shows that the screen is on its own
    // request.
    EXPECT_EQ(r.SOLDEV1.fieldByName("CODIGO").asInteger(), 1);
}

TEST_F(TCad_SolDevTest, HeaderRulesRefuseWithTheirMessages)
{
    // The key is taken from RETURNING because the row is inserted with CCUSTO 0 and numbered by
    // the database.
    const qint64 inativo = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES "
                                                                       "(0, 'FECHADO', 'N') RETURNING CCUSTO"))
                               .toLongLong();
    // With the limit at 7, the two attendances in the table differ just in their last argument: 10
    // is refused and 5 passes, which the empty message stands for.
    configIni(QStringLiteral("aceitadevolucaodias=7"));
    struct Caso {
        const char *campo;
        QVariant valor;
        QString mensagem;
    };
    const Caso casos[] = {
        {"CCUSTO", 987654, QStringLiteral("Centro de custo não encontrado")},
        {"CCUSTO", inativo, QStringLiteral("Centro de custo desativado")},
        {"CODIGOINT", 987654, QStringLiteral("Prontuário não Encontrado")},
        {"CODIGOINT", novoAtendimento(3, 20, 10), QStringLiteral("Paciente se Encontra de Alta a mais de 7 dias")},
        {"CODIGOINT", novoAtendimento(3, 20, 5), QString()},
    };
    TCad_SolDev &r = sol();
    for (const Caso &c : casos) {
        r.Incluir();
        // The refusal comes from setting the field, not from saving. Each case has its own
        // `Incluir()` and `Cancelar()`, so a refused value cannot influence the next one.
        EXPECT_EQ(recusa([&] { r.SOLDEV1.fieldByName(QLatin1String(c.campo)).setValue(c.valor); }), c.mensagem) << c.campo;
        r.Cancelar();
    }
    // Without the setting there are no days of grace: the same kind of attendance as before, with
    // 10, is refused by a message that names no limit.
    configIni(QString());
    r.Incluir();
    EXPECT_EQ(recusa([&] { r.SOLDEV1.fieldByName("CODIGOINT").setValue(novoAtendimento(3, 20, 10)); }),
              QStringLiteral("Paciente se Encontra de Alta!"));
    r.Cancelar();
}

TEST_F(TCad_SolDevTest, AnEditedLineAtItsLimitIsNotCountedTwice)
{
    a.parametroEmpresa(QStringLiteral("checasaida"), QStringLiteral("S"));
    const qint64 atend = novoAtendimento(3, 5);
    saida(produto, 3, atend);
    TCad_SolDev &r = novo(atend);
    r.IncluiProduto(produto, 3);
    // Raising nothing: the line keeps its 3, which the attendance consumed.
    r.SOLDEV2.edit();
    // Consumption is 3 and the stored line is already 3. If the check added the stored quantity to
    // the one being posted it would see 6 and refuse; the line under edit must be left out of the
    // sum.
    EXPECT_EQ(recusa([&] {
                  r.SOLDEV2.fieldByName("QUANTIDADE").setValue(3);
                  r.SOLDEV2.post();
              }),
              QString());
    // A second line of 1 on top of the saved 3 goes over, and says how much is already there.
    const QString msg = recusa([&] { r.IncluiProduto(produto, 2); });
    // Here 3 stored plus 2 asked make 5 against 3 consumed. Just the telling fragments are
    // compared; the next test holds the full wording.
    EXPECT_TRUE(msg.contains(QStringLiteral("Também já Existe"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("é de 3 unidades"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Existe ainda 3 unidades"))) << msg.toStdString();
}

TEST_F(TCad_SolDevTest, ThreeConsumedTwoRequestedAndTwoMoreIsRefused)
{
    a.parametroEmpresa(QStringLiteral("checasaida"), QStringLiteral("S"));
    const qint64 atend = novoAtendimento(3, 5);
    saida(produto, 3, atend);
    TCad_SolDev &r = novo(atend);
    r.IncluiProduto(produto, 2);
    // 2 stored plus 2 more make 4, above the 3 consumed. The message reports both figures, the
    // consumption (3) and what the request already holds (2).
    const QString msg = recusa([&] { r.IncluiProduto(produto, 2); });
    EXPECT_EQ(msg, QStringLiteral("Não pode solicitar devolução em quantidade superior a dispensada\rpara o Paciente. "
                                  "Também já Existe o item registrado na Solicitação\rO total das "
                                  "Saidas-Devoluções(Consumo) é de 3 unidades\rExiste ainda 2 unidades nesta solicitação"));
    // The attendance consumed none of this product, so the balance is 0 and a different message
    // applies, without the part about lines already in the request.
    EXPECT_EQ(recusa([&] { r.IncluiProduto(outroProduto, 1); }),
              QStringLiteral("Não é possivel solicitar a devolução. O Saldo \rdas Saidas-Devoluções(Consumo) é no momento = 0"));
}

TEST_F(TCad_SolDevTest, ControlledDrugsOnlyInTheStocksThatTakeThem)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'S' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    TCad_SolDev &r = novo();
    r.xERDC = QStringLiteral("5");
    r.xERDC2 = QStringLiteral("6");
    // Addressed to stock 5, typed in stock 1: still refused.
    r.Alterar();
    r.SOLDEV1.fieldByName("ESTOQUE").setValue(5);
    r.Gravar();
    EXPECT_EQ(recusa([&] { r.IncluiProduto(produto, 1); }),
              QStringLiteral("Só pode receber devolução de controlado\rno estoque 5 ou 6\rDuvidas procure o "
                             "farmaceutico\rParametro: ERDC e ERDC2"));
    // The header is still addressed to stock 5, yet the same line now passes because 1 is among
    // the accepted stocks. The rule therefore looks at the stock being typed in, not at ESTOQUE.
    r.xERDC = QStringLiteral("1");
    EXPECT_EQ(recusa([&] { r.IncluiProduto(produto, 1); }), QString());
}

TEST_F(TCad_SolDevTest, KitExpansionCountsOutsideOneTo255AddNothing)
{
    const qint64 k = kit(2);
    TCad_SolDev &r = novo();
    // 0 and 256 are the nearest values outside the range. 300 would become 44 if it were cut to
    // one byte, so it also shows that the count is tested before any narrowing.
    for (int vezes : {0, 256, 300}) {
        r.IncluiItensKit(int(k), vezes);
        EXPECT_EQ(r.SOLDEV2.recordCount(), 0) << vezes;
    }
    r.IncluiItensKit(int(k), 2);
    // The kit has two items and each round adds its own lines: 2 items times 2 rounds give 4
    // records, not 2 lines with doubled quantities.
    EXPECT_EQ(r.SOLDEV2.recordCount(), 4);
}

TEST_F(TCad_SolDevTest, ThePublicCodeIsLookedUpAsTyped)
{
    // The doubled quote is SQL escaping; the stored code is AB'1, with a single quote.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'AB''1' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    TCad_SolDev &r = novo();
    // The whole text is compared as one code. Were it pasted into the statement, its quotes would
    // end the literal and the condition would match other products.
    EXPECT_FALSE(r.PoeCodPublico(QStringLiteral("X' OR '1'='1")));
    EXPECT_FALSE(r.PoeCodPublico(QString()));
    EXPECT_TRUE(r.PoeCodPublico(QStringLiteral("AB'1")));
    // A successful look-up also leaves the product found in the current line of SOLDEV2.
    EXPECT_EQ(r.SOLDEV2.fieldByName("CODIGO").asLargeInt(), produto);
}

TEST_F(TCad_SolDevTest, PrintingLocksTheProductsButNotTheKits)
{
    const qint64 k = kit(1);
    TCad_SolDev &r = novo();
    int impressoes = 0;
    // The callback stands in for the report, so printing can be counted without output.
    r.ImprimePedido = [&](qint64, bool) { ++impressoes; };
    EXPECT_EQ(recusa([&] { r.Imprimir(); }),
              QStringLiteral("Pedido sem nenhum Item de Mat/Medicamento ou \rKit de Mat/Med. Impossível Imprimir"));
    r.IncluiProduto(produto, 1);
    r.Imprimir();
    r.Imprimir();
    // The refused attempt on the empty request did not reach the callback, and the lock left by
    // the first printing does not prevent a second.
    EXPECT_EQ(impressoes, 2);
    EXPECT_EQ(r.SOLDEV1.fieldByName("IMPRESSO").asString(), u"S");
    EXPECT_EQ(recusa([&] { r.IncluiProduto(outroProduto, 1); }),
              QStringLiteral("Não é possivel fazer edição com a solicitação travada."));
    EXPECT_EQ(recusa([&] { r.IncluiKit(int(k), 1); }), QString());
}

TEST_F(TCad_SolDevTest, AProcessedRequestCannotBeEditedNorDeleted)
{
    TCad_SolDev &r = novo();
    const qint64 n = r.PedidoMostrado();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SOLDEV1 SET NOTADEVOLUCAO = 77 WHERE NUMERO = :N"),
            {{QStringLiteral("N"), n}});
    // The note number was written behind the screen's back, so the request is read again before
    // its guards are tried.
    ASSERT_TRUE(r.MostraPedido(n));
    const QString msg = QStringLiteral("Pedido já Dispensado conf. nota de Devolução do Estoque\rnúmero: 77 . Não pode ser "
                                       "Alterado/Excluido");
    EXPECT_EQ(recusa([&] { r.Alterar(); }), msg);
    EXPECT_EQ(recusa([&] { r.Excluir(); }), msg);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SOLDEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), n}})
                  .toInt(),
              1);
}

// Another workstation prints or deletes the request after this screen read it, and this screen
// acts on its old copy: a product line saved is judged on the request as stored then, refused in
// the request's words, with nothing written; a printed request still lets its lines go.
// A line's "Saldo" is the product's balance in the stock the request goes to.
TEST_F(TCad_SolDevTest, TheLinesBalanceIsThatOfTheRequestsStock)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, SALDOANTERIOR) VALUES (:P, 1, 1172) "
                                          "MATCHING (PRODUTO, STOK)"), {{QStringLiteral("P"), produto}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, SALDOANTERIOR) VALUES (:P, 2, 1080) "
                                          "MATCHING (PRODUTO, STOK)"), {{QStringLiteral("P"), produto}});
    // Both rounds use the same screen, first with stock 2 and then with stock 1, so a balance kept
    // from the previous request would show up as a wrong figure.
    for (const int estoque : {2, 1}) {
        SCOPED_TRACE(estoque);
        TCad_SolDev &r = sol();
        r.Incluir();
        r.SOLDEV1.fieldByName("CCUSTO").setValue(8);
        r.SOLDEV1.fieldByName("ESTOQUE").setValue(estoque);
        r.Gravar();
        r.SOLDEV2.append();
        r.SOLDEV2.fieldByName("CODIGO").setValue(produto);
        r.SOLDEV2.post();
        // The set-up writes SALDOANTERIOR while the screen shows SALDO, so the expected figure is
        // read back from the database instead of being assumed equal to 1172 or 1080.
        const QVariant esperado = le(a.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"),
                                     {{QStringLiteral("P"), produto}, {QStringLiteral("S"), estoque}});
        EXPECT_EQ(r.SOLDEV2.fieldByName("SALDO").asDecimal(), Convert::toDecimal(esperado));
        // The first comparison covers the balance filled in while typing; reopening covers the one
        // that comes with the list's own query.
        r.SOLDEV2.close();
        r.SOLDEV2.open();
        EXPECT_EQ(r.SOLDEV2.fieldByName("SALDO").asDecimal(), Convert::toDecimal(esperado));
    }
}

TEST_F(TCad_SolDevTest, LinesOfAnOldCopyAreJudgedOnTheStoredRequest)
{
    using Passo = std::function<void(TCad_SolDev &)>;
    // An action is split in two so that the other workstation's change falls between them: the
    // line is already being typed or edited on the old copy when the stored request changes, and
    // is posted afterwards.
    struct Acao {
        const char *nome;
        Passo comeca; // before B's change
        Passo termina; // after it
    };
    const qint64 prod = outroProduto;
    const Acao nova{"linha nova",
                    [prod](TCad_SolDev &r) {
                        r.SOLDEV2.append();
                        r.SOLDEV2.fieldByName("CODIGO").setValue(prod);
                    },
                    [](TCad_SolDev &r) { r.SOLDEV2.post(); }};
    const Acao alterada{"linha alterada",
                        [](TCad_SolDev &r) {
                            r.SOLDEV2.edit();
                            r.SOLDEV2.fieldByName("QUANTIDADE").setValue(2);
                        },
                        [](TCad_SolDev &r) { r.SOLDEV2.post(); }};
    const Acao excluida{"linha excluída", [](TCad_SolDev &) {}, [](TCad_SolDev &r) { r.SOLDEV2.remove(); }};
    struct Caso {
        const char *mudanca;
        QStringList sql; // B's change, "%1" the request
        Acao acao;
        QString texto; // the refusal, "%1" the request; empty: let through
    };
    const QStringList imprime{QStringLiteral("UPDATE SOLDEV1 SET IMPRESSO = 'S' WHERE NUMERO = %1")};
    // The lines go before their header, so no line is left without its request between one
    // statement and the next.
    const QStringList exclui{QStringLiteral("DELETE FROM SOLDEV2 WHERE NUMERO = %1"),
                             QStringLiteral("DELETE FROM SOLDEV3 WHERE NUMERO = %1"),
                             QStringLiteral("DELETE FROM SOLDEV1 WHERE NUMERO = %1")};
    const QString travada = QStringLiteral("Não é possivel fazer edição com a solicitação travada.");
    const QString apagada = QStringLiteral("Solicitação de devolução nº %1 foi excluída em outra estação.\rImpossível modificar.");
    // Of the six combinations, just removing a line from a printed request is let through. A
    // deleted request refuses all three actions.
    const std::vector<Caso> casos{
        {"impressa", imprime, nova, travada},         {"impressa", imprime, alterada, travada},
        {"impressa", imprime, excluida, QString()},   {"excluída", exclui, nova, apagada},
        {"excluída", exclui, alterada, apagada},      {"excluída", exclui, excluida, apagada},
    };
    // Gives count and total as one text: a single line of 1 unit reads "1|1". COALESCE is needed
    // because SUM over no rows is null, which would make the whole text null instead of "0|0".
    auto linhas = [this](qint64 n) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) || '|' || CAST(COALESCE(SUM(QUANTIDADE), 0) AS INTEGER) FROM SOLDEV2 WHERE NUMERO = :N"),
                  {{QStringLiteral("N"), n}})
            .toString();
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.mudanca) + " / " + c.acao.nome;
        // A new screen for each case, since a refused post can leave the previous dataset in the
        // middle of an edit.
        s.reset();
        TCad_SolDev &r = novo();
        r.IncluiProduto(produto, 1);
        const qint64 n = r.PedidoMostrado();
        c.acao.comeca(r);
        OutraEstacaoNoBanco b(a.dbs);
        // `replaceInStrings` changes the list it is called on, so it works on a copy of the case's
        // statements.
        b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(n)));
        if (!c.texto.isEmpty()) {
            const Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM SOLDEV1 WHERE NUMERO = %1").arg(n)},
                                  {&a.dbs.zelva(), QStringLiteral("SELECT * FROM SOLDEV2 WHERE NUMERO = %1 ORDER BY 1, 2").arg(n)}};
            // The number is filled in just for texts that have a "%1"; calling `arg` on the others
            // would raise a Qt warning about a missing marker.
            EXPECT_TRUE(Recusada(a.prompter, [&] { c.acao.termina(r); }, c.texto.contains(u"%1") ? c.texto.arg(n) : c.texto,
                                 retrato))
                << nome;
            continue;
        }
        const QString dita = recusa([&] { c.acao.termina(r); });
        EXPECT_EQ(dita, QString()) << nome;
        EXPECT_EQ(linhas(n), QStringLiteral("0|0")) << nome;
    }
}

// A column title orders its list by that column, descending first and then ascending; only the
// list's own columns reach the statement, anything else keeps the typing order.
TEST_F(TCad_SolDevTest, ColumnTitlesOrderTheListsAndOnlyByTheirOwnColumns)
{
    TCad_SolDev &r = novo();
    r.IncluiProduto(produto, 1);
    r.IncluiProduto(outroProduto, 3);
    // With quantities 1 and 3, descending order puts `outroProduto` first; asking for the same
    // column again turns the order round and brings `produto` to the top.
    EXPECT_EQ(r.OrdenaItens(QStringLiteral("QUANTIDADE")), QStringLiteral("ORDER BY SOLDEV2.QUANTIDADE DESC"));
    r.SOLDEV2.first();
    EXPECT_EQ(r.SOLDEV2.fieldByName("CODIGO").asLargeInt(), outroProduto);
    EXPECT_EQ(r.OrdenaItens(QStringLiteral("QUANTIDADE")), QStringLiteral("ORDER BY SOLDEV2.QUANTIDADE ASC"));
    r.SOLDEV2.first();
    EXPECT_EQ(r.SOLDEV2.fieldByName("CODIGO").asLargeInt(), produto);

    const struct {
        const char *coluna, *ordem;
    } casos[] = {
        {"A_NOME", "ORDER BY PRODUTOS.A_NOME"},    {"SALDO", "ORDER BY PS.SALDO"},
        {"NOMEMEDIDA", "ORDER BY MEDIDAS.NOME"},   {"lote", "ORDER BY SOLDEV2.LOTE"},
        {"CONTROLADO", "ORDER BY SOLDEV2.SEQUENCIA"}, {"CODIGO; DELETE FROM SOLDEV2", "ORDER BY SOLDEV2.SEQUENCIA"},
    };
    for (const auto &c : casos) {
        const QString linha = r.OrdenaItens(QLatin1String(c.coluna));
        // Just the start is compared, leaving the direction open. Names match in any case ("lote"
        // gives LOTE), and both CONTROLADO and the text with a second statement fall back to
        // SEQUENCIA; the record count then confirms that both lines are still there.
        EXPECT_TRUE(linha.startsWith(QLatin1String(c.ordem))) << c.coluna << " -> " << linha.toStdString();
        EXPECT_EQ(r.SOLDEV2.recordCount(), 2) << c.coluna;
    }
    EXPECT_EQ(r.OrdenaKits(QStringLiteral("QUANTIDADE")), QStringLiteral("ORDER BY QUANTIDADE DESC"));
    EXPECT_EQ(r.OrdenaKits(QStringLiteral("NADA")), QStringLiteral("ORDER BY SEQUENCIA ASC"));
}

// Under the kit list, the items of the kit line shown, each times the line's count; it follows
// the list as it moves.
TEST_F(TCad_SolDevTest, TheKitContentsFollowTheKitLineShown)
{
    TCad_SolDev &r = novo();
    const qint64 doisDeCada = kit(2);
    const qint64 umDeCada = kit(1);
    r.IncluiKit(int(doisDeCada), 3);
    r.IncluiKit(int(umDeCada), 1);
    r.SOLDEV3.first();
    r.ConteudoKit.abre();
    ASSERT_EQ(r.ConteudoKit.recordCount(), 2);
    // 2 units of the item in each kit times 3 kits on the line give 6.
    EXPECT_DOUBLE_EQ(r.ConteudoKit.fieldByName("TOTAL").asFloat(), 6);
    // Moving the kit list is enough to refresh the contents; `abre()` is not called again. The
    // second line is 1 unit times 1 kit.
    r.SOLDEV3.next();
    ASSERT_EQ(r.ConteudoKit.recordCount(), 2);
    EXPECT_DOUBLE_EQ(r.ConteudoKit.fieldByName("QUANTIDADE").asFloat(), 1);
    EXPECT_DOUBLE_EQ(r.ConteudoKit.fieldByName("TOTAL").asFloat(), 1);
    r.ConteudoKit.fecha();
    r.SOLDEV3.first();
    EXPECT_FALSE(r.ConteudoKit.active()) << "a closed contents list is not read again";
}

TEST_F(TCad_SolDevTest, TheAuditBoxNamesWhoCreatedAndWhoLastChanged)
{
    TCad_SolDev &r = novo();
    const qint64 n = r.PedidoMostrado();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SOLDEV1 SET A_CODIGO1 = 3, DATA1 = '2024-03-05 08:10:00', DATA2 = '2024-03-06 09:20:30' "
                           "WHERE NUMERO = :N"),
            {{QStringLiteral("N"), n}});
    ASSERT_TRUE(r.MostraPedido(n));
    // The names come from USUARIOS in the fatura database, while the request itself is in zelva.
    auto nome = [this](int codigo) {
        return le(a.dbs.fatura(), QStringLiteral("SELECT TRIM(A_NOME) FROM USUARIOS WHERE CODIGO = :C"),
                  {{QStringLiteral("C"), codigo}})
            .toString();
    };
    // Creation is tied to CODIGO and DATA1, the last change to A_CODIGO1 and DATA2, hence user 1
    // in the first part and user 3 in the second.
    EXPECT_EQ(r.TextoAuditoria(), QStringLiteral("Responsável pela inclusão:") + nome(1)
                                      + QStringLiteral("\rData da Inclusão.:05/03/2024 08:10:00\rResponsável pela Ult. "
                                                       "Alteração:")
                                      + nome(3) + QStringLiteral("\rData da Alteração:06/03/2024 09:20:30"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SOLDEV1 SET CODIGO = 0 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}});
    ASSERT_TRUE(r.MostraPedido(n));
    // With CODIGO 0 the text has no creator's name and leaves out the last change altogether,
    // although A_CODIGO1 and DATA2 are still filled in.
    EXPECT_EQ(r.TextoAuditoria(), QStringLiteral("Responsável pela inclusão:\rData da Inclusão:05/03/2024 08:10:00"));
}
