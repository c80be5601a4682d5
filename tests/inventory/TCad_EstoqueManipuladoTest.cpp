// The compounded stock screen against copies of the demo databases: the waiting list of
// prescribed compounded items and the double click that shows a batch of the item's formula.

#include "AmbienteManipulacao.h"

#include "inventory/TCad_EstoqueManipulado.h"

namespace {

// Exercises the logic object of the compounded stock screen without a window, checking which
// prescribed items it lists and where its batch cursor goes. Items are written straight into the
// billing database by item, batches come from the base fixture's novoLote, and loteAtual reads the
// batch the screen stands on. The screen must be opened before batches are made through it. The
// second test checks when the evaluation of the samples is computed again.
class TCad_EstoqueManipuladoTest : public AmbienteManipulacao {
protected:
    // The screen is built on the fixture's data object, so it is destroyed before the base class
    // takes the environment down.
    void TearDown() override
    {
        tela.reset();
        AmbienteManipulacao::TearDown();
    }
    // Adds a prescribed item under the next free key. The mark is a QVariant so that a test can
    // store a null as well as 'N', 'S' or an empty text.
    void item(qint64 formula, const QString &descricao, const QVariant &dispensado)
    {
        le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPSMANIPULADO (INDICE, CODIGOCPS, MANIPULADO, DESCRICAO, DATA, QTDE, DISPENSADO) "
                                "VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM CPSMANIPULADO), 1, :M, :D, "
                                "CURRENT_TIMESTAMP, 1, :S) RETURNING INDICE"),
                 {{QStringLiteral("M"), formula}, {QStringLiteral("D"), descricao}, {QStringLiteral("S"), dispensado}});
    }
    qint64 loteAtual() { return tela->CtrlProducao.fieldByName("INDICE").value().toLongLong(); }

    std::unique_ptr<TCad_EstoqueManipulado> tela;
};

TEST_F(TCad_EstoqueManipuladoTest, ListaSoOsItensNaoDispensadosEODuploCliqueMostraOLote)
{
    const qint64 prod = produto(QStringLiteral("BASE"), 10);
    const qint64 creme = formula(QStringLiteral("CREME"), {{prod, 1}});
    const qint64 gel = formula(QStringLiteral("GEL"), {{prod, 1}});
    const qint64 semLote = formula(QStringLiteral("SEM LOTE"), {{prod, 1}});
    // One item for each state of the mark: 'N', null and empty count as waiting, and only 'S'
    // keeps an item off the list.
    item(gel, QStringLiteral("GEL PARA O LEITO 3"), QStringLiteral("N"));
    item(creme, QStringLiteral("CREME JA DISPENSADO"), QStringLiteral("S"));
    item(semLote, QStringLiteral("SEM LOTE AINDA"), QVariant());
    item(creme, QStringLiteral("CREME PARA O LEITO 5"), QStringLiteral(""));

    tela = std::make_unique<TCad_EstoqueManipulado>(*a.dados);
    tela->Abre();
    const qint64 primeiroGel = novoLote(*tela, gel, QStringLiteral("1"));
    const qint64 primeiroCreme = novoLote(*tela, creme, QStringLiteral("1"));
    // A second GEL batch leaves the screen away from the first one, so that a yes on the GEL item
    // has to move it back.
    novoLote(*tela, gel, QStringLiteral("2"));
    tela->MostraDispensar();
    QStringList listados;
    for (tela->Dispensar.first(); !tela->Dispensar.eof(); tela->Dispensar.next())
        listados << tela->Dispensar.fieldByName("DESCRICAO").asString();
    EXPECT_EQ(listados, (QStringList{"GEL PARA O LEITO 3", "SEM LOTE AINDA", "CREME PARA O LEITO 5"}));

    struct Caso {
        const char *descricao;
        int resposta;
        qint64 esperado;
    };
    const qint64 ultimo = loteAtual();
    // The order matters, as each case starts from the batch the previous one left: the item
    // without a batch is tried from the CREME batch, so its return to the first GEL batch is a
    // real move.
    const Caso casos[] = {
        {"GEL PARA O LEITO 3", Prompter::mrNo, ultimo},        // no: nothing moves
        {"GEL PARA O LEITO 3", Prompter::mrYes, primeiroGel},  // the first batch of the formula
        {"CREME PARA O LEITO 5", Prompter::mrYes, primeiroCreme},
        {"SEM LOTE AINDA", Prompter::mrYes, primeiroGel},      // none: the first batch of all
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        ASSERT_TRUE(tela->Dispensar.locate(QStringLiteral("DESCRICAO"), QString::fromUtf8(c.descricao)));
        p.shown.clear();
        p.answers = {c.resposta};
        EXPECT_EQ(tela->DispensarDblClick(), c.resposta == Prompter::mrYes);
        EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Deseja dispensar esse produto?")});
        EXPECT_EQ(loteAtual(), c.esperado);
    }
    // Nothing was written to the items.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CPSMANIPULADO WHERE DISPENSADO = 'S'")).toInt(),
              1);
    tela->MostraDispensar();
    EXPECT_EQ(tela->Dispensar.recordCount(), 3);
}

TEST_F(TCad_EstoqueManipuladoTest, AvaliacaoSegueALinhaDeIngrediente)
{
    const qint64 prod = produto(QStringLiteral("BASE"), 10);
    tela = std::make_unique<TCad_EstoqueManipulado>(*a.dados);
    tela->Abre();
    const qint64 outro = produto(QStringLiteral("ATIVO"), 10);
    // Two ingredients are needed so that the move to the last line below has another line to go
    // to.
    const qint64 lote = novoLote(*tela, formula(QStringLiteral("CREME"), {{prod, 1}, {outro, 1}}), QStringLiteral("1"));
    amostras(*tela, {10});
    // Samples written by another workstation reach the screen when the ingredient line moves.
    le(a.dbs.zelva(), QStringLiteral("INSERT INTO CTRLAMOSTRA (INDICE, CTRLPRODUCAO, VALOR, DATA) VALUES (0, :L, 30, CURRENT_DATE) "
                      "RETURNING INDICE"),
       {{QStringLiteral("L"), lote}});
    // The new sample is already in the table, but the evaluation still rests on the 10 alone.
    EXPECT_EQ(tela->AvaliacaoAtual().status, TCad_CtrlProducao::StatusAprovado());
    tela->CtrlProducaoItem.last();
    EXPECT_EQ(tela->AvaliacaoAtual().status, "Amostra Reprovada");
    // (10 + 30) / 2 = 20, which turns the approved batch into a rejected one.
    EXPECT_EQ(tela->AvaliacaoAtual().media, Decimal(20));
}

} // namespace
