#include "registers/TRelentradaProd.h"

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
    titulo.child(7).label(QString(), {0, 1, 190, 5}).named(QStringLiteral("w_Produto")).bold();

    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Nº Entrada"), {0, 1, 25, 4}).bold();
    cabecalho.label(QStringLiteral("Nº Nota Fiscal"), {27, 1, 35, 4}).bold();
    cabecalho.label(QStringLiteral("Quantidade"), {64, 1, 28, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Nome Fornecedor"), {96, 1, 94, 4}).bold();

    ReportBand &linha = detail(&m_fonte, 5).band();
    linha.field(QStringLiteral("ENTRADA"), {0, 0.5, 25, 4});
    linha.field(QStringLiteral("NUMERONF"), {27, 0.5, 35, 4});
    linha.field(QStringLiteral("QUANTIDADE"), {64, 0.5, 28, 4}).format(QStringLiteral("#,##0.###")).alignRight();
    linha.field(QStringLiteral("NOME"), {96, 0.5, 94, 4});
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("TRelentradaProd"));
}

void TRelentradaProd::Abre(qint64 produto, const QString &nome)
{
    Entradas.close();
    Entradas.setParam(QStringLiteral("PRODUTO"), produto);
    Entradas.open();
    element(QStringLiteral("w_Produto"))->text = QStringLiteral("%1 - %2").arg(produto).arg(nome.trimmed());
}
