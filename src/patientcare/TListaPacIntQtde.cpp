/*
 * Counts an inpatient census per ward and for the whole hospital and lays the figures out in
 * report bands. The constructor writes the SQL and builds the bands; inicia() then zeroes the
 * counters and opens PacIntDepend, whose rows drive the ward groups. Detail rows add to Total,
 * rodapeAla() turns it into the ward's figures and carries them into the hospital totals, and
 * sumario() prints those totals after its own pass over patients and insurers. That order is
 * required, since sumario() relies on the footers having run. Labels are filled by name, so names
 * given in the constructor must match the later lookups.
 */
#include "patientcare/TListaPacIntQtde.h"

#include "core/FuncoesData.h"
#include "core/Parametros.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

namespace {

// Initial census line, at index LinhaProcedimento (1) of the four census queries. It is
// overwritten with linhaProcedimento() before each of them opens, so the 'today' here does not
// decide the date of a run.
const QString Censo = QStringLiteral("FROM OcupLeito2021('today', 'S') OcupLeito2021");

// The census queries share these two parameter names and compare them with BETWEEN, so both ends
// of the insurer range are included.
void bindConvenios(Dataset &ds, int de, int ate)
{
    ds.setParam(QStringLiteral("convenioinicio"), de);
    ds.setParam(QStringLiteral("conveniofim"), ate);
}

// A caption and, after it, the bold value label `nome` that the report fills as it prints
// (the caption is named `nome` + "Rotulo").
void rotuloEValor(ReportBand &banda, const QString &rotulo, const char *nome, double x, double y, double largura)
{
    banda.label(rotulo, {x, y, largura, 4}).named(QLatin1String(nome) + QStringLiteral("Rotulo"));
    banda.label(QString(), {x + largura, y, 22, 4}).bold().named(QLatin1String(nome));
}

QString numero(double valor, const char *formato)
{
    return Field::formatValue(valor, FieldType::Float, QLatin1String(formato));
}

} // namespace

const QStringList TListaPacIntQtde::FaixasEtarias{
    QStringLiteral("0 - 14"),  QStringLiteral("15 - 18"), QStringLiteral("19 - 23"), QStringLiteral("24 - 28"),
    QStringLiteral("29 - 33"), QStringLiteral("34 - 38"), QStringLiteral("39 - 43"), QStringLiteral("44 - 48"),
    QStringLiteral("49 - 53"), QStringLiteral("54 - 58"), QStringLiteral(">= 60 ")};

// The result stays within 0 to 10, and sumario() uses it as an index into `faixas` without a
// further check. A negative age lands in band 0.
int TListaPacIntQtde::FaixaEtaria(int idade)
{
    if (idade <= 14)
        return 0;
    if (idade <= 18)
        return 1;
    if (idade >= 59)
        return 10;
    // Integer division gives the five-year steps: 19 to 23 yield 2 + 0, 24 yields 2 + 1 = 3, and
    // 58 yields 2 + 39 / 5 = 9.
    return 2 + (idade - 19) / 5;
}

QString TListaPacIntQtde::TaxaAla(int total, int leitosAtivos)
{
    if (leitosAtivos == 0)
        return QStringLiteral("0");
    // The cast comes before the division, otherwise 18 patients in 24 beds would divide as
    // integers to 0 instead of giving 75.
    return numero(double(total) / leitosAtivos * 100, " #,##0.00%");
}

QString TListaPacIntQtde::TaxaHospital(int total, int leitosAtivos)
{
    if (leitosAtivos <= 0)
        return QStringLiteral("0%");
    return numero(double(total) / leitosAtivos * 100, " #,##0.00%");
}

