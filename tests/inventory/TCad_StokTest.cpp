// The stock register against copies of the demo databases: the assignment rules, the defaults
// of a new stock, what a save stores and who sees it, the shelf locations, the activation of
// every product, go to code and the title sort.

#include "core/TDadosAmbiente.h"
#include "inventory/TCad_Stok.h"
#include "inventory/TCad_StokWindow.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <QThread>

namespace {

// Each test calls cria() itself, because the configuration differs between tests and some rows
// must exist before the screen is built. stok is declared after a, so it is destroyed before the
// environment it was built on.
class TCad_StokTest : public ::testing::Test {
protected:
    // parametros is a flat list of name, value, name, value. {"localizaProduto", "S"} makes one
    // turn of the loop and puts the name in VetorConfig and the value at the same position of
    // VetorConfigVal. A last name without a value is dropped by the i + 1 test.
    void cria(const QStringList &parametros = {})
    {
        a.cria(QStringLiteral("1"));
        // Set before the screen exists; the tests expect this user in USER1 of a new stock and of
        // the rows the activation writes.
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        for (int i = 0; i + 1 < parametros.size(); i += 2) {
            a.ctx.VetorConfig << parametros.at(i);
            a.ctx.VetorConfigVal << parametros.at(i + 1);
        }
        stok = std::make_unique<TCad_Stok>(*a.dados);
        stok->Abre();
    }

    // Reads with SQL from the database and not from the screen's dataset, so a value still pending
    // in an edit does not count as saved.
    QVariant outra(const QString &sql) { return le(a.dbs.zelva(), sql); }

