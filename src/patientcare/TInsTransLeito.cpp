/*
 * Places an attendance in a bed by writing an INTER4 movement and updating LEITOS in the same
 * transaction. FormActivate() appends the pending row, EscolheAla() and EscolheLeito() settle the
 * ward and the bed, and ConfirmarClick() checks, claims the bed and posts. A rule that fails calls
 * recusa(), which leaves the current step by exception; FormActivate() and ConfirmarClick() catch
 * it as SilentAbort. The bed list depends on the ward, so it stays closed until one is chosen.
 */
#include "patientcare/TInsTransLeito.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

namespace {

const char *const SqlInter4 =
    "SELECT INTER4NO, CODIGOINT, DATA, HORA, DATAFIM, HORAFIM, FOIPARA, LEITO, CODIGO, A_ALA, A_CODIGO1, DATA1,"
    " DATA2, A_CODIGO, A_MEDICOS, DATAUSER1, DATAUSER2, JUSTIFICATIVA\n"
    "FROM INTER4\n"
    "WHERE CODIGOINT = :CODIGOINT";

// Asks the OcupLeito2020 procedure who is in the bed today, whereas trocaLeito() looks at
// LEITOS.CODIGOINT; a bed has to pass both tests.
const char *const SqlOcupacao =
    "SELECT OcupLeito2020.CODIGOCPS, OcupLeito2020.CODIGOPAC, P.A_NOME FROM OcupLeito2020( 'today', 'S' )\n"
    "INNER JOIN PACIENTE P ON (P.CODIGOPAC=OcupLeito2020.CODIGOPAC)\n"
    "WHERE codleito = :LEITO";

} // namespace

// The datasets are declared before m_fatura and so are built first; they must take the parameter,
// as the member is not set yet. All share one transaction, which lets ConfirmarClick() treat their
// writes as one.
TInsTransLeito::TInsTransLeito(Transaction &fatura, TDados *dados, QObject *parent)
    : QObject(parent), Inter4(fatura), Alas(fatura), Leitos(fatura), Medicos(fatura), m_fatura(fatura), m_dados(dados)
{
    Inter4.setObjectName(QStringLiteral("Inter4"));
    Inter4.setSelectSql(QString::fromLatin1(SqlInter4));
    Inter4.setTable(QStringLiteral("INTER4"), QStringLiteral("INTER4NO"));
    // A provisional key; the insert trigger gives the real one, read back by the insert.
    Inter4.setGenerator(QStringLiteral("INTER4NO"), QStringLiteral("GEN_INTER4"));
    // No attendance is expected under -1, so opening Inter4 brings no earlier movements and the
    // appended row stands alone.
    Inter4.setParam(QStringLiteral("CODIGOINT"), -1);
    Inter4.setCommitAfterPost(true);
    const std::pair<const char *, const char *> obrigatorios[] = {
        {"DATA", "Entrada"}, {"HORA", "Hora"}, {"A_ALA", "Ala"}, {"LEITO", "Leito"}, {"CODIGO", "CODIGO"}};
    for (const auto &[campo, rotulo] : obrigatorios) {
        Field &f = Inter4.addField(QString::fromLatin1(campo));
        f.setRequired(true);
        f.setDisplayLabel(QString::fromUtf8(rotulo));
    }
    Inter4.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Inter4.fieldByName("HORA").setDisplayFormat(QStringLiteral("hh:mm"));
    Inter4.fieldByName("DATA").onValidate.add(this, [this](Field &f) { validaData(f); });
    Inter4.addField(QStringLiteral("A_MEDICOS")).onValidate.add(this, [this](Field &f) { validaMedico(f); });
    // The account is checked before the row exists, so a refusal leaves nothing to cancel; the
    // defaults are filled in only afterwards.
    Inter4.beforeInsert.add(this, [this](Dataset &) { guardaInclusao(); });
    Inter4.onNewRecord.add(this, [this](Dataset &d) { novaLinha(d); });
    UnidadeDeTrabalho::porGravacao(Inter4);

    Alas.setObjectName(QStringLiteral("Alas"));
    Alas.setReadOnly(true);
    // A ward whose ATIVO is null counts as active.
    Alas.setSelectSql(QStringLiteral("select * from ALAS\n"
                                     "WHERE ATIVO IS NULL OR (ATIVO<> 'N')\n"
                                     "ORDER BY A_NOME"));
    Leitos.setObjectName(QStringLiteral("Leitos"));
    Leitos.setReadOnly(true);
    // A_ALA has no value at this point; EscolheAla() sets it before each opening.
    Leitos.setSelectSql(QStringLiteral("SELECT * FROM LEITOS\n"
                                       "WHERE A_GRUPO = :A_ALA AND A_ATIVO = 'S'\n"
                                       "ORDER BY A_NOME"));
    Leitos.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Leito"));
    Leitos.addField(QStringLiteral("CODIGOINT")).setDisplayLabel(QStringLiteral("Internamento"));
    Medicos.setObjectName(QStringLiteral("Medicos"));
    Medicos.setReadOnly(true);
    // In SQL a null is never <> 'N', so a professional with a null INTER or ATIVO is not listed,
    // unlike a ward with a null ATIVO.
    Medicos.setSelectSql(QStringLiteral("SELECT A_MEDICOS, A_NOME, A_CREMEB FROM MEDICOS\n"
                                        "WHERE INTER <> 'N' AND ATIVO <> 'N'\n"
                                        "ORDER BY A_NOME"));
}

