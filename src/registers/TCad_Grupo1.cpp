/*
 * Keeps product groups and their sub-groups together as master and detail: Grupo2 follows the
 * group current in Tabela, while Lista shows all groups on its own. A sub-group needs the code of
 * a saved group, so entering the sub-group grid or inserting a row there first saves a group still
 * being edited. Deletions are checked for use before the user is asked to confirm.
 */
#include "registers/TCad_Grupo1.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "data/Query.h"
#include "report/ReportDocument.h"

TCad_Grupo1::TCad_Grupo1(Transaction &tr, QObject *parent)
    : CadastroSimples(membroCadastro(QStringLiteral("TCad_Grupo1")), tr, parent), Grupo2(tr, this)
{
    // The list of groups is edited in place too.
    Lista.setReadOnly(false);
    // An editable list needs its table and key in order to write its changes, and it commits after
    // each post on its own.
    Lista.setTable(QStringLiteral("GRUPO1"), QStringLiteral("A_GRUPO"));
    Lista.setCommitAfterPost(true);

    Grupo2.setObjectName(QStringLiteral("Grupo2"));
    Grupo2.setTable(QStringLiteral("GRUPO2"), QStringLiteral("A_GRUPO"));
    // The parameter carries the group's code and has the name of the master's field. The A_GRUPO
    // column of GRUPO2 itself is the sub-group's own code; the link to the group is A_VINCULO.
    Grupo2.setSelectSql(QStringLiteral("select * from GRUPO2\nWHERE A_VINCULO = :A_GRUPO\nORDER BY A_NOME\nASC"));
    Grupo2.setCommitAfterPost(true);
    Grupo2.setMaster(&Tabela);
    ChaveDoGatilho(Grupo2, QStringLiteral("A_GRUPO"), this);
    // Fields and titles are paired by position, so both lists must change together. The same field
    // name can have another title in the list of groups: CREDITO is "Despesa" here and "Credito"
    // there.
    TitulosDasColunas(Grupo2,
                      {QStringLiteral("A_GRUPO"), QStringLiteral("CODIGOANT"), QStringLiteral("A_NOME"),
                       QStringLiteral("CREDITO"), QStringLiteral("DEBITO")},
                      {QStringLiteral("Codigo"), QStringLiteral("Codigo Integração"),
                       QStringLiteral("Descrição dos Sub-Grupos"), QStringLiteral("Despesa"),
                       QStringLiteral("Estoque")});
    TitulosDasColunas(Lista,
                      {QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"), QStringLiteral("CREDITO"),
                       QStringLiteral("DEBITO"), QStringLiteral("BIONEXO")},
                      {QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Credito"),
                       QStringLiteral("Debito"), QStringLiteral("Cod. Bionexo")});

    // The sub-groups depend on the group's code, so they are opened after the group's table, and
    // left alone when already open.
    Tabela.afterOpen.add(this, [this](Dataset &) {
        if (!Grupo2.active())
            Grupo2.open();
    });
    Grupo2.beforeInsert.add(this, [this](Dataset &ds) { Grupo2BeforeInsert(ds); });
    Grupo2.afterInsert.add(this, [this](Dataset &ds) { Grupo2AfterInsert(ds); });
    Acoes.auditoria = [this] { Prompter::current().information(TextoAuditoria()); };
}

// Does nothing unless the group is being edited, so it can be called freely on focus and again
// before an insert.
void TCad_Grupo1::DBGrid1Enter()
{
    if (Tabela.isEditing())
        Acoes.executa(AcoesCadastro::Salvar);
}

void TCad_Grupo1::DBGrid2DblClick()
{
    if (!Lista.active() || Lista.isEmpty())
        return;
    Navegacao.localiza(Lista.fieldByName("A_GRUPO").asString());
}

// Called from ConfereExclusao. No products lets the deletion go on; 1 product gives the singular
// message and 5 give "5 produtos".
void TCad_Grupo1::Grupo1BeforeDelete(Dataset &ds)
{
    Query q(ds.transaction());
    q.setSql(QStringLiteral("select count(*) from produtos where grupo = :GRUPO"));
    q.setParam(QStringLiteral("GRUPO"), ds.fieldByName("A_GRUPO").value());
    const qint64 produtos = q.singleValue().toLongLong();
    if (produtos > 0)
        Recusa(QStringLiteral("Impossível excluir o grupo ") + ds.fieldByName("A_NOME").asString()
               + (produtos == 1 ? QStringLiteral(" ,esta em uso em 1 produto.")
                                : QStringLiteral(" ,esta em uso em %1 produtos.").arg(produtos)));
}

// A group still being inserted cannot be used by products yet, so the count is skipped for it. The
// base class's own checks follow.
void TCad_Grupo1::ConfereExclusao()
{
    if (Tabela.active() && !Tabela.isEmpty() && Tabela.state() != Dataset::State::Insert)
        Grupo1BeforeDelete(Tabela);
    CadastroSimples::ConfereExclusao();
}

// An open edit is cancelled first. For a row just being inserted that already discards it, so the
// method ends; for an existing row the cancel restores its stored values, and the use check and
// the question follow.
void TCad_Grupo1::ExcluiSubgrupo()
{
    if (!Grupo2.active() || Grupo2.isEmpty())
        return;
    if (Grupo2.isEditing()) {
        const bool nova = Grupo2.state() == Dataset::State::Insert;
        Grupo2.cancel();
        if (nova)
            return;
    }
    RecusaSeEmUso(Grupo2, QStringLiteral("GRUPO2"));
    if (Prompter::current().confirm(membro().confirmaExclusao))
        Grupo2.remove();
}

// The group is saved before its code is tested, because a new group may receive the code on
// saving. Throwing here prevents the sub-group row from being created.
void TCad_Grupo1::Grupo2BeforeInsert(Dataset &)
{
    DBGrid1Enter();
    // Sub-groups belong to a saved group.
    if (!Tabela.active() || Tabela.isEmpty() || Tabela.fieldByName("A_GRUPO").isNull())
        throw SilentAbort();
}

// Without this link the saved row would not be found again, since the query of Grupo2 selects by
// A_VINCULO.
void TCad_Grupo1::Grupo2AfterInsert(Dataset &ds)
{
    ds.fieldByName("A_VINCULO").setValue(Tabela.fieldByName("A_GRUPO").value());
}

ReportDocument TCad_Grupo1::Imprime()
{
    if (!m_listaGrupos)
        m_listaGrupos = std::make_unique<TListaGrupoPro>(Tabela.transaction());
    return m_listaGrupos->prepare();
}
