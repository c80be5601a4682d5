/*
 * Handles one kit as a document: a header record in Pacotes1 and seven lists that hang on it.
 * Showing a kit goes through abre, which reopens the header by its code, then the lists, and emits
 * mudou; saving ends there as well, so the screen shows what was stored. Guards set up at
 * construction count the uses of a kit before its deletion or a change of its code. ListaPacotes
 * is a separate read-only list of kits whose order can be switched by column.
 */
#include "registers/TCad_Pacote.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/Auditoria.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/UsosDoCadastro.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

namespace {

// A document that uses the kit: where it is looked for, and the name the refusal gives it.
} // namespace

// The first text is the field name in PACOTE1 and must match the column letter for letter, since
// MarcaVias looks the fields up by it; the second is the text for people. The array size is fixed,
// so a new route also needs the 17 raised, here and in the declaration.
const std::array<TCad_Pacote::Via, 17> TCad_Pacote::Vias = {{
    {"AURICULAR", "Auricular"},
    {"IM", "I.M."},
    {"OCULAR", "Ocular"},
    {"SONDAENTERAL", "Sonda Enteral"},
    {"INALATORIA", "Inalatória"},
    {"RETAL", "Retal"},
    {"ORAL", "Oral"},
    {"VULVAR", "Vulvar"},
    {"SUBCUTANEA", "Sub Cutanea"},
    {"VAGINAL", "Vaginal"},
    {"TOPICO", "Topico"},
    {"SONDAJNASOGASTRICA", "Sonda Naso Gastrica"},
    {"GASTROSTOMIA", "Gastrostomia"},
    {"IV", "E.V / I.V."},
    {"NASAL", "Nasal"},
    {"SUBLINGUAL", "Sub-lingual"},
    {"CAVIDADEORAL", "Cavidade Oral"},
}};

// The list is built on the first call and then shared, so callers receive a reference that stays
// valid.
const QStringList &TCad_Pacote::Grupos()
{
    static const QStringList g = {
        QStringLiteral("Eletivo"),         QStringLiteral("Laboratório"),     QStringLiteral("Oftalmologia"),
        QStringLiteral("Cirurgia"),        QStringLiteral("Emergência"),      QStringLiteral("Internamento"),
        QStringLiteral("Ortopedia"),       QStringLiteral("Soluções"),        QStringLiteral("U.T.I."),
        QStringLiteral("Prescrição"),      QStringLiteral("Ginecologia"),     QStringLiteral("Anestesia"),
        QStringLiteral("Medicação"),       QStringLiteral("Med. não Padrão"), QStringLiteral("Kit Acesso Ven."),
        QStringLiteral("Selecionáveis"),   QStringLiteral("U.C.I."),          QStringLiteral("Material"),
    };
    return g;
}

const QStringList &TCad_Pacote::Posologias()
{
    static const QStringList p = {
        QStringLiteral("Diário"), QStringLiteral("Se necessário"), QStringLiteral("A critério Médico"),
        QStringLiteral("1/1 h"),  QStringLiteral("2/2 h"),         QStringLiteral("3/3 h"),
        QStringLiteral("4/4 h"),  QStringLiteral("6/6 h"),         QStringLiteral("8/8 h"),
        QStringLiteral("12/12 h"), QStringLiteral("24 h"),
    };
    return p;
}

