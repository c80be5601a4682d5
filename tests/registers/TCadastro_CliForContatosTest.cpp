/*
 * Exercises the partner register's list pages (contacts, contact log, contracts and supplied
 * products), first through the logic object alone and then through the real window. Apart from the
 * discount arithmetic, the tests start from parceiro(), which creates the partner in both
 * databases; then naPagina or a tab of the window opens the page's list for that partner. Rows are
 * typed into the datasets or the form, and SQL on the databases checks what was really saved. The
 * partner must be opened before its page, because a list opens for the partner shown at that
 * moment.
 */
#include "CliForAmbiente.h"

#include "base/SilentAbort.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QDate>

#include <tuple>

namespace {

// Shared by both unnamed namespaces of this source: within one translation unit they are the same
// namespace, so the window tests further down can use this fixture.
class CliForContatosTest : public CliForAmbiente {
protected:
    // Creates the partner in the main database and a row with the same number in the finance
    // database, where the contacts and contracts are kept. The returned number is the key in both.
    qint64 parceiro()
    {
        const qint64 c = criaParceiro(QStringLiteral("LAB ALFA LTDA"));
        // The contracts test expects a new contract row to start with this value and this due day.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET VALOR = 1500.50, DIAVENCIMENTO = 10 WHERE FORNECEDOR = %1")
                             .arg(c));
        executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, TIPO, CODIGO, A_CODIGO1) "
                                             "VALUES (%1, 'LAB ALFA LTDA', 'Fornecedor', 1, 1)")
                                  .arg(c));
        return c;
    }
    // Opens the register on the partner and then calls the page change handler directly, without a
    // window. EXPECT is used because GoogleTest's fatal assertions need a function that returns
    // void.
    TCadastro_CliFor &naPagina(qint64 codigo, int pagina)
    {
        TCadastro_CliFor &t = abre();
        EXPECT_TRUE(t.AbreFornecedor(codigo));
        t.PageControl1Change(pagina);
        return t;
    }
    qint64 insereFin(const QString &sql) { return le(a.dbs.financeiro(), sql + QStringLiteral(" RETURNING 1")).toLongLong(); }
};

TEST_F(CliForContatosTest, ContatoGravadoFicaNoUltimoAposInclusaoENoMesmoAposEdicao)
{
    const qint64 c = parceiro();
    TCadastro_CliFor &t = naPagina(c, TCadastro_CliFor::PaginaContatos);
    ASSERT_TRUE(t.Contatos.active());
    // GravaContato both posts the row and chooses where the list stands afterwards, so the cursor
    // is checked after the second save.
    for (const char *nome : {"BRUNO", "ANA"}) {
        t.Contatos.append();
        t.Contatos.fieldByName("NOME").setAsString(QString::fromLatin1(nome));
        t.GravaContato();
    }
    // Listed by name: ANA was saved last and is also last in insertion, yet the list goes to
    // the last contact, BRUNO.
    EXPECT_EQ(t.Contatos.fieldByName("NOME").asString(), u"BRUNO");
    EXPECT_EQ(t.Contatos.recordCount(), 2);
    // The test never fills CLIFOR, so finding both rows by the partner's number shows that the
    // list supplies it.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = %1").arg(c)), 2);

    // In name order the first row is ANA. After an edit the list must stay on her and not go to
    // BRUNO, as it does after an insertion.
    t.Contatos.first();
    t.Contatos.edit();
    t.Contatos.fieldByName("EMAIL").setAsString(QStringLiteral("ana@alfa.com.br"));
    t.GravaContato();
    EXPECT_EQ(t.Contatos.fieldByName("NOME").asString(), u"ANA");
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT EMAIL FROM CONTATOS WHERE NOME = 'ANA'")).toString(),
              u"ana@alfa.com.br");

    // Another page closes the contacts; coming back opens those of the partner shown.
    t.PageControl1Change(TCadastro_CliFor::PaginaGeral);
    EXPECT_FALSE(t.Contatos.active());
}

