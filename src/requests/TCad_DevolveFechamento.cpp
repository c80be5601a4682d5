// Closing a return note: the printed note, then the returned units taken off the patient's
// bill in the main database (INTER32 for an inpatient account, CPS3 for every other
// attendance), then the note marked closed.
//
// Each return line's bill changes are committed in the main database as one unit together with
// the line's mark there (ESTORNODEV), and only then is the line recorded in DEVESTORNO on the
// stock database; a closing skips every line marked in either. A closing cut between the two
// commits (a killed program, a lost server) leaves the mark in the main database, and the next
// closing or opening of the screen completes DEVESTORNO from it, so the bill is never reduced
// twice and always equals what was issued less what was returned.

#include "requests/TCad_Devolve.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/UnidadeDeTrabalho.h"

#include <vector>

namespace {

using Kind = Prompter::Kind;

struct LinhaConta {
    qint64 chave = 0;
    Decimal quantidade;
};

} // namespace

bool TCad_Devolve::TemLinhaEstornada(qint64 nota)
{
    for (Transaction *tr : {&transZelva(), &transFatura()}) {
        Query q(*tr);
        q.setSql(tr == &transZelva() ? QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE CODDEV = :N")
                                     : QStringLiteral("SELECT COUNT(*) FROM ESTORNODEV WHERE CODDEV = :N"));
        q.setParam(QStringLiteral("N"), nota);
        if (q.singleValue().toInt() > 0)
            return true;
    }
    return false;
}

bool TCad_Devolve::LinhaEstornada(qint64 sequencia)
{
    for (Transaction *tr : {&transZelva(), &transFatura()}) {
        Query q(*tr);
        q.setSql(tr == &transZelva() ? QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE SEQUENCIA = :S")
                                     : QStringLiteral("SELECT COUNT(*) FROM ESTORNODEV WHERE SEQUENCIA = :S"));
        q.setParam(QStringLiteral("S"), sequencia);
        if (q.singleValue().toInt() > 0)
            return true;
    }
    return false;
}

int TCad_Devolve::ConcluiEstornos(qint64 nota)
{
    return ConcluiEstornos(transZelva(), transFatura(), nota);
}

int TCad_Devolve::ConcluiEstornos(Transaction &zelva, Transaction &fatura, qint64 nota)
{
    struct Marca {
        qint64 sequencia, nota;
        QVariant quantidade, usuario;
    };
    std::vector<Marca> marcas;
    {
        Query q(fatura);
        q.setSql(nota > 0 ? QStringLiteral("SELECT SEQUENCIA, CODDEV, QUANTIDADE, USUARIO FROM ESTORNODEV WHERE CODDEV = :N")
                          : QStringLiteral("SELECT SEQUENCIA, CODDEV, QUANTIDADE, USUARIO FROM ESTORNODEV "
                                           "WHERE DATA >= DATEADD(-30 DAY TO CURRENT_TIMESTAMP)"));
        if (nota > 0)
            q.setParam(QStringLiteral("N"), nota);
        for (q.open(); !q.eof(); q.next())
            marcas.push_back({Convert::toInt64(q.value(0)), Convert::toInt64(q.value(1)), q.value(2), q.value(3)});
    }
    int feitas = 0;
    UnidadeDeTrabalho unidade(zelva);
    for (const Marca &m : marcas) {
        Query r(zelva);
        // Only a line still in the note: one deleted meanwhile has nothing to record.
        r.setSql(QStringLiteral("INSERT INTO DEVESTORNO (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO)\n"
                                "SELECT D.SEQUENCIA, D.CODDEV, CAST(:Q AS NUMERIC(18,4)), CAST(:U AS INTEGER) FROM DEV2 D WHERE D.SEQUENCIA = :S\n"
                                "AND NOT EXISTS (SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = D.SEQUENCIA)"));
        r.setParam(QStringLiteral("S"), m.sequencia);
        r.setParam(QStringLiteral("Q"), m.quantidade);
        r.setParam(QStringLiteral("U"), m.usuario);
        try {
            r.exec();
            feitas += int(r.rowsAffected());
        } catch (const DbError &erro) {
            // Another workstation opening at the same moment recorded it first.
            if (erro.category() != DbError::Category::UniqueViolation)
                throw;
        }
    }
    unidade.confirma();
    return feitas;
}

