#include "shell/TListaUserDepto.h"

#include "report/PrintContext.h"
#include "report/ReportGroup.h"

TListaUserDepto::TListaUserDepto(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Usuários por Departamento"), QStringLiteral("xListaUserDepto"), dados)
{
    setDepartamento(true, 0);
    ReportBand &titulos = columnHeader();
    titulos.label(QStringLiteral("Nome Completo"), {0, 1, 55, 4}).bold();
    titulos.label(QStringLiteral("Telefone"), {56, 1, 20, 4}).bold();
    titulos.label(QStringLiteral("Tel. Aux."), {77, 1, 20, 4}).bold();
    titulos.label(QStringLiteral("Função"), {98, 1, 48, 4}).bold();
    titulos.label(QStringLiteral("Matricula"), {148, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Data Admissão"), {167, 1, 23, 4}).bold();

    ReportGroup &depto = detail().addGroup(QStringLiteral("NOME"), 7);
    depto.header().label(QStringLiteral("Depto:"), {0, 1, 13, 5}).bold();
    depto.header().field(QStringLiteral("NOME"), {14, 1, 120, 5}).bold();

    ReportBand &linha = detail().band();
    linha.height = 10;
    linha.field(QStringLiteral("A_NOME"), {0, 0, 55, 4});
    linha.field(QStringLiteral("TELEFONE1"), {56, 0, 20, 4});
    linha.field(QStringLiteral("TELEFONE2"), {77, 0, 20, 4});
    linha.field(QStringLiteral("FUNCAO"), {98, 0, 48, 4});
    linha.field(QStringLiteral("MATRICULA"), {148, 0, 18, 4});
    linha.expression([](const PrintContext &c) { return Data(c.value(QStringLiteral("DATAADMISSAO"))); },
                     {167, 0, 23, 4});
    linha.field(QStringLiteral("ENDERECO"), {4, 5, 70, 4});
    linha.label(QStringLiteral("Bairro:"), {76, 5, 13, 4});
    linha.field(QStringLiteral("BAIRRO"), {90, 5, 40, 4});
    linha.label(QStringLiteral("E-mail:"), {131, 5, 13, 4});
    linha.field(QStringLiteral("EMAIL"), {145, 5, 45, 4});
}

void TListaUserDepto::setDepartamento(bool todos, int depto)
{
    Dados.close();
    Dados.setSelectSql(
        QStringLiteral("SELECT U.CODIGO, U.A_NOME, U.TELEFONE1, U.CELULAR AS TELEFONE2, U.matricula, D.nome, "
                       "U.funcao, U.email, U.endereco, U.bairro, U.dataadmissao\n"
                       "FROM USUARIOS U\n"
                       "LEFT JOIN DEPTO D on (D.depto=U.depto)\n") +
        (todos ? QStringLiteral("WHERE U.ATIVO='S' ") : QStringLiteral("WHERE U.ATIVO='S' AND U.depto=:DEPTO")) +
        QStringLiteral("\nORDER BY 6, 2\nASC"));
    if (!todos)
        Dados.setParam(QStringLiteral("DEPTO"), depto);
}
