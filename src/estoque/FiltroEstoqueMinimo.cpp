/*
 * Feeds the minimum-stock filter from which products are picked for purchase, through three lists:
 * reorder point by class, consumption over a period, and reorder point over all classes. All three
 * edit the same two columns of PRODSTOK, the quantity to buy and the mark, so a change made in one
 * appears in another only after that one is read again. Commands write through emLote and grava,
 * which share one prepared query, and then usually reload the list. The active tab decides which
 * list the bulk commands and Marcados work on, while the destination, request or quotation,
 * changes rounding and how far marking reaches.
 */
#include "estoque/FiltroEstoqueMinimo.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Decimal.h"
#include "data/Query.h"

#include <exception>

namespace {

// Used both by the lists when a row is posted and by grava. It sets both columns each time, so
// whoever changes one must also pass the current value of the other.
const QString kGravaMarca = QStringLiteral("update PRODSTOK\n"
                                           "set\n"
                                           "  QUANTOCOMPRAR = :QUANTOCOMPRAR,\n"
                                           "  MARCAPED = :MARCAPED\n"
                                           "where\n"
                                           "  INDICE = :OLD_INDICE");

using Kind = Prompter::Kind;

// Begins with AND, so it must follow an existing WHERE condition. It holds no line break because
// abrePontoPedido replaces the WHERE line as a whole. A row whose balance equals its reorder point
// is included: 10 against 10 qualifies.
const QString kCondicaoPontoPedido = QStringLiteral(
    "AND (PRODSTOK.RESUPRIMENTO<>0) AND (PRODSTOK.RESUPRIMENTO IS NOT NULL) "
    "AND (PRODSTOK.RESUPRIMENTO>=PRODSTOK.SALDO) AND (Produtos.ativo='S')");

const QString kColunasPontoPedido = QStringLiteral(
    "SELECT PRODSTOK.INDICE, PRODSTOK.PRODUTO, PRODUTOS.A_NOME, PRODUTOS.CLASSEABC, PRODSTOK.RESUPRIMENTO,\n"
    "PRODSTOK.SALDO, PRODSTOK.QUANTOCOMPRAR, PRODSTOK.MARCAPED");

// A number as typed in a box: comma or point for decimals.
std::optional<Decimal> numeroDigitado(const QString &texto)
{
    return Decimal::parse(texto);
}

// The formats are tried in order, so "05/03/2024" and "5/3/2024" are both 5 March, day first. Text
// that fits none of them gives an invalid date, which the caller must test.
QDate dataDigitada(const QString &texto)
{
    for (const char *formato : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(texto.trimmed(), QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

FiltroEstoqueMinimo::FiltroEstoqueMinimo(TDados &dados, Destino destino, QObject *parent)
    : QObject(parent), Classes(dados.sgbd().TransZelva(), this), Grupos(dados.sgbd().TransZelva(), this),
      PontoPedido(dados.sgbd().TransZelva(), this), Consumo(dados.sgbd().TransZelva(), this),
      TodasClasses(dados.sgbd().TransZelva(), this), m_dados(dados), m_destino(destino)
{
    for (Dataset *d : {&Classes, &Grupos})
        d->setReadOnly(true);
    // "Comprar" and the mark are edited in the lists themselves; a row posted writes those two
    // columns of its stock row and nothing else, committed at once.
    for (Dataset *d : {&PontoPedido, &Consumo, &TodasClasses}) {
        d->setModifySql(kGravaMarca);
        d->setCommitAfterPost(true);
        // Applied after each opening: every field except the quantity and the mark is locked, so
        // an edit in the list cannot touch a column that the update statement would not save.
        d->afterOpen.add(this, [](Dataset &lista) {
            for (Field *f : lista.fields())
                f->setReadOnly(f->fieldName().compare(u"QUANTOCOMPRAR", Qt::CaseInsensitive) != 0
                               && f->fieldName().compare(u"MARCAPED", Qt::CaseInsensitive) != 0);
        });
    }
    // Consumo is not reloaded after a post, since its rows do not depend on the reorder-point
    // condition. The queued call uses this object as its context and is dropped if the object is
    // destroyed first; the list is a member, so the captured reference lives as long.
    for (Dataset *d : {&PontoPedido, &TodasClasses})
        d->afterPost.add(this, [this](Dataset &lista) {
            // The row may have left the list's condition: read again, after the post has ended.
            QMetaObject::invokeMethod(this, [this, &lista] { reabre(lista); }, Qt::QueuedConnection);
        });
    Classes.setSelectSql(QStringLiteral("select CLASSE, NOME\n"
                                        "from CLASSES where ativo = 'S' or ativo is null\n"
                                        "order by CLASSE"));
    Grupos.setSelectSql(QStringLiteral("SELECT A_GRUPO, A_NOME FROM GRUPO1\nORDER BY A_NOME"));
    // The WHERE clause must stay on a line of its own that starts with "WHERE ", because
    // abrePontoPedido finds it by that prefix when a group is chosen or cleared.
    PontoPedido.setSelectSql(kColunasPontoPedido
                             + QStringLiteral("\nFROM PRODSTOK JOIN PRODUTOS ON PRODUTOS.NUMERO = PRODSTOK.PRODUTO\n"
                                              "WHERE PRODSTOK.STOK=:STOK AND PRODUTOS.TIPO=:CLASSE ")
                             + kCondicaoPontoPedido
                             + QStringLiteral("\nORDER BY PRODUTOS.CLASSEABC, PRODSTOK.PRODUTO"));
    // The left join keeps products whose TIPO has no row in CLASSES; their class name is NULL.
    TodasClasses.setSelectSql(kColunasPontoPedido
                              + QStringLiteral(", CLASSES.NOME AS NOMECLASSE\n"
                                               "FROM PRODSTOK JOIN PRODUTOS ON PRODUTOS.NUMERO = PRODSTOK.PRODUTO\n"
                                               "LEFT JOIN CLASSES ON CLASSES.CLASSE = PRODUTOS.TIPO\n"
                                               "WHERE PRODSTOK.STOK=:STOK ")
                              + kCondicaoPontoPedido + QStringLiteral("\nORDER BY PRODUTOS.A_NOME, CLASSES.NOME"));
    // Rows of the procedure that agree in the first nine columns are merged into one, keeping the
    // largest consumption and the largest suggestion.
    Consumo.setSelectSql(QStringLiteral(
        "SELECT codigomm, produto, abc, consumodia, comprapendente, saldo, indice, marcaped, quantocomprar, "
        "max(consumo) consumo, max(comprar) comprar from COMPRAPRODUTOS(:DATA1, :DATA2,  :STOK,  :TIPO, :MARGEM, "
        ":TIPOSAIDA)\n"
        "GROUP BY 1,2,3,4,5,6,7,8,9\n"
        "ORDER BY 2"));
    Consumo.addCalculatedField(QStringLiteral("ESTOQUEDIA"), FieldType::Integer);
    Consumo.onCalcFields.add(this, [](Dataset &d) {
        d.fieldByName("ESTOQUEDIA")
            .setValue(EstoqueDia(d.fieldByName("SALDO").asDecimal(),
                                 d.fieldByName("CONSUMODIA").asDecimal()));
    });
    // campoProduto recognises this list by its object name, so changing the name here would make
    // Marcados look for the wrong product column.
    Consumo.setObjectName(QStringLiteral("Consumo"));
    QDate inicio, fim;
    PeriodoInicial(QDate::currentDate(), inicio, fim);
    Inicio = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    Final = fim.toString(QStringLiteral("dd/MM/yyyy"));
}

// Covers the three whole months before the current one. From 15 May 2024 the start is 1 February
// and the end 30 April. A day that the earlier month lacks does no harm, since only its year and
// month are used.
void FiltroEstoqueMinimo::PeriodoInicial(const QDate &hoje, QDate &inicio, QDate &fim)
{
    const QDate tres = hoje.addMonths(-3);
    inicio = QDate(tres.year(), tres.month(), 1);
    fim = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
}

qint64 FiltroEstoqueMinimo::EstoqueDia(Decimal saldo, Decimal consumoDia)
{
    // A balance of 45 at 2 a day is 22.5 and shows as 23 days. With no positive daily consumption
    // the result is 0, which also avoids a division by zero.
    return consumoDia > 0 ? (saldo / consumoDia).rounded(0, Decimal::Rounding::HalfAwayFromZero).toInt64() : 0;
}

int FiltroEstoqueMinimo::estoque() const
{
    return m_dados.contexto().EstoqueAtual.toInt();
}

int FiltroEstoqueMinimo::classe() const
{
    // Without a current class row the answer is 0, which then goes to the queries as the class
    // parameter.
    if (!Classes.active() || Classes.isEmpty())
        return 0;
    return Classes.fieldByName("CLASSE").asInteger();
}

Dataset &FiltroEstoqueMinimo::listaAtual()
{
    switch (AbaAtual) {
    case Aba::Consumo: return Consumo;
    case Aba::TodasClasses: return TodasClasses;
    default: return PontoPedido;
    }
}

const char *FiltroEstoqueMinimo::campoProduto(const Dataset &lista)
{
    return lista.objectName() == u"Consumo" ? "CODIGOMM" : "PRODUTO";
}

// Classes is opened before the reorder-point list because that list takes its class from the
// current row there. Calling this again keeps the lookups open and only reloads the list.
void FiltroEstoqueMinimo::Abre()
{
    if (!Classes.active())
        Classes.open();
    if (!Grupos.active())
        Grupos.open();
    abrePontoPedido();
}

void FiltroEstoqueMinimo::abrePontoPedido()
{
    QStringList &sql = PontoPedido.selectSql();
    // The whole line is written anew, not appended to, so the group condition neither piles up
    // over repeated calls nor lingers after LimpaGrupo.
    for (QString &linha : sql)
        if (linha.startsWith(QStringLiteral("WHERE ")))
            linha = QStringLiteral("WHERE PRODSTOK.STOK=:STOK AND PRODUTOS.TIPO=:CLASSE ")
                    + (m_grupo ? QStringLiteral("AND Produtos.GRUPO=:GRUPO ") : QString()) + kCondicaoPontoPedido;
    PontoPedido.close();
    PontoPedido.setParam(QStringLiteral("STOK"), estoque());
    PontoPedido.setParam(QStringLiteral("CLASSE"), classe());
    // GRUPO is set only when the rewritten SQL contains it.
    if (m_grupo)
        PontoPedido.setParam(QStringLiteral("GRUPO"), *m_grupo);
    PontoPedido.open();
}

void FiltroEstoqueMinimo::abreTodas()
{
    TodasClasses.close();
    TodasClasses.setParam(QStringLiteral("STOK"), estoque());
    TodasClasses.open();
}

// The all-classes list does not depend on the class and is left alone. The consumption list is run
// again only while its tab is showing.
void FiltroEstoqueMinimo::MudaClasse()
{
    abrePontoPedido();
    if (AbaAtual == Aba::Consumo)
        Filtrar();
}

void FiltroEstoqueMinimo::EscolheGrupo()
{
    if (!Grupos.active() || Grupos.isEmpty())
        return;
    // The chosen group is kept in m_grupo and stays in force when the class changes, until
    // LimpaGrupo clears it. It narrows the reorder-point list alone.
    m_grupo = Grupos.fieldByName("A_GRUPO").asInteger();
    abrePontoPedido();
}

void FiltroEstoqueMinimo::LimpaGrupo()
{
    m_grupo.reset();
    abrePontoPedido();
}

void FiltroEstoqueMinimo::MostraAba(Aba aba)
{
    AbaAtual = aba;
    // Only this list is read on each visit, which brings in marks made meanwhile in the others.
    if (aba == Aba::TodasClasses)
        abreTodas();
}

// The dates and the margin are checked before the list is closed, relying on recusa not to return,
// so a mistyped value leaves the previous result on screen. The list is then opened, and each
// suggestion is rounded and stored as the quantity to buy.
void FiltroEstoqueMinimo::Filtrar()
{
    const QDate inicio = dataDigitada(Inicio);
    if (!inicio.isValid())
        recusa(Kind::Error, QStringLiteral("'%1' não é uma data válida").arg(Inicio));
    const QDate fim = dataDigitada(Final);
    if (!fim.isValid())
        recusa(Kind::Error, QStringLiteral("'%1' não é uma data válida").arg(Final));
    if (!numeroDigitado(Margem))
        recusa(Kind::Error, QStringLiteral("'%1' não é um número válido").arg(Margem));
    Consumo.close();
    Consumo.setParam(QStringLiteral("DATA1"), QDateTime(inicio, QTime(0, 0)));
    Consumo.setParam(QStringLiteral("DATA2"), QDateTime(fim, QTime(0, 0)));
    Consumo.setParam(QStringLiteral("STOK"), QString::number(estoque()));
    Consumo.setParam(QStringLiteral("TIPO"), classe());
    Consumo.setParam(QStringLiteral("MARGEM"), Margem.trimmed());
    Consumo.setParam(QStringLiteral("TIPOSAIDA"), QStringLiteral("1"));
    Consumo.open();
    bool mudou = false;
    emLote([&] {
        for (Consumo.first(); !Consumo.eof(); Consumo.next()) {
            const Field &q = Consumo.fieldByName("QUANTOCOMPRAR");
            const Decimal sugestao = arredonda(Consumo.fieldByName("COMPRAR").asDecimal());
            // Rows already holding the suggestion are skipped. A NULL quantity is not equal to 0,
            // so a suggestion of 0 is still written over it.
            if (!q.isNull() && q.asDecimal() == sugestao)
                continue;
            // The present mark is written back, because the statement sets both columns.
            grava(Consumo.fieldByName("INDICE").asLargeInt(), QVariant::fromValue(sugestao),
                  Consumo.fieldByName("MARCAPED").asString().trimmed());
            mudou = true;
        }
    });
    // The writes went straight to the table, so the open list still shows the old quantities and
    // must be read again. With nothing written, it is enough to go back from the end to the first
    // row.
    if (mudou) {
        Consumo.close();
        Consumo.open();
    } else {
        Consumo.first();
    }
}

// The quotation's filter sends exact halves to the even neighbour, as purchasing rounds
// everywhere; the request's keeps rounding them away from zero.
Decimal FiltroEstoqueMinimo::arredonda(Decimal valor) const
{
    // A suggestion of 2.5 becomes 3 for a request and 2 for a quotation; 3.5 becomes 4 for both.
    return valor.rounded(0, m_destino == Destino::Requisicao ? Decimal::Rounding::HalfAwayFromZero
                                                             : Decimal::Rounding::HalfEven);
}

// May be called only from a command running inside emLote, since m_gravacao is null at other
// times. An empty mark is stored as NULL, not as blank text.
void FiltroEstoqueMinimo::grava(qint64 indice, const QVariant &quantidade, const QString &marca)
{
    Query &q = *m_gravacao;
    q.setParam(QStringLiteral("QUANTOCOMPRAR"), quantidade);
    q.setParam(QStringLiteral("MARCAPED"), marca.isEmpty() ? QVariant() : QVariant(marca));
    q.setParam(QStringLiteral("OLD_INDICE"), indice);
    q.exec();
}

// The rows one command writes are committed together when it ends (with forced writes a
// commit per row costs a disk flush each); what was written before an error is kept, as it
// would have been row by row.
void FiltroEstoqueMinimo::emLote(const std::function<void()> &comando)
{
    // The lists are all built on the same transaction, so taking it from PontoPedido serves
    // whichever list the command works on.
    Transaction &tr = PontoPedido.transaction();
    Query q(tr);
    q.setSql(kGravaMarca);
    // m_gravacao points to a local query, so it must be cleared before this function ends. Calls
    // cannot be nested: the inner one would clear the pointer while the outer command still needs
    // it.
    m_gravacao = &q;
    std::exception_ptr erro;
    // The error is held back so that the pointer is cleared and the rows already written are
    // committed; it is then passed on to the caller.
    try {
        comando();
    } catch (...) {
        erro = std::current_exception();
    }
    m_gravacao = nullptr;
    // Confirmação própria: a command's marks are kept even when it stops midway, as row by row they were.
    tr.commitRetaining();
    if (erro)
        std::rethrow_exception(erro);
}

void FiltroEstoqueMinimo::reabre(Dataset &lista)
{
    if (!lista.active())
        return;
    // The row's INDICE is remembered across the reload to return to the same place. If the row no
    // longer meets the list's condition, the search finds nothing.
    const QVariant indice = lista.isEmpty() ? QVariant() : lista.fieldByName("INDICE").value();
    lista.close();
    lista.open();
    if (indice.isValid())
        lista.locate(QStringLiteral("INDICE"), indice);
}

void FiltroEstoqueMinimo::PoeComprar(Dataset &lista, const QString &texto)
{
    if (!lista.active() || lista.isEmpty())
        return;
    // The typed quantity is stored as given, without the rounding used for suggestions. The
    // dereference below depends on recusa not returning.
    const auto valor = numeroDigitado(texto);
    if (!valor)
        recusa(Kind::Error, QStringLiteral("'%1' não é um número válido").arg(texto));
    emLote([&] {
        grava(lista.fieldByName("INDICE").asLargeInt(), QVariant::fromValue(*valor),
              lista.fieldByName("MARCAPED").asString().trimmed());
    });
    reabre(lista);
}

void FiltroEstoqueMinimo::PoeMarca(Dataset &lista, bool marcado)
{
    if (!lista.active() || lista.isEmpty())
        return;
    emLote([&] {
        grava(lista.fieldByName("INDICE").asLargeInt(),
              lista.fieldByName("QUANTOCOMPRAR").value(),
              marcado ? QStringLiteral("S") : QStringLiteral("N"));
    });
    reabre(lista);
}

void FiltroEstoqueMinimo::MarcarTodos()
{
    if (AbaAtual == Aba::Consumo) {
        if (!Consumo.active())
            return;
        emLote([&] {
            for (Consumo.first(); !Consumo.eof(); Consumo.next()) {
                const QVariant q = Consumo.fieldByName("QUANTOCOMPRAR").value();
                const bool marcado = Consumo.fieldByName("MARCAPED").asString().trimmed() == u"S";
                const qint64 indice = Consumo.fieldByName("INDICE").asLargeInt();
                // In the consumption list the mark follows the quantity: above 0 it is set,
                // otherwise an existing mark is taken off. Rows with neither are not written.
                if (Convert::toDouble(q) > 0)
                    grava(indice, q, QStringLiteral("S"));
                else if (marcado)
                    grava(indice, q, QStringLiteral("N"));
            }
        });
        reabre(Consumo);
        return;
    }
    if (!PontoPedido.active())
        abrePontoPedido();
    // The reorder-point rows are marked from the all-classes tab as well, so the list may have to
    // be opened first.
    marcaTodas(PontoPedido, QStringLiteral("S"));
    if (AbaAtual != Aba::TodasClasses)
        return;
    // The request's filter ticks only the current class's reorder-point rows: the all-classes
    // list shows the marks of those of its rows once reloaded. The quotation's ticks the
    // all-classes list too.
    if (m_destino == Destino::Cotacao) {
        if (!TodasClasses.active())
            abreTodas();
        marcaTodas(TodasClasses, QStringLiteral("S"));
    } else {
        abreTodas();
    }
}

void FiltroEstoqueMinimo::marcaTodas(Dataset &lista, const QString &marca)
{
    if (!lista.active())
        return;
    emLote([&] {
        // Each row's own quantity is written back with the new mark, so only the mark changes in
        // effect.
        for (lista.first(); !lista.eof(); lista.next())
            grava(lista.fieldByName("INDICE").asLargeInt(),
                  lista.fieldByName("QUANTOCOMPRAR").value(), marca);
    });
    reabre(lista);
}

void FiltroEstoqueMinimo::DesmarcarTodos()
{
    // From the all-classes tab both reorder-point lists are unmarked, whatever the destination. A
    // list that is not open is passed over by marcaTodas.
    QList<Dataset *> listas;
    if (AbaAtual == Aba::Consumo)
        listas = {&Consumo};
    else if (AbaAtual == Aba::TodasClasses)
        listas = {&PontoPedido, &TodasClasses};
    else
        listas = {&PontoPedido};
    for (Dataset *l : listas)
        marcaTodas(*l, QStringLiteral("N"));
}

// Reads the rows of the current tab as they were last loaded, and only a mark of exactly "S"
// counts. The walk moves the list's cursor, which ends on the first row. A closed list gives an
// empty result.
QList<FiltroEstoqueMinimo::LinhaMarcada> FiltroEstoqueMinimo::Marcados()
{
    QList<LinhaMarcada> linhas;
    Dataset &lista = listaAtual();
    if (!lista.active())
        return linhas;
    const QString produto = QLatin1String(campoProduto(lista));
    for (lista.first(); !lista.eof(); lista.next())
        if (lista.fieldByName("MARCAPED").asString().trimmed() == u"S")
            linhas.append({lista.fieldByName(produto).asLargeInt(),
                           lista.fieldByName("QUANTOCOMPRAR").value()});
    lista.first();
    return linhas;
}

void FiltroEstoqueMinimo::Fecha()
{
    for (Dataset *d : {&PontoPedido, &Consumo, &TodasClasses})
        d->close();
    // Classes is closed only for a quotation, so its next Abre reads the classes again; a request
    // keeps them open along with the current row. Grupos stays open in both cases.
    if (m_destino == Destino::Cotacao)
        Classes.close();
}