TInsTransLeito::~TInsTransLeito()
{
    // Undoes the registration made in the constructor while Inter4 still exists, since members are
    // destroyed after this body.
    UnidadeDeTrabalho::semGravacao(Inter4);
}

// Shared by both occupancy tests, so the user reads the same text whichever one refuses. Each \r
// starts a new line of the message.
QString TInsTransLeito::MensagemOcupado(qint64 atendimento, const QString &nome)
{
    return QStringLiteral("Leito Ocupado c/ Paciente\rCodigo Internamento:") + QString::number(atendimento)
           + QStringLiteral("\rNome Paciente:") + nome;
}

// Reads the row CPS1 stands on at the moment of the call. novaLinha() copies the result into the
// movement, and saving uses that copy.
qint64 TInsTransLeito::atendimento() const
{
    return m_dados->CPS1().fieldByName("CODIGOCPS").asLargeInt();
}

void TInsTransLeito::guardaInclusao()
{
    m_dados->BloqueaCPSConferido();
    // A filled DATASAIDA means the patient was discharged, and no further placement is accepted.
    if (!m_dados->CPS1().fieldByName("DATASAIDA").isNull())
        recusa(Prompter::Kind::Error, QStringLiteral("Paciente se encontra de Alta impossível Incluir"));
}

void TInsTransLeito::novaLinha(Dataset &d)
{
    // Read once, so the date, the hour and both user stamps agree even when the clock passes
    // midnight here.
    const QDateTime agora = QDateTime::currentDateTime();
    d.fieldByName("CODIGOINT").setValue(atendimento());
    d.fieldByName("DATA").setValue(agora.date());
    // Seconds are dropped and the day is fixed, so 14:35:50 is stored as 30/12/1899 14:35:00. The
    // dialog writes HORA with the same fixed day.
    d.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), QTime(agora.time().hour(), agora.time().minute())));
    d.fieldByName("CODIGO").setValue(m_dados->VendedorCODIGO());
    d.fieldByName("JUSTIFICATIVA").setValue(QStringLiteral("NORMAL"));
    d.fieldByName("DATAUSER1").setValue(agora);
    d.fieldByName("DATAUSER2").setValue(agora);
    // The name belongs to the previous movement; the new one has no professional yet.
    NomeMedico.clear();
}

// Compares whole days: today and later pass, yesterday is refused. A null passes here because DATA
// is already marked as required.
void TInsTransLeito::validaData(Field &f)
{
    if (!f.isNull() && f.asDate() < QDate::currentDate())
        recusa(Prompter::Kind::Confirmation, QStringLiteral("Data informada esta menor que Atual."));
}

