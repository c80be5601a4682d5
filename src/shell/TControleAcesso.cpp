/*
 * Keeps the rights of users and of profiles over the program's routines, with six datasets on one
 * transaction. The constructor wires them by events: default values and audit stamps on new rows,
 * and refreshes between the view by user and the view by program. FormActivate opens the lists and
 * picks a starting user; EscolheUsuario then decides whose rights Acesso_Operador shows.
 * ColocarAcesso is where grants begin: the left page says who receives, the right page says where
 * the programs come from, and concedeUsuario or concedePerfil appends each row. Both put the
 * program's name in m_programaNovo before appending, because the new-record handlers read it
 * there.
 */
#include "shell/TControleAcesso.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"

const QString TControleAcesso::NomePrograma = QStringLiteral("Controle de Acesso");

namespace {

// Stands alone as the second line of the Acesso_Operador statement, the line BuscaAcessos replaces
// by index.
const QString FiltroAcessos = QStringLiteral("WHERE OPERADOR = :Codigo");
// An always-true condition holds the second line of the Programa statement, so BuscaProgramas can
// swap in a search and later restore it without moving the ORDER BY.
const QString FiltroProgramas = QStringLiteral("WHERE (1=1)");

// Adds the right columns with their captions and widths to a list. comPrograma is false for
// UserRotina, whose rows all belong to the one program it is opened for, so the routine's name
// would repeat on every row.
void rotulos(Dataset &ds, bool comPrograma = true)
{
    const auto coluna = [&ds](const char *campo, const char *rotulo, int largura) {
        Field &f = ds.addField(QString::fromLatin1(campo));
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        f.setDisplayWidth(largura);
    };
    if (comPrograma)
        coluna("PROGRAMA", "Rotina", 34);
    coluna("INCLUIR", "Incluir", 6);
    coluna("ALTERAR", "Alterar", 6);
    coluna("EXCLUIR", "Excluir", 6);
    coluna("IMPRIMIR", "Imp.", 4);
}

} // namespace

