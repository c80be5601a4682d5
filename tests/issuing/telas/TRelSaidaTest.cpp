// The printed exit note over the demo databases: the exit's main data (requester, patient, bed
// at the exit's time or supplier), each line with its requested and issued quantities, the kits
// numbered after the products, the request's items not served and the exit receipt.

#include "issuing/AmbienteSaida.h"

#include "core/TSGBD.h"
#include "issuing/TRelSaida.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "reportkit/FuncoesRelatorio.h"

#include <QDir>
#include <QProcess>
#include <QSet>

namespace {

// Works on the prepared document, not on paper: the tests insert rows directly into the demo
// databases, run the report and read the printed items back by the name of the report element they
// came from.
class NotaDeSaida : public AmbienteSaida {
protected:
    // Keeps the order of pages and of items within a page. An element repeated on each line of the
    // note gives one text per printed line, so the size of the list is also the number of lines.
    static QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        QStringList r;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    r << i.text;
        return r;
    }
    // The first text of the element, or an empty string when it printed nothing. An empty result
    // therefore does not tell a missing item from a blank one.
    static QString texto(const ReportDocument &doc, const QString &elemento) { return textos(doc, elemento).value(0); }
    // Searches the first page only, so the document must have one. An empty element or text
    // matches anything, which allows a fixed caption to be found by its words alone. The pointer
    // refers into the document and is valid only while that document lives.
    const ReportItem *item(const ReportDocument &doc, const QString &elemento, const QString &texto = {})
    {
        for (const ReportItem &i : doc.pages.at(0).items)
            if ((elemento.isEmpty() || i.element == elemento) && (texto.isEmpty() || i.text == texto))
                return &i;
        return nullptr;
    }
    // Adds a line straight to the table, without the screen's rules, always for the fixture's
    // product. This lets a test choose lot, cost and shelf freely.
    void linha(qint64 cod, const QString &lote, double quantidade, double custo, const QString &barras = {},
               const QVariant &estante = {}, const QString &prateleira = {})
    {
        // An empty barcode or shelf is stored as NULL and not as an empty string, the way a line
        // without them is represented here.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, CUSTO, "
                               "CODIGOBARRA, ESTANTE, PRATELEIRA, USER1) VALUES (0, :C, :P, :Q, '1', :L, :CUSTO, :B, :E, :PR, 1)"),
                {{QStringLiteral("C"), cod}, {QStringLiteral("P"), produto()}, {QStringLiteral("Q"), quantidade},
                 {QStringLiteral("L"), lote}, {QStringLiteral("CUSTO"), custo},
                 {QStringLiteral("B"), barras.isEmpty() ? QVariant() : QVariant(barras)}, {QStringLiteral("E"), estante},
                 {QStringLiteral("PR"), prateleira.isEmpty() ? QVariant() : QVariant(prateleira)}});
    }
    // Reads the name from the database, so the tests compare with whatever the demo data holds for
    // that user.
    QString usuario(int codigo)
    {
        return executa(a.dbs.fatura(), QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :U"),
                       {{QStringLiteral("U"), codigo}})
            .toString()
            .trimmed();
    }
    // Opens the exit and prepares the document in that order. The report belongs to the caller,
    // who can set options before the call and read values such as wValor after it.
    ReportDocument imprime(TRelSaida &rel, qint64 cod, bool condensado = false)
    {
        rel.Abre(cod, condensado);
        ReportDocument doc;
        EXPECT_DB(doc = rel.prepare());
        // ZELVARO_CAPTURA=folder keeps each note as a PDF, to look at it as the users will.
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            PdfRenderer::render(doc, pasta + QStringLiteral("/nota-%1%2.pdf").arg(cod).arg(condensado ? "-condensada" : ""));
        return doc;
    }
    // An exit with a second line of the same product and lot: one line of the condensed note.
    qint64 saidaComLoteRepetido()
    {
        // The exit comes with a line of 2 units in lot L1, and the one added has 3, so the
        // condensed note has 5 to show.
        const qint64 cod = criaSaida({});
        linha(cod, QStringLiteral("L1"), 3, 0);
        return cod;
    }
};

