/*
 * Runs a two-level pick: Query1 lists patients by name and Consulta holds the attendances of the
 * patient Query1 stands on. Text changes only restart a tick count and mark a search as pending;
 * the timer handler later rewrites one line of Query1's SQL, reopens it and then reopens Consulta.
 * A double click on an attendance sets Resultado, after which the code is read from Consulta's
 * current row, so that dataset has to stay open until the caller has read it.
 */
#include "lookups/TConsultaAPac.h"
#include "lookups/DescricaoConsulta.h"

#include "core/TipoAtendimento.h"
#include "data/Transaction.h"
#include "ui/BuscaIncremental.h"

TConsultaAPac::TConsultaAPac(Transaction &TransFatura, QObject *parent)
    : ConsultaIncremental(TransFatura, IntervaloTimer, parent), Consulta(TransFatura)
{
    Consulta.setReadOnly(true);
    Query1.addField(QStringLiteral("CODIGOPAC")).setDisplayLabel(QStringLiteral("Codigo Pac."));
    Field &nome = Query1.addField(QStringLiteral("A_NOME"));
    nome.setDisplayLabel(QStringLiteral("Nome do Paciente"));
    // The name is what the user reads to choose: it shows whole.
    nome.setDisplayWidth(50);
    Query1.addField(QStringLiteral("IDENTIDADE")).setDisplayLabel(QStringLiteral("Identidade"));
    Field &nasc = Query1.addField(QStringLiteral("NASC"));
    nasc.setDisplayLabel(QStringLiteral("Nascimento"));
    nasc.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The line breaks matter: Timer1Timer replaces the line at index 1, so the WHERE clause must
    // stay alone on the second line.
    Query1.setSelectSql(QStringLiteral("SELECT FIRST 9 A_NOME, CODIGOPAC, IDENTIDADE, NASC FROM Paciente\n"
                                       "Where A_NOME>=' '\n"
                                       "ORDER BY A_NOME\n"
                                       "ASC"));
    // A_NOME here is the name from CONVENIO, not the patient's. The LEFT JOIN keeps attendances
    // without a matching CONVENIO row, and :CODIGOPAC carries the name of the Query1 field that
    // links the two lists.
    Consulta.setSelectSql(QStringLiteral(
        "SELECT Cps1.A_DATAFAT, Cps1.CODIGOANTIGO, Cps1.TIPOATEND, Cps1.TIPOATEND1, Cps1.CONVENIO, Cps1.A_HORA, "
        "Paciente.CODIGOPAC, Paciente.MATRICULA, Cps1.CODIGOPAC, Convenio.A_NOME, Convenio.CONVENIO, CPS1.CODIGOCPS, "
        "CPS1.A_CID, CPS1.PRINCIPAL, ")
        + TipoAtendimentoSql(QStringLiteral("CPS1.CODIGOPLA"))
        + QStringLiteral(" AS DESCRICAO\n"
        "FROM CPS1 Cps1\n"
        "INNER JOIN PACIENTE Paciente ON (Paciente.CODIGOPAC = Cps1.CODIGOPAC)\n"
        "LEFT JOIN CONVENIO Convenio ON (Convenio.CONVENIO = Cps1.CONVENIO)\n"
        "WHERE CPS1.CODIGOPAC = :CODIGOPAC\n"
        "ORDER BY CPS1.A_DATAFAT DESC, CPS1.A_HORA DESC"));
    const struct {
        const char *campo, *titulo, *formato;
    } colunas[] = {{"CODIGOCPS", "Atend.", ""},     {"A_DATAFAT", "Data", "dd/mm/yy"}, {"A_HORA", "Hora", "hh:nn"},
                   {"DESCRICAO", "Tipo", ""},       {"TIPOATEND", "Amb/Emeg", ""},  {"TIPOATEND1", "Inter.", ""},
                   {"A_NOME", "Convênio", ""},      {"MATRICULA", "Matricula", ""}, {"PRINCIPAL", "Principal", ""},
                   {"A_CID", "C.I.D.", ""},         {"CODIGOANTIGO", "CPS Antigo", ""}};
    for (const auto &c : colunas) {
        Field &f = Consulta.addField(QString::fromUtf8(c.campo));
        f.setDisplayLabel(QString::fromUtf8(c.titulo));
        // An empty format string leaves the field's display format untouched.
        if (*c.formato)
            f.setDisplayFormat(QString::fromUtf8(c.formato));
    }
    Consulta.setMaster(&Query1);
    Query1.open();
}

