#include "estoque/ReservaPedido.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/TraduzErroBanco.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QSet>

#include <map>
#include <vector>

namespace {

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

// Who held the request when it was refused: the workstation noted the moment the conflict was
// met, while its transaction still ran. Looked up only now, after this workstation's probe has
// rolled back, the other one has mostly committed or given up and is no longer listed.
QString quemReserva(Database &zelva, const DbError &conflito)
{
    const QString endereco = EnderecoDoBloqueador(zelva, conflito).value_or(QString());
    return endereco.isEmpty() ? QString() : QStringLiteral(" (I.P. ") + endereco + u')';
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

// How many days back the opening's sweep looks for prescription lines marked by a document
// that no longer exists.
constexpr int DiasDeMarcasVarridos = 30;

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
    // What another workstation holds is left for the next sweep, without telling anyone.
    const ConflitoTratadoAqui silencioso;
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

// Gives back the prescription lines whose mark names neither an exit nor a ward request that
// still exists: an exit deleted with a cut between the stock database's commit and the main
// database's leaves its lines marked, and the list of parts to dispense never shows them
// again. The marks are read before the stock database is asked about them, and it is asked
// without reading past uncommitted rows: a ward request made from a prescription commits its
// marks here before its header there, and a header not yet committed keeps its marks for the
// next sweep rather than having its lines dispensed twice. A delete still running holds its
// lines, and they wait for the next sweep too. Only
// the prescriptions of the last days are looked at, so that the sweep of a workstation's
// opening does not read the whole history of the main database.
void soltaMarcasSemDocumento(Database &zelva, Database &fatura)
{
    Transaction tf(fatura);
    tf.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    std::vector<std::pair<qint64, qint64>> marcas; // prescription, mark
    {
        Query q(tf);
        q.setSql(QStringLiteral("SELECT DISTINCT L.A_NOTAMED, L.NUMEROREF FROM NOTAMED N\n"
                                "JOIN NOTAMED2 L ON L.A_NOTAMED = N.A_NOTAMED\n"
                                "WHERE N.DATAHORA >= DATEADD(-%1 DAY TO CURRENT_DATE) AND L.NUMEROREF > 0")
                         .arg(DiasDeMarcasVarridos));
        for (q.open(); !q.eof(); q.next())
            marcas.emplace_back(q.value(0).toLongLong(), q.value(1).toLongLong());
    }
    // Lines and headers another workstation holds right now are left for the next sweep, told to
    // nobody.
    const ConflitoTratadoAqui silencioso;
    std::vector<std::pair<qint64, qint64>> sem;
    if (!marcas.empty()) {
        Transaction tz(zelva);
        tz.setParams({QStringLiteral("read_committed"), QStringLiteral("no_rec_version"), QStringLiteral("nowait"),
                      QStringLiteral("read")});
        Query existe(tz);
        // Exits and requests are numbered apart, so a number is read as the exit or the request
        // made from this prescription; an exit that names no prescription is taken as its own.
        existe.setSql(QStringLiteral("SELECT (SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :N AND COALESCE(PRESCRICAO, :P) = :P)\n"
                                     "     + (SELECT COUNT(*) FROM PV1 WHERE NUMERO = :N AND PRESCRICAO = :P) FROM RDB$DATABASE"));
        for (const auto &[prescricao, marca] : marcas) {
            existe.setParam(QStringLiteral("N"), marca);
            existe.setParam(QStringLiteral("P"), prescricao);
            try {
                if (existe.singleValue().toLongLong() == 0)
                    sem.emplace_back(prescricao, marca);
            } catch (const DbError &e) {
                // A header being written or deleted right now: its mark stays.
                if (!e.isLockConflict())
                    throw;
            }
        }
        // Confirmação própria: a read of its own, which wrote nothing, ends here.
        tz.rollback();
    }
    for (const auto &[prescricao, marca] : sem) {
        try {
            executa(tf, QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = NULL WHERE A_NOTAMED = :A AND NUMEROREF = :C"),
                    {{QStringLiteral("A"), prescricao}, {QStringLiteral("C"), marca}});
            // Confirmação própria: each prescription's lines go back on their own, so one held elsewhere delays only itself.
            tf.commitRetaining();
        } catch (const DbError &) {
            // Confirmação própria: lines another workstation holds stay as they are, for the next sweep.
            tf.rollbackRetaining();
        }
    }
    // Confirmação própria: ends the sweep's own transaction.
    tf.commit();
}

// Who owns an open document, as far as this attachment can tell.
enum class Dono {
    Vivo,         // its attachment is listed
    Ausente,      // it would be listed were it alive
    Desconhecido, // not recorded, or of a login whose attachments this one is not shown
};

// A document without its owner is abandoned; one whose owner cannot be seen is after a day.
bool abandonado(Dono dono, bool velho)
{
    return dono == Dono::Ausente || (dono == Dono::Desconhecido && velho);
}

// The server's attachments to the stock database as this attachment is shown them: a login
// other than SYSDBA, the database's owner or an administrator sees only its own.
struct Conexoes {
    QSet<qint64> vivas;
    QString login;
    bool todas = false;

    Dono dono(const QVariant &conexao, const QVariant &loginDono) const
    {
        if (conexao.isNull())
            return Dono::Desconhecido;
        if (vivas.contains(conexao.toLongLong()))
            return Dono::Vivo;
        if (todas || (!loginDono.isNull() && loginDono.toString().trimmed() == login))
            return Dono::Ausente;
        return Dono::Desconhecido;
    }
};

// Read on a transaction of its own, so the picture is taken now: the server keeps one picture
// of its monitoring tables for a whole transaction.
Conexoes leConexoes(Database &zelva)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("read")});
    Conexoes c;
    Query eu(tr);
    eu.setSql(QStringLiteral("SELECT TRIM(CURRENT_USER) FROM RDB$DATABASE"));
    c.login = eu.singleValue().toString();
    c.todas = c.login.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT MON$ATTACHMENT_ID, TRIM(MON$USER) FROM MON$ATTACHMENTS"));
    for (q.open(); !q.eof(); q.next()) {
        c.vivas.insert(q.value(0).toLongLong());
        // Shown another login's attachment, this one is shown them all.
        if (q.value(1).isNull() || q.value(1).toString() != c.login)
            c.todas = true;
    }
    return c;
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