// One report object is used for both notes, so opening it a second time must leave nothing of the
// first: two product lines become one, and the caption changes with them.
TEST_F(NotaDeSaida, NormalNoteListsEachLineAndTheCondensedOneSumsTheSameLot)
{
    const qint64 cod = saidaComLoteRepetido();
    ASSERT_FALSE(HasFailure());

    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    ReportDocument doc = imprime(rel, cod);
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")).size(), 2);
    EXPECT_EQ(texto(doc, QStringLiteral("w_TipoImpressao")), "* Impressão Normal");
    EXPECT_TRUE(doc.pages.at(0).texts().contains(QString::number(cod)));

    doc = imprime(rel, cod, true);
    EXPECT_EQ(textos(doc, QStringLiteral("QRDBText18")), QStringList{QString::number(produto())});
    EXPECT_EQ(texto(doc, QStringLiteral("w_TipoImpressao")), "* Impressão Condensada");
    // The two quantities of the lot, 2 and 3, must appear added together as a text of the page.
    EXPECT_TRUE(doc.pages.at(0).texts().contains("5"));
}

TEST_F(NotaDeSaida, ExitDataComesUnderTheTitleAndEachLineShowsItsIssuedQuantity)
{
    const qint64 cod = saidaComLoteRepetido();
    ASSERT_FALSE(HasFailure());

    struct Caso {
        bool condensado;
        QStringList saida;
    };
    // The normal note must print 2 and 3 in this order and the condensed one a single 5. Each case
    // has a report of its own, so neither depends on the other.
    for (const Caso &c : {Caso{false, {QStringLiteral("2"), QStringLiteral("3")}}, Caso{true, {QStringLiteral("5")}}}) {
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        const ReportDocument doc = imprime(rel, cod, c.condensado);
        const ReportItem *titulo = item(doc, QStringLiteral("w_Titulo"));
        // The caption is looked up by its words, with no element name.
        const ReportItem *dados = item(doc, {}, QStringLiteral("Dados Principais do Pedido"));
        ASSERT_NE(titulo, nullptr);
        ASSERT_NE(dados, nullptr);
        EXPECT_EQ(titulo->text, "Nota de Entrega de Produtos");
        // Vertical positions grow downwards, so a top greater than the title's bottom means the
        // block begins below the title without touching it.
        EXPECT_GT(dados->rect.top(), titulo->rect.bottom()) << "condensado " << c.condensado;
        EXPECT_EQ(textos(doc, QStringLiteral("w_Quantidade")), c.saida) << "condensado " << c.condensado;
    }
}

