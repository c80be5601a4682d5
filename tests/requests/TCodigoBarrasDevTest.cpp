// Readings turned into return lines: through the note's own rules, with the reading kept as the
// line's barcode; the reader hand-off of F7 likewise.

#include "AmbienteDevolucao.h"

#include "base/SilentAbort.h"
#include "documento/TCodigoBarras1.h"
#include "requests/TCodigoBarrasDev.h"

// Checks that text coming from a barcode reader becomes, or completes, lines of a return note
// under the same rules as lines typed by hand. notaDoPaciente saves the header in DEV1, and the
// tests then feed readings to TCodigoBarrasDev or TCodigoBarras1, or through the note's own
// ExibeLeitor and CodigodeBarra. The reader objects work on the note they are given, so the
// outcome shows in the note's DEV2 dataset and in the messages gathered by the prompter. Products,
// labels and signatures are planted with direct SQL, and linhas reads the lines back in a
// transaction of its own.
class TCodigoBarrasDevTest : public AmbienteDevolucao {
protected:
    // A saved note of cost centre 8, for attendance `at` (0: a ward's return).
    TCad_Devolve &notaDoPaciente(qint64 at)
    {
        TCad_Devolve &n = abre();
        n.Incluir();
        n.DEV1.fieldByName("CCUSTO").setValue(8);
        // With 0 the field is not written at all, so CODIGOINT keeps what Incluir left there
        // instead of an explicit 0.
        if (at)
            n.DEV1.fieldByName("CODIGOINT").setValue(at);
        n.Gravar();
        return n;
    }
    // An entry line of `p` in stock 1 with `lote`, expiring in 200 days; its label ("R" and its
    // SEQUENCIA).
    QString etiqueta(qint64 p, const QString &lote)
    {
        // NUMERO goes in as 0 and the number really stored comes back through RETURNING; the entry
        // line below needs it for its ENTRADA column.
        const QVariant numero = le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CLIFOR, DATA, STOK, CCUSTO, TIPOENTRADA, "
                                                  "CODIGO, A_CODIGO1) VALUES (0, 1, CURRENT_DATE, '1', 1, '1', 1, 1) "
                                                  "RETURNING NUMERO"));
        const QVariant seq =
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, MOVSTOK, "
                              "USER1) VALUES (0, :E, :N, 10, 1, :L, CURRENT_DATE + 200, '1', 1) RETURNING SEQUENCIA"),
               {{QStringLiteral("E"), numero}, {QStringLiteral("N"), p}, {QStringLiteral("L"), lote}});
        // A SEQUENCIA of 57 gives the label "R57".
        return QStringLiteral("R") + QString::number(seq.toLongLong());
    }
    // One DEV2 line cut down to the columns the lot tests compare. Equality is member by member,
    // exact even for the double, which suits the whole quantities used here; the stream operator
    // is what GoogleTest prints when two lists differ.
    struct Linha {
        qint64 produto = 0;
        double quantidade = 0;
        QString lote, codigoBarra;
        bool operator==(const Linha &) const = default;
        friend std::ostream &operator<<(std::ostream &o, const Linha &l)
        {
            return o << l.produto << " x" << l.quantidade << " '" << l.lote.toStdString() << "' '"
                     << l.codigoBarra.toStdString() << "'";
        }
    };
    // Reads the table and not the note's open dataset, so a line counts only once another
    // transaction can see it. Null and blank columns both come out as empty text, which lets an
    // expected {} stand for either, and the lines follow SEQUENCIA.
    std::vector<Linha> linhas(qint64 nota)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT NUMERO, QUANTIDADE, TRIM(COALESCE(LOTE, '')), TRIM(COALESCE(CODIGOBARRA, '')) "
                                "FROM DEV2 WHERE CODDEV = :C ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), nota);
        std::vector<Linha> r;
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.field(0).asLargeInt(), q.field(1).asFloat(), q.field(2).asString(), q.field(3).asString()});
        tr.commit();
        return r;
    }
    // Uses CODIGOBARRA3, one of the barcode columns of a product. A product number that does not
    // exist changes no row and raises nothing.
    void codigoBarras(qint64 p, const QString &codigo)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA3 = :C WHERE NUMERO = :P"),
                {{QStringLiteral("C"), codigo}, {QStringLiteral("P"), p}});
    }
};