TListaPacIntQtde::TListaPacIntQtde(Transaction &fatura, TDados *dados)
    : PacIntDepend(fatura), LeitosAtivos(fatura), Leitos(fatura), ConsultaPaciente(fatura), PacientesInt(fatura),
      ListaConvenios(fatura), m_dados(dados), m_censo(PacIntDepend), m_mobilia(*this, dados)
{
    // The datasets are only read from; the report never writes back through them.
    for (Dataset *d : {&PacIntDepend, &LeitosAtivos, &Leitos, &ConsultaPaciente, &PacientesInt, &ListaConvenios})
        d->setReadOnly(true);
    PacIntDepend.setObjectName(QStringLiteral("PacIntDepend"));
    // One row per ward and insurer, with the number of census rows in QTDE. The report opens a new
    // ward whenever A_ALA changes, so the ORDER BY has to keep the rows of a ward together.
    PacIntDepend.selectSql() = QStringList{
        QStringLiteral("SELECT 1 AS UM, OcupLeito2021.A_ALA, ALAS.A_NOME AS NOMEALA, CONVENIO.A_NOME AS NOMECONVENIO,"
                       " COUNT(*) AS QTDE"),
        Censo,
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"),
        QStringLiteral("INNER JOIN CONVENIO ON (CONVENIO.CONVENIO = OcupLeito2021.CODCONVENIO)"),
        QStringLiteral("WHERE OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim"),
        QStringLiteral("GROUP BY ALAS.A_NOME, OcupLeito2021.A_ALA, CONVENIO.A_NOME"),
        QStringLiteral("ORDER BY ALAS.A_NOME, CONVENIO.A_NOME")};
    LeitosAtivos.setObjectName(QStringLiteral("LeitosAtivos"));
    // The explicit IS NULL test keeps wards without a TIPO, because in SQL a comparison of NULL
    // with 'S' is not true and would drop them. The inner join leaves out beds whose A_GRUPO has
    // no ward.
    LeitosAtivos.selectSql() = QStringList{
        QStringLiteral("SELECT COUNT(*) AS LEITOSATIVOS"), QStringLiteral("FROM LEITOS"),
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = LEITOS.A_GRUPO)"),
        QStringLiteral("WHERE (LEITOS.A_ATIVO='S') AND (LEITOS.CONTAR='S') AND ((ALAS.TIPO IS NULL) OR ALAS.TIPO<>'S')"),
        QStringLiteral("AND ( LEITOS.A_GRUPO BETWEEN :ALA1 AND :ALA2 ) ")};
    Leitos.setObjectName(QStringLiteral("Leitos"));
    // Counts one ward's active beds whose ESTADO lies in a range, both ends included.
    // contaLeitos() binds the range as text. Unlike LeitosAtivos, this query does not look at
    // CONTAR or the ward's TIPO.
    Leitos.setSelectSql(QStringLiteral("SELECT COUNT(*) AS CONTAGEM FROM LEITOS\n"
                                       "WHERE LEITOS.A_GRUPO = :ALA AND LEITOS.A_ATIVO = 'S'\n"
                                       "AND LEITOS.ESTADO BETWEEN :ESTADO1 AND :ESTADO2"));
    ConsultaPaciente.setObjectName(QStringLiteral("ConsultaPaciente"));
    // Sorted by patient because rodapeAla() recognises a repeated patient only by comparing with
    // the row before. The left join keeps patients without a PACIENTE record; their NASC is then
    // null.
    ConsultaPaciente.selectSql() = QStringList{
        QStringLiteral("SELECT OcupLeito2021.CODIGOPAC, PACIENTE.NASC, OcupLeito2021.CORONAVIRUS"), Censo,
        QStringLiteral("LEFT JOIN PACIENTE ON (PACIENTE.CODIGOPAC = OcupLeito2021.CODIGOPAC)"),
        QStringLiteral("WHERE (OcupLeito2021.A_ALA BETWEEN :ALA1 AND :ALA2)"
                       " AND (OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim)"),
        QStringLiteral("ORDER BY OcupLeito2021.CODIGOPAC")};
    PacientesInt.setObjectName(QStringLiteral("PacientesInt"));
    // DISTINCT can still leave several rows for a patient whose HOSPITALDIA or CORONAVIRUS
    // differs, and the sort brings them together for sumario() to skip. The two empty strings hold
    // places for conditions; adding or removing a line above them shifts the index
    // LinhaAlasPacientes (6) stands for.
    PacientesInt.selectSql() = QStringList{
        QStringLiteral("SELECT DISTINCT PACIENTE.SEXO, PACIENTE.NASC, OcupLeito2021.CODIGOPAC, OcupLeito2021.HOSPITALDIA,"
                       " OcupLeito2021.CORONAVIRUS"),
        Censo,
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"),
        QStringLiteral("LEFT JOIN PACIENTE ON (PACIENTE.CODIGOPAC = OcupLeito2021.CODIGOPAC)"),
        QStringLiteral("WHERE OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim"),
        QString(),
        QString(),
        QStringLiteral("ORDER BY OcupLeito2021.CODIGOPAC")};
    ListaConvenios.setObjectName(QStringLiteral("ListaConvenios"));
    // Each patient counts once per insurer, so one listed under two insurers appears in both
    // counts. The largest insurer comes first, ties by name. The empty lines keep index
    // LinhaAlasConvenios (5) in place, ahead of the GROUP BY.
    ListaConvenios.selectSql() = QStringList{
        QStringLiteral("SELECT CONVENIO.A_NOME, COUNT(DISTINCT OcupLeito2021.CODIGOPAC) AS QTDE"),
        Censo,
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2021.A_ALA)"
                       " INNER JOIN CONVENIO ON (CONVENIO.CONVENIO = OcupLeito2021.CODCONVENIO)"),
        QStringLiteral("WHERE OcupLeito2021.CODCONVENIO BETWEEN :convenioinicio AND :conveniofim"),
        QString(),
        QString(),
        QStringLiteral("GROUP BY CONVENIO.A_NOME ORDER BY 2 DESC, 1")};

    title = QStringLiteral("Pacientes Internados por Dependência Resumo");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 8, 10, 12);
    font.pointSize = 8;

    ReportBand &cabecalho = pageHeader(0);
    // BlocoEmpresa gives the height at which the date line starts, and the band's own height is
    // then set from it.
    const double y = m_mobilia.BlocoEmpresa(cabecalho, title);
    cabecalho.label(QStringLiteral("Data:"), {0, y, 10, 4}).bold();
    cabecalho.label(QString(), {11, y, 20, 4}).named(QStringLiteral("qw_Data1"));
    cabecalho.height = y + 6;

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Convênio"), .campo = QStringLiteral("NOMECONVENIO"), .x = 10, .largura = 60},
                 {.titulo = QStringLiteral("Qtde"), .campo = QStringLiteral("QTDE"), .x = 75, .largura = 15, .alinhamento = Qt::AlignRight}};
    // Each ward opens with its name over the titles.
    t.titulos = RelatorioTabular::Titulos::PrimeiroGrupo;
    t.yTitulos = 6;
    // The rows come from PacIntDepend through m_censo, so the dataset must be open with the run's
    // parameters before the bands print; inicia() does that.
    t.fonte = &m_censo;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    t.grupos = {{.campo = QStringLiteral("A_ALA"), .cabecalho = {11}}};
    t.rodape = QStringLiteral("ListaPacIntQtde");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    ReportGroup &ala = *bandas.grupos.front();
    // Total belongs to one ward: it is zeroed as the ward's header prints, grows with the detail
    // rows and is read by the footer. Without the reset the second ward would include the first.
    ala.header().beforePrint = [this](ReportBand &, bool &) { Total = 0; };
    ala.header().field(QStringLiteral("NOMEALA"), {0, 0.5, 120, 5}).bold().fontSize(10);
    // The footer takes the ward from m_alaAtual, stored here with each row, instead of reading the
    // dataset itself.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) {
        Total += PacIntDepend.fieldByName("QTDE").asInteger();
        m_alaAtual = PacIntDepend.fieldByName("A_ALA").asInteger();
    };

    // This height is only a start value; rodapeAla() sets it again for every ward.
    ReportBand &rodape = ala.footer(CensoInternacao::Pixels(52));
    rodape.beforePrint = [this](ReportBand &b, bool &) { rodapeAla(b); };
    // Creates the value label `nome` and its caption `nome` + "Rotulo". rodapeAla() hides some of
    // these pairs, and both names are needed for that.
    const auto par = [&rodape](const QString &rotulo, const char *nome, double x, double y, double largura) {
        rotuloEValor(rodape, rotulo, nome, x, y, largura);
    };
    par(QStringLiteral("Leitos Ativos:"), "LeitosAtivosAla", 0, 1, 22);
    par(QStringLiteral("Total"), "TotalAla", 48, 1, 10);
    par(QStringLiteral("c/ Restrições:"), "RestricoesAla", 82, 1, 22);
    par(QStringLiteral("Taxa de Ocup. da Ala:"), "TaxaAla", 128, 1, 32);
    par(QStringLiteral("Covid:"), "CovidAla", 0, 5.5, 12);
    par(QStringLiteral("Sintomatico:"), "SintomaticoAla", 48, 5.5, 20);
    par(QStringLiteral("Total de Leitos Reservados:"), "ReservadosAla", 100, 5.5, 40);
    par(QStringLiteral("Crianças Internadas: "), "CriancasAla", 0, 10, 32);

    ReportBand &soma = summary(40);
    soma.beforePrint = [this](ReportBand &, bool &) { sumario(); };
    const auto total = [&soma](const QString &rotulo, const char *nome, double x, double y, double largura) {
        rotuloEValor(soma, rotulo, nome, x, y, largura);
    };
    total(QStringLiteral("Leitos Ativos:"), "LeitosAtivosHospital", 0, 2, 30);
    total(QStringLiteral("Total de Leitos Ocupados:"), "TotalOcupados", 0, 7, 40);
    total(QStringLiteral("Leitos c/ Restrições:"), "TotalRestricoes", 0, 12, 35);
    total(QStringLiteral("Taxa de Ocup. da Ala:"), "TaxaHospital", 0, 17, 35);
    total(QStringLiteral("Total Leitos Day:"), "TotalDay", 0, 22, 30);
    total(QStringLiteral("Covid:"), "TotalCovid", 95, 2, 20);
    total(QStringLiteral("Sintomatico:"), "TotalSintomatico", 95, 7, 20);
    soma.label(QStringLiteral("* Leitos c/ Restrições são os leitos Em Reformas/Limpeza."), {0, 28, 150, 4}).italic();
    soma.label(QStringLiteral("* Leitos Reservados são os leitos Reservados p/ Paciente."), {0, 32, 150, 4})
        .italic()
        .named(QStringLiteral("NotaReservados"));

    // The distribution hangs below the totals as a child band, so ImprimeSumario() can hide it
    // while the totals still print.
    ReportBand &dist = soma.child(60);
    m_distribuicao = &dist;
    dist.label(QStringLiteral("Distribuição de Pacientes por Faixa Etária"), {0, 1, 60, 4}).bold();
    // Eleven rows, matching the entries of FaixasEtarias and of `faixas`. The labels Faixa0 to
    // Faixa10 are filled by sumario() using the same index, so a change in the number of bands has
    // to reach all of these places and FaixaEtaria().
    for (int i = 0; i < 11; ++i) {
        dist.label(FaixasEtarias.at(i), {2, 6 + i * 4.0, 20, 4});
        dist.label(QString(), {22, 6 + i * 4.0, 12, 4}).alignRight().named(QStringLiteral("Faixa%1").arg(i));
    }
    dist.label(QStringLiteral("Distribuição de Pacientes:"), {62, 1, 40, 4}).bold();
    dist.label(QStringLiteral("Feminino"), {64, 6, 18, 4});
    dist.label(QString(), {80, 6, 10, 4}).alignRight().named(QStringLiteral("Feminino"));
    dist.label(QStringLiteral("Masculino"), {64, 10, 18, 4});
    dist.label(QString(), {80, 10, 10, 4}).alignRight().named(QStringLiteral("Masculino"));
    dist.label(QStringLiteral("Convênios"), {95, 1, 50, 4}).bold().fontFamily(QStringLiteral("Courier New"));
    dist.label(QStringLiteral("Qtde"), {150, 1, 12, 4}).bold();
    dist.label(QStringLiteral("%"), {168, 1, 8, 4}).bold();
    // Evaluated when the band prints, after sumario() has filled linhasConvenios. The fixed-width
    // font keeps the padded insurer names aligned.
    dist.expression([this](const PrintContext &) { return linhasConvenios.join(u'\n'); }, {95, 6, 95, 50})
        .fontFamily(QStringLiteral("Courier New"))
        .wrap()
        .named(QStringLiteral("Convenios"));

    beforePrint = [this](Report &) { inicia(); };
    afterPrint = [this](Report &) {
        for (Dataset *d : {&PacIntDepend, &LeitosAtivos, &Leitos, &ConsultaPaciente, &PacientesInt, &ListaConvenios})
            d->close();
    };
}

