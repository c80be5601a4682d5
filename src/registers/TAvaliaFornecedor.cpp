/*
 * Ranks suppliers by the value of their stock entries in a period and supplies the charts,
 * purchase tables, spreadsheet and filter text around that ranking. The w_ members hold the
 * choices; AtualizaRelatorio() turns quantity, stock and type into m_ values, and abreRanking()
 * writes them into the statement and opens Consulta. OrdenaPorColuna() changes just the order and
 * reopens. MesAMes() needs a current row in Consulta and opens Grafico, which Meses() then reads.
 * PorFornecedor() stands apart: it depends on w_Ano alone.
 */
#include "registers/TAvaliaFornecedor.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "data/Field.h"
#include "reportkit/FuncoesRelatorio.h"
#include "ui/ValorDigitado.h"

namespace {

// Lines of the ranking statement the screen rewrites.
constexpr int LinhaTipo = 6;
// These are zero-based positions in the list given to Consulta.selectSql() in the constructor;
// adding or removing a line there means changing them too.
constexpr int LinhaOrdem = 10;
constexpr int LinhaDirecao = 11;

// Used as field names, so the spelling must match the columns of the two purchase procedures,
// MARCO without its cedilla included.
const QStringList Meses = {QStringLiteral("JANEIRO"),  QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"),
                           QStringLiteral("ABRIL"),    QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                           QStringLiteral("JULHO"),    QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                           QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};

// Fields declared before the first opening, so the grids show their captions, formats and
// widths from the start.
Field &declara(Dataset &ds, const QString &campo, const QString &titulo = {}, const QString &formato = {},
               int largura = 0)
{
    Field &f = ds.addField(campo);
    if (!titulo.isEmpty())
        f.setDisplayLabel(titulo);
    f.setDisplayFormat(formato);
    f.setDisplayWidth(largura);
    return f;
}

// Both purchase tables have the same total and month columns and differ in their key; FORNECEDOR
// is captioned CODIGO, while GRUPO is given no caption.
void formataTabela(Dataset &ds, const QString &chave)
{
    declara(ds, chave, chave == u"FORNECEDOR" ? QStringLiteral("CODIGO") : QString());
    declara(ds, QStringLiteral("NOME"), {}, {}, 40);
    declara(ds, QStringLiteral("TOTAL"), {}, QStringLiteral("#,##0.00"), 12);
    for (const QString &mes : Meses)
        declara(ds, mes, {}, QStringLiteral("#,##0.00"), 12);
}

} // namespace

// The position is what w_Tipo holds and the first character is the code bound to the query, so
// position 0 gives "1" and position 9 gives "0". The last entry has no code and is handled as a
// case of its own.
const QStringList &TAvaliaFornecedor::Tipos()
{
    static const QStringList tipos = {
        QStringLiteral("1-Compra"),          QStringLiteral("2-Receb. de Emprestimo"),
        QStringLiteral("3-Transferência"),   QStringLiteral("4-Devolução de Emprestimo"),
        QStringLiteral("5-Fracionado"),      QStringLiteral("6-Doação"),
        QStringLiteral("7-Consignados"),     QStringLiteral("8-Comodato"),
        QStringLiteral("9-Ajuste no Estoque"), QStringLiteral("0-Troca"),
        QStringLiteral("Todos Exceto Transf."),
    };
    return tipos;
}

