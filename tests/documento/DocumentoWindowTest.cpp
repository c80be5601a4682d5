#include "DocumentoFixture.h"
#include "support/ConsultaFixa.h"

#include "base/Recusa.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/DocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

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
    EXPECT_EQ(ds->fieldByName("STOK").asInteger(), 1);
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

// The header's other kinds of box: a date, a list, an amount and a memo, each bound to its
// field; Tab goes through the boxes in the table's order, skipping one only shown; a hidden
// box takes its caption with it.
TEST_F(DocumentoWindowTest, CabecalhoComDataListaValorEMemo)
{
    for (const char *ddl : {"ALTER TABLE DOC_CAB ADD DATA DATE", "ALTER TABLE DOC_CAB ADD FRETE VARCHAR(3)",
                            "ALTER TABLE DOC_CAB ADD TOTAL NUMERIC(18,2)", "ALTER TABLE DOC_CAB ADD OBS VARCHAR(200)"})
        ASSERT_DB(dbs.zelva().executeImmediate(QString::fromLatin1(ddl)));
    Dataset ds(tr);
    ds.setSelectSql(QStringLiteral("SELECT CODIGO, STOK, DATA, FRETE, TOTAL, OBS FROM DOC_CAB"));
    ds.setTable(QStringLiteral("DOC_CAB"), QStringLiteral("CODIGO"));
    ASSERT_DB(ds.open());
    using T = TipoCampoCabecalho;
    CabecalhoDocumentoWindow janela(
        ds, {{.rotulo = "Número", .campo = "CODIGO", .largura = 8},
             {.rotulo = "Data", .campo = "DATA", .coluna = 1, .tipo = T::Data},
             {.rotulo = "Total", .campo = "TOTAL", .linha = 1, .tipo = T::Valor, .somenteLeitura = true},
             {.rotulo = "Frete", .campo = "FRETE", .coluna = 2, .tipo = T::Lista, .itens = {"", "CIF", "FOB"}},
             {.rotulo = "Observação", .campo = "OBS", .linha = 1, .coluna = 1, .tipo = T::Memo, .colunas = 2}});
    janela.show();
    QApplication::setActiveWindow(&janela);

    // Tab order: the table's, the amount only shown left out.
    QWidget *esperado[] = {janela.controle("CODIGO"), janela.controle("DATA"), janela.controle("FRETE"),
                           janela.controle("OBS")};
    esperado[0]->setFocus();
    for (int i = 1; i < 4; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        QWidget *foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == esperado[i] || esperado[i]->isAncestorOf(foco)) << i;
    }
    EXPECT_EQ(janela.controle("TOTAL")->focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(janela.caixa("TOTAL")->isReadOnly());
    EXPECT_TRUE(janela.caixa("TOTAL")->alignment() & Qt::AlignRight);
    EXPECT_EQ(janela.caixa("DATA"), nullptr) << "a date is not a text box";

    ds.append();
    ds.fieldByName("CODIGO").setValue(7);
    ds.fieldByName("TOTAL").setValue(QVariant::fromValue(Decimal::fromScaled(125, 1)));
    janela.controle<QDateEdit>("DATA")->setDate(QDate(2027, 3, 9));
    auto *frete = janela.controle<QComboBox>("FRETE");
    frete->setCurrentIndex(2);
    emit frete->activated(2);
    janela.controle<QPlainTextEdit>("OBS")->setPlainText("entregue na portaria");
    ASSERT_DB(ds.post());
    Query q(tr);
    q.setSql("SELECT DATA, FRETE, OBS FROM DOC_CAB WHERE CODIGO = 7");
    ASSERT_DB(q.open());
    EXPECT_EQ(q.value(0).toDate(), QDate(2027, 3, 9));
    EXPECT_EQ(q.value(1).toString(), "FOB");
    EXPECT_EQ(q.value(2).toString(), "entregue na portaria");
    EXPECT_EQ(janela.caixa("TOTAL")->text(), ds.fieldByName("TOTAL").displayText());

    janela.mostraCampo("FRETE", false);
    EXPECT_FALSE(frete->isVisible());
    bool rotuloVisivel = false;
    for (QLabel *l : janela.findChildren<QLabel *>())
        if (l->text() == "Frete")
            rotuloVisivel = l->isVisible();
    EXPECT_FALSE(rotuloVisivel) << "the caption goes with its box";
}

