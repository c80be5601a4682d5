#include "purchasing/TRelEntraFornec.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"

#include <vector>

namespace {

enum Coluna {
    CLIFOR, NOME, ENTRADA, DATA, DATAENTR, CCNOME, TIPOENTRADA, NUMERONF, EMPENHO, LIQUIDO, TEMITEM, PRODUTO, A_NOME,
    QUANTIDADE, W_UNITARIO, W_TOTALITEM, SUBTOTAL
};

// Product names are the longest text of an item line: the figures keep to the right so the
// name has room to print whole.
constexpr double ColQtde = 132, ColUnitario = 147, ColTotal = 168;

QRectF r(double x, double y, double w, double h = 4)
{
    return {x, y, w, h};
}

QString reais(const Decimal &d)
{
    return CabecalhoEntradas::Reais(QVariant::fromValue(d));
}

QString dataCurta(const QVariant &v)
{
    const QDate d = Convert::toDate(v);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

} // namespace

const QStringList TRelEntraFornec::DadosSQLPadrao{
    QStringLiteral("SELECT Cadastro.NOME, Cadastro.FORNECEDOR, Entra1.NUMERONF, Entra1.EMPENHO, Entra1.TIPOENTRADA, "
                   "Entra1.CLIFOR,"),
    QStringLiteral("Entra1.DATA, Entra1.LIQUIDO, Entra1.NUMERO, Entra1.CCUSTO, CCusto.CCUSTO, CCusto.A_NOME, "
                   "Entra1.DATAENTR"),
    QStringLiteral("FROM ENTRA1 Entra1"),
    QStringLiteral("INNER JOIN CADASTRO Cadastro ON (Entra1.CLIFOR = Cadastro.FORNECEDOR)"),
    QStringLiteral("INNER JOIN CCUSTO CCusto ON ( Entra1.CCUSTO = CCusto.CCUSTO)"),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY cadastro.nome, Entra1.CLIFOR, Entra1.DATA"),
    QStringLiteral("ASC"),
};

QString TRelEntraFornec::RotuloEstoque(Transaction &tr, int estoque)
{
    Query q(tr);
    q.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME\nFROM ESTOQUE \nWHERE (ATIVO <> 'N') and Estoque =:Estoque\n"
                            "ORDER BY ESTOQUE\nASC"));
    q.setParam(QStringLiteral("Estoque"), estoque);
    q.open();
    const QString nome = q.eof() ? QString() : q.fieldByName(QStringLiteral("A_NOME")).asString().trimmed();
    return QStringLiteral("Estoque: ") + QString::number(estoque) + u' ' + nome;
}

