// Kit lines of an exit: expansion into tagged lines per kit unit or condensed, re-expansion on a
// change, the clean-up of exactly one kit line's lines, and the compounding issue that keeps the
// kit alone.

#include "AmbienteSaida.h"

#include "support/ScriptedPrompter.h"
#include "base/SilentAbort.h"

// Posts kit lines on an exit through the screen's Saida3 dataset and compares the SAIDA2 rows that
// result. Kits are written to the billing database by kit(), the exit comes from criaSaida, and
// lancaKit returns the kit line's SEQUENCIA, which linhasDoKit turns into the tag it searches for.
// The tests set Config.consensakitsaida after abre() and before the kit line is posted, because
// posting is what expands the kit. Where a test loops over cases, each pass works on an exit of
// its own or cancels its kit line before the next one.
class KitSaidaTest : public AmbienteSaida {
protected:
    // A kit of the main database with the given items (product, quantity, DISPENSAR).
    qint64 kit(const std::vector<std::tuple<int, int, QString>> &itens)
    {
        // PACOTE goes in as 0 and the real number comes back through RETURNING, so a test must use
        // the returned value. The kit is always created active; a test that needs an inactive one
        // changes ATIVO afterwards.
        const qint64 pacote = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT DE TESTE', 'S') "
                                                "RETURNING PACOTE"))
                                  .toLongLong();
        // Items are inserted in the order given, and the expected lines follow that order. The
        // same product may appear more than once. An empty DISPENSAR is stored as NULL, which lets
        // the tests cover an item that has no value there at all.
        for (const auto &[produto, qtde, dispensar] : itens)
            le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) "
                              "VALUES (0, :K, :P, :Q, :D) RETURNING INDICE"),
               {{QStringLiteral("K"), pacote}, {QStringLiteral("P"), produto}, {QStringLiteral("Q"), qtde},
                {QStringLiteral("D"), dispensar.isEmpty() ? QVariant() : QVariant(dispensar)}});
        return pacote;
    }

    // Lines tagged with the kit line `seq`, as (product, quantity) in line order.
    std::vector<std::pair<qint64, double>> linhasDoKit(qint64 cod, const QVariant &seq)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C AND CODIGOBARRA = :T "
                                "ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), cod);
        // The tag is the text KIT followed by the kit line's number, so SEQUENCIA 57 is looked up
        // as KIT57. The comparison is for equality: the lines of KIT5 do not come back for KIT57.
        q.setParam(QStringLiteral("T"), QStringLiteral("KIT") + seq.toString());
        q.open();
        std::vector<std::pair<qint64, double>> r;
        for (; !q.eof(); q.next())
            r.emplace_back(q.field(0).asLargeInt(), q.field(1).asFloat());
        tr.commit();
        return r;
    }

    // The kit is set before the quantity, and SEQUENCIA is read only after the post. The returned
    // number identifies this kit line among others of the same kit, both for linhasDoKit and for a
    // later locate.
    QVariant lancaKit(TCad_Saida &s, qint64 pacote, int quantidade)
    {
        s.Saida3.append();
        s.Saida3.fieldByName("KIT").setValue(pacote);
        s.Saida3.fieldByName("QUANTIDADE").setValue(quantidade);
        s.Saida3.post();
        return s.Saida3.fieldByName("SEQUENCIA").value();
    }

    // Apart from the type, the exit keeps the defaults of NovaSaida. It already holds one line in
    // SAIDA2 that belongs to no kit, so tests look at tagged lines or allow for that one in a
    // total.
    qint64 exitDoTipo(const QString &tipo)
    {
        NovaSaida n;
        n.tipo = tipo;
        return criaSaida(n);
    }
};

