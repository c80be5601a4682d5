#include "patientcare/TListaPacDepIntSUS.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include <QDateTime>

namespace {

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
    TransfLeitos.setSelectSql(QStringLiteral(
        "SELECT FIRST 1 INTER4.DATA, INTER4.HORA, LEITOS.A_NOME AS NOMELEITO\n"
        "FROM INTER4 LEFT JOIN LEITOS ON (LEITOS.LEITO = INTER4.LEITO)\n"
        "WHERE INTER4.CODIGOINT = :CODIGOCPS\n"
        "ORDER BY INTER4.DATA DESC, INTER4.HORA DESC, INTER4.INTER4NO DESC"));
    TransfLeitos.setMaster(&PacIntDepend);
    Paciente.setObjectName(QStringLiteral("Paciente"));
    Paciente.setReadOnly(true);
    Paciente.setSelectSql(QStringLiteral("SELECT A_NOME, NASC, SEXO FROM PACIENTE WHERE CODIGOPAC = :CODIGOPAC"));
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

    DataBand &censo = detail(&m_censo, CensoInternacao::Pixels(17));
    ReportGroup &ala = censo.addGroup(QStringLiteral("A_ALA"), 10);
    m_mobilia.ColoreComCorRelatorio(ala.header());
    ala.header().field(QStringLiteral("NOMEALA"), {0, 0.5, 90, 4.5}).bold().fontSize(9);
    const struct {
        const char *texto, *nome;
        double x, largura;
    } titulos[] = {{"Paciente", "", 0, 60},    {"Código", "", 61, 14}, {"Admissão", "", 76, 16},
                   {"Atend.", "", 93, 14},     {"Leito", "qlLeito", 108, 30}, {"Dias", "qlDias", 139, 9},
                   {"Convênio", "qlConvenio", 150, 40}};
    for (const auto &t : titulos)
        ala.header().label(QString::fromUtf8(t.texto), {t.x, 5.5, t.largura, 4}).bold().named(QLatin1String(t.nome));

    ReportBand &linha = censo.band();
    linha.beforePrint = [this](ReportBand &b, bool &imprime) {
        b.height = CensoInternacao::Pixels(17);
        b.background = Qt::white;
        const QDate admissao = PacIntDepend.fieldByName("DATA").asDate();
        const QTime hora = PacIntDepend.fieldByName("HORA").value().toDateTime().time();
        if (CensoInternacao::AdmitidoAposReferencia(admissao, hora, selecao.referencia, selecao.hora)) {
            imprime = false;
            return;
        }
        ++x_Total;
        switch (CensoInternacao::TipoAtendimento(PacIntDepend.fieldByName("TIPOATEND1").asString())) {
        case CensoInternacao::Tipo::Cirurgico: ++x_Cirurgico; break;
        case CensoInternacao::Tipo::Obstetrico: ++x_Obstetrico; break;
        default: ++x_Clinico; break;
        }
    };
    const auto paciente = [this](const char *campo) {
        return Paciente.active() && !Paciente.eof() ? Paciente.fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    const auto leito = [this](const char *campo) {
        return TransfLeitos.active() && !TransfLeitos.eof() ? TransfLeitos.fieldByName(QLatin1String(campo)).value()
                                                              : QVariant();
    };
    linha.expression([paciente](const PrintContext &) { return paciente("A_NOME"); }, {0, 0.5, 60, 4});
    linha.field(QStringLiteral("CODIGOPAC"), {61, 0.5, 14, 4});
    linha.expression([](const PrintContext &c) { return data(c.value(QStringLiteral("DATA"))); }, {76, 0.5, 16, 4});
    linha.field(QStringLiteral("CODIGOCPS"), {93, 0.5, 14, 4});
    linha.expression([leito](const PrintContext &c) {
                         const QVariant nome = leito("NOMELEITO");
                         return nome.isValid() ? nome : c.value(QStringLiteral("LEITO"));
                     },
                     {108, 0.5, 30, 4})
        .named(QStringLiteral("qdLeito"));
    linha.expression([leito](const PrintContext &) -> QVariant {
                         const QDateTime de = CensoInternacao::Momento(leito("DATA").toDate(), leito("HORA"));
                         if (!de.isValid())
                             return {};
                         return CensoInternacao::Dias(de, QDateTime::currentDateTime());
                     },
                     {139, 0.5, 9, 4})
        .alignRight()
        .named(QStringLiteral("PERMANENCIA"));
    linha.field(QStringLiteral("NOMECONVENIO"), {150, 0.5, 40, 4}).named(QStringLiteral("qdConvenio"));

    ReportBand &soma = summary(8);
    soma.label(QStringLiteral("Totais de Pacientes Internados:"), {0, 2, 50, 4}).bold();
    soma.expression([this](const PrintContext &) { return x_Total; }, {50, 2, 12, 4}).bold();
    soma.label(QStringLiteral("Clinicos:"), {65, 2, 18, 4});
    soma.expression([this](const PrintContext &) { return x_Clinico; }, {83, 2, 9, 4});
    soma.label(QStringLiteral("Cirurgicos:"), {95, 2, 18, 4});
    soma.expression([this](const PrintContext &) { return x_Cirurgico; }, {113, 2, 9, 4});
    soma.label(QStringLiteral("Obstetricos:"), {125, 2, 18, 4});
    soma.expression([this](const PrintContext &) { return x_Obstetrico; }, {143, 2, 9, 4});

    m_mobilia.Rodape(QStringLiteral("ListaPacDepIntSUS"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) { inicia(); };
    afterPrint = [this](Report &) {
        Paciente.close();
        TransfLeitos.close();
        PacIntDepend.close();
    };
}

void TListaPacDepIntSUS::inicia()
{
    x_Total = x_Clinico = x_Cirurgico = x_Obstetrico = 0;
    summary().visible = LeParametroEmpresa(QStringLiteral("ResumoNoMapaPortaria")) == u"S";
    QString mapa = QStringLiteral("0");
    if (ContextoSistema::existe())
        if (const IniFile *config = ContextoSistema::atual().IniConfig())
            mapa = config->readString(QStringLiteral("main"), QStringLiteral("mapaocupconvenio"), mapa);
    m_colunaConvenio = mapa.trimmed() == u"1";
    for (const char *nome : {"qlConvenio", "qdConvenio"})
        element(QLatin1String(nome))->visible = m_colunaConvenio;
    // Without the insurer column the bed takes its room.
    const double largura = m_colunaConvenio ? 30 : 70;
    element(QStringLiteral("qdLeito"))->rect.setWidth(largura);
    element(QStringLiteral("qlLeito"))->rect.setWidth(largura);
    element(QStringLiteral("PERMANENCIA"))->rect.moveLeft(109 + largura);
    element(QStringLiteral("qlDias"))->rect.moveLeft(109 + largura);
    element(QStringLiteral("qw_data1"))->text = data(selecao.referencia);
    element(QStringLiteral("w_Hora"))->text = selecao.hora.toString(QStringLiteral("HH:mm"));
    Paciente.close();
    TransfLeitos.close();
    PacIntDepend.close();
    PacIntDepend.setParam(QStringLiteral("convenioinicio"), selecao.convenio1);
    PacIntDepend.setParam(QStringLiteral("conveniofim"), selecao.convenio2);
    PacIntDepend.setParam(QStringLiteral("perminicio"), selecao.permanencia1);
    PacIntDepend.setParam(QStringLiteral("permfim"), selecao.permanencia2);
    PacIntDepend.setParam(QStringLiteral("DATAREFERENCIA"), selecao.referencia);
    PacIntDepend.open();
    TransfLeitos.open();
    Paciente.open();
}
