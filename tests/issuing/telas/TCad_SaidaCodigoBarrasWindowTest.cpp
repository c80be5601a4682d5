// The exit screen's kit tab, direct dispensing by barcode and the capture dialog's hand-off timer
// in the running program, offscreen.

#include "ProgramaSaida.h"

#include "core/TDados.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaKitsGradeWindow.h"
#include "issuing/TCodigoBarras.h"
#include "issuing/TCodigoBarrasWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

class ConsultaDeTeste : public LookupProvider {
public:
    ConsultaDeTeste() { LookupProvider::setCurrent(this); }
    ~ConsultaDeTeste() override { LookupProvider::setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        pedidos << r.kind + u':' + r.startText + u':' + r.preset.toString();
        return escolha;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return std::nullopt; }

    std::optional<QVariant> escolha;
    QStringList pedidos;
};

struct CapturaDeTeste : CodigoBarrasSaida::CapturaCodigoBarras {
    QString texto;
    bool fechada = false;
    QString prompt() const override { return texto; }
    void fecha() override { fechada = true; }
};

void aperta(QWidget *w, int k, const QString &texto = {})
{
    QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &ev);
}

void vaiPara(DBGrid *g, const char *campo)
{
    const int c = g->datasetModel()->columnOf(QLatin1String(campo));
    ASSERT_GE(c, 0) << campo;
    g->setCurrentIndex(g->datasetModel()->index(std::max(g->currentIndex().row(), 0), c));
}

// The program with the exit screen open on a new cost-centre exit of stock 2, which takes lines
// without lot.
struct TelaSaida {
    explicit TelaSaida(Programa &p) : p(p)
    {
        // Readings without lot and expiry: a stock without manual lot choice.
        executa(p.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'N' WHERE ESTOQUE = 2"));
        p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
        w = p.tela();
        if (!w)
            return;
        auto *barra = w->findChild<BarraCadastro *>();
        barra->acao(AcoesCadastro::Incluir)->trigger();
        digita(w, "w_CCusto", QStringLiteral("8"));
        barra->acao(AcoesCadastro::Salvar)->trigger();
        codsaida = w->logica().Saida1.fieldByName("CODSAIDA").asLargeInt();
    }
    int conta(const QString &sql) { return le(p.dbs.zelva(), sql.arg(codsaida)).toInt(); }
    // A product of stock 2 with a balance of 50.
    qint64 produto(bool ultimo = false)
    {
        const QString sql = QStringLiteral("SELECT FIRST 1 PS.PRODUTO FROM PRODSTOK PS JOIN PRODUTOS P ON P.NUMERO = PS.PRODUTO "
                                           "WHERE PS.STOK = 2 ORDER BY PS.PRODUTO%1")
                                .arg(ultimo ? QStringLiteral(" DESC") : QString());
        const qint64 prod = le(p.dbs.zelva(), sql).toLongLong();
        executa(p.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = 50 - (ENTRADA - SAIDA + DEVOLUCAO) "
                                                          "WHERE STOK = 2 AND PRODUTO = %1").arg(prod));
        return prod;
    }

    Programa &p;
    TCad_SaidaWindow *w = nullptr;
    qint64 codsaida = 0;
};

// An active kit of the main database, written as another workstation writes it.
qint64 novoKit(Programa &p, const QString &nome)
{
    executa(p.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, '%1', 'S')").arg(nome));
    return le(p.dbs.fatura(), QStringLiteral("SELECT MAX(PACOTE) FROM PACOTE1 WHERE NOME = '%1'").arg(nome))
        .toLongLong();
}

class TCad_SaidaCodigoBarrasWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.pronto);
        tela = std::make_unique<TelaSaida>(p);
        ASSERT_NE(tela->w, nullptr);
        ASSERT_GT(tela->codsaida, 0) << p.prompter.texts().join(u'\n').toStdString();
    }

    Programa p;
    std::unique_ptr<TelaSaida> tela;
};

} // namespace