TEST_F(KitSaidaTest, ExpandePorUnidadeOuCondensado)
{
    using Linhas = std::vector<std::pair<qint64, double>>;
    // dispensarTerceiro is the DISPENSAR value of the third item, product 131; the first item
    // always has 'S' and the second always has NULL.
    struct Caso {
        const char *nome;
        QString condensado;
        QString tipo;
        QString dispensarTerceiro;
        Linhas esperado;
    };
    // The kit is 138 x 1, 141 x 2 and 131 x 1, and the kit line asks for 2. Per unit, the three
    // items are repeated twice, giving 6 lines with the kit's own quantities. Condensed, each item
    // gives one line with its quantity times 2, so 141 becomes 2 x 2 = 4. 'N' drops the item in
    // both modes, while 'S' and NULL keep it. Type 8 produces no tagged line even though all three
    // items could be issued.
    const Caso casos[] = {
        {"3 itens x 2 por unidade: 6 linhas", QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("S"),
         {{138, 1}, {141, 2}, {131, 1}, {138, 1}, {141, 2}, {131, 1}}},
        {"3 itens x 2 condensado: 3 linhas do dobro", QStringLiteral("S"), QStringLiteral("1"), QString(),
         {{138, 2}, {141, 4}, {131, 2}}},
        {"item nao dispensado por unidade", QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("N"),
         {{138, 1}, {141, 2}, {138, 1}, {141, 2}}},
        {"item nao dispensado condensado", QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("N"),
         {{138, 2}, {141, 4}}},
        {"saida para manipulacao guarda so o kit", QStringLiteral("N"), QStringLiteral("8"), QStringLiteral("S"), {}},
    };
    for (const Caso &c : casos) {
        const qint64 pacote = kit({{138, 1, QStringLiteral("S")}, {141, 2, QString()}, {131, 1, c.dispensarTerceiro}});
        const qint64 cod = exitDoTipo(c.tipo);
        ScriptedPrompter p;
        TCad_Saida &s = abre();
        // The mode is set on the freshly opened screen, before the exit is loaded and the kit line
        // posted, so that the expansion runs under this case's setting.
        s.Config.consensakitsaida = c.condensado;
        s.AbreSaida(cod);
        const QVariant seq = lancaKit(s, pacote, 2);
        EXPECT_EQ(linhasDoKit(cod, seq), c.esperado) << c.nome;
        // The number of kit lines is the same in all cases, type 8 included: the mode, DISPENSAR
        // and the exit type change only what is written to SAIDA2.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), cod), 2) << c.nome;
        // An item left out because of DISPENSAR = 'N' is left out silently; no message is shown
        // for it.
        EXPECT_TRUE(p.shown.empty()) << c.nome << " ";
        // The fixture's screen is released while this case's prompter still exists, and the next
        // case opens another one with its own setting.
        saida.reset();
    }
}

// A changed quantity replaces the kit line's lines in both modes.
TEST_F(KitSaidaTest, QuantidadeAlteradaReexpande)
{
    for (const QString &condensado : {QStringLiteral("N"), QStringLiteral("S")}) {
        const qint64 pacote = kit({{138, 1, QStringLiteral("S")}, {141, 1, QStringLiteral("S")}});
        const qint64 cod = exitDoTipo(QStringLiteral("1"));
        ScriptedPrompter p;
        TCad_Saida &s = abre();
        s.Config.consensakitsaida = condensado;
        s.AbreSaida(cod);
        const QVariant seq = lancaKit(s, pacote, 2);
        // edit() works on the current record, so the cursor is first put on the kit line whose
        // number tags the lines being checked.
        ASSERT_TRUE(s.Saida3.locate(QStringLiteral("SEQUENCIA"), seq));
        s.Saida3.edit();
        s.Saida3.fieldByName("QUANTIDADE").setValue(1);
        s.Saida3.post();
        // With quantity 2 there were 4 lines per unit, or 2 lines of quantity 2 when condensed.
        // With quantity 1 both modes must end at the same two lines of 1. Lines left over from the
        // first expansion would appear here as extra rows or as a wrong quantity, because they
        // bear the same tag.
        EXPECT_EQ(linhasDoKit(cod, seq), (std::vector<std::pair<qint64, double>>{{138, 1}, {141, 1}}))
            << condensado.toStdString();
        saida.reset();
    }
}

// Two kit lines of the same kit: deleting one removes only the lines tagged with its own number.
TEST_F(KitSaidaTest, DuasLinhasDoMesmoKit)
{
    const qint64 pacote = kit({{138, 1, QStringLiteral("S")}, {141, 1, QStringLiteral("S")}, {131, 1, QStringLiteral("S")}});
    const qint64 cod = exitDoTipo(QStringLiteral("1"));
    ScriptedPrompter p;
    TCad_Saida &s = abre();
    s.Config.consensakitsaida = QStringLiteral("N");
    s.AbreSaida(cod);
    // Both kit lines have the same kit, products and quantities, so the tag is the only thing that
    // tells their lines apart. A delete that matched by kit or by product would also empty the
    // second one.
    const QVariant primeira = lancaKit(s, pacote, 1);
    const QVariant segunda = lancaKit(s, pacote, 1);
    ASSERT_EQ(linhasDoKit(cod, primeira).size(), 3u);
    ASSERT_EQ(linhasDoKit(cod, segunda).size(), 3u);

    // The second kit line was posted last, so the cursor has to be moved back to the first before
    // remove().
    ASSERT_TRUE(s.Saida3.locate(QStringLiteral("SEQUENCIA"), primeira));
    s.Saida3.remove();
    EXPECT_TRUE(linhasDoKit(cod, primeira).empty());
    EXPECT_EQ(linhasDoKit(cod, segunda).size(), 3u);
    // The exit's own line made by hand stays.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod), 4);
}