void TCad_Devolve::Fechar()
{
    FechadaNestaAcao = false;
    if (FechaNota) {
        FechaNota();
        return;
    }
    if (!DEV1.active() || DEV1.isEmpty())
        return;
    if (DEV1.isEditing())
        Gravar();
    if (DEV2.isEditing())
        DEV2.post();
    const qint64 numero = NotaMostrada();
    if (numero <= 0)
        return;
    if (!DEV2.active() || DEV2.isEmpty()) {
        Prompter::current().warning(
            QStringLiteral("Nota de Devolução sem nenhum Item de Material e/ou Medicamento.\rimpossível Imprimir"));
        return;
    }
    if (ImprimeNota)
        ImprimeNota(numero, ImprimeDireto);

    // As stored now: another workstation may have closed the note since this screen read it.
    if (!Estado().impresso) {
        // Claimed for the whole closing, and judged again as stored: a delete on another
        // workstation waits for it (or this closing for the delete, refused as in use), so no
        // line leaves the bill for a note that is deleted meanwhile; one deleted already, or
        // closed by another workstation since, is told so, the bill untouched.
        UnidadeDeTrabalho unidade(transZelva());
        const QVariantMap guardada = LeCabecalhoGuardado(transZelva(), NotaGuardada(), numero, true);
        const bool impresso = Convert::toString(guardada.value(QStringLiteral("IMPRESSO"))).trimmed() == u"S";
        const qint64 atendimento = Convert::toInt64(guardada.value(QStringLiteral("CODIGOINT")));
        const int tratamento = Convert::toInt(guardada.value(QStringLiteral("TRATAMENTO")));
        if (!impresso && atendimento > 0) {
            Query emp(transFatura());
            emp.setSql(QStringLiteral("SELECT FIRST 1 IMPORTAFAR FROM EMPRESAS"));
            const bool importa = Convert::toString(emp.singleValue()).trimmed() != u"N";
            Query pla(transFatura());
            pla.setSql(QStringLiteral("SELECT CODIGOPLA FROM CPS1 WHERE CODIGOCPS = :A"));
            pla.setParam(QStringLiteral("A"), atendimento);
            const int plano = Convert::toInt(pla.singleValue());
            // An inpatient account without a treatment names no bill to take the units from.
            if (importa && (tratamento > 0 || plano != 3))
                EstornaConta(numero, atendimento, tratamento, plano);
        }
        if (!impresso) {
            // With the unit choice shown and none chosen the note is still closed: its bill
            // lines are already reversed, and an open note would invite a second closing.
            Query q(transZelva());
            q.setSql(QStringLiteral("UPDATE DEV1 SET UNDNEGOCIO = COALESCE(:U, UNDNEGOCIO), IMPRESSO = 'S'\n"
                                    "WHERE NUMERO = :N AND IMPRESSO IS DISTINCT FROM 'S'"));
            q.setParam(QStringLiteral("U"), UnidadeNegocioVisivel && UnidadeNegocio > 0 ? QVariant(UnidadeNegocio) : QVariant());
            q.setParam(QStringLiteral("N"), numero);
            q.exec();
            FechadaNestaAcao = q.rowsAffected() > 0;
        }
        unidade.confirma();
    }
    abre(numero);
}