TEST_F(TCad_SaidaCodigoBarrasWindow, KitEscolhidoPelaGradeDeKits)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    const qint64 kit = novoKit(p, QStringLiteral("KIT CURATIVO"));

    auto *abas = t.w->findChild<TCad_SaidaKitsGradeWindow *>()->parentWidget()->parentWidget();
    auto *tabs = qobject_cast<QTabWidget *>(abas);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Itens Individuais"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Kits"));
    tabs->setCurrentIndex(1);
    auto *kits = t.w->findChild<TCad_SaidaKitsGradeWindow *>();
    DBGrid *g = kits->grade();
    g->setFocus();
    ConsultaDeTeste consulta;

    // F1 in the kit column of an exit without kits: a new kit line takes the chosen kit.
    consulta.escolha = kit;
    aperta(g, Qt::Key_F1);
    EXPECT_EQ(consulta.pedidos, QStringList{QStringLiteral("ConsultaKits::")});
    ASSERT_EQ(s.Saida3.state(), Dataset::State::Insert);
    EXPECT_EQ(s.Saida3.fieldByName("KIT").asLargeInt(), kit);
    EXPECT_EQ(s.Saida3.fieldByName("NOMEKIT").asString(), QStringLiteral("KIT CURATIVO"));
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoGravarKit"))->click();
    ASSERT_EQ(s.Saida3.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1 AND KIT = ") + QString::number(kit)), 1);

    // A letter starts the lookup with it, preset with the line's kit; a cancelled lookup changes nothing.
    vaiPara(g, "KIT");
    consulta.escolha.reset();
    aperta(g, Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(consulta.pedidos.last(), QStringLiteral("ConsultaKits:c:%1").arg(kit));
    EXPECT_EQ(s.Saida3.state(), Dataset::State::Browse);
    // Letters in the quantity column are typed, not looked up.
    vaiPara(g, "QUANTIDADE");
    aperta(g, Qt::Key_F1);
    ASSERT_EQ(consulta.pedidos.size(), 2);

    // The kit cell's button: the lookup without preset or letter; its kit replaces the line's.
    const qint64 outro = novoKit(p, QStringLiteral("KIT SONDAGEM"));
    consulta.escolha = outro;
    vaiPara(g, "KIT");
    const QRect botao = g->buttonRect(g->currentIndex());
    ASSERT_FALSE(botao.isEmpty());
    QMouseEvent clique(QEvent::MouseButtonPress, botao.center(), g->viewport()->mapToGlobal(botao.center()), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g->viewport(), &clique);
    EXPECT_EQ(consulta.pedidos.last(), QStringLiteral("ConsultaKits::"));
    EXPECT_EQ(s.Saida3.state(), Dataset::State::Edit);
    EXPECT_EQ(s.Saida3.fieldByName("KIT").asLargeInt(), outro);
    s.Saida3.cancel();

    // "Apagar Item" asks, and No keeps the kit line.
    p.prompter.answers = {Prompter::mrNo};
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoApagarKit"))->click();
    EXPECT_EQ(p.prompter.texts().last(), QStringLiteral("Deseja Apagar Item do Lançamento?"));
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1")), 1);
    p.prompter.answers = {Prompter::mrYes};
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoApagarKit"))->click();
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1")), 0);

    t.w->resize(1100, 700);
    espera([] { return false; }, 50);
    if (const QByteArray arquivo = qgetenv("ZELVARO_CAPTURA_KITS"); !arquivo.isEmpty())
        t.w->grab().save(QString::fromLocal8Bit(arquivo));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// With the direct-barcode box checked, a product read into the item grid is saved and the next
// line begins at once; a kit read into the kit grid likewise.
TEST_F(TCad_SaidaCodigoBarrasWindow, DispensaDiretoAvancaParaANovaLinha)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    const qint64 prod = t.produto();
    auto *condensar = t.w->findChild<QCheckBox *>(QStringLiteral("w_Condensar"));
    ASSERT_NE(condensar, nullptr);
    condensar->setChecked(false);
    auto *direto = t.w->findChild<QCheckBox *>(QStringLiteral("w_DispensaDireto"));
    ASSERT_NE(direto, nullptr);
    EXPECT_EQ(direto->text(), QStringLiteral("Dispensa Direto por Codigo de Barras "));
    direto->click();
    EXPECT_TRUE(condensar->isChecked());
    EXPECT_TRUE(s.DispensaDiretoCodigoBarras);

    DBGrid *g = t.w->findChild<TCad_SaidaGradeWindow *>()->grade();
    ConsultaDeTeste consulta;
    consulta.escolha = prod;
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    ASSERT_EQ(s.Saida2.state(), Dataset::State::Insert);
    vaiPara(g, "CODIGOMM");
    aperta(g, Qt::Key_F1);
    ASSERT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), prod);
    // The queued Down saves the line and appends the next.
    EXPECT_TRUE(espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")) == 1; }))
        << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(espera([&] { return s.Saida2.state() == Dataset::State::Insert; }));
    EXPECT_TRUE(s.Saida2.fieldByName("CODIGOMM").isNull());

    // A code read into the product cell, ended by the reader's Enter.
    const QString codigo = QString::number(t.produto(true));
    vaiPara(g, "CODIGOMM");
    aperta(g, Qt::Key_0 + codigo.at(0).digitValue(), codigo.left(1));
    auto *editor = g->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    for (QChar c : codigo.mid(1))
        aperta(editor, Qt::Key_0 + c.digitValue(), QString(c));
    aperta(editor, Qt::Key_Return);
    EXPECT_TRUE(espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")) == 2; }));
    EXPECT_TRUE(espera([&] { return s.Saida2.state() == Dataset::State::Insert; }));
    EXPECT_EQ(p.prompter.texts(), QStringList());
    // A Down on the new line before anything was read leaves it waiting, untold.
    aperta(g, Qt::Key_Down);
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Insert);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")), 2);

    // Without the box the accepted product stays on its line.
    s.Saida2.cancel();
    direto->click();
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    vaiPara(g, "CODIGOMM");
    aperta(g, Qt::Key_F1);
    espera([] { return false; }, 100);
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Insert);
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), prod);
    s.Saida2.cancel();

    // The kit grid: a kit accepted in direct mode is saved and a new kit line begins.
    direto->click();
    const qint64 kit = novoKit(p, QStringLiteral("KIT LIDO"));
    auto *kits = t.w->findChild<TCad_SaidaKitsGradeWindow *>();
    qobject_cast<QTabWidget *>(kits->parentWidget()->parentWidget())->setCurrentWidget(kits);
    consulta.escolha = kit;
    aperta(kits->grade(), Qt::Key_F1);
    EXPECT_TRUE(espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1")) == 1; }))
        << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(espera([&] { return s.Saida3.state() == Dataset::State::Insert; }));

    // A kit typed while the box was off, then the kit column left with the box on: the kit
    // line is saved and the next begins.
    direto->setChecked(false);
    s.Saida3.fieldByName("KIT").setValue(kit);
    direto->setChecked(true);
    vaiPara(kits->grade(), "KIT");
    vaiPara(kits->grade(), "QUANTIDADE");
    EXPECT_TRUE(espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1")) == 2; }));
    EXPECT_TRUE(espera([&] { return s.Saida3.state() == Dataset::State::Insert; }));
    s.Saida3.cancel();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// On an exit without lines the box checked and the reader's first reading typed into the grid:
// the reading begins the first line, and the next readings follow line after line.
TEST_F(TCad_SaidaCodigoBarrasWindow, PrimeiraLeituraNumaSaidaSemLinhas)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    ASSERT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")), 0);
    ASSERT_EQ(s.Saida2.state(), Dataset::State::Browse);
    t.w->findChild<QCheckBox *>(QStringLiteral("w_DispensaDireto"))->click();
    DBGrid *g = t.w->findChild<TCad_SaidaGradeWindow *>()->grade();
    const QString produtos[] = {QString::number(t.produto()), QString::number(t.produto(true))};
    int lidas = 0;
    for (const QString &codigo : produtos) {
        SCOPED_TRACE(codigo.toStdString());
        for (QChar c : codigo) {
            QWidget *foco = g->viewport()->findChild<QLineEdit *>();
            aperta(foco && foco->isVisible() ? foco : static_cast<QWidget *>(g), Qt::Key_0 + c.digitValue(), QString(c));
        }
        auto *editor = g->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), codigo) << "the whole reading, its first digit included";
        aperta(editor, Qt::Key_Return);
        ++lidas;
        EXPECT_TRUE(espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")) == lidas; }))
            << p.prompter.texts().join(u'\n').toStdString();
        EXPECT_TRUE(espera([&] { return s.Saida2.state() == Dataset::State::Insert; }));
    }
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1 AND CODIGOMM = ") + produtos[1]), 1);
    s.Saida2.cancel();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// A kit's number typed into the kit grid of an exit without kit lines begins the first kit line.
TEST_F(TCad_SaidaCodigoBarrasWindow, NumeroDoKitDigitadoSemLinhasDeKit)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    const QString kit = QString::number(novoKit(p, QStringLiteral("KIT DIGITADO")));
    auto *kits = t.w->findChild<TCad_SaidaKitsGradeWindow *>();
    qobject_cast<QTabWidget *>(kits->parentWidget()->parentWidget())->setCurrentWidget(kits);
    DBGrid *g = kits->grade();
    g->setFocus();
    ASSERT_EQ(s.Saida3.state(), Dataset::State::Browse);
    for (QChar c : kit) {
        QWidget *editor = g->viewport()->findChild<QLineEdit *>();
        aperta(editor && editor->isVisible() ? editor : static_cast<QWidget *>(g), Qt::Key_0 + c.digitValue(), QString(c));
    }
    auto *editor = g->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), kit);
    aperta(editor, Qt::Key_Return);
    // The editor hands its text over once the key has been handled.
    espera([&] { return !s.Saida3.fieldByName("KIT").isNull(); });
    ASSERT_EQ(s.Saida3.state(), Dataset::State::Insert);
    EXPECT_EQ(s.Saida3.fieldByName("NOMEKIT").asString(), QStringLiteral("KIT DIGITADO"));
    t.w->findChild<QPushButton *>(QStringLiteral("BotaoGravarKit"))->click();
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = %1 AND KIT = ") + kit), 1)
        << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// The hand-off timer runs only while the capture dialog is shown; a line refused by a tick