// The base class is constructed before the members, so at that moment Documento can do no more
// than keep the reference to Pacotes1. The datasets start with the transaction they work on, and
// the seven lists also receive the header they depend on.
TCad_Pacote::TCad_Pacote(Transaction &transFatura, Transaction &transZelva, TDados &dados, QObject *parent)
    : Documento(Pacotes1, {}, {QStringLiteral("PACOTE1"), QStringLiteral("PACOTE"), QStringLiteral("GEN_PACOTE1")}, parent),
      Pacotes1(transFatura, this), ListaPacotes(transFatura, this), Especialidades(transFatura, this),
      Materiais(transFatura, Pacotes1, this), Convenios(transFatura, Pacotes1, this),
      PacoteProc(transFatura, Pacotes1, this), Procedimentos(transFatura, Pacotes1, this),
      Profissionais(transFatura, Pacotes1, this), Extras(transFatura, Pacotes1, this),
      Diluentes(transFatura, Pacotes1, this), Acoes(Pacotes1, this), PacoteBarra(transFatura, this),
      PacoteBarraItem(transFatura, this), m_fatura(transFatura),
      m_zelva(transZelva), m_dados(dados)
{
    // A list missing here would not be treated as part of the document by the base class, so a new
    // list must be added here, in the destructor and wherever lists are opened.
    defineLinhas({&Materiais.ds, &Convenios.ds, &PacoteProc.ds, &Procedimentos.ds, &Profissionais.ds, &Extras.ds,
                  &Diluentes.ds});
    // Cancel undoes the header alone; the kit shown stays.
    politica.cancela = Politica::Cancela::Cabecalho;
    politica.destino = Politica::Destino::Fica;
    perguntaExclusao = QStringLiteral("Excluir Registro?");
    exclusaoSimNao = true;
    montaCabecalho();
    montaGuardas();
    montaListas();
    montaBarras();
}

// Closes in the reverse order of opening: the barcode page, then the lists, and the header last,
// because the lists depend on it.
TCad_Pacote::~TCad_Pacote()
{
    FechaPaginaBarras();
    for (ListaDoPacote *l : {&Diluentes, &Extras, &Profissionais, &Procedimentos, &PacoteProc, &Convenios, &Materiais})
        l->fecha();
    ListaPacotes.close();
    Especialidades.close();
    Pacotes1.close();
}

// Without a system context the user is an empty text, which the log call turns into 0.
QString TCad_Pacote::usuario() const
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