int TConsultaAPac::ShowModal()
{
    return exibeModal ? exibeModal() : 0;
}

qint64 TConsultaAPac::CodigoCPSno() const
{
    // A closed dataset, an empty list and a null code all give 0, so callers have one value to
    // test.
    if (!Consulta.active() || Consulta.isEmpty())
        return 0;
    const Field &f = Consulta.fieldByName("CODIGOCPS");
    return f.isNull() ? 0 : f.asLargeInt();
}

void TConsultaAPac::FormActivate()
{
    // Clearing the count and the pending flag keeps a change left from an earlier showing from
    // starting a search.
    Timer1.start();
    ContaTicks = 0;
    BuscaAlterada = false;
    if (!Consulta.active())
        Consulta.open();
}

void TConsultaAPac::w_BuscaChange(const QString &texto)
{
    m_texto = texto;
    ContaTicks = 0;
    BuscaAlterada = true;
}

bool TConsultaAPac::w_BuscaKeyPress(QChar tecla)
{
    return TeclaNaBusca(tecla, ContaTicks, BuscaAlterada, TicksAteBuscar);
}

void TConsultaAPac::Timer1Timer()
{
    if (!TickDaBusca(ContaTicks, TicksAteBuscar, BuscaAlterada, m_texto))
        return;
    const QString t = SemBrancosNoFim(m_texto);
    ExecutaBusca(ContaTicks, BuscaAlterada, &Query1, [&] {
        Query1.close();
        // Only the typed text is put in capitals; A_NOME is compared as stored. Typing "mar" lists
        // the first nine names from "MAR" onwards, which can include names that do not begin with
        // it. The text is cut to the length of the CAST, since a longer value would not fit it.
        Query1.selectSql()[1] = QStringLiteral("WHERE A_NOME>=UPPER(CAST(:BUSCA AS VARCHAR(%1)))").arg(TamanhoMaximoBusca);
        Query1.setParam(QStringLiteral("BUSCA"), t.left(TamanhoMaximoBusca));
        Query1.open();
        // Reopened after Query1, so that the attendances belong to the patient now current.
        Consulta.close();
        Consulta.open();
    });
}

void TConsultaAPac::w_BuscaKeyDown(bool paraCima)
{
    if (!MoveNaLista(Query1, paraCima))
        return;
    const QString nome = Query1.fieldByName("A_NOME").asString();
    emit textoBuscaDefinido(nome);
    // Arms a search from the name just reached, so after the pause the list starts again at that
    // name.
    w_BuscaChange(nome);
}

bool TConsultaAPac::DBGrid2DblClick()
{
    // A patient without attendances offers nothing to choose.
    if (!Consulta.active() || Consulta.isEmpty())
        return false;
    Resultado = QStringLiteral("1");
    return true;
}

void TConsultaAPac::FormClose()
{
    Timer1.stop();
}

std::optional<QVariantMap> TConsultaAPac::Descreve(Transaction &tr, const QVariant &chave)
{
    // The LEFT JOIN still finds an attendance whose patient row is missing; A_NOME is then null.
    return LinhaPorCodigo(tr,
                          QStringLiteral("SELECT C.CODIGOCPS, C.CODIGOPAC, P.A_NOME, C.A_DATAFAT FROM CPS1 C "
                                         "LEFT JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC) "
                                         "WHERE C.CODIGOCPS = :CODIGOCPS"),
                          QStringLiteral("CODIGOCPS"), chave);
}
