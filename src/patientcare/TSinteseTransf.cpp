/*
 * Opens one attendance, checks that it counts as an internment, and loads and repairs its list of
 * bed movements. w_PacienteExit() drives this: the box's text becomes a number, the header opens
 * in Paciente, its plan decides acceptance, and then Inter4 is read and a first movement or
 * lacking exits are written. Row events set up in the constructor check beds and dates and stamp
 * users, while the guards consult a fresh Estado() about rights and discharge. The code relies on
 * Inter4 being sorted newest first and on fixed line positions in two selections. The CPS1 dataset
 * in m_dados is shared and gets pointed at the same attendance.
 */
#include "patientcare/TSinteseTransf.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "patientcare/TFicha_BoletimInterna.h"
#include "patientcare/TFicha_CapaInterna.h"
#include "patientcare/TFicha_Inter.h"
#include "patientcare/TInsTransLeito.h"
#include "patientcare/TRelSinteseTransf.h"

#include "base/Recusa.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

namespace {

// Line of the central account row's selection that names the attendance.
constexpr int LinhaWhereCPS1 = 4;

// Both joins are inner, so an attendance whose CONVENIO or MEDRESP has no matching row returns
// nothing and is reported as not found. The patient's name comes from a subselect, so a missing
// patient leaves only the name null.
const char *const SqlPaciente =
    "SELECT CPS1.A_SITUACAO, CPS1.A_ALA, CPS1.A_LEITO,\n"
    " (SELECT P.A_NOME FROM PACIENTE P WHERE P.CODIGOPAC = CPS1.CODIGOPAC) AS A_NOME,\n"
    " CPS1.CONVENIO, CPS1.A_DATAFAT, CPS1.A_HORA, CPS1.MATRICULA, CPS1.A_GUIA, CPS1.A_TIPO, CPS1.A_CID, CPS1.CODIGOPAC,"
    " CPS1.CODIGOCPS, CPS1.DATASAIDA, CPS1.HORASAIDA, CPS1.MEDRESP, CPS1.CODIGOPLA, CPS1.PRINCIPAL,"
    " CONVENIO.A_NOME AS NOMECONVENIO, MEDICOS.A_MEDICOS, MEDICOS.A_NOME AS NOMEMEDICO, CPS1.MOTIVO\n"
    "FROM CPS1\n"
    "INNER JOIN CONVENIO ON (CONVENIO.CONVENIO = CPS1.CONVENIO)\n"
    "INNER JOIN MEDICOS ON (MEDICOS.A_MEDICOS = CPS1.MEDRESP)\n"
    "WHERE CPS1.CODIGOCPS = :w_CodigoCPS";

// The line breaks matter: carregaLista() replaces the line at index 5, the WHERE, so a line added
// or removed above it must be matched in LinhaWhereInter4. The descending order matters too,
// because fechaSaidas() takes the row before as the next movement and IncluirLeitoClick() takes
// the first row as the latest bed. INTER4NO settles ties of date and hour. The left join keeps
// movements without a doctor.
const char *const SqlInter4 =
    "SELECT Inter4.*, ALAS.A_NOME, LEITOS.A_NOME AS A_NOME1, LEITOS.CONTAR, LEITOS.PACOTE,"
    " MEDICOS.A_NOME AS NOMEMEDICO\n"
    "FROM INTER4 Inter4\n"
    "INNER JOIN ALAS ON (ALAS.A_ALA = Inter4.A_ALA)\n"
    "INNER JOIN LEITOS ON (LEITOS.LEITO = Inter4.LEITO)\n"
    "LEFT JOIN MEDICOS ON (MEDICOS.A_MEDICOS = Inter4.A_MEDICOS)\n"
    "WHERE Inter4.CODIGOINT = 0\n"
    "ORDER BY Inter4.DATA DESC, Inter4.HORA DESC, Inter4.INTER4NO DESC";

// RETURNING hands back the row's INTER4NO, the key that reabreNoRegistro() needs to find the row
// again.
const char *const SqlInsere =
    "INSERT INTO INTER4 (INTER4NO, CODIGOINT, DATA, HORA, DATAFIM, HORAFIM, FOIPARA, LEITO, CODIGO, A_ALA,"
    " A_CODIGO1, DATA1, DATA2, A_CODIGO, A_MEDICOS, DATAUSER1, DATAUSER2)\n"
    "VALUES (:INTER4NO, :CODIGOINT, :DATA, :HORA, :DATAFIM, :HORAFIM, :FOIPARA, :LEITO, :CODIGO, :A_ALA,"
    " :A_CODIGO1, :DATA1, :DATA2, :A_CODIGO, :A_MEDICOS, :DATAUSER1, :DATAUSER2)\n"
    "RETURNING INTER4NO";

// The row is found by its key as it was before the edit. A_MEDICOS is written by the insert alone
// and JUSTIFICATIVA by this update alone.
const char *const SqlAltera =
    "UPDATE INTER4 SET CODIGOINT = :CODIGOINT, DATA = :DATA, HORA = :HORA, DATAFIM = :DATAFIM, HORAFIM = :HORAFIM,"
    " FOIPARA = :FOIPARA, LEITO = :LEITO, CODIGO = :CODIGO, A_ALA = :A_ALA, A_CODIGO1 = :A_CODIGO1, DATA1 = :DATA1,"
    " DATA2 = :DATA2, A_CODIGO = :A_CODIGO, DATAUSER1 = :DATAUSER1, DATAUSER2 = :DATAUSER2,"
    " JUSTIFICATIVA = :JUSTIFICATIVA\n"
    "WHERE INTER4NO = :OLD_INTER4NO";

} // namespace

