// Items in bulk: "Inclusão automática" of a class and group of the running stock, and the page
// "Filtro", whose list of moved products of the ticked classes is imported or printed.

#include "inventory/TCad_Ajuste.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"

namespace {

using Kind = Prompter::Kind;

} // namespace

// Tells whether items may be added in bulk. With no adjustment it answers false in silence; with
// one of another stock it explains why, for example an adjustment of stock 2 while Estoque is 1.
bool TCad_Ajuste::PodeIncluirAutomatico()
{
    const EstadoAjuste e = Estado();
    if (e.numero == 0)
        return false;
    if (e.stok != Estoque) {
        Prompter::current().error(QStringLiteral("O ajuste ") + QString::number(e.numero)
                                  + QStringLiteral(" pertence ao estoque ") + QString::number(e.stok)
                                  + QStringLiteral(" impossível adicionar itens do estoque ") + QString::number(Estoque)
                                  + QStringLiteral(" ."));
        return false;
    }
    return true;
}

int TCad_Ajuste::InclusaoAutomatica(int classe, int grupo, bool negativos)
{
    // Comes before the checks because it saves a header still being written, and the checks must
    // see the adjustment as it stands after that.
    EntraNasLinhas();
    if (!PodeIncluirAutomatico())
        return 0;
    recusa(m_guardas.primeira(ParteDocumento::Linha, AcaoDocumento::Incluir, Estado()));
    // The count that comes back is what was really included, and it serves both the message and
    // the return value.
    const int incluidos = Itens.IncluiDaSelecao(AjusteMostrado(), classe, grupo, negativos);
    Prompter::current().information(QStringLiteral("Foram adicionados ") + QString::number(incluidos)
                                    + QStringLiteral(" itens do estoque ") + QString::number(Estoque)
                                    + QStringLiteral(" ."));
    return incluidos;
}

// ---------------------------------------------------------------- page "Filtro"

QList<qint64> TCad_Ajuste::CodigosDasClasses(const QStringList &entradas, const QList<bool> &marcadas)
{
    QList<qint64> codigos;
    for (int i = 0; i < entradas.size(); ++i) {
        // An entry beyond the end of marcadas counts as not ticked, so a shorter list of marks
        // cannot be read out of range.
        if (i >= marcadas.size() || !marcadas.at(i))
            continue;
        // The code is the entry's text up to its first blank; it reaches the statement only
        // as a bound whole number.
        const QString codigo = entradas.at(i).trimmed().section(u' ', 0, 0);
        // Stays false for text that is no whole number. "12 SOROS" gives "12" and passes; "A12
        // SOROS" gives "A12" and is refused, and so is an empty entry.
        bool ok = false;
        const qint64 n = codigo.toLongLong(&ok);
        if (!ok)
            recusa(Kind::Warning, QStringLiteral("Código de classe inválido: \"%1\"").arg(codigo));
        codigos << n;
    }
    return codigos;
}

TCad_Ajuste::CondicaoFiltro TCad_Ajuste::MontaCondicaoFiltro() const
{
    CondicaoFiltro c;
    const QList<qint64> codigos = CodigosDasClasses(ClassesFiltro, ClassesMarcadas);
    if (codigos.isEmpty()) {
        // With no class ticked an empty in() would not be valid SQL, so the condition asks for
        // type 0 instead of dropping the class test, which would list the products of every class.
        c.texto = QStringLiteral("where (produtos.tipo=0)");
    } else {
        QStringList marcas;
        for (int i = 0; i < codigos.size(); ++i) {
            const QString nome = QStringLiteral("CLASSE%1").arg(i);
            marcas << u':' + nome;
            c.valores.insert(nome, codigos.at(i));
        }
        c.texto = QStringLiteral("where produtos.tipo in(") + marcas.join(u',') + u')';
    }
    if (FiltroAtivo == Escolha::Sim)
        c.texto += QStringLiteral(" and (produtos.ativo='S' or produtos.ativo is null)");
    else if (FiltroAtivo == Escolha::Nao)
        c.texto += QStringLiteral(" and produtos.ativo='N'");
    if (FiltroConsignado == Escolha::Sim)
        c.texto += QStringLiteral(" and produtos.consignado='S'");
    else if (FiltroConsignado == Escolha::Nao)
        c.texto += QStringLiteral(" and (produtos.consignado='N' or produtos.consignado is null)");
    // One movement above zero is enough. The columns belong to prodstok, so a statement that uses
    // this text has to join that table.
    c.texto += QStringLiteral(" and ((prodstok.saida >0) or (prodstok.entrada >0) or (prodstok.devolucao >0))");
    // No condition above mentions it: the value is for the :stok in the join that SelecionaFiltro
    // writes ahead of this text.
    c.valores.insert(QStringLiteral("STOK"), Estoque);
    return c;
}