TAvaliaFornecedor::TAvaliaFornecedor(Transaction &TransZelva, TDados *dados)
    : Estoques(TransZelva), Consulta(TransZelva), Grafico(TransZelva), Compras(TransZelva),
      ComprasGrupo(TransZelva), w_Data1(QDate::currentDate()), w_Data2(QDate::currentDate()), m_dados(dados)
{
    Estoques.setObjectName(QStringLiteral("Estoques"));
    Estoques.setReadOnly(true);
    Estoques.selectSql() = {QStringLiteral("SELECT ESTOQUE, A_NOME"), QStringLiteral("FROM ESTOQUE "),
                            QStringLiteral("WHERE ATIVO <> 'N'"), QStringLiteral("ORDER BY ESTOQUE"),
                            QStringLiteral("ASC")};

    // The ranking picks its suppliers by value inside; the outer order is the grid's, so a
    // title click reorders the same suppliers instead of taking the first ones by name. The
    // stock is compared as a number, and the period runs to the end of its last day.
    Consulta.setObjectName(QStringLiteral("Consulta"));
    Consulta.setReadOnly(true);
    // An item's value is quantity × factor × unit price, less discount, plus IPI: 10 × 1 × 5.00
    // with 10% discount and 5% IPI gives 50 × 0.90 × 1.05 = 47.25. A null discount or IPI counts
    // as 0. The inner "order by 3 DESC" decides which suppliers make the first :qtd.
    Consulta.selectSql() = {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT first :qtd Cadastro.FORNECEDOR, Cadastro.NOME, "
                       "sum(CAST(entra2.quantidade AS DOUBLE PRECISION)*entra2.fator*entra2.unitario"
                       "*(100-COALESCE(entra2.desconto, 0))/100*(1 +COALESCE(entra2.ipi, 0)/100)) as valor"),
        QStringLiteral("FROM ENTRA1 inner join entra2 on (entra1.numero = entra2.entrada)"),
        QStringLiteral("INNER JOIN CADASTRO Cadastro ON (Entra1.CLIFOR = Cadastro.FORNECEDOR)"),
        QStringLiteral("WHERE (CAST(entra1.stok AS INTEGER) between :estoque and :estoque2 ) "
                       "and Entra1.DATA >= :data1 and Entra1.DATA < :data2 and "),
        QString(),
        QString(), // LinhaTipo
        QStringLiteral("group by 1,2"),
        QStringLiteral("order by 3 DESC"),
        QStringLiteral(") Ranking"),
        m_ordem,
        m_direcao,
    };
    declara(Consulta, QStringLiteral("FORNECEDOR"));
    declara(Consulta, QStringLiteral("NOME"), QStringLiteral("Nome"), {}, 56);
    declara(Consulta, QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), 16);

    Grafico.setObjectName(QStringLiteral("Grafico"));
    Grafico.setReadOnly(true);
    Grafico.selectSql() = {
        QStringLiteral("select * from ENTRADA_ANO_FORN(  :W_CLIFOR, :W_ANO, :W_STOK1, :W_STOK2 );")};
    declara(Grafico, QStringLiteral("MES"));
    declara(Grafico, QStringLiteral("VALOR"), {}, QStringLiteral("#,##0.00"));

    Compras.setObjectName(QStringLiteral("Compras"));
    Compras.setReadOnly(true);
    Compras.selectSql() = {QStringLiteral("select * from COMPRAMESFORNEC(:ANO)"), QStringLiteral("WHERE TOTAL > 0"),
                           QStringLiteral("ORDER BY TOTAL DESC")};
    formataTabela(Compras, QStringLiteral("FORNECEDOR"));
    ComprasGrupo.setObjectName(QStringLiteral("ComprasGrupo"));
    ComprasGrupo.setReadOnly(true);
    ComprasGrupo.selectSql() = {QStringLiteral("select * from COMPRAMESFORNECGRUPO(:ANO)"),
                                QStringLiteral("WHERE TOTAL > 0"), QStringLiteral("ORDER BY TOTAL DESC")};
    formataTabela(ComprasGrupo, QStringLiteral("GRUPO"));

    // Without a TDados, w_Estoque keeps the value it already had.
    if (m_dados)
        w_Estoque = m_dados->w_NumFarmacia;
}

// When there is a TDados, each call puts w_Estoque back to its pharmacy, replacing a stock chosen
// earlier, and then moves Estoques to that row.
void TAvaliaFornecedor::Ativa()
{
    if (!Estoques.active())
        Estoques.open();
    if (m_dados)
        w_Estoque = m_dados->w_NumFarmacia;
    Estoques.locate(QStringLiteral("ESTOQUE"), w_Estoque);
}

// Opens Estoques when needed, so the filter text can be built without Ativa() having run.
QString TAvaliaFornecedor::NomeEstoque()
{
    if (!Estoques.active())
        Estoques.open();
    return Estoques.lookup(QStringLiteral("ESTOQUE"), {w_Estoque}, QStringLiteral("A_NOME")).toString();
}

// The upper limit of 999999999 fits an int, so the final cast loses nothing. A refusal leaves by
// exception.
int TAvaliaFornecedor::quantidade(const QString &texto)
{
    const std::optional<qint64> n = ValorDigitado::inteiroOuNada(texto, 0, 999999999);
    if (!n)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe em \"Quant. de Registros\" um número inteiro."));
    return int(*n);
}

