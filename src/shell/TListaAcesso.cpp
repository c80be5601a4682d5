#include "shell/TListaAcesso.h"

#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/ReportGroup.h"

TListaAcesso::TListaAcesso(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Acesso por Usuário"), QStringLiteral("ListaAcesso"), dados)
{
    setUsuario(true, 0);
    ReportBand &titulos = columnHeader();
    titulos.label(QStringLiteral("Acesso"), {0, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Nome da Rotina"), {20, 1, 110, 4}).bold();
    titulos.label(QStringLiteral("Incluir"), {132, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Alterar"), {151, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Excluir"), {170, 1, 18, 4}).bold();

    ReportGroup &usuario = detail().addGroup(QStringLiteral("OPERADOR"), 7);
    ReportBand &cab = usuario.header();
    cab.label(QStringLiteral("Usuário:"), {0, 1, 16, 5}).bold();
    cab.field(QStringLiteral("OPERADOR"), {17, 1, 12, 5}).bold();
    const auto le = [this](const PrintContext &c) { leUsuario(c.value(QStringLiteral("OPERADOR"))); };
    cab.expression(
           [this, le](const PrintContext &c) {
               le(c);
               return m_nome;
           },
           {30, 1, 80, 5})
        .bold()
        .named(QStringLiteral("NomeUsuario"));
    cab.label(QStringLiteral("Data Cadastro:"), {112, 1, 26, 5});
    cab.expression(
        [this, le](const PrintContext &c) {
            le(c);
            return m_cadastro;
        },
        {138, 1, 22, 5});
    cab.label(QStringLiteral("Ativo:"), {162, 1, 12, 5});
    cab.expression(
        [this, le](const PrintContext &c) {
            le(c);
            return m_ativo;
        },
        {175, 1, 10, 5});
    beforePrint = [this](Report &) { m_lido = QVariant(); };

    ReportBand &linha = detail().band();
    linha.field(QStringLiteral("ACESSO"), {0, 0, 18, 4});
    linha.field(QStringLiteral("PROGRAMA"), {20, 0, 110, 4});
    linha.field(QStringLiteral("INCLUIR"), {132, 0, 18, 4});
    linha.field(QStringLiteral("ALTERAR"), {151, 0, 18, 4});
    linha.field(QStringLiteral("EXCLUIR"), {170, 0, 18, 4});
}

void TListaAcesso::setUsuario(bool todos, int codigo)
{
    Dados.close();
    Dados.setSelectSql(QStringLiteral("select * from AcessosC\n") +
                       (todos ? QStringLiteral("WHERE OPERADOR>0") : QStringLiteral("WHERE OPERADOR=:OPERADOR")) +
                       QStringLiteral("\nORDER BY OPERADOR, PROGRAMA"));
    if (!todos)
        Dados.setParam(QStringLiteral("OPERADOR"), codigo);
}

void TListaAcesso::leUsuario(const QVariant &codigo)
{
    if (m_lido.isValid() && m_lido == codigo)
        return;
    m_lido = codigo;
    Query q(Dados.transaction());
    q.setSql(QStringLiteral("SELECT A_NOME, USERDATA1, ATIVO\nFROM USUARIOS\nWHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    m_nome = q.eof() ? QString() : q.value(0).toString();
    m_cadastro = q.eof() ? QString() : Data(q.value(1));
    m_ativo = q.eof() ? QString() : q.value(2).toString();
}
