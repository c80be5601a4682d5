/*
 * Prepares an inventory report whose figures come from a database procedure. Both constructors run
 * FormCreate, which adds the ranges, boxes and default hooks; activation then reads the sub-group
 * list, which depends on the group range. PreparaRelatorio checks the choices, collects them in an
 * Escolha, has Consulta turn that into a where text and passes the text to the procedure as a
 * parameter. It also rewrites fixed lines of the report's SQL and fills in the header texts. The
 * report object is kept between runs, so what varies is set again each time.
 */
#include "stockreports/TFiltroDataAvaliacao.h"

#include "stockreports/PedidoProduto.h"
#include "stockreports/TRelInventarioProcedureA.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"

#include <stdexcept>

namespace {

// The column order matters: the "order by" in PreparaRelatorio refers to columns by position,
// where 1 is the class name, 2 the sub-group name and 5 the product name.
const QString Colunas = QStringLiteral(
    "Select classes.nome Grupo, grupo1.a_nome subgrupo, inventario.codigomm, classes.agrupamento, produtos.a_nome, "
    "produtos.ORTESEPROTESE, medidas.nome medida, produtos.codpublico, inventario.saldoanterior, inventario.saida, "
    "inventario.devolucao, inventario.entrada, inventario.custoa, inventario.custoe, inventario.custos, "
    "inventario.custod, inventario.custot, inventario.negativoant, inventario.negativo, produtos.classeabc from ");

} // namespace

TFiltroDataAvaliacao::TFiltroDataAvaliacao(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent)
    : FiltroRelatorio(dados, tabFiltroZelva, nullptr, parent)
{
    FormCreate();
}

TFiltroDataAvaliacao::TFiltroDataAvaliacao(QObject *parent) : FiltroRelatorio(parent)
{
    FormCreate();
}

TFiltroDataAvaliacao::~TFiltroDataAvaliacao() = default;

