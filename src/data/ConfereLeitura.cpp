/*
 * Guards a save or delete against a row changed since it was read. confere() locks the stored row,
 * compares it column by column with the values the dataset read, and either returns, leaving the
 * lock in place, or undoes the lock and refuses. Each "changed" refusal keeps the stored values it
 * found in m_avisados under the record's key, so the next attempt is compared with those.
 * esqueceRecusa() drops that memory when an edit is cancelled, and finds it only because
 * identidade() builds the key text exactly as confere() does.
 */
#include "data/ConfereLeitura.h"

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QDateTime>

namespace {

// Two nulls are equal and a null differs from any value, so a column going from null to 0 counts
// as a change.
bool mesmoValor(const QVariant &a, const QVariant &b)
{
    const bool nuloA = !a.isValid() || a.isNull();
    const bool nuloB = !b.isValid() || b.isNull();
    if (nuloA || nuloB)
        return nuloA == nuloB;
    return a == b;
}

} // namespace

ConfereLeitura::ConfereLeitura(QString oQue) : m_oQue(std::move(oQue)) {}

void ConfereLeitura::nomeiaAlteracao(const QString &colunaUsuario, const QString &colunaData)
{
    m_colunaUsuario = colunaUsuario;
    m_colunaData = colunaData;
}

void ConfereLeitura::soAsGravadas(QStringList carimbos)
{
    m_soAsGravadas = true;
    // Empty names are dropped, so a caller may pass an empty text for a stamp column it does not
    // have.
    carimbos.removeAll(QString());
    m_carimbos = std::move(carimbos);
}

QString ConfereLeitura::identidade(const Dataset &ds)
{
    QString id;
    for (const QString &campo : ds.keyFields()) {
        const Field *f = ds.findField(campo);
        const QVariant valor = f ? f->oldValue() : QVariant();
        if (!valor.isValid() || valor.isNull())
            return {};
        // The separator keeps composite keys apart: 1 and 23 would otherwise give the same text as
        // 12 and 3.
        id += valor.toString() + u'\x1f';
    }
    return id;
}

bool ConfereLeitura::esqueceRecusa(const Dataset &ds)
{
    // Only an edit can be answered for; a refused delete leaves the dataset in Browse, and its
    // entry stays for the next attempt.
    if (ds.state() != Dataset::State::Edit || ds.tableName().isEmpty())
        return false;
    const QString id = identidade(ds);
    return !id.isEmpty() && m_avisados.erase(id) > 0;
}

