/*
 * Builds the query, the header block, the count columns and the reason text for adjustment
 * printouts. The pieces meet by field name: the header reads NUMERO, DATA, HORA and the cost
 * centre and stock fields the query selects, and the count columns read A_NOME and NOMEMEDIDA. No
 * state is kept between calls, so the caller runs the query and hands the reason to the header.
 */
#include "inventory/RelatorioAjuste.h"

#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/Report.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"
#include "rtf/TextoRtf.h"

#include <QDateTime>

// `condicao` is joined as SQL text right after the number test, so it must be empty or start with
// AND; `ordem` is a whole ORDER BY clause. With `distintos`, SEQUENCIA leaves the select list, as
// it would keep equal items apart: two lines of one product with the same count and balance then
// come back as one.
QString RelatorioAjuste::Select(const QString &condicao, const QString &ordem, bool distintos)
{
    // The markers are replaced before `condicao` is appended, so a percent sign in a condition, as
    // in LIKE '%1%', stays untouched.
    return QStringLiteral(
               "SELECT %1AJUSTE.NUMERO, AJUSTE.DATA, AJUSTE.HORA, AJUSTE.CCUSTO, CCUSTO.A_NOME AS NOMECCUSTO, "
               "AJUSTE.STOK, ESTOQUE.A_NOME AS NOMEESTOQUE, AJUSTEITEM.CODIGO, AJUSTEITEM.QUANTIDADE, AJUSTEITEM.SALDO, "
               "%2PRODUTOS.A_NOME, CLASSES.NOME AS NOMECLASSE, GRUPO1.A_NOME AS NOMEGRUPO, MEDIDAS.NOME AS NOMEMEDIDA, "
               "AJUSTEITEM.QUANTIDADE - AJUSTEITEM.SALDO AS AJUSTE\n"
               "FROM AJUSTE\n"
               "INNER JOIN CCUSTO ON (CCUSTO.CCUSTO = AJUSTE.CCUSTO)\n"
               "LEFT JOIN ESTOQUE ON (ESTOQUE.ESTOQUE = AJUSTE.STOK)\n"
               "INNER JOIN AJUSTEITEM ON (AJUSTEITEM.NUMERO = AJUSTE.NUMERO)\n"
               "LEFT JOIN PRODUTOS ON (PRODUTOS.NUMERO = AJUSTEITEM.CODIGO)\n"
               "LEFT JOIN CLASSES ON (CLASSES.CLASSE = PRODUTOS.TIPO)\n"
               "LEFT JOIN GRUPO1 ON (GRUPO1.A_GRUPO = PRODUTOS.GRUPO)\n"
               "LEFT JOIN MEDIDAS ON (MEDIDAS.UNIDADE = PRODUTOS.COD_EMBALAGEM)\n"
               "WHERE AJUSTE.NUMERO = :NUMERO ")
               .arg(distintos ? QStringLiteral("DISTINCT ") : QString(),
                    distintos ? QString() : QStringLiteral("AJUSTEITEM.SEQUENCIA, "))
           + condicao + u'\n' + ordem;
}

// The columns span 21 to 51, 52 to 152 and 153 to 190, leaving the space before 21 to the code
// column. The box has fixed text and no field.
std::vector<ColunaTabular> RelatorioAjuste::ColunasContagem(const QString &tituloUnidade)
{
    return {{.titulo = QStringLiteral("Contagem"), .x = 21, .largura = 30, .nome = QStringLiteral("d_Contagem"),
             .texto = Caixa, .nomeTitulo = QStringLiteral("t_Contagem")},
            {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 52, .largura = 100,
             .nome = QStringLiteral("d_Descricao2"), .nomeTitulo = QStringLiteral("t_Descricao2")},
            {.titulo = tituloUnidade, .campo = QStringLiteral("NOMEMEDIDA"), .x = 153, .largura = 37,
             .nome = QStringLiteral("d_Unidade2"), .nomeTitulo = QStringLiteral("t_Unidade2")}};
}

void RelatorioAjuste::Cabecalho(ReportGroup &grupo, std::function<QString()> motivo, bool contagem)
{
    ReportBand &b = grupo.header();
    b.height = 18;
    b.label(QStringLiteral("Nº :"), {0, 1, 10, 4}).bold();
    b.field(QStringLiteral("NUMERO"), {11, 1, 20, 4});
    b.label(QStringLiteral("Data:"), {35, 1, 10, 4}).bold();
    b.expression(
         [](const PrintContext &c) {
             return c.value(QStringLiteral("DATA")).toDateTime().toString(QStringLiteral("dd/MM/yyyy")) + u' '
                    + c.value(QStringLiteral("HORA")).toDateTime().toString(QStringLiteral("hh:mm"));
         },
         {46, 1, 35, 4});
    b.label(QStringLiteral("Centro de Custo: "), {0, 6, 30, 4}).bold();
    b.expression(
         [](const PrintContext &c) {
             return c.value(QStringLiteral("CCUSTO")).toString() + QStringLiteral(" - ")
                    + c.value(QStringLiteral("NOMECCUSTO")).toString().trimmed();
         },
         {31, 6, 80, 4});
    b.label(QStringLiteral("Estoque:"), {115, 6, 15, 4}).bold();
    b.expression(
         [](const PrintContext &c) {
             return c.value(QStringLiteral("STOK")).toString() + QStringLiteral(" - ")
                    + c.value(QStringLiteral("NOMEESTOQUE")).toString().trimmed();
         },
         {131, 6, 59, 4});
    if (contagem)
        b.label(QStringLiteral("Contagem:  ___________"), {115, 1, 75, 4}).bold().named(QStringLiteral("Contagem"));
    // The reason is asked for when the band prints, not during layout, so the caller may load it
    // later. An empty function prints blank.
    b.expression([motivo = std::move(motivo)](const PrintContext &) { return motivo ? motivo() : QString(); },
                 {0, 11, 190, 5})
        .wrap();
}

QString RelatorioAjuste::Motivo(Transaction &tr, qint64 numero)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT MOTIVO FROM AJUSTE WHERE NUMERO = :N"));
    q.setParam(QStringLiteral("N"), numero);
    // Blanks are cut after the conversion to plain text, so those the conversion leaves at the
    // ends go too.
    return TextoRtf::texto(q.singleValue().toString()).trimmed();
}
