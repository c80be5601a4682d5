// The bed board's actions besides picking a patient: the partial-discharge panel, moving a
// patient to another bed, the bed-side sheet, the emergency re-evaluation mark and the
// inpatient list or vacant-bed report.

#include "patientcare/TOcupLeito.h"

#include "documento/UnidadeDeTrabalho.h"
#include "patientcare/TListaPacDepInt.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/VerificaAcesso.h"
#include "data/Transaction.h"

#include <QDate>

namespace {

// Counted from zero, so this is the fifth line of the CPS1 select. MudarPacienteLeitoClick and
// ReavaliacaoClick overwrite that line to load a single attendance; if lines are added or removed
// above it in that select, this index must move with them.
constexpr int LinhaWhereCPS1 = 4;

} // namespace

void TOcupLeito::montaInter2()
{
    Inter2.setObjectName(QStringLiteral("Inter2"));
    Inter2.setSelectSql(QStringLiteral(
        "SELECT INTER2.INTER2NO, INTER2.A_DATA, TRATAMENTO.NOME, INTER2.ALTAMEDICO, INTER2.ALTAANESTESISTA,"
        " INTER2.ALTAENFERMAGEM, INTER2.ALTAFARMACIA, INTER2.ALTAAUDITOR\n"
        "FROM INTER2\n"
        "INNER JOIN TRATAMENTO ON (TRATAMENTO.TRATAMENTO = INTER2.TRATAMENTO)\n"
        "WHERE INTER2.CODIGOINT = :CODIGOCPS\n"
        "ORDER BY INTER2.A_DATA"));
    // A_DATA and the treatment name are shown in the panel but left out of the update, so an edit
    // to them would not reach the table. The row is found by the key value it had when read.
    Inter2.setModifySql(QStringLiteral(
        "UPDATE INTER2 SET ALTAMEDICO = :ALTAMEDICO, ALTAANESTESISTA = :ALTAANESTESISTA,"
        " ALTAENFERMAGEM = :ALTAENFERMAGEM, ALTAFARMACIA = :ALTAFARMACIA, ALTAAUDITOR = :ALTAAUDITOR\n"
        "WHERE INTER2NO = :OLD_INTER2NO"));
    Inter2.setKeyFields(QStringLiteral("INTER2NO"));
    // GravarInter2Click only posts and opens no unit of work of its own, so saving the dates
    // relies on this setting.
    Inter2.setCommitAfterPost(true);
    const std::pair<const char *, const char *> titulos[] = {
        {"A_DATA", "Data"},          {"NOME", "Tratamento"},          {"ALTAMEDICO", "Médico"},
        {"ALTAANESTESISTA", "Anestesista"}, {"ALTAENFERMAGEM", "Enfermagem"}, {"ALTAFARMACIA", "Farmácia"},
        {"ALTAAUDITOR", "Auditoria"}};
    // Column names are plain ASCII, but the titles carry accents ("Médico", "Farmácia") and must
    // be decoded as UTF-8.
    for (const auto &[nome, titulo] : titulos)
        Inter2.addField(QString::fromLatin1(nome)).setDisplayLabel(QString::fromUtf8(titulo));
    Inter2.fieldByName("A_DATA").setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Inter2.setParam(QStringLiteral("CODIGOCPS"), 0);
}

// Reloads the panel for the current row of the given grid. PreInternados reads the pre-admitted
// list; any other value falls back to the inpatient list.
void TOcupLeito::AbreInter2(Grade grade)
{
    if (altasparciais != u"S")
        return;
    Dataset &lista = grade == Grade::PreInternados ? preinternados : LeitoPac;
    // A closed or empty list gives attendance 0, and the panel is still reopened with it, so the
    // previous patient's treatments do not stay on screen.
    const qint64 atendimento = lista.active() && !lista.isEmpty() ? lista.fieldByName("CODIGOCPS").asLargeInt() : 0;
    // Moving to another patient drops dates typed but not saved. The edit is cancelled before the
    // dataset is closed and its parameter changed.
    if (Inter2.isEditing())
        Inter2.cancel();
    Inter2.close();
    Inter2.setParam(QStringLiteral("CODIGOCPS"), atendimento);
    Inter2.open();
}