// An unknown or inactive kit code is refused and the kit line stays in edit.
TEST_F(KitSaidaTest, KitDesconhecidoOuInativo)
{
    // kit() writes ATIVO = 'S', so the kit is switched off in a second step. It has a valid item,
    // which leaves the inactive mark as the reason for the refusal.
    const qint64 inativo = kit({{138, 1, QStringLiteral("S")}});
    le(a.dbs.fatura(), QStringLiteral("UPDATE PACOTE1 SET ATIVO = 'N' WHERE PACOTE = :K RETURNING PACOTE"),
       {{QStringLiteral("K"), inativo}});
    struct Caso {
        qint64 codigo;
        QString mensagem;
    };
    const Caso casos[] = {{999999, QStringLiteral("Kit não Cadastrado")}, {inativo, QStringLiteral("Kit Inativo!")}};
    const qint64 cod = exitDoTipo(QStringLiteral("1"));
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    for (const Caso &c : casos) {
        ScriptedPrompter p;
        s.Saida3.append();
        // The refusal comes when KIT is assigned, before any quantity or post: the message is
        // shown and then SilentAbort is thrown.
        EXPECT_THROW(s.Saida3.fieldByName("KIT").setValue(c.codigo), SilentAbort);
        EXPECT_EQ(p.texts(), QStringList{c.mensagem});
        EXPECT_TRUE(s.Saida3.isEditing());
        // The refused line is still open at this point and has to be dropped before the next case
        // appends its own.
        s.Saida3.cancel();
    }
}

// The top-up adds the missing quantity of every active product below its maximum, once.
TEST_F(KitSaidaTest, ReposicaoAteOMaximo)
{
    const qint64 prod = produto();
    NovaSaida n;
    const qint64 cod = criaSaida(n);
    {
        // Only the demo product has a maximum, 30 above its balance; and the exit starts empty.
        Transaction tr(a.dbs.zelva());
        // The statements depend on their order. The exit is emptied first, then every maximum in
        // stock 1 is set to 0, and only then does the chosen product get its balance plus 30. With
        // a balance of 10 + 20 + 0 - 5 = 25 the maximum becomes 55 and 30 are missing. Zeroing the
        // maximums last would leave nothing to top up.
        for (const char *sql : {"DELETE FROM SAIDA2 WHERE CODSAIDA = :C", "UPDATE PRODSTOK SET MAXSALDO = 0 WHERE STOK = 1",
                                "UPDATE PRODSTOK SET MAXSALDO = CAST(SALDOANTERIOR+ENTRADA+DEVOLUCAO-SAIDA AS INTEGER) + 30, "
                                "ATIVO = 'S' WHERE PRODUTO = :P AND STOK = 1"}) {
            Query q(tr);
            q.setSql(QLatin1String(sql));
            // Each statement uses at most one of the two parameters, so a value is bound only
            // where its name occurs in the text.
            if (QByteArray(sql).contains(":P"))
                q.setParam(QStringLiteral("P"), prod);
            if (QByteArray(sql).contains(":C"))
                q.setParam(QStringLiteral("C"), cod);
            q.exec();
        }
        tr.commit();
    }
    ScriptedPrompter p;
    p.answers = {Prompter::mrOk, Prompter::mrOk};
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    s.Reposicao();
    // The exit was emptied beforehand, so the single line counted here can only come from the
    // top-up.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod), 1);
    EXPECT_EQ(Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C"),
                                   {{QStringLiteral("C"), cod}})),
              30);
    // Already on the exit: nothing more, though its balance is now further below the maximum.
    s.Reposicao();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod), 1);
}

// An item the stock cannot cover is skipped and named in the exit's observation; the others are
// issued.
TEST_F(KitSaidaTest, ItemSemSaldoVaiParaAObservacao)
{
    const qint64 prod = produto();
    le(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'N' WHERE ESTOQUE = 1 RETURNING ESTOQUE"));
    const int disponivel = int(saldo(prod));
    // The first and the third item take 1 each, so the test needs a balance of at least 2 to have
    // both issued.
    ASSERT_GE(disponivel, 2);
    // The same product is listed three times, and only the middle quantity is beyond the stock.
    // With a balance of 5 the items ask for 1, 1005 and 1: the first is issued, the second is
    // skipped and the third still goes out. This shows that a shortage does not end the expansion.
    const qint64 pacote = kit({{int(prod), 1, QStringLiteral("S")}, {int(prod), disponivel + 1000, QStringLiteral("S")},
                               {int(prod), 1, QStringLiteral("S")}});
    const qint64 cod = criaSaida({});
    ScriptedPrompter p;
    TCad_Saida &s = abre();
    s.Config.consensakitsaida = QStringLiteral("N");
    s.AbreSaida(cod);
    const QVariant seq = lancaKit(s, pacote, 1);
    EXPECT_EQ(linhasDoKit(cod, seq), (std::vector<std::pair<qint64, double>>{{prod, 1}, {prod, 1}}));
    // The skipped product is recorded once, by its number alone, although two other items of the
    // same product were issued.
    EXPECT_EQ(s.KitNaoDispensados, QString::number(prod));
    const QString obs = le(a.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM SAIDA1 WHERE CODSAIDA = :C"),
                           {{QStringLiteral("C"), cod}})
                            .toString();
    // Only the end of the observation is compared, so text that was there before may stay in
    // front. The note carries the kit's name and the product number, and closes with a carriage
    // return.
    EXPECT_TRUE(obs.endsWith(QStringLiteral(" Produto(s) do Kit ->KIT DE TESTE Codigo(s):") + QString::number(prod)
                             + QStringLiteral(" não dispensado(s) por falta de saldo\r")))
        << obs.toStdString();
}
