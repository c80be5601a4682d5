/*
 * Prints the census of occupied beds and, for user 1, corrects bed records that disagree with it.
 * The constructor prepares the query and the layout; the caller may then replace query lines and
 * call DefineGrupo() and DefineColuna() before printing. Each run reopens the query, and each
 * patient row adds to the group count and queues a mismatched bed. The queued beds are written
 * only after the whole list is laid out, in a transaction of their own.
 */
#include "patientcare/TListaPacDepInt.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesData.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "patientcare/CensoInternacao.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

TListaPacDepInt::TListaPacDepInt(Transaction &fatura, TDados *dados)
    : ListaPac(fatura), m_fatura(fatura), m_fonte(ListaPac), m_mobilia(*this, dados)
{
    ListaPac.setObjectName(QStringLiteral("ListaPac"));
    ListaPac.setReadOnly(true);
    // Callers replace entries 1 and 7 by index, so a line added or removed before them breaks
    // LinhaProcedimento and LinhaOrdem. A replaced FROM line must keep the alias OcupLeito2020,
    // which the joins use. The inner join drops rows without a matching ward; the left joins keep
    // a patient whose insurer, physician or attendance is not found.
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

    // m_leitoSozinho is read at print time, so a later DefineGrupo() takes effect. Bed 03 of ward
    // UTI prints as "UTI-03", or as "03" when the group heading already names the ward.
    const auto leito = [this](const PrintContext &c) {
        const QString leito = c.value(QStringLiteral("LEITO")).toString();
        return m_leitoSozinho ? leito : c.value(QStringLiteral("NOMEALA")).toString() + u'-' + leito;
    };
    // An invalid birth date leaves the age blank instead of calculating from it.
    const auto idade = [](const PrintContext &c) -> QVariant {
        const QDate nasc = c.value(QStringLiteral("NASC")).toDate();
        if (!nasc.isValid())
            return {};
        return CalculaIdade(nasc, QDate::currentDate());
    };
    // Counts from the admission date and the attendance's hour up to the moment the row is
    // printed.
    const auto dias = [](const PrintContext &c) {
        return CensoInternacao::Dias(
            CensoInternacao::Momento(c.value(QStringLiteral("DATA")).toDate(), c.value(QStringLiteral("A_HORA"))),
            QDateTime::currentDateTime());
    };
    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Leito"), .funcao = leito, .x = 0, .largura = 35, .nome = QStringLiteral("MOSTRALEITO")},
        {.titulo = QStringLiteral("Paciente"), .campo = QStringLiteral("NOMEPACIENTE"), .x = 36, .largura = 62},
        {.titulo = QStringLiteral("Idade"), .funcao = idade, .x = 99, .largura = 10, .alinhamento = Qt::AlignRight,
         .alinhamentoTitulo = Qt::AlignLeft},
        {.titulo = QStringLiteral("Convênio"), .campo = QStringLiteral("NOMECONVENIO"), .x = 110, .largura = 40,
         .nome = QStringLiteral("qdColuna"), .nomeTitulo = QStringLiteral("qlColuna")},
        {.titulo = QStringLiteral("Admissão"), .campo = QStringLiteral("DATA"), .x = 151, .largura = 17},
        {.titulo = QStringLiteral("Dias"), .funcao = dias, .x = 169, .largura = 10, .alinhamento = Qt::AlignRight,
         .alinhamentoTitulo = Qt::AlignLeft},
    };
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    // The names qlGrupo and qdGrupo let DefineGrupo() change the heading after the layout is
    // built.
    t.grupos = {{.campo = QStringLiteral("NOMEALA"),
                 .cabecalho = {7,
                               {},
                               {},
                               {{.texto = QStringLiteral("Ala:"), .rect = Milimetros::r(0, 1, 25, 5), .negrito = true,
                                 .nome = QStringLiteral("qlGrupo")},
                                {.campo = QStringLiteral("NOMEALA"), .rect = Milimetros::r(26, 1, 120, 5), .negrito = true,
                                 .nome = QStringLiteral("qdGrupo")}}},
                 .rodape = {6,
                            {},
                            {},
                            {{.texto = QStringLiteral("Pacientes:"), .rect = Milimetros::r(0, 1, 20), .negrito = true},
                             {.funcao = [this](const PrintContext &) { return x_Quant; }, .rect = Milimetros::r(20, 1, 15),
                              .negrito = true, .nome = QStringLiteral("x_Quant")}}}}};
    t.rodape = QStringLiteral("ListaPacDepInt");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Kept so DefineGrupo() can switch the group or change its field later.
    m_grupo = bandas.grupos.front();
    // The header restarts the count and the footer prints it, so each group shows its own
    // patients.
    m_grupo->header().beforePrint = [this](ReportBand &, bool &) { x_Quant = 0; };
    // The dataset stands on the row being printed here, which is what confereLeito() reads.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) {
        ++x_Quant;
        confereLeito();
    };
    // A user already set is kept, and one taken from the context stays for later runs. Closing
    // before opening makes a repeated run read the census again.
    beforePrint = [this](Report &) {
        if (Usuario.isEmpty() && ContextoSistema::existe())
            Usuario = ContextoSistema::atual().UsuarioEmUso;
        m_pendentes.clear();
        m_corrigidos.clear();
        ListaPac.close();
        ListaPac.open();
    };
    // Corrections wait until here, when all rows have been compared.
    afterPrint = [this](Report &) {
        ListaPac.close();
        corrigeLeitos();
    };
}

