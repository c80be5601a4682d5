// The compounding screens' print: the formula listing with its ingredients (all formulas, the
// inactive too, and only the active ones when asked), the batch listing with the formula, the
// ingredient lots and the samples' state; the print is registered for the rights editor and
// leaves the screen's list where it stood.

#include "AmbienteManipulacao.h"
#include "inventory/AmbienteInventario.h"

#include "core/TSGBD.h"
#include "inventory/TCad_Manipulado.h"
#include "inventory/TListaManipulado.h"

namespace {

class ListagemManipulacaoTest : public AmbienteManipulacao {
protected:
    void TearDown() override
    {
        formulas.reset();
        lotes.reset();
        AmbienteManipulacao::TearDown();
    }
    QString texto(const ReportDocument &doc) { return textoDoPdf(doc, QStringLiteral("manipulados-%1").arg(++m_capturas)); }

    std::unique_ptr<TCad_Manipulado> formulas;
    std::unique_ptr<TCad_CtrlProducao> lotes;
    int m_capturas = 0;
};

TEST_F(ListagemManipulacaoTest, FormulasComSeusIngredientesInativasTambemSalvoSeSoAtivas)
{
    const qint64 vaselina = produto(QStringLiteral("VASELINA SOLIDA"), 10);
    const qint64 ureia = produto(QStringLiteral("UREIA PO"), 10);
    formula(QStringLiteral("POMADA DE UREIA"), {{vaselina, 3}, {ureia, 2}});
    const qint64 creme = formula(QStringLiteral("CREME RETIRADO"), {{vaselina, 1}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE MANIPULADO SET ATIVO = 'N' WHERE INDICE = :I"), {{QStringLiteral("I"), creme}});
    executa(a.dbs.fatura(), QStringLiteral("DELETE FROM PROGRAMAC WHERE PROGRAMA = 'Listagem de Produtos Manipulados'"), {});

    formulas = std::make_unique<TCad_Manipulado>(*a.dados);
    formulas->Abre();
    ASSERT_TRUE(formulas->Manipulado.locate(QStringLiteral("INDICE"), creme));
    const QString todas = texto(formulas->Imprime());
    EXPECT_TRUE(todas.contains(u"Listagem de Produtos Manipulados"));
    EXPECT_TRUE(todas.contains(u"POMADA DE UREIA"));
    EXPECT_TRUE(todas.contains(u"CREME RETIRADO"));
    EXPECT_TRUE(todas.contains(u"UREIA PO"));
    // Each ingredient under its own formula: the urea only once, under the ointment.
    EXPECT_EQ(todas.count(u"UREIA PO"), 1);
    EXPECT_LT(todas.indexOf(u"CREME RETIRADO"), todas.indexOf(u"POMADA DE UREIA"));
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM PROGRAMAC WHERE TRIM(PROGRAMA) = 'Listagem de Produtos "
                                "Manipulados' AND RELATORIO = 'T'"))
                  .toInt(),
              1);
    // The listing reads on its own: the screen still stands on the formula it stood on.
    EXPECT_EQ(formulas->Manipulado.fieldByName("INDICE").value().toLongLong(), creme);

    TListaManipulado soAtivas(a.dados->sgbd().TransZelva(), a.dados.get());
    soAtivas.Seleciona(true);
    const QString ativas = texto(soAtivas.prepare());
    EXPECT_TRUE(ativas.contains(u"POMADA DE UREIA"));
    EXPECT_FALSE(ativas.contains(u"CREME RETIRADO"));
}

TEST_F(ListagemManipulacaoTest, LotesComFormulaLotesDosIngredientesEEstadoDasAmostras)
{
    const qint64 vaselina = produto(QStringLiteral("VASELINA SOLIDA"), 100);
    const qint64 pomada = formula(QStringLiteral("POMADA DE UREIA"), {{vaselina, 3}});
    lotes = std::make_unique<TCad_CtrlProducao>(*a.dados);
    ligaSaida();
    lotes->Abre();
    const qint64 lote = novoLote(*lotes, pomada, QStringLiteral("2"), QDate(2024, 5, 10));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CTRLPRODUCAOITEM SET LOTE = 'L-7781' WHERE CTRLPRODUCAO = :C"),
            {{QStringLiteral("C"), lote}});

    const QString listagem = texto(lotes->Imprime());
    EXPECT_TRUE(listagem.contains(u"Listagem de Produtos Manipulados"));
    EXPECT_TRUE(listagem.contains(u"POMADA DE UREIA"));
    EXPECT_TRUE(listagem.contains(u"10/05/2024"));
    EXPECT_TRUE(listagem.contains(u"10/07/2024"));
    EXPECT_TRUE(listagem.contains(u"VASELINA SOLIDA"));
    EXPECT_TRUE(listagem.contains(u"L-7781"));
    EXPECT_TRUE(listagem.contains(u"Sem Amostras"));
    EXPECT_EQ(lotes->CtrlProducao.fieldByName("INDICE").value().toLongLong(), lote);
}

} // namespace
