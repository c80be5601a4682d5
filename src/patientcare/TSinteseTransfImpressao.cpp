// The transfer synthesis screen's prints (the synthesis and the three internment sheets) and
// its author box.

#include "patientcare/TSinteseTransf.h"

#include "patientcare/TFicha_BoletimInterna.h"
#include "patientcare/TFicha_CapaInterna.h"
#include "patientcare/TFicha_Inter.h"
#include "patientcare/TRelSinteseTransf.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "report/ReportElement.h"

TRelSinteseTransf &TSinteseTransf::RelSinteseTransf()
{
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelSinteseTransf>(Inter4, Paciente, m_dados);
    return *m_relatorio;
}

void TSinteseTransf::ImprimirSinteseClick()
{
    // CPS1 is a dataset shared through m_dados, so it is put back on the attendance in the box
    // before the report reads it. Without an Imprime callback the click ends here and prints
    // nothing.
    reselecionaCPS1(codigo(w_Paciente));
    if (Imprime)
        Imprime(RelSinteseTransf(), DiretoSintese);
}

// Tests the CPS1 row selected at the time of the call, so a caller must run reselecionaCPS1()
// first. Values are trimmed, so a field holding only spaces counts as missing. The specialty is
// tested before the CID, and its message comes first when both are blank.
void TSinteseTransf::exigeEspecialidadeECid()
{
    Dataset &cps = m_dados->CPS1();
    if (cps.fieldByName("ESPECIALIDADE").asString().trimmed().isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Não é possivel a Impressão sem a Especialidade\rFavor Preencher o "
                                                     "Campo Especialidade"));
    if (cps.fieldByName("A_CID").asString().trimmed().isEmpty())
        recusa(Prompter::Kind::Error, QStringLiteral("Falta Preencher CID. impossível Imprimir!"));
}

// Uses the same TFicha_Inter object as FichaInternamentoClick(). The two set the same fields and
// the same "Assinatura" element, so nothing from one sheet shows on the other; a field added to
// one has to be set in both.
void TSinteseTransf::CapaClick()
{
    const qint64 n = codigo(w_Paciente);
    if (!m_fichaInter)
        m_fichaInter = std::make_unique<TFicha_Inter>(m_dados);
    reselecionaCPS1(n);
    TFicha_Inter &f = *m_fichaInter;
    Dataset &cps = m_dados->CPS1();
    // The cover prints even with no movement in the grid: ward, bed and transfer date are then
    // blank, and the doctor comes from the attendance.
    const bool temLinha = Inter4.active() && !Inter4.isEmpty();
    f.Atendimento = n;
    f.w_Ala = temLinha ? Inter4.fieldByName("A_NOME").asString() : QString();
    f.w_Leito = temLinha ? Inter4.fieldByName("A_NOME1").asString() : QString();
    f.w_CodPrincipal = cps.fieldByName("PRINCIPAL").asString();
    // A movement of 5 March 2024 at 14:30 gives "Dt Transf.: 05/03/24 14:30".
    f.DataTrans = temLinha ? QStringLiteral("Dt Transf.: ")
                                 + Inter4.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yy")) + u' '
                                 + Inter4.fieldByName("HORA").asDateTime().toString(QStringLiteral("hh:mm"))
                           : QString();
    // The movement's doctor code counts only when its name was found too. With A_MEDICOS 12 and an
    // empty NOMEMEDICO, the sheet takes MEDRESP from CPS1 instead.
    f.CodMedico = temLinha && !Inter4.fieldByName("NOMEMEDICO").asString().isEmpty()
                      ? Inter4.fieldByName("A_MEDICOS").asInteger()
                      : cps.fieldByName("MEDRESP").asInteger();
    // Undoes the date, hour and flag that FichaInternamentoClick() leaves on the shared sheet.
    f.dataatual = false;
    f.data.clear();
    f.hora.clear();
    // FichaInternamentoClick() hides this element, so it has to be shown again here. A layout
    // without it is accepted and the step is skipped.
    if (ReportElement *e = f.element(QStringLiteral("Assinatura")))
        e->visible = true;
    if (Imprime)
        Imprime(f, DiretoCapa);
}

void TSinteseTransf::BoletimInternacaoClick()
{
    const qint64 n = codigo(w_Paciente);
    if (!Inter4.active() || Inter4.isEmpty())
        return;
    // Remembers the selected movement before CPS1 is reselected and checked. The row is located
    // again by this number before its fields are read, so the bulletin describes the movement the
    // user picked.
    const QVariant movimento = Inter4.fieldByName("INTER4NO").value();
    reselecionaCPS1(n);
    exigeEspecialidadeECid();
    Inter4.locate(QStringLiteral("INTER4NO"), movimento);
    // Fetches the doctor's registration number and state, which are not taken from Inter4. The
    // inner join returns no row when the movement's doctor code has no match in MEDICOS.
    Query q(m_fatura);
    q.setSql(QStringLiteral("select medicos.a_cremeb, medicos.ufcremeb from inter4\n"
                            "inner join medicos on (inter4.a_medicos=medicos.a_medicos)"
                            " where inter4.codigoint = :CODIGOINT and inter4.inter4no = :INTER4NO"));
    q.setParam(QStringLiteral("CODIGOINT"), Inter4.fieldByName("CODIGOINT").value());
    q.setParam(QStringLiteral("INTER4NO"), movimento);
    q.open();
    if (!m_boletim)
        m_boletim = std::make_unique<TFicha_BoletimInterna>(m_dados);
    TFicha_BoletimInterna &b = *m_boletim;
    b.Atendimento = n;
    b.hora = Inter4.fieldByName("HORA").asDateTime().toString(QStringLiteral("hh:mm"));
    b.data = Inter4.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yyyy"));
    b.dataatual = true;
    b.w_Ala = Inter4.fieldByName("A_NOME").asString();
    b.w_Leito = Inter4.fieldByName("A_NOME1").asString();
    b.w_CodPrincipal = m_dados->CPS1().fieldByName("PRINCIPAL").asString();
    const QString medico = Inter4.fieldByName("NOMEMEDICO").asString();
    // Name, registration and state are filled together or left blank together. A movement with a
    // doctor's name but no row from the query prints none of the three.
    const bool comMedico = !medico.isEmpty() && !q.eof();
    b.nomemedico = comMedico ? medico : QString();
    b.crmmedico = comMedico ? q.fieldByName("A_CREMEB").asString() : QString();
    b.ufcrmmedico = comMedico ? q.fieldByName("UFCREMEB").asString() : QString();
    // The bulletin has no "direct to printer" choice, so the flag is fixed at false.
    if (Imprime)
        Imprime(b, false);
    // Puts the grid back on the chosen movement after the print.
    Inter4.locate(QStringLiteral("INTER4NO"), movimento);
}