// leaves it on, so the next reading becomes a line; a reading with a product prompt closes the
// dialog once its line is saved.
TEST_F(TCad_SaidaCodigoBarrasWindow, TimerDaCapturaSoEnquantoElaEstaAberta)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    TDados &dados = *p.ctx.dados;
    const qint64 bom = t.produto();
    const qint64 inativo = t.produto(true);
    ASSERT_NE(bom, inativo);
    executa(p.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = %1").arg(inativo));
    auto *timer = t.w->findChild<QTimer *>(QStringLiteral("TimerCodigoBarra"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());

    CapturaDeTeste captura;
    s.CodigoBarras.Captura = &captura;
    bool ligadoAoMostrar = false, recusou = false, ligadoDepois = false, seguiu = false;
    s.CodigoBarras.MostraCaptura = [&](const QString &prompt) {
        captura.texto = prompt;
        captura.fechada = false;
        ligadoAoMostrar = timer->isActive();
        dados.CodigoMM = int(inativo);
        dados.CodigoBarra = 7891234;
        recusou = espera([&] { return !p.prompter.texts().isEmpty(); }, 3000);
        ligadoDepois = timer->isActive();
        dados.CodigoMM = int(bom);
        dados.CodigoBarra = 7891235;
        seguiu = espera([&] { return t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1")) == 1; },
                        3000);
    };
    s.CodigoBarras.LeitorCodigoBarras(QStringLiteral("Passe o Leitor"));
    EXPECT_TRUE(ligadoAoMostrar);
    EXPECT_TRUE(recusou);
    EXPECT_TRUE(ligadoDepois) << "a refused reading leaves the hand-off running";
    EXPECT_TRUE(seguiu) << "the reading after a refusal is taken";
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1 AND CODIGOBARRA = '7891235'")), 1);
    EXPECT_FALSE(timer->isActive());

    // A product prompt: the reading becomes a line and the dialog is closed.
    s.CodigoBarras.MostraCaptura = [&](const QString &prompt) {
        captura.texto = prompt;
        captura.fechada = false;
        dados.CodigoMM = int(bom);
        dados.CodigoBarra = 7891234;
        espera([&] { return captura.fechada; }, 3000);
    };
    s.CodigoBarras.LeitorCodigoBarras(QStringLiteral("DIPIRONA 1/1"));
    EXPECT_TRUE(captura.fechada);
    EXPECT_EQ(t.conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1 AND CODIGOBARRA = '7891234'")), 1);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(dados.CodigoMM, 0);
}

// A save in direct-barcode mode offers the item-by-item entry on the items tab, also before the
// header's own barcode button was ever used.
TEST_F(TCad_SaidaCodigoBarrasWindow, GravarEmModoDiretoAbreSelecaoDeItens)
{
    TelaSaida &t = *tela;
    TCad_Saida &s = t.w->logica();
    auto *botao = t.w->findChild<QPushButton *>(QStringLiteral("BotaoCodigoBarras"));
    ASSERT_NE(botao, nullptr);
    EXPECT_FALSE(botao->isHidden());
    t.w->findChild<QCheckBox *>(QStringLiteral("w_DispensaDireto"))->click();
    s.Saida1.edit();
    s.Saida1.fieldByName("OBSERVACAO").setValue(QStringLiteral("leitor"));
    t.w->findChild<BarraCadastro *>()->acao(AcoesCadastro::Salvar)->trigger();
    auto *dialogo = t.w->findChild<TCodigoBarrasWindow *>();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(dialogo->isVisible());
    EXPECT_EQ(dialogo->logica().meutipo, QStringLiteral("S"));
    dialogo->close();
}