// Needs a row that is not already being edited. User code 1 passes without a look at the rights;
// others need ALTERAR to be exactly "S" in the open access row, and a closed or empty access list
// means no.
bool TOcupLeito::AlterarInter2Habilitado()
{
    if (!Inter2.active() || Inter2.isEditing() || Inter2.isEmpty() || !m_dados)
        return false;
    if (m_dados->VendedorCODIGO() == 1)
        return true;
    Dataset &acesso = m_dados->Acesso();
    return acesso.active() && !acesso.isEmpty() && acesso.fieldByName("ALTERAR").asString() == u"S";
}

void TOcupLeito::AlterarInter2Click()
{
    if (AlterarInter2Habilitado())
        Inter2.edit();
}

void TOcupLeito::GravarInter2Click()
{
    if (!Inter2.isEditing())
        return;
    // Takes the values still held by the edit controls into the record first, so that the post
    // includes the cell being typed in.
    Inter2.updateRecord();
    Inter2.post();
}

void TOcupLeito::CancelarInter2Click()
{
    if (Inter2.isEditing())
        Inter2.cancel();
}

qint64 TOcupLeito::AtendimentoAtual()
{
    // Every page except the inpatient one answers from the bed grid, whose dataset depends on
    // xleitoemergencia through listaLeitos().
    Dataset &d = m_pagina == Internados ? LeitoPac : listaLeitos();
    if (!d.active() || d.isEmpty())
        return 0;
    return d.fieldByName("CODIGOCPS").asLargeInt();
}

bool TOcupLeito::MudarPacienteLeitoHabilitado()
{
    if (!m_dados)
        return false;
    Dataset &programa = m_dados->Programa();
    // The row of Programa is remembered here and put back after the access check, so asking for
    // this right does not leave the shared dataset on another program. Row 0 means there was
    // nothing to restore.
    const int linha = programa.active() ? programa.recNo() : 0;
    const bool pode = VerificaAcesso(QStringLiteral("Sintese de Transferência"), 1, 0, -1, QStringLiteral("F"));
    if (programa.active() && linha > 0)
        programa.setRecNo(linha);
    return pode;
}

void TOcupLeito::MudarPacienteLeitoClick()
{
    // Kept in a local because the lists are reopened below and their current row is lost; the same
    // value finds the patient again at the end.
    const qint64 atendimento = AtendimentoAtual();
    if (atendimento <= 0)
        return;
    if (m_dados) {
        // CPS1 is narrowed to this attendance and left open before the transfer screen is called.
        Dataset &cps1 = m_dados->CPS1();
        cps1.close();
        // The code comes from the list, never from typed text.
        cps1.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CODIGOCPS=") + QString::number(atendimento);
        cps1.open();
    }
    if (!AbreSinteseTransf)
        return;
    AbreSinteseTransf(atendimento);
    // The board shows the bed the patient lies in now, on the same patient's row.
    if (m_pagina == Internados)
        abrePacientes();
    else
        abreLeitos();
    contaPacientes();
    Dataset &lista = m_pagina == Internados ? LeitoPac : listaLeitos();
    if (lista.active())
        lista.locate(QStringLiteral("CODIGOCPS"), atendimento);
}

void TOcupLeito::FichaBeiraLeitoClick()
{
    const qint64 atendimento = AtendimentoAtual();
    if (atendimento > 0)
        FichaBeiraLeito(atendimento);
}

