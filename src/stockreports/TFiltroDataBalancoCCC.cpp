/*
 * Turns the choices of the stock consumption dialog into one report's statement and settings.
 * PreparaRelatorio checks the input, builds the filter and the ordering, writes them into a fresh
 * copy of the report's default lines, copies the display flags and opens the query. The report
 * object is made once and kept, so whatever one output assigns is still there at the next unless
 * it is assigned again. The check boxes are reached by name, and those names tie together the
 * constructor, the click rule, the filter and the ordering.
 */
#include "stockreports/TFiltroDataBalancoCCC.h"

#include "stockreports/TBalancoEstoqueCCC.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"

#include <stdexcept>

TFiltroDataBalancoCCC::TFiltroDataBalancoCCC(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroConsumoCC(dados, tabFiltroZelva, parent)
{
    Caption = QStringLiteral("Consumo");
    const auto cx = [this](const char *grupo, const char *nome, const QString &caption, bool marcado) {
        adicionaCaixa(QString::fromLatin1(grupo), QString::fromLatin1(nome), caption, marcado, true);
    };
    cx("Grupo", "cbCCIH", QStringLiteral("CCIH"), false);
    cx("Grupo", "cbControlado", QStringLiteral("Controlado"), false);
    cx("Grupo", "cbAtivo", QStringLiteral("So Ativos"), false);
    cx("Grupo", "cbantibiotico", QStringLiteral("Antibióticos"), false);
    // ExibeClasse starts marked and the two boxes below it clear; with these marks and no summary,
    // Ordenacao gives "ORDER BY C.NOME, P.A_NOME".
    cx("w_Outras", "ExibeClasse", QStringLiteral("Exibir as Classes"), true);
    cx("w_Outras", "ExibirGrupos", QStringLiteral("Exibir Grupos"), false);
    cx("w_Outras", "ExibeSubGrupo", QStringLiteral("Exibir Sub-grupos"), false);
    w_ZebraVisivel = false;
}

TFiltroDataBalancoCCC::TFiltroDataBalancoCCC(QObject *parent)
    : TFiltroDataBalancoCCC(DadosDoSistema("TFiltroDataBalancoCCC"), ContextoSistema::atual().tabFiltroZelva, parent)
{
}

// Defined here because the header only forward-declares TBalancoEstoqueCCC, and unique_ptr needs
// the complete type to delete it.
TFiltroDataBalancoCCC::~TFiltroDataBalancoCCC() = default;

void TFiltroDataBalancoCCC::FormShow()
{
    IniciaExibicao();
    emit alterado();
}

void TFiltroDataBalancoCCC::FormActivate()
{
    mostra(QStringLiteral("Cb_ConsumoCPS"), true);
    FiltroRelatorio::FormActivate();
}

void TFiltroDataBalancoCCC::CaixaClick(const QString &nome, bool marcado)
{
    FiltroRelatorio::CaixaClick(nome, marcado);
    // Ordenacao uses groups only inside classes, so clearing the classes clears the groups too.
    // The reverse does not happen: marking the classes again leaves the groups clear.
    if (nome == u"ExibeClasse" && !marcado)
        marca(QStringLiteral("ExibirGrupos"), false);
    emit alterado();
}

std::optional<QString> TFiltroDataBalancoCCC::LinhaFiltro()
{
    // No value means a refused code, which PreparaRelatorio answers with no report.
    if (!ValidaCodigoProduto())
        return std::nullopt;
    QStringList c;
    if (!CheckBox4)
        c << condicaoProduto(QStringLiteral("B.codigomm"));
    // Item 1 is a composite choice that no single code can express. It drops type 9 and the rows
    // of the listed types whose saida is positive: type '4' with saida 3 is left out, while type
    // '4' with saida -3 stays. The other items compare one code, and an empty code adds no
    // condition.
    if (ComboBox1 == 1)
        c << QStringLiteral("(B.tiposaida<>'9') and (NOT (B.saida>0 and B.tiposaida in "
                            "('2','4','5','8','A','B','C','D','E')))");
    else if (const QString tipo = CodigoTipoSaida(); !tipo.isEmpty())
        c << QStringLiteral("B.tiposaida='") + tipo + u'\'';
    condicoesProduto(c, QStringLiteral("P."));
    if (const QString g = condicaoGrupo(QStringLiteral("P.")); !g.isEmpty())
        c << g;
    if (marcada(QStringLiteral("Cb_ConsumoCPS")))
        c << QStringLiteral("codigocps>0");
    return junta(c, QStringLiteral("WHERE "));
}

QString TFiltroDataBalancoCCC::Ordenacao() const
{
    // The summary has a fixed order, so it is tested before the boxes and ignores them.
    if (w_Resumo)
        return QStringLiteral("ORDER BY C.nome, G1.a_nome, P.a_nome");
    const bool classes = marcada(QStringLiteral("ExibeClasse")), grupos = marcada(QStringLiteral("ExibirGrupos")),
               subgrupos = marcada(QStringLiteral("ExibeSubGrupo"));
    // The tests run from the most detailed level to the least. A level counts only when those
    // above it are marked: classes and sub-groups without groups give "ORDER BY C.NOME, P.A_NOME",
    // and groups without classes fall through to product order.
    if (grupos && classes && subgrupos)
        return QStringLiteral("ORDER BY C.NOME, G1.A_NOME, G2.A_NOME, P.A_NOME");
    if (grupos && classes)
        return QStringLiteral("ORDER BY C.NOME, G1.A_NOME, P.A_NOME");
    if (classes)
        return QStringLiteral("ORDER BY C.NOME, P.A_NOME");
    return QStringLiteral("ORDER BY P.A_NOME");
}

TBalancoEstoqueCCC &TFiltroDataBalancoCCC::Relatorio()
{
    // Made here and not in the constructor, so the dialog can exist before the databases do;
    // without them the first use throws.
    if (!m_relatorio) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroDataBalancoCCC: no databases");
        m_relatorio = std::make_unique<TBalancoEstoqueCCC>(ctx.sgbd->TransZelva(), &dados());
    }
    return *m_relatorio;
}