TEST_F(CliForContatosTest, RegistroDeContatoCarimbadoNaInclusaoENaAlteracao)
{
    const qint64 c = parceiro();
    TCadastro_CliFor &t = naPagina(c, TCadastro_CliFor::PaginaContatos);
    t.ContatoPessoal.append();
    t.ContatoPessoal.fieldByName("DESCRICAO").setAsString(QStringLiteral("Pedido de nova tabela de preços"));
    t.ContatoPessoal.post();
    // The date is only tested for being set, since its value changes with each run. The dash for
    // USER2 shows that an insertion leaves the second set of stamp columns empty.
    const QString sql = QStringLiteral("SELECT USER1 || '|' || IP1 || '|' || VERSAO1 || '|' || CLIFOR || '|' || "
                                       "IIF(DATAUSER1 IS NULL, 'N', 'S') || '|' || COALESCE(USER2, '-') "
                                       "FROM CONTATO_PESSOAL");
    EXPECT_EQ(le(a.dbs.financeiro(), sql).toString(), QStringLiteral("1|10.1.2.3|Estoque-2.3.4|%1|S|-").arg(c));
    t.ContatoPessoal.edit();
    t.ContatoPessoal.fieldByName("DESCRICAO").setAsString(QStringLiteral("Tabela recebida"));
    t.ContatoPessoal.post();
    // The edit fills the second set, USER2, IP2 and VERSAO2, from the same session values that the
    // insertion used for the first.
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT USER2 || '|' || IP2 || '|' || VERSAO2 || '|' || DESCRICAO "
                                              "FROM CONTATO_PESSOAL"))
                  .toString(),
              u"1|10.1.2.3|Estoque-2.3.4|Tabela recebida");
}

