/*
 * Builds the layout of the census report once, before data is read. monta describes the columns,
 * groups, sub-tables and summary in a RelatorioTabular, lets it create the bands, and then adds to
 * the returned bands what the table form does not cover: the row's second line, the plan holder's
 * line, the marks and the footer. Most values are lambdas that read the row, the selection or the
 * counters at print time, so one layout serves every run. The element names are the link to
 * inicia, linha and the option methods, which find elements by them.
 */
#include "patientcare/TListaPacInt.h"

#include "patientcare/FigurasCenso.h"

#include "core/FuncoesData.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"
#include "rtf/TextoRtf.h"

#include <QDateTime>

namespace {

QString texto(const PrintContext &c, const char *campo)
{
    // Trimmed so that a code padded with blanks still matches, as in the test of HOSPITALDIA
    // against "1".
    return c.value(QLatin1String(campo)).toString().trimmed();
}

QString data(const QVariant &v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString hora(const QVariant &v)
{
    const QDateTime t = v.toDateTime();
    // An empty or invalid time gives an empty text, so an open stay shows no closing hour.
    return t.isValid() ? t.time().toString(QStringLiteral("HH:mm")) : QString();
}

// Days of a stay from its start to its end, or to now while it is open.
QVariant permanencia(const PrintContext &c, const char *inicio, const char *horaInicio, const char *fim,
                     const char *horaFim)
{
    const QDateTime de = CensoInternacao::Momento(c.value(QLatin1String(inicio)).toDate(),
                                                  c.value(QLatin1String(horaInicio)));
    // Only the end date decides whether the stay is open; an end hour without a date is ignored.
    // An open stay runs to the system clock, not to selecao.referencia, so for a past reference
    // date it can exceed the row's own Dias figure.
    const QDate dataFim = c.value(QLatin1String(fim)).toDate();
    const QDateTime ate = dataFim.isValid() ? CensoInternacao::Momento(dataFim, c.value(QLatin1String(horaFim)))
                                            : QDateTime::currentDateTime();
    return CensoInternacao::Dias(de, ate);
}

} // namespace

void TListaPacInt::monta()
{
    title = QStringLiteral("Pacientes Internados por Dependência");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(8, 8, 8, 12);
    font.pointSize = 7;
    // Taken after paper and margins are set, because it depends on both: A4 is 210 mm wide, which
    // leaves 210 - 8 - 8 = 194. The footer and the summary are placed relative to this width.
    const double w = page.contentRect().width();

    ReportBand &cabecalho = pageHeader(0);
    // The company block returns the height at which it ends, and the selection line is placed from
    // there. The labels created with an empty text are placeholders that inicia fills by name on
    // each run.
    double y = m_mobilia.BlocoEmpresa(cabecalho, title);
    cabecalho.label(QStringLiteral("Data:"), {0, y, 10, 4}).bold();
    cabecalho.label(QString(), {11, y, 18, 4}).named(QStringLiteral("qw_Data1"));
    cabecalho.label(QStringLiteral(" - "), {29, y, 4, 4});
    cabecalho.label(QString(), {33, y, 12, 4}).named(QStringLiteral("w_Hora"));
    cabecalho.label(QStringLiteral("Convenio:"), {50, y, 15, 4}).bold();
    cabecalho.label(QStringLiteral("de"), {65, y, 5, 4});
    cabecalho.label(QString(), {70, y, 12, 4}).named(QStringLiteral("qw_Convenio1"));
    cabecalho.label(QStringLiteral("até"), {82, y, 6, 4});
    cabecalho.label(QString(), {88, y, 12, 4}).named(QStringLiteral("qw_Convenio2"));
    cabecalho.label(QStringLiteral("Permanência:"), {110, y, 20, 4}).bold();
    cabecalho.label(QStringLiteral("de"), {130, y, 5, 4});
    cabecalho.label(QString(), {135, y, 12, 4}).named(QStringLiteral("qw_Permanencia1"));
    cabecalho.label(QStringLiteral("até"), {147, y, 6, 4});
    cabecalho.label(QString(), {153, y, 12, 4}).named(QStringLiteral("qw_Permanencia2"));
    cabecalho.height = y + 6;

    const auto direita = Qt::AlignRight;
    // The lambdas below capture this and not the values, so Idade and Dias follow the selecao of
    // the current run although the columns are described only once.
    RelatorioTabular t;
    // The figures print right-aligned in their columns: so do their titles.
    t.colunas = {
        {.titulo = QStringLiteral("Leito"), .campo = QStringLiteral("LEITO"), .x = 0, .largura = 15},
        {.titulo = QStringLiteral("Paciente"), .campo = QStringLiteral("NOMEPACIENTE"), .x = 16, .largura = 58, .negrito = true},
        {.titulo = QStringLiteral("Idade"),
         .funcao = [this](const PrintContext &c) { return QVariant(CalculaIdade(c.value(QStringLiteral("NASC")).toDate(), selecao.hoje)); },
         .x = 75,
         .largura = 9,
         .alinhamento = direita},
        {.titulo = QStringLiteral("Convênio"), .campo = QStringLiteral("NOMECONVENIO"), .x = 85, .largura = 32,
         .nome = QStringLiteral("qdConvenio")},
        {.titulo = QStringLiteral("Admissão"), .funcao = [](const PrintContext &c) { return QVariant(data(c.value(QStringLiteral("DATA")))); },
         .x = 118, .largura = 16},
        {.titulo = QStringLiteral("Dias"),
         .funcao = [this](const PrintContext &c) { return QVariant(c.value(QStringLiteral("DATA")).toDate().daysTo(selecao.referencia)); },
         .x = 135,
         .largura = 9,
         .alinhamento = direita,
         .nome = QStringLiteral("DIAS")},
        {.titulo = QStringLiteral("Sol."), .campo = QStringLiteral("DIASSOL"), .x = 145, .largura = 9, .alinhamento = direita},
        {.titulo = QStringLiteral("Pro."), .campo = QStringLiteral("PRORROGA"), .x = 155, .largura = 9, .alinhamento = direita},
        {.titulo = QStringLiteral("Aut."), .campo = QStringLiteral("DIARIA"), .x = 165, .largura = 9, .alinhamento = direita},
        {.titulo = QStringLiteral("Total"),
         .funcao = [](const PrintContext &c) {
             // The same sum that linha compares with the days of stay when SoVencidas is "S", so
             // the printed Dias and Total explain why a row was kept: with DIARIA 5 and PRORROGA 2
             // the Total is 7, and a row with 8 days is past it.
             return QVariant(c.value(QStringLiteral("DIARIA")).toInt() + c.value(QStringLiteral("PRORROGA")).toInt());
         },
         .x = 175,
         .largura = 10,
         .alinhamento = direita},
    };
    // Each ward opens with its name over the titles.
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    // Leaves room for the ward name, which is added after the bands exist and takes 0.5 to 5 of
    // the 11 high group header.
    t.yTitulos = 6;
    t.fonte = &m_censo;
    // Only the starting height: linha sets it again for each row, to 14 or 10.
    t.alturaLinha = 10;
    t.yLinha = 0.5;
    // The order counts: entry 0 becomes m_grupoAla and entry 1 m_grupoConvenio, and the insurer
    // group is nested in the ward.
    t.grupos = {{.campo = QStringLiteral("A_ALA"), .cabecalho = {11}},
                {.campo = QStringLiteral("CODCONVENIO"),
                 .cabecalho = {5, {}, {}, {{.campo = QStringLiteral("NOMECONVENIO"), .rect = Milimetros::r(4, 0.5, 90), .negrito = true,
                                            .italico = true}}}}};
    // A stay's transfers and treatments, each line with its captions.
    const auto rotulo = [](const char *texto, double x, double largura) {
        // The captions include accented letters such as in "Permanência:", so they have to be
        // decoded as UTF-8; a Latin-1 conversion would garble them.
        return ColunaTabular{.x = x, .largura = largura, .texto = QString::fromUtf8(texto)};
    };
    const auto valor = [](ValueFunction f, double x, double largura) { return ColunaTabular{.funcao = f, .x = x, .largura = largura}; };
    // One line per bed the patient occupied, in the order of TransfLeitos. A bed still in use has
    // no DATAFIM: its exit shows blank while PERMANENCIA counts up to now.
    SubTabela transferencias{
        .colunas = {rotulo("Entrada:", 16, 12),
                    valor([](const PrintContext &c) {
                        return QVariant(data(c.value(QStringLiteral("DATA"))) + u' ' + hora(c.value(QStringLiteral("HORA"))));
                    }, 28, 26),
                    {.campo = QStringLiteral("NOMELEITO"), .x = 55, .largura = 25},
                    rotulo("Saida:", 82, 10),
                    valor([](const PrintContext &c) {
                        return QVariant(data(c.value(QStringLiteral("DATAFIM"))) + u' ' + hora(c.value(QStringLiteral("HORAFIM"))));
                    }, 92, 26),
                    rotulo("Permanência:", 120, 18),
                    {.funcao = [](const PrintContext &c) { return permanencia(c, "DATA", "HORA", "DATAFIM", "HORAFIM"); },
                     .x = 138,
                     .largura = 10,
                     .alinhamento = direita,
                     .nome = QStringLiteral("PERMANENCIA")}},
        .fonte = &m_transf,
        .alturaLinha = 4};
    // Unlike the transfers, these lines print dates without hours, yet Permanencia still takes
    // A_HORA and A_DATAFIM's hour into account.
    SubTabela tratamentos{
        .colunas = {rotulo("Entrada:", 16, 12),
                    valor([](const PrintContext &c) { return QVariant(data(c.value(QStringLiteral("A_DATA")))); }, 28, 16),
                    {.campo = QStringLiteral("NOMETRATAMENTO"), .x = 45, .largura = 50},
                    rotulo("Saida:", 96, 10),
                    valor([](const PrintContext &c) { return QVariant(data(c.value(QStringLiteral("A_DATAFIM")))); }, 106, 16),
                    rotulo("Permanência:", 123, 18),
                    {.funcao = [](const PrintContext &c) { return permanencia(c, "A_DATA", "A_HORA", "A_DATAFIM", "A_HORAFIM"); },
                     .x = 141,
                     .largura = 10,
                     .alinhamento = direita,
                     .nome = QStringLiteral("Permanencia")},
                    rotulo("Envio:", 153, 10),
                    valor([](const PrintContext &c) { return QVariant(data(c.value(QStringLiteral("A_ENVIO")))); }, 163, 16)},
        .fonte = &m_tratamentos,
        .alturaLinha = 4};
    // Picked up by position further down: 0 for the transfers, 1 for the treatments. Swapping them
    // would make each option switch the other's band.
    t.subTabelas = {transferencias, tratamentos};
    // the patients counted by kind of care, then the occupied beds per ward
    t.sumario = {40, {}, {},
                 {{.texto = QStringLiteral("Totais de Pacientes Internados:"), .rect = Milimetros::r(0, 2, 50), .negrito = true},
                  {.funcao = [this](const PrintContext &) { return QVariant(x_Total); }, .rect = Milimetros::r(50, 2, 12),
                   .negrito = true, .nome = QStringLiteral("x_Total")}}};
    // Pointers to members let one loop build the four counter cells. Each lambda reads its counter
    // when the summary prints, after linha has gone through the rows.
    const struct {
        const char *rotulo;
        int TListaPacInt::*contador;
        double x;
    } totais[] = {{"Clinicos:", &TListaPacInt::x_Clinico, 65},
                  {"Cirurgicos:", &TListaPacInt::x_Cirurgico, 92},
                  {"Obstetricos:", &TListaPacInt::x_Obstetrico, 120},
                  {"Pediatrico:", &TListaPacInt::x_Pediatrico, 150}};
    for (const auto &c : totais) {
        t.sumario.celulas.push_back({.texto = QString::fromUtf8(c.rotulo), .rect = Milimetros::r(c.x, 2, 18)});
        // The pointer is copied into the lambda because the loop variable and the array are gone
        // by print time. The caption takes 18 and the figure 9: "Clinicos:" starts at 65, its
        // count at 83 and ends at 92, where "Cirurgicos:" begins.
        t.sumario.celulas.push_back({.funcao = [this, contador = c.contador](const PrintContext &) { return QVariant(this->*contador); },
                                     .rect = Milimetros::r(c.x + 18, 2, 9)});
    }
    t.rodape = QStringLiteral("ListaPacInt");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // Creates the bands; what follows works on the pointers it returns, so it cannot move above
    // this call.
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    m_grupoAla = bandas.grupos[0];
    m_grupoAla->header().field(QStringLiteral("NOMEALA"), {0, 0.5, 90, 4.5}).bold().fontSize(9);
    m_grupoConvenio = bandas.grupos[1];
    // Matches the initial m_agrupaConvenio of false; AgrupaConvenio changes both and hides the
    // insurer and plan in the row.
    m_grupoConvenio->enabled = false;
    DataBand &censo = *bandas.dados;

    // The row's second line: the physician in charge, the plan, the stay and its marks.
    ReportBand &row = censo.band();
    // This hook comes before the row's values are printed, so the physician, the height and the
    // marks that linha sets belong to the row about to appear.
    row.beforePrint = [this](ReportBand &b, bool &imprime) { linha(b, imprime); };
    row.label(QStringLiteral("Resp.:"), {16, 5, 9, 4});
    // Read from the member and not from a census column, since linha may have taken the physician
    // from the roster.
    row.expression([this](const PrintContext &) { return m_medResp; }, {25, 5, 49, 4}).named(QStringLiteral("MEDRESP"));
    row.field(QStringLiteral("NOMEPLANO"), {85, 5, 32, 4}).named(QStringLiteral("qdPlano"));
    row.expression(
           [](const PrintContext &c) {
               return QStringLiteral("C.P.S.: ") + texto(c, "CODIGOCPS") + u' '
                      + CensoInternacao::DescricaoTipoAcomodacao(texto(c, "TIPOACOMODACAO"));
           },
           {118, 5, 40, 4});
    // HOSPITALDIA comes from the census itself through OcupLeito2021.*, while the SoVencidas test
    // in linha uses DAYHOSPITAL from CPS1; the two are separate columns.
    row.expression([](const PrintContext &c) { return texto(c, "HOSPITALDIA") == u"1" ? QStringLiteral("HOSPITAL DIA") : QString(); },
                   {158, 5, 22, 4})
        .bold()
        .textColor(Qt::darkRed)
        .named(QStringLiteral("Marcas"));
    row.drawing(FigurasCenso::Bolo, {181, 5, 4, 4}).named(QStringLiteral("Aniversario"));
    // Shares its rectangle with Virus. That works because linha shows the first for "S" and the
    // second for "C", so the two do not appear together.
    row.drawing(FigurasCenso::Pulmao, {186, 5, 4, 4}).named(QStringLiteral("Pulmao"));
    row.drawing(FigurasCenso::Virus, {186, 5, 4, 4}).named(QStringLiteral("Virus"));
    row.label(QStringLiteral("Posto:"), {0, 5, 10, 4}).named(QStringLiteral("qlPosto"));
    row.field(QStringLiteral("POSTO"), {0, 7.5, 15, 2.5}).named(QStringLiteral("qdPosto"));
    // The plan holder's line of the military hospitals' patients, under the row's two lines.
    const struct {
        const char *rotulo, *campo, *nome;
        double x, largura;
    } titular[] = {{"Parentesco:", "PARENTESCO", "Parentesco", 16, 30},
                   {"Nip Titular:", "NIPTITULAR", "NipTitular", 66, 30},
                   {"Situação:", "SITUACAO", "Situacao", 116, 30}};
    // The element names are put together from a prefix and the entry's name, for example "ql" and
    // "Parentesco" give qlParentesco. inicia lists these names in full, so a new entry has to be
    // added there too or it would show for each company type.
    for (const auto &t : titular) {
        row.label(QString::fromUtf8(t.rotulo), {t.x, 9.5, 18, 4}).named(QStringLiteral("ql") + QLatin1String(t.nome));
        row.field(QLatin1String(t.campo), {t.x + 18, 9.5, t.largura, 4}).named(QStringLiteral("qd") + QLatin1String(t.nome));
    }

    // A row that does not print takes its transfers, treatments and diagnosis with it.
    const auto soComLinha = [this](ReportBand &, bool &imprime) { imprime = imprime && m_linhaImpressa; };
    // Both sub-tables start switched off and are turned on by ImprimeTransferencias and
    // ImprimeTratamentos. Even then they follow m_linhaImpressa, which linha has settled for the
    // row above them.
    m_subTransf = bandas.subTabelas[0];
    m_subTransf->enabled = false;
    m_subTransf->band().beforePrint = soComLinha;
    m_subTratamentos = bandas.subTabelas[1];
    m_subTratamentos->enabled = false;
    m_subTratamentos->band().beforePrint = soComLinha;

    // The row footer: the diagnosis and, for the companies of type 3, the nursing checklist.
    m_rodapeLinha = &censo.addSubDetail(nullptr, CensoInternacao::Pixels(74));
    // Added after the two sub-tables, so the diagnosis comes below the transfers and treatments.
    // The band has no row source of its own.
    ReportBand &rodape = m_rodapeLinha->band();
    rodape.beforePrint = soComLinha;
    rodape.label(QStringLiteral("Diagnostico"), {16, 0.5, 20, 4}).bold().named(QStringLiteral("qlDiagnostico"));
    rodape.label(QStringLiteral(":"), {36, 0.5, 2, 4});
    // Starts at 38 and is w - 80 wide: with w = 194 it ends at 152, just short of the checklist
    // that begins at 154.
    rodape.richText(QString(), {38, 0.5, w - 80, 4})
        .named(QStringLiteral("qrDiagnostico"))
        .value = [this](const PrintContext &) {
        // Reads the census dataset directly, and only while it is open and on a row; otherwise an
        // empty text goes through the same conversion to HTML.
        const QString rtf = PacIntDepend.active() && !PacIntDepend.eof()
                                ? PacIntDepend.fieldByName("DIAGNOSTICO").asString()
                                : QString();
        return TextoRtf::html(TextoRtf::documento(rtf));
    };
    // Wrapping is off so that the five lines break only where the text says. inicia shows the list
    // for company type 3 alone.
    rodape.label(QStringLiteral("O2(  ) TQT(  ) VM(  ) SNE(  ) SVD(  )\nAVP(  ) AVC(  ) DIETA(  ) CURATIVO(  )\n"
                                "ISOLAMENTO(  ) ALERGIA(  ) QUEDA(  )\nLPP(  ) ACOMPANHANTE(  )\nJEJUM(  ) EXAMES(  )"),
                 {w - 40, 0.5, 40, 18})
        .wrap(false)
        .named(QStringLiteral("CheckListEnfermagem"));
    // The three lines are drawn for the full height of 74 pixels. ImprimeLinhas hides them when it
    // shrinks the band to 27, and a change of the full height has to be made here, in the band's
    // creation and in alturaRodapeLinha.
    rodape.line({0, CensoInternacao::Pixels(74) - 0.5, w, CensoInternacao::Pixels(74) - 0.5}).named(QStringLiteral("Linha1"));
    rodape.line({0, 0, 0, CensoInternacao::Pixels(74) - 0.5}).named(QStringLiteral("Linha2"));
    rodape.line({w, 0, w, CensoInternacao::Pixels(74) - 0.5}).named(QStringLiteral("Linha3"));
    m_rodapeLinha->enabled = true;

    ReportBand &soma = *bandas.sumario;
    // Evaluated when the summary prints, while ResumoQtdeLeito is still open; afterPrint closes it
    // later. TextoResumo aligns its columns by counting characters, 60 and 10, so a proportional
    // font would break the table.
    soma.expression([this](const PrintContext &) { return TextoResumo(); }, {0, 8, w, 30})
        .fontFamily(QStringLiteral("Courier New"))
        .wrap()
        .named(QStringLiteral("Resumo"));
}
