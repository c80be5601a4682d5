#include "shell/TListaLogUser.h"

#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/ReportGroup.h"

TListaLogUser::TListaLogUser(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Lista de Log de Usuário"), QStringLiteral("ListaLogUser"), dados)
{
    setFiltro(0, {}, {}, {});
    ReportBand &usuario = titleBand().child(7);
    usuario.label(QStringLiteral("Cód.:"), {0, 1, 10, 5}).bold();
    usuario.expression([this](const PrintContext &) { return m_codigo; }, {11, 1, 20, 5})
        .named(QStringLiteral("Codigo"));
    usuario.label(QStringLiteral("Nome:"), {33, 1, 12, 5}).bold();
    usuario.expression([this](const PrintContext &) { return m_nome; }, {46, 1, 140, 5}).named(QStringLiteral("Nome"));

    ReportBand &titulos = columnHeader();
    titulos.label(QStringLiteral("Entrada"), {0, 1, 32, 4}).bold();
    titulos.label(QStringLiteral("Saída"), {33, 1, 32, 4}).bold();
    titulos.label(QStringLiteral("IP"), {66, 1, 30, 4}).bold();
    titulos.label(QStringLiteral("Versão"), {97, 1, 40, 4}).bold();
    titulos.label(QStringLiteral("Sistema"), {138, 1, 50, 4}).bold();

    ReportGroup &data = detail().addGroup(QStringLiteral("DATA"), 7);
    data.header().label(QStringLiteral("Data:"), {0, 1, 12, 5}).bold();
    data.header()
        .expression([](const PrintContext &c) { return Data(c.value(QStringLiteral("DATA"))); }, {13, 1, 30, 5})
        .bold();

    ReportBand &linha = detail().band();
    linha.expression([](const PrintContext &c) { return DataHora(c.value(QStringLiteral("ENTRADA"))); }, {0, 0, 32, 4});
    linha.expression([](const PrintContext &c) { return DataHora(c.value(QStringLiteral("SAIDA"))); }, {33, 0, 32, 4});
    linha.field(QStringLiteral("IP"), {66, 0, 30, 4});
    linha.field(QStringLiteral("VERSAO"), {97, 0, 40, 4});
    linha.field(QStringLiteral("SISTEMA"), {138, 0, 50, 4});
}

void TListaLogUser::setFiltro(int usuario, const QDateTime &de, const QDateTime &ate, const QString &sistema)
{
    Dados.close();
    QString filtro = QStringLiteral("WHERE ( L.ENTRADA BETWEEN :data1 AND :data2 ) and L.USUARIO = :usuario");
    if (!sistema.isEmpty())
        filtro += QStringLiteral(" and Upper(L.SISTEMA)=Upper(:sistema)");
    Dados.setSelectSql(QStringLiteral("SELECT L.USUARIO, USUARIOS.A_NOME, L.SISTEMA, cast(L.Entrada as Date) Data, "
                                      "L.ENTRADA, L.SAIDA, L.IP, L.VERSAO FROM LOGUSUARIO L\n"
                                      "INNER JOIN USUARIOS ON (USUARIOS.CODIGO = L.USUARIO)\n") +
                       filtro + QStringLiteral("\ngroup by 1,2,3,4,5,6,7,8\nORDER BY 4, 5"));
    Dados.setParam(QStringLiteral("data1"), de);
    Dados.setParam(QStringLiteral("data2"), ate);
    Dados.setParam(QStringLiteral("usuario"), usuario);
    if (!sistema.isEmpty())
        Dados.setParam(QStringLiteral("sistema"), sistema);
    m_codigo = usuario > 0 ? QString::number(usuario) : QString();
    m_nome.clear();
    if (usuario > 0) {
        Query q(Dados.transaction());
        q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), usuario);
        m_nome = q.singleValue().toString();
    }
}
