// The service lines of an entry and which lower tab reads which detail, against real stock,
// main and finance databases.

#include "PaginasEntradaAmbiente.h"

#include "base/SilentAbort.h"

namespace {

using TCad_EntradaServicosTest = PaginasEntradaAmbiente;

// Follows a service line from append to delete and checks the header's total after each saved
// change, first in the open dataset and then in the table.
TEST_F(TCad_EntradaServicosTest, NewLineStartsWithItsDefaultsAndIsCommittedWithTheDatabasesNetValue)
{
    const qint64 e = entrada();
    const qint64 outra = entrada();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO) "
                           "VALUES (0, %1, 'OUTRA ENTRADA', 1, 5)").arg(outra));
    TCad_Entrada &t = abre(e);
    t.PageControl2Change(QStringLiteral("Serviços"));
    Dataset &s = t.Servicos;
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(s.isEmpty()) << "another entry's service is not this one's";

    s.append();
    EXPECT_EQ(s.fieldByName("ENTRADA").asLargeInt(), e);
    EXPECT_EQ(s.fieldByName("QUANTIDADE").asInteger(), 1);
    EXPECT_EQ(s.fieldByName("DESCONTO").asInteger(), 0);
    s.fieldByName("DESCRICAO").setValue(QStringLiteral("REVISÃO DO AUTOCLAVE"));
    s.fieldByName("QUANTIDADE").setValue(3);
    // The price is given as text, so it reaches the field as exactly 50.25 with no binary
    // rounding.
    s.fieldByName("UNITARIO").setValue(QStringLiteral("50.25"));
    s.fieldByName("DESCONTO").setValue(10);
    s.post();
    s.append();
    s.fieldByName("DESCRICAO").setValue(QStringLiteral("CALIBRAÇÃO"));
    // Quantity and discount are left at their defaults, 1 and 0, so this line is worth its unit
    // price of 20.
    s.fieldByName("UNITARIO").setValue(20);
    s.post();

    EXPECT_EQ(s.fieldByName("DESCRICAO").asString(), "CALIBRAÇÃO") << "stays on the row just saved";
    // The discount is an amount and not a percentage: 3 x 50.25 = 150.75, less 10 is 140.75, and
    // the second line's 20 makes 160.75.
    EXPECT_EQ(t.Entra1.fieldByName("TOTAL").asDecimal(), Decimal::parse(u"160.75").value())
        << "the header's total counts the services at once";
    EXPECT_EQ(s.fieldByName("LIQUIDO").asDecimal(), Decimal(20));
    // The net values are read as text straight from the table. This checks the stored four
    // decimals and the order of the lines, which a comparison of numbers in the dataset would not
    // show.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT LIST(LIQUIDO, ' ') FROM (SELECT LIQUIDO FROM ENTRA_SERVICOS WHERE ENTRADA = %1 "
                                "ORDER BY SEQUENCIA)").arg(e))
                  .toString(),
              "140.7500 20.0000");

    s.first();
    s.remove();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA_SERVICOS WHERE ENTRADA = %1").arg(e)).toInt(), 1);
    EXPECT_EQ(s.recordCount(), 1);
    // Removing the 140.75 line leaves 20. The total is read from ENTRA1 itself, because the open
    // header could show a figure that was not stored.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(TOTAL AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toString(),
              "20.0000");
    // Recalculating the total must not close the header or move it to another entry.
    EXPECT_TRUE(t.Entra1.active());
    EXPECT_EQ(t.NumeroAtual(), e);

    // Without a unit price the line is not saved.
    s.append();
    // UNITARIO has no default, so the post fails. The type of the exception is left open here, and
    // the cancel drops the row that could not be saved.
    EXPECT_ANY_THROW(s.post());
    s.cancel();
}

TEST_F(TCad_EntradaServicosTest, ActivityCodeFillsTheDescriptionOrIsRefusedKeepingTheOldCode)
{
    TCad_Entrada &t = abre(entrada());
    t.PageControl2Change(QStringLiteral("Serviços"));
    Dataset &s = t.Servicos;
    s.append();
    s.fieldByName("ATIVIDADEFEDERAL").setValue(QStringLiteral("1401"));
    EXPECT_EQ(s.fieldByName("DESCRICAO").asString(), "Lubrificação, limpeza e revisão de máquinas");
    // 1402 has no activity behind it. The refusal has to put 1401 back and leave the line in
    // insert, so that typing can go on.
    EXPECT_THROW(s.fieldByName("ATIVIDADEFEDERAL").setValue(QStringLiteral("1402")), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Atividade não encontrada");
    EXPECT_EQ(s.fieldByName("ATIVIDADEFEDERAL").asString(), "1401");
    EXPECT_TRUE(s.isEditing());

    // The lookup answers "nn.nn"; the line keeps the four digits and the activity's name.
    s.fieldByName("ATIVIDADEFEDERAL").clear();
    s.fieldByName("DESCRICAO").clear();
    QStringList pedidos;
    t.consulta = [&pedidos](const QString &tipo, const QVariant &) -> std::optional<QVariant> {
        pedidos << tipo;
        return QVariant(QStringLiteral("14.01"));
    };
    t.GridServicosEditButtonClick();
    EXPECT_EQ(pedidos, QStringList{"ATIVIDADEFEDERAL"});
    EXPECT_EQ(s.fieldByName("ATIVIDADEFEDERAL").asString(), "1401");
    EXPECT_EQ(s.fieldByName("DESCRICAO").asString(), "Lubrificação, limpeza e revisão de máquinas");
}

TEST_F(TCad_EntradaServicosTest, LockedEntryKeepsItsServices)
{
    const qint64 e = entrada();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO) "
                           "VALUES (0, %1, 'REVISÃO', 1, 5)").arg(e));
    // The lock is set after the service is in the table, so there is a row for edit and remove to
    // be refused on.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(e));
    TCad_Entrada &t = abre(e);
    t.PageControl2Change(QStringLiteral("Serviços"));
    EXPECT_THROW(t.Servicos.append(), SilentAbort);
    EXPECT_THROW(t.Servicos.edit(), SilentAbort);
    EXPECT_THROW(t.Servicos.remove(), SilentAbort);
    // The count comes from the database, so a delete that threw but still took the row would be
    // noticed.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA_SERVICOS WHERE ENTRADA = %1").arg(e)).toInt(), 1);
}

TEST_F(TCad_EntradaServicosTest, EachLowerTabReadsOnlyWhatItShows)
{
    TCad_Entrada &t = abre(entrada());
    struct Caso {
        const char *pagina;
        bool parcelas, rateio, distribuicao, servicos;
    };
    // The tabs are visited one after another on the same screen, so each step also checks that the
    // details of the tab before are closed again. Going from the services to the instalments must
    // open Entra3 and close Servicos; the products tab leaves all four closed.
    for (const Caso &c : {Caso{"C. Custos/Nat. de Operação", false, true, true, false},
                          Caso{"Serviços", false, false, false, true}, Caso{"Parcelas", true, false, false, false},
                          Caso{"Produtos", false, false, false, false}}) {
        SCOPED_TRACE(c.pagina);
        t.PageControl2Change(QString::fromUtf8(c.pagina));
        EXPECT_EQ(t.Entra3.active(), c.parcelas);
        EXPECT_EQ(t.Entra4.active(), c.rateio);
        EXPECT_EQ(t.Distribuicao.active(), c.distribuicao);
        EXPECT_EQ(t.Servicos.active(), c.servicos);
    }
}

} // namespace