// A window on the base shows its state and data again on every change of the header or of the
// toolbar, and a new document moves it to where the document is typed from only while the
// window is on screen.
TEST_F(DocumentoWindowTest, AJanelaDaBaseMostraCadaMudancaEVaiAoInicioDoNovoDocumento)
{
    struct Janela : DocumentoWindow {
        int estados = 0, dados = 0, inclusoes = 0;
        void mostraEstado() override { ++estados; }
        void mostraDados() override { ++dados; }
        void aoIncluir() override { ++inclusoes; }
        using DocumentoWindow::ligaDocumento;
    };
    auto ds = cabecalho();
    ASSERT_DB(ds->open());
    AcoesCadastro acoes(*ds);
    acoes.setDireitos(AcoesCadastro::Direitos::todos());
    Janela janela;
    janela.ligaDocumento(*ds, &acoes);

    ds->append(); // hidden: shown again, but nothing moves
    EXPECT_GT(janela.estados, 0);
    EXPECT_GT(janela.dados, 0);
    EXPECT_EQ(janela.inclusoes, 0);
    ds->cancel();

    janela.show();
    janela.estados = janela.dados = 0;
    emit acoes.mudou();
    EXPECT_EQ(janela.estados, 1);
    EXPECT_EQ(janela.dados, 0);
    ds->append();
    EXPECT_EQ(janela.inclusoes, 1);
    ds->cancel();
    EXPECT_EQ(janela.inclusoes, 1) << "leaving the new document is not a new one";
}

// Editing the document shown moves the window as a new document does, only while it is on
// screen, and is told apart from a new one.
TEST_F(DocumentoWindowTest, AJanelaDaBaseVaiAoInicioDoDocumentoEmEdicao)
{
    struct Janela : DocumentoWindow {
        int inclusoes = 0, alteracoes = 0;
        void aoIncluir() override { ++inclusoes; }
        void aoAlterar() override { ++alteracoes; }
        using DocumentoWindow::ligaDocumento;
    };
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (5, 1)"), tr));
    auto ds = cabecalho();
    ASSERT_DB(ds->open());
    Janela janela;
    janela.ligaDocumento(*ds, nullptr);

    ds->edit(); // hidden
    ds->cancel();
    EXPECT_EQ(janela.alteracoes, 0);

    janela.show();
    ds->edit();
    EXPECT_EQ(janela.alteracoes, 1);
    EXPECT_EQ(janela.inclusoes, 0);
    ds->cancel();
    ds->append();
    EXPECT_EQ(janela.alteracoes, 1);
    EXPECT_EQ(janela.inclusoes, 1);
    ds->cancel();
}

// The buttons beside a header run their actions, each its own, and what an action refuses is
// told to the user instead of leaving the click.
TEST_F(DocumentoWindowTest, BotoesDoCabecalhoRodamCadaUmSuaAcao)
{
    QWidget janela;
    int irPara = 0;
    const BotoesCabecalho b = CriaBotoesCabecalho(
        &janela, &janela, [&] { ++irPara; }, [] { recusa(Prompter::Kind::Warning, QStringLiteral("Sem auditoria")); });
    EXPECT_EQ(b.irPara->objectName(), "BotaoIrPara");
    EXPECT_EQ(b.irPara->text(), "Busca por Codigo - F6");
    EXPECT_EQ(b.auditoria->objectName(), "BotaoAuditoria");
    EXPECT_EQ(b.auditoria->text(), "Auditória - F12");
    EXPECT_EQ(b.ajuda->objectName(), "BotaoAjuda");
    EXPECT_EQ(b.coluna->count(), 3);
    b.irPara->click();
    EXPECT_EQ(irPara, 1);
    EXPECT_TRUE(prompter.texts().isEmpty());
    b.auditoria->click();
    EXPECT_EQ(irPara, 1);
    EXPECT_EQ(prompter.texts(), QStringList{"Sem auditoria"});
    b.ajuda->click();
    EXPECT_EQ(irPara, 1) << "help is the screen's own";
    EXPECT_EQ(prompter.texts().size(), 1);
    delete b.coluna;
}