// Six datasets share one transaction, so a unit of work opened on m_tr covers what they and the
// loose queries do. Nothing is opened here: the SQL, keys and events are set up first, and
// FormActivate or the first use opens the lists.
TControleAcesso::TControleAcesso(Transaction &tr, QObject *parent)
    : QObject(parent), Usuarios(tr, this), Acesso_Operador(tr, this), Programa(tr, this), UserRotina(tr, this),
      Perfil(tr, this), Perfil2(tr, this), m_tr(tr)
{
    Usuarios.setObjectName(QStringLiteral("Usuarios"));
    Usuarios.setSelectSql(QStringLiteral("SELECT CODIGO, A_NOME, EMAIL, DEPTO, SEXO, ATIVO FROM USUARIOS\n"
                                         "ORDER BY A_NOME"));
    Usuarios.setReadOnly(true);

    Acesso_Operador.setObjectName(QStringLiteral("Acesso_Operador"));
    rotulos(Acesso_Operador);
    // The statement must stay three lines long: select, filter, order. BuscaAcessos writes to line
    // index 1 and OrdenaAcessos to index 2, so a line break added before either would make them
    // overwrite the wrong part.
    Acesso_Operador.setSelectSql(QStringLiteral("select * from AcessosC\n") + FiltroAcessos + u'\n' + m_ordem);
    Acesso_Operador.setTable(QStringLiteral("ACESSOSC"), QStringLiteral("ACESSO"));
    Acesso_Operador.setGenerator(QStringLiteral("ACESSO"), QStringLiteral("GEN_ACESSOC"));
    Acesso_Operador.setCommitAfterPost(true);
    // Runs inside append(), so m_usuario and m_programaNovo must already hold the right pair. The
    // rights start at N, and concedeUsuario overwrites those for which it was given a value.
    Acesso_Operador.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("OPERADOR").setValue(m_usuario);
        ds.fieldByName("PROGRAMA").setValue(m_programaNovo);
        ds.fieldByName("INCLUIR").setValue(QStringLiteral("N"));
        ds.fieldByName("ALTERAR").setValue(QStringLiteral("N"));
        ds.fieldByName("EXCLUIR").setValue(QStringLiteral("N"));
        // Printing depends on the program's own row: RELATORIO equal to 0 gives N, and another
        // value, blank included, gives S.
        ds.fieldByName("IMPRIMIR")
            .setValue(relatorioDoPrograma(m_programaNovo) == u"0" ? QStringLiteral("N") : QStringLiteral("S"));
        ds.fieldByName("CACHES").setValue(QStringLiteral("N"));
        ds.fieldByName("USER1").setValue(usuarioLogado());
        ds.fieldByName("DATA1").setValue(Agora());
    });
    Acesso_Operador.afterEdit.add(this, [this](Dataset &ds) {
        ds.fieldByName("USER2").setValue(usuarioLogado());
        ds.fieldByName("DATA2").setValue(Agora());
    });
    // The row is stamped and saved first, so the database records who deleted it.
    Acesso_Operador.beforeDelete.add(this, [this](Dataset &ds) {
        // The flag marks the save made from within the delete, so that a delete started during
        // that save does not stamp the row again.
        if (m_apagando)
            return;
        m_apagando = true;
        try {
            // edit() triggers the afterEdit handler above, which fills USER2 and DATA2; nothing
            // else needs to change for the post to carry the stamp.
            ds.edit();
            ds.post();
        } catch (...) {
            // The flag is cleared before the rethrow, otherwise later deletions would skip the
            // stamp. The pending edit is cancelled so the list returns to browsing.
            m_apagando = false;
            if (ds.isEditing())
                ds.cancel();
            throw;
        }
        m_apagando = false;
    });
    // A right changed in the user's list may belong to the program shown on the right, so that
    // list is read again. This happens only while the page Rotinas is in front, since
    // setPaginaDireita reopens it on entry anyway.
    const auto depoisDeGravar = [this](Dataset &) {
        if (m_direita == Direita::Rotinas)
            reabreUserRotina();
    };
    Acesso_Operador.afterPost.add(this, depoisDeGravar);
    Acesso_Operador.afterDelete.add(this, depoisDeGravar);

    Programa.setObjectName(QStringLiteral("Programa"));
    Programa.addField(QStringLiteral("PROGRAMA")).setDisplayLabel(QStringLiteral("Rotina"));
    Programa.fieldByName("PROGRAMA").setDisplayWidth(34);
    for (const char *c : {"MENUHORIZONTAL", "MENUVERTICAL", "SUBMENU", "RELATORIO"})
        Programa.addField(QString::fromLatin1(c)).setDisplayWidth(5);
    Field &acessos = Programa.addField(QStringLiteral("ESTATISTICA"));
    acessos.setDisplayLabel(QStringLiteral("Acessos"));
    acessos.setReadOnly(true);
    Programa.setSelectSql(QStringLiteral("SELECT * FROM PROGRAMAC\n") + FiltroProgramas +
                          QStringLiteral("\nORDER BY MENUHORIZONTAL, MENUVERTICAL, SUBMENU, PROGRAMA"));
    Programa.setTable(QStringLiteral("PROGRAMAC"), QStringLiteral("PROGRAMA"));
    Programa.setCommitAfterPost(true);
    // UserRotina takes its program from the current row here, so it has to follow each move. The
    // page test spares a query per row while another page is shown.
    Programa.afterScroll.add(this, [this](Dataset &) {
        if (m_direita == Direita::Rotinas)
            reabreUserRotina();
    });

    UserRotina.setObjectName(QStringLiteral("UserRotina"));
    rotulos(UserRotina, false);
    UserRotina.addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Usuário"));
    UserRotina.fieldByName("A_NOME").setDisplayWidth(30);
    UserRotina.setSelectSql(QStringLiteral(
        "SELECT AcessosC.ACESSO, AcessosC.OPERADOR, AcessosC.INCLUIR, AcessosC.ALTERAR, AcessosC.EXCLUIR, "
        "AcessosC.IMPRIMIR, AcessosC.USER1, AcessosC.USER2, AcessosC.DATA1, AcessosC.DATA2, Usuarios.A_NOME FROM "
        "ACESSOSC "
        "AcessosC\n"
        "INNER JOIN USUARIOS Usuarios ON ( Usuarios.CODIGO = AcessosC.OPERADOR )\n"
        "WHERE AcessosC.PROGRAMA = :PROGRAMA AND (usuarios.ativo<>'N' OR USUARIOS.ATIVO IS NULL) ORDER BY "
        "Usuarios.A_NOME"));
    // Changes made from the program's side leave the audit columns as they are.
    UserRotina.setModifySql(QStringLiteral("UPDATE ACESSOSC SET INCLUIR = :INCLUIR, ALTERAR = :ALTERAR, "
                                           "EXCLUIR = :EXCLUIR, IMPRIMIR = :IMPRIMIR WHERE ACESSO = :OLD_ACESSO"));
    // The select joins two tables, so the delete is written out to touch ACESSOSC alone; the
    // user's own record stays.
    UserRotina.setDeleteSql(QStringLiteral("DELETE FROM ACESSOSC WHERE ACESSO = :OLD_ACESSO"));
    UserRotina.setKeyFields(QStringLiteral("ACESSO"));
    UserRotina.setCommitAfterPost(true);
    // No row can be inserted from this side. A grant goes through Acesso_Operador, whose
    // new-record handler supplies the user, the program and the stamps.
    UserRotina.beforeInsert.add(this, [](Dataset &) { throw SilentAbort(); });
    // The counterpart of depoisDeGravar: a change made from the program's side is read back into
    // the user's list. The two do not feed each other, because reopening a list posts nothing.
    const auto recarregaUsuario = [this](Dataset &) {
        if (Acesso_Operador.active())
            reabreMantendo(Acesso_Operador);
    };
    UserRotina.afterPost.add(this, recarregaUsuario);
    UserRotina.afterDelete.add(this, recarregaUsuario);

    Perfil.setObjectName(QStringLiteral("Perfil"));
    Perfil.addField(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Descrição"));
    Perfil.setSelectSql(QStringLiteral("SELECT * FROM FUNCAO\nORDER BY NOME"));
    Perfil.setTable(QStringLiteral("FUNCAO"), QStringLiteral("FUNCAO"));
    Perfil.setGenerator(QStringLiteral("FUNCAO"), QStringLiteral("GEN_FUNCAO"));
    Perfil.setCommitAfterPost(true);
    // A profile with a blank name is refused without a message, and the record stays in editing
    // for the name to be typed.
    Perfil.beforePost.add(this, [](Dataset &ds) {
        if (ds.fieldByName("NOME").asString().trimmed().isEmpty())
            throw SilentAbort();
    });

    Perfil2.setObjectName(QStringLiteral("Perfil2"));
    rotulos(Perfil2);
    Perfil2.setSelectSql(QStringLiteral("SELECT * from PERFILAL\nWHERE FUNCAO=:FUNCAO\nORDER BY ACESSO"));
    Perfil2.setTable(QStringLiteral("PERFILAL"), QStringLiteral("ACESSO"));
    Perfil2.setGenerator(QStringLiteral("ACESSO"), QStringLiteral("GEN_PERFILAL"));
    Perfil2.setCommitAfterPost(true);
    // Perfil supplies :FUNCAO from its current row, so this list follows the selected profile and
    // no method sets the parameter by hand.
    Perfil2.setMaster(&Perfil);
    // A program added to a profile starts with everything allowed, the reverse of a user's new
    // row, which starts with the rights at N.
    Perfil2.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("FUNCAO").setValue(Perfil.fieldByName("FUNCAO").value());
        ds.fieldByName("PROGRAMA").setValue(m_programaNovo);
        for (const char *c : {"INCLUIR", "ALTERAR", "EXCLUIR", "IMPRIMIR", "CACHES"})
            ds.fieldByName(c).setValue(QStringLiteral("S"));
    });
    // Typed text is reduced to one capital letter: " sim" is trimmed to "sim", cut to "s" and
    // stored as S. Blank text is stored as null, not as an empty string. The letter itself is not
    // checked against S and N.
    Perfil2.beforePost.add(this, [](Dataset &ds) {
        for (const char *c : {"INCLUIR", "ALTERAR", "EXCLUIR"}) {
            const QString v = ds.fieldByName(c).asString().trimmed().left(1).toUpper();
            ds.fieldByName(c).setValue(v.isEmpty() ? QVariant() : QVariant(v));
        }
    });
}

