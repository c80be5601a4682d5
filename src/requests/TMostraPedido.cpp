/*
 * Loads one request as a header dataset with item lines and kits as its details, and computes
 * extra values for each row. FormActivate opens the header for Numero, reads the attendance the
 * header points to, then reopens both details so that they follow the new header. Requests and
 * averages are read through TransZelva; attendance, treatment and kit names through TransFatura.
 */
#include "requests/TMostraPedido.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/SaldoDocumento.h"

TMostraPedido::TMostraPedido(TDados &dados, QObject *parent)
    : QObject(parent), Cabecalho(dados.sgbd().TransZelva(), this), Itens(dados.sgbd().TransZelva(), this),
      Kits(dados.sgbd().TransZelva(), this), m_dados(dados), m_ctx(dados.contexto())
{
    // Taken once, at construction; a later change of EstoqueAtual does not reach this copy by
    // itself.
    Estoque = m_ctx.EstoqueAtual;
    Cabecalho.setObjectName(QStringLiteral("PV1"));
    Cabecalho.setReadOnly(true);
    // NULLIF turns 0 into NULL, so COALESCE falls back to the highest number: 57 selects request
    // 57, 0 selects the newest. With PV1 empty the maximum is NULL, which equals nothing, and no
    // row comes back. The left join keeps a request whose cost centre is not registered.
    Cabecalho.setSelectSql(QStringLiteral(
        "SELECT PV1.NUMERO, PV1.DATA, PV1.HORA, PV1.CCUSTO, C.A_NOME AS NOMECCUSTO, PV1.CODIGOINT, PV1.TRATAMENTO,\n"
        "PV1.TIPOSOLPROD, PV1.IMPRESSO, PV1.ASS_GERENTE, PV1.ASS_DT_GERENTE\n"
        "FROM PV1 LEFT JOIN CCUSTO C ON C.CCUSTO = PV1.CCUSTO\n"
        "WHERE PV1.NUMERO = COALESCE(NULLIF(:NUMERO, 0), (SELECT MAX(NUMERO) FROM PV1))"));

    Itens.setObjectName(QStringLiteral("PV2"));
    Itens.setSelectSql(QStringLiteral("SELECT PV2.SEQUENCIA, PV2.NUMERO, PV2.CODIGO, P.A_NOME, PV2.QUANTIDADE, PV2.AUTORIZADO,\n"
                                      "P.PODEPACIENTE FROM PV2 LEFT JOIN PRODUTOS P ON P.NUMERO = PV2.CODIGO\n"
                                      "WHERE PV2.NUMERO = :NUMERO ORDER BY PV2.SEQUENCIA"));
    // Only the two quantities are written back; a change to another column of the line would not
    // be stored.
    Itens.setModifySql(QStringLiteral("UPDATE PV2 SET QUANTIDADE = :QUANTIDADE, AUTORIZADO = :AUTORIZADO\n"
                                      "WHERE SEQUENCIA = :OLD_SEQUENCIA"));
    Itens.setDeleteSql(QStringLiteral("DELETE FROM PV2 WHERE SEQUENCIA = :OLD_SEQUENCIA"));
    Itens.setKeyFields(QStringLiteral("SEQUENCIA"));
    Itens.setMaster(&Cabecalho);
    Itens.addCalculatedField(QStringLiteral("SALDO"), FieldType::Numeric);
    Itens.addCalculatedField(QStringLiteral("MEDIA"), FieldType::Float);
    Itens.addCalculatedField(QStringLiteral("MEDIACONSUMO"), FieldType::Float);
    Itens.onCalcFields.add(this, [this](Dataset &d) { calculaItem(d); });
    // Each change of a line is committed as it is saved (commit after post), then the lines
    // are read again.
    Itens.setCommitAfterPost(true);
    // The key is read before closing, while the row is still there. Reopening runs the select
    // again and loses the position, so locate goes back to the line just saved.
    const auto guarda = [](Dataset &d) {
        const QVariant seq = d.fieldByName("SEQUENCIA").value();
        d.close();
        d.open();
        d.locate(QStringLiteral("SEQUENCIA"), seq);
    };
    Itens.afterPost.add(this, guarda);
    // The deleted line cannot be located again, so the lines are only reread.
    Itens.afterDelete.add(this, [](Dataset &d) {
        d.close();
        d.open();
    });

    Kits.setObjectName(QStringLiteral("PV3"));
    Kits.setReadOnly(true);
    Kits.setSelectSql(QStringLiteral("SELECT SEQUENCIA, NUMERO, KIT, QUANTIDADE FROM PV3 WHERE NUMERO = :NUMERO ORDER BY SEQUENCIA"));
    Kits.setMaster(&Cabecalho);
    Kits.addCalculatedField(QStringLiteral("NOMEKIT"), FieldType::String, 40);
    // The kit's name is looked up row by row because PACOTE1 is read through TransFatura, while
    // the kits' select runs on TransZelva. The cut at 40 matches the size declared for NOMEKIT.
    Kits.onCalcFields.add(this, [this](Dataset &d) {
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :P"));
        q.setParam(QStringLiteral("P"), d.fieldByName("KIT").value());
        d.fieldByName("NOMEKIT").setValue(Convert::toString(q.singleValue()).trimmed().left(40));
    });
}

