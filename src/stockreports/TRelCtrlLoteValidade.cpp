/*
 * Prints, for each product, its lots by expiry with the quantities entered, issued, adjusted and
 * left, and a total per product. The select yields one row per product, lot and expiry; before
 * each output three further queries complete every row, and the rows of a product are held back
 * until its totals are known. They then go to a memory source together with the totals and two
 * print flags, which the row and footer bands consult while printing. The stock and the expiry
 * period must be set before the output, because those queries read them directly.
 */
#include "stockreports/TRelCtrlLoteValidade.h"

#include "stockreports/RelatorioAnalise.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "report/ReportGroup.h"

#include <QLocale>

#include <cmath>
#include <memory>

namespace {

// The order is the order in which a row is filled: eight values of the lot, its print flag, the
// four totals of the product and the footer's flag. A column added here needs its value at the
// same position in beforePrint.
const char *const Colunas[] = {"CODPRODUTO", "A_NOME", "LOTE",     "VALIDADE", "QTDE",     "SAIDAS",  "AJUSTE",
                               "SALDO",      "IMPRIME", "TOTQTDE", "TOTSAIDAS", "TOTAJUSTE", "TOTSALDO", "IMPRIMETOTAL"};

// Null becomes 0, which a sum without a group by returns when nothing matches.
double numero(const QVariant &v) { return v.isNull() ? 0.0 : Convert::toDecimal(v).toDouble(); }

} // namespace

// The blank line, between the joins and the group by, is where a WHERE clause fits. Quantities are
// multiplied by the line's factor, so 10 entered with a factor of 12 count as 120.
const QStringList TRelCtrlLoteValidade::LinhasProdutos{
    QStringLiteral("SELECT produtos.numero codProduto, produtos.a_nome, entra2.lote , entra2.validade, "
      "sum((entra2.quantidade * entra2.fator)) AS QTDE FROM Entra1"),
    QStringLiteral("INNER JOIN entra2 ON (entra1.numero=entra2.entrada)"),
    QStringLiteral("INNER JOIN produtos ON (entra2.numero=produtos.numero)"),
    QString(),
    QStringLiteral("GROUP BY 1, 2, 3, 4"),
    QStringLiteral("ORDER BY produtos.a_nome")};

QString TRelCtrlLoteValidade::FiltroProdutos(const QDate &inicio, const QDate &fim, const QString &condicoes)
{
    // The dates go into the text as literals, month first: 31 January 2024 becomes 01/31/2024. The
    // extra conditions follow the closing quote directly, so they must bring their own leading
    // space and AND.
    const QString f = QStringLiteral("MM/dd/yyyy");
    return QStringLiteral("WHERE entra2.validade between '") + inicio.toString(f) + QStringLiteral("' and '") + fim.toString(f) + QStringLiteral("'")
           + condicoes;
}