int TControleAcesso::usuarioLogado() const
{
    // Gives 0 when there is no context, or when the code in use is not a number, so stamping a row
    // does not fail for lack of a login.
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso.toInt() : 0;
}

// ---------------------------------------------------------------- pages and user

void TControleAcesso::setPaginaEsquerda(Esquerda pagina)
{
    // The profile cannot be both the receiver and the source of rights. When it comes to the left
    // while also on the right, the right page falls back to the tree.
    m_esquerda = pagina;
    if (pagina == Esquerda::Perfil && m_direita == Direita::Perfil)
        setPaginaDireita(Direita::Arvore);
}

// A request for the profile page is ignored while it is unavailable, leaving the current page as
// it was. The page is stored before UserRotina is reopened.
void TControleAcesso::setPaginaDireita(Direita pagina)
{
    if (pagina == Direita::Perfil && !perfilDireitoDisponivel())
        return;
    m_direita = pagina;
    if (pagina == Direita::Rotinas)
        reabreUserRotina();
}

// Every change of user ends here. A negative code, or one not in the list, becomes -1, which the
// other methods read as no user selected. locate() also places Usuarios on the user's row, which
// leDepartamento reads next, so the order of these calls matters.
void TControleAcesso::EscolheUsuario(int codigo)
{
    if (!Usuarios.active())
        Usuarios.open();
    m_usuario = codigo >= 0 && Usuarios.locate(QStringLiteral("CODIGO"), codigo) ? codigo : -1;
    leDepartamento();
    reabreAcessos();
}