void TMostraPedido::AutorizaSolicitacao()
{
    // Only switches the mode on; whoever reuses the object must clear ModoAutorizacao first.
    ModoAutorizacao = true;
}

bool TMostraPedido::MostraMedias() const
{
    // An empty PerfilMedias turns the averages off, even where the company profile is empty too.
    return !PerfilMedias.isEmpty() && m_dados.wPerfilEmpresa.trimmed().toUpper() == PerfilMedias.toUpper();
}

void TMostraPedido::FormActivate()
{
    Cabecalho.close();
    Cabecalho.setParam(QStringLiteral("NUMERO"), Numero);
    Cabecalho.open();
    // Cleared before the lookup, so that a request without an attendance does not show the one
    // read for the previous request.
    DadosAtendimento = Atendimento();
    const qint64 atendimento = Cabecalho.isEmpty() ? 0 : Cabecalho.fieldByName("CODIGOINT").asLargeInt();
    if (atendimento != 0) {
        Query q(m_dados.sgbd().TransFatura());
        // The results are read by position because A_NOME occurs twice: column 5 is the doctor's,
        // column 7 the one from CONVENIO. A change in the column order must be carried over to the
        // indexes below.
        q.setSql(QStringLiteral("SELECT CPS1.CODIGOCPS, CPS1.CODIGOPAC, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.A_CID, MEDICOS.A_NOME,\n"
                                "CPS1.PRINCIPAL, CONVENIO.A_NOME FROM CPS1 LEFT JOIN CONVENIO ON CONVENIO.CONVENIO = CPS1.CONVENIO\n"
                                "LEFT JOIN MEDICOS ON MEDICOS.A_MEDICOS = CPS1.MEDRESP WHERE CPS1.CODIGOCPS = :C"));
        q.setParam(QStringLiteral("C"), atendimento);
        q.open();
        if (!q.eof()) {
            Atendimento &a = DadosAtendimento;
            a.encontrado = true;
            a.atendimento = Convert::toString(q.value(0)).trimmed();
            a.admissao = q.value(2).toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            a.hora = q.value(3).isNull() ? QString() : q.value(3).toDateTime().time().toString(QStringLiteral("HH:mm"));
            a.cid = Convert::toString(q.value(4)).trimmed();
            a.medico = Convert::toString(q.value(5)).trimmed();
            a.principal = Convert::toString(q.value(6)).trimmed();
            a.convenio = Convert::toString(q.value(7)).trimmed();
            Query p(m_dados.sgbd().TransFatura());
            p.setSql(QStringLiteral("SELECT A_NOME FROM PACIENTE WHERE CODIGOPAC = :P"));
            p.setParam(QStringLiteral("P"), q.value(1));
            a.paciente = Convert::toString(p.singleValue()).trimmed();
            const QVariant tratamento = Cabecalho.fieldByName("TRATAMENTO").value();
            // The name is searched through INTER2, so it is found only if the attendance itself
            // has that treatment; a null or zero code skips the query.
            if (!tratamento.isNull() && Convert::toInt64(tratamento) != 0) {
                Query t(m_dados.sgbd().TransFatura());
                t.setSql(QStringLiteral("SELECT T.NOME FROM INTER2 I LEFT JOIN TRATAMENTO T ON T.TRATAMENTO = I.TRATAMENTO\n"
                                        "WHERE I.CODIGOINT = :C AND I.TRATAMENTO = :T"));
                t.setParam(QStringLiteral("C"), atendimento);
                t.setParam(QStringLiteral("T"), tratamento);
                a.tratamento = Convert::toString(t.singleValue()).trimmed();
            }
        }
    }
    Itens.close();
    Itens.open();
    Kits.close();
    Kits.open();
}

