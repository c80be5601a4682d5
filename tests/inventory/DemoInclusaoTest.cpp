// The demo hospital as a stock count's automatic inclusion sees it: each class whose products
// are counted offers the groups its products are filed under.

#include "core/TDadosAmbiente.h"
#include "inventory/TFormAjusteEscolha.h"
#include "inventory/TCad_Ajuste.h"
#include "support/ComandosSql.h"

#include <gtest/gtest.h>

namespace {

// Walks the classes offered by the automatic inclusion dialog and compares them with the product
// table. Ativa runs first to fill the lists, and Grupos is then read inside the loop over Classes
// because it has to follow the current class. Classes without products are skipped, as an empty
// group list is no error there.
TEST(DemoInclusao, CadaClasseComProdutosOfereceOsGruposDosSeusProdutos)
{
    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    a.cria(QStringLiteral("1"));
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    TCad_Ajuste ajuste(*a.dados);
    TFormAjusteEscolha escolha(*a.dados, ajuste);
    escolha.Ativa();
    int classes = 0;
    for (escolha.Classes.first(); !escolha.Classes.eof(); escolha.Classes.next()) {
        const int classe = escolha.Classes.fieldByName("CLASSE").asInteger();
        const QVariantMap c{{QStringLiteral("C"), classe}};
        const QVariant produtos = le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE TIPO = :C"), c);
        if (produtos.toInt() == 0)
            continue;
        ++classes;
        QList<int> oferecidos;
        for (escolha.Grupos.first(); !escolha.Grupos.eof(); escolha.Grupos.next())
            oferecidos << escolha.Grupos.fieldByName("A_GRUPO").asInteger();
        // Counts products filed under a group of another class; such a product would be missed
        // when its own class is chosen.
        const QVariant foraDosGrupos = le(a.dbs.zelva(),
                                          QStringLiteral("SELECT COUNT(*) FROM PRODUTOS P JOIN GRUPO1 G ON G.A_GRUPO = P.GRUPO "
                                                         "WHERE P.TIPO = :C AND G.TIPO <> P.TIPO"),
                                          c);
        EXPECT_FALSE(oferecidos.isEmpty()) << "classe " << classe;
        EXPECT_EQ(foraDosGrupos.toInt(), 0) << "classe " << classe;
    }
    // The fixed total keeps the test from passing on an empty class list.
    EXPECT_EQ(classes, 5);
}

} // namespace
