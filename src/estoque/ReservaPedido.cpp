#include "estoque/ReservaPedido.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <vector>

namespace {

// Taken when the program loads, before any document of this run can exist.
const QDateTime Inicio = QDateTime::currentDateTime();

const QString Dispensado = QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ");

// The request's claim as it stands committed, read on a fresh transaction: the caller's own
// may look at an older picture of the row.
qint64 saidaQueServe(Database &zelva, qint64 pedido)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("read")});
    Query q(tr);
    q.setSql(QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :P"));
    q.setParam(QStringLiteral("P"), pedido);
    const QVariant v = q.singleValue();
    return v.isNull() ? 0 : v.toLongLong();
}

// Who holds the transaction that locks the request, as the server's monitoring tables tell it.
QString quemReserva(Database &zelva, const DbError &conflito)
{
    const QString marca = QStringLiteral("number is ");
    const qsizetype pos = conflito.message().indexOf(marca);
    if (pos < 0)
        return {};
    QString digitos;
    for (QChar c : conflito.message().mid(pos + marca.size()).trimmed()) {
        if (!c.isDigit())
            break;
        digitos += c;
    }
    if (digitos.isEmpty())
        return {};
    try {
        Transaction tr(zelva);
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                      QStringLiteral("read")});
        Query q(tr);
        q.setSql(QStringLiteral("SELECT TRIM(A.MON$USER), TRIM(A.MON$REMOTE_ADDRESS) FROM MON$TRANSACTIONS T\n"
                                "JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID\n"
                                "WHERE T.MON$TRANSACTION_ID = :T"));
        q.setParam(QStringLiteral("T"), digitos.toLongLong());
        q.open();
        if (q.eof())
            return {};
        const QString endereco = q.value(1).toString();
        return endereco.isEmpty() ? QString() : QStringLiteral(" (I.P. ") + endereco + u')';
    } catch (const std::exception &) {
        return {};
    }
}

[[noreturn]] void recusaOcupado(Database &zelva, qint64 pedido, const DbError &conflito)
{
    // Once the other workstation's claim is committed the request names its exit.
    if (const qint64 outra = saidaQueServe(zelva, pedido); outra > 0)
        recusa(Prompter::Kind::Error, Dispensado + QString::number(outra));
    recusa(Prompter::Kind::Error, QStringLiteral("Pedido nº ") + QString::number(pedido)
                                      + QStringLiteral(" está sendo dispensado neste momento em outra estação")
                                      + quemReserva(zelva, conflito)
                                      + QStringLiteral(".\rAguarde e consulte o pedido novamente."));
}

int executa(Transaction &tr, const QString &sql, const QVariantMap &params)
{
    Query q(tr);
    q.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.setParam(it.key(), it.value());
    q.exec();
    return q.rowsAffected();
}

// A prescription line a conversion claimed and never reached, with its mark before the claim.
struct LinhaPendente {
    qint64 sequencia;
    QVariant anterior;
};

// Gives back, on a transaction of its own, what exit `codsaida` holds of prescription
// `prescricao`: the lines its conversion claimed and never reached (`pendentes`, each with the
// mark it had) and, when the exit issued nothing (`tudo`), every line still marked with it.
// False when another workstation holds them right now.
bool soltaPrescricao(Database &fatura, qint64 prescricao, qint64 codsaida, const std::vector<LinhaPendente> &pendentes,
                     bool tudo)
{
    Transaction tr(fatura);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    try {
        for (const LinhaPendente &l : pendentes)
            executa(tr, QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :A WHERE SEQUENCIA = :S AND NUMEROREF = :C"),
                    {{QStringLiteral("A"), l.anterior}, {QStringLiteral("S"), l.sequencia}, {QStringLiteral("C"), codsaida}});
        if (tudo && prescricao > 0)
            executa(tr, QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = NULL WHERE A_NOTAMED = :A AND NUMEROREF = :C"),
                    {{QStringLiteral("A"), prescricao}, {QStringLiteral("C"), codsaida}});
        // Confirmação própria: the lines go back on a transaction of their own, so a workstation that holds them delays only this exit.
        tr.commit();
        return true;
    } catch (const DbError &) {
        // Confirmação própria: lines another workstation holds stay as they are, for the next sweep.
        tr.rollback();
        return false;
    }
}

} // namespace