    Field &campo(const char *nome) { return stok->Estoque.fieldByName(QLatin1String(nome)); }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TCad_Stok> stok;
};

// The side effect hangs on the assignment and not on a change of value, which is why the table
// repeats S and N. SALDONEGATIVO renews its date; RASTREABILIDADE sets TRAVACODBARRA to S, even
// when it is itself given N.
TEST_F(TCad_StokTest, CadaAtribuicaoDasMarcasCarimbaDeNovo)
{
    cria();
    struct Caso {
        const char *campo;
        const char *valor;
    };
    const Caso casos[] = {{"SALDONEGATIVO", "S"}, {"SALDONEGATIVO", "S"}, {"SALDONEGATIVO", "N"},
                          {"RASTREABILIDADE", "N"}, {"RASTREABILIDADE", "N"}, {"RASTREABILIDADE", "S"}};
    // The row stays in edit through all the cases and is cancelled at the end, so nothing of this
    // reaches the table.
    stok->Estoque.edit();
    // A date far in the past marks "not stamped": if the field still holds it after the
    // assignment, the rule did not run.
    const QDateTime antiga(QDate(2001, 1, 1), QTime(8, 0));
    for (const Caso &c : casos) {
        // Both targets are put back before each case; otherwise the effect of the previous
        // assignment would pass for this one's.
        campo("DATASALDONEGATIVO").setAsDateTime(antiga);
        campo("TRAVACODBARRA").setAsString(QStringLiteral("N"));
        // One second is taken off so that a stamp cut to whole seconds does not fall before the
        // moment it is compared with.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        campo(c.campo).setAsString(QLatin1String(c.valor));
        const bool saldo = QLatin1String(c.campo) == QLatin1String("SALDONEGATIVO");
        // For SALDONEGATIVO the date must be fresh and TRAVACODBARRA still N. For RASTREABILIDADE
        // the date must still be the one of 2001 and TRAVACODBARRA must be S. Each field is thus
        // also checked not to touch the other's target.
        EXPECT_EQ(campo("DATASALDONEGATIVO").asDateTime() >= antes, saldo) << c.campo << ' ' << c.valor;
        EXPECT_EQ(campo("TRAVACODBARRA").asString(), saldo ? "N" : "S") << c.campo << ' ' << c.valor;
    }
    stok->Estoque.cancel();
}

TEST_F(TCad_StokTest, MarcasDigitadasGuardamSoAPrimeiraLetra)
{
    cria();
    stok->Estoque.edit();
    // The names come from the screen's own list, so a field added there is tested without a change
    // here. Each must cut "U.T.I." to "U" at the assignment, before any save.
    for (const QString &nome : TCad_Stok::CamposUmCaractere()) {
        stok->Estoque.fieldByName(nome).setAsString(QStringLiteral("U.T.I."));
        EXPECT_EQ(stok->Estoque.fieldByName(nome).asString(), "U") << nome.toStdString();
    }
    stok->Estoque.cancel();
}

TEST_F(TCad_StokTest, NovoEstoqueTemOsPadroesEGravaParaTodos)
{
    cria();
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    // The defaults are read right after Incluir, before anything is typed, so they come from the
    // insert itself.
    stok->Acoes.executa(AcoesCadastro::Incluir);
    ASSERT_EQ(stok->Estoque.state(), Dataset::State::Insert);
    EXPECT_EQ(campo("ESTOQUE").asInteger(), 4); // the demo has stocks 1 to 3
    EXPECT_EQ(campo("USER1").asInteger(), 1);
    for (const char *f : {"ATIVO", "PACIENTE", "TRAVACODBARRA"})
        EXPECT_EQ(campo(f).asString(), "S") << f;
    for (const char *f : {"SALDONEGATIVO", "RASTREABILIDADE", "RASTROMANUAL", "EXTERNO", "ALERTADIFERENCA", "COMPRA"})
        EXPECT_EQ(campo(f).asString(), "N") << f;
    EXPECT_GE(campo("DATASALDONEGATIVO").asDateTime(), antes);

    campo("A_NOME").setAsString(QStringLiteral("FARMÁCIA DO PRONTO SOCORRO"));
    campo("CCUSTO").setAsInteger(2);
    campo("TIPOSAIDA").setAsString(QStringLiteral("U.T.I."));
    campo("SAIDADIRETA").setAsString(QStringLiteral("S"));
    campo("BARRAS").setAsString(QStringLiteral("N"));
    // The colour is held by the screen and not typed into a field. Salvar has to carry it into
    // COR, where it is expected as decimal text: 0x00FF00 is stored as "65280".
    stok->CorSelecionada = 0x00FF00;
    stok->Acoes.executa(AcoesCadastro::Salvar);
    ASSERT_EQ(stok->Estoque.state(), Dataset::State::Browse);

    // The common tail of the queries finds the row by its name, so the checks do not depend on the
    // number the stock was given.
    const QString onde = QStringLiteral(" FROM ESTOQUE WHERE A_NOME = 'FARMÁCIA DO PRONTO SOCORRO'");
    EXPECT_EQ(outra(QStringLiteral("SELECT TIPOSAIDA") + onde).toString(), "U");
    EXPECT_EQ(outra(QStringLiteral("SELECT SAIDADIRETA") + onde).toString(), "S");
    EXPECT_EQ(outra(QStringLiteral("SELECT BARRAS") + onde).toString(), "N");
    EXPECT_EQ(outra(QStringLiteral("SELECT COR") + onde).toString(), QString::number(0x00FF00));
    EXPECT_TRUE(outra(QStringLiteral("SELECT DATASALDONEGATIVO") + onde).toDateTime().isValid());
    // The shared stock list of the other screens has it.
    EXPECT_TRUE(a.dados->Estoque().locate(QStringLiteral("A_NOME"), QStringLiteral("FARMÁCIA DO PRONTO SOCORRO")));
}

TEST_F(TCad_StokTest, OPrimeiroEstoqueCompraOsOutrosNao)
{
    // Needs a database without stocks, so it builds its own environment and screen. The fixture's
    // cria() is not called here and stok stays null.
    AmbienteDados vazio(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    vazio.cria(QStringLiteral("1"));
    vazio.ctx.UsuarioEmUso = QStringLiteral("1");
    TCad_Stok s(*vazio.dados);
    s.Abre();
    // Stock 1 finds the table empty and gets COMPRA = S; stock 2 finds one there and gets N. The
    // number is checked before and after Salvar because the one proposed at the insert must be the
    // one kept.
    for (int esperado : {1, 2}) {
        s.Acoes.executa(AcoesCadastro::Incluir);
        EXPECT_EQ(s.Estoque.fieldByName("ESTOQUE").asInteger(), esperado);
        EXPECT_EQ(s.Estoque.fieldByName("COMPRA").asString(), esperado == 1 ? "S" : "N");
        s.Estoque.fieldByName("A_NOME").setAsString(QStringLiteral("ESTOQUE %1").arg(esperado));
        s.Estoque.fieldByName("CCUSTO").setAsInteger(1);
        s.Acoes.executa(AcoesCadastro::Salvar);
        EXPECT_EQ(s.Estoque.fieldByName("ESTOQUE").asInteger(), esperado);
    }
    EXPECT_EQ(conta(vazio.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ESTOQUE WHERE COMPRA = 'S'")), 1);
}

TEST_F(TCad_StokTest, SemCentroDeCustoNadaEGravado)
{
    cria();
    stok->Acoes.executa(AcoesCadastro::Incluir);
    campo("A_NOME").setAsString(QStringLiteral("SEM CUSTO"));
    // Only CCUSTO is left out on purpose. The refused post must leave the insert open with the
    // typed name still in it, and the table with the three stocks of the demo.
    EXPECT_ANY_THROW(stok->Estoque.post());
    EXPECT_EQ(stok->Estoque.state(), Dataset::State::Insert);
    EXPECT_EQ(campo("A_NOME").asString(), "SEM CUSTO");
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM ESTOQUE")).toInt(), 3);
}

TEST_F(TCad_StokTest, BarrasDesmarcadoFicaNParaOutraConexao)
{
    cria();
    // Both directions are saved in turn, N first. An unticked box must be stored as N and not as
    // null or as the value it had before.
    for (const char *valor : {"N", "S"}) {
        ASSERT_TRUE(stok->IrParaCodigo(QStringLiteral("2")));
        stok->Acoes.executa(AcoesCadastro::Alterar);
        campo("BARRAS").setAsString(QLatin1String(valor));
        stok->Acoes.executa(AcoesCadastro::Salvar);
        EXPECT_EQ(outra(QStringLiteral("SELECT BARRAS FROM ESTOQUE WHERE ESTOQUE = 2")).toString(), valor);
    }
}

TEST_F(TCad_StokTest, CorVaziaOuInvalidaMostraMagenta)
{
    cria();
    // The three values go straight into the table behind the screen's back. cria() has already
    // opened the list, so Abre() is called again to read them.
    a.dbs.zelva().executeImmediate(QStringLiteral("UPDATE ESTOQUE SET COR = NULL WHERE ESTOQUE = 1"));
    a.dbs.zelva().executeImmediate(QStringLiteral("UPDATE ESTOQUE SET COR = 'azul' WHERE ESTOQUE = 2"));
    a.dbs.zelva().executeImmediate(QStringLiteral("UPDATE ESTOQUE SET COR = '255' WHERE ESTOQUE = 3"));
    stok->Abre();
    // Null and a text that is no number both fall back to CorPadrao; "255" is read as the number
    // 255.
    const std::pair<int, qint64> casos[] = {{1, TCad_Stok::CorPadrao}, {2, TCad_Stok::CorPadrao}, {3, 255}};
    for (const auto &[codigo, cor] : casos) {
        // Nothing sets CorSelecionada here; it has to follow the cursor to the stock gone to.
        ASSERT_TRUE(stok->IrParaCodigo(QString::number(codigo)));
        EXPECT_EQ(stok->CorSelecionada, cor) << codigo;
    }
}

TEST_F(TCad_StokTest, IrParaSoMoveComCodigoPositivoExistente)
{
    cria();
    ASSERT_TRUE(stok->IrParaCodigo(QStringLiteral("3")));
    // Each pair is a typed code and the stock expected afterwards, with the cursor carried from
    // case to case. Zero, a negative, an empty text, an unknown number and letters leave it on 3;
    // " 2 " moves despite its blanks, and "1" moves on from there.
    const std::pair<const char *, int> casos[] = {{"0", 3}, {"-1", 3}, {"", 3}, {"99", 3}, {"abc", 3}, {" 2 ", 2}, {"1", 1}};
    for (const auto &[texto, onde] : casos) {
        stok->IrParaCodigo(QLatin1String(texto));
        EXPECT_EQ(campo("ESTOQUE").asInteger(), onde) << texto;
    }
    // A code that leads nowhere is passed over without a message.
    EXPECT_TRUE(a.prompter.shown.empty());
    // IrPara asks for the code itself, so the answer has to be waiting before the call.
    a.prompter.inputs.push_back(QStringLiteral("2"));
    stok->IrPara();
    EXPECT_EQ(campo("ESTOQUE").asInteger(), 2);
}

TEST_F(TCad_StokTest, TituloOrdenaAscendenteDepoisDescendente)
{
    cria();
    // The same title twice reverses the order, so the first row changes from stock 1 to stock 3.
    // In selectSql the line at index 1 is the ORDER BY and the one at index 2 its direction.
    stok->OrdenaPor(QStringLiteral("ESTOQUE.ESTOQUE"));
    stok->Estoque.first();
    EXPECT_EQ(campo("ESTOQUE").asInteger(), 1);
    EXPECT_EQ(stok->Estoque.selectSql().at(2), "ASC");
    stok->OrdenaPor(QStringLiteral("ESTOQUE.ESTOQUE"));
    stok->Estoque.first();
    EXPECT_EQ(campo("ESTOQUE").asInteger(), 3);
    // A text that is not a plain column name must not end up in the statement: the ORDER BY line
    // keeps the last valid column.
    stok->OrdenaPor(QStringLiteral("ESTOQUE; DROP TABLE ESTOQUE"));
    EXPECT_EQ(stok->Estoque.selectSql().at(1), "ORDER BY ESTOQUE.ESTOQUE");
}

TEST_F(TCad_StokTest, LocalizacaoGravadaEApagadaSaoVistasPorOutraConexao)
{
    // The shelf locations depend on this parameter; without it the dataset is not opened when the
    // cursor moves to a stock.
    cria({QStringLiteral("localizaProduto"), QStringLiteral("S")});
    ASSERT_TRUE(stok->LocalizacaoVisivel());
    ASSERT_TRUE(stok->IrParaCodigo(QStringLiteral("2")));
    ASSERT_TRUE(stok->LocalizaProd.active());
    const int antes = stok->LocalizaProd.recordCount();
    stok->LocalizaProd.append();
    // The new row takes its stock from the current one, so the caller fills in only the
    // description and the short name.
    EXPECT_EQ(stok->LocalizaProd.fieldByName("STOK").asInteger(), 2);
    stok->LocalizaProd.fieldByName("DESCRICAO").setAsString(QStringLiteral("PRATELEIRA A1"));
    stok->LocalizaProd.fieldByName("RESUMO").setAsString(QStringLiteral("A1"));
    stok->LocalizaProd.post();
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM LOCALIZAPROD WHERE STOK = 2 AND RESUMO = 'A1'");
    EXPECT_EQ(outra(conta).toInt(), 1);
    // Leaving stock 2 and coming back makes the locations follow the cursor, so the count of antes
    // + 1 is taken after a round trip and not from the rows left by the post.
    stok->IrParaCodigo(QStringLiteral("1"));
    stok->IrParaCodigo(QStringLiteral("2"));
    EXPECT_EQ(stok->LocalizaProd.recordCount(), antes + 1);
    ASSERT_TRUE(stok->LocalizaProd.locate(QStringLiteral("RESUMO"), QStringLiteral("A1")));
    stok->LocalizaProd.remove();
    EXPECT_EQ(outra(conta).toInt(), 0);
}

TEST_F(TCad_StokTest, SemLocalizaProdutoAGradeNuncaEAberta)
{
    cria();
    EXPECT_FALSE(stok->LocalizacaoVisivel());
    // Moving to a stock is what opens the locations when the parameter is on, so the dataset is
    // checked after a move and not just after the opening.
    stok->IrParaCodigo(QStringLiteral("2"));
    EXPECT_FALSE(stok->LocalizaProd.active());
}

TEST_F(TCad_StokTest, AtivacaoDaUmaLinhaPorProdutoUmaVezSo)
{
    cria();
    // Inserted with number 0; the test counts on the database giving it the next number, which
    // MAX(ESTOQUE) then reads back.
    a.dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CCUSTO) VALUES (0, 'NOVO', 1)"));
    const int novo = outra(QStringLiteral("SELECT MAX(ESTOQUE) FROM ESTOQUE")).toInt();
    const int produtos = outra(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt();
    // With no product the counts below would be met by an activation that does nothing.
    ASSERT_GT(produtos, 0);
    // One product already has its row in the new stock, switched off.
    a.dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO PRODSTOK (STOK, PRODUTO, ATIVO) SELECT %1, MIN(NUMERO), 'N' "
                                                  "FROM PRODUTOS")
                                       .arg(novo));
    stok->Abre();
    ASSERT_TRUE(stok->IrParaCodigo(QString::number(novo)));

    // Answering no must write nothing, which leaves just the row inserted above.
    a.prompter.answers = {Prompter::mrNo};
    stok->AtivaTodosProdutos();
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1").arg(novo)).toInt(), 1);

    // The second run finds every product present and must add none. With 5 products both runs end
    // at 5 rows for 5 different products: the old one still N, and 4 written with S, user 1 and
    // zero balances.
    for (int vez = 0; vez < 2; ++vez) {
        a.prompter.shown.clear();
        a.prompter.answers = {Prompter::mrYes};
        stok->AtivaTodosProdutos();
        // The whole list is compared, so the question with the stock's name and the closing
        // message must be the only texts shown, in this order.
        ASSERT_EQ(a.prompter.texts(), QStringList({QStringLiteral("Deseja Ativar todos os itens para o estoque\rNOVO"),
                                                   QStringLiteral("Processo Concluído")}));
        EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1").arg(novo)).toInt(), produtos);
        EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(DISTINCT PRODUTO) FROM PRODSTOK WHERE STOK = %1").arg(novo)).toInt(),
                  produtos);
        EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1 AND ATIVO = 'N'").arg(novo)).toInt(), 1);
        EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1 AND ATIVO = 'S' AND USER1 = 1 "
                                       "AND RESUPRIMENTO = 0 AND PSALDOANT = 0 AND SALDOANTERIOR = 0")
                            .arg(novo))
                      .toInt(),
                  produtos - 1);
    }
}

