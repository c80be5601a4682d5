// The request's equipment lines (asset check, lookup choice, kits, ordering) and its pages:
// the image bank's keys, the help search over earlier answers and the user's history.

#include "integrations/TCad_SolManutencao.h"

#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/CongelaDatasets.h"
#include "documento/FuncoesDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <utility>

namespace {

using Kind = Prompter::Kind;

// Index of the line in Historico's SELECT that FiltraHistorico rewrites. Whoever changes the lines
// of that statement has to keep this number in step, or the filter lands on another line.
constexpr int LinhaConcluidas = 2;

const QString kNaoCadastrado = QStringLiteral("Equipamento não cadastrado");

// The column a grid title orders by; empty for a title that orders nothing (the title's text
// never reaches the statement).
QString origem(const QList<std::pair<QString, QString>> &origens, const QString &campo)
{
    // The first match wins and case is ignored, so "patrim" and "PATRIM" both give
    // AGENDAPATRIM.PATRIM.
    for (const auto &[nome, coluna] : origens)
        if (nome.compare(campo, Qt::CaseInsensitive) == 0)
            return coluna;
    return {};
}

// The columns carry their table's name because the lines' statement joins AGENDAPATRIM with
// PATRIMONIO; a bare name held by both tables would be ambiguous in the ORDER BY. A new grid
// column orders nothing until it has an entry here.
const QList<std::pair<QString, QString>> &origensLinhas()
{
    static const QList<std::pair<QString, QString>> l = {
        {QStringLiteral("DATA"), QStringLiteral("AGENDAPATRIM.DATA")},
        {QStringLiteral("HORA"), QStringLiteral("AGENDAPATRIM.HORA")},
        {QStringLiteral("PATRIM"), QStringLiteral("AGENDAPATRIM.PATRIM")},
        {QStringLiteral("NOME"), QStringLiteral("PATRIMONIO.NOME")},
        {QStringLiteral("DATAFIM"), QStringLiteral("AGENDAPATRIM.DATAFIM")},
        {QStringLiteral("HORAFIM"), QStringLiteral("AGENDAPATRIM.HORAFIM")},
        {QStringLiteral("STATUS"), QStringLiteral("AGENDAPATRIM.STATUS")},
        {QStringLiteral("INDICE"), QStringLiteral("AGENDAPATRIM.INDICE")},
    };
    return l;
}

// SITUACAO and STATUS both order by the STATUS column, so a click on the "Situação" title sorts by
// the stored status value.
const QList<std::pair<QString, QString>> &origensHistorico()
{
    static const QList<std::pair<QString, QString>> l = {
        {QStringLiteral("INDICE"), QStringLiteral("INDICE")},   {QStringLiteral("DATA"), QStringLiteral("DATA")},
        {QStringLiteral("HORA"), QStringLiteral("HORA")},       {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
        {QStringLiteral("DATAFIM"), QStringLiteral("DATAFIM")}, {QStringLiteral("HORAFIM"), QStringLiteral("HORAFIM")},
        {QStringLiteral("SITUACAO"), QStringLiteral("STATUS")}, {QStringLiteral("STATUS"), QStringLiteral("STATUS")},
    };
    return l;
}

} // namespace

void TCad_SolManutencao::instalaLinhas()
{
    AgendaPatrim.setObjectName(QStringLiteral("AgendaPatrim"));
    // With the INNER JOIN, a line whose asset has no row in PATRIMONIO does not come back from
    // this query at all, though it is still stored.
    AgendaPatrim.setSelectSql(QStringLiteral("SELECT AGENDAPATRIM.*, PATRIMONIO.NOME FROM AGENDAPATRIM\n"
                                             "INNER JOIN PATRIMONIO ON (PATRIMONIO.PRODUTO = AGENDAPATRIM.PATRIM)\n"
                                             "WHERE AGENDAPATRIM.AGENDA = :INDICE\n"
                                             "ORDER BY AGENDAPATRIM.INDICE ASC"));
    AgendaPatrim.setTable(QStringLiteral("AGENDAPATRIM"), QStringLiteral("INDICE"));
    AgendaPatrim.setMaster(&Agenda);
    AgendaPatrim.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    AgendaPatrim.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    AgendaPatrim.addField(QStringLiteral("DATAFIM")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    AgendaPatrim.addField(QStringLiteral("HORAFIM")).setDisplayFormat(QStringLiteral("hh:nn"));
    // Written by the maintenance service's system only.
    for (const char *campo : {"DATAFIM", "HORAFIM", "STATUS"})
        AgendaPatrim.addField(QLatin1String(campo)).setReadOnly(true);
    // The name belongs to PATRIMONIO and arrives through the join; for a line being written,
    // PATRIM's onChange below fills it in.
    AgendaPatrim.addField(QStringLiteral("NOME"), FieldType::String, 182);
    AgendaPatrim.addField(QStringLiteral("PATRIM")).setDisplayLabel(QStringLiteral("Cód"));

    // Both ways of starting a line pass through antesDaLinha, so neither a new nor a changed line
    // begins without a request behind it.
    AgendaPatrim.beforeInsert.add(this, [this](Dataset &) { antesDaLinha(); });
    AgendaPatrim.beforeEdit.add(this, [this](Dataset &) { antesDaLinha(); });
    // A new line starts with the request's own date and time. AGENDA can be filled here because
    // beforeInsert has already made sure that SolicitacaoMostrada is not zero.
    AgendaPatrim.onNewRecord.add(this, [this](Dataset &d) {
        // The insert trigger gives the key; the post reads it back.
        d.fieldByName("INDICE").setValue(0);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(AgoraAoSegundo());
        d.fieldByName("DATA").setValue(Agenda.fieldByName("DATA").value());
        d.fieldByName("HORA").setValue(Agenda.fieldByName("HORA").value());
        d.fieldByName("AGENDA").setValue(SolicitacaoMostrada());
    });
    // A cleared code passes, and any other must have a row in the register. The test is on the row
    // and not on its name: an asset registered with a blank name is accepted.
    AgendaPatrim.addField(QStringLiteral("PATRIM")).onValidate.add(this, [this](Field &f) {
        if (f.isNull())
            return;
        if (!NomeEquipamento(f.asLargeInt()))
            recusa(Kind::Error, kNaoCadastrado);
    });
    // Keeps the name beside the code in step while the line is still open; clearing the code
    // clears the name.
    AgendaPatrim.addField(QStringLiteral("PATRIM")).onChange.add(this, [this](Field &f) {
        AgendaPatrim.fieldByName("NOME").setValue(
            f.isNull() ? QVariant() : QVariant(NomeEquipamento(f.asLargeInt()).value_or(QString())));
    });
    // A line, with what it writes, is committed as one piece or not at all, on the request as
    // stored: one another workstation deleted since this screen read it takes no equipment (its
    // lines would name a request that no longer exists), and says so as the line begins.
    InstalaGuardaDasLinhas(
        this, {.cabecalho = Agenda,
               .linhas = AgendaPatrim,
               .campoDaLinha = QStringLiteral("AGENDA"),
               .guardado = {QStringLiteral("AGENDA"), QStringLiteral("INDICE"), {},
                            QStringLiteral("Solicitação nº %1 foi excluída em outra estação.\rImpossível modificar."),
                            QStringLiteral("Solicitação em uso em outra estação.\rTente novamente em instantes.")},
               .julga = [](AcaoDocumento, const QVariantMap &, Dataset &) -> std::optional<Recusa> { return std::nullopt; },
               .oQue = QStringLiteral("Equipamento")});
}

// EntraNasLinhas gets its chance to save a request still being written. If there is still no
// request number afterwards, the exception leaves the before-event and the line is not started.
void TCad_SolManutencao::antesDaLinha()
{
    EntraNasLinhas();
    if (SolicitacaoMostrada() == 0)
        throw SilentAbort();
}

// Two different answers: nullopt means the register has no such asset, while an empty string means
// it exists without a name. Callers that check existence must test the optional, not the text.
std::optional<QString> TCad_SolManutencao::NomeEquipamento(qint64 codigo) const
{
    Query q(trPatrim());
    q.setSql(QStringLiteral("select nome from patrimonio where produto = :PRODUTO"));
    q.setParam(QStringLiteral("PRODUTO"), codigo);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.field(0).asString().trimmed();
}

void TCad_SolManutencao::EscolheEquipamento(qint64 codigo)
{
    if (codigo <= 0)
        return;
    // An open line takes the asset as it is. Otherwise the current line is changed, and a new one
    // is appended only when the request has no lines yet; choosing with three lines present
    // replaces the asset of the current one.
    if (!AgendaPatrim.isEditing()) {
        if (AgendaPatrim.isEmpty())
            AgendaPatrim.append();
        else
            AgendaPatrim.edit();
    }
    // Setting the field runs its validation and name lookup. The line stays open here; SaiDaGrade
    // posts it when the user leaves the grid.
    AgendaPatrim.fieldByName("PATRIM").setValue(codigo);
}

// Adds one line per kit item, repeated quantidade times, and returns how many were added: a kit of
// 3 items asked for twice gives 6, in the order 1, 2, 3, 1, 2, 3. The result is 0 for a kit or
// quantity below 1, for no request shown and for a kit without items.
int TCad_SolManutencao::IncluiKit(qint64 kit, int quantidade)
{
    if (kit <= 0 || quantidade <= 0)
        return 0;
    // A line still open is posted first, so that its own checks are settled before the kit's lines
    // begin.
    if (AgendaPatrim.isEditing())
        AgendaPatrim.post();
    EntraNasLinhas();
    if (SolicitacaoMostrada() == 0)
        return 0;
    QList<qint64> codigos;
    for (const ItemDeKit &item : ItensDeKit(transFatura(), int(kit)))
        codigos << item.produto;
    // Every code is checked first: a kit with an asset the register lacks adds nothing.
    for (qint64 codigo : codigos)
        if (!NomeEquipamento(codigo))
            recusa(Kind::Error, kNaoCadastrado);
    if (codigos.isEmpty())
        return 0;
    int incluidas = 0;
    CongelaDatasets congela({&AgendaPatrim});
    // One unit spans all repetitions, and confirma is reached only when each append and post has
    // gone through; an exception on the fourth of six lines skips it.
    UnidadeDeTrabalho unidade(trPatrim());
    for (int vez = 0; vez < quantidade; ++vez)
        for (qint64 codigo : codigos) {
            // Each append goes through the same events as a line typed by hand: antesDaLinha, the
            // defaults of onNewRecord and the check on PATRIM.
            AgendaPatrim.append();
            AgendaPatrim.fieldByName("PATRIM").setValue(codigo);
            AgendaPatrim.post();
            ++incluidas;
        }
    unidade.confirma();
    return incluidas;
}

// A line without an asset is left open, neither posted nor cancelled, so the user can come back
// and finish it.
void TCad_SolManutencao::SaiDaGrade()
{
    if (AgendaPatrim.isEditing() && !AgendaPatrim.fieldByName("PATRIM").isNull())
        AgendaPatrim.post();
}

// The title "PATRIM" becomes "ORDER BY AGENDAPATRIM.PATRIM". Nothing happens for an unknown title
// or while a line is being written.
void TCad_SolManutencao::OrdenaLinhas(const QString &campo)
{
    const QString coluna = origem(origensLinhas(), campo);
    if (!coluna.isEmpty() && !AgendaPatrim.isEditing())
        AlternaOrdem(AgendaPatrim, QStringLiteral("ORDER BY ") + coluna, m_linhasDescendentes);
}

// ---------------------------------------------------------------- pages

QStringList TCad_SolManutencao::ChavesImagens() const
{
    // Stays empty without a line or an asset, so the second key is then the bare prefix. Request
    // 12 on asset 345 gives "agenda12" and "patri345"; without lines it gives "agenda12" and
    // "patri".
    QString patrim;
    if (AgendaPatrim.active() && !AgendaPatrim.isEmpty()) {
        const Field &f = AgendaPatrim.fieldByName("PATRIM");
        if (!f.isNull())
            patrim = QString::number(f.asLargeInt());
    }
    return {QStringLiteral("agenda") + QString::number(SolicitacaoMostrada()), QStringLiteral("patri") + patrim};
}

QList<TCad_SolManutencao::Resposta> TCad_SolManutencao::BuscaAjuda(const QString &texto) const
{
    QList<Resposta> respostas;
    Query q(trPatrim());
    // The typed text is bound, never pasted: an apostrophe in it is just a character.
    q.setSql(QStringLiteral("SELECT INDICE, CONCLUSAO FROM AGENDA WHERE CONCLUSAO LIKE :TEXTO ORDER BY INDICE"));
    // The text may stand anywhere in the answer: "cabo" is searched as "%cabo%". An empty text
    // becomes "%%" and brings every request whose CONCLUSAO is not null.
    q.setParam(QStringLiteral("TEXTO"), QStringLiteral("%") + texto + QStringLiteral("%"));
    for (q.open(); !q.eof(); q.next())
        respostas.append({q.field(0).asLargeInt(), q.field(1).asString()});
    return respostas;
}

void TCad_SolManutencao::FiltraHistorico()
{
    // Closed before its statement and parameters change, and opened again at the end with all of
    // them set.
    Historico.close();
    // Without the filter the line is blanked, not removed, so the lines after it keep their places
    // and the index stays right on the next call.
    Historico.selectSql()[LinhaConcluidas] = SomenteConcluidas ? QStringLiteral("AND STATUS = 100") : QString();
    Historico.setParam(QStringLiteral("INICIO"), QDateTime(HistoricoInicio, QTime(0, 0)));
    // The whole last day: requests are stamped with their time too.
    Historico.setParam(QStringLiteral("FIM"), QDateTime(HistoricoFim, QTime(23, 59, 59)));
    Historico.setParam(QStringLiteral("USUARIO"), usuario());
    Historico.open();
}

void TCad_SolManutencao::OrdenaHistorico(const QString &campo)
{
    const QString coluna = origem(origensHistorico(), campo);
    if (!coluna.isEmpty())
        AlternaOrdem(Historico, QStringLiteral("ORDER BY ") + coluna, m_historicoDescendente);
}