// The Documento base is built before Paciente and Inter4, so at that point it can only keep the
// references it is given, not use the datasets. Both datasets run on the same transaction, which
// is also the one the checks and the unit of work use.
TSinteseTransf::TSinteseTransf(Transaction &fatura, TDados *dados, QObject *parent)
    : Documento(Paciente, {&Inter4}, {QStringLiteral("CPS1"), QStringLiteral("CODIGOCPS"), QString()}, parent),
      Paciente(fatura), Inter4(fatura), m_fatura(fatura), m_dados(dados)
{
    textoNaoEncontrado = QStringLiteral("Prontuário não Encontrado");
    Paciente.setObjectName(QStringLiteral("Paciente"));
    Paciente.setReadOnly(true);
    Paciente.setSelectSql(QString::fromLatin1(SqlPaciente));
    Paciente.setParam(QStringLiteral("w_CodigoCPS"), 0);
    Paciente.addField(QStringLiteral("A_DATAFAT")).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Paciente.addField(QStringLiteral("DATASAIDA")).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Paciente.addField(QStringLiteral("A_HORA")).setDisplayFormat(QStringLiteral("hh:mm"));
    Paciente.addField(QStringLiteral("HORASAIDA")).setDisplayFormat(QStringLiteral("hh:mm"));

    Inter4.setObjectName(QStringLiteral("Inter4"));
    Inter4.setSelectSql(QString::fromLatin1(SqlInter4));
    Inter4.setInsertSql(QString::fromLatin1(SqlInsere));
    Inter4.setModifySql(QString::fromLatin1(SqlAltera));
    Inter4.setDeleteSql(QStringLiteral("DELETE FROM INTER4 WHERE INTER4NO = :OLD_INTER4NO"));
    Inter4.setKeyFields(QStringLiteral("INTER4NO"));
    Inter4.setGenerator(QStringLiteral("INTER4NO"), QStringLiteral("GEN_INTER4"));
    // A post made on its own is committed at once; fechaSaidas() groups several posts under one
    // unit of work instead.
    Inter4.setCommitAfterPost(true);
    const std::pair<const char *, const char *> colunas[] = {
        {"A_NOME", "Ala"},          {"LEITO", "Leito"},          {"A_NOME1", "Leito"},
        {"CONTAR", "Contar"},       {"DATA", "Entrada em"},      {"HORA", "Horário"},
        {"DATAFIM", "Saída do Leito"}, {"HORAFIM", "Horário Saída"}, {"NOMEMEDICO", "Profissional"},
        {"DATA1", "Sol. de Vaga"},  {"DATA2", "Registro da Recepção"}, {"JUSTIFICATIVA", "Justificativa"}};
    // The titles hold accented letters and are read as UTF-8; the field names are plain ASCII, so
    // Latin-1 is enough for them.
    for (const auto &[nome, titulo] : colunas)
        Inter4.addField(QString::fromLatin1(nome)).setDisplayLabel(QString::fromUtf8(titulo));
    // These two get no title but must exist as fields before the next loop marks them as required.
    for (const char *nome : {"CODIGO", "A_ALA"})
        Inter4.addField(QString::fromLatin1(nome));
    for (const char *nome : {"DATA", "HORA", "CODIGO", "A_ALA"})
        Inter4.fieldByName(nome).setRequired(true);
    for (const char *nome : {"DATA", "DATAFIM"})
        Inter4.fieldByName(nome).setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    for (const char *nome : {"HORA", "HORAFIM"})
        Inter4.fieldByName(nome).setDisplayFormat(QStringLiteral("hh:mm"));
    for (const char *nome : {"DATA1", "DATA2"})
        Inter4.fieldByName(nome).setDisplayFormat(QStringLiteral("dd/MM/yyyy hh:mm"));
    montaGuardas();
    instalaEventos();
}