namespace ReservaPedido {

void confereLivre(Database &zelva, qint64 pedido)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    int livre = 0;
    try {
        livre = executa(tr, QStringLiteral("UPDATE PV1 SET NOTASAIDA = NOTASAIDA WHERE NUMERO = :P AND COALESCE(NOTASAIDA, 0) <= 0"),
                        {{QStringLiteral("P"), pedido}});
    } catch (const DbError &e) {
        // Confirmação própria: the probe only tried the request's lock and writes nothing.
        tr.rollback();
        if (!e.isLockConflict())
            throw;
        recusaOcupado(zelva, pedido, e);
    }
    // Confirmação própria: the probe only tried the request's lock and writes nothing.
    tr.rollback();
    if (livre == 0) {
        if (const qint64 outra = saidaQueServe(zelva, pedido); outra > 0)
            recusa(Prompter::Kind::Error, Dispensado + QString::number(outra));
    }
}

void reserva(Transaction &tr, qint64 pedido, qint64 codsaida)
{
    int feitas = 0;
    try {
        feitas = executa(tr, QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :P\n"
                                            "AND (COALESCE(NOTASAIDA, 0) <= 0 OR NOTASAIDA = :C)"),
                         {{QStringLiteral("P"), pedido}, {QStringLiteral("C"), codsaida}});
    } catch (const DbError &e) {
        if (!e.isLockConflict())
            throw;
        recusaOcupado(tr.database(), pedido, e);
    }
    if (feitas == 0) {
        const qint64 outra = saidaQueServe(tr.database(), pedido);
        recusa(Prompter::Kind::Error, outra > 0 ? Dispensado + QString::number(outra)
                                                : QStringLiteral("Pedido não Cadastrado"));
    }
}

bool desfazSaidaVazia(Transaction &tr, qint64 codsaida)
{
    const QVariantMap c{{QStringLiteral("C"), codsaida}};
    Query q(tr);
    q.setSql(QStringLiteral("SELECT S.PEDIDO FROM SAIDA1 S WHERE S.CODSAIDA = :C\n"
                            "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA)\n"
                            "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)"));
    q.setParam(QStringLiteral("C"), codsaida);
    q.open();
    if (q.eof())
        return false;
    const qint64 pedido = q.value(0).isNull() ? 0 : q.value(0).toLongLong();
    q.close();
    if (pedido > 0) {
        const QVariantMap p{{QStringLiteral("C"), codsaida}, {QStringLiteral("P"), pedido}};
        // Only a request this exit holds comes back, with the pending items its serving made.
        if (executa(tr, QStringLiteral("UPDATE PV1 SET NOTASAIDA = 0 WHERE NUMERO = :P AND NOTASAIDA = :C"), p) > 0)
            executa(tr, QStringLiteral("DELETE FROM SAIDAPENDENTE WHERE PEDIDO = :P AND COALESCE(DISPENSADO, 'N') <> 'S'"),
                    {{QStringLiteral("P"), pedido}});
    }
    return executa(tr, QStringLiteral("DELETE FROM SAIDA1 WHERE CODSAIDA = :C"), c) > 0;
}

