/*
 * Configures the datasets behind the register's secondary tabs and opens or closes them as the
 * user moves between tabs. MudaAba drives this: it closes what the old tab held, records the new
 * tab in m_aba and opens what that one needs. The tab lists are bound to the shown user's code,
 * while the errors follow the row selected in the central user list. That list is shared through
 * m_ctx.dados, and its SQL is rebuilt from the filter and sort members. Listeners learn of changes
 * through the mudou signal.
 */
#include "shell/TCad_Usuario.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"

#include <QDate>

// The lists of the register's tabs: stocks without access, business units and the login
// history ("Outros Dados"), the central user list with its errors ("Listagem").

void TCad_Usuario::criaListas()
{
    // Shared setup: with a table name the dataset gets a key, a generator, a commit after each
    // post and a refresh after a write; with a null table it becomes read-only and the other two
    // pointers are not used.
    const auto lista = [this](Dataset &ds, const char *nome, const QString &sql, const char *tabela,
                              const char *chave, const char *generator) {
        ds.setObjectName(QLatin1String(nome));
        ds.setSelectSql(sql);
        if (tabela) {
            ds.setTable(QLatin1String(tabela), QLatin1String(chave));
            ds.setGenerator(QLatin1String(chave), QLatin1String(generator));
            ds.setCommitAfterPost(true);
            ds.afterPost.add(this, [this](Dataset &d) { reabre(d); });
            ds.afterDelete.add(this, [this](Dataset &d) { reabre(d); });
        } else {
            ds.setReadOnly(true);
        }
    };
    lista(AcessoEstoque, "AcessoEstoque",
          QStringLiteral("SELECT * FROM ACESSOESTOQUE\nWHERE USUARIO = :CODIGO\nORDER BY ESTOQUE"), "ACESSOESTOQUE",
          "INDICE", "GEN_ACESSOESTOQUE");
    AcessoEstoque.addField(QStringLiteral("ESTOQUE")).setDisplayLabel(QStringLiteral("Estoque"));
    // The new row takes the code that the SELECT filters on; without it the row would not belong
    // to the list after the refresh.
    AcessoEstoque.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("USUARIO").setValue(codigoAtual());
    });

    lista(AcessoUnidade, "AcessoUnidade",
          QStringLiteral("SELECT ACESSO_UNIDADE.*, UNIDADENEGOCIO.NOME\n"
                         "FROM ACESSO_UNIDADE\n"
                         "LEFT JOIN UNIDADENEGOCIO ON UNIDADENEGOCIO.CODIGO = ACESSO_UNIDADE.UNIDADE\n"
                         "WHERE ACESSO_UNIDADE.PESSOA = :CODIGO AND ACESSO_UNIDADE.PESSOA_TIPO = 'U'\n"
                         "ORDER BY UNIDADENEGOCIO.NOME"),
          "ACESSO_UNIDADE", "ACESSO_UNIDADE_ID", "GEN_ACESSO_UNIDADE_ID");
    AcessoUnidade.addField(QStringLiteral("UNIDADE")).setDisplayLabel(QStringLiteral("Cod."));
    AcessoUnidade.addField(QStringLiteral("NOME")).setDisplayLabel(QStringLiteral("Unidade"));
    // Both columns tested by the WHERE clause must be filled, the code and the type 'U', or the
    // refreshed list would leave the new row out.
    AcessoUnidade.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("PESSOA").setValue(codigoAtual());
        ds.fieldByName("PESSOA_TIPO").setValue(QStringLiteral("U"));
    });

    // Null table, key and generator make the login history read-only.
    lista(LogUsuario, "LogUsuario",
          QStringLiteral("SELECT * FROM LOGUSUARIO\nWHERE USUARIO = :CODIGO AND SISTEMA = :SISTEMA\nORDER BY INDICE DESC"),
          nullptr, nullptr, nullptr);
    const char *const rotulosLog[][2] = {{"USUARIO", "Usuario"}, {"SISTEMA", "Sistema"}, {"ENTRADA", "Entrada"},
                                         {"SAIDA", "Saída"},     {"IP", "IP"},           {"VERSAO", "Versão"}};
    for (const auto &r : rotulosLog)
        LogUsuario.addField(QLatin1String(r[0])).setDisplayLabel(QString::fromUtf8(r[1]));
    LogUsuario.fieldByName("ENTRADA").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));
    LogUsuario.fieldByName("SAIDA").setDisplayFormat(QStringLiteral("dd/mm/yyyy hh:nn"));

    lista(Erros, "Erros", QStringLiteral("SELECT * FROM ERROSUSER\nWHERE CODIGO = :CODIGO\nORDER BY DATA DESC, SEQUENCIA DESC"),
          "ERROSUSER", "SEQUENCIA", "ERROSUSER");
    Erros.addField(QStringLiteral("DATA")).setDisplayLabel(QStringLiteral("Data"));
    Erros.fieldByName("DATA").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The owner is the row selected in the central list, not codigoAtual(), matching the parameter
    // that AbreErros binds.
    Erros.onNewRecord.add(this, [this](Dataset &ds) {
        ds.fieldByName("CODIGO").setValue(ListaUsuarios().fieldByName("CODIGO").value());
        ds.fieldByName("DATA").setValue(QDate::currentDate());
    });

    lista(Digitais, "Digitais", QStringLiteral("SELECT * FROM USUARIOS_DIGITAL\nWHERE CODIGO = :CODIGO\nORDER BY FINGERID"),
          "USUARIOS_DIGITAL", "INDICE", "GEN_USUARIOS_DIGITAL");

    criaParametros();
}