// Defined here rather than in the header because the unique_ptr members point to types the header
// only declares; deleting them needs the full types included above.
TSinteseTransf::~TSinteseTransf() = default;

// The value is trimmed so that a padded "S" still equals "S" in the comparisons.
QString TSinteseTransf::parametro(const char *nome) const
{
    return LeParametroEmpresa(QString::fromLatin1(nome)).trimmed();
}

// Builds the guards' snapshot from the datasets as they stand now. The flags start out false, so a
// user without the access right may do nothing, while user 1 gets all three rights without
// Acesso() being read.
TSinteseTransf::EstadoSintese TSinteseTransf::Estado()
{
    EstadoSintese e;
    e.alta = Paciente.active() && !Paciente.isEmpty() && !Paciente.fieldByName("DATASAIDA").isNull();
    e.usuario1 = m_dados->VendedorCODIGO() == 1;
    const bool temDireito =
        VerificaAcesso(QStringLiteral("Sintese de Transferência"), 2, 2, -1, QStringLiteral("F"));
    if (e.usuario1) {
        e.incluir = e.alterar = e.excluir = true;
    } else if (temDireito) {
        // Acesso() is read only after VerificaAcesso() has answered yes; each of the three actions
        // then needs its own "S".
        Dataset &acesso = m_dados->Acesso();
        e.incluir = acesso.fieldByName("INCLUIR").asString() == u"S";
        e.alterar = acesso.fieldByName("ALTERAR").asString() == u"S";
        e.excluir = acesso.fieldByName("EXCLUIR").asString() == u"S";
    }
    if (Inter4.active()) {
        e.movimentos = Inter4.recordCount();
        // The bed is filled in only when there is exactly one movement, so the current row is
        // certainly that one and the cursor need not move.
        if (e.movimentos == 1)
            e.leitoUnico = Inter4.fieldByName("LEITO").asString();
    }
    return e;
}

void TSinteseTransf::montaGuardas()
{
    using Acao = AcaoDocumento;
    // Takes a pointer to one of the three right flags, so one function serves insert, edit and
    // delete.
    const auto semDireito = [](bool EstadoSintese::*direito) {
        return [direito](const EstadoSintese &e) -> std::optional<Recusa> {
            if (e.*direito)
                return std::nullopt;
            return Recusa(Prompter::Kind::Error, QStringLiteral("Você não tem acesso para executar essa ação."));
        };
    };
    // A discharged patient: user 1 is warned and goes on; anyone else is refused.
    const auto alta = [](const char *texto) {
        return [texto](const EstadoSintese &e) -> std::optional<Recusa> {
            if (!e.alta)
                return std::nullopt;
            if (!e.usuario1)
                return Recusa(Prompter::Kind::Warning, QString::fromUtf8(texto));
            Prompter::current().message(Prompter::Kind::Warning, QString::fromUtf8(texto));
            return std::nullopt;
        };
    };
    m_guardas.de(ParteDocumento::Linha, Acao::Incluir)
        .add(semDireito(&EstadoSintese::incluir))
        .add([](const EstadoSintese &e) -> std::optional<Recusa> {
            // Unlike the edit and delete guards, this one makes no exception for user 1: nobody
            // adds a movement to a discharged patient.
            if (e.alta)
                return Recusa(Prompter::Kind::Error, QStringLiteral("Paciente se encontra de Alta impossível Incluir"));
            return std::nullopt;
        });
    m_guardas.de(ParteDocumento::Linha, Acao::Editar)
        .add(semDireito(&EstadoSintese::alterar))
        .add(alta("Paciente se encontra de Alta impossível Alterar"));
    m_guardas.de(ParteDocumento::Linha, Acao::Excluir)
        .add(semDireito(&EstadoSintese::excluir))
        .add(alta("Paciente se encontra de Alta impossível Excluir"))
        .add([](const EstadoSintese &e) -> std::optional<Recusa> {
            // The last movement may go only if its bed is 0. For example, a single row on bed 12
            // is refused, a single row on bed 0 passes, and with two rows this rule does not
            // apply.
            if (e.movimentos == 1 && e.leitoUnico != u"0")
                return Recusa(Prompter::Kind::Error,
                              QStringLiteral("É necessário pelo menos um leito transitado para o tipo de "
                                             "atendimento\rimpossível Excluir"));
            return std::nullopt;
        });
    // The state is handed over as a function, not a value, so rights, discharge and row count are
    // not frozen at construction time.
    m_guardas.instala(ParteDocumento::Linha, Inter4, this, [this] { return Estado(); });
}

