// The exit screen's list of ward requests waiting for this stock: its filters, the automatic
// refresh that warns of new requests, and serving the request under the cursor.

#include "issuing/PedidosSaida.h"

#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QTimer>

// Lists the ward requests that no exit has claimed, reloads them on a timer and serves the one
// under the cursor. instalaListaPedido gives the datasets their calculated fields and links;
// AbreListaPedido rebuilds the statement from FiltroPedido at each opening, and the item and kit
// datasets follow the list's cursor as details. The timer tick reopens the list by the same path
// and compares row counts. A double click either hides a request whose patient has a discharge
// reason, or appends an exit carrying the request number and hands it to w_PedidoExit.
QString PedidosSaida::MotivoAlta(const QString &motivo)
{
    // The position is the code, so the order must stay: "3" gives nomes.at(2), "Transferência",
    // while "0", "8" or plain text gives an empty string. DBGrid3DblClick takes an empty caption
    // to mean the patient was not discharged.
    static const QStringList nomes{QStringLiteral("Alta"),      QStringLiteral("Óbito"),    QStringLiteral("Transferência"),
                                   QStringLiteral("Evasão"),    QStringLiteral("Suspensas"), QStringLiteral("A pedido"),
                                   QStringLiteral("Internação")};
    bool ok = false;
    const int n = motivo.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= nomes.size() ? nomes.at(n - 1) : QString();
}

void PedidosSaida::instalaListaPedido()
{
    ListaPedido.setObjectName(QStringLiteral("ListaPedido"));
    ListaPedido.setReadOnly(true);
    ListaPedido.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    ListaPedido.addCalculatedField(QStringLiteral("USUARIO"), FieldType::String, 60);
    ListaPedido.addCalculatedField(QStringLiteral("PACIENTE"), FieldType::String, 60);
    ListaPedido.addCalculatedField(QStringLiteral("MOTIVOALTA"), FieldType::String, 20);
    // Runs for each row calculated, with one query for the user and one more when the request
    // names an attendance.
    ListaPedido.onCalcFields.add(this, [this](Dataset &d) {
        const qint64 autor = d.fieldByName("A_CODIGO1").asLargeInt();
        // The user in A_CODIGO1 goes before the one in CODIGO, which counts only when the first is
        // 0.
        const qint64 usuario = autor != 0 ? autor : d.fieldByName("CODIGO").asLargeInt();
        Query u(transFatura());
        u.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :C"));
        u.setParam(QStringLiteral("C"), usuario);
        d.fieldByName("USUARIO").setValue(Convert::toString(u.singleValue()).trimmed());
        const qint64 atendimento = d.fieldByName("CODIGOINT").asLargeInt();
        // Without an attendance PACIENTE and MOTIVOALTA are not filled, so the request can be
        // served but not hidden by the double click.
        if (atendimento == 0)
            return;
        Query p(transFatura());
        // The LEFT JOIN keeps the attendance when its patient is not found, so the discharge
        // reason is still read.
        p.setSql(QStringLiteral("SELECT TRIM(P.A_NOME), C.MOTIVO FROM CPS1 C LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC\n"
                                "WHERE C.CODIGOCPS = :C"));
        p.setParam(QStringLiteral("C"), atendimento);
        p.open();
        if (p.eof())
            return;
        d.fieldByName("PACIENTE").setValue(Convert::toString(p.value(0)));
        d.fieldByName("MOTIVOALTA").setValue(MotivoAlta(Convert::toString(p.value(1))));
    });

    ItensPedido.setObjectName(QStringLiteral("ItensPedido"));
    ItensPedido.setReadOnly(true);
    ItensPedido.setSelectSql(QStringLiteral("SELECT I.SEQUENCIA, I.NUMERO, I.CODIGO, P.A_NOME, I.QUANTIDADE, I.AUTORIZADO\n"
                                            "FROM PV2 I LEFT JOIN PRODUTOS P ON P.NUMERO = I.CODIGO\n"
                                            "WHERE I.NUMERO = :NUMERO ORDER BY I.SEQUENCIA"));
    // :NUMERO has the name of the list's key column and is set nowhere here: the link to the
    // master supplies it, for the kits below as well.
    ItensPedido.setMaster(&ListaPedido);
    KitsPedido.setObjectName(QStringLiteral("KitsPedido"));
    KitsPedido.setReadOnly(true);
    KitsPedido.setSelectSql(QStringLiteral("SELECT SEQUENCIA, NUMERO, KIT, NOMEKIT, QUANTIDADE FROM PV3\n"
                                           "WHERE NUMERO = :NUMERO ORDER BY SEQUENCIA"));
    KitsPedido.setMaster(&ListaPedido);
}

