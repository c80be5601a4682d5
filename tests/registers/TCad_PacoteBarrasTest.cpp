// The kit's barcode units: a new unit filled at once with one item per unit of quantity, refilled
// when its last item goes, the import adding a second set, the period filter with its times, and
// the barcode checked against the stock-entry line its traceability code names.

#include "PacoteAmbiente.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"

namespace {

class TCad_PacoteBarrasTest : public PacoteAmbiente {
protected:
    // A kit with material 7 twice and 9 once, shown on its barcode page.
    TCad_Pacote &abreKit(bool comMateriais = true)
    {
        m_kit = criaPacote("KIT MONTADO");
        if (comMateriais) {
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (%1, 7, 2)").arg(m_kit));
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE2 (PACOTE, CODIGO, QUANTIDADE) VALUES (%1, 9, 1)").arg(m_kit));
        }
        TCad_Pacote &t = abre();
        EXPECT_TRUE(t.MostraPacote(m_kit));
        t.AbrePaginaBarras();
        return t;
    }
    QString itens(qint64 unidade)
    {
        return le(a.dbs.fatura(), QStringLiteral("SELECT LIST(CODIGOMM, ',') FROM (SELECT CODIGOMM FROM PACOTEBARRAITEM "
                                           "WHERE PACOTEBARRA = %1 ORDER BY CODIGOMM)")
                                .arg(unidade))
            .toString();
    }
    qint64 m_kit = 0;
};

TEST_F(TCad_PacoteBarrasTest, ANewUnitIsFilledAtOnceAndRefilledWhenItsLastItemGoes)
{
    TCad_Pacote &t = abreKit();
    t.PacoteBarra.append();
    EXPECT_EQ(t.PacoteBarra.fieldByName("STATUS").asString(), "Ativado");
    EXPECT_EQ(t.PacoteBarra.fieldByName("PACOTE").asLargeInt(), m_kit);
    t.PacoteBarra.post();
    const qint64 unidade = t.PacoteBarra.fieldByName("INDICE").asLargeInt();
    EXPECT_EQ(itens(unidade), "7,7,9");
    EXPECT_EQ(t.PacoteBarraItem.recordCount(), 3);
    EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTEBARRA WHERE PACOTE = %1").arg(m_kit)), 1);

    t.ImportarMatMedClick();
    EXPECT_EQ(itens(unidade), "7,7,7,7,9,9") << "the import adds a second set";

    const QString conta = QStringLiteral("SELECT COUNT(*) FROM PACOTEBARRAITEM WHERE PACOTEBARRA = %1").arg(unidade);
    for (int restam = 5; restam >= 0; --restam) {
        t.PacoteBarraItem.first();
        t.PacoteBarraItem.remove();
        if (restam > 0) {
            EXPECT_EQ(::conta(a.dbs.fatura(), conta), restam);
        }
    }
    EXPECT_EQ(itens(unidade), "7,7,9") << "the last item gone, the unit is filled again";
    EXPECT_EQ(t.PacoteBarraItem.recordCount(), 3);
}

// An item the database refuses half-way through a set takes the set's earlier items with it,
// and a new unit whose set is refused is not kept half filled: it stays typed, unsaved.
TEST_F(TCad_PacoteBarrasTest, ASetRefusedHalfWayLeavesNoItemOfIt)
{
    executa(a.dbs.fatura(), QStringLiteral("CREATE EXCEPTION E_TESTE_ITEM 'item recusado'"));
    struct Caso {
        const char *nome;
        bool unidadeJaGravada; // the import button on a saved unit, or a new unit filled at once
        int recusaDesde;       // the unit's item count at which the next item is refused
    };
    for (const Caso c : {Caso{"import onto a saved unit", true, 5}, Caso{"a new unit", false, 2}}) {
        SCOPED_TRACE(c.nome);
        // In place before the first item is written, so every insert of the items meets it.
        executa(a.dbs.fatura(), QStringLiteral("CREATE TRIGGER TESTE_ITEM FOR PACOTEBARRAITEM BEFORE INSERT AS BEGIN "
                                               "IF ((SELECT COUNT(*) FROM PACOTEBARRAITEM WHERE PACOTEBARRA = NEW.PACOTEBARRA) "
                                               ">= %1) THEN EXCEPTION E_TESTE_ITEM; END")
                                    .arg(c.recusaDesde));
        TCad_Pacote &t = abreKit();
        qint64 unidade = 0;
        if (c.unidadeJaGravada) {
            t.PacoteBarra.append();
            t.PacoteBarra.post();
            unidade = t.PacoteBarra.fieldByName("INDICE").asLargeInt();
            ASSERT_EQ(itens(unidade), "7,7,9");
        }
        if (c.unidadeJaGravada) {
            EXPECT_THROW(t.ImportarMatMedClick(), DbError);
            EXPECT_EQ(itens(unidade), "7,7,9");
            EXPECT_EQ(t.PacoteBarraItem.recordCount(), 3);
        } else {
            t.PacoteBarra.append();
            EXPECT_THROW(t.PacoteBarra.post(), DbError);
            EXPECT_EQ(t.PacoteBarra.state(), Dataset::State::Insert);
            EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTEBARRA WHERE PACOTE = %1").arg(m_kit)), 0);
            EXPECT_EQ(conta(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PACOTEBARRAITEM I JOIN PACOTEBARRA B ON "
                                                           "B.INDICE = I.PACOTEBARRA WHERE B.PACOTE = %1")
                                                .arg(m_kit)),
                      0);
            t.PacoteBarra.cancel();
        }
        executa(a.dbs.fatura(), QStringLiteral("DROP TRIGGER TESTE_ITEM"));
    }
}