void TSinteseTransf::instalaEventos()
{
    Inter4.fieldByName("LEITO").onValidate.add(this, [this](Field &f) { validaLeito(f); });
    Inter4.fieldByName("DATA").onValidate.add(this, [this](Field &f) { validaData(f); });
    Inter4.onNewRecord.add(this, [this](Dataset &d) { novaLinha(d); });
    Inter4.afterEdit.add(this, [this](Dataset &d) {
        // An edit stamps A_CODIGO and DATAUSER2 only; CODIGO and DATAUSER1 keep the user and
        // moment set by novaLinha(). Edits made by fechaSaidas() are stamped as well.
        d.fieldByName("A_CODIGO").setValue(m_dados->VendedorCODIGO());
        d.fieldByName("DATAUSER2").setValue(QDateTime::currentDateTime());
    });
    Inter4.beforePost.add(this, [this](Dataset &) { confereDatas(); });
    Inter4.afterPost.add(this, [this](Dataset &) {
        // Inside a unit of work the caller reads the list again once the unit ends.
        if (!m_fatura.commitsHeld())
            reabreNoRegistro();
    });
    Inter4.afterDelete.add(this, [this](Dataset &d) {
        if (!m_fatura.commitsHeld()) {
            d.close();
            d.open();
        }
    });
}

// Reads the list again so that joined names and the order are right after a post. The key is taken
// before the close, since the current row is gone afterwards.
void TSinteseTransf::reabreNoRegistro()
{
    const QVariant chave = Inter4.fieldByName("INTER4NO").value();
    Inter4.close();
    Inter4.open();
    Inter4.locate(QStringLiteral("INTER4NO"), chave);
}

// Runs whenever LEITO is set, by the user or by primeiraColocacao(). A row found by the first
// query means the bed is switched off. The occupancy check applies to new rows only, so an
// existing movement can be edited while its bed is in use. Both queries run on the list's own
// transaction and so see its pending changes.
void TSinteseTransf::validaLeito(Field &f)
{
    if (f.isNull())
        return;
    Query q(m_fatura);
    q.setSql(QStringLiteral("SELECT Leito FROM Leitos WHERE LEITO = :LEITO AND A_ATIVO='N'"));
    q.setParam(QStringLiteral("LEITO"), f.asLargeInt());
    q.open();
    if (!q.eof())
        recusa(Prompter::Kind::Information, QStringLiteral("Leito desativado"));
    if (Inter4.state() != Dataset::State::Insert)
        return;
    Query o(m_fatura);
    o.setSql(QStringLiteral("SELECT OcupLeito2020.CODIGOCPS, OcupLeito2020.CODIGOPAC, P.A_NOME FROM OcupLeito2020( "
                            "'today', 'N' )\n"
                            "INNER JOIN PACIENTE P ON (P.CODIGOPAC=OcupLeito2020.CODIGOPAC)\n"
                            "WHERE codleito = :LEITO"));
    o.setParam(QStringLiteral("LEITO"), f.asLargeInt());
    o.open();
    if (!o.eof())
        recusa(Prompter::Kind::Information, TInsTransLeito::MensagemOcupado(o.fieldByName("CODIGOCPS").asLargeInt(),
                                                                            o.fieldByName("A_NOME").asString()));
}