TEST_F(CliForContatosTest, NaturezaECentroDeCustoRecusados)
{
    const qint64 c = parceiro();
    // Inserts a CUSTOS row and returns its generated key. LISTAR 'S' marks a group account and
    // ATIVO 'N' a disabled one.
    const auto natureza = [&](const char *nome, const char *listar, const char *ativo) {
        return le(a.dbs.financeiro(), QStringLiteral("INSERT INTO CUSTOS (A_NOME, LISTAR, ATIVO) VALUES ('%1', '%2', '%3') "
                                    "RETURNING CUSTOS")
                         .arg(QLatin1String(nome), QLatin1String(listar), QLatin1String(ativo)));
    };
    const auto depto = [&](const char *nome, const char *ativo) {
        return le(a.dbs.financeiro(), QStringLiteral("INSERT INTO DEPARTAMENTO (A_NOME, ATIVO) VALUES ('%1', '%2') RETURNING DEPTO")
                         .arg(QLatin1String(nome), QLatin1String(ativo)));
    };
    // The group is active and the disabled one is no group, so each refusal below has a single
    // cause.
    const QVariant grupo = natureza("DESPESAS GERAIS", "S", "S");
    const QVariant inativa = natureza("LIMPEZA ANTIGA", "N", "N");
    const QVariant boa = natureza("MANUTENCAO", "N", "S");
    const QVariant deptoInativo = depto("ALMOX VELHO", "N");
    const QVariant deptoBom = depto("FARMACIA", "S");

    TCadastro_CliFor &t = naPagina(c, TCadastro_CliFor::PaginaContratos);
    ASSERT_TRUE(t.MovCustoCLIFOR.active());
    // This one inserted row stays open through all the refusals and is filled correctly only after
    // them.
    t.MovCustoCLIFOR.append();
    // The new row carries the partner's monthly value and due day.
    EXPECT_EQ(t.MovCustoCLIFOR.fieldByName("VALOR").asFloat(), 1500.50);
    EXPECT_EQ(t.MovCustoCLIFOR.fieldByName("DIA").asInteger(), 10);

    // One case for each refusal: an unknown code, a group or a disabled record. The code 999999
    // stands for a key that no row has, and the messages name the record where there is one.
    const struct {
        const char *campo;
        QVariant codigo;
        QString mensagem;
    } recusas[] = {
        {"CUSTOS", 999999, QStringLiteral("Natureza de Operação não Cadastrada")},
        {"CUSTOS", grupo, QStringLiteral("Natureza de Operação \rDESPESAS GERAIS\ré conta de grupo não é permitido lançamentos")},
        {"CUSTOS", inativa, QStringLiteral("Natureza de Operação \rLIMPEZA ANTIGA\resta desativada. Está desativada para uso")},
        {"DEPTO", 999999, QStringLiteral("Centro de Custo não Cadastrado")},
        {"DEPTO", deptoInativo, QStringLiteral("Centro de Custo \rALMOX VELHO\restá desativado para uso")},
    };
    for (const auto &r : recusas) {
        SCOPED_TRACE(r.mensagem.toStdString());
        a.prompter.shown.clear();
        // The rule has already shown its message when it throws, so the exception is the silent
        // kind. The field is empty again and the row still open, which lets the user type another
        // code.
        EXPECT_THROW(t.MovCustoCLIFOR.fieldByName(QLatin1String(r.campo)).setValue(r.codigo), SilentAbort);
        EXPECT_EQ(a.prompter.texts(), QStringList{r.mensagem});
        EXPECT_TRUE(t.MovCustoCLIFOR.fieldByName(QLatin1String(r.campo)).isNull());
        EXPECT_TRUE(t.MovCustoCLIFOR.isEditing());
    }

    // The lookup's choice lands in the row, with its name.
    t.consultaFin = [&](const QString &tipo) { return tipo == u"DEPTO" ? deptoBom : boa; };
    t.DBGrid6EditButtonClick(QStringLiteral("CUSTOS"));
    t.DBGrid6EditButtonClick(QStringLiteral("DEPTO"));
    // The two names come from the lookup rules of the fields, CUSTOS filling A_NOME and DEPTO
    // filling A_NOME1.
    EXPECT_EQ(t.MovCustoCLIFOR.fieldByName("A_NOME").asString(), u"MANUTENCAO");
    EXPECT_EQ(t.MovCustoCLIFOR.fieldByName("A_NOME1").asString(), u"FARMACIA");
    t.MovCustoCLIFOR.post();
    t.MovCustoCLIFOR.append();
    t.MovCustoCLIFOR.fieldByName("CUSTOS").setValue(boa);
    t.MovCustoCLIFOR.fieldByName("DEPTO").setValue(deptoBom);
    // Replaces the 1500.50 that this row also received from the partner, so the total becomes
    // 1500.50 + 999.50 = 2500.00.
    t.MovCustoCLIFOR.fieldByName("VALOR").setValue(999.5);
    t.MovCustoCLIFOR.post();
    EXPECT_EQ(t.TotalContratos, QStringLiteral("Total: 2.500,00"));
    // NUMERO holds the partner's number here. It and the user, date and address stamps are not
    // typed by the test, so a count of 2 shows that both rows received them on saving.
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM MOVCUSTOSCLIFOR WHERE NUMERO = %1 AND USER1 = 1 "
                                   "AND DATA1 IS NOT NULL AND IP = '10.1.2.3'")
                        .arg(c)),
              2);
}