void TInsTransLeito::validaMedico(Field &f)
{
    // The professional is optional: clearing the code is accepted and clears the name with it.
    if (f.isNull()) {
        NomeMedico.clear();
        return;
    }
    // Looks the code up in MEDICOS itself, not in the filtered list, so that an inactive
    // professional and an unknown code get different messages.
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT A_MEDICOS, A_NOME, ATIVO FROM MEDICOS WHERE A_MEDICOS = :A_MEDICOS"));
    q.setParam(QStringLiteral("A_MEDICOS"), f.asLargeInt());
    q.open();
    if (q.eof())
        recusa(Prompter::Kind::Error, QStringLiteral("Profissional não Cadastrado"));
    if (q.fieldByName("ATIVO").asString() == u"N")
        recusa(Prompter::Kind::Error,
               QStringLiteral("Profissional encontra-se Inativo,\rnão é possivel utilizar para transferência"));
    // Reached only by an accepted code; after a refusal the earlier name is still here.
    NomeMedico = q.fieldByName("A_NOME").asString();
}

void TInsTransLeito::FormActivate()
{
    Colocou = false;
    if (!Inter4.active())
        Inter4.open();
    // A row left pending by an earlier showing is dropped, so its values do not reach the new
    // placement.
    if (Inter4.state() == Dataset::State::Insert)
        Inter4.cancel();
    Alas.close();
    // Reopened at each showing so that changes to the wards are seen.
    Alas.open();
    try {
        // Runs guardaInclusao() and then novaLinha(). When the account is refused there is no row
        // in insert, and escolhaHabilitada() answers false.
        Inter4.append();
    } catch (const SilentAbort &) {
        return;
    }
    Medicos.close();
    Medicos.open();
    // The beds of the ward chosen last time must not be offered before a ward is chosen again.
    Leitos.close();
}

void TInsTransLeito::EscolheAla(qint64 ala)
{
    if (!escolhaHabilitada())
        return;
    if (!Alas.active())
        Alas.open();
    Alas.locate(QStringLiteral("A_ALA"), ala);
    Inter4.fieldByName("A_ALA").setValue(ala);
    // The parameter is changed while the list is closed, so the opening that follows reads the
    // beds of the new ward.
    Leitos.close();
    Leitos.setParam(QStringLiteral("A_ALA"), ala);
    Leitos.open();
}

void TInsTransLeito::EscolheLeito(qint64 leito)
{
    // A bed that is not in the open list is ignored and the earlier choice stays.
    if (!Leitos.active() || !Leitos.locate(QStringLiteral("LEITO"), leito))
        return;
    LeitoSelecionado = leito;
}

void TInsTransLeito::VoltaAoLeitoSelecionado()
{
    // 0 means that no bed was picked yet; the list then stays where it is.
    if (Leitos.active() && LeitoSelecionado > 0)
        Leitos.locate(QStringLiteral("LEITO"), LeitoSelecionado);
}

void TInsTransLeito::ocupacao(qint64 leito)
{
    Query q(m_fatura);
    q.setSql(QString::fromLatin1(SqlOcupacao));
    q.setParam(QStringLiteral("LEITO"), leito);
    q.open();
    if (!q.eof())
        recusa(Prompter::Kind::Information, MensagemOcupado(q.fieldByName("CODIGOCPS").asLargeInt(),
                                                              q.fieldByName("A_NOME").asString()));
}