void TCad_Devolve::EstornaConta(qint64 nota, qint64 atendimento, int tratamento, int plano)
{
    EstornoDaNota e;
    e.nota = nota;
    e.atendimento = atendimento;
    e.tratamento = tratamento;
    e.plano = plano;
    e.redata = plano == 3 && contadatadevolve == u"S";
    e.data = DEV1.fieldByName("DATA").value().toDateTime().date();
    e.hora = DEV1.fieldByName("HORA").value();
    e.usuario = usuario();
    e.entreBancos = EntreBancos;
    EstornaConta(transZelva(), transFatura(), e);
}

void TCad_Devolve::EstornaConta(Transaction &zelva, Transaction &fatura, const EstornoDaNota &e)
{
    const qint64 nota = e.nota;
    const qint64 atendimento = e.atendimento;
    const int tratamento = e.tratamento;
    const int plano = e.plano;

    ConcluiEstornos(zelva, fatura, nota);
    struct LinhaNota {
        qint64 sequencia = 0;
        qint64 produto = 0;
        Decimal quantidade;
    };
    std::vector<LinhaNota> linhas;
    {
        Query q(zelva);
        q.setSql(QStringLiteral("SELECT D.SEQUENCIA, D.NUMERO, D.QUANTIDADE FROM DEV2 D\n"
                                "WHERE D.CODDEV = :N AND NOT EXISTS "
                                "(SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = D.SEQUENCIA)\n"
                                "ORDER BY D.SEQUENCIA"));
        q.setParam(QStringLiteral("N"), nota);
        q.open();
        for (; !q.eof(); q.next())
            linhas.push_back({Convert::toInt64(q.value(0)), Convert::toInt64(q.value(1)), Convert::toDecimal(q.value(2))});
    }
    const bool internado = plano == 3;
    const bool redata = e.redata;
    const QVariant dataNota = e.data;
    const QVariant horaNota = e.hora;
    for (const LinhaNota &linha : linhas) {
        const QString tabela = internado ? QStringLiteral("INTER32") : QStringLiteral("CPS3");
        const QString chave = internado ? QStringLiteral("INTER3NO") : QStringLiteral("INDICE");
        // Exact: a sliver left by binary fractions would keep a row the return covers.
        Decimal resto = linha.quantidade;
        try {
            // One line's changes to the bill stand or fall together: a line half taken off
            // and then taken off again in full would reduce the bill twice.
            UnidadeDeTrabalho unidade(fatura);
            {
                // The mark first: a second closing racing this one stops here, on its key.
                Query m(fatura);
                m.setSql(QStringLiteral("INSERT INTO ESTORNODEV (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO) "
                                        "VALUES (:S, :N, 0, :U)"));
                m.setParam(QStringLiteral("S"), linha.sequencia);
                m.setParam(QStringLiteral("N"), nota);
                m.setParam(QStringLiteral("U"), e.usuario);
                m.exec();
            }
            // Newest bill rows first, on either bill: a return undoes the latest issue. They are
            // read and locked inside this unit: another note of the same patient closed meanwhile
            // changes the same rows, and a quantity read before it would write its change back
            // over that one. A closing still at work on them makes this one stop with the lock box.
            std::vector<LinhaConta> conta;
            {
                Query l(fatura);
                if (internado) {
                    l.setSql(QStringLiteral("SELECT INTER3NO, QUANTIDADE FROM INTER32\n"
                                            "WHERE CODIGOINT = :A AND TRATAMENTO = :T AND CODIGOMM = :P\n"
                                            "ORDER BY A_DATA DESC, A_HORA DESC, INTER3NO DESC\n"
                                            "WITH LOCK"));
                    l.setParam(QStringLiteral("T"), tratamento);
                } else {
                    l.setSql(QStringLiteral("SELECT INDICE, QUANTIDADE FROM CPS3\n"
                                            "WHERE CODIGOCPS = :A AND CODIGOMM = :P\n"
                                            "ORDER BY INDICE DESC\n"
                                            "WITH LOCK"));
                }
                l.setParam(QStringLiteral("A"), atendimento);
                l.setParam(QStringLiteral("P"), linha.produto);
                for (l.open(); !l.eof(); l.next())
                    conta.push_back({Convert::toInt64(l.value(0)), Convert::toDecimal(l.value(1))});
            }
            for (size_t i = 0; i < conta.size() && resto > Decimal(); ++i) {
                const Decimal q = conta[i].quantidade;
                Query w(fatura);
                if (q <= resto) {
                    w.setSql(QStringLiteral("DELETE FROM %1 WHERE %2 = :K").arg(tabela, chave));
                    resto -= q;
                } else {
                    if (internado)
                        w.setSql(redata ? QStringLiteral("UPDATE INTER32 SET QUANTIDADE = :Q, A_DATA = :D, A_HORA = :H "
                                                         "WHERE INTER3NO = :K")
                                        : QStringLiteral("UPDATE INTER32 SET QUANTIDADE = :Q WHERE INTER3NO = :K"));
                    else
                        w.setSql(QStringLiteral("UPDATE CPS3 SET QUANTIDADE = :Q, TOTAL = CAST(:Q2 AS INTEGER) * UNITARIO WHERE INDICE = :K"));
                    w.setParam(QStringLiteral("Q"), QVariant::fromValue(q - resto));
                    if (!internado)
                        w.setParam(QStringLiteral("Q2"), QVariant::fromValue(q - resto));
                    if (redata) {
                        w.setParam(QStringLiteral("D"), dataNota);
                        w.setParam(QStringLiteral("H"), horaNota);
                    }
                    resto = Decimal();
                }
                w.setParam(QStringLiteral("K"), conta[i].chave);
                w.exec();
            }
            Query m(fatura);
            m.setSql(QStringLiteral("UPDATE ESTORNODEV SET QUANTIDADE = :Q WHERE SEQUENCIA = :S"));
            m.setParam(QStringLiteral("Q"), QVariant::fromValue(linha.quantidade - resto));
            m.setParam(QStringLiteral("S"), linha.sequencia);
            m.exec();
            unidade.confirma();
        } catch (const DbError &erro) {
            // Another workstation closing the same note has just taken this line off (or is
            // taking it off now); its own record of it follows, or the next opening completes it
            // from the mark. This closing stops here and leaves the note to the other one.
            if (erro.category() != DbError::Category::UniqueViolation)
                throw;
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Devolução nº ") + QString::number(nota)
                       + QStringLiteral(" já foi fechada em outra estação: seus itens já saíram da conta do paciente "
                                        "e não foram estornados de novo."));
        }
        if (e.entreBancos)
            e.entreBancos(linha.sequencia);
        {
            UnidadeDeTrabalho registro(zelva);
            Query r(zelva);
            r.setSql(QStringLiteral("INSERT INTO DEVESTORNO (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO)\n"
                                    "SELECT CAST(:S AS INTEGER), CAST(:N AS INTEGER), CAST(:Q AS NUMERIC(18,4)), CAST(:U AS INTEGER)\n"
                                    "FROM RDB$DATABASE\n"
                                    "WHERE NOT EXISTS (SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = :S)"));
            r.setParam(QStringLiteral("S"), linha.sequencia);
            r.setParam(QStringLiteral("N"), nota);
            r.setParam(QStringLiteral("Q"), QVariant::fromValue(linha.quantidade - resto));
            r.setParam(QStringLiteral("U"), e.usuario);
            try {
                r.exec();
            } catch (const DbError &erro) {
                // Recorded meanwhile from the mark by another workstation's opening.
                if (erro.category() != DbError::Category::UniqueViolation)
                    throw;
            }
            registro.confirma();
        }
        if (resto > Decimal())
            Prompter::current().warning(QStringLiteral("Atenção item: ") + QString::number(linha.produto)
                                        + QStringLiteral(" não pode ser do paciente"));
    }
}