// A quote for a quotation's service line keeps the line's number where a product quote keeps the
// product's: the supplier's products are its product quotes only.
TEST_F(CliForContatosTest, PaginaProdutosListaSoAsCotacoesDeProdutos)
{
    const qint64 c = parceiro();
    // The join keeps to products whose packaging unit exists in MEDIDAS.
    const qint64 produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM")).toLongLong();
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(P.NUMERO) FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM")).toLongLong();
    // Four links: type P at 10, no type at 11, and type S at 950 and 900. NULLIF turns the empty
    // type into a null, so a link without a type must still count as a product quote.
    for (const auto &[numero, tipo, preco] : {std::tuple{produto, "P", "10"}, std::tuple{outro, "", "11"}, std::tuple{produto, "S", "950"},
                                              std::tuple{outro, "S", "900"}})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PRECO, DATA, ATIVO) "
                                              "VALUES (0, %1, %2, NULLIF('%3', ''), %4, CURRENT_TIMESTAMP, 'S')")
                                   .arg(numero).arg(c).arg(QLatin1String(tipo), QLatin1String(preco)));
    TCadastro_CliFor &t = naPagina(c, TCadastro_CliFor::PaginaProdutos);
    ASSERT_TRUE(t.Produtos.active());
    QStringList precos;
    for (t.Produtos.first(); !t.Produtos.eof(); t.Produtos.next())
        precos << QString::number(t.Produtos.fieldByName("PRECO").asFloat());
    // The order of the list is not under test, so the prices are sorted before they are compared.
    precos.sort();
    EXPECT_EQ(precos, (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
}

TEST_F(CliForContatosTest, LiquidoDoProduto)
{
    // 12.5% of 10.00 is 1.25, which leaves 8.75. A null discount on the next line counts as none.
    EXPECT_DOUBLE_EQ(TCadastro_CliFor::Liquido(10.0, 12.5), 8.75);
    EXPECT_DOUBLE_EQ(TCadastro_CliFor::Liquido(10.0, QVariant()), 10.0);
    // The discount is rounded to cents before it is taken off.
    EXPECT_DOUBLE_EQ(TCadastro_CliFor::Liquido(3.33, 33.3), 3.33 - 1.11);
}

} // namespace

#include "registers/TCadastro_CliForWindow.h"
#include "support/ScriptedPrompter.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window's list pages open with their tab for the partner shown and show what the lists
// hold; a supplied product typed in the grid's dataset is saved at once.
TEST_F(CliForContatosTest, JanelaMostraAsListasDoParceiroNasSuasPaginas)
{
    const qint64 c = parceiro();
    const qint64 produto = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 P.NUMERO FROM PRODUTOS P JOIN MEDIDAS M "
                                                      "ON (M.UNIDADE = P.COD_EMBALAGEM) ORDER BY P.NUMERO"))
                               .toLongLong();
    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    // Lets the window handle its pending show and layout events before the test goes on.
    QApplication::processEvents();
    TCadastro_CliFor &l = w.logica();
    ASSERT_TRUE(l.AbreFornecedor(c));
    // Page constants are not tab positions, so indiceDaPagina translates them. Changing the tab is
    // what opens the list, here without a direct call to the page handler.
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaProdutos));
    QApplication::processEvents();
    ASSERT_TRUE(l.Produtos.active());
    l.Produtos.append();
    l.Produtos.fieldByName("PRODUTO").setValue(produto);
    l.Produtos.fieldByName("PRECO").setValue(10.0);
    l.Produtos.fieldByName("DESCONTO").setValue(12.5);
    l.Produtos.post();
    // ATIVO and DATA are not typed above, so this count also shows that posting fills them, with
    // 'S' and today's date.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM VINCULO WHERE FORNECEDOR = %1 AND PRODUTO = %2 "
                                            "AND ATIVO = 'S' AND DATA = CURRENT_DATE")
                                 .arg(c)
                                 .arg(produto)),
              1);
    EXPECT_DOUBLE_EQ(l.Produtos.fieldByName("LIQUIDO").asFloat(), 8.75);
    // The contacts page has not been visited, so its list is still closed.
    EXPECT_FALSE(l.Contatos.active());

    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaContratos));
    QApplication::processEvents();
    EXPECT_FALSE(l.Produtos.active());
    EXPECT_TRUE(l.MovCustoCLIFOR.active());
    auto *total = w.findChild<QLabel *>(QStringLiteral("TotalContratos"));
    ASSERT_NE(total, nullptr);
    // The label shows the sum even when the partner has no contracts, as zero with two decimals.
    EXPECT_EQ(total->text(), QStringLiteral("Total: 0,00"));
    // Optional screenshots, with no checks: the variable's value is a path prefix, to which the
    // page number and the extension are added.
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_CLIFOR")) {
        for (int p : {TCadastro_CliFor::PaginaContatos, TCadastro_CliFor::PaginaProdutos,
                      TCadastro_CliFor::PaginaContratos}) {
            w.paginas()->setCurrentIndex(w.indiceDaPagina(p));
            QApplication::processEvents();
            w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + QStringLiteral("-lista%1.png").arg(p));
        }
    }
}

