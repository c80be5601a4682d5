/*
 * Reads station settings, the current company's type and attendance data for the request screens,
 * without writing anything. Absent data is answered with defaults, such as an empty text, a zero
 * or an invalid date, so a caller has to test `encontrado` or the value itself.
 */
#include "requests/ConfiguracaoPedido.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Dataset.h"
#include "data/Field.h"
#include "data/Query.h"
#include "documento/SessaoDocumento.h"

bool AtendimentoVisivelNaEstacao(const ContextoSistema &ctx)
{
    // Both files must answer "0", which is also the default; a "1" in either one hides the boxes.
    return IniMain(ctx, false, "semprontuario", QStringLiteral("0")) == u"0"
           && IniMain(ctx, true, "semprontuario", QStringLiteral("0")) == u"0";
}

QString TipoEmpresaAtual(TDados &dados)
{
    Dataset &empresa = dados.Empresas();
    if (!empresa.active() || empresa.isEmpty())
        return {};
    const Field *f = empresa.findField("TIPOEMPRESA");
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

AtendimentoLido LeAtendimentoPedido(Transaction &trFatura, qint64 atendimento)
{
    AtendimentoLido a;
    if (atendimento <= 0)
        return a;
    Query q(trFatura);
    // Three columns share the name A_NOME, so the fields are read by position: 7 patient, 8
    // insurer, 9 physician. A column inserted earlier shifts them all. The left joins keep the
    // attendance when one of those names is missing.
    q.setSql(QStringLiteral("SELECT C.CODIGOPLA, C.A_DATAFAT, C.A_HORA, C.A_CID, C.PRINCIPAL, C.DATASAIDA, C.FATURA,\n"
                            "P.A_NOME, CV.A_NOME, M.A_NOME\n"
                            "FROM CPS1 C\n"
                            "LEFT JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC\n"
                            "LEFT JOIN CONVENIO CV ON CV.CONVENIO = C.CONVENIO\n"
                            "LEFT JOIN MEDICOS M ON M.A_MEDICOS = C.MEDRESP\n"
                            "WHERE C.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    q.open();
    if (q.eof())
        return a;
    a.encontrado = true;
    // A null plan and a plan of 0 look the same to the caller.
    a.plano = q.field(0).isNull() ? 0 : q.field(0).asInteger();
    if (!q.field(1).isNull())
        a.admissao = q.field(1).asDateTime().date();
    if (!q.field(2).isNull())
        a.hora = q.field(2).asDateTime().time().toString(QStringLiteral("hh:mm"));
    a.cid = q.field(3).asString().trimmed();
    a.principal = q.field(4).asString().trimmed();
    if (!q.field(5).isNull())
        a.alta = q.field(5).asDateTime();
    a.fatura = q.field(6).isNull() ? 0 : q.field(6).asDecimal().toInt64();
    a.paciente = q.field(7).asString().trimmed();
    a.convenio = q.field(8).asString().trimmed();
    a.profissional = q.field(9).asString().trimmed();
    return a;
}

QList<TratamentoPedido> TratamentosDoAtendimento(Transaction &trFatura, qint64 atendimento, int tratamento)
{
    QList<TratamentoPedido> lista;
    Query q(trFatura);
    // The parentheses keep the OR within one attendance. With treatment 5 closed and 7 open,
    // asking for 5 lists both and asking for 7 lists just 7. INTER2NO settles the order of equal
    // dates.
    q.setSql(QStringLiteral("SELECT INTER2.TRATAMENTO, TRATAMENTO.NOME, INTER2.A_DATA FROM INTER2\n"
                            "JOIN TRATAMENTO ON TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO\n"
                            "WHERE INTER2.CODIGOINT = :CODIGOINT\n"
                            "AND (INTER2.A_DATAFIM IS NULL OR INTER2.TRATAMENTO = :TRATAMENTO)\n"
                            "ORDER BY INTER2.A_DATA, INTER2.INTER2NO"));
    q.setParam(QStringLiteral("CODIGOINT"), atendimento);
    q.setParam(QStringLiteral("TRATAMENTO"), tratamento);
    for (q.open(); !q.eof(); q.next())
        lista.append({q.field(0).asInteger(), q.field(1).asString().trimmed(),
                      q.field(2).isNull() ? QDate() : q.field(2).asDateTime().date()});
    return lista;
}
