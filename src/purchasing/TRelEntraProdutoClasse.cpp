#include "purchasing/TRelEntraProdutoClasse.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"

#include <vector>

namespace {

enum Coluna { CLASSE, NOME, DATA, NUMERO, A_NOME, NUMERONF, QUANTIDADE, UNITARIO, VALOR, SUBTOTAL };

QRectF r(double x, double y, double w, double h = 4)
{
    return {x, y, w, h};
}

using CabecalhoEntradas::Reais;

} // namespace

const QStringList TRelEntraProdutoClasse::DadosSQLPadrao{
    QStringLiteral("select entra2.entrada, entra2.numero, entra2.unitario, entra1.data, entra1.numeronf, "
                   "produtos.a_nome, classes.classe, classes.nome, ENTRA2.QUANTIDADE*ENTRA2.FATOR QUANTIDADE FROM ENTRA2"),
    QStringLiteral("left join ENTRA1 ON ENTRA1.NUMERO = ENTRADA"),
    QStringLiteral("left join produtos on entra2.numero = produtos.numero"),
    QStringLiteral("left join classes on produtos.tipo = classes.classe"),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY classes.classe"),
};

TRelEntraProdutoClasse::TRelEntraProdutoClasse(Transaction &tr, TDados *dados)
    : DadosSQL(DadosSQLPadrao), m_tr(tr),
      m_linhas({QStringLiteral("CLASSE"), QStringLiteral("NOME"), QStringLiteral("DATA"), QStringLiteral("NUMERO"),
                QStringLiteral("A_NOME"), QStringLiteral("NUMERONF"), QStringLiteral("QUANTIDADE"),
                QStringLiteral("UNITARIO"), QStringLiteral("VALOR"), QStringLiteral("SUBTOTAL")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Relação de Compras por Classificação");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    ReportBand &topo = pageHeader();
    const double y = CabecalhoEntradas::Monta(m_mobilia, topo, title) - 5;
    topo.height = y + 5;
    topo.label(QStringLiteral("ESTOQUE:"), r(140, y, 18)).bold();
    topo.expression([this](const PrintContext &) { return w_stok; }, r(158, y, largura - 158)).named(QStringLiteral("w_stok"));

    // the headings name the columns the lines print: date, product number and name first
    ReportBand &cab = titleBand(6);
    cab.name = QStringLiteral("Titulo1");
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Data"), r(0, 1, 16)).bold();
    cab.label(QStringLiteral("Número"), r(17, 1, 16)).bold();
    cab.label(QStringLiteral("Produto"), r(34, 1, 62)).bold();
    cab.label(QStringLiteral("Documento"), r(97, 1, 22)).bold();
    cab.label(QStringLiteral("Quant."), r(120, 1, 18)).bold().alignRight();
    cab.label(QStringLiteral("Unitário"), r(139, 1, 24)).bold().alignRight();
    cab.label(QStringLiteral("Valor"), r(164, 1, largura - 164)).bold().alignRight();

    DataBand &dados_ = detail(&m_linhas, 5);
    ReportGroup &classe = dados_.addGroup(QStringLiteral("CLASSE"), 6.5);
    classe.name = QStringLiteral("GrupoClasse");
    classe.header().label(QStringLiteral("Classe:"), r(0, 1.5, 14)).bold();
    classe.header().field(QStringLiteral("CLASSE"), r(15, 1.5, 16)).bold().named(QStringLiteral("CLASSE"));
    classe.header().field(QStringLiteral("NOME"), r(32, 1.5, 150)).bold().named(QStringLiteral("NOME"));

    ReportBand &linha = dados_.band();
    linha.name = QStringLiteral("Detalhe");
    linha.expression([](const PrintContext &c) { return Convert::toDate(c.value(QStringLiteral("DATA"))).toString(QStringLiteral("dd/MM/yy")); },
                     r(0, 0.5, 16))
        .named(QStringLiteral("DATA"));
    linha.field(QStringLiteral("NUMERO"), r(17, 0.5, 16)).named(QStringLiteral("NUMERO"));
    linha.field(QStringLiteral("A_NOME"), r(34, 0.5, 62)).named(QStringLiteral("A_NOME"));
    linha.field(QStringLiteral("NUMERONF"), r(97, 0.5, 22)).named(QStringLiteral("NUMERONF"));
    linha.field(QStringLiteral("QUANTIDADE"), r(120, 0.5, 18)).format(QStringLiteral("#,##0.##")).alignRight().named(QStringLiteral("QUANTIDADE"));
    linha.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("UNITARIO"))); }, r(139, 0.5, 24))
        .alignRight()
        .named(QStringLiteral("UNITARIO"));
    linha.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("VALOR"))); }, r(164, 0.5, largura - 164))
        .alignRight()
        .named(QStringLiteral("w_Valor"));
    linha.beforePrint = [this](ReportBand &, bool &imprime) { imprime = !SomenteTotal; };

    ReportBand &rodape = classe.footer(6.5);
    rodape.name = QStringLiteral("SumarioDia");
    rodape.line(QLineF(120, 0.5, largura, 0.5));
    rodape.label(QStringLiteral("Sub-Total:"), r(130, 1.5, 20)).bold();
    rodape.expression([](const PrintContext &c) { return Convert::toDecimal(c.value(QStringLiteral("SUBTOTAL"))).toBrString(2); },
                      r(150, 1.5, largura - 150))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalDia"));

    ReportBand &fim = summary(7);
    fim.name = QStringLiteral("SumarioTotal");
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("Total do Relatório:"), r(120, 1.5, 38)).bold();
    fim.expression([this](const PrintContext &) { return Total.toBrString(2); }, r(158, 1.5, largura - 158))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_Total"));

    m_mobilia.Rodape(QStringLiteral("RelEntraProdutoClasse"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        CabecalhoEntradas::Periodo(*this, w_DataInicial, w_DataFinal);
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TRelEntraProdutoClasse::leLinhas()
{
    m_linhas.clear();
    Total = Decimal();
    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    Field &fClasse = q.fieldByName(QStringLiteral("CLASSE"));
    Field &fNome = q.fieldByName(QStringLiteral("NOME"));
    Field &fData = q.fieldByName(QStringLiteral("DATA"));
    Field &fNumero = q.fieldByName(QStringLiteral("NUMERO"));
    Field &fProduto = q.fieldByName(QStringLiteral("A_NOME"));
    Field &fNf = q.fieldByName(QStringLiteral("NUMERONF"));
    Field &fQuant = q.fieldByName(QStringLiteral("QUANTIDADE"));
    Field &fUnit = q.fieldByName(QStringLiteral("UNITARIO"));

    std::vector<QVariantList> grupo;
    QVariant classeAtual;
    Decimal valor;
    const auto fecha = [&] {
        for (QVariantList &l : grupo) {
            l[SUBTOTAL] = QVariant::fromValue(valor);
            m_linhas.addRow(l);
        }
        grupo.clear();
        Total += valor;
        valor = Decimal();
    };
    for (; !q.eof(); q.next()) {
        const QVariant classe = fClasse.value();
        if (!grupo.empty() && classe != classeAtual)
            fecha();
        classeAtual = classe;
        const Decimal qt = fQuant.asDecimal(), u = fUnit.asDecimal();
        const Decimal v = qt * u;
        valor += v;
        grupo.push_back({classe, fNome.asString().trimmed(), fData.value(), fNumero.value(), fProduto.asString().trimmed(),
                         fNf.asString().trimmed(), QVariant::fromValue(qt), QVariant::fromValue(u), QVariant::fromValue(v),
                         QVariant()});
    }
    if (!grupo.empty())
        fecha();
}
