// Budget still free for a finance cost centre, and the fee tables of the health plan being
// billed.

#include "core/TDados.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDadosInterno.h"
#include "data/Dataset.h"
#include "data/Query.h"

using namespace tdados;

// The yearly per-cost-centre procedure has no department; both per-department procedures get
// the caller's department.
Decimal TDados::LiberaOrcamento(int mes, int ano, int custos, int depto, Decimal w_Valor)
{
    // Works on the shared Verba dataset: it is closed before its SQL changes, reopened for the
    // read and closed again before returning.
    Dataset &verba = Verba();
    verba.close();
    QStringList &sql = verba.selectSql();
    // The assignments below write to sql[0], so an empty list first needs one line to replace.
    if (sql.isEmpty())
        sql << QString();
    // The annual setting wins when both flags are on; the monthly procedure is the fallback when
    // neither is.
    if (wOrcamentoAnual)
        sql[0] = QStringLiteral("select * from verbacustosano(:ano,:custos)");
    else if (wOrcamentoGlobal)
        sql[0] = QStringLiteral("select * from verbacustosdeptoano(:ano,:custos,:depto)");
    else
        sql[0] = QStringLiteral("select * from verbacustosdeptomes(:mes,:ano,:custos,:depto)");
    // The chosen SQL decides which parameters exist. The yearly ones have no :mes and the
    // cost-centre one no :depto, so both are looked up before being set.
    Params &p = verba.params();
    if (p.find(QStringLiteral("mes")))
        verba.setParam(QStringLiteral("mes"), mes);
    verba.setParam(QStringLiteral("ano"), ano);
    verba.setParam(QStringLiteral("custos"), custos);
    if (p.find(QStringLiteral("depto")))
        verba.setParam(QStringLiteral("depto"), depto);
    verba.open();
    // With w_Valor 100, budget 1000, spent 600 and scheduled 150 the result is 100 + 1000 - 750 =
    // 350. If the procedure returns no row, w_Valor comes back unchanged.
    Decimal livre = w_Valor;
    if (!verba.isEmpty())
        livre += verba.fieldByName("ORCAMENTO").asDecimal()
                 - (verba.fieldByName("GASTO").asDecimal() + verba.fieldByName("PROGRAMADO").asDecimal());
    verba.close();
    return livre;
}

void TDados::BuscarTabela()
{
    Dataset &convenio = Convenio();
    Dataset &cps = CPS1();
    const bool grupo1 = valorAtual(convenio, "FROMCONVENIO").toInt() == 1;
    const int plano = valorAtual(cps, "CODIGOPLA").toInt();
    const bool internacao = plano == 3;
    const bool ambulatorio = plano == 1 || plano == 2;
    QString sinteticaInt;
    QString sinteticaAmb;
    LeParametroEmpresa(m_ctx, QStringLiteral("TabelaSinteticaINT"), sinteticaInt);
    LeParametroEmpresa(m_ctx, QStringLiteral("TabelaSinteticaAMB"), sinteticaAmb);

    const QVariant vencimento = valorAtual(convenio, "TABTAXA_VENC");
    // The expiry day itself still counts, and a missing date on either side means not in force.
    auto vigente = [&vencimento](const QVariant &dataServico) {
        return vencimento.isValid() && dataServico.isValid() && vencimento.toDate() >= dataServico.toDate();
    };
    QVariant dataAmbulatorio;
    Query &cps2 = CPS2();
    if (cps2.active() && !cps2.eof())
        dataAmbulatorio = cps2.fieldByName("DATA").value();

    // Setting S needs the table in force on the service date, X ignores dates. Both need plan
    // group 1.
    bool sintetica = false;
    if (grupo1 && sinteticaInt == u"S" && internacao && vigente(valorAtual(Inter3(), "A_DATA")))
        sintetica = true;
    else if (grupo1 && sinteticaAmb == u"S" && ambulatorio && vigente(dataAmbulatorio))
        sintetica = true;
    else if (grupo1 && sinteticaInt == u"X" && internacao)
        sintetica = true;
    else if (grupo1 && sinteticaAmb == u"X" && ambulatorio)
        sintetica = true;
    TabTaxa = valorAtual(convenio, sintetica ? "TABTAXA1" : "TABTAXA").toInt();

    const int cbhpm = valorAtual(convenio, "TABCBHPM").toInt();
    // A CBHPM table that is filled and not zero replaces the fee table TABHON.
    TabProc = cbhpm != 0 ? cbhpm : valorAtual(convenio, "TABHON").toInt();
}