Decimal TMostraPedido::MediaSolicitada(qint64 ccusto, qint64 produto)
{
    Query q(Itens.transaction());
    // Half of a 60-day total is a 30-day average: requests of 30 and 50 give 80 / 2 = 40. The
    // request on show counts as well if it is recent enough. Because of the grouping, a product
    // with no requests yields no row at all, which the return below turns into a default Decimal.
    q.setSql(QStringLiteral("select pv1.ccusto, (sum(pv2.quantidade) / 2) as media from pv2\n"
                            "inner join pv1 on (pv2.numero=pv1.numero)\n"
                            "where cast(pv1.data as date) >= current_date-60\n"
                            "and pv1.ccusto = :CCUSTO\n"
                            "and pv2.codigo = :PRODUTO\n"
                            "group by pv1.ccusto"));
    q.setParam(QStringLiteral("CCUSTO"), ccusto);
    q.setParam(QStringLiteral("PRODUTO"), produto);
    q.open();
    return q.eof() ? Decimal() : Convert::toDecimal(q.value(1));
}

Decimal TMostraPedido::MediaConsumo(qint64 ccusto, qint64 produto)
{
    Query q(Itens.transaction());
    // Without a grouping the sum always yields one row, and the outer coalesce makes it 0 when
    // nothing was issued. A line with no quantity counts as 1: quantities 4, null and 5 give 10 /
    // 2 = 5.
    q.setSql(QStringLiteral("select coalesce((sum(coalesce(saida2.quantidade,1))/2),0) as media from saida2\n"
                            "inner join saida1 on (saida2.codsaida=saida1.codsaida)\n"
                            "where cast(saida1.data as date) >= current_date-60\n"
                            "and saida1.ccusto = :CCUSTO\n"
                            "and saida2.codigomm = :PRODUTO"));
    q.setParam(QStringLiteral("CCUSTO"), ccusto);
    q.setParam(QStringLiteral("PRODUTO"), produto);
    return Convert::toDecimal(q.singleValue());
}

void TMostraPedido::calculaItem(Dataset &d)
{
    const qint64 produto = d.fieldByName("CODIGO").asLargeInt();
    // Set before the early return, since the balance is shown with or without the averages.
    d.fieldByName("SALDO").setValue(QVariant::fromValue(SaldoDocumento::Saldo(d.transaction(), produto, Estoque.toInt())));
    // Leaves both averages unset, and saves two queries for each line, where the profile does not
    // ask for them.
    if (!MostraMedias() || Cabecalho.isEmpty())
        return;
    const qint64 ccusto = Cabecalho.fieldByName("CCUSTO").asLargeInt();
    d.fieldByName("MEDIA").setAsDecimal(MediaSolicitada(ccusto, produto));
    d.fieldByName("MEDIACONSUMO").setAsDecimal(MediaConsumo(ccusto, produto));
}