// Works from the emergency list's current row, but decides on the state read afresh from CPS1,
// since the grid may be older than the table.
void TOcupLeito::ReavaliacaoClick()
{
    Dataset &emergencia = PacientesEmergencia;
    const qint64 atendimento =
        emergencia.active() && !emergencia.isEmpty() ? emergencia.fieldByName("CODIGOCPS").asLargeInt() : 0;
    if (atendimento <= 0 || !m_dados) {
        Prompter::current().message(Prompter::Kind::Information, QStringLiteral("Favor selecionar um atendimento"));
        return;
    }
    Dataset &cps1 = m_dados->CPS1();
    cps1.close();
    cps1.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CODIGOCPS=") + QString::number(atendimento);
    cps1.open();
    // A missing account row gives an empty state, which the next test refuses together with 0, 1,
    // 2 and 4.
    const QString estado = cps1.isEmpty() ? QString() : cps1.fieldByName("ESTADO").asString().trimmed();
    if (estado.isEmpty() || estado == u"0" || estado == u"1" || estado == u"2" || estado == u"4") {
        Prompter::current().message(Prompter::Kind::Information,
                                    QStringLiteral("O atendimento não esta em andamento\rvocê não pode colocar em "
                                                   "reavaliação"));
        return;
    }
    // Asked before the record enters edit mode, so a refusal leaves CPS1 open but unchanged.
    if (!Prompter::current().confirm(QStringLiteral("Você gostaria realmente de colocar\ro status do atendimento com "
                                                    "pronto\rpara reavaliação profissional?")))
        return;
    if (!cps1.isEditing())
        cps1.edit();
    cps1.fieldByName("ESTADO").setValue(QStringLiteral("8"));
    // The post and its confirmation share one try block, so a failure in either reaches the caller
    // after the record has left edit mode.
    UnidadeDeTrabalho unidade(m_fatura);
    try {
        cps1.post();
        unidade.confirma();
    } catch (...) {
        // If the post succeeded and the confirmation failed, the record may no longer be in edit
        // mode, hence the test before cancelling.
        if (cps1.isEditing())
            cps1.cancel();
        throw;
    }
    // Reopening loses the current row, so the attendance is located again to keep the user on the
    // same patient.
    abreEmergencia();
    PacientesEmergencia.locate(QStringLiteral("CODIGOCPS"), atendimento);
}

void TOcupLeito::OrdenarPorAlaClick(bool marcado)
{
    OrdenarPorAla = marcado;
    if (marcado)
        OrdenarPorProfissional = false;
}

void TOcupLeito::OrdenarPorProfissionalClick(bool marcado)
{
    OrdenarPorProfissional = marcado;
    if (marcado)
        OrdenarPorAla = false;
}

void TOcupLeito::PacientesInternadosClick()
{
    // The vacant-bed report takes over completely: the order, grouping and column choices below do
    // not apply, and m_recarrega keeps its value.
    if (MapaLeitosVagos) {
        MapaDesocupacao();
        return;
    }
    if (!m_listaPacDepInt)
        m_listaPacDepInt = std::make_unique<TListaPacDepInt>(m_fatura, m_dados);
    TListaPacDepInt &r = *m_listaPacDepInt;
    r.ListaPac.close();
    // The report object is kept between prints, so its select lines are rewritten on each run
    // instead of being appended to. Firebird reads slash-separated dates month first: 5 March 2024
    // must be written '03/05/2024'.
    QStringList &sql = r.ListaPac.selectSql();
    // The date is today's, written by the program; the alias keeps the report's columns.
    sql[TListaPacDepInt::LinhaProcedimento] = QStringLiteral("FROM OcupLeito2020('")
                                              + QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))
                                              + QStringLiteral("', 'N' ) OcupLeito2020");
    // The list joins no LEITOS: the bed of the census row orders the ward's patients.
    sql[TListaPacDepInt::LinhaOrdem] =
        OrdenarPorAla            ? QStringLiteral("Order by Alas.a_nome, OcupLeito2020.LEITO, Paciente.a_nome")
        : OrdenarPorProfissional ? QStringLiteral("Order by Medicos.a_nome, Paciente.a_nome")
                                 : QStringLiteral("Order by Paciente.a_nome");
    // The group has to follow the leading sort column, or the same heading would appear several
    // times. The sort tests the ward flag first and this block the professional flag first; they
    // agree because the two click handlers never leave both ticked. The empty group clears the one
    // set by an earlier print.
    if (OrdenarPorProfissional)
        r.DefineGrupo(QStringLiteral("NOMEMEDICO"), QStringLiteral("Profissional:"), QStringLiteral("NOMEMEDICO"));
    else if (OrdenarPorAla)
        r.DefineGrupo(QStringLiteral("NOMEALA"), QStringLiteral("Ala:"), QStringLiteral("NOMEALA"));
    else
        r.DefineGrupo(QString(), QString(), QString());
    if (ExibirProfissional)
        r.DefineColuna(QStringLiteral("Médico"), QStringLiteral("NOMEMEDICO"));
    else
        r.DefineColuna(QStringLiteral("Convênio"), QStringLiteral("NOMECONVENIO"));
    // Without an ImprimeRelatorio hook the direct-print box has no effect and the report goes to
    // the preview.
    if (DiretoImpressora && ImprimeRelatorio)
        ImprimeRelatorio(r);
    else if (MostraRelatorio)
        MostraRelatorio(r);
    m_recarrega = false;
}