void ConfereLeitura::confere(Dataset &ds, const QStringList &colunas)
{
    if (ds.state() == Dataset::State::Insert || !ds.active() || ds.isEmpty())
        return;
    const QString tabela = ds.tableName();
    const QStringList chave = ds.keyFields();
    if (tabela.isEmpty() || chave.isEmpty())
        return;
    QStringList onde;
    QString id;
    QVariantMap parametros;
    for (int i = 0; i < chave.size(); ++i) {
        // The key as read, not as typed: if the user edited a key column, the stored row is still
        // found under the old value.
        const QVariant valor = ds.fieldByName(chave[i]).oldValue();
        // A record never stored (no key yet) has nothing to be compared with.
        if (!valor.isValid() || valor.isNull())
            return;
        const QString p = QStringLiteral("K%1").arg(i);
        // Names go into the text and values go as parameters: keys ENTRADA and ITEM give "ENTRADA
        // = :K0 AND ITEM = :K1".
        onde << QStringLiteral("%1 = :%2").arg(chave[i], p);
        parametros.insert(p, valor);
        id += valor.toString() + u'\x1f';
    }
    // A refused save claims nothing: its claim is undone, or the row would stay claimed by this
    // screen's transaction (a register's lives on) while the user cancels and moves on.
    auto comando = [&ds](const char *sql) {
        Query c(ds.transaction());
        c.setSql(QString::fromLatin1(sql));
        c.exec();
    };
    // Set before the locking select, so that going back to it releases this lock and keeps
    // whatever the transaction did earlier.
    comando("SAVEPOINT CONFERE_LEITURA");
    auto recusaSemTrava = [&](const QString &texto) {
        comando("ROLLBACK TO SAVEPOINT CONFERE_LEITURA");
        // The rollback must come first, because recusa() leaves by exception; the code after each
        // refusal counts on it not returning.
        recusa(Prompter::Kind::Warning, texto);
    };
    Query q(ds.transaction());
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 WITH LOCK").arg(tabela, onde.join(QStringLiteral(" AND "))));
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    if (q.eof()) {
        // With the row gone there is nothing to apply the typed values over, so the earlier
        // warning is dropped and a repeated save is refused again.
        m_avisados.erase(id);
        q.close();
        recusaSemTrava(m_oQue + QStringLiteral(" excluído em outra estação depois de lido nesta tela.\r"
                                                                "Nada foi gravado."));
    }
    // Who changed it and when, as the other workstation's save stamped them.
    QString quem;
    // A stamp column that is unnamed, absent from the table, null or blank is simply left out of
    // the message.
    if (const Field *u = m_colunaUsuario.isEmpty() ? nullptr : q.findField(m_colunaUsuario); u && !u->isNull()
        && !u->asString().trimmed().isEmpty())
        quem += QStringLiteral(" pelo usuário ") + u->asString().trimmed();
    if (const Field *d = m_colunaData.isEmpty() ? nullptr : q.findField(m_colunaData); d && !d->isNull()) {
        const QDateTime quando = d->asDateTime();
        quem += QStringLiteral(" em ") + quando.toString(QStringLiteral("dd/MM/yyyy"));
        // Midnight is taken as a date without a time, so only the day is shown.
        if (quando.time() != QTime(0, 0))
            quem += QStringLiteral(" às ") + quando.toString(QStringLiteral("HH:mm"));
    }
    const auto avisado = m_avisados.find(id);
    std::vector<std::pair<QString, QVariant>> gravado;
    bool mudou = false;
    for (int i = 0; i < q.fieldCount(); ++i) {
        const Field &coluna = q.field(i);
        const Field *f = ds.findField(coluna.fieldName());
        // Columns the dataset lacks, or holds as something other than table data, have no read
        // value to compare.
        if (!f || f->kind() != Field::Kind::Data)
            continue;
        if (!colunas.isEmpty() && !colunas.contains(coluna.fieldName(), Qt::CaseInsensitive))
            continue;
        // In an edit, a column the user left alone is not judged. A delete, which comes in Browse,
        // still compares such columns, since it removes the whole row.
        if (m_soAsGravadas && ds.state() == Dataset::State::Edit
            && (mesmoValor(f->value(), f->oldValue()) || m_carimbos.contains(coluna.fieldName(), Qt::CaseInsensitive)))
            continue;
        QVariant lido = f->oldValue();
        // After a refusal the warned value replaces the one read. Read 10, stored 12, typed 15:
        // the first save compares 10 with 12 and is refused, the second compares 12 with 12 and
        // passes. Had the row become 13 in between, it would be refused again.
        if (avisado != m_avisados.end()) {
            for (const auto &[nome, valor] : avisado->second)
                if (nome == coluna.fieldName())
                    lido = valor;
        }
        const QVariant agora = coluna.value();
        // Noted before the comparison, so that columns found unchanged are also part of what the
        // next attempt is judged on.
        gravado.emplace_back(coluna.fieldName(), agora);
        // Stored already as this save would write it (both workstations closed the same
        // quotation): nothing of the other's is lost.
        if (m_soAsGravadas && mesmoValor(f->value(), agora))
            continue;
        mudou = mudou || !mesmoValor(lido, agora);
    }
    q.close();
    if (!mudou) {
        // The warning has served its purpose; kept, it would stand in for the values of a later
        // read.
        if (avisado != m_avisados.end())
            m_avisados.erase(avisado);
        return;
    }
    m_avisados[id] = std::move(gravado);
    // Browse means the caller is deleting, so the wording differs; the stored values noted above
    // let a second delete through.
    if (ds.state() == Dataset::State::Browse)
        recusaSemTrava(m_oQue + QStringLiteral(" alterado em outra estação") + quem
                   + QStringLiteral(" depois de lido nesta tela: nada foi excluído.\r"
                                       "Exclua de novo para excluí-lo como está gravado."));
    recusaSemTrava(m_oQue + QStringLiteral(" alterado em outra estação") + quem
               + QStringLiteral(" depois de lido nesta tela: nada foi gravado.\r"
                                   "O que foi digitado continua na tela; grave de novo para aplicá-lo sobre o que "
                                   "foi gravado, ou cancele para ver o que está gravado."));
}
