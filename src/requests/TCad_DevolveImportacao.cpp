// Taking a return request into a new return note: the list of the requests addressed to the
// running stock, and the import of one of them (header, products, kits) through the note's own
// rules, then the request marked delivered.

#include "requests/TCad_Devolve.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <vector>

namespace {

using Kind = Prompter::Kind;

} // namespace

// The statement has a :CCUSTO parameter only when comCentroCusto is true, so whoever binds the
// parameters must use the same condition. A request with a null ESTOQUE is listed for whatever
// stock is running.
QString TCad_Devolve::SqlListaPedidos(bool comCentroCusto)
{
    // BAIXADO is the IMPRESSO of a note that names the request in PEDIDO, and is null while no
    // note does, so one column tells a request not yet taken from one whose note is open or
    // closed.
    QString sql = QStringLiteral(
        "SELECT SolDev1.NUMERO, SolDev1.DATA, SolDev1.HORA, SolDev1.CCUSTO, CCusto.A_NOME AS NOMECCUSTO,\n"
        "SolDev1.CODIGOINT, SolDev1.IMPRESSO, SolDev1.ESTOQUE,\n"
        "(SELECT FIRST 1 D.IMPRESSO FROM DEV1 D WHERE D.PEDIDO = SolDev1.NUMERO) AS BAIXADO\n"
        "FROM SOLDEV1 SolDev1 LEFT JOIN CCUSTO CCusto ON CCusto.CCUSTO = SolDev1.CCUSTO\n"
        "WHERE SolDev1.DATA BETWEEN :INICIO AND :FIM\n"
        "AND (SolDev1.ESTOQUE IS NULL OR SolDev1.ESTOQUE = :ESTOQUE)");
    if (comCentroCusto)
        sql += QStringLiteral(" and SolDev1.ccusto = :CCUSTO");
    return sql + QStringLiteral("\nORDER BY SolDev1.DATA, SolDev1.HORA");
}

void TCad_Devolve::AbreListaPedidos(Dataset &lista, const QDate &inicio, const QDate &fim, std::optional<int> ccusto)
{
    lista.close();
    lista.setSelectSql(SqlListaPedidos(ccusto.has_value()));
    // The window opens at midnight of the day before inicio and closes at the last second of fim:
    // asking for 10 to 12 March lists requests dated from 9 March 00:00:00 to 12 March 23:59:59.
    lista.setParam(QStringLiteral("INICIO"), QDateTime(inicio.addDays(-1), QTime(0, 0)));
    lista.setParam(QStringLiteral("FIM"), QDateTime(fim, QTime(23, 59, 59)));
    lista.setParam(QStringLiteral("ESTOQUE"), Estoque.toInt());
    if (ccusto)
        lista.setParam(QStringLiteral("CCUSTO"), *ccusto);
    lista.open();
}

// Blank text does nothing. Text that is not a whole number, or is negative, warns and aborts,
// while "0" passes here and is dropped without a message by ImportaPedido.
void TCad_Devolve::ImportaPedidoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const qint64 pedido = t.toLongLong(&ok);
    if (!ok || pedido < 0) {
        Prompter::current().warning(QStringLiteral("Pedido não Cadastrado"));
        throw SilentAbort();
    }
    ImportaPedido(pedido);
}