TEST_F(TCodigoBarrasDevTest, AReadingAddsALineThatPassesTheRulesOfATypedOne)
{
    const qint64 at = novoAtendimento();
    // One unit issued is the whole balance of this attendance: the first reading uses it up (1 - 1
    // = 0), so the second reading of the same product has nothing left to return.
    saida(produto, 1, at);
    codigoBarras(produto, QStringLiteral("7891234567895"));
    // The other product has a registered code as well, so its refusal comes from the balance and
    // not from an unknown reading, which has another message.
    codigoBarras(outroProduto, QStringLiteral("7890000000017"));
    TCad_Devolve &n = notaDoPaciente(at);
    TCodigoBarrasDev leitor(n);
    leitor.meutipo = QStringLiteral("S");

    // The blanks around the code are dropped before it is looked up and stored: the line must
    // carry the thirteen digits alone.
    leitor.Incluir(QStringLiteral("  7891234567895 "));
    ASSERT_EQ(n.DEV2.recordCount(), 1);
    EXPECT_EQ(n.DEV2.fieldByName("NUMERO").asLargeInt(), produto);
    EXPECT_EQ(n.DEV2.fieldByName("CODIGOBARRA").asString(), "7891234567895");
    EXPECT_EQ(n.DEV2.fieldByName("QUANTIDADE").asFloat(), 1);
    EXPECT_EQ(n.DEV2.fieldByName("USER1").asInteger(), 1);

    // The patient never received the other product, nor more of the first: the same refusals
    // as typing them.
    EXPECT_THROW(leitor.Incluir(QStringLiteral("7890000000017")), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Não pode devolver. O Saldo Saida-Devolucao=0"));
    // A product's own number serves as a reading too: it gets as far as the balance check instead
    // of ending as an unknown product.
    EXPECT_THROW(leitor.Incluir(QString::number(produto)), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Não pode devolver. O Saldo Saida-Devolucao=0"));
    // A refused reading must not leave a half-made line behind: the count stays at 1 and the
    // dataset is out of edit, ready for the next reading.
    EXPECT_EQ(n.DEV2.recordCount(), 1);
    EXPECT_FALSE(n.DEV2.isEditing());
}

// Takes one note through readings that are refused with an exception and readings that are ignored
// in silence; the final count of 0 covers them all.
TEST_F(TCodigoBarrasDevTest, UnknownReadingsAndOddTextAddNothing)
{
    // No exit is planted for this note. With the parameter at "N" other tests add lines in the
    // same situation, so what is refused here is refused because of the reading.
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    TCad_Devolve &n = notaDoPaciente(0);
    TCodigoBarrasDev leitor(n);
    leitor.meutipo = QStringLiteral("S");
    // The second text carries quotes and SQL words; it has to be looked up as plain text and end
    // like any code that matches no product.
    for (const char *leitura : {"7899999999999", "x' OR '1'='1"}) {
        EXPECT_THROW(leitor.Incluir(QLatin1String(leitura)), SilentAbort) << leitura;
        EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Produto não Cadastrado!"));
    }
    EXPECT_NO_THROW(leitor.Incluir(QStringLiteral("R999999999"))) << "an unknown label does nothing";
    // After the "R" the rest has to be a number. "R12X" is refused, while the well-formed but
    // unknown label above passes without effect.
    EXPECT_THROW(leitor.Incluir(QStringLiteral("R12X")), SilentAbort);
    EXPECT_NO_THROW(leitor.Incluir(QStringLiteral("   ")));
    // The product number is a valid reading in mode "S"; in mode "P" the same text returns quietly
    // and adds no line.
    leitor.meutipo = QStringLiteral("P");
    EXPECT_NO_THROW(leitor.Incluir(QString::number(produto)));
    EXPECT_EQ(n.DEV2.recordCount(), 0);

    // Decides during typing whether a reading is complete: thirteen digits are, even after a
    // leading blank, and twelve still wait for more.
    EXPECT_TRUE(TCodigoBarrasDev::TextoMudou(QStringLiteral(" 7891234567895")).inclui);
    EXPECT_FALSE(TCodigoBarrasDev::TextoMudou(QStringLiteral("789123456789")).inclui);
}

TEST_F(TCodigoBarrasDevTest, ALabelGivesTheEntryLinesProductLotAndExpiry)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    Transaction tr(a.dbs.zelva());
    Query q(tr);
    // Rows without lot or expiry are left out because comparing nulls would prove nothing, and the
    // ordering makes FIRST 1 pick the same row on every run.
    q.setSql(QStringLiteral("SELECT FIRST 1 SEQUENCIA, NUMERO, LOTE, VALIDADE FROM ENTRA2 "
                            "WHERE LOTE IS NOT NULL AND VALIDADE IS NOT NULL ORDER BY SEQUENCIA"));
    q.open();
    ASSERT_FALSE(q.eof()) << "the demo entries carry lots";
    const qint64 sequencia = q.field(0).asLargeInt();
    const qint64 p = q.field(1).asLargeInt();
    const QString lote = q.field(2).asString().trimmed();
    const QDate validade = q.field(3).asDateTime().date();
    // The values are already copied into locals, so the read transaction can end before the note
    // starts writing.
    q.close();
    tr.commit();

    TCad_Devolve &n = notaDoPaciente(0);
    TCodigoBarrasDev leitor(n);
    leitor.meutipo = QStringLiteral("S");
    leitor.Incluir(QStringLiteral("r") + QString::number(sequencia));
    ASSERT_EQ(n.DEV2.recordCount(), 1);
    EXPECT_EQ(n.DEV2.fieldByName("NUMERO").asLargeInt(), p);
    EXPECT_EQ(n.DEV2.fieldByName("LOTE").asString().trimmed(), lote);
    EXPECT_EQ(n.DEV2.fieldByName("VALIDADE").asDateTime().date(), validade);
    // The line keeps the label as it was read, small "r" included. The lot filling tested further
    // down stores it with a capital instead.
    EXPECT_EQ(n.DEV2.fieldByName("CODIGOBARRA").asString(), QStringLiteral("r") + QString::number(sequencia));
}

TEST_F(TCodigoBarrasDevTest, ReaderHandOffAddsOneLinePerReadingAndClosesAPromptedRead)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const qint64 pacote = kit(1);
    TCad_Devolve &n = notaDoPaciente(0);

    int fechou = 0;
    n.FechaCaptura = [&] { ++fechou; };
    QStringList prompts;
    n.MostraCaptura = [&](const QString &prompt) {
        prompts << prompt;
        // Thirteen digits made of a leading 1 and the product number: product 42 gives
        // 1000000000042. A double holds whole numbers of this size exactly.
        a.dados->CodigoBarra = 1000000000000.0 + double(produto);
        a.dados->CodigoMM = int(produto);
        n.CodigodeBarra();
        // A kit's code starts with 4 instead of 1, and its number travels in CodigoKit. This
        // single reading accounts for two of the three lines expected below.
        a.dados->CodigoBarra = 4000000000000.0 + double(pacote);
        a.dados->CodigoKit = int(pacote);
        n.CodigodeBarra();
        a.dados->CodigoMM = int(produto); // left pending when the dialog closes
    };
    n.ExibeLeitor(QStringLiteral("Passe o Leitor"));
    EXPECT_EQ(prompts, QStringList{QStringLiteral("Passe o Leitor")});
    EXPECT_EQ(fechou, 0) << "continuous reading keeps the dialog open";
    EXPECT_EQ(a.dados->CodigoMM, 0) << "the pending read goes with the dialog";
    ASSERT_EQ(n.DEV2.recordCount(), 3);
    n.DEV2.first();
    // The code is held as a double but has to reach the line as plain digits, without exponent or
    // decimals.
    EXPECT_EQ(n.DEV2.fieldByName("CODIGOBARRA").asString(), QString::number(qint64(1000000000000) + produto));
    n.DEV2.last();
    EXPECT_EQ(n.DEV2.fieldByName("CODIGOBARRA").asString(), QString::number(qint64(4000000000000) + pacote));

    // The same callback runs again under another prompt. It feeds a product and then a kit, yet
    // the close is asked for once.
    n.ExibeLeitor(QStringLiteral("Dipirona 1/2"));
    EXPECT_EQ(fechou, 1) << "a prompted read takes one product";
}