Report *TFiltroDataBalancoCCC::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    if (!ValidaProduto())
        return nullptr;
    // Checked before the report is touched, so a refusal leaves the report as the last output set
    // it.
    const std::optional<QString> filtro = LinhaFiltro();
    if (!filtro)
        return nullptr;

    TBalancoEstoqueCCC &rel = Relatorio();
    if (TipoEmpresa)
        rel.TipoEmpresa = TipoEmpresa;
    // The query is closed before its text changes and opened only after every field and flag below
    // is set.
    rel.Produtos.close();
    rel.Lista = !w_Resumo;
    rel.QRLabel2 = LegendaTipoSaida();
    QStringList &sql = rel.Produtos.selectSql();
    // Starting again from the default lines removes the text of an earlier run. Indexes 6 and 8,
    // counted from zero, are the places of the filter and the ordering, so a change to
    // LinhasPadrao must keep them there.
    sql = TBalancoEstoqueCCC::LinhasPadrao;
    sql[6] = *filtro;
    sql[8] = Ordenacao();

    preparaBalanco(rel);
    // a single stock is costed at its own average costs, never at an earlier run's choice
    rel.PrecoUltimaCompra = UltimaCompra(EstoqueEscolhido());
    rel.ExibeClasse = marcada(QStringLiteral("ExibeClasse"));
    rel.ExibirGrupos = marcada(QStringLiteral("ExibirGrupos"));
    rel.ExibeSubGrupo = marcada(QStringLiteral("ExibeSubGrupo"));
    rel.Produtos.open();
    opcoes.arquivoPdf = QStringLiteral("Consumo");
    return &rel;
}
