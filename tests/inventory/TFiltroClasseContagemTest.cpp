// The count sheets: which products each sheet lists under the filter's choices, the balance
// and lot options of the second sheet, the tags of products the running stock lacks, and the
// refusals (no sheet picked, a range box that is no number).

#include "inventory/AmbienteInventario.h"
#include "inventory/TFiltroClasseContagem.h"
#include "inventory/TListaProdutosContagem1.h"

#include "base/SilentAbort.h"
#include "core/TTabFiltroZelva.h"

namespace {

// Prepares five products of one class in two groups, differing in active flag, PADRAO, stock row
// and movements, so that each choice of the filter gives a different list of names. The tests then
// compare the names printed, in order.
class TFiltroClasseContagemTest : public AmbienteInventario {
protected:
    void SetUp() override
    {
        // Comes first because the base class provides the databases and the class the products
        // below belong to.
        AmbienteInventario::SetUp();
        // Inserted with number 0; RETURNING brings back the number the group really has, which
        // BETA and the range of the group filter use.
        grupo2 = le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'GRUPO DOIS', :T) "
                                   "RETURNING A_GRUPO"),
                    {{QStringLiteral("T"), classe}})
                     .toInt();
        alfa = produto(QStringLiteral("ALFA"));
        beta = produto(QStringLiteral("BETA"), 0, grupo2);
        gama = produto(QStringLiteral("GAMA"));
        delta = produto(QStringLiteral("DELTA"));
        const int inativo = produto(QStringLiteral("INATIVO"));
        // The update over the whole class must come before the single ones, or it would overwrite
        // them. In the end ALFA has PADRAO S, GAMA null and the others N.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET FATOR_DE_ENTRADA = COD_EMBALAGEM, PADRAO = 'N' WHERE TIPO = :C"),
                {{"C", classe}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PADRAO = 'S' WHERE NUMERO = :P"), {{"P", alfa}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PADRAO = NULL WHERE NUMERO = :P"), {{"P", gama}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{"P", inativo}});
        // ALFA ends with 10 + 4 + 3 - 3 = 14. L-GASTO goes back to 0 and must vanish from the open
        // lots. L-TARDE is entered before L-CEDO, so the order expected in the lot list is not the
        // order of entry.
        entrada(alfa, QDate(2024, 2, 1), 10, 1, 0, QStringLiteral("L-TARDE"), QDate(2027, 6, 30));
        entrada(alfa, QDate(2024, 2, 1), 4, 1, 0, QStringLiteral("L-CEDO"), QDate(2026, 1, 31));
        entrada(alfa, QDate(2024, 2, 1), 3, 1, 0, QStringLiteral("L-GASTO"), QDate(2025, 1, 31));
        saida(alfa, QDate(2024, 2, 2), 3, 0, QStringLiteral("L-GASTO"), QDate(2025, 1, 31));
        // A stock row without movement.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, "
                               "SAIDA, DEVOLUCAO) VALUES (0, :P, :S, 'S', 0, 0, 0, 0, 0)"),
                {{"P", beta}, {"S", Estoque}});

        zelva = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        filtro = std::make_unique<TFiltroClasseContagem>(*a.dados, zelva.get());
        filtro->setSaida(&relatorios);
        // Activated before the class range is filled in; the test that activates the filter again
        // also types the range again.
        filtro->FormActivate();
        FaixaFiltro &c = *filtro->faixa(FaixaFiltro::Tipo::Classe);
        c.SaiCodigo1(QString::number(classe));
        c.SaiCodigo2(QString::number(classe));
    }
    // The filter was given a bare pointer to zelva and the address of relatorios, so it goes
    // first, while both still exist.
    void TearDown() override
    {
        filtro.reset();
        zelva.reset();
    }

    // The products a sheet prints, in order.
    QStringList lista(int tipo)
    {
        filtro->w_TipoChange(tipo);
        const size_t antes = relatorios.documentos.size();
        filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_EQ(relatorios.documentos.size(), antes + 1);
        QStringList nomes;
        for (const ReportPage &p : relatorios.documentos.back().pages)
            for (const QString &t : p.texts())
                if (QStringList{"ALFA", "BETA", "GAMA", "DELTA", "INATIVO"}.contains(t))
                    nomes << t;
        return nomes;
    }
    // Text of the last document printed, so it must follow a call of lista(). The counter gives
    // each capture a name of its own.
    QString texto()
    {
        return textoDoPdf(relatorios.documentos.back(), QStringLiteral("contagem-%1").arg(++m_capturas));
    }

    std::unique_ptr<TTabFiltroZelva> zelva;
    std::unique_ptr<TFiltroClasseContagem> filtro;
    SaidaGravada relatorios;
    int m_capturas = 0;
    int grupo2 = 0, alfa = 0, beta = 0, gama = 0, delta = 0;
};

