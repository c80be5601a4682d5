/*
 * Checks the consumption report through its filter form: the fixture fills in the form, a click on
 * the output button runs the report, and the tests read the recorded output and the report's own
 * rows and totals. The first test follows quantities, costs, group summary and notes over several
 * outputs of one form. The second covers the WHERE and ORDER BY text, a refused product code and a
 * run narrowed to one product and one stock. State carries over from step to step within a test,
 * so the order of the steps matters.
 */
#include "ConsumoCC.h"

#include "stockreports/TBalancoEstoqueCCC.h"
#include "stockreports/TFiltroDataBalancoCCC.h"

#include "core/FuncoesTexto.h"

#include <map>

namespace {

struct Consumo : ConsumoCC {
    std::unique_ptr<TFiltroDataBalancoCCC> f;
    SaidaGravada saida;
    QHash<QString, QString> usuario;
    QString tipoEmpresa = QStringLiteral("1");

    Consumo()
    {
        f = std::make_unique<TFiltroDataBalancoCCC>(*ambiente.dados, tabela.get());
        // The callbacks capture this and read the members when called, so a test can change
        // usuario or tipoEmpresa between outputs. The fixture must therefore stay at one address.
        // A parameter not in the hash reads as an empty string.
        f->ParametroUsuario = [this](const QString &p) { return usuario.value(p); };
        f->Acesso = [](const QString &, const QString &) { return true; };
        f->TipoEmpresa = [this] { return tipoEmpresa; };
        f->setSaida(&saida);
        f->FormShow();
        f->FormActivate();
        // Set after the form events, so February holds whatever dates those events leave.
        f->w_Data1 = QDate(2026, 2, 1);
        f->w_Data2 = QDate(2026, 2, 28);
    }
    // The click handler runs before the new state is written, so this box ends as asked whatever
    // the handler did to it. Changes the handler makes to other boxes remain.
    void marca(const char *caixa, bool marcado)
    {
        f->CaixaClick(QString::fromLatin1(caixa), marcado);
        f->caixa(QString::fromLatin1(caixa))->marcado = marcado;
    }
    QVariant valor(int produto, const char *coluna)
    {
        const MemoryRowSource &m = f->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.at(i, m.indexOf(QStringLiteral("CODIGOMM"))).toInt() == produto) {
                // the figures are exact; the checks read them as plain numbers
                const QVariant v = m.at(i, m.indexOf(QString::fromLatin1(coluna)));
                return v.metaType() == QMetaType::fromType<Decimal>() ? QVariant(v.value<Decimal>().toDouble()) : v;
            }
        return {};
    }
};

} // namespace

TEST(TBalancoEstoqueCCC, ConsumoCustadoUmaVezPorProduto)
{
    Consumo c;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(c.saida.chamadas, QStringList{"tela"});
    TBalancoEstoqueCCC &rel = c.f->Relatorio();
    EXPECT_EQ(rel.linhas().rowCount(), 3);
    // three products on three rows, each costed once, balance included
    EXPECT_EQ(rel.Custos.consultas(), 3);
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "SAIDA").toDouble(), 19);
    // Net of returns: (19 - 1) * 2 = 36, and 36 / 18 gives the unit cost of 2 below.
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "TOTALCONS").toDouble(), 36);
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "CMUTOTAL").toDouble(), 2);
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "SALDO2").toDouble(), 120 - 19 + 1);
    EXPECT_DOUBLE_EQ(c.valor(c.buscopan, "CONSQTDE").toDouble(), -1);
    // With negative consumption the unit cost is shown as 0, not as -3 / -1 = 3.
    EXPECT_DOUBLE_EQ(c.valor(c.buscopan, "CMUTOTAL").toDouble(), 0);
    // the sub-group is the product's code within its own group
    EXPECT_EQ(c.valor(c.amoxicilina, "NOMESUBGRUPO").toString().trimmed(), QStringLiteral("PENICILINAS"));
    EXPECT_EQ(c.valor(c.dipirona, "NOMESUBGRUPO").toString().trimmed(), QStringLiteral("GOTAS"));

    // medicines 36 - 3, materials 4.5; exits valued 38 + 6 and 4.5
    EXPECT_EQ(rel.xTotalGeralSaida, Decimal::parse(u"48.5").value());
    EXPECT_TRUE(c.saida.textos.contains(QStringLiteral("Total de Medicamento:")));
    // The medicine total, 36 - 3, is printed with three decimals and a decimal comma.
    EXPECT_TRUE(c.saida.textos.contains(QStringLiteral("33,000")));
    EXPECT_TRUE(c.saida.textos.contains(QStringLiteral("4,500")));
    EXPECT_EQ(rel.w_Titulo, QStringLiteral("Relatório de Consumo - Geral"));
    EXPECT_TRUE(rel.FraseEstoque().endsWith(QStringLiteral("Todos os estoques da empresa")));

    // the group table in order of appearance; the negative product listed
    EXPECT_EQ(rel.ListaGrupo, (QStringList{QStringLiteral("ANALGESICOS"), QStringLiteral("ANTIBIOTICOS")}));
    // Groups start at index 2, each a name filled to 60 characters and a value to 20. Here 4.5 - 3
    // leaves 1.50.
    EXPECT_EQ(rel.QRMemo1.at(2), CompletaDireita(QStringLiteral("ANALGESICOS"), 60) + CompletaEsquerda(QStringLiteral("1,50"), 20));
    EXPECT_EQ(rel.QRMemo1.at(3), CompletaDireita(QStringLiteral("ANTIBIOTICOS"), 60) + CompletaEsquerda(QStringLiteral("36,00"), 20));
    ASSERT_EQ(rel.QRMemoStatus.size(), 2);
    EXPECT_TRUE(rel.QRMemoStatus.at(0).startsWith(QStringLiteral("CódProd=") + CompletaDireita(QString::number(c.buscopan), 13)
                                                  + QStringLiteral(" Desc.= BUSCOPAN COMPOSTO QtdSaida = ")));

    // a second output, nothing changed: the same figures, costed once more per product
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Still 3 and not 6: the count starts again with each output, as do the group list and the
    // totals.
    EXPECT_EQ(rel.Custos.consultas(), 3);
    EXPECT_EQ(rel.ListaGrupo.size(), 2);
    EXPECT_EQ(rel.xTotalGeralSaida, Decimal::parse(u"48.5").value());

    // company type 3: no medicine and material totals
    c.tipoEmpresa = QStringLiteral("3");
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Holds only because textos keeps the latest output alone; the earlier runs did print this
    // label.
    EXPECT_FALSE(c.saida.textos.contains(QStringLiteral("Total de Medicamento:")));

    // at the last purchase price, with its note
    c.usuario[QStringLiteral("UltEntradaCompra")] = QStringLiteral("S");
    // Dated inside the period. A blend with the earlier cost of 2 would fall below the 2.5
    // expected.
    c.entrada(c.amoxicilina, {2026, 2, 20}, "10", "2,5");
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "CMU").toDouble(), 2.5);
    EXPECT_TRUE(c.saida.textos.join(u' ').contains(QStringLiteral("são de ultima compra")));
}

