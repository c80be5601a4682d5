/*
 * Checks how ListaEtiquetas::monta turns the label grid into parallel lists of codes, names, lots
 * and expiries, with one entry per label. grade() builds the grid from the cells after the row
 * number, and the tests pass it to monta() to pin down the choice of code and the expansion by
 * quantity. A cell that has to be a number and is not must end in a DataError.
 */
#include "labels/ListaEtiquetas.h"

#include "data/DbError.h"

#include <gtest/gtest.h>

namespace {

GradeEtiqueta grade(const QList<QStringList> &linhas)
{
    // Row 0 stays blank because the given rows start at 1, so seven of them fit; an eighth would
    // index past the end.
    GradeEtiqueta g(8, QStringList(ColunaEtiqueta::Colunas));
    for (int r = 0; r < linhas.size(); ++r) {
        g[r + 1] = QStringList{QString::number(r + 1)} + linhas[r];
        while (g[r + 1].size() < ColunaEtiqueta::Colunas)
            g[r + 1].append(QString());
    }
    return g;
}

} // namespace

TEST(ListaEtiquetasTest, TheCodeRuleGivesTraceabilityOrProductCodes)
{
    struct Caso {
        QString codigo, tipo, chave;
        QString tresColunas; // product codes fall back to the cell
        QString quatroColunas; // "erro": the conversion error
    };
    // Types "2" and "21" both give "R" plus the key padded to three digits: key 8 becomes R008,
    // while 1234 stays whole. The four-column form leaves type and key out, so 12 is 00012
    // throughout.
    const Caso casos[] = {
        {"12", "2", "7", "R007", "00012"},
        {"12", "2", "45", "R045", "00012"},
        {"12", "2", "5", "R005", "00012"},
        {"12", "2", "1234", "R1234", "00012"},
        {"12", "2", "0012", "R0012", "00012"},
        {"12", "2", "123456", "R123456", "00012"},
        {"12", "21", "8", "R008", "00012"},
        {"12", "1", "8", "00012", "00012"},
        {"12", "", "8", "00012", "00012"},
        {"123456", "", "", "123456", "123456"},
        {"ABC", "1", "", "ABC", "erro"},
        {"", "", "", "", "erro"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE((c.codigo + u'|' + c.tipo + u'|' + c.chave).toStdString());
        const GradeEtiqueta g = grade({{c.codigo, "NOME", "L", "V", "1", c.tipo, c.chave}});
        EXPECT_EQ(ListaEtiquetas::monta(g, true, CodigoProduto::CincoDigitosOuTexto).codigo, QStringList{c.tresColunas});
        if (c.quatroColunas == u"erro")
            EXPECT_THROW(ListaEtiquetas::monta(g, false, CodigoProduto::CincoDigitos), DataError);
        else
            EXPECT_EQ(ListaEtiquetas::monta(g, false, CodigoProduto::CincoDigitos).codigo, QStringList{c.quatroColunas});
    }
    EXPECT_THROW(ListaEtiquetas::monta(grade({{"12", "N", "L", "V", "1", "2", "7a"}}), true, CodigoProduto::CincoDigitosOuTexto),
                 DataError);
}

TEST(ListaEtiquetasTest, RowsExpandInOrderAndANegativeQuantityTakesNothingAway)
{
    // Quantities 2 and 1 make three labels; if -3 were subtracted, the total would be 2 - 3 + 1 =
    // 0.
    const GradeEtiqueta g = grade({
        {"1", "  AAA  ", " L1 ", " 01/01/27 ", "2"},
        {"2", "BBB", "L2", "", "-3"},
        {"3", "CCC", "L3", "", "0"},
        {"4", "DDD", "L4", "", ""},
        {"5", "EEE", "L5", "", "1"},
    });
    const ListaEtiquetas l = ListaEtiquetas::monta(g, true, CodigoProduto::CincoDigitosOuTexto);
    EXPECT_EQ(l.total, 3);
    EXPECT_EQ(l.codigo, (QStringList{"00001", "00001", "00005"}));
    EXPECT_EQ(l.nome, (QStringList{"AAA", "AAA", "EEE"}));
    EXPECT_EQ(l.lote, (QStringList{"L1", "L1", "L5"}));
    EXPECT_EQ(l.validade, (QStringList{"01/01/27", "01/01/27", ""}));
}