void TFiltroDataAvaliacao::FormCreate()
{
    Caption = QStringLiteral("Relatório...");
    GrupoUnidadeEstoqueVisivel = true;
    w_OutrasVisivel = true;
    w_ZebraVisivel = false;
    // the header names the first and last cost centre; there is no choice of them here
    adicionaFaixa(FaixaFiltro::Tipo::Custos).visivel = false;
    adicionaFaixa(FaixaFiltro::Tipo::Classe);
    adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    adicionaCaixa(QStringLiteral("w_SubGrupo"), QStringLiteral("cbAgruparGrupo"), QStringLiteral("Agrupar?"), true);
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("cbSoAtivos"), QStringLiteral("Só Ativos"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("cbControlado"), QStringLiteral("Controlado"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("cbAntibiotico"), QStringLiteral("Antibióticos"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("cbCCIH"), QStringLiteral("CCIH"));
    adicionaCaixa(QStringLiteral("w_Outras"), QStringLiteral("CheckBox8"), QStringLiteral("Itens Sem Movimentação"));
    DatasIniciais();
    // The setting is read at each call, so a changed value counts from the next report on. Without
    // a system context or ini file the answer is no.
    Inventario2TodosEstoques = [] {
        const IniFile *ini = ContextoSistema::existe() ? ContextoSistema::atual().IniConfig() : nullptr;
        return ini && ini->readString(QStringLiteral("Inventario"), QStringLiteral("Inventario2TodosEstoques")).trimmed().toUpper() == u"S";
    };
    Acesso = [](const QString &programa, int h, int v, int s, const QString &tipo) {
        return VerificaAcesso(programa, h, v, s, tipo);
    };
}

void TFiltroDataAvaliacao::FormActivate()
{
    FiltroRelatorio::FormActivate();
    // Read after the base has set its presets, because the list depends on the group range.
    leSubGrupos();
    emit alterado();
}

std::vector<ItemLookup> TFiltroDataAvaliacao::subGrupos(bool doGrupoInicial)
{
    Dataset grupos(dados().sgbd().TransZelva());
    grupos.setReadOnly(true);
    const FaixaFiltro *grupo = faixa(FaixaFiltro::Tipo::Grupo);
    bool ok = false;
    // ok stays false both when no group is asked for and when the group key is not a whole number,
    // so either case falls through to the full list.
    const int vinculo = grupo && doGrupoInicial ? grupo->chave1.toInt(&ok) : 0;
    if (ok) {
        grupos.setSelectSql(QStringLiteral("SELECT CODIGOANT, A_NOME FROM GRUPO2 WHERE A_VINCULO = :GRUPO ORDER BY A_NOME"));
        grupos.setParam(QStringLiteral("GRUPO"), vinculo);
    } else {
        grupos.setSelectSql(QStringLiteral("SELECT CODIGOANT, A_NOME FROM GRUPO2 ORDER BY A_NOME"));
    }
    return LeItens(grupos, QStringLiteral("CODIGOANT"), QStringLiteral("A_NOME"));
}

void TFiltroDataAvaliacao::leSubGrupos()
{
    // the chosen group's sub-groups once the group range is narrowed, else all of them
    const FaixaFiltro *grupo = faixa(FaixaFiltro::Tipo::Grupo);
    // Passes true only for a narrowed range.
    m_itensSubGrupo = subGrupos(grupo && !grupo->Todos);
}

void TFiltroDataAvaliacao::w_SubGrupoClick(int indice)
{
    // An index outside the list keeps the earlier choice.
    if (indice >= 0 && indice < int(m_itensSubGrupo.size()))
        w_SubGrupo = m_itensSubGrupo[size_t(indice)].chave.toString();
    emit alterado();
}

void TFiltroDataAvaliacao::TodosSubGrupoClick(bool marcado)
{
    TodosSubGrupo = marcado;
    leSubGrupos();
    if (marcado) {
        // Asks for the first group's sub-groups even when the group range covers all, so the edit
        // shows a sub-group of that group. An empty result leaves w_SubGrupo alone.
        const std::vector<ItemLookup> doGrupo = subGrupos(true);
        if (!doGrupo.empty())
            w_SubGrupo = doGrupo.front().chave.toString();
    }
    emit alterado();
}

bool TFiltroDataAvaliacao::marcada(const QString &caixa) const
{
    const CaixaFiltro *c = this->caixa(caixa);
    return c && c->marcado;
}

// Builds the condition text piece by piece, starting with the class range, which is always
// present. Classes 1 to 5 with groups 10 to 20 give "where (tipo between 1 and 5)" followed by
// "and (grupo between 10 and 20)". The later pieces begin with "and", so the class range has to
// stay first.
QString TFiltroDataAvaliacao::Consulta(const Escolha &e)
{
    QString c = QStringLiteral("where (tipo between ") + QString::number(e.classe1) + QStringLiteral(" and ") + QString::number(e.classe2) + QStringLiteral(") ");
    if (e.porGrupo)
        c += QStringLiteral(" and (grupo between ") + QString::number(e.grupo1) + QStringLiteral(" and ") + QString::number(e.grupo2) + QStringLiteral(")");
    // A product whose ativo is null counts as active.
    if (e.soAtivos)
        c += QStringLiteral(" and ((ativo='S') or (ativo is null))");
    if (e.controlado)
        c += QStringLiteral(" and (produtos.controlado='S')");
    if (e.antibiotico)
        c += QStringLiteral(" and (produtos.antibiotico='S')");
    if (e.ccih)
        c += QStringLiteral(" and (produtos.ccih='S')");
    if (!e.subGrupo.isEmpty()) {
        // the procedure runs this text: the code stays one literal whatever it holds
        QString literal = e.subGrupo;
        // Doubling the quotes keeps a quote inside the literal: A'B becomes 'A''B'.
        literal.replace(u'\'', QStringLiteral("''"));
        c += QStringLiteral(" AND (produtos.SUBGRUPO='") + literal + QStringLiteral("' )");
    }
    return c;
}

TRelInventarioProcedureA &TFiltroDataAvaliacao::Relatorio()
{
    // Made on first use and owned by the filter, so PreparaRelatorio gets the same object on each
    // run.
    if (!m_relatorio) {
        ContextoSistema &ctx = ContextoSistema::atual();
        if (!ctx.sgbd)
            throw std::logic_error("TFiltroDataAvaliacao: no databases");
        m_relatorio = std::make_unique<TRelInventarioProcedureA>(ctx.sgbd->TransZelva(), &dados());
    }
    return *m_relatorio;
}

Report *TFiltroDataAvaliacao::PreparaRelatorio(int Tag, OpcoesSaida &opcoes)
{
    Q_UNUSED(Tag);
    // Tested before anything on the report changes. No return follows recusa, so the code below
    // relies on it not coming back; the focus request therefore has to go out first.
    if (!TodosSubGrupo && w_SubGrupo.trimmed().isEmpty()) {
        emit focoPedido(QStringLiteral("w_SubGrupo"));
        recusa(Prompter::Kind::Information, QStringLiteral("Favor selecionar um sub-grupo de produto"));
    }
    if (Acesso)
        Acesso(QStringLiteral("Inventário do Estoque"), 2, 8, -1, QStringLiteral("T"));

    Escolha e;
    const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
    e.classe1 = InteiroFaixa(classe, true);
    e.classe2 = InteiroFaixa(classe, false);
    const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
    // With all groups chosen, porGrupo stays off and Consulta adds no group condition.
    if (!grupo.Todos) {
        e.porGrupo = true;
        e.grupo1 = InteiroFaixa(grupo, true);
        e.grupo2 = InteiroFaixa(grupo, false);
    }
    e.soAtivos = marcada(QStringLiteral("cbSoAtivos"));
    e.controlado = marcada(QStringLiteral("cbControlado"));
    e.antibiotico = marcada(QStringLiteral("cbAntibiotico"));
    e.ccih = marcada(QStringLiteral("cbCCIH"));
    if (!TodosSubGrupo) {
        // PRODUTOS.SUBGRUPO holds whole numbers: anything else is refused before the procedure
        e.subGrupo = w_SubGrupo.trimmed();
        bool ok = false;
        e.subGrupo.toInt(&ok);
        if (!ok) {
            emit focoPedido(QStringLiteral("w_SubGrupo"));
            recusa(Prompter::Kind::Warning, QStringLiteral("'%1' não é um valor inteiro válido").arg(e.subGrupo));
        }
    }

    TRelInventarioProcedureA &rel = Relatorio();
    // Closed before its SQL and parameters are rewritten.
    rel.Produtos.close();
    const bool agrupar = marcada(QStringLiteral("cbAgruparGrupo"));
    const int estoque = EstoqueEscolhido();
    QStringList &sql = rel.Produtos.selectSql();
    sql[6] = agrupar ? QStringLiteral("order by 1, 2, 5") : QStringLiteral("order by 1, 5");
    // The second procedure is used only when all stocks are ticked and the ini setting allows it;
    // the setting is not read otherwise. Both procedures take the same four parameters.
    sql[0] = w_TodosEstoques && Inventario2TodosEstoques && Inventario2TodosEstoques()
                 ? Colunas + QStringLiteral("inventario2(:inicio, :final, :stok, :CONSULTA) as INVENTARIO ")
                 : Colunas + QStringLiteral("inventario(:inicio, :final, :stok, :CONSULTA) ");
    // Set to empty when unticked, or the condition from an earlier run would remain in the kept
    // report. When ticked, only items with zero entries, exits and returns pass.
    sql[4] = marcada(QStringLiteral("CheckBox8"))
                 ? QStringLiteral(" where (inventario.entrada=0) and (inventario.saida=0) and (inventario.devolucao=0)")
                 : QString();
    rel.Produtos.setParam(QStringLiteral("inicio"), PedidoProduto::texto(w_Data1));
    rel.Produtos.setParam(QStringLiteral("final"), PedidoProduto::texto(w_Data2));
    rel.Produtos.setParam(QStringLiteral("CONSULTA"), Consulta(e));
    rel.Produtos.setParam(QStringLiteral("stok"), estoque);
    rel.w_Resumo = w_Resumo;
    rel.Agrupar = agrupar;

    Dataset &estoques = dados().Estoque();
    if (!estoques.active())
        estoques.open();
    // A stock that is not in the table gives an empty name, and the title then ends after the
    // number and dash.
    const QString nome =
        estoques.locate(QStringLiteral("ESTOQUE"), estoque) ? estoques.fieldByName("A_NOME").asString().trimmed() : QString();
    rel.w_Titulo = QStringLiteral("Posicao Estoque UPC - ") + QString::number(estoque) + QStringLiteral(" - ") + nome;
    rel.title = rel.w_Titulo;
    rel.w_titulo2.clear();
    rel.w_DataInicial = DataCurta(w_Data1);
    rel.w_DataFinal = DataCurta(w_Data2);
    const FaixaFiltro *custo = faixa(FaixaFiltro::Tipo::Custos);
    // These two fields receive the ends of the cost centre range, not of the class range, in spite
    // of their names.
    rel.x_Classe1 = custo ? custo->chaveInicial().toString() : QString();
    rel.x_Classe2 = custo ? custo->chaveFinal().toString() : QString();

    // Memo1 takes a copy, so the parameter lines added below do not end up in the query itself.
    Memo1 = sql;
    Memo1 << QStringLiteral("== Parametros ===============================================");
    for (const char *p : {"inicio", "final", "stok", "CONSULTA"})
        Memo1 << rel.Produtos.params().byName(QString::fromLatin1(p)).value().toString();
    opcoes.arquivoPdf = QStringLiteral("RelInventarioProcedure");
    return &rel;
}