// The quantity is checked first: if it is refused, the stored filters and the open ranking stay as
// they were. Every update returns to the highest value first, whatever order a title click had
// left.
void TAvaliaFornecedor::AtualizaRelatorio()
{
    m_qtd = quantidade(w_Qtd);
    // The statement has one BETWEEN for both cases: 0 to 9 for all stocks, or the same number at
    // both ends, as 3 to 3, for a single one.
    if (TodosEstoques) {
        m_estoque1 = 0;
        m_estoque2 = 9;
    } else {
        m_estoque1 = m_estoque2 = w_Estoque;
    }
    // Keeps the index inside Tipos(), so a list with nothing chosen (-1) falls on the first type.
    const int tipo = std::clamp(w_Tipo, 0, int(Tipos().size()) - 1);
    m_tipo = tipo == TodosExcetoTransf ? QString() : Tipos()[tipo].left(1);
    m_ordem = QStringLiteral("order by 3");
    m_direcao = QStringLiteral("DESC");
    abreRanking();
}

// The dataset is closed before its statement changes. Quantity, stock range and type come from the
// last AtualizaRelatorio(), while the dates are read from w_Data1 and w_Data2 at each opening.
void TAvaliaFornecedor::abreRanking()
{
    Consulta.close();
    QStringList &sql = Consulta.selectSql();
    // An empty m_tipo means every type but 3, the transfers. That form has no :tipoentrada, which
    // is why the parameter is set further down only when there is a code.
    sql[LinhaTipo] = m_tipo.isEmpty() ? QStringLiteral("entra1.tipoentrada <> '3'")
                                      : QStringLiteral("entra1.tipoentrada = :tipoentrada");
    sql[LinhaOrdem] = m_ordem;
    sql[LinhaDirecao] = m_direcao;
    Consulta.setParam(QStringLiteral("qtd"), m_qtd);
    Consulta.setParam(QStringLiteral("estoque"), m_estoque1);
    Consulta.setParam(QStringLiteral("estoque2"), m_estoque2);
    Consulta.setParam(QStringLiteral("data1"), QDateTime(w_Data1, QTime(0, 0)));
    // The comparison is "less than", so a period ending on the 31st is bound to midnight of the
    // 1st and entries at 23:59 on the 31st still count.
    Consulta.setParam(QStringLiteral("data2"), QDateTime(w_Data2.addDays(1), QTime(0, 0)));
    if (!m_tipo.isEmpty())
        Consulta.setParam(QStringLiteral("tipoentrada"), m_tipo);
    Consulta.open();

    // Sums the rows actually listed, so the total covers the first m_qtd suppliers and not all
    // purchases of the period.
    double total = 0;
    for (Consulta.first(); !Consulta.eof(); Consulta.next())
        total += Consulta.fieldByName("VALOR").asFloat();
    w_Total = Field::formatValue(total, FieldType::Float, QStringLiteral("#,##0.00"));
    Consulta.first();
}

// Only columns 2 (NOME) and 3 (VALOR) sort, so no other number reaches the statement. Each
// accepted click flips the direction: after an update (3, DESC), clicking the name gives "order by
// 2 ASC", and the next click on either column gives DESC.
void TAvaliaFornecedor::OrdenaPorColuna(int coluna)
{
    if (!Consulta.active() || (coluna != 2 && coluna != 3))
        return;
    m_ordem = QStringLiteral("order by %1").arg(coluna);
    m_direcao = m_direcao == u"DESC" ? QStringLiteral("ASC") : QStringLiteral("DESC");
    abreRanking();
}

// Returns false, leaving Grafico untouched, when there is no supplier to chart. The year is that
// of the period's end: November to February charts the year of that February.
bool TAvaliaFornecedor::MesAMes()
{
    if (!Consulta.active() || Consulta.isEmpty())
        return false;
    Grafico.close();
    Grafico.setParam(QStringLiteral("W_CLIFOR"), Consulta.fieldByName("FORNECEDOR").asInteger());
    Grafico.setParam(QStringLiteral("W_ANO"), w_Data2.year());
    Grafico.setParam(QStringLiteral("W_STOK1"), w_Estoque);
    Grafico.setParam(QStringLiteral("W_STOK2"), w_Estoque);
    Grafico.open();
    return true;
}