// Today and later dates pass without a question; an earlier date needs a yes, and a no aborts
// silently. VerificaData turns the question off for dates the code itself writes.
void TSinteseTransf::validaData(Field &f)
{
    if (!VerificaData || f.isNull() || f.asDate() >= QDate::currentDate())
        return;
    if (!Prompter::current().confirm(QStringLiteral("Data informada esta menor que Atual.\rDeseja continuar")))
        throw SilentAbort();
}

// Compares the dates without the hours, so entry and exit on the same day pass. An open movement,
// with no DATAFIM, is not checked.
void TSinteseTransf::confereDatas()
{
    const Field &inicio = Inter4.fieldByName("DATA");
    const Field &fim = Inter4.fieldByName("DATAFIM");
    if (fim.isNull() || inicio.isNull() || inicio.asDate() <= fim.asDate())
        return;
    const QString texto = QStringLiteral("Data de Saida menor que data de Entrada!\rData Entrada : ")
                          + inicio.asDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\rData Saída : ")
                          + fim.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    // recusa() does not return, so the message below is reached by user 1 alone, whose post then
    // goes on.
    if (m_dados->VendedorCODIGO() != 1)
        recusa(Prompter::Kind::Warning, texto);
    Prompter::current().message(Prompter::Kind::Warning, texto);
}

void TSinteseTransf::novaLinha(Dataset &d)
{
    const QDateTime agora = QDateTime::currentDateTime();
    d.fieldByName("CODIGOINT").setValue(Paciente.fieldByName("CODIGOCPS").value());
    d.fieldByName("DATA").setValue(agora.date());
    // HORA is only a time, so it is put on the fixed base date 30/12/1899 and its seconds are
    // dropped: 14:37:52 is stored as 14:37:00.
    d.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), QTime(agora.time().hour(), agora.time().minute())));
    d.fieldByName("CODIGO").setValue(m_dados->VendedorCODIGO());
    d.fieldByName("DATAUSER1").setValue(agora);
    d.fieldByName("DATAUSER2").setValue(agora);
}

// Turns the box's text into a positive number: " 4512 " gives 4512, while an empty text, "45a",
// "0" and "-3" are refused. Callers rely on the refusal leaving the method, so they never get an
// unusable number.
qint64 TSinteseTransf::codigo(const QString &texto) const
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    // The code is bound or appended as a number, never as the typed text.
    if (!ok || n <= 0)
        recusa(Prompter::Kind::Warning, u'"' + texto.trimmed() + QStringLiteral("\" não é um número de atendimento válido"));
    return n;
}

void TSinteseTransf::abre(qint64 atendimento)
{
    Paciente.close();
    Paciente.setParam(QStringLiteral("w_CodigoCPS"), atendimento);
    Paciente.open();
}

// A false return means the user has already been told, so callers just stop and leave the movement
// list as it was.
bool TSinteseTransf::abreCabecalho(qint64 atendimento)
{
    abre(atendimento);
    if (NumeroMostrado() > 0)
        return true;
    Prompter::current().message(tipoNaoEncontrado, textoNaoEncontrado);
    return false;
}

// The selection is changed while the dataset is closed. For 4512 the replaced line reads "WHERE
// Inter4.CODIGOINT=4512"; the number comes from an integer, so it holds digits only.
void TSinteseTransf::carregaLista(qint64 atendimento)
{
    Inter4.close();
    Inter4.selectSql()[LinhaWhereInter4] = QStringLiteral("WHERE Inter4.CODIGOINT=") + QString::number(atendimento);
    Inter4.open();
}

// Points the shared CPS1 dataset at this attendance. Its selection belongs to m_dados, and its
// WHERE must stay at line index 4 for this to work.
void TSinteseTransf::reselecionaCPS1(qint64 atendimento)
{
    Dataset &cps = m_dados->CPS1();
    cps.close();
    cps.selectSql()[LinhaWhereCPS1] = QStringLiteral("WHERE CODIGOCPS = ") + QString::number(atendimento);
    cps.open();
}

