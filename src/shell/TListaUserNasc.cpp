#include "shell/TListaUserNasc.h"

#include "report/PrintContext.h"
#include "report/ReportGroup.h"

TListaUserNasc::TListaUserNasc(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Aniversariantes"), QStringLiteral("ListaUserNasc"), dados)
{
    Dados.setSelectSql(QStringLiteral(
        "select CODIGO, A_NOME, TELEFONE1, CELULAR TELEFONE2, NASCIMENTO, EXTRACT( MONTH FROM Usuarios.NASCIMENTO) AS "
        "MES,  EXTRACT( DAY FROM Usuarios.NASCIMENTO) AS DIA, EMAIL FROM USUARIOS Usuarios ORDER BY 6, 7 ASC"));
    ReportBand &titulos = columnHeader();
    titulos.label(QStringLiteral("Codigo"), {0, 1, 14, 4}).bold();
    titulos.label(QStringLiteral("Nome Completo"), {15, 1, 70, 4}).bold();
    titulos.label(QStringLiteral("Telefone"), {86, 1, 24, 4}).bold();
    titulos.label(QStringLiteral("Telefone Sec"), {111, 1, 24, 4}).bold();
    titulos.label(QStringLiteral("Dia"), {136, 1, 8, 4}).bold();
    titulos.label(QStringLiteral("Email"), {145, 1, 45, 4}).bold();

    ReportGroup &mes = detail().addGroup(QStringLiteral("MES"), 7);
    mes.header().label(QStringLiteral("Mês:"), {0, 1, 10, 5}).bold();
    mes.header().field(QStringLiteral("MES"), {11, 1, 20, 5}).bold();
    // The numbering starts again in each month.
    mes.header().beforePrint = [this](ReportBand &, bool &) { m_numero = 0; };

    ReportBand &linha = detail().band();
    linha.beforePrint = [this](ReportBand &, bool &) { ++m_numero; };
    linha.expression([this](const PrintContext &) { return m_numero; }, {0, 0, 14, 4}).named(QStringLiteral("Numero"));
    linha.field(QStringLiteral("A_NOME"), {15, 0, 70, 4});
    linha.field(QStringLiteral("TELEFONE1"), {86, 0, 24, 4});
    linha.field(QStringLiteral("TELEFONE2"), {111, 0, 24, 4});
    linha.field(QStringLiteral("DIA"), {136, 0, 8, 4});
    linha.field(QStringLiteral("EMAIL"), {145, 0, 45, 4});
}
