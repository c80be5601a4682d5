#include "patientcare/TListaPacDepInt.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "patientcare/CensoInternacao.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include <QDateTime>

TListaPacDepInt::TListaPacDepInt(Transaction &fatura, TDados *dados)
    : ListaPac(fatura), m_fatura(fatura), m_fonte(ListaPac), m_mobilia(*this, dados)
{
    ListaPac.setObjectName(QStringLiteral("ListaPac"));
    ListaPac.setReadOnly(true);
    ListaPac.selectSql() = QStringList{
        QStringLiteral("SELECT OcupLeito2020.*, ALAS.A_NOME AS NOMEALA, CONVENIO.A_NOME AS NOMECONVENIO,"
                       " MEDICOS.A_NOME AS NOMEMEDICO, PACIENTE.A_NOME AS NOMEPACIENTE, PACIENTE.NASC,"
                       " CPS1.TIPOATEND1, CPS1.MATRICULA, CPS1.A_HORA"),
        QStringLiteral("FROM OcupLeito2020('today', 'N') OcupLeito2020"),
        QStringLiteral("INNER JOIN ALAS ON (ALAS.A_ALA = OcupLeito2020.A_ALA)"),
        QStringLiteral("LEFT JOIN CONVENIO ON (CONVENIO.CONVENIO = OcupLeito2020.CODCONVENIO)"),
        QStringLiteral("LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = OcupLeito2020.CODMEDICO)"),
        QStringLiteral("LEFT JOIN PACIENTE ON (PACIENTE.CODIGOPAC = OcupLeito2020.CODIGOPAC)"),
        QStringLiteral("LEFT JOIN CPS1 ON (CPS1.CODIGOCPS = OcupLeito2020.CODIGOCPS)"),
        QStringLiteral("ORDER BY ALAS.A_NOME, OcupLeito2020.LEITO")};

    title = QStringLiteral("Lista de Paciente Internados");
    page.paper = PaperSize::A4;
    page.margins = QMarginsF(10, 8, 10, 12);
    font.pointSize = 8;
    m_mobilia.Titulo(title, MobiliaRelatorio::LinhaData::Nenhuma);

    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    const struct {
        const char *texto, *nome;
        double x, largura;
    } titulos[] = {{"Leito", "", 0, 35},       {"Paciente", "", 36, 62}, {"Idade", "", 99, 10},
                   {"Convênio", "qlColuna", 110, 40}, {"Admissão", "", 151, 17}, {"Dias", "", 169, 10}};
    for (const auto &t : titulos)
        colunas.label(QString::fromUtf8(t.texto), {t.x, 1, t.largura, 4}).bold().named(QLatin1String(t.nome));

    DataBand &lista = detail(&m_fonte, 5);
    m_grupo = &lista.addGroup(QStringLiteral("NOMEALA"), 7);
    m_grupo->header().beforePrint = [this](ReportBand &, bool &) { x_Quant = 0; };
    m_grupo->header().label(QStringLiteral("Ala:"), {0, 1, 25, 5}).bold().named(QStringLiteral("qlGrupo"));
    m_grupo->header().field(QStringLiteral("NOMEALA"), {26, 1, 120, 5}).bold().named(QStringLiteral("qdGrupo"));
    ReportBand &rodape = m_grupo->footer(6);
    rodape.label(QStringLiteral("Pacientes:"), {0, 1, 20, 4}).bold();
    rodape.expression([this](const PrintContext &) { return x_Quant; }, {20, 1, 15, 4}).bold().named(QStringLiteral("x_Quant"));

    ReportBand &linha = lista.band();
    linha.beforePrint = [this](ReportBand &, bool &) {
        ++x_Quant;
        confereLeito();
    };
    linha.expression(
             [this](const PrintContext &c) {
                 const QString leito = c.value(QStringLiteral("LEITO")).toString();
                 return m_leitoSozinho ? leito : c.value(QStringLiteral("NOMEALA")).toString() + u'-' + leito;
             },
             {0, 0.5, 35, 4})
        .named(QStringLiteral("MOSTRALEITO"));
    linha.field(QStringLiteral("NOMEPACIENTE"), {36, 0.5, 62, 4});
    linha.expression(
             [](const PrintContext &c) -> QVariant {
                 const QDate nasc = c.value(QStringLiteral("NASC")).toDate();
                 if (!nasc.isValid())
                     return {};
                 return CalculaIdade(nasc, QDate::currentDate());
             },
             {99, 0.5, 10, 4})
        .alignRight();
    linha.field(QStringLiteral("NOMECONVENIO"), {110, 0.5, 40, 4}).named(QStringLiteral("qdColuna"));
    linha.field(QStringLiteral("DATA"), {151, 0.5, 17, 4});
    linha.expression(
             [](const PrintContext &c) {
                 return CensoInternacao::Dias(
                     CensoInternacao::Momento(c.value(QStringLiteral("DATA")).toDate(), c.value(QStringLiteral("A_HORA"))),
                     QDateTime::currentDateTime());
             },
             {169, 0.5, 10, 4})
        .alignRight();

    m_mobilia.Rodape(QStringLiteral("ListaPacDepInt"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        if (Usuario.isEmpty() && ContextoSistema::existe())
            Usuario = ContextoSistema::atual().UsuarioEmUso;
        m_pendentes.clear();
        m_corrigidos.clear();
        ListaPac.close();
        ListaPac.open();
    };
    afterPrint = [this](Report &) {
        ListaPac.close();
        corrigeLeitos();
    };
}

void TListaPacDepInt::DefineGrupo(const QString &campo, const QString &titulo, const QString &campoRotulo)
{
    m_grupo->enabled = !campo.isEmpty();
    m_grupo->field = campo;
    element(QStringLiteral("qlGrupo"))->text = titulo;
    element(QStringLiteral("qdGrupo"))->field = campoRotulo;
    m_leitoSozinho = m_grupo->enabled && campoRotulo == u"NOMEALA";
}

void TListaPacDepInt::DefineColuna(const QString &titulo, const QString &campo)
{
    element(QStringLiteral("qlColuna"))->text = titulo;
    element(QStringLiteral("qdColuna"))->field = campo;
}

void TListaPacDepInt::confereLeito()
{
    if (Usuario.trimmed() != u"1")
        return;
    const int leito = ListaPac.fieldByName("CODLEITO").asInteger();
    const int atendimento = ListaPac.fieldByName("CODIGOCPS").asInteger();
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT CODIGOINT FROM LEITOS WHERE LEITO = :LEITO"));
    q.setParam(QStringLiteral("LEITO"), leito);
    q.open();
    if (!q.eof() && q.value(0).toInt() != atendimento)
        m_pendentes[leito] = atendimento;
    q.close();
}

void TListaPacDepInt::corrigeLeitos()
{
    if (m_pendentes.empty())
        return;
    // Every bed of the run, or none: a failure leaves the links as they were.
    Transaction tr(m_fatura.database());
    Query q(tr);
    q.setSql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :CODIGOINT WHERE LEITO = :LEITO"));
    for (const auto &[leito, atendimento] : m_pendentes) {
        q.setParam(QStringLiteral("LEITO"), leito);
        q.setParam(QStringLiteral("CODIGOINT"), atendimento);
        q.exec();
    }
    tr.commit();
    m_corrigidos = std::move(m_pendentes);
    m_pendentes.clear();
    Prompter::current().information(
        QStringLiteral("%1 leito(s) com o atendimento trocado foram corrigidos conforme a ocupação atual.")
            .arg(m_corrigidos.size()));
}
