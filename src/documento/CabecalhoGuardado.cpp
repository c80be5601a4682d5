#include "documento/CabecalhoGuardado.h"

#include "data/ConfereLeitura.h"
#include "data/Dataset.h"
#include "data/FieldType.h"
#include "data/Field.h"
#include "data/Query.h"
#include "documento/TravaLinha.h"

#include <QObject>

QVariantMap LeCabecalhoGuardado(Transaction &tr, const CabecalhoGuardado &c, qint64 numero, bool trava, int esperaMs)
{
    QStringList colunas{c.chave};
    for (const QString &col : c.colunas)
        if (!colunas.contains(col, Qt::CaseInsensitive))
            colunas << col;
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :NUMERO").arg(colunas.join(QStringLiteral(", ")), c.tabela, c.chave);
    const QVariantMap parametros{{QStringLiteral("NUMERO"), numero}};
    // Claimed first (the refusal when another workstation holds it), then read: the row can no
    // longer change under this unit of work.
    if (trava && !TravaLinha(tr, sql + QStringLiteral(" WITH LOCK"), parametros, c.emUso, esperaMs))
        recusa(Prompter::Kind::Warning, c.excluido.arg(numero));
    Query q(tr);
    q.setSql(sql);
    q.setParam(QStringLiteral("NUMERO"), numero);
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Warning, c.excluido.arg(numero));
    QVariantMap m;
    for (int i = 0; i < q.fieldCount(); ++i)
        m.insert(q.field(i).fieldName().toUpper(), q.field(i).value());
    q.close();
    return m;
}

AcaoDocumento AcaoDaGravacao(const Dataset &ds)
{
    switch (ds.state()) {
    case Dataset::State::Insert:
        return AcaoDocumento::Incluir;
    case Dataset::State::Edit:
        return AcaoDocumento::Editar;
    default:
        return AcaoDocumento::Excluir;
    }
}

namespace {

qint64 numeroDe(const Field *f)
{
    if (!f || f->isNull())
        return 0;
    return f->asLargeInt();
}

} // namespace

void InstalaGuardaDasLinhas(QObject *dono, GuardaDasLinhas dados)
{
    auto g = std::make_shared<GuardaDasLinhas>(std::move(dados));
    auto conferencia = std::make_shared<ConfereLeitura>(g->oQue);
    // The header shown: a line begun now belongs to it. One still being typed is not stored
    // yet, and the screen's own guards ask for it to be saved first.
    auto doCabecalho = [g]() -> qint64 {
        if (g->cabecalho.state() == Dataset::State::Insert || !g->cabecalho.active() || g->cabecalho.isEmpty())
            return 0;
        return numeroDe(g->cabecalho.findField(g->guardado.chave));
    };
    // The header a stored or typed line names; the one shown when it names none yet.
    auto daLinha = [g, doCabecalho](Dataset &d) -> qint64 {
        const Field *f = d.findField(g->campoDaLinha);
        const qint64 n = d.state() == Dataset::State::Edit && f ? Convert::toInt64(f->oldValue()) : numeroDe(f);
        return n > 0 ? n : doCabecalho();
    };
    auto julgaAgora = [g](AcaoDocumento acao, qint64 numero, Dataset &d, bool trava) {
        if (numero <= 0)
            return;
        const QVariantMap cabecalho = LeCabecalhoGuardado(g->linhas.transaction(), g->guardado, numero, trava);
        recusa(g->julga(acao, cabecalho, d));
    };
    if (g->aoComecar) {
        g->linhas.beforeInsert.add(dono, [doCabecalho, julgaAgora](Dataset &d) {
            julgaAgora(AcaoDocumento::Incluir, doCabecalho(), d, false);
        });
        g->linhas.beforeEdit.add(dono, [daLinha, julgaAgora](Dataset &d) {
            julgaAgora(AcaoDocumento::Editar, daLinha(d), d, false);
        });
        g->linhas.beforeDelete.add(dono, [daLinha, julgaAgora](Dataset &d) {
            julgaAgora(AcaoDocumento::Excluir, daLinha(d), d, false);
        });
    }
    UnidadeDeTrabalho::porGravacao(g->linhas, g->aoRecusar, g->outras,
                                   [g, daLinha, julgaAgora, conferencia](Dataset &d) {
                                       try {
                                           julgaAgora(AcaoDaGravacao(d), daLinha(d), d, true);
                                       } catch (const Recusa &r) {
                                           // The document no longer takes it, however often it is
                                           // saved: the line goes back to what is stored (a new
                                           // one dropped, a changed one as it was read), rather
                                           // than staying on the screen as if it had been saved.
                                           // A header held a moment elsewhere keeps the typing,
                                           // to be saved again.
                                           if (r.texto != g->guardado.emUso && d.isEditing())
                                               d.cancel();
                                           throw;
                                       }
                                       conferencia->confere(d, g->colunasConferidas ? g->colunasConferidas(d)
                                                                                     : QStringList());
                                   });
}

void InstalaGuardaDoCabecalho(QObject *dono, GuardaDoCabecalho dados)
{
    auto g = std::make_shared<GuardaDoCabecalho>(std::move(dados));
    auto julga = [g](Dataset &d, AcaoDocumento acao) {
        // The row as it was read: a key being typed over is still that row.
        const Field *f = d.findField(g->guardado.chave);
        const qint64 numero = f ? Convert::toInt64(f->oldValue()) : 0;
        if (numero <= 0)
            return;
        auto comando = [&d](const char *sql) {
            Query c(d.transaction());
            c.setSql(QString::fromLatin1(sql));
            c.exec();
        };
        // The claim goes with a refusal, or a screen whose transaction lives on would keep the
        // header claimed while its user cancels and moves on.
        comando("SAVEPOINT GUARDA_CABECALHO");
        try {
            const QVariantMap cabecalho = LeCabecalhoGuardado(d.transaction(), g->guardado, numero, true);
            recusa(g->julga(acao, cabecalho));
        } catch (...) {
            comando("ROLLBACK TO SAVEPOINT GUARDA_CABECALHO");
            throw;
        }
    };
    g->cabecalho.beforePost.add(dono, [julga](Dataset &d) {
        if (d.state() == Dataset::State::Edit)
            julga(d, AcaoDocumento::Editar);
    });
    g->cabecalho.beforeDelete.add(dono, [julga](Dataset &d) { julga(d, AcaoDocumento::Excluir); });
}