// A row the database refuses stops the activation and leaves the stock as it was: the next run
// writes every row, none twice.
TEST_F(TCad_StokTest, AtivacaoRecusadaNoMeioNaoDeixaMetade)
{
    cria();
    a.dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CCUSTO) VALUES (0, 'NOVO', 1)"));
    const int novo = outra(QStringLiteral("SELECT MAX(ESTOQUE) FROM ESTOQUE")).toInt();
    const int produtos = outra(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt();
    // At least two products are needed: one the trigger refuses and one it lets through, so that a
    // run stopped halfway could leave a row behind.
    ASSERT_GT(produtos, 1);
    a.dbs.zelva().executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE_ATIVA 'produto recusado'"));
    // Refuses a single product, the one with the highest number, and only in the new stock. The
    // other rows pass, so what the test looks at is whether they are undone.
    a.dbs.zelva().executeImmediate(QStringLiteral("CREATE TRIGGER TESTE_ATIVA FOR PRODSTOK BEFORE INSERT AS BEGIN "
                                                  "IF (NEW.STOK = %1 AND NEW.PRODUTO = (SELECT MAX(NUMERO) FROM PRODUTOS)) "
                                                  "THEN EXCEPTION E_TESTE_ATIVA; END")
                                       .arg(novo));
    stok->Abre();
    ASSERT_TRUE(stok->IrParaCodigo(QString::number(novo)));
    a.prompter.answers = {Prompter::mrYes};
    // The database error must reach the caller, and the count of 0 after it shows that the rows
    // already accepted were taken back too.
    EXPECT_THROW(stok->AtivaTodosProdutos(), DbError);
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1").arg(novo)).toInt(), 0);

    // With the trigger gone the same call must write one row for each product, with no remains of
    // the failed run in its way.
    a.dbs.zelva().executeImmediate(QStringLiteral("DROP TRIGGER TESTE_ATIVA"));
    a.prompter.answers = {Prompter::mrYes};
    stok->AtivaTodosProdutos();
    EXPECT_EQ(outra(QStringLiteral("SELECT COUNT(*) FROM PRODSTOK WHERE STOK = %1").arg(novo)).toInt(), produtos);
}

