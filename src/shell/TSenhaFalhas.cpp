/*
 * Counts failed logins per user, in the table Z_FALHAS_LOGIN or, failing that, in the hash
 * m_locais. The constructor settles which by setting m_noBanco, and contagem, registra and zera
 * branch on it at their start. Their database work runs as a lambda inside emTransacao, which
 * opens a transaction, confirms it and repeats the whole lambda after a conflict. Blocking a user
 * writes USUARIOS in both modes.
 */
#include "shell/TSenhaFalhas.h"

#include "data/Database.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "shell/AtualizaEstrutura.h"

#include <QThread>
#include <QtGlobal>

#include <optional>

namespace {

constexpr int Tentativas = 20;

// Runs `trabalho` in a transaction of its own, one unit of work: a failed login is counted
// whatever becomes of the login. Two workstations writing one user's row at once meet a lock
// conflict (or both insert it): the loser tries again.
template<typename F>
auto emTransacao(Database &banco, F trabalho)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            // A conflict tried again is told to nobody; the last one may reach the lock box.
            std::optional<ConflitoTratadoAqui> silencioso;
            // Held on attempts 1 to 19 and left empty on the 20th. Being declared before the
            // transaction, it is destroyed after it, so it also covers the unwinding.
            if (tentativa < Tentativas)
                silencioso.emplace();
            Transaction tr(banco);
            UnidadeDeTrabalho unidade(tr);
            auto resultado = trabalho(tr);
            // Reached only when the lambda did not throw. On an exception the unit and the
            // transaction are destroyed before the handler runs, so the wait below holds neither.
            unidade.confirma();
            return resultado;
        } catch (const DbError &e) {
            // A duplicate key is a race too: both workstations found no row and both inserted. On
            // the next attempt the UPDATE can find the other's row.
            const bool corrida = e.isLockConflict() || e.category() == DbError::Category::UniqueViolation;
            if (!corrida || tentativa >= Tentativas)
                throw;
            // The pause grows by 10 ms each time: 10, 20, up to 190 ms, at most 1.9 s over the 19
            // waits, with the calling thread asleep.
            QThread::msleep(10UL * unsigned(tentativa));
        }
    }
}

} // namespace

TSenhaFalhas::TSenhaFalhas(Database &fatura) : m_fatura(fatura)
{
    m_noBanco = tabelaExiste();
    if (!m_noBanco) {
        AtualizaEstruturaPrincipal(m_fatura);
        // Asked again, so that the mode follows what the catalogue holds and not the mere fact
        // that the update ran.
        m_noBanco = tabelaExiste();
    }
    if (!m_noBanco)
        qWarning("Z_FALHAS_LOGIN could not be created: failed logins are counted by this login window only");
}

bool TSenhaFalhas::tabelaExiste()
{
    Transaction tr(m_fatura);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'Z_FALHAS_LOGIN'"));
    return q.singleValue().toInt() > 0;
}

int TSenhaFalhas::contagem(int usuario)
{
    if (!m_noBanco)
        return m_locais.value(usuario);
    return emTransacao(m_fatura, [usuario](Transaction &tr) {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FALHAS FROM Z_FALHAS_LOGIN WHERE USUARIO = :USUARIO"));
        q.setParam(QStringLiteral("USUARIO"), usuario);
        return q.singleValue().toInt();
    });
}

int TSenhaFalhas::registra(int usuario)
{
    if (!m_noBanco)
        return ++m_locais[usuario];
    return emTransacao(m_fatura, [usuario](Transaction &tr) {
        // The database does the sum, so no count read earlier can overwrite another workstation's.
        // For a first failure the UPDATE touches 0 rows, the INSERT writes 1 and the SELECT
        // returns 1; the next failure returns 2.
        Query soma(tr);
        soma.setSql(QStringLiteral("UPDATE Z_FALHAS_LOGIN SET FALHAS = FALHAS + 1, ULTIMA = CURRENT_TIMESTAMP "
                                   "WHERE USUARIO = :USUARIO"));
        soma.setParam(QStringLiteral("USUARIO"), usuario);
        if (soma.exec() == 0) {
            Query primeira(tr);
            primeira.setSql(QStringLiteral("INSERT INTO Z_FALHAS_LOGIN (USUARIO, FALHAS, ULTIMA) "
                                           "VALUES (:USUARIO, 1, CURRENT_TIMESTAMP)"));
            primeira.setParam(QStringLiteral("USUARIO"), usuario);
            primeira.exec();
        }
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FALHAS FROM Z_FALHAS_LOGIN WHERE USUARIO = :USUARIO"));
        q.setParam(QStringLiteral("USUARIO"), usuario);
        return q.singleValue().toInt();
    });
}

void TSenhaFalhas::zera(int usuario)
{
    m_locais.remove(usuario);
    if (!m_noBanco)
        return;
    emTransacao(m_fatura, [usuario](Transaction &tr) {
        Query q(tr);
        q.setSql(QStringLiteral("DELETE FROM Z_FALHAS_LOGIN WHERE USUARIO = :USUARIO"));
        q.setParam(QStringLiteral("USUARIO"), usuario);
        // emTransacao stores the lambda's result in a variable, so the lambda must return
        // something, though the value is not used here.
        return q.exec();
    });
}

void TSenhaFalhas::bloqueia(int usuario)
{
    m_locais.remove(usuario);
    emTransacao(m_fatura, [this, usuario](Transaction &tr) {
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), usuario);
        q.exec();
        // Without the table this DELETE would fail and take the block down with it, as both share
        // one transaction.
        if (m_noBanco) {
            Query zera(tr);
            zera.setSql(QStringLiteral("DELETE FROM Z_FALHAS_LOGIN WHERE USUARIO = :USUARIO"));
            zera.setParam(QStringLiteral("USUARIO"), usuario);
            zera.exec();
        }
        return 0;
    });
}
