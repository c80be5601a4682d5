// The example of the document page of docs/writing-a-screen.md, built and run: a delivery note
// of the kit's pieces only. The guide quotes the code between the two "[exemplo]" lines whole.

#include "DocumentoFixture.h"

#include "core/ContextoSistema.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// [exemplo]
#include "base/ControleDeErro.h"
#include "base/Recusa.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/Documento.h"
#include "documento/DocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "ui/BarraCadastro.h"

#include <QDate>
#include <QEvent>
#include <QVBoxLayout>

// A delivery note: a header NOTA (number, date, remark) and its lines NOTA_ITEM (product,
// quantity), both numbered by their insert triggers.
class NotaEntrega : public Documento {
public:
    explicit NotaEntrega(Transaction &tr)
        : Documento(Nota, {&Itens}, {QStringLiteral("NOTA"), QStringLiteral("NUMERO"), QStringLiteral("GEN_NOTA")}),
          Nota(tr, this), Itens(tr, this)
    {
        Nota.setSelectSql(QStringLiteral("SELECT * FROM NOTA WHERE NUMERO = :NUMERO"));
        Nota.setTable(QStringLiteral("NOTA"), QStringLiteral("NUMERO"));
        Nota.setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_NOTA"));
        Nota.setCommitAfterPost(true);
        Nota.onNewRecord.add(this, [](Dataset &d) { d.fieldByName("DATA").setValue(QDate::currentDate()); });
        // The lines follow the header shown (their :NUMERO is the header's NUMERO).
        Itens.setSelectSql(QStringLiteral("SELECT * FROM NOTA_ITEM WHERE NOTA = :NUMERO ORDER BY ID"));
        Itens.setTable(QStringLiteral("NOTA_ITEM"), QStringLiteral("ID"));
        Itens.setGenerator(QStringLiteral("ID"), QStringLiteral("GEN_NOTA_ITEM"));
        Itens.setMaster(&Nota);
        Itens.setCommitAfterPost(true);
        Itens.onNewRecord.add(this, [this](Dataset &d) { d.fieldByName("NOTA").setValue(NumeroMostrado()); });
        Itens.beforePost.add(this, [](Dataset &d) {
            if (d.fieldByName("QTDE").asDecimal() <= Decimal())
                recusa(Prompter::Kind::Warning, QStringLiteral("Informe a quantidade."));
        });
        // Cancel undoes the line being typed, else the header; a new note undone shows the last
        // one. Lines belong to a stored note: entering them saves the header first.
        politica.cancela = Politica::Cancela::MaisInterno;
        politica.destino = Politica::Destino::UltimoSeNovo;
        politica.gravaCabecalhoNasLinhas = true;
        perguntaExclusao = QStringLiteral("Apagar a nota?");
        Acoes = criaAcoes(QStringLiteral("Notas de Entrega"));
    }
    Dataset Nota, Itens;
    AcoesCadastro *Acoes = nullptr;

protected:
    void abre(qint64 numero) override { abreDocumento(QStringLiteral("NUMERO"), numero); }
    void antesDeGravar() override
    {
        if (campoCabecalho("OBS").isEmpty())
            recusa(Prompter::Kind::Warning, QStringLiteral("Informe a observação."));
    }
};