// Text that is not a whole number clears the selection instead of keeping the former user: " 12 "
// selects 12, "abc" gives -1.
void TControleAcesso::SaiCodigo(const QString &texto)
{
    bool ok = false;
    const int codigo = texto.trimmed().toInt(&ok);
    EscolheUsuario(ok ? codigo : -1);
}

void TControleAcesso::leDepartamento()
{
    // Cleared before the test, so the former user's department does not remain when nobody is
    // selected.
    m_departamento.clear();
    if (m_usuario < 0)
        return;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT NOME FROM DEPTO WHERE DEPTO = :DEPTO"));
    q.setParam(QStringLiteral("DEPTO"), Usuarios.fieldByName("DEPTO").value());
    m_departamento = q.singleValue().toString();
}

// The list is reopened even for -1, so the rights of the former user leave the screen. A search
// parameter, if the filter has one, must be set before this call.
void TControleAcesso::reabreAcessos()
{
    Acesso_Operador.close();
    Acesso_Operador.setParam(QStringLiteral("Codigo"), m_usuario);
    Acesso_Operador.open();
}

void TControleAcesso::reabreUserRotina()
{
    UserRotina.close();
    // With no program to stand on, the list is still opened, with an empty name, instead of
    // keeping the users of the previous program.
    const bool temPrograma = Programa.active() && !Programa.isEmpty();
    UserRotina.setParam(QStringLiteral("PROGRAMA"),
                        temPrograma ? Programa.fieldByName("PROGRAMA").value() : QVariant(QString()));
    UserRotina.open();
}

// Reads the rows again and returns to the same right by its key, since its position may have
// changed with a new order. If the row is gone, the cursor stays where open() left it. The dataset
// must have an ACESSO column.
void TControleAcesso::reabreMantendo(Dataset &ds)
{
    const QVariant chave = ds.isEmpty() ? QVariant() : ds.fieldByName("ACESSO").value();
    ds.close();
    ds.open();
    if (chave.isValid())
        ds.locate(QStringLiteral("ACESSO"), chave);
}

// ---------------------------------------------------------------- the menu tree

void TControleAcesso::MontaArvore(const std::vector<ItemMenu> &menus)
{
    // Rebuilding the tree frees the old nodes, so pointers obtained from no() or FolhasDoNo() do
    // not survive this call.
    Arvore.clear();
    for (const ItemMenu &menu : menus) {
        // A tag of -1 leaves out the entry together with everything below it; the same mark is
        // honoured on the two lower levels.
        if (menu.tag == -1)
            continue;
        const auto no = [](const QString &texto, const ItemMenu &item) {
            return No{texto, {}, item.programa, item.horizontal, item.vertical, item.submenu, item.tipo};
        };
        No raiz = no(TiraEComercial(menu.caption), menu);
        for (const ItemMenu &item : menu.itens) {
            const QString caption = TiraEComercial(item.caption);
            // Separators, untitled items and the dynamic report entry are not programs to which a
            // right could be given.
            if (caption.isEmpty() || caption == u"-" || caption == u"Relatório Dinâmico" || item.tag == -1)
                continue;
            No filho = no(caption, item);
            // Three levels are kept: menu, item and subitem. Entries nested deeper are not copied.
            for (const ItemMenu &sub : item.itens) {
                const QString c = TiraEComercial(sub.caption);
                if (sub.caption == u"-" || sub.tag == -1 || c.isEmpty())
                    continue;
                filho.filhos.push_back(no(c, sub));
            }
            raiz.filhos.push_back(std::move(filho));
        }
        Arvore.push_back(std::move(raiz));
    }
}

// Lists the nodes a grant on this one reaches. With fewer than two children, the node stands for
// itself. Otherwise a childless child counts, and a child with children is replaced by them:
// children A and B, where B holds X and Y, give A, X and Y. The pointers refer to the nodes
// themselves, so the tree must outlive the result.
std::vector<const TControleAcesso::No *> TControleAcesso::FolhasDoNo(const No &no)
{
    if (no.filhos.size() < 2)
        return {&no};
    std::vector<const No *> folhas;
    for (const No &filho : no.filhos) {
        if (filho.filhos.empty())
            folhas.push_back(&filho);
        for (const No &neto : filho.filhos)
            folhas.push_back(&neto);
    }
    return folhas;
}

QStringList TControleAcesso::ProgramasDoNo(const No &no)
{
    QStringList nomes;
    for (const No *folha : FolhasDoNo(no))
        nomes << folha->nomePrograma();
    return nomes;
}