// Needs a movement as well as the specialty and the CID, unlike CapaClick(), which prints without
// them. It fills the shared TFicha_Inter with the movement's own date, hour and doctor, and takes
// the ward and bed names from the bed tables.
void TSinteseTransf::FichaInternamentoClick()
{
    const qint64 n = codigo(w_Paciente);
    if (!Inter4.active() || Inter4.isEmpty())
        return;
    reselecionaCPS1(n);
    exigeEspecialidadeECid();
    if (!m_fichaInter)
        m_fichaInter = std::make_unique<TFicha_Inter>(m_dados);
    TFicha_Inter &f = *m_fichaInter;
    f.Atendimento = n;
    f.data = Inter4.fieldByName("DATA").asDate().toString(QStringLiteral("dd/MM/yyyy"));
    f.hora = Inter4.fieldByName("HORA").asDateTime().toString(QStringLiteral("HH:mm"));
    f.dataatual = true;
    f.CodMedico = Inter4.fieldByName("A_MEDICOS").asInteger();
    // Removes the transfer text that a cover printed earlier leaves on the shared sheet.
    f.DataTrans.clear();
    f.w_CodPrincipal = m_dados->CPS1().fieldByName("PRINCIPAL").asString();
    if (ReportElement *e = f.element(QStringLiteral("Assinatura")))
        e->visible = false;
    // Looks the names up by the movement's LEITO code. A bed whose A_GRUPO matches no ward gives
    // no row, because of the inner join, and then both names print blank.
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT LEITOS.A_NOME, ALAS.A_NOME AS NOMEALA FROM LEITOS INNER JOIN ALAS ON "
                            "(LEITOS.A_GRUPO=ALAS.A_ALA) WHERE LEITOS.LEITO = :LEITO"));
    q.setParam(QStringLiteral("LEITO"), Inter4.fieldByName("LEITO").value());
    q.open();
    // Mind the column names: here A_NOME is the bed and NOMEALA the ward, while on Inter4 A_NOME
    // is the ward and A_NOME1 the bed.
    f.w_Leito = q.eof() ? QString() : q.fieldByName("A_NOME").asString();
    f.w_Ala = q.eof() ? QString() : q.fieldByName("NOMEALA").asString();
    if (Imprime)
        Imprime(f, false);
}

// Neither reselects CPS1 nor asks for specialty and CID; the attendance number goes straight to
// the sheet. With no movement loaded it still prints, with ward and bed blank.
void TSinteseTransf::CapaInternamentoClick()
{
    const qint64 n = codigo(w_Paciente);
    if (!m_capa)
        m_capa = std::make_unique<TFicha_CapaInterna>(m_dados);
    const bool temLinha = Inter4.active() && !Inter4.isEmpty();
    m_capa->Atendimento = n;
    m_capa->w_Ala = temLinha ? Inter4.fieldByName("A_NOME").asString() : QString();
    m_capa->w_Leito = temLinha ? Inter4.fieldByName("A_NOME1").asString() : QString();
    if (Imprime)
        Imprime(*m_capa, false);
}

void TSinteseTransf::BotaoAuditoriaClick()
{
    if (!Inter4.active() || Inter4.isEmpty())
        return;
    // Turns a user code into a name. An unknown code gives an empty string, so the label is shown
    // with nothing after it.
    const auto nome = [this](const QVariant &usuario) {
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), usuario);
        q.open();
        return q.eof() ? QString() : q.value(0).toString();
    };
    const Field &alterou = Inter4.fieldByName("A_CODIGO");
    QString texto = QStringLiteral("Responsável pela inclusão:") + nome(Inter4.fieldByName("CODIGO").value())
                    + QStringLiteral("\rData da Inclusão:") + Inter4.fieldByName("DATAUSER1").displayText();
    // A zero A_CODIGO means no change was recorded, and the box then has only the two inclusion
    // lines. With CODIGO 7 and A_CODIGO 9, user 7 is named for the inclusion and user 9 for the
    // last change.
    if (alterou.asLargeInt() != 0)
        texto += QStringLiteral("\rResponsável pela Ult. Alteração:") + nome(alterou.value())
                 + QStringLiteral("\rData da Alteração:") + Inter4.fieldByName("DATAUSER2").displayText();
    Prompter::current().message(Prompter::Kind::Information, texto);
}