int PedidosSaida::EstoqueDaLista() const
{
    const int estoque = iniMain(true, "estoque").toInt();
    return estoque != 0 ? estoque : Estoque.toInt();
}

int PedidosSaida::AbreListaPedido()
{
    const FiltroPedidos &f = FiltroPedido;
    // A request is waiting while NOTASAIDA is null or 0; an exit's number, or the -1 written by
    // DBGrid3DblClick, takes it off the list.
    QStringList sql{QStringLiteral("SELECT PV1.NUMERO, PV1.DATA, PV1.HORA, PV1.CCUSTO, C.A_NOME AS NOMECCUSTO, PV1.CODIGOINT,\n"
                                   "PV1.TRATAMENTO, PV1.ESTOQUE, PV1.TIPOSOLPROD, PV1.URGENCIA, PV1.IMPRESSO, PV1.CODIGO,\n"
                                   "PV1.A_CODIGO1, PV1.ASS_GERENTE, PV1.ASS_DT_GERENTE, PV1.NOTASAIDA\n"
                                   "FROM PV1 LEFT JOIN CCUSTO C ON C.CCUSTO = PV1.CCUSTO\n"
                                   "WHERE COALESCE(PV1.NOTASAIDA, 0) = 0 AND PV1.DATA >= :DE AND PV1.DATA < :ATE")};
    // A request that names no stock shows up for whichever stock is asked for.
    if (!f.todosEstoques)
        sql << QStringLiteral("AND (PV1.ESTOQUE IS NULL OR PV1.ESTOQUE = 0 OR PV1.ESTOQUE = :ESTOQUE)");
    if (f.impresso == FiltroPedidos::Impresso::Sim)
        sql << QStringLiteral("AND PV1.IMPRESSO = 'S'");
    else if (f.impresso == FiltroPedidos::Impresso::Nao)
        sql << QStringLiteral("AND COALESCE(PV1.IMPRESSO, 'N') IN ('', 'N')");
    if (f.autorizacao == FiltroPedidos::Autorizacao::Autorizado)
        sql << QStringLiteral("AND COALESCE(PV1.ASS_GERENTE, 0) <> 0");
    else if (f.autorizacao == FiltroPedidos::Autorizacao::NaoAutorizado)
        sql << QStringLiteral("AND COALESCE(PV1.ASS_GERENTE, 0) = 0");
    if (f.porCCusto)
        sql << QStringLiteral("AND PV1.CCUSTO = :CCUSTO");
    // Urgent requests come first, then the oldest; NULLS LAST keeps rows without an urgency from
    // heading the descending order.
    sql << QStringLiteral("ORDER BY PV1.URGENCIA DESC NULLS LAST, PV1.DATA, PV1.HORA");

    ListaPedido.close();
    ListaPedido.setTransaction(transZelva());
    ListaPedido.setSelectSql(sql.join(u'\n'));
    ListaPedido.setParam(QStringLiteral("DE"), f.de.startOfDay());
    // The upper bound is the start of the next day and is excluded: 10 May to 10 May reads from 10
    // May 00:00 up to, but not including, 11 May 00:00.
    ListaPedido.setParam(QStringLiteral("ATE"), f.ate.addDays(1).startOfDay());
    // The same condition that added the clause must guard its parameter, since the statement has
    // no :ESTOQUE otherwise; :CCUSTO below follows the same rule.
    if (!f.todosEstoques)
        ListaPedido.setParam(QStringLiteral("ESTOQUE"), EstoqueDaLista());
    if (f.porCCusto)
        ListaPedido.setParam(QStringLiteral("CCUSTO"), f.ccusto);
    ListaPedido.open();
    if (!ItensPedido.active())
        ItensPedido.open();
    if (!KitsPedido.active())
        KitsPedido.open();
    return ListaPedido.recordCount();
}