TEST_F(TCad_PacoteBarrasTest, AUnitOfAKitWithoutMaterialsStaysEmpty)
{
    TCad_Pacote &t = abreKit(false);
    t.PacoteBarra.append();
    t.PacoteBarra.post();
    EXPECT_TRUE(t.PacoteBarraItem.isEmpty());
    t.ImportarMatMedClick();
    EXPECT_TRUE(t.PacoteBarraItem.isEmpty());
    EXPECT_TRUE(a.prompter.shown.empty());
}

TEST_F(TCad_PacoteBarrasTest, ThePeriodFilterTakesTheTimesAndShowsTheNewestFirst)
{
    TCad_Pacote &t = abreKit(false);
    const qint64 outro = criaPacote("OUTRO KIT");
    for (const auto &[kit, data] : {std::pair{m_kit, "2024-03-01 07:59"}, {m_kit, "2024-03-01 08:00"}, {m_kit, "2024-03-02 12:30"},
                                    {m_kit, "2024-03-02 18:00"}, {m_kit, "2024-03-02 18:01"}, {outro, "2024-03-02 10:00"}})
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEBARRA (PACOTE, DATA, STATUS) VALUES (%1, TIMESTAMP '%2', 'Ativado')")
                              .arg(kit)
                              .arg(QLatin1String(data)));
    t.FiltraBarras(QDateTime(QDate(2024, 3, 1), QTime(8, 0)), QDateTime(QDate(2024, 3, 2), QTime(18, 0)));
    QStringList datas;
    for (t.PacoteBarra.first(); !t.PacoteBarra.eof(); t.PacoteBarra.next())
        datas << t.PacoteBarra.fieldByName("DATA").asDateTime().toString("dd/MM HH:mm");
    EXPECT_EQ(datas, (QStringList{"02/03 18:00", "02/03 12:30", "01/03 08:00"}));
}

TEST_F(TCad_PacoteBarrasTest, TheBarcodeNamesTheStockEntryLineOfTheItemsProduct)
{
    const QVariantList linha = [&] {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("SELECT FIRST 1 E.SEQUENCIA, E.NUMERO FROM ENTRA2 E ORDER BY E.SEQUENCIA");
        q.open();
        return QVariantList{q.value(0), q.value(1)};
    }();
    ASSERT_FALSE(linha[0].isNull());
    const QString rastreio = "R" + linha[0].toString();
    TCad_Pacote &t = abreKit(false);
    QStringList perguntas;
    t.LeCodigoDeBarras = [&](const QString &prompt) -> std::optional<QString> {
        perguntas << prompt;
        return rastreio;
    };
    t.PacoteBarra.append();
    t.PacoteBarra.post();
    Dataset &ds = t.PacoteBarraItem;
    ds.append();
    ds.fieldByName("CODIGOMM").setValue(linha[1]);
    EXPECT_EQ(perguntas, QStringList{ds.fieldByName("A_NOME").asString().trimmed()});
    EXPECT_EQ(ds.fieldByName("CODIGOBARRA").asString().trimmed(), rastreio) << "the reader's code is the item's";
    ds.post();

    // Another product's line, and a code that is not a traceability code, are refused.
    const qint64 outroProduto = linha[1].toLongLong() == 1 ? 2 : 1;
    ds.append();
    t.LeCodigoDeBarras = nullptr;
    ds.fieldByName("CODIGOMM").setValue(outroProduto);
    for (const QString &codigo : {rastreio, QStringLiteral("R12X"), QStringLiteral("'; --")}) {
        a.prompter.shown.clear();
        EXPECT_THROW(ds.fieldByName("CODIGOBARRA").setAsString(codigo), SilentAbort) << codigo.toStdString();
        EXPECT_EQ(a.prompter.texts(), QStringList{"Produto não encontrado."});
        EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
        EXPECT_TRUE(ds.fieldByName("CODIGOBARRA").isNull());
    }
    a.prompter.shown.clear();
    EXPECT_THROW(ds.fieldByName("CODIGOMM").setValue(999999), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Item de Mat/Med. não Cadastrado!")});
}

} // namespace
