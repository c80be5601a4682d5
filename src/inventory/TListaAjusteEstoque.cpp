#include "inventory/TListaAjusteEstoque.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

namespace {

const QString kMoeda = QStringLiteral("#,##0.00");
const char *const kComValor[] = {"t_VlUnit", "t_Total", "d_VlUnit", "d_Total", "s_Total", "s_TotalValor"};
const char *const kOpcao[] = {"s_Devolucao", "s_DevolucaoValor", "s_Saidas", "s_SaidasValor"};

} // namespace

TListaAjusteEstoque::TListaAjusteEstoque(Transaction &trZelva, Transaction &trFatura, TDados *dados)
    : Itens(trZelva), Lotes(trZelva), m_trZelva(trZelva), m_trFatura(trFatura), m_itens(Itens), m_lotes(Lotes),
      m_mobilia(*this, dados)
{
    Itens.setObjectName(QStringLiteral("Itens"));
    Itens.setReadOnly(true);
    Itens.addCalculatedField(QStringLiteral("DESCUSUARIOS"), FieldType::String, 60);
    Itens.addCalculatedField(QStringLiteral("VALORUNITARIO"), FieldType::Numeric);
    Itens.addCalculatedField(QStringLiteral("VALOR"), FieldType::Numeric);
    Itens.onCalcFields.add([this](Dataset &d) {
        d.fieldByName("DESCUSUARIOS")
            .setValue(DescUsuarios(nomeUsuario(d.fieldByName("USER1").value()),
                                   nomeUsuario(d.fieldByName("USER2").value())));
        if (!m_opcoes.comValor)
            return;
        const QString data = d.fieldByName("DATA").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
        Query cmu(m_trZelva);
        cmu.setSql(QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(:PRODUTO, :DATA1, :DATA2, :STOK)"));
        cmu.setParam(QStringLiteral("PRODUTO"), d.fieldByName("CODIGO").value());
        cmu.setParam(QStringLiteral("DATA1"), data);
        cmu.setParam(QStringLiteral("DATA2"), data);
        cmu.setParam(QStringLiteral("STOK"), d.fieldByName("STOK").value());
        const Decimal unitario = Convert::toDecimal(cmu.singleValue());
        d.fieldByName("VALORUNITARIO").setValue(QVariant::fromValue(unitario));
        d.fieldByName("VALOR").setValue(QVariant::fromValue(d.fieldByName("AJUSTE").asDecimal() * unitario));
    });
    Lotes.setObjectName(QStringLiteral("Lotes"));
    Lotes.setReadOnly(true);
    Lotes.setSelectSql(QStringLiteral("SELECT LOTE, VALIDADE, QUANTIDADE2, QUANTIDADE FROM AJUSTELOTEVAL\n"
                                      "WHERE AJUSTEITEM = :SEQUENCIA\n"
                                      "ORDER BY INDICE DESC"));
    Lotes.setMaster(&Itens);
    printIfEmpty = false;

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Ajuste de Produtos"), MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.height = 37;
    titulo.label(QStringLiteral("Estoque:"), {0, 31, 16, 5}).bold();
    titulo.label(QString(), {17, 31, 40, 5}).named(QStringLiteral("w_Estoque")).bold();

    DataBand &itens = detail(&m_itens, 13);
    ReportGroup &porData = itens.addGroup(QStringLiteral("DATA"), 7);
    porData.header().label(QStringLiteral("Data:"), {0, 1.5, 12, 4.5}).bold();
    porData.header().field(QStringLiteral("DATA"), {13, 1.5, 30, 4.5}).format(QStringLiteral("dd/mm/yyyy")).bold();
    ReportGroup &ajuste = itens.addGroup(QStringLiteral("NUMERO"), 12);
    ReportBand &cab = ajuste.header();
    cab.label(QStringLiteral("Código do Ajuste:"), {0, 1, 32, 4}).bold();
    cab.field(QStringLiteral("NUMERO"), {33, 1, 20, 4});
    cab.label(QStringLiteral("Centro de Custo:"), {60, 1, 30, 4}).bold();
    cab.field(QStringLiteral("A_NOME"), {91, 1, 99, 4});
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Cód.Prod"), {0, 6.5, 16, 4}).bold();
    cab.label(QStringLiteral("Descrição"), {17, 6.5, 60, 4}).bold();
    cab.label(QStringLiteral("QTDE"), {78, 6.5, 16, 4}).bold().alignRight();
    cab.label(QStringLiteral("Ajuste"), {95, 6.5, 16, 4}).bold().alignRight();
    cab.label(QStringLiteral("Saldo"), {112, 6.5, 16, 4}).bold().alignRight();
    cab.label(QStringLiteral("Vl Unit"), {129, 6.5, 16, 4}).bold().alignRight().named(QStringLiteral("t_VlUnit"));
    cab.label(QStringLiteral("Total"), {146, 6.5, 18, 4}).bold().alignRight().named(QStringLiteral("t_Total"));

    ReportBand &linha = itens.band();
    linha.field(QStringLiteral("CODIGO"), {0, 0.5, 16, 4});
    linha.field(QStringLiteral("DESCPRODUTO"), {17, 0.5, 60, 4});
    linha.field(QStringLiteral("QUANTIDADE"), {78, 0.5, 16, 4}).format(QStringLiteral("0.####")).alignRight();
    linha.field(QStringLiteral("AJUSTE"), {95, 0.5, 16, 4}).format(QStringLiteral("0.####")).alignRight();
    linha.field(QStringLiteral("SALDO"), {112, 0.5, 16, 4}).format(QStringLiteral("0.####")).alignRight();
    linha.field(QStringLiteral("VALORUNITARIO"), {129, 0.5, 16, 4})
        .format(QStringLiteral("0.000"))
        .alignRight()
        .named(QStringLiteral("d_VlUnit"));
    linha.field(QStringLiteral("VALOR"), {146, 0.5, 18, 4}).format(kMoeda).alignRight().named(QStringLiteral("d_Total"));
    linha.field(QStringLiteral("DESCUSUARIOS"), {165, 0.5, 25, 8}).fontSize(6);
    linha.label(QStringLiteral("Lote"), {20, 8.5, 30, 4}).bold();
    linha.label(QStringLiteral("Validade"), {51, 8.5, 25, 4}).bold();
    linha.label(QStringLiteral("Qtde"), {78, 8.5, 16, 4}).bold().alignRight();
    linha.label(QStringLiteral("Qtd. Ajuste"), {95, 8.5, 18, 4}).bold().alignRight();
    linha.background = m_mobilia.CorZebra();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    DataBand &lotes = itens.addSubDetail(&m_lotes, 4.5);
    lotes.band().field(QStringLiteral("LOTE"), {20, 0.3, 30, 4});
    lotes.band().field(QStringLiteral("VALIDADE"), {51, 0.3, 25, 4}).format(QStringLiteral("dd/mm/yyyy"));
    lotes.band().field(QStringLiteral("QUANTIDADE2"), {78, 0.3, 16, 4}).alignRight();
    lotes.band().field(QStringLiteral("QUANTIDADE"), {95, 0.3, 18, 4}).alignRight();

    ReportBand &resumo = summary(16);
    resumo.line(QLineF(0, 0.5, 190, 0.5));
    resumo.label(QStringLiteral("Total"), {110, 1.5, 30, 4}).bold().alignRight().named(QStringLiteral("s_Total"));
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Total); },
                      {141, 1.5, 23, 4})
        .format(kMoeda)
        .alignRight()
        .bold()
        .named(QStringLiteral("s_TotalValor"));
    resumo.label(QStringLiteral("Devolução:"), {110, 6, 30, 4}).bold().alignRight().named(QStringLiteral("s_Devolucao"));
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Devolucao); },
                      {141, 6, 23, 4})
        .format(kMoeda)
        .alignRight()
        .named(QStringLiteral("s_DevolucaoValor"));
    resumo.label(QStringLiteral("Saidas:"), {110, 10.5, 30, 4}).bold().alignRight().named(QStringLiteral("s_Saidas"));
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Saidas); },
                      {141, 10.5, 23, 4})
        .format(kMoeda)
        .alignRight()
        .named(QStringLiteral("s_SaidasValor"));

    ReportBand &rodape = m_mobilia.Rodape(QStringLiteral("ListaAjusteEstoque"), MobiliaRelatorio::CorRodape::CorRelatorio);
    (void)rodape;
    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) {
        Lotes.close();
        Itens.close();
    };
}