TRelEntraFornec::TRelEntraFornec(Transaction &tr, TDados *dados)
    : DadosSQL(DadosSQLPadrao), m_tr(tr),
      m_linhas({QStringLiteral("CLIFOR"), QStringLiteral("NOME"), QStringLiteral("ENTRADA"), QStringLiteral("DATA"),
                QStringLiteral("DATAENTR"), QStringLiteral("CCNOME"), QStringLiteral("TIPOENTRADA"),
                QStringLiteral("NUMERONF"), QStringLiteral("EMPENHO"), QStringLiteral("LIQUIDO"), QStringLiteral("TEMITEM"),
                QStringLiteral("PRODUTO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"),
                QStringLiteral("W_UNITARIO"), QStringLiteral("W_TOTALITEM"), QStringLiteral("SUBTOTAL")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Relação de Compras por Fornecedor");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    ReportBand &topo = pageHeader();
    const double y = CabecalhoEntradas::Monta(m_mobilia, topo, title) - 5;
    topo.height = y + 10;
    topo.expression([this](const PrintContext &) { return m_estoque; }, r(0, y + 5, 90)).named(QStringLiteral("QREstoque"));
    topo.expression([this](const PrintContext &) { return QRLabel23; }, r(90, y + 5, largura - 90))
        .alignRight()
        .named(QStringLiteral("QRLabel23"));

    struct Col {
        const char *titulo;
        double x, w;
        bool direita;
    };
    const Col titulos[] = {{"Número", 0, 16, false},      {"Entrada em", 17, 18, false}, {"Data NF", 36, 16, false},
                           {"Centro Centro", 53, 52, false}, {"TP", 106, 6, false},      {"Doc/NF", 113, 22, false},
                           {"Empenho", 136, 20, false},     {"Valor", 157, largura - 157, true}};
    ReportBand &cab = columnHeader(6);
    cab.name = QStringLiteral("ChildBand1");
    m_mobilia.ColoreComCorRelatorio(cab);
    for (const Col &c : titulos) {
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), r(c.x, 1, c.w));
        e.bold();
        if (c.direita)
            e.alignRight();
    }

    DataBand &dados_ = detail(&m_linhas, 5);
    ReportGroup &fornecedor = dados_.addGroup(QStringLiteral("CLIFOR"), 6.5);
    fornecedor.name = QStringLiteral("GrupoFornecedor");
    fornecedor.header().label(QStringLiteral("Fornecedor"), r(0, 1.5, 22)).bold();
    fornecedor.header().field(QStringLiteral("CLIFOR"), r(23, 1.5, 16)).bold().named(QStringLiteral("CLIFOR"));
    fornecedor.header().field(QStringLiteral("NOME"), r(40, 1.5, 140)).bold().named(QStringLiteral("NOME"));

    // the entry line, then (unless "Somente Total") its item headings
    ReportGroup &entrada = dados_.addGroup(QStringLiteral("ENTRADA"), 5.5);
    entrada.name = QStringLiteral("Detalhe");
    ReportBand &e = entrada.header();
    e.field(QStringLiteral("ENTRADA"), r(0, 0.7, 16)).named(QStringLiteral("NUMERO"));
    e.expression([](const PrintContext &c) { return dataCurta(c.value(QStringLiteral("DATA"))); }, r(17, 0.7, 18))
        .named(QStringLiteral("DATA"));
    e.expression([](const PrintContext &c) { return dataCurta(c.value(QStringLiteral("DATAENTR"))); }, r(36, 0.7, 16))
        .named(QStringLiteral("DATAENTR"));
    e.field(QStringLiteral("CCNOME"), r(53, 0.7, 52)).named(QStringLiteral("A_NOME"));
    e.field(QStringLiteral("TIPOENTRADA"), r(106, 0.7, 6)).named(QStringLiteral("TIPOENTRADA"));
    e.field(QStringLiteral("NUMERONF"), r(113, 0.7, 22)).named(QStringLiteral("NUMERONF"));
    e.field(QStringLiteral("EMPENHO"), r(136, 0.7, 20)).named(QStringLiteral("EMPENHO"));
    e.field(QStringLiteral("LIQUIDO"), r(157, 0.7, largura - 157)).format(QStringLiteral("#,##0.00")).alignRight().named(QStringLiteral("LIQUIDO"));

    ReportGroup &titulosItens = dados_.addGroup(QStringLiteral("ENTRADA"), 5);
    titulosItens.name = QStringLiteral("ChildBand2");
    ReportBand &ti = titulosItens.header();
    ti.label(QStringLiteral("Produto"), r(20, 0.5, 20)).italic();
    ti.label(QStringLiteral("Qtde"), r(ColQtde, 0.5, 14)).italic().alignRight();
    ti.label(QStringLiteral("Unitário"), r(ColUnitario, 0.5, 20)).italic().alignRight();
    ti.label(QStringLiteral("Total"), r(ColTotal, 0.5, largura - ColTotal)).italic().alignRight();

    ReportBand &item = dados_.band();
    item.name = QStringLiteral("QRSubDetail1");
    item.height = 4.5;
    item.field(QStringLiteral("PRODUTO"), r(20, 0.25, 16)).named(QStringLiteral("PRODUTO"));
    item.field(QStringLiteral("A_NOME"), r(37, 0.25, ColQtde - 38)).named(QStringLiteral("ITEM"));
    item.field(QStringLiteral("QUANTIDADE"), r(ColQtde, 0.25, 14)).format(QStringLiteral("#,##0.##")).alignRight().named(QStringLiteral("QUANTIDADE"));
    item.field(QStringLiteral("W_UNITARIO"), r(ColUnitario, 0.25, 20)).alignRight().named(QStringLiteral("w_Unitario"));
    item.field(QStringLiteral("W_TOTALITEM"), r(ColTotal, 0.25, largura - ColTotal)).alignRight().named(QStringLiteral("w_TotalItem"));
    item.beforePrint = [this](ReportBand &, bool &imprime) {
        imprime = !SomenteTotal && m_linhas.value(TEMITEM).toBool();
    };

    ReportBand &rodape = fornecedor.footer(6.5);
    rodape.name = QStringLiteral("SumarioDia");
    rodape.line(QLineF(120, 0.5, largura, 0.5)).named(QStringLiteral("QRShape1"));
    rodape.field(QStringLiteral("CLIFOR"), r(0, 1.5, 16)).bold().named(QStringLiteral("QRDBText9"));
    rodape.field(QStringLiteral("NOME"), r(17, 1.5, 120)).bold().named(QStringLiteral("QRDBText10"));
    rodape.label(QStringLiteral("Sub-Total:"), r(120, 1.5, 30)).bold().named(QStringLiteral("QRLabel17"));
    rodape.expression([](const PrintContext &c) { return reais(Convert::toDecimal(c.value(QStringLiteral("SUBTOTAL")))); },
                      r(150, 1.5, largura - 150))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalDia"));
    rodape.beforePrint = [this](ReportBand &b, bool &) {
        for (const char *n : {"QRDBText9", "QRDBText10"})
            b.element(QLatin1String(n))->visible = SomenteTotal;
        for (const char *n : {"QRLabel17", "QRShape1"})
            b.element(QLatin1String(n))->visible = !SomenteTotal;
    };

    ReportBand &fim = summary(13);
    fim.name = QStringLiteral("SumarioTotal");
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("* Em caso de emprestimos sem valor o mesmo ira atribuir o custa da ultima compra. Por "
                             "este motivo o relatório pode não ter valores totais iguais a outros relatórios"),
              {0, 1.5, 120, 8})
        .fontSize(7)
        .wrap(false);
    fim.label(QStringLiteral("Total do Relatório:"), r(122, 1.5, 38)).bold();
    fim.expression([this](const PrintContext &) { return reais(Total); }, r(150, 1.5, largura - 150))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_Total"));

    m_mobilia.Rodape(QStringLiteral("RelEntraFornec"), MobiliaRelatorio::CorRodape::Prata);

    beforePrint = [this, cab = &cab, titulosItens = &titulosItens](Report &) {
        CabecalhoEntradas::Periodo(*this, w_DataInicial, w_DataFinal);
        cab->visible = !SomenteTotal;
        titulosItens->enabled = !SomenteTotal;
        m_estoque = RotuloEstoque(m_tr, Estoque);
        leLinhas();
    };
    afterPrint = [this](Report &) {
        m_linhas.clear();
        m_precos.clear();
    };
}