TEST(TBalancoEstoqueCCC, FiltroOrdemERecusa)
{
    Consumo c;
    c.f->ComboBox1 = 0;
    c.marca("cbantibiotico", true);
    EXPECT_EQ(c.f->LinhaFiltro(), std::optional<QString>(QStringLiteral("WHERE (P.antibiotico='S')")));
    c.f->ComboBox1 = 5;
    // Unticked first, so that the antibiotic condition cannot join the clause expected next.
    c.marca("cbantibiotico", false);
    c.marca("Cb_ConsumoCPS", true);
    EXPECT_EQ(c.f->LinhaFiltro(), std::optional<QString>(QStringLiteral("WHERE B.tiposaida='4' and codigocps>0")));
    c.marca("Cb_ConsumoCPS", false);
    c.f->ComboBox1 = 1;

    // The sub-group enters the order only together with the group: the third case ticks it alone
    // and G2.A_NOME is absent. The product name closes each order.
    const struct {
        bool classe, grupo, sub;
        const char *ordem;
    } ordens[] = {{true, true, true, "ORDER BY C.NOME, G1.A_NOME, G2.A_NOME, P.A_NOME"},
                  {true, true, false, "ORDER BY C.NOME, G1.A_NOME, P.A_NOME"},
                  {true, false, true, "ORDER BY C.NOME, P.A_NOME"},
                  {false, false, false, "ORDER BY P.A_NOME"}};
    for (const auto &o : ordens) {
        // The class box goes first because its click can clear ExibirGrupos; the case's own group
        // value is then written after it.
        c.marca("ExibeClasse", o.classe);
        c.marca("ExibirGrupos", o.grupo);
        c.marca("ExibeSubGrupo", o.sub);
        EXPECT_EQ(c.f->Ordenacao(), QString::fromLatin1(o.ordem));
    }
    // unticking the classes unticks the groups
    c.marca("ExibirGrupos", true);
    // marca writes only the box it is given, so the cleared ExibirGrupos comes from the click
    // handler.
    c.marca("ExibeClasse", false);
    EXPECT_FALSE(c.f->marcada(QStringLiteral("ExibirGrupos")));

    // a product code with letters: refused, focus on it, nothing output
    QStringList focos;
    QObject::connect(c.f.get(), &FiltroRelatorio::focoPedido, [&](const QString &n) { focos << n; });
    c.f->CheckBox4Click(false);
    c.f->w_Codigo = QStringLiteral("7x");
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(c.saida.chamadas.isEmpty());
    EXPECT_EQ(focos, QStringList{QStringLiteral("w_Codigo")});
    EXPECT_EQ(c.ambiente.prompter.texts(), QStringList{QStringLiteral("Favor selecionar um produto")});

    // one product, one stock: the stock's name in the title
    c.f->w_Codigo = QString::number(c.amoxicilina);
    c.f->w_TodosEstoquesClick(false);
    c.f->GrupoUnidadeEstoqueVisivel = true;
    c.f->w_Estoque = 2;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    // The sole entry, since the refused attempt recorded no call; the same form works again once
    // the code is valid.
    EXPECT_EQ(c.saida.chamadas, QStringList{"impressora"});
    EXPECT_EQ(c.f->Relatorio().w_Titulo, QStringLiteral("Relatório de Consumo - ALMOXARIFADO"));
    EXPECT_EQ(c.f->Relatorio().linhas().rowCount(), 1);
    // Of the 19 units issued over all stocks, 4 left stock 2.
    EXPECT_DOUBLE_EQ(c.valor(c.amoxicilina, "SAIDA").toDouble(), 4);
}
