// The audit stock position: the quantity and marks of each product over a fixture of opening
// balances and movements, the legend only when a mark is listed, the stock and the access
// right, and class boxes that are no numbers refused before any statement runs.

#include "inventory/AmbienteInventario.h"
#include "inventory/TFiltroRelAuditoria.h"
#include "inventory/TRelInventarioAuditoria.h"

#include "base/SilentAbort.h"
#include "core/TTabFiltroZelva.h"
#include "data/Decimal.h"
#include "data/FieldType.h"

namespace {

// Each test books movements through the base class, runs the report with BotaoSaidaClick and then
// looks at it twice: linhas() reads the figures from the report's own query, and relatorios holds
// the documents that were laid out. The filter is narrowed to one class and to March 2024, so
// movements in February form the opening balance.
class TRelInventarioAuditoriaTest : public AmbienteInventario {
protected:
    void SetUp() override
    {
        // The base must be set up first: a.sgbd and a.dados are dereferenced just below.
        AmbienteInventario::SetUp();
        zelva = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        filtro = std::make_unique<TFiltroRelAuditoria>(*a.dados, zelva.get());
        // The answer depends on direito at the moment of the call, so a test can take the right
        // away later and call FormShow again.
        filtro->Acesso = [this](const QString &d) { return d == u"Imprimir todos os Inventários" && direito; };
        filtro->setSaida(&relatorios);
        filtro->FormShow();
        filtro->FormActivate();
        // The choices are written after both form events, so they are the last values set before a
        // test runs the report.
        filtro->w_Data1 = QDate(2024, 3, 1);
        filtro->w_Data2 = QDate(2024, 3, 31);
        filtro->w_Estoque = Estoque;
        // Only the test's class.
        FaixaFiltro &c = *filtro->faixa(FaixaFiltro::Tipo::Classe);
        c.TodosClick(false);
        c.SaiCodigo1(QString::number(classe));
        c.SaiCodigo2(QString::number(classe));
    }
    void TearDown() override
    {
        // The filter goes first because it holds a raw pointer to zelva and the address of
        // relatorios. Left to the destructors, relatorios would die before it, being declared
        // later.
        filtro.reset();
        zelva.reset();
    }

    // Figures are kept as decimal text, so a test compares them exactly, without a floating-point
    // tolerance.
    struct Linha {
        QString quant, custo, valor, marca;
    };
    // The report's rows by product name.
    QMap<QString, Linha> linhas()
    {
        // Reopening runs the query again as the last BotaoSaidaClick left it, so the rows show the
        // database as it is now and not as it was when the document was printed.
        Dataset &q = filtro->relatorio()->Query1;
        q.close();
        q.open();
        QMap<QString, Linha> m;
        // Names are trimmed so that they match the literals in the tests. They are the map's keys,
        // so two rows of the same name would end as one.
        for (q.first(); !q.eof(); q.next())
            m.insert(q.fieldByName("A_NOME").asString().trimmed(),
                     {Convert::toDecimal(q.fieldByName("QUANTSALDO").value()).toString(),
                      Convert::toDecimal(q.fieldByName("CUSTOTCALC").value()).toString(),
                      Convert::toDecimal(q.fieldByName("SALDOTOTAL").value()).toString(),
                      q.fieldByName("STATUSPRODUTOS").asString()});
        q.close();
        return m;
    }
    QString textoPdf(const ReportDocument &doc)
    {
        // The counter gives each capture in a test its own name: auditoria-1, then auditoria-2.
        return textoDoPdf(doc, QStringLiteral("auditoria-%1").arg(++m_capturas));
    }

