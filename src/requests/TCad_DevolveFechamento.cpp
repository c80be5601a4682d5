// Closing a return note: the printed note, then the returned units taken off the patient's
// bill in the main database (INTER32 for an inpatient account, CPS3 for every other
// attendance), then the note marked closed.
//
// Each return line's bill changes are committed in the main database as one unit, and only
// then is the line recorded in DEVESTORNO on the stock database; a closing skips every line
// recorded there. Closing again after an unlock, or after a closing that stopped halfway,
// reverses only the lines not reversed yet, so the bill is never reduced twice.

#include "requests/TCad_Devolve.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <vector>

namespace {

using Kind = Prompter::Kind;

struct LinhaConta {
    qint64 chave = 0;
    double quantidade = 0;
};

} // namespace

bool TCad_Devolve::TemLinhaEstornada(qint64 nota)
{
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE CODDEV = :N"));
    q.setParam(QStringLiteral("N"), nota);
    return q.singleValue().toInt() > 0;
}

bool TCad_Devolve::LinhaEstornada(qint64 sequencia)
{
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM DEVESTORNO WHERE SEQUENCIA = :S"));
    q.setParam(QStringLiteral("S"), sequencia);
    return q.singleValue().toInt() > 0;
}

void TCad_Devolve::Fechar()
{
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

    const bool impresso = campoDEV1("IMPRESSO") == u"S";
    const qint64 atendimento = inteiro(DEV1.fieldByName(QStringLiteral("CODIGOINT")));
    const int tratamento = int(inteiro(DEV1.fieldByName(QStringLiteral("TRATAMENTO"))));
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
        QVariantMap valores{{QStringLiteral("N"), numero}};
        QString sql = QStringLiteral("UPDATE DEV1 SET IMPRESSO = 'S' WHERE NUMERO = :N");
        // With the unit choice shown and none chosen the note is still closed: its bill lines
        // are already reversed, and an open note would invite a second closing.
        if (UnidadeNegocioVisivel && UnidadeNegocio > 0) {
            sql = QStringLiteral("UPDATE DEV1 SET UNDNEGOCIO = :U, IMPRESSO = 'S' WHERE NUMERO = :N");
            valores.insert(QStringLiteral("U"), UnidadeNegocio);
        }
        m_dados.ExecutaSQL(sql, valores, &m_dados.sgbd().Zelva());
    }
    abre(numero);
}

void TCad_Devolve::EstornaConta(qint64 nota, qint64 atendimento, int tratamento, int plano)
{
    struct LinhaNota {
        qint64 sequencia = 0;
        qint64 produto = 0;
        double quantidade = 0;
    };
    std::vector<LinhaNota> linhas;
    {
        Query q(transZelva());
        q.setSql(QStringLiteral("SELECT D.SEQUENCIA, D.NUMERO, D.QUANTIDADE FROM DEV2 D\n"
                                "WHERE D.CODDEV = :N AND NOT EXISTS "
                                "(SELECT 1 FROM DEVESTORNO E WHERE E.SEQUENCIA = D.SEQUENCIA)\n"
                                "ORDER BY D.SEQUENCIA"));
        q.setParam(QStringLiteral("N"), nota);
        q.open();
        for (; !q.eof(); q.next())
            linhas.push_back({Convert::toInt64(q.value(0)), Convert::toInt64(q.value(1)), Convert::toDouble(q.value(2))});
    }
    const bool internado = plano == 3;
    const bool redata = internado && contadatadevolve == u"S";
    const QVariant dataNota = DEV1.fieldByName(QStringLiteral("DATA")).value().toDateTime().date();
    const QVariant horaNota = DEV1.fieldByName(QStringLiteral("HORA")).value();
    for (const LinhaNota &linha : linhas) {
        // Newest bill rows first, on either bill: a return undoes the latest issue.
        Query l(transFatura());
        if (internado) {
            l.setSql(QStringLiteral("SELECT INTER3NO, QUANTIDADE FROM INTER32\n"
                                    "WHERE CODIGOINT = :A AND TRATAMENTO = :T AND CODIGOMM = :P\n"
                                    "ORDER BY A_DATA DESC, A_HORA DESC, INTER3NO DESC"));
            l.setParam(QStringLiteral("T"), tratamento);
        } else {
            l.setSql(QStringLiteral("SELECT INDICE, QUANTIDADE FROM CPS3\n"
                                    "WHERE CODIGOCPS = :A AND CODIGOMM = :P\n"
                                    "ORDER BY INDICE DESC"));
        }
        l.setParam(QStringLiteral("A"), atendimento);
        l.setParam(QStringLiteral("P"), linha.produto);
        l.open();
        std::vector<LinhaConta> conta;
        for (; !l.eof(); l.next())
            conta.push_back({Convert::toInt64(l.value(0)), Convert::toDouble(l.value(1))});
        l.close();

        const QString tabela = internado ? QStringLiteral("INTER32") : QStringLiteral("CPS3");
        const QString chave = internado ? QStringLiteral("INTER3NO") : QStringLiteral("INDICE");
        double resto = linha.quantidade;
        {
            // One line's changes to the bill stand or fall together: a line half taken off
            // and then taken off again in full would reduce the bill twice.
            UnidadeDeTrabalho unidade(transFatura());
            for (size_t i = 0; i < conta.size() && resto > 0; ++i) {
                const double q = conta[i].quantidade;
                Query w(transFatura());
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
                    w.setParam(QStringLiteral("Q"), q - resto);
                    if (!internado)
                        w.setParam(QStringLiteral("Q2"), q - resto);
                    if (redata) {
                        w.setParam(QStringLiteral("D"), dataNota);
                        w.setParam(QStringLiteral("H"), horaNota);
                    }
                    resto = 0;
                }
                w.setParam(QStringLiteral("K"), conta[i].chave);
                w.exec();
            }
            unidade.confirma();
        }
        {
            Query r(transZelva());
            r.setSql(QStringLiteral("INSERT INTO DEVESTORNO (SEQUENCIA, CODDEV, QUANTIDADE, USUARIO) "
                                    "VALUES (:S, :N, :Q, :U)"));
            r.setParam(QStringLiteral("S"), linha.sequencia);
            r.setParam(QStringLiteral("N"), nota);
            r.setParam(QStringLiteral("Q"), linha.quantidade - resto);
            r.setParam(QStringLiteral("U"), usuario());
            r.exec();
            transZelva().commitRetaining();
        }
        if (resto > 0)
            Prompter::current().warning(QStringLiteral("Atenção item: ") + QString::number(linha.produto)
                                        + QStringLiteral(" não pode ser do paciente"));
    }
    transZelva().commitRetaining();
}
