/*
 * Ranks products by value over a range of months, stocks and classes, and opens product reports
 * for the row that is current in the ranking. AtualizaRelatorio validates the typed boxes into
 * m_ultimos, sets the class limits and the order, and calls abreRanking, which fills the
 * statement, opens it and adds up the total. OrdenaPorCampo goes through abreRanking again with
 * the stored values, so a title click does not reread the boxes. The product reports, in contrast,
 * take their dates from the boxes at the moment they are called.
 */
#include "registers/TAvaliaProdutos.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "reportkit/RelatoriosProduto.h"
#include "ui/ValorDigitado.h"

namespace {

// Lines of the ranking statement the screen rewrites.
constexpr int LinhaOrdem = 4;
constexpr int LinhaDirecao = 5;

// Relies on recusa not returning, since n is dereferenced right after it. The upper limit of
// 999999999 fits in an int, so the cast loses nothing.
int numero(const QString &texto, const QString &caixa)
{
    // Read as the boxes read a number ("1.180" is 1180); anything else is asked for again.
    const std::optional<qint64> n = ValorDigitado::inteiroOuNada(texto, 0, 999999999);
    if (!n)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe em \"%1\" um número inteiro.").arg(caixa));
    return int(*n);
}

// The number check accepts 0 and 13, so the month range is tested separately; DataInicial and
// DataFinal need a real month to build a date.
int mes(const QString &texto, const QString &caixa)
{
    const int m = numero(texto, caixa);
    if (m < 1 || m > 12)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe em \"%1\" um mês de 1 a 12.").arg(caixa));
    return m;
}

} // namespace

// Both ends start at the current month and year, which makes the first period that one month. The
// dados pointer may be null; estoqueCorrente covers that case.
TAvaliaProdutos::TAvaliaProdutos(Transaction &TransZelva, TDados *dados)
    : Classes(TransZelva), Custos(TransZelva), Consulta(TransZelva), m_dados(dados)
{
    const QDate hoje = QDate::currentDate();
    w_Mes1 = w_Mes2 = QString::number(hoje.month());
    w_Ano1 = w_Ano2 = QString::number(hoje.year());

    Classes.setObjectName(QStringLiteral("Classes"));
    Classes.setReadOnly(true);
    Classes.selectSql() = {QStringLiteral("select CLASSE, NOME from CLASSES"), QStringLiteral("ORDER BY NOME"),
                           QStringLiteral("ASC")};
    Custos.setObjectName(QStringLiteral("Custos"));
    Custos.setReadOnly(true);
    Custos.selectSql() = {QStringLiteral("select CCUSTO, A_NOME from CCUSTO"), QStringLiteral("ORDER BY A_NOME")};

    // The products are picked by value inside; the outer order is the grid's, so a title
    // click reorders the same products instead of taking the first ones by that column.
    Consulta.setObjectName(QStringLiteral("Consulta"));
    Consulta.setReadOnly(true);
    // Column 3 is VALOR both inside and outside, because the outer select keeps the inner column
    // order. Moving VALOR would change which products FIRST picks as well as the default order.
    Consulta.selectSql() = {
        QStringLiteral("SELECT * FROM (select FIRST :W_QTDE NUMERO, NOME, VALOR, TIPO,  QUANTIDADE from "
                       "PRODUTOPRINCIPAL(  :W_MES1, :W_ANO1, :W_MES2, :W_ANO2, :W_STOK1, :W_STOK2 )"),
        QStringLiteral("WHERE  TIPO >= :W_TIPO1 AND TIPO <= :W_TIPO2"),
        QStringLiteral("ORDER BY 3 DESC"),
        QStringLiteral(") Ranking"),
        m_ordem,
        m_direcao,
    };
    // Declared before the first opening, so the grid shows its captions, formats and widths
    // from the start.
    const struct {
        const char *campo, *titulo, *formato;
        int largura;
    } colunas[] = {{"NUMERO", "Codigo", "", 8},
                   {"NOME", "Descrição", "", 60},
                   {"VALOR", "Valor", "#,##0.00", 14},
                   {"TIPO", "", "", 0},
                   {"QUANTIDADE", "Quantidade", "#,##0.####", 12}};
    for (const auto &c : colunas) {
        Field &f = Consulta.addField(QString::fromLatin1(c.campo));
        // TIPO has an empty title, so its label is left alone, and its width is 0. Titles are read
        // as UTF-8 for the accents in "Descrição"; names and formats are plain ASCII.
        if (*c.titulo)
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
        f.setDisplayFormat(QString::fromLatin1(c.formato));
        f.setDisplayWidth(c.largura);
    }
}

// Opens just the lists that are still closed, so a repeated call leaves an open one on its current
// row.
void TAvaliaProdutos::Abre()
{
    for (Dataset *ds : {&Classes, &Custos})
        if (!ds->active())
            ds->open();
}