    std::unique_ptr<TTabFiltroZelva> zelva;
    std::unique_ptr<TFiltroRelAuditoria> filtro;
    SaidaGravada relatorios;
    int m_capturas = 0;
    bool direito = true;
};

TEST_F(TRelInventarioAuditoriaTest, QuantidadesEMarcasPorProduto)
{
    // The report starts on 1 March, so a balance that dips in February is negative before the
    // period and one that dips from 5 March on is negative within it.
    const QDate fev(2024, 2, 1), mar(2024, 3, 5);
    const int normal = produto(QStringLiteral("NORMAL"));
    // 10 in and 3 out leave 7, worth 14 at a cost of 2, and the balance is at no time below zero.
    entrada(normal, fev, 10, 2);
    saida(normal, mar, 3);
    const int antes = produto(QStringLiteral("NEGATIVO ANTES"));
    // The balance is -5 from 1 February until the entry on the 10th lifts it to 5, all before the
    // period: mark "*".
    saida(antes, fev, 5);
    entrada(antes, fev.addDays(9), 10, 2);
    const int durante = produto(QStringLiteral("NEGATIVO DURANTE"));
    // Opens at 5, falls to -3 on 5 March and recovers to 7 on the 10th: mark "**".
    entrada(durante, fev, 5, 2);
    saida(durante, mar, 8);
    entrada(durante, mar.addDays(5), 10, 2);
    const int ambos = produto(QStringLiteral("NEGATIVO AMBOS"));
    // Falls to -2 in February and is back at 0 before March, then falls to -3 and ends at 2. Both
    // dips together give "#" in place of the other marks.
    saida(ambos, fev, 2);
    entrada(ambos, fev.addDays(9), 2, 2);
    saida(ambos, mar, 3);
    entrada(ambos, mar.addDays(5), 5, 2);
    // Opening 5, entries 10, returns 1, exits 20.
    const int falta = produto(QStringLiteral("FALTA NO FIM"));
    // 5 + 10 - 20 + 1 = -4. It is still negative at the end, and carries the same "**" as a dip
    // that recovered.
    entrada(falta, fev, 5, 2);
    entrada(falta, mar, 10, 2);
    saida(falta, mar.addDays(1), 20);
    devolucao(falta, mar.addDays(2), 1);

    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(relatorios.documentos.size(), 1u);

    struct Caso {
        const char *nome;
        const char *quant, *valor, *marca;
    };
    const Caso casos[] = {
        {"NORMAL", "7", "14", ""},
        {"NEGATIVO ANTES", "5", "10", "*"},
        {"NEGATIVO DURANTE", "7", "14", "**"},
        {"NEGATIVO AMBOS", "2", "4", "#"},
        {"FALTA NO FIM", "-4", "-8", "**"},
    };
    const QMap<QString, Linha> m = linhas();
    ASSERT_EQ(m.size(), 5);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Linha l = m.value(QLatin1String(c.nome));
        EXPECT_EQ(l.quant, QLatin1String(c.quant));
        EXPECT_EQ(l.valor, QLatin1String(c.valor));
        EXPECT_EQ(l.marca, QLatin1String(c.marca));
    }

    // The negative quantity prints red; the legend and the total follow the rows.
    const ReportDocument &doc = relatorios.documentos.front();
    const ReportItem *menos4 = doc.pages.front().findText(QStringLiteral("-4"));
    ASSERT_NE(menos4, nullptr);
    EXPECT_EQ(menos4->color, QColor(Qt::red));
    EXPECT_EQ(doc.pages.front().findText(QStringLiteral("7"))->color, QColor(Qt::black));
    const QString texto = textoPdf(doc);
    // The total is the sum of the values, 14 + 10 + 14 + 4 - 8 = 34, printed with three decimals
    // and a comma.
    for (const char *t : {"Auditoria de Estoque", "ESTOQUE DA AUDITORIA", "Tipo de Produto:", "Legenda:",
                          "Produto ficou com saldo negativo antes da data inicial", "Total Geral:", "34,000"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // Ordered by quantity, largest first.
    EXPECT_LT(texto.indexOf(QStringLiteral("NORMAL")), texto.indexOf(QStringLiteral("NEGATIVO AMBOS")));
    // The names compared have 7, 2 and -4. NEGATIVO DURANTE ties with NORMAL at 7, so no order
    // between those two is expected.
    EXPECT_LT(texto.indexOf(QStringLiteral("NEGATIVO AMBOS")), texto.indexOf(QStringLiteral("FALTA NO FIM")));

    // A group range that keeps only unmarked products prints no legend.
    const int outroGrupo = le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'OUTRO', :T) "
                                             "RETURNING A_GRUPO"),
                              {{QStringLiteral("T"), classe}})
                               .toInt();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET GRUPO = :G WHERE NUMERO = :P"), {{"G", outroGrupo}, {"P", normal}});
    FaixaFiltro &g = *filtro->faixa(FaixaFiltro::Tipo::Grupo);
    g.TodosClick(false);
    g.SaiCodigo1(QString::number(outroGrupo));
    g.SaiCodigo2(QString::number(outroGrupo));
    filtro->w_Ordem = 2;
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(relatorios.documentos.size(), 2u);
    const QString soNormal = textoPdf(relatorios.documentos.back());
    EXPECT_TRUE(soNormal.contains(QStringLiteral("NORMAL")));
    EXPECT_FALSE(soNormal.contains(QStringLiteral("NEGATIVO")));
    EXPECT_FALSE(soNormal.contains(QStringLiteral("Legenda:")));
}

