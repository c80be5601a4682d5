/*
 * Prints, for each row of the AUDITASAIDA procedure, three dated steps side by side with the time
 * between them. The constructor builds the layout and installs the print handlers; no data is read
 * until beforePrint, which opens the dataset if needed and fills m_linhas. There Calcula works out
 * the durations, while paciente and usuario look up names through the second transaction,
 * m_fatura. The table prints from m_linhas, which stays readable through linhas() after afterPrint
 * has closed the dataset.
 */
#include "stockreports/TRelAuditSaida.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDateTime>

#include <cstdlib>

namespace {

constexpr int MsDia = 24 * 60 * 60 * 1000;

// A duration that does not exist becomes a null value, so the column can tell it from a real
// 00:00.
QVariant hora(const std::optional<QTime> &t) { return t ? QVariant(*t) : QVariant(); }

// Accepts a time or a full timestamp and drops the date of the latter. Null gives an invalid
// QTime, which is what Calcula tests for.
QTime horaDe(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.canConvert<QDateTime>() && v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

// The column order is that of the values passed to addRow in beforePrint, which are matched by
// position: a new column needs its value at the same place there.
const char *const Colunas[] = {"CPS",       "PACIENTE",   "LEITO",     "PRECODIGO",  "PREDATA",    "PREHORA",
                               "PRENOME",   "SOLCODIGO",  "SOLDATA",   "SOLHORA",    "SOLNOME",    "DURACAO1",
                               "SAICODIGO", "SAIDATA",    "SAIHORA",   "SAINOME",    "DURACAO2",   "DURACAOTOTAL"};

} // namespace

QTime TRelAuditSaida::Duracao(const QTime &de, const QTime &ate)
{
    // The absolute value makes the order of the arguments irrelevant, and two times of one day
    // differ by less than 24 hours.
    const int ms = std::abs(de.msecsSinceStartOfDay() - ate.msecsSinceStartOfDay());
    return QTime::fromMSecsSinceStartOfDay(ms % MsDia);
}

TRelAuditSaida::Duracoes TRelAuditSaida::Calcula(const QTime &prehora, const QTime &solhora, const QTime &saihora,
                                                 const QTime &agora)
{
    Duracoes d;
    if (prehora.isValid())
        d.duracao1 = Duracao(prehora, solhora);
    // Without a valid exit time the wait runs to agora: a request at 10:00 seen at 10:40 gives
    // 00:40.
    d.duracao2 = Duracao(solhora, saihora.isValid() ? saihora : agora);
    // Times 08:00, 08:30 and 09:15 give 00:30, 00:45 and a total of 01:15. The remainder keeps the
    // sum within what a QTime can hold: 20:00, 07:00 and 19:00 give 13:00 and 12:00, and the 25
    // hours become 01:00.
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
    const auto coluna = [](const QString &titulo, const QString &campo, double x, double largura, const QString &formato = {}) {
        return ColunaTabular{.titulo = titulo, .campo = campo, .x = x, .largura = largura, .formato = formato};
    };
    RelatorioTabular t;
    t.colunas = {coluna(QStringLiteral("CPS"), QStringLiteral("CPS"), 0, 12),
                 coluna(QStringLiteral("Paciente"), QStringLiteral("PACIENTE"), 12, 36),
                 coluna(QStringLiteral("Leito"), QStringLiteral("LEITO"), 48, 16)};
    // each step (prescription, request, exit) under its caption: code, date, time, user and,
    // from the request on, the time the step took
    const auto passo = [&](double x, const QString &legenda, double largura, const QString &pre, const QString &duracao) {
        // Offsets count from the left edge of the step. The columns fill 58 mm, or 68 with a
        // duration, so the blocks start at 64, 122 and 190 and the total at 258, ending at 272.
        t.faixaTitulos.celulas.push_back(RelatorioAnalise::Negrito(legenda, Milimetros::r(x, 1, largura)));
        t.colunas.push_back(coluna(QStringLiteral("Cód"), pre + QStringLiteral("CODIGO"), x, 10, QStringLiteral("0")));
        t.colunas.push_back(coluna(QStringLiteral("Data"), pre + QStringLiteral("DATA"), x + 10, 12, QStringLiteral("dd/mm/yy")));
        t.colunas.push_back(coluna(QStringLiteral("Hora"), pre + QStringLiteral("HORA"), x + 22, 8, QStringLiteral("hh:nn")));
        t.colunas.push_back(coluna(QStringLiteral("Usuário"), pre + QStringLiteral("NOME"), x + 30, 28));
        if (!duracao.isEmpty())
            t.colunas.push_back(coluna(QStringLiteral("Dur."), duracao, x + 58, 10, QStringLiteral("hh:nn")));
    };
    t.faixaTitulos.altura = 10;
    t.yTitulos = 5;
    passo(64, QStringLiteral("Pres. Medica"), 58, QStringLiteral("PRE"), {});
    passo(122, QStringLiteral("Solicitação"), 68, QStringLiteral("SOL"), QStringLiteral("DURACAO1"));
    passo(190, QStringLiteral("Saída"), 68, QStringLiteral("SAI"), QStringLiteral("DURACAO2"));
    t.colunas.push_back(coluna(QStringLiteral("Dur. Total"), QStringLiteral("DURACAOTOTAL"), 258, 14, QStringLiteral("hh:nn")));
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    t.rodape = QStringLiteral("xRelAuditSaida");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // The columns must be complete before monta turns them into bands; the rule and the zebra are
    // then added to the finished row.
    ReportBand &linha = t.monta(*this, &m_mobilia).dados->band();
    // the row and its rule stay inside the landscape page's 277 mm
    linha.line(QLineF(0, 4, 272, 4));
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1, {},
                      MobiliaRelatorio::PrimeiraLinha::Colorida);

    beforePrint = [this](Report &) {
        if (!AuditaSaida.active())
            AuditaSaida.open();
        m_linhas.clear();
        // Read once per run, so that pending requests are measured to the same moment. The test is
        // needed because calling an empty std::function throws.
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
    // Closing makes the next layout open the query again with the parameters set by then.
    afterPrint = [this](Report &) { AuditaSaida.close(); };
}

TRelAuditSaida::~TRelAuditSaida() = default;

// An empty database path means the main database is not configured; the lookups then return empty
// names without running a query.
bool TRelAuditSaida::temFatura() const { return !m_fatura.database().path().isEmpty(); }

TRelAuditSaida::Paciente TRelAuditSaida::paciente(const QVariant &cps, const QVariant &soldata)
{
    if (cps.isNull() || !temFatura())
        return {};
    Query q(m_fatura);
    // Takes the latest inter4 row dated on or before the request: with rows of the 1st and the
    // 10th, a request of the 5th gets the bed of the 1st. The left joins keep the patient's name
    // when ward or bed is not found, but without any such inter4 row the name is empty too.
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
    // Called three times per row; a step that has not happened has no user code and costs no
    // query.
    if (codigo.isNull() || !temFatura())
        return {};
    Query q(m_fatura);
    q.setSql(QStringLiteral("select usuarios.A_nome usuario, usuarios.Apelido Apelido from usuarios where codigo = :codigo"));
    q.setParam(QStringLiteral("codigo"), codigo.toInt());
    q.open();
    return q.eof() ? QString() : q.value(QStringLiteral("USUARIO")).toString().trimmed();
}