// Adds the program to PROGRAMAC only when its name is absent; an existing row keeps its stored
// menu position. Nodes without a name or with a negative position are passed over. Programa must
// be open, and it commits the new row on its own post.
void TControleAcesso::registraPrograma(const No &no)
{
    const QString nome = NomeProgramaArmazenado(no.nomePrograma());
    if (nome.isEmpty() || no.horizontal < 0 || no.vertical < 0)
        return;
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAC WHERE PROGRAMA = :PROGRAMA"));
    q.setParam(QStringLiteral("PROGRAMA"), nome);
    if (q.singleValue().toInt() > 0)
        return;
    Programa.append();
    try {
        Programa.fieldByName("PROGRAMA").setValue(nome);
        Programa.fieldByName("MENUHORIZONTAL").setValue(no.horizontal);
        Programa.fieldByName("MENUVERTICAL").setValue(no.vertical);
        Programa.fieldByName("SUBMENU").setValue(no.submenu);
        Programa.fieldByName("RELATORIO").setValue(no.tipo.isNull() ? QStringLiteral("F") : QString(no.tipo));
        Programa.post();
    } catch (...) {
        // Leaves Programa out of insertion, so the next leaf of the loop in ColocarAcesso can
        // append normally.
        if (Programa.isEditing())
            Programa.cancel();
        throw;
    }
}

// Follows one index per level from the top of the tree: {0, 2} is the third item of the first
// menu. An empty path, or an index outside its level, gives null. The negative test comes before
// the cast to size_t, which would turn -1 into a huge number.
const TControleAcesso::No *TControleAcesso::no(const std::vector<int> &caminho) const
{
    const std::vector<No> *nivel = &Arvore;
    const No *atual = nullptr;
    for (int i : caminho) {
        if (i < 0 || size_t(i) >= nivel->size())
            return nullptr;
        atual = &(*nivel)[size_t(i)];
        nivel = &atual->filhos;
    }
    return atual;
}

// ---------------------------------------------------------------- granting

bool TControleAcesso::usuarioTem(const QString &programa)
{
    // Asks the database and not the open list, which may be narrowed by a search and so hide a
    // right the user holds.
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = :OPERADOR AND PROGRAMA = :PROGRAMA"));
    q.setParam(QStringLiteral("OPERADOR"), m_usuario);
    q.setParam(QStringLiteral("PROGRAMA"), programa);
    return q.singleValue().toInt() > 0;
}

QString TControleAcesso::relatorioDoPrograma(const QString &programa)
{
    Query q(m_tr);
    q.setSql(QStringLiteral("SELECT RELATORIO FROM PROGRAMAC WHERE PROGRAMA = :PROGRAMA"));
    q.setParam(QStringLiteral("PROGRAMA"), programa);
    return q.singleValue().toString().trimmed();
}

// A null pointer leaves the N set for the new row; a given value replaces it. With pulaExistente,
// a user who already has the program keeps that row and its rights untouched. Acesso_Operador must
// be open on m_usuario.
void TControleAcesso::concedeUsuario(const QString &programa, const QString *incluir, const QString *alterar,
                                     const QString *excluir, bool pulaExistente)
{
    const QString nome = NomeProgramaArmazenado(programa);
    if (nome.isEmpty() || (pulaExistente && usuarioTem(nome)))
        return;
    // Moves the program list to the granted routine, so that on the page Rotinas the refresh after
    // the post shows the users of that routine.
    if (Programa.active())
        Programa.locate(QStringLiteral("PROGRAMA"), nome);
    m_programaNovo = nome;
    Acesso_Operador.append();
    try {
        if (incluir)
            Acesso_Operador.fieldByName("INCLUIR").setValue(*incluir);
        if (alterar)
            Acesso_Operador.fieldByName("ALTERAR").setValue(*alterar);
        if (excluir)
            Acesso_Operador.fieldByName("EXCLUIR").setValue(*excluir);
        Acesso_Operador.post();
    } catch (...) {
        // The insertion is undone before the error goes up; a caller that carries on with other
        // programs needs the list back in browsing.
        if (Acesso_Operador.isEditing())
            Acesso_Operador.cancel();
        throw;
    }
}

void TControleAcesso::concedePerfil(const QString &programa)
{
    const QString nome = NomeProgramaArmazenado(programa);
    if (nome.isEmpty())
        return;
    // The whole row comes from the new-record handler: the profile from the current row of Perfil,
    // the program from here, and S for the rights.
    m_programaNovo = nome;
    Perfil2.append();
    try {
        Perfil2.post();
    } catch (...) {
        if (Perfil2.isEditing())
            Perfil2.cancel();
        throw;
    }
}

