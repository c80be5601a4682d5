/*
 * Assembles SQL condition fragments from fixed texts, integer keys and the leading character of
 * the ticked exit types. CondicaoTipos runs first, and its unwrapped result goes into
 * CondicaoWhere, which places it after the product condition or lets it open the clause.
 * CondicaoProduto works alone from the same choices and does not look at the exit types. The
 * functions keep no state between calls apart from the constant list of type names.
 */
#include "stockreports/CondicoesFiltroData.h"

namespace {

// One condition of W with its text when it follows another and when it opens the clause.
void junta(QString &w, const QString &seguinte, const QString &abertura)
{
    // An empty w means no condition has been written, so the text that brings its own "where" is
    // taken. Both texts are passed whole because their spelling can differ beyond that first word.
    w += w.isEmpty() ? abertura : seguinte;
}

} // namespace

const QStringList &ItensTipoSaida()
{
    // CondicaoTipos depends on this layout when the filter's list follows it: the first two
    // entries are recognised by position, and the others by their first character, which is the
    // code compared with tiposaida.
    static const QStringList itens{
        QStringLiteral("Todos"),
        QStringLiteral("Todos Consumos"),
        QStringLiteral("1-Saida"),
        QStringLiteral("2-Emprestimo"),
        QStringLiteral("3-Pag. de Emprestimo"),
        QStringLiteral("4-Transferência"),
        QStringLiteral("5-Fracionado"),
        QStringLiteral("6-Por Perda"),
        QStringLiteral("7-Por Doação"),
        QStringLiteral("8-Por Manipulação"),
        QStringLiteral("9-Ajuste de Estoque"),
        QStringLiteral("0-Por perda de Validade"),
        QStringLiteral("A-Particular Venda"),
        QStringLiteral("B-Consignado"),
        QStringLiteral("C-Troca"),
        QStringLiteral("D-Devolução para Fornecedor"),
        QStringLiteral("E-Transferência Cancelada"),
        QStringLiteral("P-Transf. Entre Projetos"),
        QStringLiteral("Q-Perda por quebra"),
        QStringLiteral("S-Abertura Indevida"),
        QStringLiteral("R-Material Danificado"),
        QStringLiteral("T-Material Contaminado Acidentalmente"),
        QStringLiteral("U-Não conformidade de Mat/Med"),
    };
    return itens;
}