// Checks the parts that must stay blank when nothing was requested, then exports the same report
// and reads the PDF as text to prove that the captions survive the export.
TEST_F(NotaDeSaida, ExitWithoutRequestOrPrescriptionAndItsPdf)
{
    const qint64 cod = criaSaida({});
    // The kit's name is taken from the table and not written here, so the check follows the demo
    // data.
    const QString kit = executa(a.dbs.fatura(), QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = 1"), {}).toString().trimmed();
    ASSERT_FALSE(HasFailure());

    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, cod);
    EXPECT_EQ(texto(doc, QStringLiteral("w_NomeUsuarioPed")), QString());
    // With no request or prescription behind the line, the requested quantity is printed as 0 and
    // not left blank.
    EXPECT_EQ(textos(doc, QStringLiteral("w_pedido")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(texto(doc, QStringLiteral("w_RotuloPedido")), QString());
    EXPECT_EQ(texto(doc, QStringLiteral("w_Pendentes")), QString());
    EXPECT_EQ(texto(doc, QStringLiteral("w_OBS")), QString());
    EXPECT_EQ(texto(doc, QStringLiteral("w_TipoSaida")), "1-Saida");
    EXPECT_EQ(texto(doc, QStringLiteral("w_RotuloLeito")), "Ala/Leito..........:");
    ASSERT_NE(rel.element(QStringLiteral("QRBarcode1")), nullptr);
    // The number is read from the report's element; the document is asked only whether the barcode
    // was printed at all.
    EXPECT_EQ(rel.element(QStringLiteral("QRBarcode1"))->text, QString::number(cod));
    EXPECT_FALSE(textos(doc, QStringLiteral("QRBarcode1")).isEmpty());
    // The kit continues the products' numbering.
    EXPECT_EQ(textos(doc, QStringLiteral("w_Numero1")), QStringList{QStringLiteral("1")});
    // There is one product, numbered 1, so the first kit must be 2; a count that started again for
    // the kits would give 1.
    EXPECT_EQ(textos(doc, QStringLiteral("w_NumeroKit")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(textos(doc, QStringLiteral("w_NomeKit")), QStringList{kit});
    EXPECT_EQ(texto(doc, QStringLiteral("w_TituloKits")), "KIT de Produtos");

    const QString pdf = QDir(a.dbs.folder()).filePath(QStringLiteral("nota-saida.pdf"));
    const ExportResult r = ExportaRelatorioPDF(rel, pdf);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    QProcess leitor;
    // The external pdftotext program must be installed, otherwise the wait below fails. The last
    // argument, a dash, sends the text to standard output, and -layout keeps the columns as they
    // are on the page.
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(leitor.waitForFinished(30000));
    const QString lido = QString::fromUtf8(leitor.readAllStandardOutput());
    // The accented captions also show that the PDF's fonts map back to the right characters,
    // because the text is extracted and not seen as an image.
    for (const char *esperado : {"Nota de Entrega de Produtos", "Dados Principais do Pedido", "Centro de Custo....:",
                                 "Produtos Individuais", "Descrição/Localização", "Pedido**", "KIT de Produtos",
                                 "-Itens Dispensados contidos em KITs", "Distribuição", "Solicitante", "RelSaida"})
        EXPECT_TRUE(lido.contains(QString::fromUtf8(esperado))) << esperado << "\n" << lido.toStdString();
}

// The request asks for two products and the exit issues only the first. The other must appear in
// the pending table for each value of the parameter, while the memo depends on that value.
TEST_F(NotaDeSaida, RequestItemsNotServedGoToTheTableAndToTheMemoUnlessTheCompanySaysN)
{
    // Any product other than the fixture's will do; ordering by number makes the choice the same
    // on every run over the same data.
    const qint64 outro = executa(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> :P ORDER BY NUMERO"),
                                 {{QStringLiteral("P"), produto()}})
                             .toLongLong();
    const QString nomeOutro = executa(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"),
                                      {{QStringLiteral("P"), outro}})
                                  .toString()
                                  .trimmed();
    // The 0 given as number is replaced on insertion, and RETURNING brings back the real one. The
    // 2 in A_CODIGO1 is the user whose name the note must show as the requester.
    const qint64 pedido = executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1) "
                                                 "VALUES (0, 8, CURRENT_TIMESTAMP, 1, 2) RETURNING NUMERO"), {})
                              .toLongLong();
    // Four units of the product that is issued and seven of the one that is not. The 4 is expected
    // as the line's requested quantity, the 7 in the pending table and in the memo.
    for (const auto &[prod, quant] : {std::pair{produto(), 4}, std::pair{outro, 7}})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"),
                {{QStringLiteral("N"), pedido}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), quant}});
    const qint64 cod = criaSaida({.pedido = pedido});
    ASSERT_FALSE(HasFailure());

    const QString memo = QStringLiteral("%1-%2, quant. 7").arg(outro).arg(nomeOutro);
    // An empty parameter counts as yes: only N removes the memo, and the table is printed in all
    // three cases.
    for (const char *parametro : {"", "S", "N"}) {
        a.parametroEmpresa(QStringLiteral("ListaPendenteSaida"), QString::fromLatin1(parametro));
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        const ReportDocument doc = imprime(rel, cod);
        EXPECT_EQ(textos(doc, QStringLiteral("w_pedido")), QStringList{QStringLiteral("4")}) << parametro;
        EXPECT_EQ(texto(doc, QStringLiteral("w_RotuloPedido")), QStringLiteral("Pedido:%1").arg(pedido));
        EXPECT_EQ(texto(doc, QStringLiteral("w_NomeUsuarioPed")), usuario(2));
        const QString tabela = texto(doc, QStringLiteral("w_Pendentes"));
        // The number is padded on the left to twelve places after a leading 0: product 15 would
        // give the 0, ten spaces and 15.
        EXPECT_TRUE(tabela.startsWith(QStringLiteral("0") + QString::number(outro).rightJustified(12)))
            << tabela.toStdString();
        EXPECT_TRUE(tabela.contains(nomeOutro));
        // The row closes with the 7 units requested and a 0, since nothing of this product went
        // out.
        EXPECT_TRUE(tabela.endsWith(QStringLiteral("7              0"))) << tabela.toStdString();
        // The space after the number keeps a longer one from matching by its ending: without it,
        // product 12 would be found in 123.
        EXPECT_FALSE(tabela.contains(QString::number(produto()) + u' ')) << "the served product is not pending";
        EXPECT_EQ(texto(doc, QStringLiteral("w_OBS")), QString::fromLatin1(parametro) == u'N' ? QString() : memo)
            << parametro;
    }
}