class NotaEntregaWindow : public DocumentoWindow {
public:
    explicit NotaEntregaWindow(NotaEntrega &nota, QWidget *parent = nullptr) : DocumentoWindow(parent), m_nota(nota)
    {
        nota.VaiParaUltimo(); // the newest note: the grids take their columns from open datasets
        CampoCabecalho numero = CaixaCabecalho("Número", "NUMERO", 8, 0, 0);
        numero.somenteLeitura = true;
        m_cabecalho = new CabecalhoDocumentoWindow(
            nota.Nota,
            {numero, CaixaCabecalho("Data", "DATA", 10, 0, 1, TipoCampoCabecalho::Data),
             CaixaCabecalho("Observação", "OBS", 30, 1, 0)},
            Qt::Key_F2, this);
        static const ColunaGrade kColunas[] = {
            {"PRODUTO", "Produto", 20, false, false},
            {"QTDE", "Quant.", 8, false, false},
        };
        m_linhas = new GradeDocumentoWindow(nota.Itens, kColunas, this);
        m_linhas->grade()->setObjectName(QStringLiteral("GradeItens"));
        m_linhas->grade()->installEventFilter(this);
        m_linhas->botao(QStringLiteral("Novo Item"), QStringLiteral("BotaoNovoItem"), [this] {
            if (m_nota.EntraNasLinhas())
                m_linhas->novaLinha(QStringLiteral("PRODUTO"));
        });
        m_barra = new BarraCadastro(*nota.Acoes, this);
        m_barra->instalaAtalhos(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_cabecalho);
        layout->addWidget(m_linhas, 1);
        layout->addWidget(m_barra);
        ligaDocumento(nota.Nota, nota.Acoes);
    }

    CabecalhoDocumentoWindow *m_cabecalho;
    GradeDocumentoWindow *m_linhas;
    BarraCadastro *m_barra;

protected:
    void mostraEstado() override { m_barra->Estado()->setText(Documento::TextoEstado(m_nota.Nota.state())); }
    void aoIncluir() override { m_cabecalho->caixa(QStringLiteral("OBS"))->setFocus(); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_linhas->grade() && e->type() == QEvent::FocusIn)
            ::protege([this] { m_nota.EntraNasLinhas(); });
        return DocumentoWindow::eventFilter(o, e);
    }

private:
    NotaEntrega &m_nota;
};
// [exemplo]

namespace {

class ExemploDocumentoTest : public DocumentoFixture {
protected:
    void SetUp() override
    {
        DocumentoFixture::SetUp();
        Database &db = dbs.zelva();
        for (const char *ddl :
             {"CREATE TABLE NOTA (NUMERO INTEGER NOT NULL PRIMARY KEY, DATA DATE, OBS VARCHAR(30))",
              "CREATE TABLE NOTA_ITEM (ID INTEGER NOT NULL PRIMARY KEY, "
              "NOTA INTEGER NOT NULL REFERENCES NOTA ON DELETE CASCADE, PRODUTO VARCHAR(20), QTDE NUMERIC(18,4))",
              "CREATE GENERATOR GEN_NOTA", "CREATE GENERATOR GEN_NOTA_ITEM",
              "CREATE TRIGGER NOTA_BI FOR NOTA BEFORE INSERT AS BEGIN NEW.NUMERO = GEN_ID(GEN_NOTA, 1); END",
              "CREATE TRIGGER NOTA_ITEM_BI FOR NOTA_ITEM BEFORE INSERT AS BEGIN NEW.ID = GEN_ID(GEN_NOTA_ITEM, 1); END"})
            ASSERT_DB(db.executeImmediate(QString::fromLatin1(ddl)));
        // The administrator, who has every right.
        ctx.UsuarioEmUso = QStringLiteral("1");
        ContextoSistema::definirAtual(&ctx);
    }
    void TearDown() override { ContextoSistema::definirAtual(nullptr); }

    void tecla(QWidget *alvo, int key, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString &texto = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, mod, texto);
        QApplication::sendEvent(alvo, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mod, texto);
        QApplication::sendEvent(alvo, &release);
        QApplication::processEvents();
    }
    int conta(const char *tabela) { return contaDeFora(QString::fromLatin1(tabela)); }

    ContextoSistema ctx;
};

