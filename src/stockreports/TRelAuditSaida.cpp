#include "stockreports/TRelAuditSaida.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDateTime>

#include <cstdlib>

namespace {

constexpr int MsDia = 24 * 60 * 60 * 1000;

QVariant hora(const std::optional<QTime> &t) { return t ? QVariant(*t) : QVariant(); }

QTime horaDe(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.canConvert<QDateTime>() && v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

const char *const Colunas[] = {"CPS",       "PACIENTE",   "LEITO",     "PRECODIGO",  "PREDATA",    "PREHORA",
                               "PRENOME",   "SOLCODIGO",  "SOLDATA",   "SOLHORA",    "SOLNOME",    "DURACAO1",
                               "SAICODIGO", "SAIDATA",    "SAIHORA",   "SAINOME",    "DURACAO2",   "DURACAOTOTAL"};

} // namespace

QTime TRelAuditSaida::Duracao(const QTime &de, const QTime &ate)
{
    const int ms = std::abs(de.msecsSinceStartOfDay() - ate.msecsSinceStartOfDay());
    return QTime::fromMSecsSinceStartOfDay(ms % MsDia);
}

TRelAuditSaida::Duracoes TRelAuditSaida::Calcula(const QTime &prehora, const QTime &solhora, const QTime &saihora,
                                                 const QTime &agora)
{
    Duracoes d;
    if (prehora.isValid())
        d.duracao1 = Duracao(prehora, solhora);
    d.duracao2 = Duracao(solhora, saihora.isValid() ? saihora : agora);
    const int soma = (d.duracao1 ? d.duracao1->msecsSinceStartOfDay() : 0) + d.duracao2.msecsSinceStartOfDay();
    d.total = QTime::fromMSecsSinceStartOfDay(soma % MsDia);
    return d;
}

TRelAuditSaida::TRelAuditSaida(Transaction &TransZelva, Transaction &TransFatura, TDados *dados)
    : AuditaSaida(TransZelva), m_fatura(TransFatura), m_mobilia(*this, dados)
{
    Agora = [] { return QTime::currentTime(); };
    for (const char *c : Colunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    AuditaSaida.setObjectName(QStringLiteral("AuditaSaida"));
    AuditaSaida.setReadOnly(true);
    AuditaSaida.selectSql() = QStringList{QStringLiteral("SELECT * FROM AUDITASAIDA (:DATAINICIO, :DATAFIM, :STOK);")};
    printIfEmpty = false;
    page.orientation = PageOrientation::Landscape;

    font.pointSize = 6;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    ReportBand &cab = columnHeader(10);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("CPS"), {0, 5, 12, 4}).bold();
    cab.label(QStringLiteral("Paciente"), {12, 5, 36, 4}).bold();
    cab.label(QStringLiteral("Leito"), {48, 5, 16, 4}).bold();
    cab.label(QStringLiteral("Pres. Medica"), {64, 1, 58, 4}).bold();
    cab.label(QStringLiteral("Solicitação"), {122, 1, 68, 4}).bold();
    cab.label(QStringLiteral("Saída"), {190, 1, 68, 4}).bold();
    cab.label(QStringLiteral("Dur. Total"), {258, 5, 14, 4}).bold();

    DataBand &corpo = detail(&m_linhas, 4);
    ReportBand &linha = corpo.band();
    linha.field(QStringLiteral("CPS"), {0, 0, 12, 4});
    linha.field(QStringLiteral("PACIENTE"), {12, 0, 36, 4});
    linha.field(QStringLiteral("LEITO"), {48, 0, 16, 4});
    const auto passo = [&](double x, const char *pre, bool comDuracao, const char *duracao) {
        const QString p = QString::fromLatin1(pre);
        cab.label(QStringLiteral("Cód"), {x, 5, 10, 4}).bold();
        cab.label(QStringLiteral("Data"), {x + 10, 5, 12, 4}).bold();
        cab.label(QStringLiteral("Hora"), {x + 22, 5, 8, 4}).bold();
        cab.label(QStringLiteral("Usuário"), {x + 30, 5, 28, 4}).bold();
        linha.field(p + QStringLiteral("CODIGO"), {x, 0, 10, 4}).format(QStringLiteral("0"));
        linha.field(p + QStringLiteral("DATA"), {x + 10, 0, 12, 4}).format(QStringLiteral("dd/mm/yy"));
        linha.field(p + QStringLiteral("HORA"), {x + 22, 0, 8, 4}).format(QStringLiteral("hh:nn"));
        linha.field(p + QStringLiteral("NOME"), {x + 30, 0, 28, 4});
        if (comDuracao) {
            cab.label(QStringLiteral("Dur."), {x + 58, 5, 10, 4}).bold();
            linha.field(QString::fromLatin1(duracao), {x + 58, 0, 10, 4}).format(QStringLiteral("hh:nn"));
        }
    };
    passo(64, "PRE", false, nullptr);
    passo(122, "SOL", true, "DURACAO1");
    passo(190, "SAI", true, "DURACAO2");
    linha.field(QStringLiteral("DURACAOTOTAL"), {258, 0, 14, 4}).format(QStringLiteral("hh:nn"));
    // the row and its rule stay inside the landscape page's 277 mm
    linha.line(QLineF(0, 4, 272, 4));
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1, {},
                      MobiliaRelatorio::PrimeiraLinha::Colorida);
    m_mobilia.Rodape(QStringLiteral("xRelAuditSaida"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        if (!AuditaSaida.active())
            AuditaSaida.open();
        m_linhas.clear();
        const QTime agora = Agora ? Agora() : QTime::currentTime();
        for (AuditaSaida.first(); !AuditaSaida.eof(); AuditaSaida.next()) {
            const auto v = [this](const char *c) { return AuditaSaida.fieldByName(c).value(); };
            const QTime solhora = horaDe(v("SOLHORA"));
            const Duracoes d = Calcula(horaDe(v("PREHORA")), solhora, horaDe(v("SAIHORA")), agora);
            const Paciente p = paciente(v("CPS"), v("SOLDATA"));
            m_linhas.addRow({v("CPS"), p.nome, p.leito, v("PRECODIGO"), v("PREDATA"), v("PREHORA"),
                             usuario(v("PREUSUARIO")), v("SOLCODIGO"), v("SOLDATA"), v("SOLHORA"),
                             usuario(v("SOLUSUARIO")), hora(d.duracao1), v("SAICODIGO"), v("SAIDATA"), v("SAIHORA"),
                             usuario(v("SAIUSUARIO")), d.duracao2, d.total});
        }
    };
    afterPrint = [this](Report &) { AuditaSaida.close(); };
}

TRelAuditSaida::~TRelAuditSaida() = default;

bool TRelAuditSaida::temFatura() const { return !m_fatura.database().path().isEmpty(); }

TRelAuditSaida::Paciente TRelAuditSaida::paciente(const QVariant &cps, const QVariant &soldata)
{
    if (cps.isNull() || !temFatura())
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("select first 1 cps1.codigocps Cps, paciente.A_nome Paciente, alas.A_Nome Ala, leitos.A_nome Leito "
               "from cps1 inner join inter4 on (cps1.codigocps = inter4.codigoint) "
               "left join alas on (alas.a_ala = inter4.a_ala) left join leitos on (leitos.leito = inter4.leito) "
               "inner join paciente on (paciente.codigopac = cps1.codigopac) "
               "where (cps1.codigocps =:cps ) and (inter4.data <= :soldata) order by inter4.data desc"));
    q.setParam(QStringLiteral("cps"), cps.toInt());
    q.setParam(QStringLiteral("soldata"), soldata);
    q.open();
    if (q.eof())
        return {};
    return {q.value(QStringLiteral("PACIENTE")).toString().trimmed(), q.value(QStringLiteral("LEITO")).toString().trimmed()};
}

QString TRelAuditSaida::usuario(const QVariant &codigo)
{
    if (codigo.isNull() || !temFatura())
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("select usuarios.A_nome usuario, usuarios.Apelido Apelido from usuarios where codigo = :codigo"));
    q.setParam(QStringLiteral("codigo"), codigo.toInt());
    q.open();
    return q.eof() ? QString() : q.value(QStringLiteral("USUARIO")).toString().trimmed();
}