TRelCtrlLoteValidade::TRelCtrlLoteValidade(Transaction &TransZelva, TDados *dados)
    : Produtos(TransZelva), m_mobilia(*this, dados)
{
    for (const char *c : Colunas)
        m_linhas.addColumn(QString::fromLatin1(c));
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.selectSql() = LinhasProdutos;
    printIfEmpty = false;

    font.pointSize = 7;
    RelatorioAnalise::Titulo(m_mobilia, w_Titulo, {&w_Titulo, &w_DataInicial, &w_DataFinal}, false);
    // lot and expiry, then the quantities with their product's total in the footer
    using RelatorioAnalise::Negrito;
    const QString inteiro = QStringLiteral("#,##0");
    const auto quantidade = [&](const QString &titulo, const QString &campo, double x, double largura) {
        return RelatorioAnalise::Numero(titulo, campo, x, largura, inteiro);
    };
    // The totals are given the same position and width as the quantity columns, so that each
    // stands under its own; a column that moves has to move here too.
    const auto soma = [&](const QString &campo, double x, double largura) {
        return CelulaTabular{.campo = campo, .rect = Milimetros::r(x, 0.5, largura), .alinhamento = Qt::AlignRight,
                             .formato = inteiro, .negrito = true};
    };
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Lote"), .campo = QStringLiteral("LOTE"), .x = 10, .largura = 40},
                 {.titulo = QStringLiteral("Validade"), .campo = QStringLiteral("VALIDADE"), .x = 50, .largura = 24,
                  .formato = QStringLiteral("dd/mm/yyyy")},
                 quantidade(QStringLiteral("Entrada"), QStringLiteral("QTDE"), 74, 26),
                 quantidade(QStringLiteral("Saidas"), QStringLiteral("SAIDAS"), 100, 26),
                 quantidade(QStringLiteral("Ajuste"), QStringLiteral("AJUSTE"), 126, 26),
                 quantidade(QStringLiteral("Saldo no Lote"), QStringLiteral("SALDO"), 152, 30)};
    t.fonte = &m_linhas;
    t.alturaLinha = 4;
    const FaixaTabular produto{8, {}, {QLineF(0, 0.5, 190, 0.5), QLineF(0, 7, 190, 7)},
                               {Negrito(QStringLiteral("Cod. Prod.:"), Milimetros::r(0, 2, 18)),
                                Negrito({}, Milimetros::r(18, 2, 16), QStringLiteral("CODPRODUTO")),
                                Negrito(QStringLiteral("Produto:"), Milimetros::r(36, 2, 14)),
                                Negrito({}, Milimetros::r(50, 2, 140), QStringLiteral("A_NOME"))}};
    const FaixaTabular totais{5, {}, {}, {Negrito(QStringLiteral("Total"), Milimetros::r(10, 0.5, 40)),
                                          soma(QStringLiteral("TOTQTDE"), 74, 26), soma(QStringLiteral("TOTSAIDAS"), 100, 26),
                                          soma(QStringLiteral("TOTAJUSTE"), 126, 26), soma(QStringLiteral("TOTSALDO"), 152, 30)}};
    t.grupos = {{.campo = QStringLiteral("CODPRODUTO"), .nome = QStringLiteral("QRGroup1"), .cabecalho = produto, .rodape = totais}};
    t.rodape = QStringLiteral("RelCtrlLoteValidade");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas b = t.monta(*this, &m_mobilia);
    ReportBand &linha = b.dados->band();
    ReportBand &total = *b.grupos[0]->footerBand();

    // the footer prints when the rows have moved on: the product's flag is kept from its rows
    auto imprimeTotal = std::make_shared<bool>(true);
    // The footer's flag is stored before the row decides about itself, so a product whose rows are
    // all hidden still passes its flag on. The flag is held by a shared pointer because both band
    // handlers outlive the constructor.
    linha.beforePrint = [this, imprimeTotal](ReportBand &, bool &imprime) {
        *imprimeTotal = m_linhas.value(QStringLiteral("IMPRIMETOTAL")).toBool();
        imprime = m_linhas.value(QStringLiteral("IMPRIME")).toBool();
    };
    total.beforePrint = [imprimeTotal](ReportBand &, bool &imprime) { imprime = *imprimeTotal; };

    beforePrint = [this](Report &) {
        if (!Produtos.active())
            Produtos.open();
        m_linhas.clear();
        struct Linha {
            QVariantList valores;
            double qtde, saidas, ajuste, saldo;
        };
        // Rows wait here until their product is complete, since each one carries the product's
        // totals and these are known only after the last lot.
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
                // Hidden rows still count in the totals. With SomenteComSaldo, lots with entries
                // of 10 and 5 and balances of 4 and 0 print only the first row, yet the footer
                // shows 15 entered and 4 left. The row test is exact while the footer's rounds: a
                // single balance of 0.4 prints its row but no total.
                v << (!SomenteComSaldo || l.saldo != 0) << tq << ts << ta << tl << imprimeTotal;
                m_linhas.addRow(v);
            }
            grupo.clear();
        };
        QVariant anterior;
        for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
            const QVariant codigo = Produtos.fieldByName("CODPRODUTO").value();
            // A change of code closes the product before it, so the rows of one product have to
            // arrive together. The test for an empty group keeps the first row, which has no
            // predecessor, from closing anything.
            if (!grupo.empty() && codigo != anterior)
                fechaGrupo();
            anterior = codigo;
            const int produto = codigo.toInt();
            const QString lote = Produtos.fieldByName("LOTE").asString();
            Linha l;
            l.qtde = numero(Produtos.fieldByName("QTDE").value());
            // Each row costs three queries, all run in the transaction of Produtos.
            l.saidas = saidas(produto, lote);
            l.saldo = saldoLote(produto, lote);
            l.ajuste = ajuste(produto, lote);
            l.valores = {codigo, Produtos.fieldByName("A_NOME").value(), lote,
                         Produtos.fieldByName("VALIDADE").value(), l.qtde, l.saidas, l.ajuste, l.saldo};
            grupo.push_back(l);
        }
        // No change of code follows the last product, so it is closed here. An empty result skips
        // this, and with printIfEmpty off nothing is printed.
        if (!grupo.empty())
            fechaGrupo();
    };
    // The next output then opens the select again with the filter in force by then; the rows
    // already built remain in m_linhas.
    afterPrint = [this](Report &) { Produtos.close(); };
}