// An empty field disables the group and brings back the ward prefix in the bed column. The order
// line of ListaPac must keep equal values of `campo` together, or one group prints in several
// pieces.
void TListaPacDepInt::DefineGrupo(const QString &campo, const QString &titulo, const QString &campoRotulo)
{
    m_grupo->enabled = !campo.isEmpty();
    m_grupo->field = campo;
    element(QStringLiteral("qlGrupo"))->text = titulo;
    element(QStringLiteral("qdGrupo"))->field = campoRotulo;
    m_leitoSozinho = m_grupo->enabled && campoRotulo == u"NOMEALA";
}

// Changes content only, keeping position and width; `campo` must be a field that the query
// returns.
void TListaPacDepInt::DefineColuna(const QString &titulo, const QString &campo)
{
    element(QStringLiteral("qlColuna"))->text = titulo;
    element(QStringLiteral("qdColuna"))->field = campo;
}

// Only queues the difference and writes nothing. The user is compared without surrounding spaces,
// so " 1" also counts as user 1.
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
    // If LEITOS holds 500 and the census says 512, the bed is queued with 512. A bed not found in
    // LEITOS is skipped, and a bed repeated in the census keeps its last attendance.
    if (!q.eof() && q.value(0).toInt() != atendimento)
        m_pendentes[leito] = atendimento;
    q.close();
}

void TListaPacDepInt::corrigeLeitos()
{
    // With nothing queued, no transaction is opened and no message appears.
    if (m_pendentes.empty())
        return;
    // Every bed of the run, or none: a failure leaves the links as they were.
    Transaction tr(m_fatura.database());
    UnidadeDeTrabalho unidade(tr);
    Query q(tr);
    q.setSql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :CODIGOINT WHERE LEITO = :LEITO"));
    // One prepared statement serves all beds; only its parameters change.
    for (const auto &[leito, atendimento] : m_pendentes) {
        q.setParam(QStringLiteral("LEITO"), leito);
        q.setParam(QStringLiteral("CODIGOINT"), atendimento);
        q.exec();
    }
    unidade.confirma();
    // Moved only after the confirmation, so leitosCorrigidos() never lists beds whose update
    // failed. The clear() that follows gives the moved-from map a known empty state.
    m_corrigidos = std::move(m_pendentes);
    m_pendentes.clear();
    Prompter::current().information(
        QStringLiteral("%1 leito(s) com o atendimento trocado foram corrigidos conforme a ocupação atual.")
            .arg(m_corrigidos.size()));
}