void TListaPacIntQtde::ImprimeSumario(bool sim)
{
    // Only the visibility changes. sumario() still queries and fills the hidden labels.
    m_distribuicao->visible = sim;
}

QString TListaPacIntQtde::linhaProcedimento() const
{
    // The rest of each census query refers to its columns through OcupLeito2021, so the generated
    // line has to provide that name.
    return CensoInternacao::LinhaProcedimento(QStringLiteral("OcupLeito2021"), selecao.referencia, selecao.hoje,
                                              QStringLiteral("OcupLeito2021"), true);
}

// Runs before the first band. Without the resets a second print of the same object would add to
// the figures of the first.
void TListaPacIntQtde::inicia()
{
    Total = totalOcupados = totalRestricoes = totalCovid = totalSintomaticos = leitosDay = 0;
    feminino = outroSexo = 0;
    faixas.fill(0);
    linhasConvenios.clear();
    // The insurer range is copied once, and the ward footers and the summary bind these copies, so
    // the queries of a run use the same range.
    m_convenio1 = selecao.convenio1;
    m_convenio2 = selecao.convenio2;
    element(QStringLiteral("qw_Data1"))->text = selecao.referencia.toString(QStringLiteral("dd/MM/yyyy"));
    PacIntDepend.close();
    // The census line is replaced while the dataset is closed, and the parameters are bound after
    // that, before the open.
    PacIntDepend.selectSql()[LinhaProcedimento] = linhaProcedimento();
    bindConvenios(PacIntDepend, m_convenio1, m_convenio2);
    PacIntDepend.open();
}