QString TListaAjusteEstoque::DescUsuarios(const QString &nome1, const QString &nome2)
{
    QString texto;
    if (!nome1.isEmpty())
        texto = QStringLiteral("Add: ") + nome1.left(20);
    if (!nome2.isEmpty())
        texto += QStringLiteral("\nMod: ") + nome2.left(20);
    return texto;
}

QString TListaAjusteEstoque::nomeUsuario(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    Query q(m_trFatura);
    q.setSql(QStringLiteral("SELECT A_NOME FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    return q.singleValue().toString().trimmed();
}

void TListaAjusteEstoque::Prepara(const Opcoes &o)
{
    m_opcoes = o;
    Lotes.close();
    Itens.close();
    Itens.setSelectSql(
        QStringLiteral("SELECT AJUSTE.NUMERO, CAST(AJUSTE.DATA AS DATE) AS DATA, AJUSTE.HORA, AJUSTE.CCUSTO, "
                       "CCUSTO.A_NOME, AJUSTE.STOK,\n"
                       "  AJUSTEITEM.CODIGO, PRODUTOS.A_NOME AS DESCPRODUTO, AJUSTEITEM.QUANTIDADE,\n"
                       "  AJUSTEITEM.QUANTIDADE - COALESCE(AJUSTEITEM.SALDO, 0) AS AJUSTE, AJUSTEITEM.SALDO,\n"
                       "  AJUSTE.USER1, AJUSTE.USER2, AJUSTEITEM.SEQUENCIA\n"
                       "FROM AJUSTE\n"
                       "JOIN CCUSTO ON CCUSTO.CCUSTO = AJUSTE.CCUSTO\n"
                       "JOIN AJUSTEITEM ON AJUSTEITEM.NUMERO = AJUSTE.NUMERO\n"
                       "LEFT JOIN PRODUTOS ON PRODUTOS.NUMERO = AJUSTEITEM.CODIGO\n"
                       "WHERE AJUSTE.STOK = :STOK AND AJUSTE.DATA >= :DATA1 AND AJUSTE.DATA < :DATA2")
        + (o.produto ? QStringLiteral(" AND AJUSTEITEM.CODIGO = :CODIGO") : QString())
        + QStringLiteral("\nORDER BY 2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14"));
    Itens.setParam(QStringLiteral("STOK"), o.estoque);
    Itens.setParam(QStringLiteral("DATA1"), o.data1.startOfDay());
    Itens.setParam(QStringLiteral("DATA2"), o.data2.addDays(1).startOfDay());
    if (o.produto)
        Itens.setParam(QStringLiteral("CODIGO"), *o.produto);
    title = QStringLiteral("Ajuste de Produtos");
    if (ReportElement *e = element(QStringLiteral("w_Estoque")))
        e->text = QString::number(o.estoque);
    for (const char *n : kComValor)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = o.comValor;
    for (const char *n : kOpcao)
        if (ReportElement *e = element(QLatin1String(n)))
            e->visible = o.devolucaoSaidas;
}

void TListaAjusteEstoque::somaTotais()
{
    x_Total = x_Devolucao = x_Saidas = Decimal();
    if (!Itens.active())
        Itens.open();
    if (!m_opcoes.comValor)
        return;
    for (Itens.first(); !Itens.eof(); Itens.next()) {
        const Decimal valor = Itens.fieldByName("VALOR").asDecimal();
        x_Total += valor;
        if (Itens.fieldByName("AJUSTE").asDecimal() < Decimal())
            x_Saidas += valor;
        else
            x_Devolucao += valor;
    }
    Itens.first();
}
