/*
 * Prints the occupancy map by ward for the period, insurers and stay chosen in `selecao`.
 * PacIntDepend supplies the rows, and two detail datasets follow its current row to bring the
 * latest bed movement and the patient's data. Before each run inicia() resets the counters,
 * applies the settings to the layout and opens the datasets. The data band then leaves out
 * patients admitted after the reference moment and counts the rest by kind for the summary.
 */
#include "patientcare/TListaPacDepIntSUS.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

namespace {

// A null or unreadable date prints as blank.
QString data(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TListaPacDepIntSUS::TListaPacDepIntSUS(Transaction &fatura, TDados *dados)
    : PacIntDepend(fatura), TransfLeitos(fatura), Paciente(fatura), m_dados(dados), m_censo(PacIntDepend),
      m_mobilia(*this, dados)
{
    PacIntDepend.setObjectName(QStringLiteral("PacIntDepend"));
    PacIntDepend.setReadOnly(true);
    // Both ranges include their ends. With a reference of 10 May, an admission on 7 May gives 3
    // days and is kept by a range of 2 to 5. The CAST gives the parameter a date type, so the
    // subtraction yields days. Rows without a matching ward or insurer are dropped, while a
    // missing physician leaves the name empty.
    PacIntDepend.selectSql() = QStringList{
        QStringLiteral("SELECT OcupLeito2021.CODIGOCPS, OcupLeito2021.CODIGOPAC, OcupLeito2021.DATA, OcupLeito2021.HORA,"
                       " OcupLeito2021.A_ALA, OcupLeito2021.LEITO, OcupLeito2021.TIPOATEND1, ALAS.A_NOME AS NOMEALA,"
                       " CONVENIO.A_NOME AS NOMECONVENIO, MEDICOS.A_NOME AS MEDICO"),
        QStringLiteral("FROM OcupLeito2021('today', 'S')"),
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"),
        QStringLiteral("INNER JOIN CONVENIO ON (CONVENIO.CONVENIO = OcupLeito2021.CODCONVENIO)"),
        QStringLiteral("LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = OcupLeito2021.CODMEDICO)"),
        QStringLiteral("WHERE (OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim)"),
        QStringLiteral("AND ((CAST(:DATAREFERENCIA AS DATE) - OcupLeito2021.DATA) BETWEEN :perminicio AND :permfim)"),
        QString(),
        QStringLiteral("ORDER BY OcupLeito2021.A_ALA, OcupLeito2021.LEITO")};

    TransfLeitos.setObjectName(QStringLiteral("TransfLeitos"));
    TransfLeitos.setReadOnly(true);
    // The descending order with FIRST 1 picks the latest movement of the attendance, and INTER4NO
    // decides between movements of the same date and hour. The left join keeps the movement even
    // if its bed is not in LEITOS.
    TransfLeitos.setSelectSql(QStringLiteral(
        "SELECT FIRST 1 INTER4.DATA, INTER4.HORA, LEITOS.A_NOME AS NOMELEITO\n"
        "FROM INTER4 LEFT JOIN LEITOS ON (LEITOS.LEITO = INTER4.LEITO)\n"
        "WHERE INTER4.CODIGOINT = :CODIGOCPS\n"
        "ORDER BY INTER4.DATA DESC, INTER4.HORA DESC, INTER4.INTER4NO DESC"));
    // The parameter :CODIGOCPS has the name of the master's field, so the latest movement follows
    // each census row.
    TransfLeitos.setMaster(&PacIntDepend);
    Paciente.setObjectName(QStringLiteral("Paciente"));
    Paciente.setReadOnly(true);
    Paciente.setSelectSql(QStringLiteral("SELECT A_NOME, NASC, SEXO FROM PACIENTE WHERE CODIGOPAC = :CODIGOPAC"));
    // Works the same way through :CODIGOPAC.
    Paciente.setMaster(&PacIntDepend);

    title = QStringLiteral("Mapa de Ocupação");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(8, 8, 8, 12);
    font.pointSize = 7;

    ReportBand &cabecalho = pageHeader(0);
    double y = m_mobilia.BlocoEmpresa(cabecalho, title);
    cabecalho.label(QStringLiteral("Data:"), {0, y, 10, 4}).bold();
    cabecalho.label(QString(), {11, y, 18, 4}).named(QStringLiteral("qw_data1"));
    cabecalho.label(QStringLiteral(" - "), {29, y, 4, 4});
    cabecalho.label(QString(), {33, y, 12, 4}).named(QStringLiteral("w_Hora"));
    cabecalho.height = y + 6;

    // Gives an empty value when the dataset is closed or the patient is not found, so the cell
    // prints blank. The columns copy this lambda because it is a local of the constructor, and
    // they run later.
    const auto paciente = [this](const char *campo) {
        return Paciente.active() && !Paciente.eof() ? Paciente.fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    const auto leito = [this](const char *campo) {
        return TransfLeitos.active() && !TransfLeitos.eof() ? TransfLeitos.fieldByName(QLatin1String(campo)).value()
                                                              : QVariant();
    };
    // Holds a reference so the summary reads the count at print time; a copy would stay at its
    // value from construction. Pass only members, since a local would be gone by then.
    const auto total = [](const int &x) { return [&x](const PrintContext &) { return x; }; };

    // Each ward opens with its name and the titles.
    RelatorioTabular t;
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    // Places the titles just below the ward name, which ends at 0.5 + 4.5 = 5, inside the 10 mm
    // header.
    t.yTitulos = 5.5;
    t.colunas = {
        {.titulo = QStringLiteral("Paciente"), .funcao = [paciente](const PrintContext &) { return paciente("A_NOME"); },
         .x = 0, .largura = 60},
        {.titulo = QStringLiteral("Código"), .campo = QStringLiteral("CODIGOPAC"), .x = 61, .largura = 14},
        {.titulo = QStringLiteral("Admissão"),
         .funcao = [](const PrintContext &c) { return data(c.value(QStringLiteral("DATA"))); }, .x = 76, .largura = 16},
        {.titulo = QStringLiteral("Atend."), .campo = QStringLiteral("CODIGOCPS"), .x = 93, .largura = 14},
        {.titulo = QStringLiteral("Leito"),
         .funcao = [leito](const PrintContext &c) {
             // An attendance without movements gives an invalid value here, and the bed reported
             // by the census is shown instead.
             const QVariant nome = leito("NOMELEITO");
             return nome.isValid() ? nome : c.value(QStringLiteral("LEITO"));
         },
         .x = 108, .largura = 30, .nome = QStringLiteral("qdLeito"), .nomeTitulo = QStringLiteral("qlLeito")},
        {.titulo = QStringLiteral("Dias"),
         .funcao = [leito](const PrintContext &) -> QVariant {
             // Counts from the latest bed movement, not from the admission, so a patient who
             // changed beds starts again from the change. Without a valid moment the cell stays
             // blank.
             const QDateTime de = CensoInternacao::Momento(leito("DATA").toDate(), leito("HORA"));
             if (!de.isValid())
                 return {};
             return CensoInternacao::Dias(de, QDateTime::currentDateTime());
         },
         .x = 139, .largura = 9, .alinhamento = Qt::AlignRight, .nome = QStringLiteral("PERMANENCIA"),
         .alinhamentoTitulo = Qt::AlignLeft, .nomeTitulo = QStringLiteral("qlDias")},
        {.titulo = QStringLiteral("Convênio"), .campo = QStringLiteral("NOMECONVENIO"), .x = 150, .largura = 40,
         .nome = QStringLiteral("qdConvenio"), .nomeTitulo = QStringLiteral("qlConvenio")},
    };
    t.fonte = &m_censo;
    t.alturaLinha = CensoInternacao::Pixels(17);
    t.yLinha = 0.5;
    // Grouping uses the ward code, the first key of the query's ORDER BY; the header shows the
    // name.
    t.grupos = {{.campo = QStringLiteral("A_ALA"),
                 .cabecalho = {10,
                               {},
                               {},
                               {{.campo = QStringLiteral("NOMEALA"), .rect = Milimetros::r(0, 0.5, 90, 4.5), .negrito = true,
                                 .nome = QStringLiteral("qdAla")}}}}};
    t.sumario = {8,
                 {},
                 {},
                 {{.texto = QStringLiteral("Totais de Pacientes Internados:"), .rect = Milimetros::r(0, 2, 50), .negrito = true},
                  {.funcao = total(x_Total), .rect = Milimetros::r(50, 2, 12), .negrito = true},
                  {.texto = QStringLiteral("Clinicos:"), .rect = Milimetros::r(65, 2, 18)},
                  {.funcao = total(x_Clinico), .rect = Milimetros::r(83, 2, 9)},
                  {.texto = QStringLiteral("Cirurgicos:"), .rect = Milimetros::r(95, 2, 18)},
                  {.funcao = total(x_Cirurgico), .rect = Milimetros::r(113, 2, 9)},
                  {.texto = QStringLiteral("Obstetricos:"), .rect = Milimetros::r(125, 2, 18)},
                  {.funcao = total(x_Obstetrico), .rect = Milimetros::r(143, 2, 9)}}};
    t.rodape = QStringLiteral("ListaPacDepIntSUS");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.grupos.front()->header().element(QStringLiteral("qdAla"))->fontSize(9);
    // Decides whether each row prints and keeps the totals, so the summary counts exactly the rows
    // shown.
    bandas.dados->band().beforePrint = [this](ReportBand &b, bool &imprime) {
        b.height = CensoInternacao::Pixels(17);
        b.background = Qt::white;
        const QDate admissao = PacIntDepend.fieldByName("DATA").asDate();
        const QTime hora = PacIntDepend.fieldByName("HORA").value().toDateTime().time();
        // The query compares dates only; the hour is considered here. A patient admitted at 15:00
        // on the reference day differs by 0 days and can pass the query, even if the reference
        // hour is 14:00. Returning before the counters keeps skipped rows out of the totals.
        if (CensoInternacao::AdmitidoAposReferencia(admissao, hora, selecao.referencia, selecao.hora)) {
            imprime = false;
            return;
        }
        ++x_Total;
        switch (CensoInternacao::TipoAtendimento(PacIntDepend.fieldByName("TIPOATEND1").asString())) {
        case CensoInternacao::Tipo::Cirurgico: ++x_Cirurgico; break;
        case CensoInternacao::Tipo::Obstetrico: ++x_Obstetrico; break;
        // Any kind other than surgical or obstetric counts as clinical, so the three counts add up
        // to x_Total.
        default: ++x_Clinico; break;
        }
    };
    beforePrint = [this](Report &) { inicia(); };
    // The details close before the master they follow.
    afterPrint = [this](Report &) {
        Paciente.close();
        TransfLeitos.close();
        PacIntDepend.close();
    };
}

// Must finish before the first row prints: it changes elements created by the constructor and
// leaves all three datasets open.
void TListaPacDepIntSUS::inicia()
{
    // Without this reset a second run would add to the previous totals.
    x_Total = x_Clinico = x_Cirurgico = x_Obstetrico = 0;
    summary().visible = LeParametroEmpresa(QStringLiteral("ResumoNoMapaPortaria")) == u"S";
    // Without a context or a configuration the value stays "0", which hides the insurer column.
    QString mapa = QStringLiteral("0");
    if (ContextoSistema::existe())
        if (const IniFile *config = ContextoSistema::atual().IniConfig())
            mapa = config->readString(QStringLiteral("main"), QStringLiteral("mapaocupconvenio"), mapa);
    m_colunaConvenio = mapa.trimmed() == u"1";
    for (const char *nome : {"qlConvenio", "qdConvenio"})
        element(QLatin1String(nome))->visible = m_colunaConvenio;
    // Without the insurer column the bed takes its room.
    const double largura = m_colunaConvenio ? 30 : 70;
    // With the insurer column the bed covers 108 to 138 and the days start at 139; without it the
    // bed reaches 178 and the days start at 179. Both cases are set on each run because the
    // setting may differ from the last one. Captions and values move together to stay aligned.
    element(QStringLiteral("qdLeito"))->rect.setWidth(largura);
    element(QStringLiteral("qlLeito"))->rect.setWidth(largura);
    element(QStringLiteral("PERMANENCIA"))->rect.moveLeft(109 + largura);
    element(QStringLiteral("qlDias"))->rect.moveLeft(109 + largura);
    element(QStringLiteral("qw_data1"))->text = data(selecao.referencia);
    element(QStringLiteral("w_Hora"))->text = selecao.hora.toString(QStringLiteral("HH:mm"));
    // The datasets are closed so the new parameters apply when they reopen.
    Paciente.close();
    TransfLeitos.close();
    PacIntDepend.close();
    PacIntDepend.setParam(QStringLiteral("convenioinicio"), selecao.convenio1);
    PacIntDepend.setParam(QStringLiteral("conveniofim"), selecao.convenio2);
    PacIntDepend.setParam(QStringLiteral("perminicio"), selecao.permanencia1);
    PacIntDepend.setParam(QStringLiteral("permfim"), selecao.permanencia2);
    PacIntDepend.setParam(QStringLiteral("DATAREFERENCIA"), selecao.referencia);
    // The master opens first because the details take their parameters from its current row.
    PacIntDepend.open();
    TransfLeitos.open();
    Paciente.open();
}