void TSinteseTransf::w_PacienteExit()
{
    if (!atendimentoInformado())
        return;
    const qint64 n = codigo(w_Paciente);
    emit mudouAtendimento();
    if (!abreCabecalho(n))
        return;
    const int plano = Paciente.fieldByName("CODIGOPLA").asInteger();
    // Tested before the general list of plans, which would otherwise accept plan 7 in this
    // situation too.
    if (plano == 7 && Paciente.fieldByName("A_SITUACAO").asString() == u"1")
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção. Internamento AIH Situação Pendente\rNão é possivel "
                                                     "executar Sintese de Transf.\rPara este tipo de AIH"));
    // Plans 2, 3, 4 and 7 count as internments; plan 1 does so only when the company parameter
    // leitoemergencia is "S".
    const bool aceito =
        plano == 2 || plano == 3 || plano == 4 || plano == 7 || (plano == 1 && parametro("leitoemergencia") == u"S");
    if (!aceito)
        recusa(Prompter::Kind::Error, QStringLiteral("Atenção. Atendimento não é um Internamento!"));
    carregaLista(n);
    Dataset &cps = m_dados->CPS1();
    // The shared row is read again only when it is closed, empty or on another attendance.
    if (!cps.active() || cps.isEmpty() || cps.fieldByName("CODIGOCPS").asLargeInt() != n)
        reselecionaCPS1(n);
    if (plano != 3 && plano != 7)
        return;
    // Only plans 3 and 7 get automatic upkeep. No movement: the first is created from the header.
    // Exactly one: it is the newest and has no successor to take an exit from, so nothing is done.
    // Two or more: missing exits are filled in.
    const int movimentos = Inter4.recordCount();
    if (movimentos == 0)
        primeiraColocacao();
    else if (movimentos > 1)
        fechaSaidas();
    emit mudouAtendimento();
}

bool TSinteseTransf::primeiraColocacao()
{
    // An internment not placed yet has no ward to start its chain from: nothing is made and
    // nothing said; the user places it with "Incluir Leito".
    if (Paciente.fieldByName("A_ALA").isNull() || Paciente.fieldByName("A_LEITO").isNull())
        return false;
    // The admission date is usually before today and would raise validaData()'s question. Each way
    // out below turns the check on again.
    VerificaData = false;
    try {
        Inter4.append();
        // append() has already run novaLinha(), so these copies replace its current date and hour
        // with those of the admission.
        const auto poe = [this](const char *destino, const char *origem) {
            Inter4.fieldByName(destino).setValue(Paciente.fieldByName(origem).value());
        };
        poe("CODIGOINT", "CODIGOCPS");
        poe("DATA", "A_DATAFAT");
        poe("HORA", "A_HORA");
        poe("A_ALA", "A_ALA");
        poe("LEITO", "A_LEITO");
        poe("A_MEDICOS", "MEDRESP");
        Inter4.fieldByName("CODIGO").setValue(m_dados->VendedorCODIGO());
        Inter4.post();
    } catch (const SilentAbort &) {
        // A silent abort ends the attempt quietly, but the half-filled row must be cancelled or
        // the list would stay in insert mode. Other errors get the same cleanup and are passed on.
        if (Inter4.isEditing())
            Inter4.cancel();
        VerificaData = true;
        return false;
    } catch (...) {
        if (Inter4.isEditing())
            Inter4.cancel();
        VerificaData = true;
        throw;
    }
    VerificaData = true;
    return true;
}