int limpaAbandonadas(Database &zelva, Database *fatura)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    struct Candidata {
        qint64 codsaida;
        qint64 prescricao;
        bool vazia;
        bool velha;
        bool registrada;
        QVariant conexao, login;
        std::vector<LinhaPendente> pendentes;
    };
    std::vector<Candidata> saidas;
    {
        // Exits with a recorded owner, exits older than a day left without lines (their owner
        // may be unknown), and exits whose conversion of a prescription left lines pending.
        Query q(tr);
        q.setSql(QStringLiteral("SELECT X.CODSAIDA, X.PRESCRICAO, X.VAZIA, X.VELHA, X.REGISTRADA, X.CONEXAO, X.USUARIOBANCO\n"
                                "FROM (SELECT S.CODSAIDA, S.PRESCRICAO, A.CODSAIDA REGISTRADA, A.CONEXAO, A.USUARIOBANCO,\n"
                                "CASE WHEN COALESCE(S.IMPRESSO, '') <> 'S'\n"
                                "  AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA)\n"
                                "  AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA) THEN 1 ELSE 0 END VAZIA,\n"
                                "CASE WHEN S.DATA1 < DATEADD(-1 DAY TO CURRENT_TIMESTAMP) THEN 1 ELSE 0 END VELHA\n"
                                "FROM SAIDA1 S LEFT JOIN SAIDAABERTA A ON A.CODSAIDA = S.CODSAIDA\n"
                                "WHERE A.CODSAIDA IS NOT NULL OR S.DATA1 < DATEADD(-1 DAY TO CURRENT_TIMESTAMP)\n"
                                "OR EXISTS (SELECT 1 FROM PRESCRICAOCONVERSAO P WHERE P.CODSAIDA = S.CODSAIDA)) X\n"
                                "WHERE X.VAZIA = 1 OR X.REGISTRADA IS NOT NULL\n"
                                "OR EXISTS (SELECT 1 FROM PRESCRICAOCONVERSAO P WHERE P.CODSAIDA = X.CODSAIDA)"));
        for (q.open(); !q.eof(); q.next())
            saidas.push_back({q.value(0).toLongLong(), q.value(1).isNull() ? 0 : q.value(1).toLongLong(),
                              q.value(2).toInt() == 1, q.value(3).toInt() == 1, !q.value(4).isNull(), q.value(5),
                              q.value(6), {}});
    }
    struct Nota {
        qint64 numero;
        bool vazia;
        bool velha;
        QVariant conexao, login;
    };
    std::vector<Nota> notas;
    {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT X.NUMERO, X.VAZIA, X.VELHA, X.CONEXAO, X.USUARIOBANCO\n"
                                "FROM (SELECT D.NUMERO, A.NUMERO REGISTRADA, A.CONEXAO, A.USUARIOBANCO,\n"
                                "CASE WHEN COALESCE(D.IMPRESSO, '') <> 'S'\n"
                                "  AND NOT EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO) THEN 1 ELSE 0 END VAZIA,\n"
                                "CASE WHEN D.DATA1 < DATEADD(-1 DAY TO CURRENT_TIMESTAMP) THEN 1 ELSE 0 END VELHA\n"
                                "FROM DEV1 D LEFT JOIN DEVOLUCAOABERTA A ON A.NUMERO = D.NUMERO\n"
                                "WHERE A.NUMERO IS NOT NULL OR D.DATA1 < DATEADD(-1 DAY TO CURRENT_TIMESTAMP)) X\n"
                                "WHERE X.VAZIA = 1 OR X.REGISTRADA IS NOT NULL"));
        for (q.open(); !q.eof(); q.next())
            notas.push_back({q.value(0).toLongLong(), q.value(1).toInt() == 1, q.value(2).toInt() == 1, q.value(3),
                             q.value(4)});
    }
    struct Pendente {
        LinhaPendente linha;
        bool velha;
        QVariant conexao, login;
    };
    std::map<qint64, std::vector<Pendente>> pendentes;
    {
        Query p(tr);
        p.setSql(QStringLiteral("SELECT CODSAIDA, SEQUENCIA, ANTERIOR, CONEXAO, USUARIOBANCO,\n"
                                "CASE WHEN DATA < DATEADD(-1 DAY TO CURRENT_TIMESTAMP) THEN 1 ELSE 0 END\n"
                                "FROM PRESCRICAOCONVERSAO"));
        for (p.open(); !p.eof(); p.next())
            pendentes[p.value(0).toLongLong()].push_back(
                {{p.value(1).toLongLong(), p.value(2)}, p.value(5).toInt() == 1, p.value(3), p.value(4)});
    }
    // Read after the rows above: every owner they name was attached before this picture.
    const Conexoes conexoes = leConexoes(zelva);

    int removidas = 0;
    // Headers and lines another workstation holds wait for the next sweep, told to nobody.
    const ConflitoTratadoAqui silencioso;
    // One header at a time: a header another workstation is changing right now stays for the
    // next sweep instead of failing the others.
    for (Candidata &s : saidas) {
        const Dono dono = conexoes.dono(s.conexao, s.login);
        const bool abandonada = s.vazia && abandonado(dono, s.velha);
        if (const auto it = pendentes.find(s.codsaida); it != pendentes.end())
            for (const Pendente &p : it->second)
                if (abandonado(conexoes.dono(p.conexao, p.login), p.velha))
                    s.pendentes.push_back(p.linha);
        // An exit its owner left with lines is no longer anyone's to close.
        const bool esquecida = !abandonada && s.registrada && dono == Dono::Ausente;
        if (!abandonada && s.pendentes.empty() && !esquecida)
            continue;
        // The prescription's lines go back before the header goes (or the marks of what was not
        // reached): cut between the two, the exit is still found by the next sweep, and giving
        // back again finds nothing.
        if (fatura && (!s.pendentes.empty() || (abandonada && s.prescricao > 0))
            && !soltaPrescricao(*fatura, s.prescricao, s.codsaida, s.pendentes, abandonada))
            continue;
        // Without the main database an exit that holds prescription lines waits for a sweep
        // that can give them back.
        if (!fatura && (!s.pendentes.empty() || (abandonada && s.prescricao > 0)))
            continue;
        try {
            for (const LinhaPendente &l : s.pendentes)
                executa(tr, QStringLiteral("DELETE FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C AND SEQUENCIA = :S"),
                        {{QStringLiteral("C"), s.codsaida}, {QStringLiteral("S"), l.sequencia}});
            if (abandonada) {
                if (fatura)
                    executa(tr, QStringLiteral("DELETE FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C"),
                            {{QStringLiteral("C"), s.codsaida}});
                removidas += desfazSaidaVazia(tr, s.codsaida) ? 1 : 0;
            } else if (esquecida) {
                executa(tr, QStringLiteral("DELETE FROM SAIDAABERTA WHERE CODSAIDA = :C"), {{QStringLiteral("C"), s.codsaida}});
            }
            // Confirmação própria: each abandoned exit is given back on its own, so one that fails leaves the others done.
            tr.commitRetaining();
        } catch (const DbError &) {
            // Confirmação própria: an exit another workstation holds is left for the next sweep.
            tr.rollbackRetaining();
        }
    }
    for (const Nota &n : notas) {
        const Dono dono = conexoes.dono(n.conexao, n.login);
        const bool abandonada = n.vazia && abandonado(dono, n.velha);
        if (!abandonada && dono != Dono::Ausente)
            continue;
        try {
            if (abandonada)
                removidas += executa(tr, QStringLiteral("DELETE FROM DEV1 D WHERE D.NUMERO = :N\n"
                                                        "AND NOT EXISTS (SELECT 1 FROM DEV2 L WHERE L.CODDEV = D.NUMERO)"),
                                     {{QStringLiteral("N"), n.numero}});
            else
                executa(tr, QStringLiteral("DELETE FROM DEVOLUCAOABERTA WHERE NUMERO = :N"), {{QStringLiteral("N"), n.numero}});
            // Confirmação própria: each empty return note goes on its own, as the exits do.
            tr.commitRetaining();
        } catch (const DbError &) {
            // Confirmação própria: a note another workstation holds is left for the next sweep.
            tr.rollbackRetaining();
        }
    }
    // Confirmação própria: ends the sweep's own transaction.
    tr.commit();
    if (fatura)
        soltaMarcasSemDocumento(zelva, *fatura);
    return removidas;
}