// Builds a kit, a prescription of that kit and an exit for it, then prints the note twice, with
// and without the main database, to show which data come from there.
TEST_F(NotaDeSaida, PrescriptionExitAsksTheDosesOfADayAndNamesItsPrescriber)
{
    const qint64 at = atendimento(2);
    const qint64 pacote = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT DIPIRONA', 'S') RETURNING PACOTE"), {})
                              .toLongLong();
    // Two units of the product make up one kit, the first factor of the quantity expected below.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :P, 2)"),
            {{QStringLiteral("K"), pacote}, {QStringLiteral("P"), produto()}});
    // USER1 is the prescriber: the note must show the name of user 3 where a request would show
    // its requester.
    const qint64 presc = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, USER1) "
                                                "VALUES (0, :A, CURRENT_TIMESTAMP, 3) RETURNING A_NOTAMED"),
                                 {{QStringLiteral("A"), at}})
                             .toLongLong();
    // One kit every eight hours is 24 / 8 = 3 doses a day. With 2 units in the kit, the note must
    // ask for 1 x 3 x 2 = 6.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, A_KITS, QUANTIDADE, POSOLOGIA) "
                           "VALUES (0, :N, :K, 1, '8/8 h')"),
            {{QStringLiteral("N"), presc}, {QStringLiteral("K"), pacote}});
    const qint64 cod = criaSaida({.atendimento = at, .prescricao = int(presc)});
    ASSERT_FALSE(HasFailure());

    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, cod);
    // Two units of the kit, three times a day.
    EXPECT_EQ(textos(doc, QStringLiteral("w_pedido")), QStringList{QStringLiteral("6")});
    EXPECT_EQ(texto(doc, QStringLiteral("w_RotuloPedido")), QStringLiteral("Presc.:%1/0").arg(presc));
    EXPECT_EQ(texto(doc, QStringLiteral("w_NomeUsuarioPed")), usuario(3));
    EXPECT_TRUE(texto(doc, QStringLiteral("w_Paciente")).startsWith(QString::number(at) + QStringLiteral(" - ")));
    EXPECT_EQ(texto(doc, QStringLiteral("w_Leito")), "Leito de Observação") << "no bed movement";

    // Without the main database the patient and the bed are empty, and nothing fails.
    TRelSaida semFatura(a.dados->sgbd().TransZelva(), nullptr);
    const ReportDocument so = imprime(semFatura, cod);
    // The attendance number is stored in the exit itself and is still printed; only the name after
    // the dash is missing.
    EXPECT_EQ(texto(so, QStringLiteral("w_Paciente")), QString::number(at) + QStringLiteral(" - "));
    EXPECT_EQ(texto(so, QStringLiteral("w_Leito")), QString());
    // The prescription lives in the main database, so without it there are no doses to count and
    // the requested quantity falls to 0.
    EXPECT_EQ(textos(so, QStringLiteral("w_pedido")), QStringList{QStringLiteral("0")});
}