TEST_F(TFiltroClasseContagemTest, Folha0SegueGrupoSituacaoEPadronizacao)
{
    // escolhe changes just what differs from the choices the loop sets before it, so each case
    // reads as one deviation.
    struct Caso {
        const char *nome;
        std::function<void(TFiltroClasseContagem &)> escolhe;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"ativos, ambas padronizações", [](TFiltroClasseContagem &) {},
         {"ALFA", "DELTA", "GAMA", "BETA"}},
        {"só o segundo grupo",
         [this](TFiltroClasseContagem &f) {
             FaixaFiltro &g = *f.faixa(FaixaFiltro::Tipo::Grupo);
             // "All" has to be switched off for the range to count; both ends are then given the
             // same group.
             g.TodosClick(false);
             g.SaiCodigo1(QString::number(grupo2));
             g.SaiCodigo2(QString::number(grupo2));
         },
         {"BETA"}},
        {"padronizados", [](TFiltroClasseContagem &f) { f.w_Padrao = 0; }, {"ALFA"}},
        {"desativados", [](TFiltroClasseContagem &f) { f.w_Ativo = 1; }, {"INATIVO"}},
        {"ambos e ambos", [](TFiltroClasseContagem &f) { f.w_Ativo = 2; },
         {"ALFA", "DELTA", "GAMA", "INATIVO", "BETA"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one filter, so every choice a previous case may have changed is set
        // back: all groups, active products, both kinds of PADRAO and the class range.
        filtro->FormActivate();
        filtro->faixa(FaixaFiltro::Tipo::Grupo)->TodosClick(true);
        filtro->w_Ativo = 0;
        filtro->w_Padrao = 2;
        FaixaFiltro &cl = *filtro->faixa(FaixaFiltro::Tipo::Classe);
        cl.SaiCodigo1(QString::number(classe));
        cl.SaiCodigo2(QString::number(classe));
        c.escolhe(*filtro);
        // The sheet goes by group and then by name, which puts BETA of the second group after
        // GAMA. GAMA, with PADRAO null, appears when both kinds are wanted but not among the
        // standard ones.
        EXPECT_EQ(lista(0), c.esperado);
    }
    const QString t = texto();
    for (const char *s : {"Listagem de Produtos Para Contagem", "Classificação :", "CLASSE DO AJUSTE", "Grupo :",
                          "1ª Contagem", "ESTOQUE DA AUDITORIA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // The last case lists five products, so 15 boxes on the page come to three for each.
    EXPECT_EQ(relatorios.documentos.back().pages.front().texts().count(TListaProdutosContagem::Caixa), 15);
    EXPECT_FALSE(t.contains(QStringLiteral("Sub-Grupo :")));
    // The sub-group heading depends on this box; the sheet is printed again because the change
    // shows only in a new document.
    filtro->CaixaClick(QStringLiteral("CheckBox1"), true);
    lista(0);
    EXPECT_TRUE(texto().contains(QStringLiteral("Sub-Grupo :")));
}

TEST_F(TFiltroClasseContagemTest, Folha1SaldoELotesEFolha2EtiquetaSemLinhaNoEstoque)
{
    // With "Saldo" only what moved; without it every stock row, and no balance column.
    EXPECT_EQ(lista(1), QStringList{"ALFA"});
    EXPECT_TRUE(texto().contains(QStringLiteral("ESTA LISTAGEM PARA CONTAGEM")));
    // BETA has a stock row without movement, so it appears once the balance is off. GAMA and DELTA
    // have no row in the stock and stay out either way.
    filtro->CaixaClick(QStringLiteral("CheckBox2"), false);
    EXPECT_EQ(lista(1), (QStringList{"ALFA", "BETA"}));
    EXPECT_FALSE(relatorios.documentos.back().pages.front().texts().contains(QStringLiteral("Saldo")));

    filtro->CaixaClick(QStringLiteral("w_lote"), true);
    lista(1);
    // L-GASTO is missing because its 3 units came in and went out; the other two show their expiry
    // date and balance.
    EXPECT_EQ(filtro->lista1()->LotesAbertos(alfa), QStringLiteral("L-CEDO 31/01/2026 4 / L-TARDE 30/06/2027 10"));
    EXPECT_TRUE(texto().contains(QStringLiteral("Lote/Validade:")));

    // Tags: every product, a balance only where the running stock has a row.
    filtro->CaixaClick(QStringLiteral("CheckBox2"), true);
    // The tags go by name alone, so BETA stands before DELTA here although its group comes later
    // on sheet 0. DELTA and GAMA appear without a stock row, and the 14 is the balance of ALFA.
    EXPECT_EQ(lista(2), (QStringList{"ALFA", "BETA", "DELTA", "GAMA"}));
    const ReportDocument &doc = relatorios.documentos.back();
    EXPECT_TRUE(doc.pages.front().texts().contains(QStringLiteral("14")));
    EXPECT_TRUE(texto().contains(QStringLiteral("Recontagem")));
}

TEST_F(TFiltroClasseContagemTest, SemFolhaOuCodigoInvalidoNadaImprime)
{
    // No sheet has been chosen yet, and SetUp does not choose one. This refusal shows its message
    // and returns without throwing.
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Selecione por favor um tipo de relatório para contagem"});
    EXPECT_TRUE(relatorios.documentos.empty());

    filtro->w_TipoChange(0);
    // Leaving the box with a bad text raises nothing yet; the number is refused when the sheet is
    // asked for. The user sees the message and SilentAbort then stops the printing.
    filtro->faixa(FaixaFiltro::Tipo::Classe)->SaiCodigo2(QStringLiteral("3;"));
    EXPECT_THROW(filtro->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_TRUE(a.prompter.texts().last().contains(QStringLiteral("'3;' não é um número inteiro")));
    EXPECT_TRUE(relatorios.documentos.empty());
}

} // namespace