// A blank year does nothing, and an invalid one is refused before either table is closed, so the
// rows on screen survive both cases.
void TAvaliaFornecedor::PorFornecedor()
{
    if (w_Ano.trimmed().isEmpty())
        return;
    const std::optional<qint64> lido = ValorDigitado::inteiroOuNada(w_Ano, 0, 9999);
    if (!lido)
        recusa(Prompter::Kind::Warning, QStringLiteral("Informe o ano com quatro algarismos."));
    const int ano = int(*lido);
    for (Dataset *ds : {&Compras, &ComprasGrupo}) {
        ds->close();
        ds->setParam(QStringLiteral("ANO"), ano);
        ds->open();
    }
}

// Slices follow the ranking's current order. The walk moves the cursor, so the bookmark puts the
// user back on the supplier that MesAMes() would chart.
QList<QPair<QString, double>> TAvaliaFornecedor::Distribuicao()
{
    QList<QPair<QString, double>> fatias;
    if (!Consulta.active())
        return fatias;
    const Dataset::Bookmark marca = Consulta.bookmark();
    for (Consulta.first(); !Consulta.eof(); Consulta.next())
        fatias.append({Consulta.fieldByName("NOME").asString(),
                       Consulta.fieldByName("VALOR").asFloat()});
    if (Consulta.bookmarkValid(marca))
        Consulta.gotoBookmark(marca);
    return fatias;
}

// Empty until MesAMes() has opened Grafico; afterwards the cursor is left on the first month.
QList<QPair<QString, double>> TAvaliaFornecedor::Meses()
{
    QList<QPair<QString, double>> meses;
    if (!Grafico.active())
        return meses;
    for (Grafico.first(); !Grafico.eof(); Grafico.next())
        meses.append({Grafico.fieldByName("MES").asString(),
                      Grafico.fieldByName("VALOR").asFloat()});
    Grafico.first();
    return meses;
}

// One heading, one row per supplier, two blank rows and two closing lines: three suppliers give 8
// rows.
QList<QVariantList> TAvaliaFornecedor::LinhasPlanilha()
{
    QList<QVariantList> linhas{{QStringLiteral("Nome"), QStringLiteral("Valor")}};
    for (const auto &[nome, valor] : Distribuicao())
        linhas.append({nome, valor});
    linhas.append(QVariantList{});
    linhas.append(QVariantList{});
    linhas.append({QStringLiteral("Zelvaro - Sistema de Estoque")});
    linhas.append({QStringLiteral("Avaliação de Fornecedores gerada pelo Zelvaro")});
    return linhas;
}

// False means no open ranking, a cancelled file name or a failure reported by GravaPlanilha().
bool TAvaliaFornecedor::ExportaPlanilha()
{
    if (!Consulta.active()) {
        Prompter::current().warning(QStringLiteral("Atualize o relatório antes de gerar a planilha."));
        return false;
    }
    const QString arquivo = Prompter::current().saveFileName(QStringLiteral("Salvar planilha"),
                                                             QStringLiteral("Planilha Excel (*.xlsx)"),
                                                             QStringLiteral("Avaliacao.xlsx"));
    if (arquivo.isEmpty())
        return false;
    return GravaPlanilha(LinhasPlanilha(), arquivo, QStringLiteral("Avaliação"));
}

// Clamps w_Tipo just as AtualizaRelatorio() does, so an index out of range names the same type
// here. The end date is printed as chosen, not as the following midnight bound in the query.
QStringList TAvaliaFornecedor::LinhasFiltro()
{
    const int tipo = std::clamp(w_Tipo, 0, int(Tipos().size()) - 1);
    return {QStringLiteral("Estoque: ") + QString::number(w_Estoque) + u' ' + NomeEstoque(),
            QStringLiteral("De ") + w_Data1.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
                + w_Data2.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("Tipo de Entrada: ") + Tipos()[tipo]};
}

// Needs a current ContextoSistema with its sgbd set, since the transaction is taken from it; dados
// may be null.
TAvaliaFornecedor::TAvaliaFornecedor()
    : TAvaliaFornecedor(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().dados)
{
}
