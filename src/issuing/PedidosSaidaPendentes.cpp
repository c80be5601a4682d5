// Request items left pending when a request was served: their list, serving one of them as an
// exit of its own (which the screen closes at once), and recording one.

#include "issuing/PedidosSaida.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/Documento.h"
#include "documento/UnidadeDeTrabalho.h"

// Lists the request items left pending for the running stock, turns one of them into a saved exit
// with a single line, and records new ones in SAIDAPENDENTE. GravaPendente inserts the rows as not
// served and BitBtn6Click reads them back through FiltroPendente. LancaPendente writes the exit's
// header and then its line from the row under the cursor, and returns the row's index without
// marking it. The caller hands that index to MarcaPendenteDispensado after closing the exit, which
// marks the row and reloads the list.
int PedidosSaida::BitBtn6Click()
{
    const FiltroPendentes &f = FiltroPendente;
    // Tested before the conversion below so that an empty box gets its own message and not the one
    // about an invalid number.
    if (f.porCCusto && f.ccusto.trimmed().isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Necessário escolher centro de custos!"));
    qint64 ccusto = 0, item = 0;
    // Both boxes are typed text: only whole numbers reach the statement.
    const auto numero = [](const QString &t) {
        // " 12 " gives 12; "12a" is refused, and so is an empty item box when its filter is
        // ticked.
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (!ok)
            recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um número válido").arg(t.trimmed()));
        return n;
    };
    if (f.porCCusto)
        ccusto = numero(f.ccusto);
    if (f.porItem)
        item = numero(f.item);

    // The inner joins drop a pending item whose request, or whose request's cost centre, is not
    // found; a missing product only leaves the name empty. CCUSTO is the request's centre and
    // CCUSTOPENDENTE the pending row's own.
    QStringList sql{QStringLiteral(
        "SELECT S.INDICE, S.PEDIDO, S.ITEM, P.A_NOME, S.QTDPEDIDO, PV1.CCUSTO, C.A_NOME AS NOMECCUSTO, S.DATASINC,\n"
        "S.DISPENSADO, S.DATA_DISP, PV1.CODIGOINT, S.TRATAMENTO, S.CCUSTO AS CCUSTOPENDENTE, PV1.TRATAMENTO AS TRATAMENTOPEDIDO\n"
        "FROM SAIDAPENDENTE S JOIN PV1 ON PV1.NUMERO = S.PEDIDO JOIN CCUSTO C ON C.CCUSTO = PV1.CCUSTO\n"
        "LEFT JOIN PRODUTOS P ON P.NUMERO = S.ITEM\n"
        "WHERE S.STOK = :STOK AND S.DATASINC >= :DE AND S.DATASINC < :ATE")};
    // The filter goes by the request's cost centre, even where the pending row carries another.
    if (f.porCCusto)
        sql << QStringLiteral("AND PV1.CCUSTO = :CCUSTO");
    if (f.porItem)
        sql << QStringLiteral("AND S.ITEM = :ITEM");
    // Anything but 'S' counts as not served, null included.
    sql << (f.dispensados ? QStringLiteral("AND S.DISPENSADO = 'S'") : QStringLiteral("AND COALESCE(S.DISPENSADO, '') <> 'S'"));
    sql << QStringLiteral("ORDER BY S.INDICE, S.DATASINC");

    Pendentes.close();
    Pendentes.setTransaction(transZelva());
    Pendentes.setReadOnly(true);
    Pendentes.setSelectSql(sql.join(u'\n'));
    Pendentes.setParam(QStringLiteral("STOK"), Estoque.toInt());
    Pendentes.setParam(QStringLiteral("DE"), f.de.startOfDay());
    Pendentes.setParam(QStringLiteral("ATE"), f.ate.addDays(1).startOfDay());
    if (f.porCCusto)
        Pendentes.setParam(QStringLiteral("CCUSTO"), ccusto);
    if (f.porItem)
        Pendentes.setParam(QStringLiteral("ITEM"), item);
    Pendentes.open();
    return Pendentes.recordCount();
}

qint64 PedidosSaida::LancaPendente()
{
    if (!Pendentes.active() || Pendentes.isEmpty())
        return 0;
    if (!Saida1.active())
        Saida1.open();
    if (!Saida2.active())
        Saida2.open();
    // With "Dispensados" ticked the list holds items already served; this stops one from leaving
    // the stock a second time.
    if (Pendentes.fieldByName("DISPENSADO").asString().trimmed() == u"S")
        recusa(Prompter::Kind::Error, QStringLiteral("Pedido já dispensado!"));
    // The row is copied before the screen's hook and the save run, so the exit no longer depends
    // on where the list's cursor stands.
    const qint64 indice = Pendentes.fieldByName("INDICE").asLargeInt();
    const qint64 produto = Pendentes.fieldByName("ITEM").asLargeInt();
    const QVariant quantidade = Pendentes.fieldByName("QTDPEDIDO").value();
    const qint64 atendimento = Pendentes.fieldByName("CODIGOINT").asLargeInt();
    const QVariant tratamento = Pendentes.fieldByName("TRATAMENTOPEDIDO").value();
    // Rows the database left pending carry no cost centre of their own: the request's serves.
    QVariant ccusto = Pendentes.fieldByName("CCUSTOPENDENTE").value();
    if (Convert::toInt64(ccusto) == 0)
        ccusto = Pendentes.fieldByName("CCUSTO").value();

    if (MostraPaginaSaida)
        MostraPaginaSaida();
    if (Saida1.isEditing())
        Saida1.cancel();
    Saida1.append();
    // The treatment is written only together with an attendance; an item without one gets neither.
    if (atendimento != 0) {
        Saida1.fieldByName("CODIGOINT").setValue(atendimento);
        if (Convert::toInt64(tratamento) != 0)
            Saida1.fieldByName("TRATAMENTO").setValue(tratamento);
    }
    // The line moves the running stock, so the exit is the running stock's too, whatever stock
    // the request named.
    Saida1.fieldByName("STOK").setValue(Estoque);
    Saida1.fieldByName("CCUSTO").setValue(ccusto);
    // The header is saved first, so the line below is added to an exit that already exists.
    m_documento.Gravar();

    Saida2.append();
    Saida2.fieldByName("CODIGOMM").setValue(produto);
    Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
    Saida2.post();
    // The row is still unmarked here: if closing the exit fails, the item stays on the list.
    return indice;
}

void PedidosSaida::MarcaPendenteDispensado(qint64 indice)
{
    Transaction &zelva = transZelva();
    UnidadeDeTrabalho unidade(zelva);
    Query q(zelva);
    q.setSql(QStringLiteral("UPDATE SAIDAPENDENTE SET DISPENSADO = 'S', DATA_DISP = :AGORA WHERE INDICE = :INDICE"));
    q.setParam(QStringLiteral("AGORA"), agora());
    q.setParam(QStringLiteral("INDICE"), indice);
    q.exec();
    // Confirmed before the reload, which must already see the mark; under the default filter the
    // item then leaves the list.
    unidade.confirma();
    BitBtn6Click();
}

// A request item left pending on the exit shown (the pending items tab lists it).
void PedidosSaida::GravaPendente(qint64 produto, qint64 pedido, const Decimal &quantidade)
{
    // Running on the header's own transaction ties the pending row to the exit's uncommitted
    // changes: both are kept or both undone.
    Query pend(Saida1.transaction());
    pend.setSql(QStringLiteral(
        "INSERT INTO SAIDAPENDENTE (INDICE, ITEM, PEDIDO, USUARIO, DISPENSADO, QTDPEDIDO, TRATAMENTO, STOK, CCUSTO,\n"
        "USER1, DATAUSER1, IP, VERSAO)\n"
        "VALUES (0, :ITEM, :PEDIDO, :USUARIO, 'N', :QTD, :TRATAMENTO, :STOK, :CCUSTO, :USUARIO, :AGORA, :IP, :VERSAO)"));
    pend.setParam(QStringLiteral("ITEM"), produto);
    pend.setParam(QStringLiteral("PEDIDO"), pedido);
    pend.setParam(QStringLiteral("USUARIO"), usuario());
    pend.setParam(QStringLiteral("QTD"), QVariant::fromValue(quantidade));
    // Treatment and cost centre come from the header, so Saida1 must stand on the exit being
    // served, already filled. LancaPendente later prefers this cost centre to the request's.
    pend.setParam(QStringLiteral("TRATAMENTO"), Saida1.fieldByName("TRATAMENTO").value());
    pend.setParam(QStringLiteral("STOK"), Estoque.toInt());
    pend.setParam(QStringLiteral("CCUSTO"), Saida1.fieldByName("CCUSTO").value());
    pend.setParam(QStringLiteral("AGORA"), agora());
    pend.setParam(QStringLiteral("IP"), m_ctx.IPMaquina);
    pend.setParam(QStringLiteral("VERSAO"), m_ctx.VersaoSistema);
    pend.exec();
}