void PedidosSaida::TabSheet4Show()
{
    AbreListaPedido();
    // Created at the first opening and kept: a second timer, or a second connect, would reload the
    // list twice per interval.
    if (!Timer3) {
        Timer3 = new QTimer(this);
        Timer3->setInterval(80 * 1000);
        connect(Timer3, &QTimer::timeout, this, [this] {
            try {
                Timer3Timer();
            } catch (...) {
                // A refresh that fails waits for the next tick.
            }
        });
    }
    cbAutoClick(true);
}

void PedidosSaida::cbAutoClick(bool ligado)
{
    // The box can be switched before the tab was first opened, when there is no timer yet.
    if (!Timer3)
        return;
    if (ligado)
        Timer3->start();
    else
        Timer3->stop();
}

bool PedidosSaida::Timer3Timer()
{
    const bool aberta = ListaPedido.active();
    // A closed list counts as 0 rows, so whatever the first load brings is new. After that 5 rows
    // becoming 7 warns, while 5 staying 5 or falling to 4 does not.
    const int antes = aberta ? ListaPedido.recordCount() : 0;
    const int agora = AbreListaPedido();
    const bool novos = agora > antes;
    if (novos && AvisaNovoPedido)
        AvisaNovoPedido();
    if (aberta)
        ListaPedido.last();
    else
        ListaPedido.first();
    return novos;
}

void PedidosSaida::DBGrid3DblClick()
{
    if (!ListaPedido.active() || ListaPedido.isEmpty())
        return;
    const qint64 numero = ListaPedido.fieldByName("NUMERO").asLargeInt();
    // A request of a discharged patient is not served from here: the user may take it off the
    // list, and the method ends whichever the answer.
    if (!ListaPedido.fieldByName("MOTIVOALTA").asString().isEmpty()) {
        if (Prompter::current().confirm(QStringLiteral("Deseja eliminar da tela esta solicitação"), Prompter::Kind::Warning)) {
            UnidadeDeTrabalho unidade(transZelva());
            Query q(transZelva());
            // The guard on NOTASAIDA leaves alone a request that an exit claimed after the list
            // was loaded.
            q.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = -1 WHERE NUMERO = :N AND COALESCE(NOTASAIDA, 0) = 0"));
            q.setParam(QStringLiteral("N"), numero);
            q.exec();
            unidade.confirma();
            AbreListaPedido();
        }
        return;
    }
    // Needed even though the default filter lists 'S' rows, because the other two choices show
    // unfinished requests as well.
    if (ListaPedido.fieldByName("IMPRESSO").asString().trimmed() != u"S") {
        Prompter::current().information(QStringLiteral("Pedido não está finalizado"));
        return;
    }
    if (parametro("SaidaComPedidoAutorizado") == u"S" && ListaPedido.fieldByName("ASS_GERENTE").asLargeInt() <= 0)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Solicitação ainda não autorizada, solicite ao responsável que autorize digitalmente."));
    if (MostraPaginaSaida)
        MostraPaginaSaida();
    // An exit still being edited is dropped unsaved, so that append starts from a clean state.
    if (Saida1.isEditing())
        Saida1.cancel();
    if (!Saida1.active())
        Saida1.open();
    Saida1.append();
    // The number has to be in the new exit before the call, because w_PedidoExit imports the
    // request the exit names.
    Saida1.fieldByName("PEDIDO").setValue(numero);
    w_PedidoExit();
}
