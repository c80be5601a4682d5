#include "issuing/TRelSaida.h"

#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"

namespace {

QString data(const QVariant &v)
{
    const QDate d = v.toDateTime().date();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TRelSaida::TRelSaida(Transaction &tr, TDados *dados)
    : Saida1(tr), Saida2(tr), SaidaResumo(tr), m_linhas(Saida2), m_resumo(SaidaResumo), m_mobilia(*this, dados)
{
    Saida1.setObjectName(QStringLiteral("Saida1"));
    Saida2.setObjectName(QStringLiteral("Saida2"));
    SaidaResumo.setObjectName(QStringLiteral("SaidaResumo"));
    for (Dataset *d : {&Saida1, &Saida2, &SaidaResumo})
        d->setReadOnly(true);
    Saida1.setSelectSql(QStringLiteral(
        "SELECT Saida1.CODSAIDA, Saida1.DATA, Saida1.HORA, Saida1.CCUSTO, CCusto.A_NOME AS NOMECCUSTO, Saida1.STOK,\n"
        "Saida1.CODIGOINT, Saida1.TRATAMENTO, Saida1.TIPOSAIDA, Saida1.IMPRESSO\n"
        "FROM SAIDA1 Saida1 LEFT JOIN CCUSTO CCusto ON CCusto.CCUSTO = Saida1.CCUSTO\n"
        "WHERE Saida1.CODSAIDA=0"));
    Saida2.setSelectSql(QStringLiteral(
        "SELECT S2.SEQUENCIA, S2.CODIGOMM, P.A_NOME, S2.QUANTIDADE, S2.LOTE, S2.VALIDADE\n"
        "FROM SAIDA2 S2 LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
        "WHERE S2.CODSAIDA = :CODSAIDA ORDER BY S2.SEQUENCIA"));
    SaidaResumo.setSelectSql(QStringLiteral(
        "SELECT S2.CODIGOMM, MAX(P.A_NOME) AS A_NOME, SUM(S2.QUANTIDADE) AS QUANTIDADE, S2.LOTE, S2.VALIDADE\n"
        "FROM SAIDA2 S2 LEFT JOIN PRODUTOS P ON P.NUMERO = S2.CODIGOMM\n"
        "WHERE S2.CODSAIDA = :CODSAIDA GROUP BY S2.CODIGOMM, S2.LOTE, S2.VALIDADE ORDER BY 2"));

    title = QStringLiteral("Nota de Saída");
    ReportBand &topo = m_mobilia.Titulo(QStringLiteral("Nota de Saída de Produtos"), MobiliaRelatorio::LinhaData::Nenhuma);
    // The exit's header, under the company's.
    ReportBand &cab = topo.child(20);
    const auto valor = [this](const char *campo) {
        return [this, campo](const PrintContext &) -> QVariant {
            return Saida1.active() && !Saida1.isEmpty() ? Saida1.fieldByName(QString::fromLatin1(campo)).value()
                                                        : QVariant();
        };
    };
    cab.label(QStringLiteral("Saída nº:"), {0, 1, 20, 5}).bold();
    cab.expression(valor("CODSAIDA"), {21, 1, 25, 5}).bold();
    cab.label(QStringLiteral("Data:"), {50, 1, 12, 5});
    cab.expression([this](const PrintContext &) -> QVariant {
        return Saida1.active() && !Saida1.isEmpty() ? data(Saida1.fieldByName(QStringLiteral("DATA")).value())
                                                    : QString();
    },
                   {63, 1, 25, 5});
    cab.label(QStringLiteral("Estoque:"), {95, 1, 18, 5});
    cab.expression(valor("STOK"), {114, 1, 15, 5});
    cab.label(QStringLiteral("* Impressão Normal"), {140, 1, 50, 5}).named(QStringLiteral("w_TipoImpressao"));
    cab.label(QStringLiteral("Centro de Custo:"), {0, 7, 32, 5});
    cab.expression(valor("CCUSTO"), {33, 7, 15, 5});
    cab.expression(valor("NOMECCUSTO"), {50, 7, 100, 5});
    cab.label(QStringLiteral("Atendimento:"), {0, 13, 25, 5});
    cab.expression(valor("CODIGOINT"), {26, 13, 25, 5});
    cab.label(QStringLiteral("Tratamento:"), {55, 13, 22, 5});
    cab.expression(valor("TRATAMENTO"), {78, 13, 15, 5});

    ReportBand &titulos = columnHeader(6);
    titulos.label(QStringLiteral("Código"), {0, 1, 18, 4}).bold();
    titulos.label(QStringLiteral("Produto"), {20, 1, 100, 4}).bold();
    titulos.label(QStringLiteral("Qtde"), {122, 1, 20, 4}).bold().alignRight();
    titulos.label(QStringLiteral("Lote"), {145, 1, 25, 4}).bold();
    titulos.label(QStringLiteral("Validade"), {171, 1, 20, 4}).bold();
    m_mobilia.ColoreComCorRelatorio(titulos);

    DataBand &linhas = detail(&m_linhas, 5);
    ReportBand &l = linhas.band();
    l.field(QStringLiteral("CODIGOMM"), {0, 0, 18, 4}).named(QStringLiteral("QRDBText18"));
    l.field(QStringLiteral("A_NOME"), {20, 0, 100, 4});
    l.field(QStringLiteral("QUANTIDADE"), {122, 0, 20, 4}).format(QStringLiteral("#,##0.##")).alignRight();
    l.field(QStringLiteral("LOTE"), {145, 0, 25, 4});
    l.expression([](const PrintContext &c) -> QVariant { return data(c.value(QStringLiteral("VALIDADE"))); },
                 {171, 0, 20, 4});
    ReportBand &fim = summary(9);
    fim.line(QLineF(0, 1, 191, 1));
    fim.label(QStringLiteral("Total de Itens:"), {0, 3, 30, 5}).bold();
    fim.expression([this](const PrintContext &) -> QVariant { return m_itens; }, {31, 3, 20, 5})
        .named(QStringLiteral("w_TotalItens"));
    fim.label(QStringLiteral("Quantidade Total:"), {88, 3, 33, 5}).bold();
    fim.expression([this](const PrintContext &) -> QVariant { return m_quantidade; }, {122, 3, 20, 5})
        .format(QStringLiteral("#,##0.##"))
        .alignRight()
        .named(QStringLiteral("w_QuantidadeTotal"));
    m_mobilia.Rodape(QStringLiteral("RelSaida"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        Saida1.close();
        Saida1.open();
        Dataset &linhasDs = m_condensado ? SaidaResumo : Saida2;
        linhasDs.close();
        linhasDs.setParam(QStringLiteral("CODSAIDA"), m_codsaida);
        linhasDs.open();
        m_itens = 0;
        m_quantidade = 0;
        for (linhasDs.first(); !linhasDs.eof(); linhasDs.next()) {
            ++m_itens;
            m_quantidade += linhasDs.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
        }
        linhasDs.first();
    };
    afterPrint = [this](Report &) {
        Saida1.close();
        Saida2.close();
        SaidaResumo.close();
    };
}

void TRelSaida::Abre(qint64 codsaida, bool condensado)
{
    m_codsaida = codsaida;
    m_condensado = condensado;
    QStringList &sql = Saida1.selectSql();
    while (sql.size() < 4)
        sql.append(QString());
    sql[3] = QStringLiteral("WHERE Saida1.CODSAIDA=0") + QString::number(codsaida);
    detail(condensado ? &m_resumo : &m_linhas, detail().band().height);
    if (ReportElement *e = element(QStringLiteral("w_TipoImpressao")))
        e->text = condensado ? QStringLiteral("* Impressão Condensada") : QStringLiteral("* Impressão Normal");
}

void TRelSaida::AlturaDetalhe(double mm)
{
    detail().band().height = mm;
}