// Lot filling from labels on a return note: the label's lot, expiry and code go into the first
// line of its product still without a lot, through the note's own rules, quantity untouched.
TEST_F(TCodigoBarrasDevTest, ALabelFillsTheLotOfTheNotesLineWithTheReturnNoteMessages)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const QString rotulo = etiqueta(produto, QStringLiteral("LT-DEV"));
    TCad_Devolve &n = notaDoPaciente(0);
    // Only the last of these three lines qualifies: the first is another product, the second
    // already has a lot, the third is the right product with none.
    n.IncluiLinha(outroProduto, 1);
    n.IncluiLinha(produto, 2, {}, QStringLiteral("JA-TEM"));
    n.IncluiLinha(produto, 3);
    const qint64 nota = n.NotaMostrada();
    TCodigoBarras1 c(n, *a.dados);
    c.meutipo = QStringLiteral("D");

    a.prompter.shown.clear();
    // The asterisks around the label and its small letter are both accepted, so "*r57*" has to be
    // stored as "R57".
    c.Alterar(QStringLiteral("*") + rotulo.toLower() + QStringLiteral("*"), 1);
    EXPECT_EQ(a.prompter.texts(), QStringList());
    const std::vector<Linha> depois = {{outroProduto, 1, {}, {}},
                                       {produto, 2, QStringLiteral("JA-TEM"), {}},
                                       {produto, 3, QStringLiteral("LT-DEV"), rotulo}};
    EXPECT_EQ(linhas(nota), depois);
    EXPECT_EQ(n.DEV2.fieldByName("LOTE").asString().trimmed(), QStringLiteral("LT-DEV")) << "the filled line is current";
    EXPECT_FALSE(n.DEV2.isEditing());

    struct Caso {
        QString leitura;
        QString mensagem;
    };
    // The asterisks in the messages tell the cases apart: (*) the product is on the note but has
    // no line left without a lot, (**) it is not on the note, (***) no entry line has that number.
    // The last reading is not a number after its "R".
    const Caso casos[] = {
        // Both lines of the product have lots now, and the other product's line follows them.
        {rotulo, QStringLiteral("Produto não encontrado na nota de devolução (*)")},
        {etiqueta(le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE NUMERO NOT IN (:A, :B)"),
                     {{QStringLiteral("A"), produto}, {QStringLiteral("B"), outroProduto}})
                      .toLongLong(),
                  QStringLiteral("X")),
         QStringLiteral("Produto não encontrado na nota de devolução (**)")},
        {QStringLiteral("R999999999"), QStringLiteral("Etiquta não encontrada em entradas(***)")},
        {QStringLiteral("R1'2"), QStringLiteral("'1'2' não é um número válido")},
    };
    for (const Caso &k : casos) {
        // Cleared for each case because the whole list is compared: one refusal must give exactly
        // one message.
        a.prompter.shown.clear();
        EXPECT_THROW(c.Alterar(k.leitura, 1), SilentAbort) << k.leitura.toStdString();
        EXPECT_EQ(a.prompter.texts(), QStringList{k.mensagem}) << k.leitura.toStdString();
    }
    EXPECT_EQ(linhas(nota), depois);
}