// Does nothing on a closed dataset, so a write handler cannot reopen a list whose tab has been
// left.
void TCad_Usuario::reabre(Dataset &ds)
{
    if (ds.active())
        ds.refresh();
}

void TCad_Usuario::AbreListasOutrosDados()
{
    const int codigo = codigoAtual();
    // The lists are closed before their parameter changes, so the later open() runs with the new
    // user's code.
    for (Dataset *ds : {&AcessoEstoque, &AcessoUnidade, &LogUsuario}) {
        ds->close();
        ds->setParam(QStringLiteral("CODIGO"), codigo);
    }
    LogUsuario.setParam(QStringLiteral("SISTEMA"), m_ctx.SistemaAtual);
    AcessoEstoque.open();
    // AcessoUnidade receives its parameter above in either case but is opened only when production
    // is kept by unit; UnidadeBusca then stops at its active() test.
    if (ProducaoPorUnidade)
        AcessoUnidade.open();
    LogUsuario.open();
}

void TCad_Usuario::FechaListasOutrosDados()
{
    for (Dataset *ds : {&AcessoEstoque, &AcessoUnidade, &LogUsuario})
        ds->close();
}

// Puts the unit picked through the escolhe callback into the list. A missing callback, a closed
// list or a cancelled choice leaves it untouched, and the row is left in edit mode for the user to
// post.
void TCad_Usuario::UnidadeBusca()
{
    if (!escolhe || !AcessoUnidade.active())
        return;
    const std::optional<QVariant> chave = escolhe(QStringLiteral("UnidadeNegocio"));
    if (!chave || chave->isNull())
        return;
    // An empty list gets a new row; otherwise the unit of the current row is replaced. A row
    // already being edited is simply continued.
    if (!AcessoUnidade.isEditing())
        AcessoUnidade.isEmpty() ? AcessoUnidade.append() : AcessoUnidade.edit();
    AcessoUnidade.fieldByName("UNIDADE").setValue(*chave);
}

void TCad_Usuario::MudaAba(Aba aba)
{
    // Asking for the current tab changes nothing. ListaEscolhida relies on this: it calls MudaAba
    // itself, and the window's tab change then calls it a second time.
    if (m_aba == aba)
        return;
    if (m_aba == Aba::OutrosDados)
        FechaListasOutrosDados();
    if (m_aba == Aba::Listagem)
        Erros.close();
    if (m_aba == Aba::Parametros)
        Parametros.close();
    m_aba = aba;
    switch (aba) {
    case Aba::OutrosDados:
        AbreListasOutrosDados();
        break;
    case Aba::Listagem: {
        Dataset &lista = ListaUsuarios();
        // Closed and opened again so that the list is read afresh on each visit, and before
        // AbreErros, which takes the user from its current row.
        lista.close();
        lista.open();
        AbreErros();
        break;
    }
    case Aba::Parametros:
        AbreParametros();
        break;
    case Aba::Cadastro:
    case Aba::Documentos:
        break;
    }
    emit mudou();
}