// While "Contatos-F9" shows, the toolbar's include, save and delete act on the contacts, typed
// through the contact's form with its masks; the partner row is left alone, and a partner with
// finance titles keeps its contacts.
TEST_F(CliForContatosTest, BarraAtuaNosContatosEnquantoAPaginaAparece)
{
    const qint64 c = parceiro();
    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    TCadastro_CliFor &l = w.logica();
    ASSERT_TRUE(l.AbreFornecedor(c));
    auto *barra = w.findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    // The toolbar holds a pointer to one set of actions at a time. It starts with the partner's
    // and is switched by the page change, which is what the rest of the test relies on.
    EXPECT_EQ(barra->acoes(), &l.Acoes);
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaContatos));
    QApplication::processEvents();
    EXPECT_EQ(barra->acoes(), &l.AcoesContatos);

    barra->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(l.Contatos.state(), Dataset::State::Insert);
    // The include went to the contacts; the partner's dataset must still be browsing.
    EXPECT_EQ(l.Fornec.state(), Dataset::State::Browse);
    EXPECT_EQ(barra->Estado()->text(), QStringLiteral("Incluindo..."));
    EXPECT_FALSE(barra->acao(AcoesCadastro::Incluir)->isEnabled());
    EXPECT_TRUE(barra->acao(AcoesCadastro::Salvar)->isEnabled());
    // Types into an edit box found by its object name. The cursor is set to 0 because a masked box
    // would otherwise take the keys from wherever its cursor stands. A failed ASSERT leaves just
    // this lambda, not the test.
    const auto digita = [&](const char *caixa, const QString &texto) {
        auto *e = w.findChild<QLineEdit *>(QLatin1String(caixa));
        ASSERT_NE(e, nullptr) << caixa;
        e->setFocus();
        e->setCursorPosition(0);
        QTest::keyClicks(e, texto);
    };
    digita("c_Nome", QStringLiteral("CARLA COMPRAS"));
    // Only digits are typed here and in the mobile number, and the query below expects only
    // digits: the separators of the masks are not saved.
    digita("c_CEP", QStringLiteral("30100000"));
    digita("c_Celular", QStringLiteral("31987654321"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    EXPECT_EQ(l.Contatos.state(), Dataset::State::Browse);
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT NOME || '|' || CEP || '|' || CELULAR FROM CONTATOS "
                                              "WHERE CLIFOR = %1")
                                   .arg(c))
                  .toString(),
              QStringLiteral("CARLA COMPRAS|30100000|31987654321"));

    {
        // A prompter of its own for each delete: its list then holds the messages of that one
        // click, and it is gone before the next one is made.
        ScriptedPrompter p;
        p.answers = {Prompter::mrCancel};
        barra->acao(AcoesCadastro::Excluir)->trigger();
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Deseja apagar o Registro?")});
    }
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = %1").arg(c)), 1);

    // A finance title of the partner. With it the delete stops at one message and asks for no
    // confirmation.
    executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CPR1 (NUMEROCPR, TIPO, CLIFOR, VALOR) VALUES (987655, 'P', %1, 10)").arg(c));
    {
        ScriptedPrompter p;
        barra->acao(AcoesCadastro::Excluir)->trigger();
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(p.shown.size(), 1u);
        EXPECT_TRUE(p.shown[0].text.startsWith(QStringLiteral("Este fornenedor possui lançamentos Financeiros")));
    }
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = %1").arg(c)), 1);

    // Without the title the same click asks for confirmation again, and OK removes the contact.
    executa(a.dbs.financeiro(), QStringLiteral("DELETE FROM CPR1 WHERE CLIFOR = %1").arg(c));
    {
        ScriptedPrompter p;
        p.answers = {Prompter::mrOk};
        barra->acao(AcoesCadastro::Excluir)->trigger();
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Deseja apagar o Registro?")});
    }
    EXPECT_EQ(conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CONTATOS WHERE CLIFOR = %1").arg(c)), 0);
    // The partner's own row is still there, so the confirmed delete acted on the contact alone.
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE FORNECEDOR = %1").arg(c)), 1);

    // Leaving the contacts page must give the partner's actions back to the toolbar; otherwise a
    // later delete would still act on the contacts.
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaGeral));
    QApplication::processEvents();
    EXPECT_EQ(barra->acoes(), &l.Acoes);
}