// Runs each history of bed movements against an exit of its own and compares the bed printed, then
// makes an exit to a supplier, which uses the same place on the note for the supplier's name.
TEST_F(NotaDeSaida, BedIsTheOneOfTheExitsMomentOrTheSupplierTakesItsPlace)
{
    const QDate hoje = QDate::currentDate();
    const int ala = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO ALAS (A_ALA, A_NOME) VALUES (0, 'ALA NORTE') RETURNING A_ALA"), {})
                        .toInt();
    // The beds are named L-901 and L-902, while their keys are given by the database and kept here
    // in that order.
    int leitos[2] = {};
    for (int i : {0, 1})
        leitos[i] = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME) VALUES (0, :N) RETURNING LEITO"),
                            {{QStringLiteral("N"), QStringLiteral("L-%1").arg(901 + i)}})
                        .toInt();
    // Turns the number in a bed's name into its key, 902 into leitos[1] for example. Zero stays
    // zero and stands for no real bed, which the note prints as the observation bed.
    const auto leito = [&leitos](int nome) { return nome == 0 ? 0 : leitos[nome - 901]; };
    // dias counts back from today, so 0 is today and 1 is yesterday.
    struct Movimento {
        int dias;
        QTime hora;
        int leito;
    };
    // The expected bed is the one of the last movement up to the exit at 10:00: yesterday 8:00 in
    // L-901 and today 11:00 in L-902 gives L-901, while a move at 9:00 gives L-902. When the only
    // movement is later than the exit, its bed is used instead of leaving the place empty.
    struct Caso {
        const char *nome;
        std::vector<Movimento> movimentos;
        QString leito;
    };
    // The exit is today at 10:00.
    const Caso casos[] = {
        {"moved after the exit", {{1, QTime(8, 0), 901}, {0, QTime(11, 0), 902}}, QStringLiteral("ALA NORTE,L-901")},
        {"moved before the exit", {{1, QTime(8, 0), 901}, {0, QTime(9, 0), 902}}, QStringLiteral("ALA NORTE,L-902")},
        {"only movement after the exit", {{0, QTime(11, 0), 902}}, QStringLiteral("ALA NORTE,L-902")},
        {"observation bed", {{1, QTime(8, 0), 0}}, QStringLiteral("Leito de Observação")},
    };
    // Each case has a new attendance, so the movements of one are not seen by the next.
    for (const Caso &c : casos) {
        const qint64 at = atendimento(2);
        // The day and the time go into separate columns: DATA holds the date at midnight and HORA
        // the same date with the hour of the move, so both are needed to put two movements of one
        // day in order.
        for (const Movimento &m : c.movimentos)
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA, HORA) VALUES (0, :C, :ALA, :L, :D, :H)"),
                    {{QStringLiteral("C"), at}, {QStringLiteral("ALA"), ala}, {QStringLiteral("L"), leito(m.leito)},
                     {QStringLiteral("D"), QDateTime(hoje.addDays(-m.dias), QTime(0, 0))},
                     {QStringLiteral("H"), QDateTime(hoje.addDays(-m.dias), m.hora)}});
        const qint64 cod = criaSaida({.atendimento = at});
        ASSERT_FALSE(HasFailure()) << c.nome;
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        const ReportDocument doc = imprime(rel, cod);
        EXPECT_EQ(texto(doc, QStringLiteral("w_Leito")), c.leito) << c.nome;
    }

    const qint64 fornecedor = executa(a.dbs.zelva(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) "
                                                     "VALUES (0, 'DISTRIBUIDORA TESTE', 1, 1) RETURNING FORNECEDOR"), {})
                                  .toLongLong();
    // Type D is a return to a supplier. The supplier is then set by an update on the saved exit,
    // before the note is opened.
    const qint64 cod = criaSaida({.tipo = QStringLiteral("D")});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA1 SET CLIFOR = :F WHERE CODSAIDA = :C"),
            {{QStringLiteral("F"), fornecedor}, {QStringLiteral("C"), cod}});
    ASSERT_FALSE(HasFailure());
    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, cod);
    // The caption changes together with the value, so the supplier's name is not printed under the
    // words for ward and bed.
    EXPECT_EQ(texto(doc, QStringLiteral("w_RotuloLeito")), "Fornecedor........:");
    EXPECT_EQ(texto(doc, QStringLiteral("w_Leito")), "DISTRIBUIDORA TESTE");
    EXPECT_EQ(texto(doc, QStringLiteral("w_TipoSaida")), "D-Dev. p/ Fornecedor");
}