// A refused box leaves this method before anything is returned, so m_ultimos keeps the values of
// the last accepted refresh and the open ranking stays as it was.
TAvaliaProdutos::Parametros TAvaliaProdutos::leParametros() const
{
    Parametros p;
    p.qtd = numero(w_Qtd, QStringLiteral("Quant. de Registros"));
    p.mes1 = mes(w_Mes1, QStringLiteral("Inicio"));
    p.ano1 = numero(w_Ano1, QStringLiteral("Inicio"));
    p.mes2 = mes(w_Mes2, QStringLiteral("Fim"));
    p.ano2 = numero(w_Ano2, QStringLiteral("Fim"));
    p.stok1 = numero(w_Stok1, QStringLiteral("Incial"));
    p.stok2 = numero(w_Stok2, QStringLiteral("Final"));
    return p;
}

void TAvaliaProdutos::AtualizaRelatorio()
{
    m_ultimos = leParametros();
    if (TudoClasse) {
        // All classes means TIPO from 1 to 99999, so a product with TIPO 0 stays out. For a single
        // class both limits are equal and the two comparisons act as an equality.
        m_tipo1 = 1;
        m_tipo2 = 99999;
    } else {
        m_tipo1 = m_tipo2 = w_Classe;
    }
    // Drops the order left by a title click, so a refresh starts again from the highest value.
    m_ordem = QStringLiteral("ORDER BY 3");
    m_direcao = QStringLiteral("DESC");
    abreRanking();

    const Parametros &p = m_ultimos;
    // A text copy of the ranking, not run here, with the numbers written in and :W_QTDE left as a
    // name. January to March 2024 for stocks 0 to 9 gives "PRODUTOPRINCIPAL( 1, 2024, 3, 2024, 0,
    // 9)".
    w_SQL = {QStringLiteral("select FIRST :W_QTDE NUMERO, NOME, VALOR, TIPO, QUANTIDADE from PRODUTOPRINCIPAL( ")
                 + QStringLiteral("%1, %2, %3, %4, %5, %6)").arg(p.mes1).arg(p.ano1).arg(p.mes2).arg(p.ano2).arg(p.stok1).arg(p.stok2),
             QStringLiteral("WHERE  TIPO >= %1 AND TIPO <= %2").arg(m_tipo1).arg(m_tipo2), QStringLiteral("ORDER BY 3"),
             QStringLiteral("DESC")};
}

// Expects m_ultimos, the class limits and the order to be set already. The query is closed before
// its text and parameters change, then opened with all of them in place.
void TAvaliaProdutos::abreRanking()
{
    const Parametros &p = m_ultimos;
    Consulta.close();
    Consulta.selectSql()[LinhaOrdem] = m_ordem;
    Consulta.selectSql()[LinhaDirecao] = m_direcao;
    Consulta.setParam(QStringLiteral("W_QTDE"), p.qtd);
    Consulta.setParam(QStringLiteral("W_MES1"), p.mes1);
    Consulta.setParam(QStringLiteral("W_ANO1"), p.ano1);
    Consulta.setParam(QStringLiteral("W_MES2"), p.mes2);
    Consulta.setParam(QStringLiteral("W_ANO2"), p.ano2);
    Consulta.setParam(QStringLiteral("W_STOK1"), p.stok1);
    Consulta.setParam(QStringLiteral("W_STOK2"), p.stok2);
    Consulta.setParam(QStringLiteral("W_TIPO1"), m_tipo1);
    Consulta.setParam(QStringLiteral("W_TIPO2"), m_tipo2);
    Consulta.open();

    // The total covers the rows fetched, so with a quantity of 10 it is the sum of those ten
    // products and not of the whole period. Adding as Decimal avoids binary rounding of cents.
    Decimal total;
    for (Consulta.first(); !Consulta.eof(); Consulta.next())
        total += Consulta.fieldByName("VALOR").asDecimal();
    w_Total = QStringLiteral("R$ ") + Field::formatValue(QVariant::fromValue(total), FieldType::Numeric,
                                                         QStringLiteral("#,##0.00"));
    // The loop ends past the last row; going back gives codigo() and nome() a product to read.
    Consulta.first();
}

void TAvaliaProdutos::OrdenaPorCampo(const QString &campo)
{
    if (!Consulta.active() || !Consulta.findField(campo))
        return;
    // The field's name is the dataset's own, never typed text.
    m_ordem = QStringLiteral("ORDER BY ") + Consulta.fieldByName(campo).fieldName();
    // The direction flips whichever column is clicked. After a refresh, which leaves DESC, the
    // first click sorts ascending and the next one descending, even on another title.
    m_direcao = m_direcao == u"ASC" ? QStringLiteral("DESC") : QStringLiteral("ASC");
    abreRanking();
}