// The contact's photo is loaded from a picture file and shown beside its form; a new product
// link shows its unit under "Referência" as soon as the code is typed.
TEST_F(CliForContatosTest, FotoDoContatoEReferenciaDoVinculo)
{
    const qint64 c = parceiro();
    QTemporaryDir pasta;
    // The picture is made on the spot. BMP is a format that Qt reads and writes without a plugin.
    const QString arquivo = pasta.filePath(QStringLiteral("carla.bmp"));
    QImage figura(40, 50, QImage::Format_RGB32);
    figura.fill(Qt::red);
    ASSERT_TRUE(figura.save(arquivo, "BMP"));

    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    TCadastro_CliFor &l = w.logica();
    ASSERT_TRUE(l.AbreFornecedor(c));
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaContatos));
    QApplication::processEvents();
    l.Contatos.append();
    l.Contatos.fieldByName("NOME").setAsString(QStringLiteral("CARLA"));
    // The contact is saved without a photo first, so the picture seen later can only come from the
    // click.
    l.GravaContato();
    auto *foto = w.findChild<QLabel *>(QStringLiteral("FotoContatoImagem"));
    ASSERT_NE(foto, nullptr);
    EXPECT_TRUE(foto->pixmap().isNull());
    {
        ScriptedPrompter p;
        // Queues the path that the file dialog would have returned.
        p.files = {arquivo};
        QTest::mouseClick(foto, Qt::LeftButton);
    }
    // The click puts a browsing contact into edit and shows the picture at once, before anything
    // is saved.
    EXPECT_EQ(l.Contatos.state(), Dataset::State::Edit);
    EXPECT_FALSE(foto->pixmap().isNull());
    l.GravaContato();
    // Saving must leave the picture on screen, and the byte count below shows that it reached the
    // database. A null photo would convert to 0 and fail there.
    EXPECT_FALSE(foto->pixmap().isNull());
    EXPECT_GT(le(a.dbs.financeiro(), QStringLiteral("SELECT OCTET_LENGTH(FOTO) FROM CONTATOS WHERE CLIFOR = %1").arg(c))
                  .toInt(),
              0);

    const QVariant produto = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 P.NUMERO FROM PRODUTOS P JOIN MEDIDAS M "
                                                        "ON (M.UNIDADE = P.COD_EMBALAGEM) ORDER BY P.NUMERO"));
    // The unit's name, read directly, is what NOME must show: in the product list that field holds
    // the unit and not the product's name.
    const QVariant unidade = le(a.dbs.zelva(), QStringLiteral("SELECT M.NOME FROM PRODUTOS P JOIN MEDIDAS M "
                                                        "ON (M.UNIDADE = P.COD_EMBALAGEM) WHERE P.NUMERO = %1")
                                             .arg(produto.toLongLong()));
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaProdutos));
    QApplication::processEvents();
    l.Produtos.append();
    // Setting the code fills the dependent fields while the row is still being inserted; nothing
    // has been posted yet.
    l.Produtos.fieldByName("PRODUTO").setValue(produto);
    EXPECT_EQ(l.Produtos.fieldByName("NOME").asString(), unidade.toString());
    EXPECT_FALSE(l.Produtos.fieldByName("A_NOME").asString().isEmpty());
    l.Produtos.cancel();
}

} // namespace