void TCad_Pacote::montaCabecalho()
{
    Pacotes1.setObjectName(QStringLiteral("Pacotes1"));
    // The header holds a single kit, chosen by the parameter that abre sets, so moving to another
    // kit means running this query again.
    Pacotes1.setSelectSql(QStringLiteral("SELECT *\nFROM PACOTE1\nWHERE PACOTE = :PACOTE_MOSTRADO\nORDER BY PACOTE\nDESC"));
    Pacotes1.setTable(QStringLiteral("PACOTE1"), QStringLiteral("PACOTE"));
    Pacotes1.setGenerator(QStringLiteral("PACOTE"), QStringLiteral("GEN_PACOTE1"));
    Pacotes1.addField(QStringLiteral("PACOTE")).setDisplayLabel(QStringLiteral("Codigo"));
    Field &nome = Pacotes1.addField(QStringLiteral("NOME"));
    nome.setDisplayLabel(QStringLiteral("Nome"));
    nome.setRequired(true);
    Pacotes1.afterInsert.add(this, [this](Dataset &ds) { Pacotes1AfterInsert(ds); });
    // The description of the changes is taken before the post, while old and new values can still
    // be compared, and is kept until afterPost writes it to the log.
    Pacotes1.beforePost.add(this, [this](Dataset &ds) { m_descricaoCabecalho = DescreveAlteracoes(ds); });
    Pacotes1.afterPost.add(this, [this](Dataset &ds) { Pacotes1AfterPost(ds); });
    // The header is committed once, with its log line.
    UnidadeDeTrabalho::porGravacao(Pacotes1);

    ListaPacotes.setObjectName(QStringLiteral("ListaPacotes"));
    // AbreLista replaces the entries at index 2 (ORDER BY) and 3 (direction), so the query must
    // keep these four lines in this order.
    ListaPacotes.selectSql() = {QStringLiteral("SELECT * "), QStringLiteral("FROM PACOTE1"),
                                QStringLiteral("ORDER BY PACOTE"), QStringLiteral("ASC")};
    ListaPacotes.setReadOnly(true);
    ListaPacotes.addField(QStringLiteral("PACOTE")).setDisplayLabel(QStringLiteral("Pacote"));
    ListaPacotes.addField(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Descrição"));

    Especialidades.setObjectName(QStringLiteral("Especialidades"));
    Especialidades.setSelectSql(QStringLiteral("SELECT NOME, CODESP\nFROM ESPECIALIDADE\nORDER BY NOME"));
    Especialidades.setReadOnly(true);

    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.colunas = {QStringLiteral("USER1"), QStringLiteral("DATAUSER1"), QStringLiteral("IP"), QStringLiteral("VERSAO"),
                     QStringLiteral("USER2"), QStringLiteral("DATAUSER2"), QStringLiteral("IP1"), QStringLiteral("VERSAO1")};
    ligaAcoes(Acoes);
    Acoes.auditoria = [this] { Auditoria(); };
}

// Takes the base navigation and changes just the texts and the kind of the notices at either end.
NavegacaoDocumento TCad_Pacote::navegacao()
{
    NavegacaoDocumento nav = Documento::navegacao();
    nav.avisoInicio = QStringLiteral("Você já esta no Primeiro Registro");
    nav.avisoFinal = QStringLiteral("Você já esta no Ultimo Registro");
    nav.tipoAviso = Prompter::Kind::Information;
    return nav;
}

// The rows that name a kit (its prescriptions, the stock's exits, requests and return requests)
// refuse its deletion and its move to another code (an edit of its key), saying how many.
void TCad_Pacote::montaGuardas()
{
    // Builds a guard from the beginning and end of its message. Both texts are captured by value
    // because the guard is kept in m_guardas and runs long after this method has returned.
    auto guarda = [](QString inicio, QString fim) {
        return [inicio, fim](const EstadoPacote &e) -> std::optional<Recusa> {
            // The search uses the fatura transaction and also covers the database behind zelva.
            // The kit's code is given as the key value whatever column is asked for.
            const std::vector<UsoDoCadastro> usos =
                contaUsosDoCadastro(*e.fatura, {&e.zelva->database()}, QStringLiteral("PACOTE1"),
                                    [&e](const QString &) { return QVariant(e.pacote); });
            // An empty result means the kit is free and the action may go on.
            if (usos.empty())
                return std::nullopt;
            return Recusa(Prompter::Kind::Error, inicio + QStringLiteral("\rItem encontra-se lançado em ")
                                                     + textoUsosDoCadastro(usos) + fim);
        };
    };
    m_guardas.de(ParteDocumento::Cabecalho, AcaoDocumento::Excluir)
        .add(guarda(QStringLiteral("Impossível excluir Pacote"), QStringLiteral("\rse necessário desative")));
    // The ending is empty because the advice to deactivate the kit belongs to the deletion message
    // alone.
    m_guardas.de(ParteDocumento::Cabecalho, AcaoDocumento::Editar)
        .add(guarda(QStringLiteral("Não posso modificar Codigo de Pacote"), QString()));
}

// Bundles what the guards need at the moment of the check: the code of the kit shown and pointers
// to the two transactions, which must outlive the check.
TCad_Pacote::EstadoPacote TCad_Pacote::Estado() const
{
    return {PacoteAtual(), &m_fatura, &m_zelva};
}

// ---------------------------------------------------------------- set-up

void TCad_Pacote::FormCreate()
{
    // Set before going to the last kit, because opening a kit's lists also opens the page this
    // number names.
    m_paginaConteudo = 0;
    VaiParaUltimo();
    {
        Query q(m_fatura);
        q.setSql(QStringLiteral("SELECT FIRST 1 TIPOEMPRESA FROM EMPRESAS"));
        const QString tipo = q.singleValue().toString().trimmed();
        // The text is trimmed before comparing. With no company row it is empty, so the group
        // stays hidden.
        MostraGrupoSus = tipo == u"0" || tipo == u"3";
    }
    m_ordemProf = QStringLiteral("PACOTE6.CODIGOMM");
    m_profDesc = false;
}

// The specialties are closed and opened again so that changes made elsewhere appear when the
// window comes back to the front. The rights are read again at the same time.
void TCad_Pacote::FormActivate()
{
    Especialidades.close();
    Especialidades.open();
    Acoes.setDireitos(DireitosDoPrograma(QString::fromLatin1(Programa)));
}

// The lists close with the header; they come back with it: the four of the standard page
// always, the others while their page is shown.
void TCad_Pacote::abreListasDoCabecalho()
{
    for (ListaDoPacote *l : {&Materiais, &Convenios, &PacoteProc, &Procedimentos})
        l->abre();
    // The page number has not changed; the call is repeated because the lists of that page must be
    // opened for the new header.
    PaginaConteudoChange(m_paginaConteudo);
}

// ---------------------------------------------------------------- showing a kit

void TCad_Pacote::abre(qint64 pacote)
{
    // The parameter is changed while the query is closed, so the next opening reads the new kit. A
    // code that does not exist leaves the header empty, and mudou is still emitted so the screen
    // can follow.
    Pacotes1.close();
    Pacotes1.setParam(QStringLiteral("PACOTE_MOSTRADO"), pacote);
    Pacotes1.open();
    abreListasDoCabecalho();
    emit mudou();
}

// Does nothing during an edit, so unsaved changes are not lost by jumping to another kit.
// Cancelling the question or leaving it blank also keeps the kit shown.
void TCad_Pacote::IrParaCodigo()
{
    if (editando())
        return;
    QString codigo;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo"), codigo))
        return;
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return;
    // The code is read here and bound: typed text never becomes part of the statement.
    bool numero = false;
    // The whole text has to be an integer: "120" is accepted, while "12a" and a number too large
    // for 64 bits set numero to false and are refused.
    const qint64 pacote = texto.toLongLong(&numero);
    if (!numero)
        recusa(Prompter::Kind::Error, QStringLiteral("Código inválido: informe somente o número do pacote."));
    abre(pacote);
}

// ---------------------------------------------------------------- include, edit, save

void TCad_Pacote::Pacotes1AfterInsert(Dataset &ds)
{
    // A new kit starts active with these flags at "N". The route fields are not set here;
    // MarcaVias fills them on request.
    auto poe = [&ds](const char *campo, const QVariant &valor) { ds.fieldByName(QString::fromLatin1(campo)).setValue(valor); };
    for (const char *c : {"PRESCRICAO", "UNITARIO", "ANTIBIOTICO", "EMERGENCIA", "SMS"})
        poe(c, QStringLiteral("N"));
    poe("ATIVO", QStringLiteral("S"));
}

void TCad_Pacote::Pacotes1AfterPost(Dataset &ds)
{
    const ContextoSistema *ctx = ContextoSistema::existe() ? &ContextoSistema::atual() : nullptr;
    // Runs after the post, so PACOTE and the description belong to a save that went through.
    // Without a system context the system name is empty.
    GravaLogTabela(ctx ? ctx->SistemaAtual : QString(), QStringLiteral("PACOTE1"), usuario().toInt(),
                   ds.fieldByName("PACOTE").asFloat(), m_descricaoCabecalho);
    // Cleared so that the text of this save cannot end up in the log line of a later one.
    m_descricaoCabecalho.clear();
}

// The base class may end without starting an edit, so the focus moves to the name only when the
// header really is being edited.
void TCad_Pacote::Incluir()
{
    Documento::Incluir();
    if (editando())
        emit focaCampo(QStringLiteral("NOME"));
}

void TCad_Pacote::Alterar()
{
    Documento::Alterar();
    if (editando())
        emit focaCampo(QStringLiteral("NOME"));
}

void TCad_Pacote::Gravar()
{
    if (!editando())
        return;
    // Both values are read before saving, because afterwards the header is no longer in insert
    // state. If code 120 was expected and the database gave 121, postedValue returns 121 and that
    // kit is opened; an existing kit is reopened by the code read here.
    const bool inserindo = Pacotes1.state() == Dataset::State::Insert;
    const qint64 codigo = PacoteAtual();
    Documento::Gravar();
    // A new kit is shown by the code the database gave it, which another workstation's kit
    // saved meanwhile may have moved past the one expected.
    abre(inserindo ? Pacotes1.postedValue(QStringLiteral("PACOTE")).toLongLong() : codigo);
}

// The rows of the lists need the code of a stored kit, so a new header is saved on entering a
// grid. An existing kit already has its code, and its edit stays open.
void TCad_Pacote::EntraNaGrade()
{
    if (Pacotes1.state() == Dataset::State::Insert)
        Gravar();
}

// ---------------------------------------------------------------- delete

// A kit no document uses is deleted with its contents and barcode units: the foreign keys
// cascade in the same statement.
void TCad_Pacote::antesDeExcluir()
{
    // Estado is taken at this moment, so the guard counts the uses of the kit about to be deleted
    // and not of one shown earlier.
    m_guardas.exige(ParteDocumento::Cabecalho, AcaoDocumento::Excluir, Estado());
}

// ---------------------------------------------------------------- routes, audit

void TCad_Pacote::MarcaVias(bool marcar)
{
    // Without a kit there is nothing to mark. Otherwise the header enters edit if needed and every
    // route gets the same value, replacing single choices already made. Nothing is posted here:
    // the change is stored by Gravar or undone by cancelling.
    if (!Pacotes1.active() || Pacotes1.isEmpty())
        return;
    if (!Pacotes1.isEditing())
        Pacotes1.edit();
    for (const Via &v : Vias)
        Pacotes1.fieldByName(QString::fromLatin1(v.campo)).setValue(marcar ? QStringLiteral("S") : QStringLiteral("N"));
}

bool TCad_Pacote::MensagemSondaHabilitada() const
{
    // The first two tests come first so that the field is read only when there is a row. An empty
    // field is not "S", so it counts as no.
    return Pacotes1.active() && !Pacotes1.isEmpty()
           && Pacotes1.fieldByName("SONDAENTERAL").asString() == u"S";
}

void TCad_Pacote::Auditoria()
{
    Acoes.mostraAuditoria();
}

// ---------------------------------------------------------------- page 1

void TCad_Pacote::AbreLista()
{
    // The query is closed before its text changes and opened again with the new order.
    // m_ordemLista becomes part of the statement, which is why OrdenaLista accepts no more than
    // two column names.
    ListaPacotes.close();
    ListaPacotes.selectSql()[2] = QStringLiteral("ORDER BY ") + m_ordemLista;
    ListaPacotes.selectSql()[3] = m_listaDesc ? QStringLiteral("DESC") : QStringLiteral("ASC");
    ListaPacotes.open();
}

// A click on another column sorts it ascending, and a second click on the same column reverses it:
// from PACOTE, a click on NOME gives NOME ASC, the next NOME DESC, and a click on PACOTE then
// gives PACOTE ASC. Other column names are ignored.
void TCad_Pacote::OrdenaLista(const QString &campo)
{
    const QString c = campo.toUpper();
    if (c != u"PACOTE" && c != u"NOME")
        return;
    if (c == m_ordemLista) {
        m_listaDesc = !m_listaDesc;
    } else {
        m_ordemLista = c;
        m_listaDesc = false;
    }
    AbreLista();
    emit mudou();
}

// Uses the connections of the running program. The system context must already exist with its sgbd
// and dados set, since both are dereferenced here without a test.
TCad_Pacote::TCad_Pacote(QObject *parent)
    : TCad_Pacote(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().sgbd->TransZelva(),
                  *ContextoSistema::atual().dados, parent)
{
}