TRelCtrlLoteValidade::~TRelCtrlLoteValidade() = default;

double TRelCtrlLoteValidade::saidas(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    // The period limits the expiry written on the exit line, not the date of the exit: a lot
    // expiring within it counts whenever it was issued.
    q.setSql(QStringLiteral("select SUM(SAIDA2.QUANTIDADE ) AS QTDE from SAIDA2 inner join SAIDA1 on "
               "(SAIDA1.CODSAIDA=SAIDA2.CODSAIDA) WHERE SAIDA2.CODIGOMM=:CODIGOMM AND SAIDA1.STOK=")
             + QString::number(Estoque) + QStringLiteral(" AND LOTE=:LOTE AND (SAIDA2.validade between :data1 and :data2)"));
    q.setParam(QStringLiteral("CODIGOMM"), produto);
    q.setParam(QStringLiteral("LOTE"), lote);
    q.setParam(QStringLiteral("data1"), Inicio);
    q.setParam(QStringLiteral("data2"), Fim);
    q.open();
    return q.eof() ? 0.0 : numero(q.value(QStringLiteral("QTDE")));
}

double TRelCtrlLoteValidade::saldoLote(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    // The having clause drops sums of zero or less, so such a lot returns no row and its balance
    // is reported as 0, never as a negative number.
    q.setSql(QStringLiteral("select lote,validade, sum(qtde) as qtde from lotevalidade(:numero,:stok) WHERE LOTE=:LOTE "
               "group by 1,2 having sum(qtde) > 0 order by 2,1"));
    q.setParam(QStringLiteral("numero"), produto);
    q.setParam(QStringLiteral("stok"), Estoque);
    q.setParam(QStringLiteral("LOTE"), lote.trimmed());
    q.open();
    return q.eof() ? 0.0 : numero(q.value(QStringLiteral("QTDE")));
}

double TRelCtrlLoteValidade::ajuste(int produto, const QString &lote)
{
    Query q(Produtos.transaction());
    // The condition sets only an upper limit on the expiry. The parameter data1 receives Fim here,
    // while in saidas the same name carries Inicio, so the bindings cannot be copied from one to
    // the other.
    q.setSql(QStringLiteral("SELECT SUM(QUANTIDADE) AS TOTAL FROM AJUSTELOTEVAL WHERE STOK=") + QString::number(Estoque)
             + QStringLiteral(" AND CODIGOMM=:CODIGOMM AND LOTE=:LOTE AND VALIDADE<=:data1"));
    q.setParam(QStringLiteral("CODIGOMM"), produto);
    q.setParam(QStringLiteral("LOTE"), lote);
    q.setParam(QStringLiteral("data1"), Fim);
    q.open();
    return q.eof() ? 0.0 : numero(q.value(QStringLiteral("TOTAL")));
}