int limpaAbandonadas(Database &zelva, const QString &ip, int usuario, const QDateTime &antesDe,
                     const QDateTime &saidasAntesDe, Database *fatura)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    const QDateTime ontem = QDateTime::currentDateTime().addDays(-1);
    struct Abandonada {
        qint64 codsaida;
        qint64 prescricao;
        bool vazia;
        std::vector<LinhaPendente> pendentes;
    };
    std::vector<Abandonada> saidas;
    {
        // Exits left without lines, and exits whose conversion of a prescription was cut while
        // lines it claimed were still unreached (the attachment that converted is gone).
        Query q(tr);
        q.setSql(QStringLiteral("SELECT X.CODSAIDA, X.PRESCRICAO, X.VAZIA FROM (\n"
                                "SELECT S.CODSAIDA, S.PRESCRICAO,\n"
                                "CASE WHEN COALESCE(S.IMPRESSO, '') <> 'S'\n"
                                "  AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA)\n"
                                "  AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA) THEN 1 ELSE 0 END VAZIA\n"
                                "FROM SAIDA1 S\n"
                                "WHERE (S.IP = :IP AND S.DATA1 < COALESCE(:SAIDAS, CURRENT_TIMESTAMP)) OR S.DATA1 < :ONTEM) X\n"
                                "WHERE X.VAZIA = 1\n"
                                "OR EXISTS (SELECT 1 FROM PRESCRICAOCONVERSAO P WHERE P.CODSAIDA = X.CODSAIDA\n"
                                "  AND NOT EXISTS (SELECT 1 FROM MON$ATTACHMENTS M WHERE M.MON$ATTACHMENT_ID = P.CONEXAO))"));
        // A workstation that does not know its address claims nobody's headers as its own.
        q.setParam(QStringLiteral("IP"), ip.isEmpty() ? QVariant() : QVariant(ip));
        q.setParam(QStringLiteral("SAIDAS"), saidasAntesDe.isValid() ? QVariant(saidasAntesDe) : QVariant());
        q.setParam(QStringLiteral("ONTEM"), ontem);
        for (q.open(); !q.eof(); q.next())
            saidas.push_back({q.value(0).toLongLong(), q.value(1).isNull() ? 0 : q.value(1).toLongLong(),
                              q.value(2).toInt() == 1, {}});
        Query p(tr);
        p.setSql(QStringLiteral("SELECT SEQUENCIA, ANTERIOR FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C"));
        for (Abandonada &s : saidas) {
            p.setParam(QStringLiteral("C"), s.codsaida);
            for (p.open(); !p.eof(); p.next())
                s.pendentes.push_back({p.value(0).toLongLong(), p.value(1)});
            p.close();
        }
    }
    std::vector<qint64> notas;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT D.NUMERO FROM DEV1 D\n"
                                "WHERE ((D.CODIGO = :U AND D.DATA1 < :ANTES) OR D.DATA1 < :ONTEM)\n"
                                "AND COALESCE(D.IMPRESSO, '') <> 'S'\n"
                                "AND NOT EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO)"));
        q.setParam(QStringLiteral("U"), usuario);
        q.setParam(QStringLiteral("ANTES"), antesDe);
        q.setParam(QStringLiteral("ONTEM"), ontem);
        for (q.open(); !q.eof(); q.next())
            notas.push_back(q.value(0).toLongLong());
    }
    int removidas = 0;
    // One header at a time: a header another workstation is changing right now stays for the
    // next sweep instead of failing the others.
    for (const Abandonada &s : saidas) {
        // The prescription's lines go back before the header goes (or the marks of what was not
        // reached): cut between the two, the exit is still found by the next sweep, and giving
        // back again finds nothing.
        if (fatura && (!s.pendentes.empty() || (s.vazia && s.prescricao > 0))
            && !soltaPrescricao(*fatura, s.prescricao, s.codsaida, s.pendentes, s.vazia))
            continue;
        // Without the main database an exit that holds prescription lines waits for a sweep
        // that can give them back.
        if (!fatura && (!s.vazia || s.prescricao > 0))
            continue;
        try {
            if (fatura)
                executa(tr, QStringLiteral("DELETE FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C"),
                        {{QStringLiteral("C"), s.codsaida}});
            if (s.vazia)
                removidas += desfazSaidaVazia(tr, s.codsaida) ? 1 : 0;
            // Confirmação própria: each abandoned exit is given back on its own, so one that fails leaves the others done.
            tr.commitRetaining();
        } catch (const DbError &) {
            // Confirmação própria: an exit another workstation holds is left for the next sweep.
            tr.rollbackRetaining();
        }
    }
    for (qint64 n : notas) {
        try {
            removidas += executa(tr, QStringLiteral("DELETE FROM DEV1 D WHERE D.NUMERO = :N\n"
                                                    "AND NOT EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO)"),
                                 {{QStringLiteral("N"), n}});
            // Confirmação própria: each empty return note goes on its own, as the exits do.
            tr.commitRetaining();
        } catch (const DbError &) {
            // Confirmação própria: a note another workstation holds is left for the next sweep.
            tr.rollbackRetaining();
        }
    }
    // Confirmação própria: ends the sweep's own transaction.
    tr.commit();
    return removidas;
}

QDateTime inicioDoPrograma()
{
    return Inicio;
}

} // namespace ReservaPedido