void TControleAcesso::ColocarAcesso()
{
    // Removes any search and reopens the list for the current user, so the appends find it open
    // and the new rights are not hidden by a filter.
    BuscaAcessos(QString());
    const bool paraUsuario = m_esquerda == Esquerda::Usuarios;
    if (paraUsuario && m_usuario < 0) {
        Prompter::current().warning(QStringLiteral("É necessário selecionar um usuário antes de atribuir direitos"));
        throw SilentAbort();
    }
    if (!paraUsuario && (!Perfil.active() || Perfil.isEmpty()))
        return;
    // Must be open before the grants: registraPrograma appends to it, and concedeUsuario looks up
    // the routine in it.
    if (!Programa.active())
        Programa.open();

    // Gives one program to whoever the left page designates. A user's existing right is skipped,
    // and a new one keeps the default values.
    const auto concede = [&](const QString &nome) {
        if (paraUsuario)
            concedeUsuario(nome, nullptr, nullptr, nullptr, true);
        else
            concedePerfil(nome);
    };

    switch (m_direita) {
    case Direita::Rotinas:
        for (const QString &nome : ProgramasSelecionados)
            concede(nome);
        break;
    case Direita::Arvore: {
        const No *escolhido = no(NoSelecionado);
        if (!escolhido)
            return;
        for (const No *folha : FolhasDoNo(*escolhido)) {
            try {
                // The login enables an item by its program's row: a program the menu has not
                // registered yet is registered at its item, so the right opens it at once.
                registraPrograma(*folha);
                concede(folha->nomePrograma());
            } catch (const SilentAbort &) {
                // A silent abort ends the whole loop, while other errors are shown and the next
                // leaf is tried. Rights already posted stay, as each post commits by itself.
                throw;
            } catch (...) {
                // One program refused does not stop the others; its error is shown as any other.
                ControleDeErroException(std::current_exception());
            }
        }
        break;
    }
    case Direita::Perfil: {
        // A profile can be handed only to a user, and there must be a current profile to read.
        if (!paraUsuario || !Perfil.active() || Perfil.isEmpty())
            return;
        if (!Perfil2.active())
            Perfil2.open();
        // Read first: posting a user's right must not move the profile's list under the loop.
        struct Direito {
            QString programa, incluir, alterar, excluir;
        };
        std::vector<Direito> direitos;
        // IMPRIMIR is not carried over: the user's new row takes it from the program's RELATORIO,
        // as in any other grant.
        for (Perfil2.first(); !Perfil2.eof(); Perfil2.next())
            direitos.push_back({Perfil2.fieldByName("PROGRAMA").asString(), Perfil2.fieldByName("INCLUIR").asString(),
                                Perfil2.fieldByName("ALTERAR").asString(), Perfil2.fieldByName("EXCLUIR").asString()});
        // Programs the user already has are skipped, so applying a profile adds rights but neither
        // raises nor lowers existing ones.
        for (const Direito &d : direitos)
            concedeUsuario(d.programa, &d.incluir, &d.alterar, &d.excluir, true);
        break;
    }
    }
}

// ---------------------------------------------------------------- withdrawing

void TControleAcesso::RetirarAcesso()
{
    // The left page decides whose right goes. Removing a user's right passes through beforeDelete,
    // which stamps the row first; a profile's row has no such step.
    Dataset &ds = m_esquerda == Esquerda::Perfil ? Perfil2 : Acesso_Operador;
    if (!ds.active() || ds.isEmpty())
        return;
    ds.remove();
}

void TControleAcesso::ApagarTodosAcessos()
{
    if (m_esquerda != Esquerda::Usuarios)
        return;
    if (m_usuario < 0) {
        Prompter::current().warning(QStringLiteral("É necessário selecionar um usuário antes de apagar os direitos"));
        throw SilentAbort();
    }
    if (Prompter::current().message(Prompter::Kind::Warning,
                                    QStringLiteral("Deseja apagar todos os acessos do usuário selecionado"),
                                    Prompter::Yes | Prompter::No) != Prompter::mrYes)
        return;
    // Rows go one at a time, not in a single DELETE, so that beforeDelete stamps each of them. An
    // error leaves the loop with the remaining rows still in place.
    while (!Acesso_Operador.isEmpty()) {
        Acesso_Operador.first();
        Acesso_Operador.remove();
    }
}

// Applies muda to each row of the user's list, saving row by row. A row that fails is cancelled,
// reported with erro, and the loop goes on; a silent abort stops everything and skips the closing
// message. That message therefore tells that the loop ended, even if some rows were refused.
void TControleAcesso::atualizaEmMassa(const std::function<void(Dataset &)> &muda, const QString &erro)
{
    Dataset &ds = Acesso_Operador;
    for (ds.first(); !ds.eof(); ds.next()) {
        try {
            ds.edit();
            muda(ds);
            ds.post();
        } catch (const SilentAbort &) {
            throw;
        } catch (const std::exception &) {
            if (ds.isEditing())
                ds.cancel();
            Prompter::current().error(erro);
        }
    }
    Prompter::current().information(QStringLiteral("Final do Processo!"));
}