// Enter moves on as Tab does in a window that asks for it; in another it stays where it is. A
// control that takes Enter for itself keeps it.
TEST_F(DocumentoWindowTest, EnterAvancaComoTabNaJanelaQuePede)
{
    struct Janela : DocumentoWindow {
        explicit Janela(bool comoTab) { enterComoTab = comoTab; }
    };
    for (const bool comoTab : {true, false}) {
        Janela janela(comoTab);
        auto *primeira = new QLineEdit(&janela);
        auto *memo = new QPlainTextEdit(&janela);
        auto *ultima = new QLineEdit(&janela);
        auto *l = new QVBoxLayout(&janela);
        for (QWidget *w : {static_cast<QWidget *>(primeira), static_cast<QWidget *>(memo), static_cast<QWidget *>(ultima)})
            l->addWidget(w);
        janela.show();
        QApplication::setActiveWindow(&janela);
        primeira->setFocus();
        for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter}) {
            primeira->setFocus();
            QKeyEvent enter(QEvent::KeyPress, tecla, Qt::NoModifier);
            QApplication::sendEvent(primeira, &enter);
            EXPECT_EQ(QApplication::focusWidget(), comoTab ? static_cast<QWidget *>(memo) : primeira) << comoTab << tecla;
        }
        memo->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(memo, &enter);
        EXPECT_EQ(QApplication::focusWidget(), memo) << "the memo takes Enter as a new line";
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n"));
    }
}

// A header of DOC_CAB with a grid of its lines and the toolbar, as a document screen is built:
// what the print step finds stored is recorded.
struct JanelaDigitada : DocumentoWindow {
    JanelaDigitada(Dataset &cab, Dataset &lin, AcoesCadastro &acoes, Transaction &tr)
    {
        auto *l = new QVBoxLayout(this);
        cabecalho = new CabecalhoDocumentoWindow(cab, {{QStringLiteral("Número"), QStringLiteral("CODIGO"), 8, 0, 0},
                                                       {QStringLiteral("Estoque"), QStringLiteral("STOK"), 4, 0, 1}},
                                                 Qt::Key_F1, this);
        l->addWidget(cabecalho);
        const ColunaGrade colunas[] = {{"ID", "Item", 5, false, true}, {"QTDE", "Quant.", 9, false, false}};
        grade = new GradeDocumentoWindow(lin, colunas, this);
        l->addWidget(grade);
        barra = new BarraCadastro(acoes, this);
        l->addWidget(barra);
        acoes.imprimir = [this, &tr] {
            Query q(tr);
            q.setSql(QStringLiteral("SELECT (SELECT STOK FROM DOC_CAB WHERE CODIGO = 1) || '/' || "
                                    "(SELECT CAST(QTDE AS INTEGER) FROM DOC_LIN WHERE ID = 1) FROM RDB$DATABASE"));
            impresso.append(q.singleValue().toString());
        };
        ligaDocumento(cab, &acoes);
    }
    CabecalhoDocumentoWindow *cabecalho;
    GradeDocumentoWindow *grade;
    BarraCadastro *barra;
    QStringList impresso;
};

