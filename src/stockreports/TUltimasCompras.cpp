/*
 * Reads a product's purchase history through two queries of its own, besides the consumption query
 * of the base class. The constructor writes their SQL as lists of lines, and AtualizaRelatorio()
 * replaces or clears lines by index, so adding or moving a line means changing those indexes too.
 * An update checks its input first, then closes, binds and reopens the datasets. Custos() later
 * walks the open purchase list to feed the cost chart.
 */
#include "stockreports/TUltimasCompras.h"

#include "base/Prompter.h"

TUltimasCompras::TUltimasCompras(Transaction &TransZelva, TDados *dados)
    : HistoricoProduto(TransZelva, dados), Entradas(TransZelva), Consumo2(TransZelva)
{
    Entradas.setObjectName(QStringLiteral("Entradas"));
    Entradas.setReadOnly(true);
    Entradas.selectSql() = QStringList{
        QStringLiteral("SELECT FIRST :W_QTDE Entra2.NUMERO, Entra2.QUANTIDADE, Entra2.UNITARIO, Entra2.ENTRADA, "
                       "Entra2.LIQUIDO,  Entra1.DATA, Cadastro.NOME, Entra2.LOTE, Entra2.VALIDADE"),
        QStringLiteral("FROM ENTRA2 Entra2"),
        QStringLiteral("INNER JOIN ENTRA1 Entra1 ON  (Entra2.ENTRADA = Entra1.NUMERO)  "),
        QStringLiteral("LEFT JOIN CADASTRO Cadastro ON  (Entra1.CLIFOR = Cadastro.FORNECEDOR)"),
        QString(),
        QStringLiteral("ORDER BY Entra1.DATA"),
        QStringLiteral("DESC"),
    };
    // Labels and formats are set after opening, when the fields can be looked up by name. An empty
    // format leaves the field's display format untouched.
    Entradas.afterOpen.addRule([](Dataset &ds) {
        const struct {
            const char *campo, *titulo, *formato;
        } colunas[] = {{"DATA", "Data", "dd/mm/yy"},       {"NOME", "Nome do Fornecedor", ""},
                       {"ENTRADA", "Entrada", ""},         {"QUANTIDADE", "Quant.", "#,##0.####"},
                       {"UNITARIO", "Unitário", "#,##0.0000"}, {"LIQUIDO", "Líquido", "#,##0.00"},
                       {"LOTE", "Lote", ""},               {"VALIDADE", "Validade", "dd/mm/yy"}};
        for (const auto &c : colunas) {
            Field &f = ds.fieldByName(QString::fromLatin1(c.campo));
            f.setDisplayLabel(QString::fromUtf8(c.titulo));
            if (*c.formato)
                f.setDisplayFormat(QString::fromLatin1(c.formato));
        }
    });
    Consumo2.setObjectName(QStringLiteral("Consumo2"));
    // Grouping is by month number alone, so the date range must stay within one year; otherwise
    // the same month of two years would be added together. A month without purchases yields no
    // row.
    Consumo2.setReadOnly(true);
    // The document's stock is text: compared as a number, so stock 10 lies between 2 and 12.
    Consumo2.selectSql() = QStringList{
        QStringLiteral("SELECT extract(month from entra1.data) as mes, sum(entra2.quantidade*entra2.fator) as qtde "
                       "from entra2"),
        QStringLiteral("INNER join entra1 on (entra1.numero=entra2.entrada)"),
        QStringLiteral("WHERE entra2.numero = :W_NUMERO"),
        QStringLiteral("AND entra1.data between :W_DATA1 and :W_DATA2 AND CAST(entra1.stok AS INTEGER) between "
                       ":W_STOK1 AND :W_STOK2"),
        QStringLiteral("AND entra1.ccusto between :W_CCUSTO1 and :W_CCUSTO2"),
        QStringLiteral("AND entra1.tipoentrada = :W_TIPOENTRADA"),
        QStringLiteral("GROUP BY extract(month from entra1.data)"),
    };
}

// Both checks come before any dataset is closed, so a refused update leaves the previous results
// open and readable.
bool TUltimasCompras::AtualizaRelatorio()
{
    const auto valido = produtoEAno();
    if (!valido)
        return false;
    const auto [produto, ano] = *valido;
    bool ok = false;
    // Surrounding blanks are accepted, so " 5 " gives 5, while an empty text, "2.5" or "0" is
    // refused.
    const int quantidade = w_Quantidade.trimmed().toInt(&ok);
    if (!ok || quantidade < 1) {
        Prompter::current().warning(QStringLiteral("Informe em \"Qtd\" quantos registros mostrar (1 ou mais)."));
        return false;
    }
    const auto [stok1, stok2] = FaixaEstoque();

    // The stock range is bound, not pasted into the text; compared as numbers, as above.
    Entradas.close();
    // This list is limited by product, stock and number of lines, not by the chosen year.
    Entradas.selectSql()[4] =
        QStringLiteral("WHERE Entra2.NUMERO = :NUMERO AND (CAST(Entra1.STOK AS INTEGER) between :STOK1 and :STOK2)");
    Entradas.setParam(QStringLiteral("W_QTDE"), quantidade);
    Entradas.setParam(QStringLiteral("NUMERO"), produto);
    Entradas.setParam(QStringLiteral("STOK1"), stok1);
    Entradas.setParam(QStringLiteral("STOK2"), stok2);
    Entradas.open();

    abreConsumo(produto, ano);

    Consumo2.close();
    Consumo2.selectSql()[5].clear();
    Consumo2.setParam(QStringLiteral("W_NUMERO"), produto);
    Consumo2.setParam(QStringLiteral("W_DATA1"), QDateTime(QDate(ano, 1, 1), QTime(0, 0)));
    // BETWEEN includes both ends, so the last second of 31 December keeps that day's timed entries
    // in the year.
    Consumo2.setParam(QStringLiteral("W_DATA2"), QDateTime(QDate(ano, 12, 31), QTime(23, 59, 59)));
    Consumo2.setParam(QStringLiteral("W_STOK1"), stok1);
    Consumo2.setParam(QStringLiteral("W_STOK2"), stok2);
    Consumo2.setParam(QStringLiteral("W_CCUSTO1"), 1);
    Consumo2.setParam(QStringLiteral("W_CCUSTO2"), 999);
    Consumo2.open();
    return true;
}

// The dataset runs newest first, and prepending reverses it: purchases of March, February and
// January come out as January, February, March. Before the first successful update the list is
// empty.
QList<TUltimasCompras::Compra> TUltimasCompras::Custos()
{
    QList<Compra> custos;
    if (!Entradas.active())
        return custos;
    for (Entradas.first(); !Entradas.eof(); Entradas.next())
        custos.prepend({Entradas.fieldByName("DATA").asDateTime(),
                        Entradas.fieldByName("UNITARIO").asDecimal().toDouble()});
    // The window's grid shows this same dataset, so the cursor goes back to the newest purchase
    // instead of staying at the end.
    Entradas.first();
    return custos;
}