// An empty text and nullopt mean different things: the first is "no restriction", the second "no
// code to search for". The first entry wins over the second, and the second over the individual
// types, whatever else is ticked.
std::optional<QString> CondicaoTipos(const EscolhaCondicao &e, DestinoCondicao destino)
{
    // The bounds check makes a list shorter than two entries count as unticked instead of being
    // read past its end.
    const auto marcado = [&](size_t i) { return i < e.tipos.size() && e.tipos[i].marcado; };
    QString t;
    if (marcado(0)) {
        // no restriction
    } else if (marcado(1)) {
        switch (destino) {
        case DestinoCondicao::ListagemResumida:
            // The longer text also drops the listed types, but only on rows with a positive saida:
            // type '2' with saida 5 goes, type '2' with saida 0 stays, and type '9' goes in either
            // case.
            t = e.balancoCCustoCurvaABC
                    ? QStringLiteral(" (balancoccusto.tiposaida<>'9') and (NOT (balancoccusto.saida>0 and "
                                     "balancoccusto.tiposaida in ('2','4','5','8','A','B','C','D','E')))")
                    : QStringLiteral("(TIPOSAIDA<>'9')");
            break;
        case DestinoCondicao::ListagemSaldoMaximo:
            t = QStringLiteral(" (balancoccusto.tiposaida<>'9' ) ");
            break;
        case DestinoCondicao::ExportaContabil:
            t = QStringLiteral("(TIPOSAIDA<>'9' )");
            break;
        }
    } else {
        QStringList codigos;
        for (const EscolhaCondicao::Tipo &tipo : e.tipos)
            if (tipo.marcado && !tipo.texto.isEmpty())
                codigos << QStringLiteral("'%1'").arg(tipo.texto.at(0));
        // "in ()" is rejected by the database: the run is refused before it gets there
        if (codigos.isEmpty())
            return std::nullopt;
        // Ticking "1-Saida" and "A-Particular Venda" gives balancoccusto.tiposaida in ('1','A').
        t = QStringLiteral("balancoccusto.tiposaida in (") + codigos.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (e.ccih && destino != DestinoCondicao::ExportaContabil)
        t += t.isEmpty() ? QStringLiteral(" (produtos.ccih='S') ") : QStringLiteral(" and (produtos.ccih='S') ");
    return t;
}

// Each step relies on w being empty exactly while no condition has been written. The caller must
// have dealt with a nullopt from CondicaoTipos before it can pass tipos.
QString CondicaoWhere(const EscolhaCondicao &e, DestinoCondicao destino, const QString &tipos)
{
    const bool resumida = destino == DestinoCondicao::ListagemResumida;
    const bool contabil = destino == DestinoCondicao::ExportaContabil;
    QString w;
    if (e.todosProdutos) {
        if (!tipos.isEmpty())
            w = QStringLiteral(" where ") + tipos;
    } else {
        // The product opens the clause, so T has to follow with "and": product 15 with
        // (TIPOSAIDA<>'9') gives "where balancoccusto.codigomm=15 and (TIPOSAIDA<>'9')" in the
        // summary listing.
        w = (resumida ? QStringLiteral("where balancoccusto.codigomm=") : QStringLiteral("where balancoccusto.codigomm ="))
            + QString::number(e.produto);
        if (!tipos.isEmpty())
            w += QStringLiteral(" and ") + tipos;
    }
    if (e.soAtivos) {
        // The export's flag conditions use bare column names, the listings' carry the produtos
        // prefix. A null ativo counts as active in both.
        if (contabil)
            junta(w, QStringLiteral(" and ((ativo = 'S') or (ativo is null))"),
                  QStringLiteral(" where ((ativo = 'S') or (ativo is null))"));
        else
            junta(w,
                  resumida ? QStringLiteral(" and ((produtos.ativo = 'S') or (produtos.ativo is null))")
                           : QStringLiteral(" and ((produtos.ativo='S') or (produtos.ativo is null))"),
                  QStringLiteral(" where ((produtos.ativo='S') or (produtos.ativo is null))"));
    }
    if (e.controlado) {
        if (contabil)
            junta(w, QStringLiteral(" and (controlado = 'S')"), QStringLiteral(" where (controlado = 'S')"));
        else
            junta(w,
                  resumida ? QStringLiteral(" and (produtos.controlado = 'S')")
                           : QStringLiteral(" and (produtos.controlado='S')"),
                  QStringLiteral(" where (produtos.controlado='S')"));
    }
    if (e.antibioticos) {
        if (contabil)
            junta(w, QStringLiteral(" and (antibiotico = 'S')"), QStringLiteral(" where (antibiotico = 'S')"));
        else
            junta(w,
                  resumida ? QStringLiteral(" and (produtos.antibiotico = 'S')")
                           : QStringLiteral(" and (produtos.antibiotico='S')"),
                  QStringLiteral(" where (produtos.antibiotico = 'S')"));
    }
    if (!e.todosGrupos) {
        // BETWEEN includes both ends and needs the lower one first; the two numbers are used in
        // the order given, so groups 3 and 7 cover 3 to 7.
        const QString faixa = QStringLiteral("(produtos.grupo between %1 and %2)").arg(e.grupo1).arg(e.grupo2);
        junta(w, QStringLiteral(" and ") + faixa, QStringLiteral("where ") + faixa);
    }
    // The accounting export ignores this choice, as it does ccih in CondicaoTipos.
    if (e.consumoCPS && !contabil)
        junta(w, resumida ? QStringLiteral(" and codigocps>0 ") : QStringLiteral(" and codigocps > 0 "),
              QStringLiteral(" where codigocps > 0 "));
    return w;
}

// The class range is written whatever the choices are, so it opens the clause and every later
// condition can simply start with "and"; no check for an empty text is needed as in CondicaoWhere.
// Classes 1 to 4 with groups 2 to 5 give a tipo range followed by a grupo range.
QString CondicaoProduto(const EscolhaCondicao &e, LayoutProduto layout)
{
    using L = LayoutProduto;
    const QString t1 = QString::number(e.classe1), t2 = QString::number(e.classe2), g1 = QString::number(e.grupo1), g2 = QString::number(e.grupo2);
    QString c;
    switch (layout) {
    case L::ResumoClasse:
        c = QStringLiteral("WHERE (tipo between ") + t1 + QStringLiteral(" and ") + t2 + QStringLiteral(") ");
        break;
    case L::InventarioSimples:
        c = QStringLiteral("where (tipo between ") + t1 + QStringLiteral(" AND ") + t2 + QStringLiteral(") ");
        break;
    default:
        c = QStringLiteral("where (tipo between ") + t1 + QStringLiteral(" and ") + t2 + QStringLiteral(") ");
        break;
    }
    // Only the ccih condition depends on this, and InventarioSimples is not included, so that
    // layout ignores the ccih choice.
    const bool inventario = layout == L::ResumoClasse || layout == L::InventarioCompleto;

    if (!e.todosGrupos) {
        switch (layout) {
        case L::ControleMedicacoes:
            c += QStringLiteral(" and ( grupo between ") + g1 + QStringLiteral(" and ") + g2 + QLatin1Char(')');
            break;
        case L::InventarioSimples:
            c += QStringLiteral(" AND (grupo between ") + g1 + QStringLiteral(" AND ") + g2 + QLatin1Char(')');
            break;
        default:
            c += QStringLiteral(" and (grupo between ") + g1 + QStringLiteral(" and ") + g2 + QLatin1Char(')');
            break;
        }
    }
    // Every layout accepts a null ativo as active; the cases differ in spelling and table prefix
    // only.
    if (e.soAtivos) {
        switch (layout) {
        case L::ControleMedicacoes:
            c += QStringLiteral(" and ( (produtos.ativo = 'S') or (produtos.ativo is null))");
            break;
        case L::InventarioSimples:
            c += QStringLiteral(" AND ((ativo='S') OR (ativo is null))");
            break;
        case L::RMA:
            c += QStringLiteral(" and ((ativo = 'S') or (ativo is null))");
            break;
        default:
            c += QStringLiteral(" and ((ativo='S') or (ativo is null))");
            break;
        }
    }
    // RMA takes the class, group and active conditions but skips this flag, the antibiotic flag
    // and the product.
    if (e.controlado && layout != L::RMA)
        c += layout == L::ControleMedicacoes ? QStringLiteral(" and ( produtos.controlado = 'S')")
             : layout == L::InventarioSimples ? QStringLiteral(" AND (produtos.controlado='S')")
                                              : QStringLiteral(" and (produtos.controlado='S')");
    if (e.antibioticos && layout != L::RMA)
        c += layout == L::ControleMedicacoes ? QStringLiteral(" and ( produtos.antibiotico = 'S')")
             : layout == L::InventarioSimples ? QStringLiteral(" AND (produtos.antibiotico='S')")
                                              : QStringLiteral(" and (produtos.antibiotico='S')");
    if (e.ccih && inventario)
        c += QStringLiteral(" and (produtos.ccih='S')");
    // A 0 is written directly before the product number, so product 125 appears as 0125, which is
    // still the number 125 in SQL.
    if (!e.todosProdutos && layout != L::RMA) {
        switch (layout) {
        case L::ControleMedicacoes:
            c += QStringLiteral(" and ( produtos.numero = 0") + QString::number(e.produto) + QLatin1Char(')');
            break;
        case L::InventarioSimples:
            c += QStringLiteral(" AND (produtos.numero=0") + QString::number(e.produto) + QLatin1Char(')');
            break;
        case L::LoteValidade:
            c += QStringLiteral(" and (produtos.numero = 0") + QString::number(e.produto) + QLatin1Char(')');
            break;
        default:
            c += QStringLiteral(" and (produtos.numero=0") + QString::number(e.produto) + QLatin1Char(')');
            break;
        }
    }
    // All three movement columns must be zero for a row to pass, and only the RMA layout applies
    // this choice.
    if (e.itensSemMovimentacao && layout == L::RMA)
        c += QStringLiteral(" and (entrada=0) and (saida=0) and (devolucao=0)");
    return c;
}