QDate TAvaliaProdutos::DataInicial() const
{
    return QDate(numero(w_Ano1, QStringLiteral("Inicio")), mes(w_Mes1, QStringLiteral("Inicio")), 1);
}

// Goes to the first day of the next month and back one day, which handles month lengths and the
// turn of the year: 2/2024 gives 01/03/2024 and then 29/02/2024; 12/2023 gives 31/12/2023.
QDate TAvaliaProdutos::DataFinal() const
{
    return QDate(numero(w_Ano2, QStringLiteral("Fim")), mes(w_Mes2, QStringLiteral("Fim")), 1).addMonths(1).addDays(-1);
}

// Stock 0 when there is no TDados.
int TAvaliaProdutos::estoqueCorrente() const
{
    return m_dados ? m_dados->w_NumFarmacia : 0;
}

QString TAvaliaProdutos::codigo() const
{
    return Consulta.fieldByName("NUMERO").asString();
}

QString TAvaliaProdutos::nome() const
{
    return Consulta.fieldByName("NOME").asString();
}

// Guards the product reports: codigo() and nome() read the current row, so they need an open
// ranking with at least one row. Warns the user itself, so callers just return false.
bool TAvaliaProdutos::temProduto()
{
    if (Consulta.active() && !Consulta.isEmpty())
        return true;
    Prompter::current().warning(QStringLiteral("Atualize o relatório e escolha um produto."));
    return false;
}

bool TAvaliaProdutos::GraficoConsumo(QWidget *pai)
{
    if (!temProduto())
        return false;
    RelatoriosProduto::GraficoConsumo(codigo(), nome(), pai);
    return true;
}

bool TAvaliaProdutos::UltimasCompras(QWidget *pai)
{
    if (!temProduto())
        return false;
    RelatoriosProduto::UltimasCompras(codigo(), nome(), pai);
    return true;
}

// Covers the first day of the start month to the last day of the end month, for the running stock
// rather than the range of stocks used in the ranking.
bool TAvaliaProdutos::AcompanhamentoSaldo(QWidget *pai)
{
    if (!temProduto())
        return false;
    // The returns series reads returns, as the product register's chart does.
    const RelatoriosProduto::PedidoGraficoSaldos pedido{codigo(), nome(), DataInicial(), DataFinal(),
                                                        estoqueCorrente(), QStringLiteral("D"), false};
    RelatoriosProduto::GraficoSaldos(pedido, pai);
    return true;
}

bool TAvaliaProdutos::FichaCustoMedio(QWidget *pai)
{
    if (!temProduto())
        return false;
    RelatoriosProduto::Cardex({codigo(), nome(), DataInicial(), DataFinal(), estoqueCorrente(), false, false}, pai);
    return true;
}

// Months and stocks are shown as typed in the boxes, while the class limits are those of the last
// refresh, for example "Tipo Prod de 1 até 99999" for all classes.
QStringList TAvaliaProdutos::LinhasFiltro() const
{
    return {QStringLiteral("De ") + w_Mes1.trimmed() + u'/' + w_Ano1.trimmed() + QStringLiteral(" até ")
                + w_Mes2.trimmed() + u'/' + w_Ano2.trimmed(),
            QStringLiteral("Estoque de ") + w_Stok1.trimmed() + QStringLiteral(" até ") + w_Stok2.trimmed(),
            QStringLiteral("Tipo Prod de %1 até %2").arg(m_tipo1).arg(m_tipo2)};
}

// A zero quantity gives zero instead of a division by zero. Ties go to the even digit: 1 / 8 =
// 0.125 becomes 0.12, and 3 / 8 = 0.375 becomes 0.38.
Decimal TAvaliaProdutos::Media(const Decimal &valor, const Decimal &quantidade)
{
    if (quantidade == Decimal())
        return Decimal();
    return (valor / quantidade).rounded(2, Decimal::Rounding::HalfEven);
}

QList<QPair<QString, double>> TAvaliaProdutos::Distribuicao()
{
    QList<QPair<QString, double>> fatias;
    if (!Consulta.active())
        return fatias;
    // The loop moves the dataset's current row, which is also the product the reports open, so the
    // position is saved here and restored afterwards.
    const Dataset::Bookmark marca = Consulta.bookmark();
    for (Consulta.first(); !Consulta.eof(); Consulta.next())
        fatias.append({Consulta.fieldByName("NUMERO").asString(),
                       Consulta.fieldByName("VALOR").asDecimal().toDouble()});
    if (Consulta.bookmarkValid(marca))
        Consulta.gotoBookmark(marca);
    return fatias;
}

// Needs the running context's sgbd to exist already, as it is dereferenced here.
TAvaliaProdutos::TAvaliaProdutos()
    : TAvaliaProdutos(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().dados)
{
}
