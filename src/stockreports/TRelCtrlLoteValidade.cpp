#include "stockreports/TRelCtrlLoteValidade.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

QString n(const char *nome) { return QString::fromLatin1(nome); }

const char *const Colunas[] = {"CODPRODUTO", "A_NOME", "LOTE",     "VALIDADE", "QTDE",     "SAIDAS",  "AJUSTE",
                               "SALDO",      "IMPRIME", "TOTQTDE", "TOTSAIDAS", "TOTAJUSTE", "TOTSALDO", "IMPRIMETOTAL"};

double numero(const QVariant &v) { return v.isNull() ? 0.0 : Convert::toDecimal(v).toDouble(); }

} // namespace

const QStringList TRelCtrlLoteValidade::LinhasProdutos{
    n("SELECT produtos.numero codProduto, produtos.a_nome, entra2.lote , entra2.validade, "
      "sum((entra2.quantidade * entra2.fator)) AS QTDE FROM Entra1"),
    n("INNER JOIN entra2 ON (entra1.numero=entra2.entrada)"),
    n("INNER JOIN produtos ON (entra2.numero=produtos.numero)"),
    QString(),
    n("GROUP BY 1, 2, 3, 4"),
    n("ORDER BY produtos.a_nome")};

QString TRelCtrlLoteValidade::FiltroProdutos(const QDate &inicio, const QDate &fim, const QString &condicoes)
{
    const QString f = n("MM/dd/yyyy");
    return n("WHERE entra2.validade between '") + inicio.toString(f) + n("' and '") + fim.toString(f) + n("'")
           + condicoes;
}

