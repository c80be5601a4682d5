/*
 * Lists the invoices on which one product came in. The constructor fixes the query and the layout,
 * with the query feeding the table through m_fonte; Abre() then picks the product, runs the query
 * and writes the subtitle. Abre() has to run before the report is prepared, and can be called
 * again for another product.
 */
#include "registers/TRelentradaProd.h"

#include "reportkit/RelatorioTabular.h"

// m_fonte is built on Entradas, so Entradas must stay declared before it in the class. The printed
// quantity is the entry's quantity times its factor: 3 with a factor of 10 prints as 30.
TRelentradaProd::TRelentradaProd(Transaction &TransZelva, TDados *dados)
    : Entradas(TransZelva), m_fonte(Entradas), m_mobilia(*this, dados)
{
    // An invoice number is text: a blank or "0" means none, and one that is not a number is
    // still an invoice.
    Entradas.setSelectSql(QStringLiteral(
        "SELECT ENTRA2.ENTRADA, ENTRA1.NUMERONF, ENTRA2.QUANTIDADE * ENTRA2.FATOR AS QUANTIDADE, CADASTRO.NOME\n"
        "FROM ENTRA2\n"
        "INNER JOIN ENTRA1 ON (ENTRA1.NUMERO = ENTRA2.ENTRADA)\n"
        "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = ENTRA1.CLIFOR)\n"
        "WHERE ENTRA2.NUMERO = :PRODUTO AND TRIM(COALESCE(ENTRA1.NUMERONF, '')) NOT IN ('', '0')\n"
        "ORDER BY ENTRA1.DATA DESC, ENTRA2.ENTRADA DESC"));
    Entradas.setReadOnly(true);

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral(" Relação de Notas Fiscais "), MobiliaRelatorio::LinhaData::Nenhuma);
    // Left blank here; Abre() finds it by name and fills it.
    titulo.child(7).label(QString(), {0, 1, 190, 5}).named(QStringLiteral("w_Produto")).bold();

    RelatorioTabular t;
    t.colunas = {
        {.titulo = QStringLiteral("Nº Entrada"), .campo = QStringLiteral("ENTRADA"), .x = 0, .largura = 25},
        {.titulo = QStringLiteral("Nº Nota Fiscal"), .campo = QStringLiteral("NUMERONF"), .x = 27, .largura = 35},
        {.titulo = QStringLiteral("Quantidade"), .campo = QStringLiteral("QUANTIDADE"), .x = 64, .largura = 28,
         .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.###")},
        {.titulo = QStringLiteral("Nome Fornecedor"), .campo = QStringLiteral("NOME"), .x = 96, .largura = 94},
    };
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("TRelentradaProd");
    m_mobilia.Zebrado(t.monta(*this, &m_mobilia).dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
}

void TRelentradaProd::Abre(qint64 produto, const QString &nome)
{
    // Closes the previous product's rows so that the new parameter takes effect on opening.
    Entradas.close();
    Entradas.setParam(QStringLiteral("PRODUTO"), produto);
    Entradas.open();
    element(QStringLiteral("w_Produto"))->text = QStringLiteral("%1 - %2").arg(produto).arg(nome.trimmed());
}