// The example of the guide, walked as a user does: a note begun from the toolbar, its remark
// typed, the lines entered (which saves the note), a line begun and undone by cancel (the note
// stays), a line saved, a new note begun and undone (the last is shown again), and the note
// deleted with its lines.
TEST_F(ExemploDocumentoTest, NotaDeEntregaDoGuia)
{
    NotaEntrega nota(tr);
    NotaEntregaWindow janela(nota);
    janela.show();
    janela.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(nota.NumeroMostrado(), 0);

    janela.m_barra->botao(AcoesCadastro::Incluir)->click();
    ASSERT_EQ(nota.Nota.state(), Dataset::State::Insert);
    EXPECT_EQ(janela.m_barra->Estado()->text(), QStringLiteral("Incluindo..."));
    QLineEdit *obs = janela.m_cabecalho->caixa(QStringLiteral("OBS"));
    EXPECT_EQ(QApplication::focusWidget(), obs);

    // Entering the lines with no remark: the save is refused, the note stays being typed.
    janela.m_linhas->grade()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Informe a observação.")});
    EXPECT_EQ(nota.Nota.state(), Dataset::State::Insert);
    EXPECT_EQ(conta("NOTA"), 0);

    obs->setFocus();
    for (QChar c : QStringLiteral("Farmacia"))
        tecla(obs, Qt::Key_A + (c.toUpper().unicode() - 'A'), Qt::NoModifier, QString(c));
    janela.m_linhas->grade()->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(nota.NumeroMostrado(), 1);
    EXPECT_EQ(conta("NOTA"), 1);
    EXPECT_EQ(janela.m_barra->Estado()->text(), QStringLiteral("Navegando..."));

    // A line begun and undone: only the line goes, the note stays shown.
    janela.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    ASSERT_EQ(nota.Itens.state(), Dataset::State::Insert);
    nota.Itens.fieldByName("PRODUTO").setValue(QStringLiteral("GAZE"));
    nota.Cancelar();
    EXPECT_FALSE(nota.Itens.isEditing());
    EXPECT_EQ(nota.NumeroMostrado(), 1);
    EXPECT_EQ(conta("NOTA_ITEM"), 0);

    // A line without quantity is refused; with one it is saved under the note.
    janela.findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    nota.Itens.fieldByName("PRODUTO").setValue(QStringLiteral("GAZE"));
    prompter.shown.clear();
    janela.m_linhas->salvaLinha();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Informe a quantidade.")});
    nota.Itens.fieldByName("QTDE").setValue(3);
    janela.m_linhas->salvaLinha();
    EXPECT_EQ(conta("NOTA_ITEM"), 1);
    EXPECT_EQ(nota.Itens.fieldByName("NOTA").asInteger(), 1);

    // A note begun and undone from the toolbar: the newest note is shown again.
    janela.m_barra->botao(AcoesCadastro::Incluir)->click();
    ASSERT_EQ(nota.Nota.state(), Dataset::State::Insert);
    janela.m_barra->botao(AcoesCadastro::Cancelar)->click();
    EXPECT_EQ(nota.NumeroMostrado(), 1);
    EXPECT_EQ(conta("NOTA"), 1);

    // Deleting the note takes its lines (the schema cascades).
    prompter.shown.clear();
    prompter.answers = {Prompter::mrOk};
    janela.m_barra->botao(AcoesCadastro::Excluir)->click();
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Apagar a nota?")});
    EXPECT_EQ(conta("NOTA"), 0);
    EXPECT_EQ(conta("NOTA_ITEM"), 0);
    EXPECT_EQ(nota.NumeroMostrado(), 0);
}

// The guide shows the example as it is here.
TEST(ExemploDocumento, OGuiaCitaOExemploInteiro)
{
    auto le = [](const char *caminho) {
        QFile f(QString::fromUtf8(caminho));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho;
        return QString::fromUtf8(f.readAll());
    };
    const QStringList partes = le(ZELVARO_EXEMPLO_DOCUMENTO).split(QStringLiteral("// [exemplo]\n"));
    ASSERT_EQ(partes.size(), 3);
    EXPECT_TRUE(le(ZELVARO_GUIA_TELAS).contains(QStringLiteral("```cpp\n") + partes[1] + QStringLiteral("```\n")));
}

} // namespace