// Writes valor as received to the three rights of every listed row. IMPRIMIR is left alone.
void TControleAcesso::AcessoTotal(const QString &valor)
{
    atualizaEmMassa(
        [valor](Dataset &ds) {
            ds.fieldByName("INCLUIR").setValue(valor);
            ds.fieldByName("ALTERAR").setValue(valor);
            ds.fieldByName("EXCLUIR").setValue(valor);
        },
        QStringLiteral("Erro ao autualizar acesso processo automatico"));
}

void TControleAcesso::RetirarExclusao()
{
    atualizaEmMassa([](Dataset &ds) { ds.fieldByName("EXCLUIR").setValue(QStringLiteral("N")); },
                    QStringLiteral("Erro ao atualizar acesso processo automatico"));
}

// ---------------------------------------------------------------- profiles

void TControleAcesso::IncluirPerfil()
{
    if (!Perfil.active())
        Perfil.open();
    // Leaves the new profile open for typing; it is saved by a later post, which the handler in
    // the constructor refuses if the name is blank.
    Perfil.append();
}

void TControleAcesso::ExcluirPerfil()
{
    if (!Perfil.active() || Perfil.isEmpty())
        return;
    // During an insertion or edit, the command only abandons what was typed, and no stored profile
    // is deleted.
    if (Perfil.isEditing()) {
        Perfil.cancel();
        return;
    }
    if (!Prompter::current().confirm(QStringLiteral("Deseja excluir o perfil \"%1\" e os seus acessos?")
                                         .arg(Perfil.fieldByName("NOME").asString())))
        return;
    // A profile's rights mean nothing without it: both go in the same commit, or neither.
    UnidadeDeTrabalho unidade(m_tr);
    Query q(m_tr);
    q.setSql(QStringLiteral("DELETE FROM PERFILAL WHERE FUNCAO = :FUNCAO"));
    // The code is read before Perfil.remove(), after which the current row would be another
    // profile or none.
    q.setParam(QStringLiteral("FUNCAO"), Perfil.fieldByName("FUNCAO").value());
    q.exec();
    Perfil.remove();
    unidade.confirma();
}

// ---------------------------------------------------------------- copying

void TControleAcesso::CopiarAcessos()
{
    QString resposta;
    if (!Prompter::current().input(QStringLiteral("Copiar acesso para o Usuário"), QStringLiteral("Cód. Usuário"),
                                   resposta))
        return;
    resposta = resposta.trimmed();
    // A blank answer or no selected user ends quietly; text that is not a number gets a warning
    // below.
    if (resposta.isEmpty() || m_usuario < 0)
        return;
    bool ok = false;
    const int destino = resposta.toInt(&ok);
    if (!ok) {
        Prompter::current().warning(QStringLiteral("'%1' não é um valor inteiro válido").arg(resposta));
        throw SilentAbort();
    }
    if (destino == m_usuario)
        return;
    // Programs the target already holds are left as they are: a second row would only
    // duplicate a right.
    UnidadeDeTrabalho unidade(m_tr);
    Query q(m_tr);
    // If the source holds A and B and the target holds B, only A is inserted. The stamps are
    // copied from the source rows, and ACESSO is not in the column list, so the key is left to the
    // database. The CAST gives the parameter a type, which a bare one in a select list lacks.
    q.setSql(QStringLiteral(
        "INSERT INTO ACESSOSC (OPERADOR, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR, PROGRAMA, CACHES, USER1, USER2, DATA1, "
        "DATA2)\n"
        "SELECT CAST(:DESTINO AS INTEGER), A.INCLUIR, A.ALTERAR, A.EXCLUIR, A.IMPRIMIR, A.PROGRAMA, A.CACHES, A.USER1, "
        "A.USER2, A.DATA1, A.DATA2\n"
        "FROM ACESSOSC A\n"
        "WHERE A.OPERADOR = :ORIGEM AND NOT EXISTS (SELECT 1 FROM ACESSOSC B WHERE B.OPERADOR = :JA AND B.PROGRAMA = "
        "A.PROGRAMA)"));
    q.setParam(QStringLiteral("DESTINO"), destino);
    q.setParam(QStringLiteral("ORIGEM"), m_usuario);
    // The target's code is bound twice, under two names: once as the value to insert and once for
    // the test of existing rights.
    q.setParam(QStringLiteral("JA"), destino);
    q.exec();
    unidade.confirma();
    Prompter::current().information(QStringLiteral("Cópia realizada com sucesso"));
}

// ---------------------------------------------------------------- searches and order