// ---------------------------------------------------------------- listing tab

Dataset &TCad_Usuario::ListaUsuarios()
{
    // Needs m_ctx.dados to be set, since it is dereferenced here without a test; the window checks
    // it before binding its grid.
    return m_ctx.dados->Usuarios();
}

Dataset &TCad_Usuario::Departamentos()
{
    return m_ctx.dados->Depto();
}

// Rewrites the three SQL lines from m_filtroDepto, m_ordemLista and m_ordemDesc and reopens the
// list. Department 5 sorted by name gives "where depto = :DEPTO" and "ORDER BY A_NOME ASC".
void TCad_Usuario::aplicaFiltroLista()
{
    Dataset &lista = ListaUsuarios();
    lista.close();
    QStringList &sql = lista.selectSql();
    sql = {QStringLiteral("SELECT * FROM USUARIOS"),
           m_filtroDepto ? QStringLiteral("where depto = :DEPTO") : QStringLiteral("where codigo > 0"),
           QStringLiteral("ORDER BY ") + m_ordemLista + (m_ordemDesc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"))};
    // Bound only when the filter is on, because the other WHERE line has no :DEPTO parameter.
    if (m_filtroDepto)
        lista.setParam(QStringLiteral("DEPTO"), *m_filtroDepto);
    lista.open();
}

void TCad_Usuario::FiltraDepartamento(int depto)
{
    m_filtroDepto = depto;
    aplicaFiltroLista();
    emit mudou();
}

void TCad_Usuario::CancelaFiltro()
{
    m_filtroDepto.reset();
    aplicaFiltroLista();
    emit mudou();
}

void TCad_Usuario::OrdenaLista(const QString &coluna)
{
    static const QStringList colunas = {QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("EMAIL")};
    // The column name is joined into the SQL text, where a parameter cannot stand, so only these
    // three names are let through.
    if (!colunas.contains(coluna))
        return;
    // The same column again flips the direction, and another column starts ascending: A_NOME,
    // A_NOME, EMAIL gives ascending, descending, ascending, when the list was not on A_NOME
    // before.
    m_ordemDesc = coluna == m_ordemLista ? !m_ordemDesc : false;
    m_ordemLista = coluna;
    aplicaFiltroLista();
}

void TCad_Usuario::ListaEscolhida()
{
    Dataset &lista = ListaUsuarios();
    if (!lista.active() || lista.isEmpty())
        return;
    LocalizaUsuario(lista.fieldByName("CODIGO").asString());
    // The logic changes tab first; mostraCadastro then lets the window move its own tab and focus
    // to match.
    MudaAba(Aba::Cadastro);
    emit mostraCadastro();
}

// Reloads the errors for the user selected in the list. An unposted error is cancelled first, and
// with no user selected the code 0 is bound.
void TCad_Usuario::AbreErros()
{
    Dataset &lista = ListaUsuarios();
    if (Erros.isEditing())
        Erros.cancel();
    Erros.close();
    Erros.setParam(QStringLiteral("CODIGO"),
                   lista.active() && !lista.isEmpty() ? lista.fieldByName("CODIGO").value() : QVariant(0));
    Erros.open();
    emit mudou();
}

// Used twice: by the window to enable the button and by IncluirErro as its own guard, so both
// follow the same rule.
bool TCad_Usuario::podeIncluirErro() const
{
    return Erros.active() && !Erros.isEditing() && Acoes.direitos().PodeIncluir;
}

bool TCad_Usuario::podeExcluirErro() const
{
    return Erros.active() && !Erros.isEditing() && !Erros.isEmpty() && Acoes.direitos().PodeExcluir;
}

void TCad_Usuario::IncluirErro()
{
    if (!podeIncluirErro())
        return;
    Erros.append();
    emit mudou();
}

void TCad_Usuario::ExcluirErro()
{
    // The question is asked only when deletion is allowed, as the first test ends the condition
    // early.
    if (!podeExcluirErro() || !Prompter::current().confirm(QStringLiteral("Excluir Registro?")))
        return;
    Erros.remove();
    emit mudou();
}

void TCad_Usuario::SalvarErro()
{
    if (!Erros.isEditing())
        return;
    Erros.post();
    emit mudou();
}