// What the user typed and did not save, in a line's cell or in a header box, is saved by the
// print button before the print reads the document; closing the window with typed data asks
// "Deseja Gravar Registro?": Yes saves it, No lets it go, Cancel keeps the window as it is.
TEST_F(DocumentoWindowTest, ODigitadoEGravadoAoImprimirOuPerguntadoAoFechar)
{
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_CAB VALUES (1, 3)"), tr));
    ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_LIN VALUES (1, 2)"), tr));
    auto le = [this] {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT (SELECT STOK FROM DOC_CAB WHERE CODIGO = 1) || '/' || "
                                "(SELECT CAST(QTDE AS INTEGER) FROM DOC_LIN WHERE ID = 1) FROM RDB$DATABASE"));
        return q.singleValue().toString();
    };
    enum class Onde { Linha, Cabecalho };
    enum class Fim { Imprime, FechaSim, FechaNao, FechaCancela };
    const struct {
        Onde onde;
        Fim fim;
        const char *guardado;
        bool pergunta, fecha;
    } casos[] = {
        {Onde::Linha, Fim::Imprime, "3/75", false, true},
        {Onde::Cabecalho, Fim::Imprime, "75/2", false, true},
        {Onde::Linha, Fim::FechaSim, "3/75", true, true},
        {Onde::Cabecalho, Fim::FechaSim, "75/2", true, true},
        {Onde::Linha, Fim::FechaNao, "3/2", true, true},
        {Onde::Cabecalho, Fim::FechaNao, "3/2", true, true},
        {Onde::Linha, Fim::FechaCancela, "3/2", true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << int(c.onde) << '/' << int(c.fim));
        ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("UPDATE DOC_CAB SET STOK = 3"), tr));
        ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral("UPDATE DOC_LIN SET QTDE = 2"), tr));
        prompter.shown.clear();
        auto cab = cabecalho();
        auto lin = linhas(tr);
        ASSERT_DB(cab->open());
        ASSERT_DB(lin->open());
        AcoesCadastro acoes(*cab);
        acoes.setDireitos(AcoesCadastro::Direitos::todos());
        auto janela = std::make_unique<JanelaDigitada>(*cab, *lin, acoes, tr);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));

        if (c.onde == Onde::Linha) {
            DBGrid *g = janela->grade->grade();
            const QModelIndex celula = g->model()->index(0, 1);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
            for (const char tecla : {'7', '5'}) // the first key opens the cell's editor, which takes the next
                QTest::keyClick(QApplication::focusWidget(), tecla);
        } else {
            acoes.executa(AcoesCadastro::Alterar);
            QLineEdit *stok = janela->cabecalho->caixa(QStringLiteral("STOK"));
            QTest::mouseClick(stok, Qt::LeftButton);
            stok->selectAll();
            QTest::keyClicks(stok, QStringLiteral("75"));
        }
        ASSERT_EQ(le(), "3/2") << "typed, nothing stored yet";

        if (c.fim == Fim::Imprime) {
            QTest::mouseClick(janela->barra->botao(AcoesCadastro::Imprimir), Qt::LeftButton);
            EXPECT_EQ(janela->impresso, QStringList{QString::fromLatin1(c.guardado)}) << "the print reads what was typed";
            EXPECT_TRUE(janela->close());
        } else {
            prompter.answers = {c.fim == Fim::FechaSim ? Prompter::mrYes
                                : c.fim == Fim::FechaNao ? Prompter::mrNo
                                                         : Prompter::mrCancel};
            EXPECT_EQ(janela->close(), c.fecha);
            EXPECT_EQ(janela->isVisible(), !c.fecha);
        }
        EXPECT_EQ(prompter.texts(), c.pergunta ? QStringList{DocumentoWindow::PerguntaDigitado} : QStringList());
        EXPECT_EQ(prompter.texts().isEmpty() ? QString() : prompter.texts().constFirst(), c.pergunta ? "Deseja Gravar Registro?" : "");
        EXPECT_EQ(le(), QString::fromLatin1(c.guardado));
        if (!c.fecha) {
            EXPECT_TRUE(lin->isEditing()) << "Cancel keeps what was typed";
            prompter.answers = {Prompter::mrNo};
            EXPECT_TRUE(janela->close());
        }
        janela.reset();
    }
}

} // namespace
