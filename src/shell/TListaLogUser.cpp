/*
 * Prints the logins of one user in a period, grouped by day. setFiltro rewrites the query and also
 * loads the code and name for the title, which the title cells read only when they are printed.
 * The layout is therefore built once and the filter can change between printings.
 */
#include "shell/TListaLogUser.h"

#include "data/Query.h"
#include "report/PrintContext.h"

TListaLogUser::TListaLogUser(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Lista de Log de Usuário"), QStringLiteral("ListaLogUser"), dados)
{
    // User 0 with no dates or system gives the dataset a full query from the start; the real
    // filter replaces it later.
    setFiltro(0, {}, {}, {});
    ReportBand &usuario = titleBand().child(7);
    usuario.label(QStringLiteral("Cód.:"), {0, 1, 10, 5}).bold();
    usuario.expression([this](const PrintContext &) { return m_codigo; }, {11, 1, 20, 5})
        .named(QStringLiteral("Codigo"));
    usuario.label(QStringLiteral("Nome:"), {33, 1, 12, 5}).bold();
    usuario.expression([this](const PrintContext &) { return m_nome; }, {46, 1, 140, 5}).named(QStringLiteral("Nome"));

    RelatorioTabular t;
    // Entry and exit are turned into text by DataHora, yet the cells are still marked as date and
    // time.
    t.colunas = {{.titulo = QStringLiteral("Entrada"),
                  .funcao = [](const PrintContext &c) { return QVariant(DataHora(c.value(QStringLiteral("ENTRADA")))); },
                  .x = 0,
                  .largura = 32,
                  .tipo = CellKind::DateTime},
                 {.titulo = QStringLiteral("Saída"),
                  .funcao = [](const PrintContext &c) { return QVariant(DataHora(c.value(QStringLiteral("SAIDA")))); },
                  .x = 33,
                  .largura = 32,
                  .tipo = CellKind::DateTime},
                 {.titulo = QStringLiteral("IP"), .campo = QStringLiteral("IP"), .x = 66, .largura = 30},
                 {.titulo = QStringLiteral("Versão"), .campo = QStringLiteral("VERSAO"), .x = 97, .largura = 40},
                 {.titulo = QStringLiteral("Sistema"), .campo = QStringLiteral("SISTEMA"), .x = 138, .largura = 50}};
    // DATA is the entry cast to a date in the query, so logins at 08:10 and 17:45 of one day share
    // a heading.
    t.grupos = {{.campo = QStringLiteral("DATA"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Data:"), .rect = Milimetros::r(0, 1, 12, 5), .negrito = true},
                                {.funcao = [](const PrintContext &c) { return QVariant(Data(c.value(QStringLiteral("DATA")))); },
                                 .rect = Milimetros::r(13, 1, 30, 5),
                                 .negrito = true,
                                 .tipo = CellKind::Date}}}}};
    monta(t);
}

void TListaLogUser::setFiltro(int usuario, const QDateTime &de, const QDateTime &ate, const QString &sistema)
{
    Dados.close();
    // BETWEEN includes both ends: with an end of 23:59:59.999, a login at 23:59:30 still counts.
    QString filtro = QStringLiteral("WHERE ( L.ENTRADA BETWEEN :data1 AND :data2 ) and L.USUARIO = :usuario");
    // An empty name means every system; otherwise the names are compared without regard to case.
    if (!sistema.isEmpty())
        filtro += QStringLiteral(" and Upper(L.SISTEMA)=Upper(:sistema)");
    // Grouping by all eight columns merges identical rows. The numbers are positions in the
    // SELECT, so adding or moving a column means changing them too. Sorting by 4 and 5, the day
    // and then the entry time, keeps the rows of each day together for the report's groups.
    Dados.setSelectSql(QStringLiteral("SELECT L.USUARIO, USUARIOS.A_NOME, L.SISTEMA, cast(L.Entrada as Date) Data, "
                                      "L.ENTRADA, L.SAIDA, L.IP, L.VERSAO FROM LOGUSUARIO L\n"
                                      "INNER JOIN USUARIOS ON (USUARIOS.CODIGO = L.USUARIO)\n") +
                       filtro + QStringLiteral("\ngroup by 1,2,3,4,5,6,7,8\nORDER BY 4, 5"));
    Dados.setParam(QStringLiteral("data1"), de);
    Dados.setParam(QStringLiteral("data2"), ate);
    Dados.setParam(QStringLiteral("usuario"), usuario);
    // Has to use the same test as above, since :sistema is in the SQL only when a name was given.
    if (!sistema.isEmpty())
        Dados.setParam(QStringLiteral("sistema"), sistema);
    m_codigo = usuario > 0 ? QString::number(usuario) : QString();
    // Cleared first, so that a filter without a user does not keep the name of the one before.
    m_nome.clear();
    if (usuario > 0) {
        Query q(Dados.transaction());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), usuario);
        // The name is read here and not from the login rows, so the title can show it even when
        // the period holds no logins.
        m_nome = q.singleValue().toString();
    }
}