TRelCtrlLoteValidade::TRelCtrlLoteValidade(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_mobilia(*this, dados)
{
    for (const char *c : Colunas)
        m_linhas.addColumn(n(c));
    Produtos.setObjectName(n("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = LinhasProdutos;
    printIfEmpty = false;

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    ReportBand &cab = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    const struct {
        const char *titulo, *campo, *total;
        double x, w;
    } colunas[] = {{"Lote", "LOTE", nullptr, 10, 40},          {"Validade", "VALIDADE", nullptr, 50, 24},
                   {"Entrada", "QTDE", "TOTQTDE", 74, 26},     {"Saidas", "SAIDAS", "TOTSAIDAS", 100, 26},
                   {"Ajuste", "AJUSTE", "TOTAJUSTE", 126, 26}, {"Saldo no Lote", "SALDO", "TOTSALDO", 152, 30}};
    for (const auto &c : colunas) {
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), {c.x, 1, c.w, 4}).bold();
        if (c.total)
            e.alignRight();
    }

    DataBand &corpo = detail(&m_linhas, 4);
    ReportGroup &produto = corpo.addGroup(n("CODPRODUTO"), 8);
    produto.name = n("QRGroup1");
    ReportBand &cabProduto = produto.header();
    cabProduto.line(QLineF(0, 0.5, 190, 0.5));
    cabProduto.label(n("Cod. Prod.:"), {0, 2, 18, 4}).bold();
    cabProduto.field(n("CODPRODUTO"), {18, 2, 16, 4}).bold();
    cabProduto.label(n("Produto:"), {36, 2, 14, 4}).bold();
    cabProduto.field(n("A_NOME"), {50, 2, 140, 4}).bold();
    cabProduto.line(QLineF(0, 7, 190, 7));

    ReportBand &linha = corpo.band();
    ReportBand &total = produto.footer(5);
    total.label(n("Total"), {10, 0.5, 40, 4}).bold();
    for (const auto &c : colunas) {
        ReportElement &e = linha.field(n(c.campo), {c.x, 0, c.w, 4});
        if (QByteArray(c.campo) == "VALIDADE")
            e.format(n("dd/mm/yyyy"));
        else if (c.total)
            e.format(n("#,##0")).alignRight();
        if (c.total)
            total.field(n(c.total), {c.x, 0.5, c.w, 4}).format(n("#,##0")).alignRight().bold();
    }
    // the footer prints when the rows have moved on: the product's flag is kept from its rows
    auto imprimeTotal = std::make_shared<bool>(true);
    linha.beforePrint = [this, imprimeTotal](ReportBand &, bool &imprime) {
        *imprimeTotal = m_linhas.value(n("IMPRIMETOTAL")).toBool();
        imprime = m_linhas.value(n("IMPRIME")).toBool();
    };
    total.beforePrint = [imprimeTotal](ReportBand &, bool &imprime) { imprime = *imprimeTotal; };
    m_mobilia.Rodape(n("RelCtrlLoteValidade"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        if (!Produtos.active())
            Produtos.open();
        m_linhas.clear();
        struct Linha {
            QVariantList valores;
            double qtde, saidas, ajuste, saldo;
        };
        std::vector<Linha> grupo;
        const auto fechaGrupo = [&] {
            double tq = 0, ts = 0, ta = 0, tl = 0;
            for (const Linha &l : grupo) {
                tq += l.qtde;
                ts += l.saidas;
                ta += l.ajuste;
                tl += l.saldo;
            }
            // the total hides when its balance would print as "0"
            const bool imprimeTotal = !SomenteComSaldo || std::lround(tl) != 0;
            for (const Linha &l : grupo) {
                QVariantList v = l.valores;
                v << (!SomenteComSaldo || l.saldo != 0) << tq << ts << ta << tl << imprimeTotal;
                m_linhas.addRow(v);
            }
            grupo.clear();
        };
        QVariant anterior;
        for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
            const QVariant codigo = Produtos.fieldByName(n("CODPRODUTO")).value();
            if (!grupo.empty() && codigo != anterior)
                fechaGrupo();
            anterior = codigo;
            const int produto = codigo.toInt();
            const QString lote = Produtos.fieldByName(n("LOTE")).asString();
            Linha l;
            l.qtde = numero(Produtos.fieldByName(n("QTDE")).value());
            l.saidas = saidas(produto, lote);
            l.saldo = saldoLote(produto, lote);
            l.ajuste = ajuste(produto, lote);
            l.valores = {codigo, Produtos.fieldByName(n("A_NOME")).value(), lote,
                         Produtos.fieldByName(n("VALIDADE")).value(), l.qtde, l.saidas, l.ajuste, l.saldo};
            grupo.push_back(l);
        }
        if (!grupo.empty())
            fechaGrupo();
    };
    afterPrint = [this](Report &) { Produtos.close(); };
}

TRelCtrlLoteValidade::~TRelCtrlLoteValidade() = default;

double TRelCtrlLoteValidade::saidas(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    q.setSql(n("select SUM(SAIDA2.QUANTIDADE ) AS QTDE from SAIDA2 inner join SAIDA1 on "
               "(SAIDA1.CODSAIDA=SAIDA2.CODSAIDA) WHERE SAIDA2.CODIGOMM=:CODIGOMM AND SAIDA1.STOK=")
             + QString::number(Estoque) + n(" AND LOTE=:LOTE AND (SAIDA2.validade between :data1 and :data2)"));
    q.setParam(n("CODIGOMM"), produto);
    q.setParam(n("LOTE"), lote);
    q.setParam(n("data1"), Inicio);
    q.setParam(n("data2"), Fim);
    q.open();
    return q.eof() ? 0.0 : numero(q.value(n("QTDE")));
}

double TRelCtrlLoteValidade::saldoLote(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    q.setSql(n("select lote,validade, sum(qtde) as qtde from lotevalidade(:numero,:stok) WHERE LOTE=:LOTE "
               "group by 1,2 having sum(qtde) > 0 order by 2,1"));
    q.setParam(n("numero"), produto);
    q.setParam(n("stok"), Estoque);
    q.setParam(n("LOTE"), lote.trimmed());
    q.open();
    return q.eof() ? 0.0 : numero(q.value(n("QTDE")));
}

double TRelCtrlLoteValidade::ajuste(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    q.setSql(n("SELECT SUM(QUANTIDADE) AS TOTAL FROM AJUSTELOTEVAL WHERE STOK=") + QString::number(Estoque)
             + n(" AND CODIGOMM=:CODIGOMM AND LOTE=:LOTE AND VALIDADE<=:data1"));
    q.setParam(n("CODIGOMM"), produto);
    q.setParam(n("LOTE"), lote);
    q.setParam(n("data1"), Fim);
    q.open();
    return q.eof() ? 0.0 : numero(q.value(n("TOTAL")));
}