// The filled line passes the note's guards: a signed note refuses it and keeps its lines.
TEST_F(TCodigoBarrasDevTest, ALabelOnASignedNoteIsRefusedByTheNotesOwnGuard)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    const QString rotulo = etiqueta(produto, QStringLiteral("LT-DEV"));
    TCad_Devolve &n = notaDoPaciente(0);
    n.IncluiLinha(produto, 3);
    const qint64 nota = n.NotaMostrada();
    // The signature is written straight into the table, so the note has to be shown again below
    // before its header carries it.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE DEV1 SET ASSINATURA1 = 1 WHERE NUMERO = :N"),
            {{QStringLiteral("N"), nota}});
    ASSERT_TRUE(n.MostraNota(nota));
    TCodigoBarras1 c(n, *a.dados);
    c.meutipo = QStringLiteral("D");
    a.prompter.shown.clear();
    EXPECT_THROW(c.Alterar(rotulo, 1), SilentAbort);
    // Has to stop the test here, since front() on an empty list is undefined.
    ASSERT_EQ(a.prompter.texts().size(), 1);
    EXPECT_TRUE(a.prompter.texts().front().startsWith(QStringLiteral("Devolução já foi assinada digitalmente")));
    EXPECT_EQ(linhas(nota), (std::vector<Linha>{{produto, 3, {}, {}}}));
    EXPECT_FALSE(n.DEV2.isEditing());
}
