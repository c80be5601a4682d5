#include "DocumentoFixture.h"
#include "support/ConsultaFixa.h"

#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class DocumentoWindowTest : public DocumentoFixture {
protected:
    std::unique_ptr<Dataset> cabecalho()
    {
        auto ds = std::make_unique<Dataset>(tr);
        ds->setSelectSql(QStringLiteral("SELECT CODIGO, STOK FROM DOC_CAB"));
        ds->setTable(QStringLiteral("DOC_CAB"), QStringLiteral("CODIGO"));
        return ds;
    }
};

// The header is built from its table; a lookup box opens its list on the key the screen chose
// (F1 here, F2 does nothing) and writes the chosen code, with the shown column beside it.
TEST_F(DocumentoWindowTest, CabecalhoDaTabelaComConsultaNaTeclaDaTela)
{
    ConsultaFixa consulta;
    consulta.escolha = 1;
    consulta.descricoes.insert(QStringLiteral("1"), {{QStringLiteral("NOME"), QStringLiteral("Farmácia")}});
    auto ds = cabecalho();
    ASSERT_DB(ds->open());
    CabecalhoDocumentoWindow janela(*ds,
                                    {{QStringLiteral("Número"), QStringLiteral("CODIGO"), 8, 0, 0},
                                     {QStringLiteral("Estoque"), QStringLiteral("STOK"), 4, 0, 1, QStringLiteral("ESTOQUE"),
                                      QStringLiteral("ESTOQUE"), QStringLiteral("NOME")}},
                                    Qt::Key_F1);
    ASSERT_TRUE(janela.caixa(QStringLiteral("CODIGO")));
    QLineEdit *stok = janela.caixa(QStringLiteral("STOK"));
    ASSERT_TRUE(stok);
    EXPECT_FALSE(janela.mostrado(QStringLiteral("CODIGO")));
    ds->append();
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(stok, &f2);
    EXPECT_TRUE(consulta.pedidos.empty());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(stok, &f1);
    ASSERT_EQ(consulta.pedidos.size(), 1u);
    EXPECT_EQ(consulta.pedidos[0].kind, QStringLiteral("ESTOQUE"));
    EXPECT_EQ(ds->fieldByName(QStringLiteral("STOK")).asInteger(), 1);
    EXPECT_EQ(janela.mostrado(QStringLiteral("STOK"))->text(), QStringLiteral("Farmácia"));
}

// The grid takes its columns, titles and hidden columns from the table; Insert begins a line
// in the first column the screen names.
TEST_F(DocumentoWindowTest, GradeDaTabelaDeColunas)
{
    auto ds = linhas(tr);
    ASSERT_DB(ds->open());
    const ColunaGrade colunas[] = {
        {"ID", "Item", 5, false, false},
        {"QTDE", "Quant.", 7, false, false},
        {"ID", "", 0, true, true},
    };
    GradeDocumentoWindow janela(*ds, colunas);
    DBGrid *g = janela.grade();
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Item"));
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Quant."));
    EXPECT_TRUE(g->isColumnHidden(2));
    EXPECT_TRUE(janela.somenteLeitura(QStringLiteral("ID")) == false);

    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    EXPECT_TRUE(janela.teclaDeLinhas(&insert, [&janela] { janela.novaLinha(QStringLiteral("QTDE")); }, QStringLiteral("?")));
    EXPECT_EQ(ds->state(), Dataset::State::Insert);
    EXPECT_EQ(g->currentIndex().column(), 1);
}

} // namespace
