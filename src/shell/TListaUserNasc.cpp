/*
 * Prints the users as a birthday list grouped by month. The query extracts month and day from
 * NASCIMENTO, the month drives the group heading, and two band hooks keep m_numero as a running
 * number that the first column prints. The hooks and that column capture this, so they are valid
 * only while the object lives.
 */
#include "shell/TListaUserNasc.h"

#include "report/PrintContext.h"
#include "report/ReportGroup.h"

TListaUserNasc::TListaUserNasc(Transaction &tr, TDados *dados)
    : ListaUsuarios(tr, QStringLiteral("Listagem de Aniversariantes"), QStringLiteral("ListaUserNasc"), dados)
{
    // Positions 6 and 7 are MES and DIA. The year plays no part: births on 1990-03-05 and
    // 1971-03-09 print in that order.
    Dados.setSelectSql(QStringLiteral(
        "select CODIGO, A_NOME, TELEFONE1, CELULAR TELEFONE2, NASCIMENTO, EXTRACT( MONTH FROM Usuarios.NASCIMENTO) AS "
        "MES,  EXTRACT( DAY FROM Usuarios.NASCIMENTO) AS DIA, EMAIL FROM USUARIOS Usuarios ORDER BY 6, 7 ASC"));
    RelatorioTabular t;
    // This column shows the running number, not the selected CODIGO.
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .funcao = [this](const PrintContext &) { return QVariant(m_numero); }, .x = 0,
                  .largura = 14, .nome = QStringLiteral("Numero")},
                 {.titulo = QStringLiteral("Nome Completo"), .campo = QStringLiteral("A_NOME"), .x = 15, .largura = 70},
                 {.titulo = QStringLiteral("Telefone"), .campo = QStringLiteral("TELEFONE1"), .x = 86, .largura = 24},
                 {.titulo = QStringLiteral("Telefone Sec"), .campo = QStringLiteral("TELEFONE2"), .x = 111, .largura = 24},
                 {.titulo = QStringLiteral("Dia"), .campo = QStringLiteral("DIA"), .x = 136, .largura = 8},
                 {.titulo = QStringLiteral("Email"), .campo = QStringLiteral("EMAIL"), .x = 145, .largura = 45}};
    t.grupos = {{.campo = QStringLiteral("MES"),
                 .cabecalho = {7, {}, {},
                               {{.texto = QStringLiteral("Mês:"), .rect = Milimetros::r(0, 1, 10, 5), .negrito = true},
                                {.campo = QStringLiteral("MES"), .rect = Milimetros::r(11, 1, 20, 5), .negrito = true}}}}};
    const RelatorioTabular::Bandas bandas = monta(t);
    // The numbering starts again in each month.
    bandas.grupos.front()->header().beforePrint = [this](ReportBand &, bool &) { m_numero = 0; };
    // Counting happens before the row prints, so two users in March and one in April show 1, 2, 1.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) { ++m_numero; };
}
