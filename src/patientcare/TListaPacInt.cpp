/*
 * Runs the inpatient census. The constructor prepares a master query of patients, two detail
 * queries tied to its current row and a separate count of beds per ward, then lays out the bands
 * once through monta. Each run goes through inicia, which rewrites the census call, binds the
 * ranges, fills the header and opens the queries. For each census row, linha decides whether it
 * counts and whether it prints, leaving the outcome in m_linhaImpressa and the physician in
 * m_medResp for the bands. The option methods switch bands and elements that monta built, and
 * inicia leaves those settings alone.
 */
#include "patientcare/TListaPacInt.h"

#include "data/Query.h"
#include "data/Transaction.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include <QDateTime>

namespace {

// Entry 0 of the census query. Several joined tables have a column called A_NOME, so each gets its
// own alias, and the bands look the values up by these aliases. LEITO, DATA, CODIGOCPS and the
// other census columns arrive through OcupLeito2021.*.
const QString CamposCenso = QStringLiteral(
    "SELECT OcupLeito2021.*, ALAS.A_NOME AS NOMEALA, CONVENIO.A_NOME AS NOMECONVENIO, MEDICOS.A_NOME AS MEDICO,"
    " CID.DESCR AS DESCRCID, CONVPLANO.DESCRICAO AS NOMEPLANO, CPS1.DAYHOSPITAL, CPS1.TIPOACOMODACAO,"
    " PACIENTE.A_NOME AS NOMEPACIENTE, PACIENTE.NASC, PACIENTE.SEXO, PACIENTE.POSTO, PACIENTE.SITUACAO,"
    " PACIENTE.PARENTESCO, PACIENTE.NIPTITULAR");

// The insurer and stay ranges; the stay is counted up to the reference date.
const QString FiltroFaixas = QStringLiteral(
    "WHERE (OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim)"
    " AND ((CAST(:DATAREFERENCIA AS DATE) - OcupLeito2021.DATA) BETWEEN :perminicio AND :permfim)");

QString data(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Both queries contain FiltroFaixas, so both need these five values before they open. BETWEEN
// takes both ends: an admission on 1 March with a reference date of 10 March is a stay of 9, which
// a range of 5 to 9 includes.
void parametros(Dataset &ds, const CensoInternacao::Selecao &s)
{
    ds.setParam(QStringLiteral("convenioinicio"), s.convenio1);
    ds.setParam(QStringLiteral("conveniofim"), s.convenio2);
    ds.setParam(QStringLiteral("perminicio"), s.permanencia1);
    ds.setParam(QStringLiteral("permfim"), s.permanencia2);
    ds.setParam(QStringLiteral("DATAREFERENCIA"), s.referencia);
}

} // namespace

TListaPacInt::TListaPacInt(Transaction &fatura, TDados *dados)
    : PacIntDepend(fatura), ResumoQtdeLeito(fatura), TransfLeitos(fatura), Tratamentos(fatura), m_fatura(fatura),
      m_dados(dados), m_censo(PacIntDepend), m_transf(TransfLeitos), m_tratamentos(Tratamentos),
      m_mobilia(*this, dados)
{
    PacIntDepend.setObjectName(QStringLiteral("PacIntDepend"));
    PacIntDepend.setReadOnly(true);
    // The position of each entry matters: inicia replaces entry 1, the caller entries 7 and 8.
    // Entry 6 already opens the WHERE clause, so a ward filter in entry 7 has to continue it with
    // AND, or stay empty. The inner joins drop a census row without a ward or insurer; the left
    // joins keep one without a physician, diagnosis code, plan or patient record.
    PacIntDepend.selectSql() = QStringList{
        CamposCenso,
        QStringLiteral("FROM OcupLeito2021('today', 'S') OcupLeito2021"),
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"),
        QStringLiteral("INNER JOIN CONVENIO ON (CONVENIO.CONVENIO = OcupLeito2021.CODCONVENIO)"),
        QStringLiteral("LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = OcupLeito2021.CODMEDICO)"
                       " LEFT JOIN CID ON (CID.CID10 = OcupLeito2021.A_CID)"
                       " LEFT JOIN CONVPLANO ON (CONVPLANO.CODIGO = OcupLeito2021.CODPLANO)"),
        QStringLiteral("LEFT JOIN CPS1 ON (CPS1.CODIGOCPS = OcupLeito2021.CODIGOCPS)"
                       " LEFT JOIN PACIENTE ON (PACIENTE.CODIGOPAC = OcupLeito2021.CODIGOPAC)"),
        FiltroFaixas,
        QString(),
        QStringLiteral("ORDER BY OcupLeito2021.A_ALA, OcupLeito2021.LEITO")};

    ResumoQtdeLeito.setObjectName(QStringLiteral("ResumoQtdeLeito"));
    ResumoQtdeLeito.setReadOnly(true);
    // The empty entries keep the ward filter at index 7, as in PacIntDepend, so one line can serve
    // both queries. DISTINCT counts a bed once even when two census rows share it.
    ResumoQtdeLeito.selectSql() = QStringList{
        QStringLiteral("SELECT ALAS.A_NOME, COUNT(DISTINCT OcupLeito2021.CODLEITO) AS QTDE"),
        QStringLiteral("FROM OcupLeito2021('today', 'S') OcupLeito2021"),
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"),
        FiltroFaixas,
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("GROUP BY ALAS.A_NOME ORDER BY ALAS.A_NOME")};

    TransfLeitos.setObjectName(QStringLiteral("TransfLeitos"));
    TransfLeitos.setReadOnly(true);
    TransfLeitos.setSelectSql(QStringLiteral(
        "SELECT INTER4.DATA, INTER4.HORA, INTER4.DATAFIM, INTER4.HORAFIM, LEITOS.A_NOME AS NOMELEITO\n"
        "FROM INTER4 LEFT JOIN LEITOS ON (LEITOS.LEITO = INTER4.LEITO)\n"
        "WHERE INTER4.CODIGOINT = :CODIGOCPS\n"
        "ORDER BY INTER4.DATA, INTER4.HORA, INTER4.INTER4NO"));
    // No code here sets :CODIGOCPS for this query; it bears the name of the census column, through
    // which the master's current row selects its transfers.
    TransfLeitos.setMaster(&PacIntDepend);

    Tratamentos.setObjectName(QStringLiteral("Tratamentos"));
    Tratamentos.setReadOnly(true);
    Tratamentos.setSelectSql(QStringLiteral(
        "SELECT INTER2.A_DATA, INTER2.A_HORA, INTER2.A_DATAFIM, INTER2.A_HORAFIM, INTER2.A_ENVIO,"
        " TRATAMENTO.NOME AS NOMETRATAMENTO\n"
        "FROM INTER2 LEFT JOIN TRATAMENTO ON (TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO)\n"
        "WHERE INTER2.CODIGOINT = :CODIGOCPS\n"
        "ORDER BY INTER2.A_DATA, INTER2.INTER2NO"));
    Tratamentos.setMaster(&PacIntDepend);

    // Has to run before inicia or an option method, since these use the named elements and band
    // pointers it creates without checking them.
    monta();
    beforePrint = [this](Report &) { inicia(); };
    afterPrint = [this](Report &) {
        Tratamentos.close();
        TransfLeitos.close();
        ResumoQtdeLeito.close();
        PacIntDepend.close();
    };
}

void TListaPacInt::inicia()
{
    m_tipoEmpresa = CensoInternacao::TipoEmpresa(m_dados);
    x_Total = x_Clinico = x_Cirurgico = x_Obstetrico = x_Pediatrico = 0;
    // Closed first, details before their master, so the new SQL and parameters take effect when
    // the queries open at the end.
    Tratamentos.close();
    TransfLeitos.close();
    ResumoQtdeLeito.close();
    PacIntDepend.close();
    const QString linha =
        CensoInternacao::LinhaProcedimento(QStringLiteral("OcupLeito2021"), selecao.referencia, selecao.hoje,
                                           QStringLiteral("OcupLeito2021"));
    // Both queries get the same call, so the bed summary and the patient rows read the same
    // census.
    PacIntDepend.selectSql()[LinhaProcedimento] = linha;
    ResumoQtdeLeito.selectSql()[LinhaProcedimento] = linha;
    parametros(PacIntDepend, selecao);
    parametros(ResumoQtdeLeito, selecao);
    element(QStringLiteral("qw_Data1"))->text = data(selecao.referencia);
    element(QStringLiteral("w_Hora"))->text = selecao.hora.toString(QStringLiteral("HH:mm"));
    element(QStringLiteral("qw_Convenio1"))->text = QString::number(selecao.convenio1);
    element(QStringLiteral("qw_Convenio2"))->text = QString::number(selecao.convenio2);
    element(QStringLiteral("qw_Permanencia1"))->text = QString::number(selecao.permanencia1);
    element(QStringLiteral("qw_Permanencia2"))->text = QString::number(selecao.permanencia2);
    // linha tests the same type to make the row taller, so the two conditions have to change
    // together.
    const bool militar = m_tipoEmpresa == u"4";
    for (const char *nome : {"qlPosto", "qdPosto", "qlParentesco", "qdParentesco", "qlNipTitular", "qdNipTitular",
                             "qlSituacao", "qdSituacao"})
        element(QLatin1String(nome))->visible = militar;
    element(QStringLiteral("CheckListEnfermagem"))->visible = m_tipoEmpresa == u"3";
    const QDate hoje = selecao.hoje;
    AYear = hoje.year();
    AMonth = hoje.month();
    ADay = hoje.day();
    PacIntDepend.open();
    ResumoQtdeLeito.open();
}

void TListaPacInt::linha(ReportBand &banda, bool &imprime)
{
    banda.background = Qt::white;
    // The plan holder's line runs from 9.5 to 13.5, so type 4 needs 14; the two lines of the other
    // types end at 9.
    banda.height = m_tipoEmpresa == u"4" ? 14 : 10;
    const Field &nasc = PacIntDepend.fieldByName("NASC");
    const QDate nascimento = nasc.isNull() ? QDate() : nasc.asDate();
    // Compares with hoje, not with the reference date. Someone born on 29 February gets the mark
    // only in leap years, and an empty NASC gives none.
    banda.element(QStringLiteral("Aniversario"))->visible =
        nascimento.isValid() && nascimento.day() == selecao.hoje.day() && nascimento.month() == selecao.hoje.month();
    const QString infeccao = PacIntDepend.fieldByName("CORONAVIRUS").asString().trimmed();
    banda.element(QStringLiteral("Pulmao"))->visible = infeccao == u"S";
    banda.element(QStringLiteral("Virus"))->visible = infeccao == u"C";
    // Cleared before the early returns below, so a skipped row also suppresses its transfers,
    // treatments and footer.
    m_linhaImpressa = false;
    const QDate admissao = PacIntDepend.fieldByName("DATA").asDate();
    const QVariant horaAdmissao = PacIntDepend.fieldByName("HORA").value();
    if (CensoInternacao::AdmitidoAposReferencia(admissao, horaAdmissao.toDateTime().time(), selecao.referencia,
                                                selecao.hora)) {
        imprime = false;
        return;
    }
    // Has to stay ahead of the SoVencidas return, otherwise the summary would lose the patients
    // that option hides.
    ++x_Total;
    switch (CensoInternacao::TipoAtendimento(PacIntDepend.fieldByName("TIPOATEND1").asString())) {
    case CensoInternacao::Tipo::Clinico: ++x_Clinico; break;
    case CensoInternacao::Tipo::Cirurgico: ++x_Cirurgico; break;
    case CensoInternacao::Tipo::Obstetrico: ++x_Obstetrico; break;
    case CensoInternacao::Tipo::Pediatrico: ++x_Pediatrico; break;
    // Raises x_Total alone, so the four kinds can add up to less than the total.
    case CensoInternacao::Tipo::Outro: break;
    }
    // The physician on the roster at the reference date answers for the patient; without a
    // roster entry, the internment's own physician.
    const int atendimento = PacIntDepend.fieldByName("CODIGOCPS").asInteger();
    // Runs once for each counted row. The latest entry not after the reference date wins, and on
    // equal dates the highest indice: with entries of 3 and 8 March and a reference of 5 March,
    // the one of 3 March is taken.
    Query escala(m_fatura);
    escala.setSql(QStringLiteral(
        "select first 1 medicos.a_medicos, medicos.a_nome from escalamedica"
        " inner join medicos on medicos.a_medicos = escalamedica.a_medicos"
        " where escalamedica.codigocps = :CODIGOCPS and escalamedica.data <= :DATA"
        " order by escalamedica.data desc, escalamedica.indice desc"));
    escala.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    escala.setParam(QStringLiteral("DATA"), selecao.referencia);
    escala.open();
    if (!escala.eof()) {
        m_codMedResp = escala.value(0).toString();
        m_medResp = escala.value(1).toString();
    } else {
        m_codMedResp = PacIntDepend.fieldByName("CODMEDICO").asString();
        m_medResp = PacIntDepend.fieldByName("MEDICO").asString();
    }
    escala.close();
    if (SoVencidas == u"S") {
        // Example: DIARIA 5 and PRORROGA 3 authorise 8 days. An admission on 1 March seen on 10
        // March gives 9 days, and 8 < 9 lets the row print; on 9 March both are 8 and it is held
        // back. DAYHOSPITAL "1" holds it back in either case.
        const int autorizados = PacIntDepend.fieldByName("DIARIA").asInteger()
                                + PacIntDepend.fieldByName("PRORROGA").asInteger();
        const int dias = int(admissao.daysTo(selecao.referencia));
        const bool dayHospital = PacIntDepend.fieldByName("DAYHOSPITAL").asString().trimmed() == u"1";
        if (!(autorizados < dias && !dayHospital)) {
            imprime = false;
            return;
        }
    }
    m_linhaImpressa = true;
}

QString TListaPacInt::TextoResumo()
{
    QStringList linhas{QString(), QString()};
    linhas << QStringLiteral("Ala").leftJustified(60) + QStringLiteral("Quantidade").rightJustified(10);
    linhas << QString(70, u'=');
    long long total = 0;
    // A closed query skips the loop and leaves a table with a zero total. The figures come from
    // this query alone, so rows that linha leaves out do not change them.
    if (ResumoQtdeLeito.active())
        for (ResumoQtdeLeito.first(); !ResumoQtdeLeito.eof(); ResumoQtdeLeito.next()) {
            const int qtde = ResumoQtdeLeito.fieldByName("QTDE").asInteger();
            total += qtde;
            // The third argument cuts names longer than 60 characters, which would otherwise push
            // the quantity out of its column.
            linhas << ResumoQtdeLeito.fieldByName("A_NOME").asString().leftJustified(60, u' ', true)
                          + Field::formatValue(qtde, FieldType::Float, QStringLiteral("#,##0.00")).rightJustified(10);
        }
    linhas << QString(70, u'=');
    linhas << QStringLiteral("Total:").rightJustified(60)
                  + Field::formatValue(total, FieldType::Float, QStringLiteral("#,##0.00")).rightJustified(10);
    return linhas.join(u'\n');
}

void TListaPacInt::AgrupaConvenio(bool sim)
{
    m_agrupaConvenio = sim;
    // The order line is not touched: the default sorts by ward and bed, so the caller also has to
    // sort by insurer within the ward to keep an insurer's patients together.
    m_grupoConvenio->enabled = sim;
    for (const char *nome : {"qdConvenio", "qdPlano"})
        element(QLatin1String(nome))->visible = !sim;
}

void TListaPacInt::MostraDiagnostico(bool sim)
{
    // Switches the whole footer band, so the nursing checklist and the ruling lines go with the
    // diagnosis.
    m_rodapeLinha->enabled = sim;
    element(QStringLiteral("qlDiagnostico"))->text = sim ? QStringLiteral("Diagnostico") : QString();
    element(QStringLiteral("qrDiagnostico"))->visible = sim;
}

void TListaPacInt::ImprimeLinhas(bool sim)
{
    // Set before the height is taken, because alturaRodapeLinha reads it.
    m_linhas = sim;
    m_rodapeLinha->band().height = alturaRodapeLinha();
    for (const auto &el : m_rodapeLinha->band().elements())
        if (el->kind == ElementKind::Line)
            el->penWidth = sim ? 0.2 : 0;
    for (const char *nome : {"Linha1", "Linha2", "Linha3"})
        element(QLatin1String(nome))->visible = sim;
}

double TListaPacInt::alturaRodapeLinha() const
{
    return m_linhas ? CensoInternacao::Pixels(74) : CensoInternacao::Pixels(27);
}

void TListaPacInt::ImprimeTransferencias(bool sim)
{
    m_subTransf->enabled = sim;
}

void TListaPacInt::ImprimeTratamentos(bool sim)
{
    m_subTratamentos->enabled = sim;
}

void TListaPacInt::NovaPaginaPorAla(bool sim)
{
    m_grupoAla->forceNewPage = sim;
}