Decimal TRelEntraFornec::ultimoPreco(const QVariant &produto)
{
    if (produto.isNull())
        return {};
    const qlonglong numero = produto.toLongLong();
    const auto achado = m_precos.constFind(numero);
    if (achado != m_precos.cend())
        return *achado;
    Query preco(m_tr);
    preco.setSql(QStringLiteral("SELECT FIRST 1 Entra2.unitario as preco \nFROM entra2\n"
                                "inner join entra1 on (entra2.entrada = entra1.numero)\n"
                                "where entra1.tipoentrada= '1' and entra2.numero = :NUMERO AND ENTRA2.UNITARIO>0 \n"
                                "ORDER BY Entra1.dATAENTR DESC"));
    preco.setParam(QStringLiteral("NUMERO"), numero);
    preco.open();
    const Decimal p = preco.eof() ? Decimal() : preco.field(0).asDecimal();
    m_precos.insert(numero, p);
    return p;
}

void TRelEntraFornec::leLinhas()
{
    m_linhas.clear();
    m_precos.clear();
    Total = Decimal();

    // the product lines of the same entries: one query under the entries' joins and filter
    struct Item {
        QVariant produto, nome;
        Decimal quantidade, unitario, liquido;
    };
    QHash<qlonglong, std::vector<Item>> itens;
    {
        QStringList sql{QStringLiteral("SELECT Entra2.ENTRADA, Entra2.QUANTIDADE*Entra2.FATOR QUANTIDADE, "
                                       "Entra2.UNITARIO, Entra2.LIQUIDO, Produtos.NUMERO, Produtos.A_NOME"),
                        QStringLiteral("FROM ENTRA2 Entra2"),
                        QStringLiteral("INNER JOIN ENTRA1 Entra1 ON (Entra1.NUMERO = Entra2.ENTRADA)"),
                        DadosSQL.value(3), DadosSQL.value(4),
                        QStringLiteral("left JOIN PRODUTOS Produtos  ON  (Entra2.NUMERO = Produtos.NUMERO) ")};
        for (int i = PrimeiraLinhaFiltro; i <= UltimaLinhaFiltro; ++i)
            sql << DadosSQL.value(i);
        sql << QStringLiteral("ORDER BY Entra2.ENTRADA, ENTRA2.NUMERO");
        Query q(m_tr);
        q.setSql(sql.join(u'\n'));
        q.open();
        Field &entrada = q.field(0), &quantidade = q.field(1), &unitario = q.field(2), &liquido = q.field(3),
              &produto = q.field(4), &nome = q.field(5);
        for (; !q.eof(); q.next())
            itens[entrada.value().toLongLong()].push_back(
                {produto.value(), nome.asString().trimmed(), quantidade.asDecimal(), unitario.asDecimal(), liquido.asDecimal()});
    }

    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    Field &fNome = q.fieldByName(QStringLiteral("NOME"));
    Field &fClifor = q.fieldByName(QStringLiteral("CLIFOR"));
    Field &fNumero = q.fieldByName(QStringLiteral("NUMERO"));
    Field &fData = q.fieldByName(QStringLiteral("DATA"));
    Field &fDataEntr = q.fieldByName(QStringLiteral("DATAENTR"));
    Field &fCusto = q.fieldByName(QStringLiteral("A_NOME"));
    Field &fTipo = q.fieldByName(QStringLiteral("TIPOENTRADA"));
    Field &fNf = q.fieldByName(QStringLiteral("NUMERONF"));
    Field &fEmpenho = q.fieldByName(QStringLiteral("EMPENHO"));
    Field &fLiquido = q.fieldByName(QStringLiteral("LIQUIDO"));

    // the supplier's sub-total goes on each of its rows; the footer prints it from the last
    std::vector<QVariantList> grupo;
    QVariant fornecedorAtual;
    Decimal subTotal;
    const auto fecha = [&] {
        for (QVariantList &linha : grupo) {
            linha[SUBTOTAL] = QVariant::fromValue(subTotal);
            m_linhas.addRow(linha);
        }
        grupo.clear();
        Total += subTotal;
        subTotal = Decimal();
    };
    for (; !q.eof(); q.next()) {
        const QVariant clifor = fClifor.value();
        if (!grupo.empty() && clifor != fornecedorAtual)
            fecha();
        fornecedorAtual = clifor;
        const QVariantList entrada{clifor,
                                   fNome.asString().trimmed(),
                                   fNumero.value(),
                                   fData.value(),
                                   fDataEntr.value(),
                                   fCusto.asString().trimmed(),
                                   fTipo.asString(),
                                   fNf.asString().trimmed(),
                                   fEmpenho.asString().trimmed(),
                                   QVariant::fromValue(fLiquido.asDecimal()),
                                   false,
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant(),
                                   QVariant()};
        const auto achados = itens.constFind(fNumero.value().toLongLong());
        if (achados == itens.cend() || achados->empty()) {
            grupo.push_back(entrada);
            continue;
        }
        for (const Item &i : *achados) {
            QVariantList linha = entrada;
            linha[TEMITEM] = true;
            linha[PRODUTO] = i.produto;
            linha[A_NOME] = i.nome;
            linha[QUANTIDADE] = QVariant::fromValue(i.quantidade);
            if (i.unitario <= Decimal()) {
                const Decimal p = ultimoPreco(i.produto);
                const Decimal valor = p * i.quantidade;
                linha[W_UNITARIO] = reais(p);
                linha[W_TOTALITEM] = valor.toBrString(2) + u'*';
                subTotal += valor;
            } else {
                linha[W_UNITARIO] = reais(i.unitario);
                linha[W_TOTALITEM] = reais(i.liquido);
                subTotal += i.liquido;
            }
            grupo.push_back(std::move(linha));
        }
    }
    if (!grupo.empty())
        fecha();
}