TEST_F(TCad_StokTest, DireitosDoUsuarioEOPME)
{
    // The rights of user 3 are written before the screen is built. cria() sets user 1, so the user
    // is changed afterwards and Ativa() is called to apply the rights of the new one.
    gravaDireito(a.dbs.fatura(), 3, TCad_Stok::programa(), QStringLiteral("SNSN"));
    cria({QStringLiteral("matmedCpsSUS"), QStringLiteral("S")});
    a.ctx.UsuarioEmUso = QStringLiteral("3");
    stok->Ativa();
    EXPECT_TRUE(stok->Acoes.habilitada(AcoesCadastro::Incluir));
    // The two refusals look different: Alterar is disabled, whereas Excluir is not visible at all.
    EXPECT_FALSE(stok->Acoes.habilitada(AcoesCadastro::Alterar));
    EXPECT_FALSE(stok->Acoes.visivel(AcoesCadastro::Excluir));
    // This caption goes with matmedCpsSUS = S, which cria() put into the configuration above.
    EXPECT_EQ(stok->CaptionOPME(), "Preço Custo");
}

// "Casas Decimais" holds a count of places: a letter typed into it never reaches the row, a
// digit does (as the user types it: Ctrl+E, the box, Ctrl+G).
TEST_F(TCad_StokTest, CasasDecimaisTakesADigitAndNoLetter)
{
    cria();
    TCad_StokWindow w;
    w.resize(1100, 700);
    w.show();
    w.activateWindow();
    // The keys below go to the widget with the focus, so the test cannot go on before the window
    // is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The row is the one the window opened on, read from the window's own logic; the queries below
    // look at that stock.
    const int estoque = w.logica()->Estoque.fieldByName("ESTOQUE").asInteger();
    auto *casas = w.findChild<QLineEdit *>(QStringLiteral("CASADECIMAL"));
    ASSERT_NE(casas, nullptr);
    QTest::mouseClick(casas, Qt::LeftButton);
    // Ctrl+E goes to whichever widget has the focus after the click. The box is clicked again
    // afterwards so that the typing lands in it, now in edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QTest::mouseClick(casas, Qt::LeftButton);
    // Selecting everything first makes the typed text replace the old content; otherwise the
    // comparisons would depend on the value in the demo.
    QTest::keyClick(casas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(casas, QStringLiteral("a"));
    EXPECT_NE(casas->text().trimmed(), QStringLiteral("a"));
    // A sign is not dropped: -7 is refused as a number of places, never stored as 7.
    QTest::keyClick(casas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(casas, QStringLiteral("-7"));
    // Earlier messages are dropped so that the one about the negative value must come from this
    // save.
    a.prompter.shown.clear();
    QTest::keyClick(casas, Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(a.prompter.texts().contains(QStringLiteral("O valor não pode ser negativo.")))
        << a.prompter.texts().join(u'|').toStdString();
    // TRIM removes padding blanks, so that a stored 7 would be recognised whatever the width of
    // the column.
    EXPECT_NE(outra(QStringLiteral("SELECT TRIM(CASADECIMAL) FROM ESTOQUE WHERE ESTOQUE = %1").arg(estoque)).toString(),
              QStringLiteral("7"));
    // The refused save leaves the row open, so the box can be corrected without another Ctrl+E. Of
    // "b3" the letter is dropped and the digit stays, which gives "3".
    QTest::mouseClick(casas, Qt::LeftButton);
    QTest::keyClick(casas, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(casas, QStringLiteral("b3"));
    EXPECT_EQ(casas->text().trimmed(), QStringLiteral("3"));
    QTest::keyClick(casas, Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
    // The end of the edit shows that this save went through; the query after it shows that the
    // digit reached the row.
    EXPECT_FALSE(w.logica()->Estoque.isEditing());
    EXPECT_EQ(outra(QStringLiteral("SELECT TRIM(CASADECIMAL) FROM ESTOQUE WHERE ESTOQUE = %1").arg(estoque)).toString(),
              QStringLiteral("3"));
}

} // namespace