// Uses lines that differ in lot, cost, kit mark and shelf to show that the condensed note keeps
// each group's own details. The total must be the same in both notes.
TEST_F(NotaDeSaida, CondensedRowsCarryTheirOwnKitMarkerLocationAndValueAndTheReceiptAddsThem)
{
    // Lot L1: 2 + 1 at 1.50; lot L2: 3 at 2.00, a kit item on shelf 4-B; a line not to dispense.
    const qint64 cod = criaSaida({});
    // Has to come before the other lines are added: the update reaches all lines of the exit, and
    // at this point there is only the first one.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CUSTO = 1.5 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
    linha(cod, QStringLiteral("L1"), 1, 1.5);
    linha(cod, QStringLiteral("L2"), 3, 2, QStringLiteral("KIT7"), 4, QStringLiteral("B"));
    // The lot's text is what marks the line as not to be dispensed. Its cost is 0, so it adds
    // nothing to the total whether it is listed or not.
    linha(cod, QStringLiteral("Não Dispensar"), 1, 0);
    ASSERT_FALSE(HasFailure());

    // A set ignores order and repetition. The condensed quantities are 3 (2 + 1 of lot L1), 3 of
    // lot L2 and 1 not to dispense, which the set reduces to 3 and 1; the number of lines is
    // therefore checked separately.
    struct Caso {
        bool condensado;
        QSet<QString> saida;
    };
    for (const Caso &c : {Caso{false, {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}},
                          Caso{true, {QStringLiteral("3"), QStringLiteral("1")}}}) {
        TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
        // Set before the report is opened and prepared, since the receipt's text and total are
        // worked out on the way.
        rel.Recibo = true;
        const ReportDocument doc = imprime(rel, cod, c.condensado);
        const QStringList saida = textos(doc, QStringLiteral("w_Quantidade"));
        EXPECT_EQ(QSet<QString>(saida.begin(), saida.end()), c.saida) << "condensado " << c.condensado;
        EXPECT_EQ(saida.size(), 3) << "normal leaves the line not to dispense out, condensed counts it";
        const QStringList nomes = textos(doc, QStringLiteral("w_Nome"));
        // Exactly one line may carry the kit mark and the shelf, the L2 line with a KIT7 barcode,
        // shelf unit 4 and shelf B. More than one would mean that a row took over the details of
        // another.
        EXPECT_EQ(nomes.filter(QStringLiteral(", (* Item de KIT), Est. 4-Prat. B")).size(), 1) << nomes.join(u'|').toStdString();
        EXPECT_EQ(nomes.filter(QStringLiteral(", Lt.L2")).size(), 1);
        EXPECT_EQ(textos(doc, QStringLiteral("w_MarcaKit")).size(), 1) << "condensado " << c.condensado;
        // 2 x 1.50 + 1 x 1.50 + 3 x 2.00 = 3.00 + 1.50 + 6.00 = 10.50, the same with the lines
        // listed or grouped.
        EXPECT_DOUBLE_EQ(rel.wValor, 10.5) << "condensado " << c.condensado;
        const QString obs = texto(doc, QStringLiteral("w_OBS"));
        // The expected amount goes through the report's own formatting, so the decimal sign agrees
        // with the locale the test runs under.
        EXPECT_TRUE(obs.contains(QStringLiteral("Total: R$ ") + TRelSaida::FormatoGeral(10.5))) << obs.toStdString();
        EXPECT_TRUE(obs.contains(QStringLiteral("Autorizo debitar o valor acima (DEZ REAIS  E CINQUENTA CENTAVOS), no repasse da ")))
            << obs.toStdString();
        const char *meses[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                               "Outubro", "Novembro", "Dezembro"};
        const QDate hoje = QDate::currentDate();
        // Line breaks are turned into spaces first because the sentence may be broken across
        // lines. Months count from 1 and the array from 0, so March, month 3, is meses[2].
        EXPECT_TRUE(QString(obs).replace(u'\n', u' ').contains(QStringLiteral("relativo ao mês de %1/%2.").arg(QString::fromUtf8(meses[hoje.month() - 1])).arg(hoje.year())))
            << obs.toStdString();
    }

    // Lines of no value print no receipt.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CUSTO = 0 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
    // A new report is opened after the costs were set to zero. The receipt is still asked for, so
    // its absence comes from the zero total and not from the option.
    TRelSaida rel(a.dados->sgbd().TransZelva(), a.dados.get());
    rel.Recibo = true;
    const ReportDocument doc = imprime(rel, cod);
    EXPECT_EQ(rel.wValor, 0);
    EXPECT_FALSE(texto(doc, QStringLiteral("w_OBS")).contains(QStringLiteral("Autorizo")));
}

// A type that is not in the list, such as X, and an empty one both give an empty caption and not
// the bare code.
TEST(TextosNotaDeSaida, ExitTypeCaptionsAndGeneralNumberFormat)
{
    const std::pair<const char *, const char *> tipos[] = {
        {"1", "1-Saida"}, {"0", "0-Por Perda de Validade"}, {"8", "8-Por Manipulação"}, {"U", "U-Não conformidade de Mat/Med"},
        {"X", ""}, {"", ""}};
    for (const auto &[tipo, nome] : tipos)
        EXPECT_EQ(TRelSaida::NomeTipoSaida(QString::fromLatin1(tipo)), QString::fromUtf8(nome)) << tipo;
    // The sign is taken from the locale, so the expectations hold with a comma as well as with a
    // point.
    const QString sep = QLocale().decimalPoint();
    EXPECT_EQ(TRelSaida::FormatoGeral(10.5), QStringLiteral("10") + sep + u'5');
    // A whole number is written without decimals and without a thousands separator.
    EXPECT_EQ(TRelSaida::FormatoGeral(1234.0), "1234");
    // Longer fractions are rounded, not cut: 0.12345 ends in 1235 and not in 1234.
    EXPECT_EQ(TRelSaida::FormatoGeral(0.12345), QStringLiteral("0") + sep + QStringLiteral("1235"));
}

} // namespace