bool soltaAbandonada(Database &zelva, qint64 pedido)
{
    Transaction tr(zelva);
    tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
                  QStringLiteral("write")});
    struct Candidata {
        qint64 codsaida;
        bool velha;
        QVariant conexao, login;
    };
    std::vector<Candidata> saidas;
    {
        // The exit the request names, and exits made from it that hold nothing.
        Query q(tr);
        q.setSql(QStringLiteral("SELECT S.CODSAIDA, CASE WHEN S.DATA1 < DATEADD(-1 DAY TO CURRENT_TIMESTAMP) THEN 1 ELSE 0 END,\n"
                                "A.CONEXAO, A.USUARIOBANCO\n"
                                "FROM SAIDA1 S LEFT JOIN SAIDAABERTA A ON A.CODSAIDA = S.CODSAIDA\n"
                                "WHERE (S.CODSAIDA = (SELECT P.NOTASAIDA FROM PV1 P WHERE P.NUMERO = :P)\n"
                                "  OR (S.PEDIDO = :P AND COALESCE(S.PRESCRICAO, 0) = 0))\n"
                                "AND COALESCE(S.IMPRESSO, '') <> 'S'\n"
                                "AND NOT EXISTS (SELECT 1 FROM SAIDA2 L WHERE L.CODSAIDA = S.CODSAIDA)\n"
                                "AND NOT EXISTS (SELECT 1 FROM SAIDA3 K WHERE K.CODSAIDA = S.CODSAIDA)"));
        q.setParam(QStringLiteral("P"), pedido);
        for (q.open(); !q.eof(); q.next())
            saidas.push_back({q.value(0).toLongLong(), q.value(1).toInt() == 1, q.value(2), q.value(3)});
    }
    if (saidas.empty()) {
        // Confirmação própria: nothing was read that needs keeping.
        tr.rollback();
        return false;
    }
    const Conexoes conexoes = leConexoes(zelva);
    bool solta = false;
    try {
        // Held elsewhere, the exit is left alone: the claim that follows tells who holds it.
        const ConflitoTratadoAqui silencioso;
        for (const Candidata &s : saidas)
            if (abandonado(conexoes.dono(s.conexao, s.login), s.velha))
                solta = desfazSaidaVazia(tr, s.codsaida) || solta;
        // Confirmação própria: the abandoned exit goes with its claim, before this workstation claims the request.
        tr.commit();
    } catch (const DbError &) {
        // Confirmação própria: another workstation is on it right now; the claim tells who holds it.
        tr.rollback();
        return false;
    }
    return solta;
}

} // namespace ReservaPedido