void TControleAcesso::BuscaAcessos(const QString &texto)
{
    const QString t = texto.trimmed();
    QStringList &sql = Acesso_Operador.selectSql();
    // Only the filter line changes, so the order chosen by the user is kept. The search looks for
    // the text anywhere in the name: "CAD" becomes %CAD%.
    sql[1] = t.isEmpty() ? FiltroAcessos : FiltroAcessos + QStringLiteral(" AND PROGRAMA LIKE :BUSCA");
    Acesso_Operador.close();
    // The parameter exists only while the filter mentions it, hence the same test as above;
    // reabreAcessos then adds the user's code and opens the list.
    if (!t.isEmpty())
        Acesso_Operador.setParam(QStringLiteral("BUSCA"), QString(u'%' + t + u'%'));
    reabreAcessos();
}

void TControleAcesso::BuscaProgramas(const QString &texto)
{
    QStringList &sql = Programa.selectSql();
    Programa.close();
    if (texto.isEmpty()) {
        sql[1] = FiltroProgramas;
    } else {
        // Both sides are put in capitals, so the search ignores case, unlike the one in
        // BuscaAcessos.
        sql[1] = QStringLiteral("WHERE UPPER( PROGRAMA ) LIKE :BUSCA");
        Programa.setParam(QStringLiteral("BUSCA"), QString(u'%' + texto.toUpper() + u'%'));
    }
    Programa.open();
}

void TControleAcesso::OrdenaAcessos(const QString &campo)
{
    // Only a column of the list itself can become part of the statement.
    const Field *f = Acesso_Operador.active() ? Acesso_Operador.findField(campo) : nullptr;
    if (!f || f->kind() != Field::Kind::Data)
        return;
    const QString nome = f->fieldName().toUpper();
    // The same column again reverses the direction; a different one starts ascending. INCLUIR
    // twice gives ORDER BY INCLUIR and then ORDER BY INCLUIR DESC; PROGRAMA after that is
    // ascending.
    m_ordemDesc = nome == m_ordemCampo ? !m_ordemDesc : false;
    m_ordemCampo = nome;
    m_ordem = QStringLiteral("ORDER BY ") + nome + (m_ordemDesc ? QStringLiteral(" DESC") : QString());
    Acesso_Operador.selectSql()[2] = m_ordem;
    reabreMantendo(Acesso_Operador);
}

// ---------------------------------------------------------------- lifecycle

void TControleAcesso::FormActivate()
{
    // This screen is itself a program subject to rights, so its row in PROGRAMAC is created on
    // activation if missing. It is done before Programa is reopened, which lets the new row appear
    // in the list.
    Query registro(m_tr);
    registro.setSql(QStringLiteral("SELECT COUNT(*) FROM PROGRAMAC WHERE PROGRAMA = :PROGRAMA"));
    registro.setParam(QStringLiteral("PROGRAMA"), NomePrograma);
    if (registro.singleValue().toInt() == 0) {
        UnidadeDeTrabalho unidade(m_tr);
        Query insere(m_tr);
        insere.setSql(
            QStringLiteral("INSERT INTO PROGRAMAC (PROGRAMA, MENUHORIZONTAL, MENUVERTICAL, RELATORIO, SUBMENU) "
                           "VALUES (:PROGRAMA, 3, 5, 'N', -1)"));
        insere.setParam(QStringLiteral("PROGRAMA"), NomePrograma);
        insere.exec();
        unidade.confirma();
    }
    Usuarios.close();
    Usuarios.open();
    Programa.close();
    Programa.open();
    // Stays -1 when there are no users, and EscolheUsuario then shows an empty selection.
    // Otherwise the code comes from the row that moveBy reaches, starting from the first user by
    // name.
    int codigo = -1;
    if (!Usuarios.isEmpty()) {
        Usuarios.first();
        Usuarios.moveBy(12);
        codigo = Usuarios.fieldByName("CODIGO").asInteger();
    }
    EscolheUsuario(codigo);
    // The master is opened before Perfil2, which needs its current row for :FUNCAO.
    Perfil.close();
    Perfil.open();
    Perfil2.close();
    Perfil2.open();
    // The left page is set first because whether a right page is available may depend on it; the
    // tree itself is accepted without that test.
    m_esquerda = Esquerda::Usuarios;
    setPaginaDireita(Direita::Arvore);
}

void TControleAcesso::FormClose()
{
    // Drops the program search, so a text typed in this session does not narrow the list later.
    // The datasets remain open.
    BuscaProgramas(QString());
}

// Uses the transaction of the current context, so the context and its database must exist before
// this constructor is called.
TControleAcesso::TControleAcesso(QObject *parent)
    : TControleAcesso(ContextoSistema::atual().sgbd->TransFatura(), parent)
{
}