// Rebuilds the product list from the current ticks and choices. The dataset is closed while its
// statement, parameters and columns are replaced, and opening it at the end brings in the new
// list.
void TCad_Ajuste::SelecionaFiltro()
{
    const CondicaoFiltro c = MontaCondicaoFiltro();
    ProdutosFiltro.close();
    ProdutosFiltro.selectSql() = {
        QStringLiteral("select classes.nome Classe, produtos.numero, produtos.a_nome, prodstok.saldo from produtos"),
        QStringLiteral("inner join prodstok on (produtos.numero = prodstok.produto and prodstok.stok = :stok)"),
        QStringLiteral("inner join classes on (classes.classe = produtos.tipo)"),
        c.texto,
        QStringLiteral("order by classes.nome, produtos.a_nome"),
    };
    // The number of class parameters changes with the ticks, so the values are bound from the map
    // and not by fixed names.
    for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it)
        ProdutosFiltro.setParam(it.key(), it.value());
    struct Coluna {
        const char *campo, *titulo;
        int largura;
    };
    const Coluna colunas[] = {
        {"CLASSE", "Classificação", 28}, {"NUMERO", "Cód", 8}, {"A_NOME", "Produto", 50}, {"SALDO", "Saldo", 10}};
    // This c hides the condition of the same name, which is no longer needed here. The titles are
    // decoded as UTF-8 because "Cód" and "Classificação" have accented letters that Latin-1 would
    // break in two.
    for (const Coluna &c : colunas) {
        Field &f = ProdutosFiltro.addField(QLatin1String(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        f.setDisplayWidth(c.largura);
    }
    ProdutosFiltro.open();
}

// Changes every mark first and runs the query once at the end.
void TCad_Ajuste::MarcaTodas(bool marca)
{
    for (int i = 0; i < ClassesMarcadas.size(); ++i)
        ClassesMarcadas[i] = marca;
    SelecionaFiltro();
}

// Adds the listed products to the adjustment on display and returns how many went in. It returns 0
// when the list was never opened or no adjustment is on display.
int TCad_Ajuste::ImportaFiltro()
{
    EntraNasLinhas();
    if (!ProdutosFiltro.active() || AjusteMostrado() == 0)
        return 0;
    // The numbers are copied out before the first inclusion, so the loop that adds items does not
    // depend on the list's cursor, which goes back to the first row.
    QList<qint64> produtos;
    ProdutosFiltro.first();
    for (; !ProdutosFiltro.eof(); ProdutosFiltro.next())
        produtos << ProdutosFiltro.fieldByName("NUMERO").asLargeInt();
    ProdutosFiltro.first();
    // A product the list on screen already shows is passed over; one it does not show but the
    // adjustment has ends the import at the product check, as a typed one would.
    QSet<qint64> mostrados;
    Dataset &itens = Itens.AjusteItem;
    for (int i = 0; i < itens.recordCount(); ++i)
        mostrados.insert(itens.valueAt(i, itens.fieldByName("CODIGO")).toLongLong());
    int incluidos = 0;
    for (qint64 p : produtos) {
        if (mostrados.contains(p))
            continue;
        // The item enters with a default Decimal as its quantity, since the list has a balance but
        // no count.
        Itens.IncluiItem(p, Decimal());
        // Noting the product at once also passes over a second row of the same product in the
        // list.
        mostrados.insert(p);
        ++incluidos;
    }
    return incluidos;
}
