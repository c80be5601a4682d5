#include "stockreports/TListagemSaidaDiariaProcedure.h"

#include "data/FieldType.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

const char *const kSelect =
    "select classes.nome, grupo1.a_nome grupo, grupo1.a_grupo XX, grupo2.a_nome subgrupo, balancoccusto.codigomm, "
    "cast(avg(balancoccusto.unitario) as float) unitario, produtos.a_nome produto, produtos.saldoanterior, "
    "produtos.saldoanterior1, produtos.saldoanterior2, produtos.saldoanterior3, produtos.psaldoant, "
    "produtos.codpublico, cast(sum(balancoccusto.saida) as float) saida, cast(sum(balancoccusto.devolucao) as float) "
    "devolucao ";

// "0.0": one decimal, decimal comma, no thousands separator.
QString umDecimal(const Decimal &d)
{
    return d.toString(1).replace(u'.', u',');
}

} // namespace

TListagemSaidaDiariaProcedure::TListagemSaidaDiariaProcedure(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), CMU(trZelva),
      m_linhas({QStringLiteral("NOME"), QStringLiteral("CODIGOMM"), QStringLiteral("CODPUBLICO"),
                QStringLiteral("PRODUTO"), QStringLiteral("SAIDA"), QStringLiteral("DEVOLUCAO"),
                QStringLiteral("CONSQTDE"), QStringLiteral("SALDOATUAL")}),
      m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QStringLiteral("\n"
                                         "inner join ccusto on (ccusto.ccusto = balancoccusto.ccusto)\n"
                                         "inner join produtos on (produtos.numero = balancoccusto.codigomm)\n"
                                         "inner join classes on (classes.classe = produtos.tipo)\n"
                                         "left join grupo1 on grupo1.a_grupo = produtos.grupo\n"
                                         "left join grupo2 on (grupo1.a_grupo = grupo2.a_vinculo and "
                                         "grupo2.codigoant = produtos.subgrupo)\n"
                                         "\n\n"));
    Linhas(false);
    CMU.setSql(QStringLiteral("select saldo2 from PRODUTOCMU(:produto, :data1, :data2, :stok )"));

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Movimento Diário do Estoque"));
    const double y = titulo.height;
    titulo.height = y + 11;
    m_mobilia.LinhaIntervalo(titulo, y, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    m_mobilia.LinhaIntervalo(titulo, y + 5, QStringLiteral("Grupo:"), QStringLiteral("x_Grupo1"),
                             QStringLiteral("x_Grupo2"));
    titulo.label(QStringLiteral("Estoque:"), {130, y, 18, 4.5}).bold();
    titulo.label(QString(), {149, y, 30, 4.5}).named(QStringLiteral("w_Stok"));

    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Codigo"), {0, 1, 14, 4}).bold();
    cab.label(QStringLiteral("Publico"), {15, 1, 18, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {34, 1, 76, 4}).bold();
    cab.label(QStringLiteral("Saidas"), {111, 1, 18, 4}).bold().alignRight();
    cab.label(QStringLiteral("Devolução"), {130, 1, 18, 4}).bold().alignRight();
    cab.label(QStringLiteral("Consumo"), {149, 1, 18, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saldo"), {168, 1, 22, 4}).bold().alignRight();

    DataBand &detalhe = detail(&m_linhas, 4.5);
    QRGroup2 = &detalhe.addGroup(QStringLiteral("NOME"), 6);
    QRGroup2->name = QStringLiteral("QRGroup2");
    QRGroup2->header().label(QStringLiteral("Classe:"), {0, 1, 16, 4.5}).bold();
    QRGroup2->header().field(QStringLiteral("NOME"), {17, 1, 160, 4.5}).bold();
    ReportBand &linha = detalhe.band();
    linha.field(QStringLiteral("CODIGOMM"), {0, 0.25, 14, 4});
    linha.field(QStringLiteral("CODPUBLICO"), {15, 0.25, 18, 4});
    linha.field(QStringLiteral("PRODUTO"), {34, 0.25, 76, 4});
    linha.field(QStringLiteral("SAIDA"), {111, 0.25, 18, 4}).alignRight();
    linha.field(QStringLiteral("DEVOLUCAO"), {130, 0.25, 18, 4}).alignRight();
    linha.field(QStringLiteral("CONSQTDE"), {149, 0.25, 18, 4}).alignRight();
    linha.field(QStringLiteral("SALDOATUAL"), {168, 0.25, 22, 4}).alignRight();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha);

    m_mobilia.Rodape(QStringLiteral("ListagemSaidaDiariaProcedure"), MobiliaRelatorio::CorRodape::CorRelatorio);
    beforePrint = [this](Report &) {
        m_mobilia.TituloPeriodo(QStringLiteral("Movimento Diário do Estoque"), w_DataInicial, w_DataFinal);
        title = MobiliaRelatorio::TituloPadrao;
        const std::pair<const char *, QString *> rotulos[] = {{"x_Classe1", &x_Classe1}, {"x_Classe2", &x_Classe2},
                                                              {"x_Grupo1", &x_Grupo1},   {"x_Grupo2", &x_Grupo2},
                                                              {"w_Stok", &w_Stok}};
        for (const auto &[nome, texto] : rotulos)
            if (ReportElement *e = element(QString::fromLatin1(nome)))
                e->text = *texto;
        Calcula();
    };
}

void TListagemSaidaDiariaProcedure::Linhas(bool transferencia)
{
    Produtos.close();
    QStringList &sql = Produtos.selectSql();
    while (sql.size() < 9)
        sql << QString();
    sql[0] = QString::fromUtf8(kSelect)
             + (transferencia ? QStringLiteral("from balancoccustoCOMTR(:data1,:data2,:custo1,:custo2,:tipo1,:tipo2,:stok, "
                                               ":classeabc ) balancoccusto ")
                              : QStringLiteral("from balancoccusto(:data1,:data2,:custo1,:custo2,:tipo1,:tipo2, :stok, "
                                               ":classeabc ) balancoccusto "));
    sql[7] = QStringLiteral("group by classes.nome, grupo1.a_grupo,grupo1.a_nome, grupo2.a_nome, balancoccusto.codigomm, "
                            "produtos.a_nome, produtos.saldoanterior, produtos.saldoanterior1, produtos.saldoanterior2, "
                            "produtos.saldoanterior3, produtos.psaldoant, produtos.codpublico");
    sql[8] = QStringLiteral("order by classes.nome, produtos.a_nome");
}

void TListagemSaidaDiariaProcedure::Calcula()
{
    m_linhas.clear();
    // one class alone needs no header
    QRGroup2->enabled = Produtos.paramByName(QStringLiteral("tipo1")).value().toInt()
                        != Produtos.paramByName(QStringLiteral("tipo2")).value().toInt();
    const QString data1 = w_DataInicial.toString(QStringLiteral("dd/MM/yyyy"));
    const QString data2 = w_DataFinal.toString(QStringLiteral("dd/MM/yyyy"));
    const QVariant stok = Produtos.paramByName(QStringLiteral("stok")).value();
    Produtos.close();
    Produtos.open();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int produto = Produtos.fieldByName("CODIGOMM").asInteger();
        CMU.setParam(QStringLiteral("produto"), produto);
        CMU.setParam(QStringLiteral("data1"), data1);
        CMU.setParam(QStringLiteral("data2"), data2);
        CMU.setParam(QStringLiteral("stok"), stok);
        CMU.open();
        const QVariant saldo = CMU.eof() ? QVariant() : CMU.value(0);
        CMU.close();
        const Decimal saida = Convert::toDecimal(Produtos.fieldByName("SAIDA").value());
        const Decimal devolucao = Convert::toDecimal(Produtos.fieldByName("DEVOLUCAO").value());
        m_linhas.addRow({Produtos.fieldByName("NOME").asString(), produto,
                         Produtos.fieldByName("CODPUBLICO").asString(),
                         Produtos.fieldByName("PRODUTO").asString().trimmed(),
                         umDecimal(saida), umDecimal(devolucao), umDecimal(saida - devolucao),
                         saldo.isNull() ? QString() : Convert::toDecimal(saldo).toBrString(2)});
    }
    Produtos.close();
}
