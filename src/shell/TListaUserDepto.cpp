/*
 * Prints users grouped under department headings, two text lines to a user. The constructor loads
 * the query for every department through setDepartamento and then builds the layout over its
 * column names. A caller may call setDepartamento again before printing to narrow the list: only
 * the WHERE clause differs, so the layout still fits.
 */
#include "shell/TListaUserDepto.h"

#include "report/PrintContext.h"

TListaUserDepto::TListaUserDepto(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Usuários por Departamento"), QStringLiteral("xListaUserDepto"), dados)
{
    setDepartamento(true, 0);
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Nome Completo"), .campo = QStringLiteral("A_NOME"), .x = 0, .largura = 55},
                 {.titulo = QStringLiteral("Telefone"), .campo = QStringLiteral("TELEFONE1"), .x = 56, .largura = 20},
                 {.titulo = QStringLiteral("Tel. Aux."), .campo = QStringLiteral("TELEFONE2"), .x = 77, .largura = 20},
                 {.titulo = QStringLiteral("Função"), .campo = QStringLiteral("FUNCAO"), .x = 98, .largura = 48},
                 {.titulo = QStringLiteral("Matricula"), .campo = QStringLiteral("MATRICULA"), .x = 148, .largura = 18},
                 {.titulo = QStringLiteral("Data Admissão"),
                  .funcao = [](const PrintContext &c) { return QVariant(Data(c.value(QStringLiteral("DATAADMISSAO")))); },
                  .x = 167,
                  .largura = 23}};
    t.alturaLinha = 10;
    // The heading follows changes of NOME, which is why the query sorts by department first;
    // unsorted rows would repeat the same heading.
    t.grupos = {{.campo = QStringLiteral("NOME"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Depto:"), .rect = Milimetros::r(0, 1, 13, 5), .negrito = true},
                                {.campo = QStringLiteral("NOME"), .rect = Milimetros::r(14, 1, 120, 5), .negrito = true}}}}};
    const RelatorioTabular::Bandas bandas = monta(t);

    // the address and e-mail on the row's second line, untitled
    ReportBand &linha = bandas.dados->band();
    // The second line starts at 5 and is 4 high, ending at 9, inside the row height of 10 set
    // above.
    linha.field(QStringLiteral("ENDERECO"), {4, 5, 70, 4});
    linha.label(QStringLiteral("Bairro:"), {76, 5, 13, 4});
    linha.field(QStringLiteral("BAIRRO"), {90, 5, 40, 4});
    linha.label(QStringLiteral("E-mail:"), {131, 5, 13, 4});
    linha.field(QStringLiteral("EMAIL"), {145, 5, 45, 4});
}

void TListaUserDepto::setDepartamento(bool todos, int depto)
{
    Dados.close();
    // ORDER BY goes by position: 6 is D.nome and 2 is A_NOME, so adding or moving a selected
    // column means renumbering it.
    Dados.setSelectSql(
        QStringLiteral("SELECT U.CODIGO, U.A_NOME, U.TELEFONE1, U.CELULAR AS TELEFONE2, U.matricula, D.nome, "
                       "U.funcao, U.email, U.endereco, U.bairro, U.dataadmissao\n"
                       "FROM USUARIOS U\n"
                       "LEFT JOIN DEPTO D on (D.depto=U.depto)\n") +
        (todos ? QStringLiteral("WHERE U.ATIVO='S' ") : QStringLiteral("WHERE U.ATIVO='S' AND U.depto=:DEPTO")) +
        QStringLiteral("\nORDER BY 6, 2\nASC"));
    // :DEPTO occurs only in the single-department text, so it is set only then.
    if (!todos)
        Dados.setParam(QStringLiteral("DEPTO"), depto);
}