// Counts the active beds of an inclusive range of ward codes. A footer passes its ward twice, the
// summary passes 1 to 9999. COUNT(*) without grouping returns a row even when nothing matches, so
// no test for an empty result is needed.
int TListaPacIntQtde::leitosAtivos(int ala1, int ala2)
{
    LeitosAtivos.close();
    LeitosAtivos.setParam(QStringLiteral("ALA1"), ala1);
    LeitosAtivos.setParam(QStringLiteral("ALA2"), ala2);
    LeitosAtivos.open();
    const int n = LeitosAtivos.fieldByName("LEITOSATIVOS").asInteger();
    LeitosAtivos.close();
    return n;
}

int TListaPacIntQtde::contaLeitos(int ala, const char *estado1, const char *estado2)
{
    Leitos.close();
    Leitos.setParam(QStringLiteral("ALA"), ala);
    Leitos.setParam(QStringLiteral("ESTADO1"), QLatin1String(estado1));
    Leitos.setParam(QStringLiteral("ESTADO2"), QLatin1String(estado2));
    Leitos.open();
    const int n = Leitos.fieldByName("CONTAGEM").asInteger();
    Leitos.close();
    return n;
}

// Fills the footer of the ward just printed and adds its figures to the hospital totals. Because
// of those additions it must run once per ward; a second call for the same ward would count it
// twice.
void TListaPacIntQtde::rodapeAla(ReportBand &banda)
{
    const auto poe = [this](const char *nome, const QString &texto) { element(QLatin1String(nome))->text = texto; };
    const int ativos = leitosAtivos(m_alaAtual, m_alaAtual);
    poe("LeitosAtivosAla", QString::number(ativos));
    poe("TotalAla", QString::number(Total));
    const int restricoes = contaLeitos(m_alaAtual, "3", "4");
    poe("RestricoesAla", QString::number(restricoes));
    // Caption and value are hidden together when the ward has no such beds. The state is set on
    // every call, since the same labels serve every ward.
    for (const char *nome : {"RestricoesAla", "RestricoesAlaRotulo"})
        element(QLatin1String(nome))->visible = restricoes > 0;
    poe("TaxaAla", TaxaAla(Total, ativos));
    poe("ReservadosAla", QString::number(contaLeitos(m_alaAtual, "5", "5")));
    for (const char *nome : {"ReservadosAla", "ReservadosAlaRotulo"})
        element(QLatin1String(nome))->visible = ExibirLeitoReservado;
    totalRestricoes += restricoes;
    totalOcupados += Total;

    ConsultaPaciente.close();
    ConsultaPaciente.selectSql()[LinhaProcedimento] = linhaProcedimento();
    ConsultaPaciente.setParam(QStringLiteral("ALA1"), m_alaAtual);
    ConsultaPaciente.setParam(QStringLiteral("ALA2"), m_alaAtual);
    bindConvenios(ConsultaPaciente, m_convenio1, m_convenio2);
    int covid = 0, sintomaticos = 0, criancas = 0;
    // Starts empty so the first patient counts. With the rows sorted, codes 7, 7, 9 give two
    // patients, and for patient 7 only the first row decides the covid mark.
    QVariant anterior;
    for (ConsultaPaciente.open(); !ConsultaPaciente.eof(); ConsultaPaciente.next()) {
        const QVariant paciente = ConsultaPaciente.fieldByName("CODIGOPAC").value();
        if (paciente == anterior)
            continue;
        anterior = paciente;
        // Only the exact marks C and S count; a blank or another mark adds to neither figure.
        const QString marca = ConsultaPaciente.fieldByName("CORONAVIRUS").asString().trimmed();
        if (marca == u"C")
            ++covid;
        else if (marca == u"S")
            ++sintomaticos;
        // An empty birth date counts as age 0, not as the age of the calendar's first day.
        if (CalculaIdade(ConsultaPaciente.fieldByName("NASC").asDate(), selecao.hoje) < 14)
            ++criancas;
    }
    ConsultaPaciente.close();
    poe("CovidAla", QString::number(covid));
    poe("SintomaticoAla", QString::number(sintomaticos));
    totalCovid += covid;
    totalSintomaticos += sintomaticos;
    poe("CriancasAla", QString::number(criancas));
    // The line needs at least one child and a company parameter other than S. With no children the
    // parameter is not read at all.
    const bool mostraCriancas =
        criancas > 0 && LeParametroEmpresa(QStringLiteral("OcultaCriancaRelPacIntQtde")) != u"S";
    for (const char *nome : {"CriancasAla", "CriancasAlaRotulo"})
        element(QLatin1String(nome))->visible = mostraCriancas;
    // The children's line sits 4.5 below `base`: at 10 without reserved beds, at 14.5 with them.
    // The height is assigned afresh before the 4.5 is added, so it does not grow from ward to
    // ward.
    const double base = ExibirLeitoReservado ? 10 : 5.5;
    banda.height = mostraCriancas ? CensoInternacao::Pixels(52) : CensoInternacao::Pixels(36);
    // The reserved beds take the room the children's line leaves when they show.
    if (ExibirLeitoReservado)
        banda.height += 4.5;
    element(QStringLiteral("CriancasAla"))->rect.moveTop(base + 4.5);
    element(QStringLiteral("CriancasAlaRotulo"))->rect.moveTop(base + 4.5);
}