// Frees the old bed and claims the new one. It has to run inside the caller's unit of work: a
// refusal at the end must also undo the freeing.
void TInsTransLeito::trocaLeito(qint64 cps, qint64 leito)
{
    Query q(m_fatura);
    // With 12 as the old bed and 14 as the new one, 12 is freed first. With 0 (no old bed) or the
    // same bed there is nothing to free.
    if (w_Ultimoleito > 0 && w_Ultimoleito != leito) {
        // Only a bed this attendance still holds is freed: another patient may lie there now.
        q.setSql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = 0 WHERE LEITO = :LEITO AND CODIGOINT = :CODIGOINT"));
        q.setParam(QStringLiteral("LEITO"), w_Ultimoleito);
        q.setParam(QStringLiteral("CODIGOINT"), cps);
        q.exec();
    }
    // Taken only when free or already this attendance's: of two workstations placing patients
    // in one bed at once, the second finds the bed taken (or waits on its lock) and writes nothing.
    q.setSql(QStringLiteral("UPDATE LEITOS SET CODIGOINT = :CODIGOINT WHERE LEITO = :LEITO\n"
                            " AND (CODIGOINT = 0 OR CODIGOINT IS NULL OR CODIGOINT = :CODIGOINT)"));
    q.setParam(QStringLiteral("LEITO"), leito);
    q.setParam(QStringLiteral("CODIGOINT"), cps);
    // The number of rows updated is the answer: one means the bed is ours, zero that it is taken
    // or does not exist.
    if (q.exec() > 0)
        return;
    Query dono(m_fatura);
    // The left joins keep the bed's row even when no account or patient matches, so an empty
    // result can only mean that the bed is not registered.
    dono.setSql(QStringLiteral("SELECT L.CODIGOINT, P.A_NOME FROM LEITOS L\n"
                               "LEFT JOIN CPS1 C ON (C.CODIGOCPS = L.CODIGOINT)\n"
                               "LEFT JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC)\n"
                               "WHERE L.LEITO = :LEITO"));
    dono.setParam(QStringLiteral("LEITO"), leito);
    dono.open();
    if (dono.eof())
        recusa(Prompter::Kind::Warning, QStringLiteral("Leito não Cadastrado"));
    recusa(Prompter::Kind::Information, MensagemOcupado(dono.fieldByName("CODIGOINT").asLargeInt(),
                                                          dono.fieldByName("A_NOME").asString()));
}

// Runs the whole save as one unit: bed and ward checks, claim, movement, confirmation. Without a
// row in insert there is nothing to save and the dialog may close.
bool TInsTransLeito::ConfirmarClick()
{
    if (Inter4.state() != Dataset::State::Insert)
        return true;
    try {
        UnidadeDeTrabalho unidade(m_fatura);
        Inter4.updateRecord();
        qint64 leito = 0;
        if (Leitos.active() && !Leitos.isEmpty()) {
            // The list may have moved since the pick. If no bed was picked, the row it stands on
            // is the one used.
            VoltaAoLeitoSelecionado();
            leito = Leitos.fieldByName("LEITO").asLargeInt();
        }
        Field &campoLeito = Inter4.fieldByName("LEITO");
        // Cleared when there is no bed, because a refused attempt leaves its bed number in the
        // row.
        if (leito > 0)
            campoLeito.setValue(leito);
        else
            campoLeito.clear();
        if (Inter4.fieldByName("A_ALA").isNull() || campoLeito.isNull())
            recusa(Prompter::Kind::Warning, QStringLiteral("Campo '%1' deve possuir um valor")
                                                .arg(Inter4.fieldByName("A_ALA").isNull()
                                                         ? QStringLiteral("Ala")
                                                         : QStringLiteral("Leito")));
        // Names the occupant before anything is written. Another workstation can still take the
        // bed after this test, so the conditional update in trocaLeito() has the last word.
        ocupacao(leito);
        // The bed is claimed before the movement is written, so a refusal or a failure finds
        // the movement still being typed.
        trocaLeito(Inter4.fieldByName("CODIGOINT").asLargeInt(), leito);
        Inter4.post();
        unidade.confirma();
        // Set only after the confirmation, so true means that the placement was really saved.
        Colocou = true;
    } catch (const SilentAbort &) {
        // Leaving the block without confirma() undoes the bed updates. Other exceptions are not
        // caught here and go on to the caller.
        return false;
    }
    Leitos.close();
    Alas.close();
    return true;
}

void TInsTransLeito::NaoConfirmarClick()
{
    FormClose();
    Medicos.close();
}

void TInsTransLeito::FormClose()
{
    // The pending row is cancelled before the dataset is closed, so closing finds nothing unsaved.
    if (Inter4.isEditing())
        Inter4.cancel();
    Inter4.close();
    Leitos.close();
    Alas.close();
}