// Works only on a note still being inserted. The request is checked before any field of the note
// is set, then the header is saved, then the lines go in, and the request is stamped last.
void TCad_Devolve::ImportaPedido(qint64 pedido)
{
    if (pedido == 0 || DEV1.state() != Dataset::State::Insert)
        return;
    {
        // A request goes into one note only. When several notes already name it, the refusal
        // quotes the lowest number.
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM DEV1 WHERE PEDIDO = :P ORDER BY NUMERO"));
        q.setParam(QStringLiteral("P"), pedido);
        const QVariant nota = q.singleValue();
        if (!nota.isNull())
            recusa(Kind::Warning, QStringLiteral("Pedido já Registrado conf. Nota de Devolução nº ") + nota.toString());
    }
    Query s(transZelva());
    s.setSql(QStringLiteral("SELECT NUMERO, CCUSTO, TRATAMENTO, CODIGOINT, DATAENTREGA, CODIGO, ESTOQUE, MOTIVO "
                            "FROM SOLDEV1 WHERE NUMERO = :P"));
    s.setParam(QStringLiteral("P"), pedido);
    s.open();
    if (s.eof())
        recusa(Kind::Warning, QStringLiteral("Pedido não Cadastrado"));
    // The indexes follow the column order of the SELECT above, so a column added in the middle
    // shifts them. The values are copied out before the query closes.
    const QVariant ccusto = s.value(1);
    const int tratamento = Convert::toInt(s.value(2));
    const qint64 atendimento = Convert::toInt64(s.value(3));
    const QString estoquePedido = Convert::toString(s.value(6)).trimmed();
    const QVariant motivo = s.value(7);
    s.close();
    // With the parameter at "S" the request's stock must match the running one as text, and it is
    // then written to STOK. With another value the stocks are not compared and STOK is not set
    // here.
    const bool checaEstoque = LeParametroEmpresa(QStringLiteral("ChecarStokDevolucao")).trimmed() == u"S";
    if (checaEstoque && estoquePedido != Estoque)
        recusa(Kind::Error, QStringLiteral("Atenção a Solicitação de Devolução foi feita pra o estoque ") + estoquePedido
                                + QStringLiteral(". O sistema esta aberto para o estoque ") + Estoque
                                + QStringLiteral("."));

    DEV1.fieldByName("PEDIDO").setValue(pedido);
    DEV1.fieldByName("CCUSTO").setValue(ccusto);
    // Set before CODIGOINT, with TRATAMENTO written after it, so the request's treatment is what
    // stands whatever assigning the attendance does. An attendance of 0 leaves CODIGOINT
    // untouched.
    TratamentoDoPedido = tratamento;
    if (atendimento != 0)
        DEV1.fieldByName("CODIGOINT").setValue(atendimento);
    DEV1.fieldByName("TRATAMENTO").setValue(tratamento);
    DEV1.fieldByName("MOTIVO").setValue(motivo);
    DEV1.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
    if (checaEstoque)
        DEV1.fieldByName("STOK").setValue(estoquePedido);
    // The header must be saved before the lines, because the guard on including a line refuses
    // while DEV1 is being edited.
    Gravar();

    struct Item {
        qint64 produto = 0;
        Decimal quantidade;
        QString lote;
        QDate validade;
    };
    std::vector<Item> produtos;
    {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT CODIGO, QUANTIDADE, LOTE, VALIDADE FROM SOLDEV2 WHERE NUMERO = :P ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("P"), pedido);
        for (q.open(); !q.eof(); q.next())
            produtos.push_back({Convert::toInt64(q.value(0)), Convert::toDecimal(q.value(1)),
                                Convert::toString(q.value(2)).trimmed(), q.value(3).toDateTime().date()});
    }
    std::vector<Item> kits;
    {
        Query k(transZelva());
        k.setSql(QStringLiteral("SELECT KIT, QUANTIDADE FROM SOLDEV3 WHERE NUMERO = :P ORDER BY SEQUENCIA"));
        k.setParam(QStringLiteral("P"), pedido);
        // The kits are read to the end before ItensDeKit is asked for their contents. Each item is
        // multiplied by the number of kits: 2 units in a kit returned 3 times give 6. A product
        // found in two kits, or also requested alone, stays as separate entries.
        std::vector<std::pair<qint64, Decimal>> lidos;
        for (k.open(); !k.eof(); k.next())
            lidos.emplace_back(Convert::toInt64(k.value(0)), Convert::toDecimal(k.value(1)));
        for (const auto &[kit, vezes] : lidos)
            for (const ItemDeKit &item : ItensDeKit(transFatura(), int(kit)))
                kits.push_back({item.produto, item.quantidade * vezes, {}, {}});
    }

    if (xcodigodebarra == u"1") {
        auto prompts = [this](const std::vector<Item> &itens) {
            for (const Item &i : itens) {
                Query n(transZelva());
                n.setSql(QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"));
                n.setParam(QStringLiteral("P"), i.produto);
                const QString nome = Convert::toString(n.singleValue()).trimmed();
                const int total = int(i.quantidade.toInt64());
                // One reader prompt for each unit, so a quantity of 3 shows the name with 1/3, 2/3
                // and 3/3. A total below 1 shows none.
                for (int u = 1; u <= total; ++u)
                    ExibeLeitor(nome + u' ' + QString::number(u) + u'/' + QString::number(total));
            }
        };
        prompts(produtos);
        prompts(kits);
    } else {
        // Requested products keep the lot and expiry date of the request, while products that come
        // from a kit have neither.
        for (const Item &i : produtos)
            IncluiLinha(i.produto, i.quantidade, {}, i.lote, i.validade);
        for (const Item &i : kits)
            IncluiLinha(i.produto, i.quantidade);
    }

    AtualizaAtendimento();
    // The delivery stamp comes last, in its own unit of work: an exception in the steps above
    // skips it, and the request is not marked delivered.
    UnidadeDeTrabalho unidade(transZelva());
    Query e(transZelva());
    e.setSql(QStringLiteral("UPDATE SOLDEV1 SET DATAENTREGA = :D WHERE NUMERO = :P"));
    e.setParam(QStringLiteral("D"), AgoraAoSegundo());
    e.setParam(QStringLiteral("P"), pedido);
    e.exec();
    unidade.confirma();
}

// Only the SQL is set here: the caller still has to bind :N on both datasets and open them. The
// left join keeps a requested product that is absent from PRODUTOS, with a null name.
void TCad_Devolve::PreparaItensPedido(Dataset &produtos, Dataset &kits)
{
    produtos.setSelectSql(
        QStringLiteral("SELECT S.CODIGO, P.A_NOME, S.QUANTIDADE FROM SOLDEV2 S\n"
                       "LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGO WHERE S.NUMERO = :N ORDER BY P.A_NOME"));
    kits.setSelectSql(
        QStringLiteral("SELECT KIT, NOMEKIT, QUANTIDADE FROM SOLDEV3 WHERE NUMERO = :N ORDER BY SEQUENCIA"));
}

std::vector<ItemLista> TCad_Devolve::CentrosCustoListaPedidos() const
{
    return LeListaCodigos(transZelva(), QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
}