// Runs before the summary band prints. Sex, age and day figures come from a fresh pass over the
// patients, while occupied, restricted, covid and symptomatic totals are the sums left by the ward
// footers.
void TListaPacIntQtde::sumario()
{
    PacientesInt.close();
    PacientesInt.selectSql()[LinhaProcedimento] = linhaProcedimento();
    bindConvenios(PacientesInt, m_convenio1, m_convenio2);
    QVariant anterior;
    for (PacientesInt.open(); !PacientesInt.eof(); PacientesInt.next()) {
        const QVariant paciente = PacientesInt.fieldByName("CODIGOPAC").value();
        // A patient counts once for the hospital, with the values of the first row met.
        if (paciente == anterior)
            continue;
        anterior = paciente;
        if (PacientesInt.fieldByName("HOSPITALDIA").asString().trimmed() == u"1")
            ++leitosDay;
        // Anything but F, a missing sex included, goes to outroSexo, which prints beside
        // Masculino.
        if (PacientesInt.fieldByName("SEXO").asString().trimmed() == u"F")
            ++feminino;
        else
            ++outroSexo;
        // The age is taken at selecao.hoje, as in the ward footer, not at the reference date.
        ++faixas[size_t(FaixaEtaria(CalculaIdade(PacientesInt.fieldByName("NASC").asDate(), selecao.hoje)))];
    }
    PacientesInt.close();
    for (int i = 0; i < 11; ++i)
        element(QStringLiteral("Faixa%1").arg(i))->text = QString::number(faixas[size_t(i)]);
    element(QStringLiteral("Feminino"))->text = QString::number(feminino);
    element(QStringLiteral("Masculino"))->text = QString::number(outroSexo);
    element(QStringLiteral("TotalCovid"))->text = QString::number(totalCovid);
    element(QStringLiteral("TotalSintomatico"))->text = QString::number(totalSintomaticos);

    // The range 1 to 9999 stands for the whole hospital; a ward code outside it would not be
    // counted.
    const int ativos = leitosAtivos(1, 9999);
    element(QStringLiteral("LeitosAtivosHospital"))->text = QString::number(ativos);
    element(QStringLiteral("TotalOcupados"))->text = QString::number(totalOcupados);
    element(QStringLiteral("TotalRestricoes"))->text = QString::number(totalRestricoes);
    element(QStringLiteral("TaxaHospital"))->text = TaxaHospital(totalOcupados, ativos);
    element(QStringLiteral("TotalDay"))->text = QString::number(leitosDay);
    element(QStringLiteral("NotaReservados"))->visible = ExibirLeitoReservado;

    ListaConvenios.close();
    ListaConvenios.selectSql()[LinhaProcedimento] = linhaProcedimento();
    bindConvenios(ListaConvenios, m_convenio1, m_convenio2);
    for (ListaConvenios.open(); !ListaConvenios.eof(); ListaConvenios.next()) {
        // The share is measured against totalOcupados, the sum of the ward totals: 30 patients out
        // of 120 give 25. Those totals count census rows, while QTDE counts distinct patients.
        const int qtde = ListaConvenios.fieldByName("QTDE").asInteger();
        // A census without occupied wards gives no share rather than a division by zero.
        const double parte = totalOcupados > 0 ? double(qtde) / totalOcupados * 100 : 0;
        // Names are padded to 35 characters and longer ones are cut, so the count starts in the
        // same column on each line.
        linhasConvenios << ListaConvenios.fieldByName("A_NOME").asString().leftJustified(35, u' ', true)
                               + QStringLiteral("   ") + numero(qtde, "#,##0") + QStringLiteral("   ")
                               + numero(parte, "#,##0") + u'%';
    }
    ListaConvenios.close();
}