// Gives each older movement that lacks an exit date or hour the entry of the movement after it.
// With entries on 10/05, 07/05 and 05/05, the one of 05/05 ends on 07/05 and the one of 07/05 ends
// on 10/05; the newest is left alone. The list must not be empty, or size() - 1 would wrap around;
// the caller comes here with two rows or more.
void TSinteseTransf::fechaSaidas()
{
    struct Linha {
        QVariant chave, data, hora;
        bool aberta;
    };
    // The values are copied first because editing and posting move the cursor and change the rows
    // being walked.
    std::vector<Linha> linhas;
    for (Inter4.first(); !Inter4.eof(); Inter4.next())
        linhas.push_back({Inter4.fieldByName("INTER4NO").value(), Inter4.fieldByName("DATA").value(),
                          Inter4.fieldByName("HORA").value(),
                          Inter4.fieldByName("DATAFIM").isNull() || Inter4.fieldByName("HORAFIM").isNull()});
    const qint64 atendimento = NumeroMostrado();
    try {
        // All exits are written as one unit, confirmed only after the last post. afterPost does
        // not reopen the list while commits are held, hence the reload below on success and on
        // failure alike.
        UnidadeDeTrabalho unidade(m_fatura);
        for (size_t i = linhas.size() - 1; i >= 1; --i) {
            if (!linhas[i].aberta)
                continue;
            Inter4.locate(QStringLiteral("INTER4NO"), linhas[i].chave);
            Inter4.edit();
            Inter4.fieldByName("DATAFIM").setValue(linhas[i - 1].data);
            Inter4.fieldByName("HORAFIM").setValue(linhas[i - 1].hora);
            Inter4.post();
        }
        unidade.confirma();
    } catch (...) {
        carregaLista(atendimento);
        throw;
    }
    carregaLista(atendimento);
}

// With a code in the box, header and list are read again without the plan checks or repairs of
// w_PacienteExit(). With an empty box, the shared CPS1 row only fills it in, and only for plans 3
// and 7; nothing is loaded yet.
void TSinteseTransf::FormActivate()
{
    if (atendimentoInformado()) {
        const qint64 n = codigo(w_Paciente);
        if (abreCabecalho(n))
            carregaLista(n);
    } else {
        Dataset &cps = m_dados->CPS1();
        if (cps.active() && !cps.isEmpty()) {
            const int plano = cps.fieldByName("CODIGOPLA").asInteger();
            if (plano == 3 || plano == 7)
                w_Paciente = cps.fieldByName("CODIGOCPS").asString();
        }
    }
    emit mudouAtendimento();
}

// A row still being edited is posted, not dropped, when the window hides, so it goes through
// confereDatas() like any other post.
void TSinteseTransf::FormHide()
{
    if (Inter4.isEditing()) {
        Inter4.updateRecord();
        Inter4.post();
    }
}

// Only fills the box and signals the change; 0 keeps the present code. MapaEscolhido() goes
// further and loads the attendance.
void TSinteseTransf::PacienteEscolhido(qint64 atendimento)
{
    if (atendimento != 0)
        w_Paciente = QString::number(atendimento);
    emit mudouAtendimento();
}

void TSinteseTransf::MapaEscolhido(qint64 atendimento)
{
    if (atendimento <= 0)
        return;
    w_Paciente = QString::number(atendimento);
    w_PacienteExit();
}

// The dialog object is made on first use and then kept, so IncluirLeitoClick() must set its fields
// again each time.
TInsTransLeito &TSinteseTransf::Colocacao()
{
    if (!m_colocacao)
        m_colocacao = std::make_unique<TInsTransLeito>(m_fatura, m_dados);
    return *m_colocacao;
}

void TSinteseTransf::IncluirLeitoClick()
{
    const qint64 n = codigo(w_Paciente);
    reselecionaCPS1(n);
    TInsTransLeito &dialogo = Colocacao();
    // The list is newest first, so first() lands on the latest movement, whose bed is passed on; 0
    // stands for no movement.
    dialogo.w_Ultimoleito =
        Inter4.active() && !Inter4.isEmpty() ? (Inter4.first(), Inter4.fieldByName("LEITO").asLargeInt()) : 0;
    dialogo.NomePaciente =
        Paciente.active() && !Paciente.isEmpty() ? Paciente.fieldByName("A_NOME").asString() : QString();
    // Cleared before showing because the reused dialog may still hold true from an earlier
    // placement.
    dialogo.Colocou = false;
    if (MostraColocacao)
        MostraColocacao(dialogo);
    // Runs after a cancelled dialog too, so header and list are fresh before the result is looked
    // at.
    w_PacienteExit();
    // A placement cancelled changed nothing: no chain to rebuild, nothing to report.
    if (MostraColocacao && !dialogo.Colocou)
        return;
    SpeedButton1Click();
}

// Needs ContextoSistema to be filled in already, since its sgbd is dereferenced here.
TSinteseTransf::TSinteseTransf(QObject *parent)
    : TSinteseTransf(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().dados, parent)
{
}