TEST_F(TRelInventarioAuditoriaTest, EstoqueTodosEDireito)
{
    const int p = produto(QStringLiteral("GAZE"));
    entrada(p, QDate(2024, 2, 1), 10, 1);
    // The 4 units go to stock 1 and the 10 above to Estoque, so 14 means that both stocks were
    // added up and 10 that only Estoque was read.
    entrada(p, QDate(2024, 2, 1), 4, 1, 1);

    // "Todos os Estoques?" sends 0 and titles the report "Geral".
    filtro->w_TodosEstoquesClick(true);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(linhas().value(QStringLiteral("GAZE")).quant, QStringLiteral("14"));
    EXPECT_TRUE(relatorios.documentos.back().pages.front().texts().contains(QStringLiteral("Auditoria de Estoque Geral")));

    // Without the right the stock cannot be chosen: this copy's stock is reported.
    filtro->w_TodosEstoquesClick(false);
    direito = false;
    // Showing the form again makes it ask for the right with the new answer.
    filtro->FormShow();
    EXPECT_FALSE(filtro->GrupoUnidadeEstoqueVisivel);
    // Stock 1 would give 4 if this choice counted; the 10 expected below shows that it is
    // overridden.
    filtro->w_Estoque = 1;
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(linhas().value(QStringLiteral("GAZE")).quant, QStringLiteral("10"));
    EXPECT_TRUE(relatorios.documentos.back().pages.front().texts().contains(
        QStringLiteral("Auditoria de Estoque %1 - ESTOQUE DA AUDITORIA").arg(Estoque)));
}

TEST_F(TRelInventarioAuditoriaTest, CodigoQueNaoENumeroERecusadoSemErroDeBanco)
{
    produto(QStringLiteral("GAZE"));
    struct Caso {
        FaixaFiltro::Tipo tipo;
        QString texto;
    };
    // A number with something after it, a text that would widen the condition if it were joined to
    // the SQL, and an empty box, which is refused and not taken as "no limit".
    for (const Caso &c : {Caso{FaixaFiltro::Tipo::Classe, QStringLiteral("3;")},
                          Caso{FaixaFiltro::Tipo::Classe, QStringLiteral("1) OR (1=1")},
                          Caso{FaixaFiltro::Tipo::Grupo, QStringLiteral("")}}) {
        SCOPED_TRACE(c.texto.toStdString());
        FaixaFiltro &f = *filtro->faixa(c.tipo);
        f.TodosClick(false);
        f.SaiCodigo1(c.texto);
        // Cleared for each case, so the single message expected belongs to this run.
        a.prompter.shown.clear();
        EXPECT_THROW(filtro->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("não é um número inteiro")))
            << a.prompter.shown.front().text.toStdString();
        EXPECT_TRUE(relatorios.documentos.empty());
        // The valid code goes back in, so the next case can be refused only for its own text.
        f.SaiCodigo1(QString::number(c.tipo == FaixaFiltro::Tipo::Classe ? classe : grupo));
    }
}

TEST(TRelInventarioAuditoria, CondicaoEMarcas)
{
    // The text is compared to the last space: the class part ends in one and the group part begins
    // with one, hence the two spaces in the second result. Without a pair there is no group part.
    EXPECT_EQ(TRelInventarioAuditoria::Condicao(1, 3, std::nullopt), QStringLiteral("WHERE (TIPO between 1 AND 3) "));
    EXPECT_EQ(TRelInventarioAuditoria::Condicao(1, 3, std::make_pair(2, 9)),
              QStringLiteral("WHERE (TIPO between 1 AND 3)  and (grupo between 2 and 9)"));
}

} // namespace
