// What a typed value may be, read from the stock database as every screen reads it: a record of
// each table, begun as a screen begins one, carries the domain of each quantity, price, amount
// and count column in its fields. A negative value and one past the greatest are refused in the
// user's words before anything is written, whoever sets the field (a box, a grid's cell, an
// import, a batch); the greatest value is taken as given. Prints each column's domain.

#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Dominio.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Coluna {
    const char *tabela;
    const char *coluna;
    // What -7 is told with.
    const char *negativo;
};

const Coluna kColunas[] = {
    // A production batch and the items it takes.
    {"CTRLPRODUCAO", "QTDE", "A quantidade não pode ser negativa."},
    {"CTRLPRODUCAOITEM", "QTDE", "A quantidade não pode ser negativa."},
    // An entry's instalments and its header's discount, which would raise its net.
    {"ENTRA3", "VALOR", "O valor não pode ser negativo."},
    {"ENTRA4", "VALOR", "O valor não pode ser negativo."},
    {"ENTRA1", "DESCONTO", "O valor não pode ser negativo."},
    // A return request's line: the bound of the return note it becomes.
    {"SOLDEV2", "QUANTIDADE", "A quantidade deve estar entre 0,0001 e 999999"},
    // A purchase order's freight.
    {"PC1", "VALORFRETE", "O valor não pode ser negativo."},
    // A product's quantities and sale price, a stock's reorder point and initial cost.
    {"PRODUTOS", "QTDELIBERADA", "A quantidade não pode ser negativa."},
    {"PRODUTOS", "PRECOVENDA", "O preço não pode ser negativo."},
    {"PRODSTOK", "RESUPRIMENTO", "A quantidade não pode ser negativa."},
    {"PRODSTOK", "MAXSALDO", "A quantidade não pode ser negativa."},
    {"PRODSTOK", "PSALDOANT", "O preço não pode ser negativo."},
    // A supplier's terms, in days.
    {"CADASTRO", "PRAZO", "O valor não pode ser negativo."},
    // A cost centre's quantities to dispense by prescription.
    {"CCUSTO", "ACRITERIO", "A quantidade não pode ser negativa."},
    {"CCUSTO", "SENECESSARIO", "A quantidade não pode ser negativa."},
    // A count of a stock adjustment, an entry line's price and percentages.
    {"AJUSTEITEM", "CONT01", "A quantidade não pode ser negativa."},
    {"ENTRA2", "PRECOCOMPRA", "O preço não pode ser negativo."},
    {"ENTRA2", "DESCONTO", "O percentual não pode ser negativo."},
    {"ENTRA2", "IPI", "O percentual não pode ser negativo."},
};

TEST(DominiosDasColunas, ANewRecordRefusesANegativeOrTooLargeValueAndTakesTheGreatest)
{
    TestDatabases dbs;
    Transaction tr(dbs.zelva());
    for (const Coluna &c : kColunas) {
        const QString tabela = QString::fromLatin1(c.tabela);
        const QString coluna = QString::fromLatin1(c.coluna);
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(tabela, coluna).toStdString());
        const Dominio *d = dominioDaColuna(tabela + u'.' + coluna);
        ASSERT_NE(d, nullptr) << "the column has no domain";
        ASSERT_TRUE(d->maximo.has_value());
        std::printf("  %s.%s: %s\n", c.tabela, c.coluna, qPrintable(d->descricao()));

        Dataset ds(tr);
        ds.setTable(tabela, coluna);
        ds.setSelectSql(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(tabela));
        ds.open();
        ds.append();
        Field &f = ds.fieldByName(coluna);
        EXPECT_EQ(dominioDoCampo(f), d) << "the field read from the database carries the column's domain";
        const Decimal umAMais = *d->maximo + Decimal(1);
        const struct {
            Decimal valor;
            QString recusa;
        } recusados[] = {{Decimal(-7), QString::fromUtf8(c.negativo)},
                         {umAMais, recusaDoDominio(*d, umAMais).value_or(QStringLiteral("(taken)"))}};
        for (const auto &r : recusados) {
            SCOPED_TRACE(r.valor.toString().toStdString());
            try {
                f.setValue(QVariant::fromValue(r.valor));
                ADD_FAILURE() << "taken: " << f.asString().toStdString();
            } catch (const DataError &e) {
                EXPECT_EQ(e.message(), r.recusa);
            }
            EXPECT_TRUE(f.isNull()) << "nothing written to the field";
        }
        // Past the greatest, the refusal names the range ("entre 0 e 999999").
        EXPECT_TRUE(recusaDoDominio(*d, umAMais)->endsWith(u' ' + d->maximo->toBrString(-1).remove(u'.')));
        f.setValue(QVariant::fromValue(*d->maximo));
        EXPECT_EQ(f.asDecimal(), *d->maximo);
        ds.cancel();
    }
}

} // namespace
