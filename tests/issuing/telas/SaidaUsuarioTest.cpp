// A pharmacy user issuing to a patient through the real exit windows, offscreen, with the
// keyboard as at the counter: the header, three lines with lot and expiry typed in the item
// grid, the closing with its preview, and afterwards the exit, the balances and the bill.

#include "ProgramaSaida.h"

#include "issuing/TCad_SaidaGradeWindow.h"
#include "lookups/TConsultaWindow.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// A key pressed and released on `alvo`.
void aperta(QWidget *alvo, int k, const QString &texto = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &release);
    QApplication::processEvents();
}

// Keys go to whatever has the focus, as the keyboard's do.
void tecla(int k)
{
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    aperta(foco, k);
}

void escreve(const QString &texto)
{
    for (const QChar c : texto) {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        const int k = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                                                                                : c == u'/' ? Qt::Key_Slash
                                                                                : c == u'-' ? Qt::Key_Minus
                                                                                : c == u',' ? Qt::Key_Comma
                                                                                : c == u'.' ? Qt::Key_Period : 0;
        aperta(foco, k, QString(c));
    }
}

// A click where the user's mouse falls: on a date box, on its text.
void clica(QWidget *alvo)
{
    if (auto *d = qobject_cast<QDateEdit *>(alvo))
        alvo = d->findChild<QLineEdit *>();
    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->rect().center());
    QApplication::processEvents();
}

struct Linha {
    qint64 produto;
    int quantidade;
    QString lote;
    QDate validade;
};

// The pharmacy's screen on a new exit for `atendimento`, its header typed but not yet saved.
struct Balcao {
    Programa &p;
    TCad_SaidaWindow *w = nullptr;
    BarraCadastro *barra = nullptr;
    DBGrid *grade = nullptr;

    explicit Balcao(Programa &programa) : p(programa)
    {
        p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
        w = p.tela();
        if (!w)
            return;
        barra = w->findChild<BarraCadastro *>();
        grade = w->findChild<TCad_SaidaGradeWindow *>()->grade();
    }
    TCad_Saida &s() const { return w->logica(); }
    QString coluna() const
    {
        const int c = grade->currentIndex().column();
        return c < 0 ? QString() : grade->datasetModel()->fieldAt(c)->fieldName();
    }

    void cabecalho(qint64 atendimento, bool escolheTratamento)
    {
        barra->acao(AcoesCadastro::Incluir)->trigger();
        digita(w, "w_CCusto", QStringLiteral("8"));
        digita(w, "w_CodigoInt", QString::number(atendimento));
        if (!escolheTratamento)
            return;
        auto *tratamentos = w->findChild<QComboBox *>(QStringLiteral("bd_Tratamento"));
        ASSERT_GT(tratamentos->count(), 0) << "the attendance's open treatments are listed";
        tratamentos->setFocus();
        aperta(tratamentos, Qt::Key_Down);
        EXPECT_EQ(s().Saida1.fieldByName("TRATAMENTO").asInteger(),
                  tratamentos->currentData().toInt());
        tecla(Qt::Key_Tab);
    }

    // Novo Item, then product, quantity, lot and expiry typed cell by cell, and Enter twice
    // (the first ends the cell, the second saves the line).
    void linha(const Linha &l)
    {
        w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
        ASSERT_EQ(s().Saida2.state(), Dataset::State::Insert) << p.prompter.texts().join(u'\n').toStdString();
        ASSERT_EQ(coluna(), QStringLiteral("CODIGOMM"));
        escreve(QString::number(l.produto));
        // Tab passes over the columns shown only for reading (name, unit, balance).
        tecla(Qt::Key_Tab);
        ASSERT_EQ(coluna(), QStringLiteral("QUANTIDADE"));
        escreve(QString::number(l.quantidade));
        for (int i = 0; i < 2; ++i)
            tecla(Qt::Key_Tab);
        ASSERT_EQ(coluna(), QStringLiteral("LOTE"));
        escreve(l.lote);
        tecla(Qt::Key_Tab);
        escreve(l.validade.toString(QStringLiteral("dd/MM/yyyy")));
        tecla(Qt::Key_Return);
        espera([] { return false; }, 30);
        tecla(Qt::Key_Return);
        ASSERT_EQ(s().Saida2.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    }

    // The print button, with the preview's pages kept and the preview closed as the user does.
    QStringList imprime()
    {
        QStringList textos;
        QTimer fecha;
        QObject::connect(&fecha, &QTimer::timeout, [&] {
            if (auto *v = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
                for (const ReportPage &pg : v->document().pages)
                    textos << pg.texts();
                v->close();
            }
        });
        fecha.start(20);
        barra->acao(AcoesCadastro::Imprimir)->trigger();
        return textos;
    }
};

class SaidaUsuario : public ::testing::Test {
protected:
    qint64 numero(const char *nome)
    {
        return le(p.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = '%1'").arg(QString::fromUtf8(nome)))
            .toLongLong();
    }
    double saldo(qint64 produto)
    {
        return le(p.dbs.zelva(), QStringLiteral("SELECT CAST(SALDO AS DOUBLE PRECISION) FROM PRODSTOK WHERE STOK = 2 AND PRODUTO = %1")
                        .arg(produto))
            .toDouble();
    }
    // Lots of the product in stock 2, earliest expiry first, as the lot picker lists them.
    Linha comLote(qint64 produto, int quantidade)
    {
        const QString lote = le(p.dbs.zelva(), QStringLiteral("SELECT FIRST 1 TRIM(LOTE) FROM LOTEVALIDADE(%1, 2) WHERE QTDE > 0 "
                                                 "ORDER BY VALIDADE")
                                      .arg(produto))
                                 .toString();
        const QDate validade = le(p.dbs.zelva(), QStringLiteral("SELECT FIRST 1 VALIDADE FROM LOTEVALIDADE(%1, 2) WHERE QTDE > 0 "
                                                   "ORDER BY VALIDADE")
                                        .arg(produto))
                                   .toDate();
        return {produto, quantidade, lote, validade};
    }

    Programa p;
};

TEST_F(SaidaUsuario, NovoItemNumaSaidaNovaGravaOCabecalhoAntes)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    b.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(b.s().Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Insert);
    const qint64 cod = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CODIGOINT FROM SAIDA1 WHERE CODSAIDA = %1").arg(cod)).toInt(), 1);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

TEST_F(SaidaUsuario, EnterDoCentroDeCustoAteAsLinhas)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.barra->acao(AcoesCadastro::Incluir)->trigger();
    auto nome = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    escreve(QStringLiteral("8"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(nome(), QStringLiteral("w_CodigoInt"));
    escreve(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    tecla(Qt::Key_Return);
    EXPECT_EQ(nome(), QStringLiteral("w_Tratamento"));
    escreve(QStringLiteral("1"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(nome(), QStringLiteral("bd_Tratamento"));
    tecla(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), b.grade);
    EXPECT_EQ(b.s().Saida1.fieldByName("TRATAMENTO").asInteger(), 1);
}

// Tab goes through the header as it reads, over the boxes shown only (number, request) and
// through a date at once; F1 in the cost centre still opens its list.
TEST_F(SaidaUsuario, TabPercorreOCabecalhoNaOrdemDaFicha)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.barra->acao(AcoesCadastro::Incluir)->trigger();
    auto nome = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    b.w->findChild<QWidget *>(QStringLiteral("w_Data"))->setFocus();
    // The request box of a new exit takes a number, so Tab stops there too.
    for (const char *esperado : {"w_TipoSaida", "w_Pedido", "w_CCusto", "w_CodigoInt"}) {
        tecla(Qt::Key_Tab);
        EXPECT_EQ(nome(), QString::fromLatin1(esperado));
    }
    tecla(Qt::Key_Backtab);
    EXPECT_EQ(nome(), QStringLiteral("w_CCusto"));
}

// A date before the stock lock, typed after a click or after Tab, with or without its slashes:
// the refusal is told once, however often the user then moves on by Tab or by the mouse, and
// the exit keeps its date; a date after the lock typed the same way is the one saved.
TEST_F(SaidaUsuario, DataAntesDaTravaRecusadaUmaVezEADigitadaDepoisGravada)
{
    ASSERT_TRUE(p.pronto);
    const QDate hoje = QDate::currentDate();
    const QDate trava = hoje.addDays(-10);
    executa(p.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET DATASTOKSAIDA = :D"), {{QStringLiteral("D"), trava}});
    p.dados->Empresas().close();
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    auto *data = b.w->findChild<QDateEdit *>(QStringLiteral("w_Data"));
    auto *ccusto = b.w->findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->date(), hoje);
    const QString recusa = QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de ")
                           + trava.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\rimpossível lançar com data inferior");
    for (const bool peloMouse : {true, false}) {
        for (const char *formato : {"ddMMyyyy", "dd/MM/yyyy"}) {
            SCOPED_TRACE(std::string(peloMouse ? "mouse " : "Tab ") + formato);
            p.prompter.shown.clear();
            if (peloMouse) {
                clica(data);
            } else {
                data->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            QTest::keyClicks(QApplication::focusWidget(), hoje.addDays(-20).toString(QLatin1String(formato)));
            for (int i = 0; i < 3; ++i) {
                if (peloMouse)
                    clica(ccusto);
                else
                    tecla(Qt::Key_Tab);
            }
            EXPECT_EQ(p.prompter.texts(), QStringList{recusa});
            EXPECT_EQ(data->date(), hoje);
            EXPECT_EQ(b.s().Saida1.fieldByName("DATA").asDate(), hoje);
            EXPECT_NE(QApplication::focusWidget(), data) << "the user went on";
        }
    }
    p.prompter.shown.clear();
    const QDate ontem = hoje.addDays(-1);
    clica(data);
    QTest::keyClicks(QApplication::focusWidget(), ontem.toString(QStringLiteral("dd/MM/yyyy")));
    tecla(Qt::Key_Tab);
    b.barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(b.s().Saida1.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT DATA FROM SAIDA1 WHERE CODSAIDA = %1")
                                   .arg(b.s().Saida1.fieldByName("CODSAIDA").asLargeInt()))
                  .toDate(),
              ontem);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// An impossible date typed into the exit's "Data", after a click or after Tab, with or without
// its slashes: refused with its message, the box and the exit keep the date they had (today),
// not a date the box made of the digits, and the user goes on from there.
TEST_F(SaidaUsuario, DataImpossivelRecusadaVoltaAoQueTinha)
{
    ASSERT_TRUE(p.pronto);
    const QDate hoje = QDate::currentDate();
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    auto *data = b.w->findChild<QDateEdit *>(QStringLiteral("w_Data"));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->date(), hoje);
    for (const bool peloMouse : {true, false}) {
        for (const char *digitado : {"31/02/2026", "31022026"}) {
            SCOPED_TRACE(std::string(peloMouse ? "mouse " : "Tab ") + digitado);
            p.prompter.shown.clear();
            if (peloMouse) {
                clica(data);
            } else {
                data->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
            }
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(digitado));
            tecla(Qt::Key_Tab);
            EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("'31/02/2026' não é um valor de data e hora válido")});
            EXPECT_EQ(data->date(), hoje);
            EXPECT_EQ(data->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
            EXPECT_EQ(b.s().Saida1.fieldByName("DATA").asDate(), hoje);
            tecla(Qt::Key_Tab);
        }
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// A date before the stock lock refused, and Confirmar clicked straight after: the date the box
// went back to was never chosen, so nothing is saved and the user is told; once he leaves the
// box (taking the date it shows) or types another, Confirmar saves.
TEST_F(SaidaUsuario, DataRecusadaEConfirmarEmSeguidaNaoGravaCabecalho)
{
    ASSERT_TRUE(p.pronto);
    const QDate hoje = QDate::currentDate();
    const QDate trava = hoje.addDays(-10);
    executa(p.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET DATASTOKSAIDA = :D"), {{QStringLiteral("D"), trava}});
    p.dados->Empresas().close();
    const qint64 antes = le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toLongLong();
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    auto *data = b.w->findChild<QDateEdit *>(QStringLiteral("w_Data"));
    ASSERT_NE(data, nullptr);
    clica(data);
    QTest::keyClicks(QApplication::focusWidget(), hoje.addDays(-20).toString(QStringLiteral("ddMMyyyy")));
    tecla(Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(p.prompter.texts().size(), 1);
    EXPECT_TRUE(p.prompter.texts().first().startsWith(QStringLiteral("A Data mínima definida")));

    p.prompter.shown.clear();
    QTest::mouseClick(b.barra->botao(AcoesCadastro::Salvar), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("A data digitada em \"Data\" foi recusada.\rInforme a data antes de gravar.")});
    EXPECT_EQ(b.s().Saida1.state(), Dataset::State::Insert);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toLongLong(), antes) << "no header saved";
    EXPECT_EQ(QApplication::focusWidget(), data) << "the user is brought to the date";

    const QDate ontem = hoje.addDays(-1);
    p.prompter.shown.clear();
    QTest::keyClicks(QApplication::focusWidget(), ontem.toString(QStringLiteral("ddMMyyyy")));
    tecla(Qt::Key_Tab);
    QTest::mouseClick(b.barra->botao(AcoesCadastro::Salvar), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(b.s().Saida1.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT DATA FROM SAIDA1 WHERE CODSAIDA = %1")
                                   .arg(b.s().Saida1.fieldByName("CODSAIDA").asLargeInt()))
                  .toDate(),
              ontem);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

TEST_F(SaidaUsuario, TabNaListaDeTratamentosSegueParaAsLinhas)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    EXPECT_EQ(QApplication::focusWidget(), b.grade);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

TEST_F(SaidaUsuario, NovoItemComecaPeloProdutoQualquerQueSejaAColunaAtual)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    b.grade->setCurrentIndex(b.grade->model()->index(0, b.grade->datasetModel()->columnOf(QStringLiteral("LOTE"))));
    b.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Insert);
    EXPECT_EQ(b.coluna(), QStringLiteral("CODIGOMM"));
    EXPECT_EQ(QApplication::focusWidget(), b.grade);

    // The grid's Insert key is the kits' key: it opens the kit list, and leaving it adds nothing.
    b.s().Saida2.cancel();
    QString aberto;
    QTimer::singleShot(0, [&aberto] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            aberto = QLatin1String(d->metaObject()->className());
            d->done(2);
        }
    });
    tecla(Qt::Key_Insert);
    EXPECT_EQ(aberto, QStringLiteral("TConsultaWindow"));
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Browse);
    TConsultaWindow::descarta();
}

TEST_F(SaidaUsuario, GradeMostraNomeLoteEValidadeInteirosNaLarguraDaTela)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    p.janela->resize(1400, 900);
    espera([] { return false; }, 50);
    const DatasetModel *m = b.grade->datasetModel();
    const QFontMetrics fm = b.grade->fontMetrics();
    const int validade = b.grade->columnWidth(m->columnOf(QStringLiteral("VALIDADE")));
    EXPECT_GE(validade, fm.horizontalAdvance(QStringLiteral("31/08/2028")) + 6);
    const int lote = b.grade->columnWidth(m->columnOf(QStringLiteral("LOTE")));
    EXPECT_GE(lote, fm.horizontalAdvance(QStringLiteral("LOTEA12345")) + fm.height() + 4)
        << "a lot shows whole beside the cell's button";
    const int nome = b.grade->columnWidth(m->columnOf(QStringLiteral("A_NOME")));
    EXPECT_GE(nome, fm.horizontalAdvance(QStringLiteral("DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO INJETÁVEL 2 ML")))
        << "grid " << b.grade->width() << " window " << b.w->width();
}

TEST_F(SaidaUsuario, ImprimirSoComOCabecalhoGravado)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    QAction *imprimir = b.barra->acao(AcoesCadastro::Imprimir);
    EXPECT_TRUE(imprimir->isEnabled());
    b.cabecalho(1, true);
    EXPECT_FALSE(imprimir->isEnabled());
    // Reached anyway (a shortcut), the closing leaves the header being written alone.
    b.s().ActImprimirExecute();
    EXPECT_EQ(b.s().Saida1.state(), Dataset::State::Insert);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    b.barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(b.s().Saida1.state(), Dataset::State::Browse) << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(imprimir->isEnabled());
    // Both check boxes of the printing sit beside its button.
    auto *condensar = b.w->findChild<QCheckBox *>(QStringLiteral("w_Condensar"));
    ASSERT_NE(condensar, nullptr);
    EXPECT_EQ(condensar->parentWidget(), b.barra->chkImpressao()->parentWidget());
    EXPECT_TRUE(condensar->isVisible());
}

TEST_F(SaidaUsuario, IncluirPoeOCursorNoCentroDeCusto)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.barra->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(QApplication::focusWidget(), b.w->findChild<QLineEdit *>(QStringLiteral("w_CCusto")));
}

// A quantity an exit line cannot take, typed into a new line in a stock that takes negative
// balances (whose trigger would let it through): the line refuses it as typed, in Portuguese,
// and it is never written nor moves the balance.
struct CasoQuantidadeSaida {
    const char *digitado;
    const char *recusa; // the refusal's beginning
};

class QuantidadeSaida : public SaidaUsuario, public ::testing::WithParamInterface<CasoQuantidadeSaida> {};

TEST_P(QuantidadeSaida, RecusadaAoDigitarSemGravarNemMoverOSaldo)
{
    ASSERT_TRUE(p.pronto);
    executa(p.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S', RASTROMANUAL = 'N' WHERE ESTOQUE = 2"));
    const qint64 produto = le(p.dbs.zelva(), QStringLiteral("SELECT FIRST 1 PS.PRODUTO FROM PRODSTOK PS JOIN PRODUTOS P "
                                                            "ON P.NUMERO = PS.PRODUTO WHERE PS.STOK = 2 AND PS.SALDO > 0 "
                                                            "ORDER BY PS.PRODUTO"))
                               .toLongLong();
    ASSERT_GT(produto, 0);
    const double antes = saldo(produto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.barra->acao(AcoesCadastro::Incluir)->trigger();
    escreve(QStringLiteral("8"));
    tecla(Qt::Key_Tab);
    QTest::mouseClick(b.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem")), Qt::LeftButton);
    espera([] { return false; }, 30);
    ASSERT_EQ(b.s().Saida2.state(), Dataset::State::Insert) << p.prompter.texts().join(u'\n').toStdString();
    ASSERT_EQ(b.coluna(), QStringLiteral("CODIGOMM"));
    escreve(QString::number(produto));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(b.coluna(), QStringLiteral("QUANTIDADE"));
    escreve(QString::fromLatin1(GetParam().digitado));
    tecla(Qt::Key_Tab);
    QTest::mouseClick(b.w->findChild<QPushButton *>(QStringLiteral("BotaoGravarItem")), Qt::LeftButton);
    espera([] { return false; }, 30);
    const QStringList textos = p.prompter.texts();
    const QString recusa = QString::fromUtf8(GetParam().recusa);
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [&](const QString &t) { return t.startsWith(recusa); }))
        << textos.join(u'|').toStdString();
    for (const QString &t : textos)
        EXPECT_FALSE(t.contains(QStringLiteral("Quantidade negativa"))) << t.toStdString();
    const qint64 cod = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1 AND (QUANTIDADE < 0 OR QUANTIDADE > 999999)")
                                    .arg(cod))
                  .toInt(),
              0);
    // The refused value never reached the line: what Gravar Item saved is the quantity the cell
    // went back to, and the balance moved by exactly the lines stored.
    const double gravado = le(p.dbs.zelva(), QStringLiteral("SELECT CAST(COALESCE(SUM(QUANTIDADE), 0) AS DOUBLE PRECISION) FROM SAIDA2 "
                                                            "WHERE CODSAIDA = %1").arg(cod))
                               .toDouble();
    EXPECT_GE(gravado, 0);
    EXPECT_LE(gravado, 1);
    EXPECT_EQ(saldo(produto), antes - gravado);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saida, QuantidadeSaida,
                         ::testing::Values(CasoQuantidadeSaida{"-7", "A quantidade não pode ser negativa."},
                                           CasoQuantidadeSaida{"99999999", "'99.999.999' não é um valor válido para o campo '"}));

struct CasoConta {
    const char *nome;
    int plano;          // CPS1.CODIGOPLA of the attendance
    const char *tabela; // the bill that receives the lines
    const char *conta;  // its attendance column
};

class SaidaUsuarioConta : public SaidaUsuario, public ::testing::WithParamInterface<CasoConta> {};

// The whole counter flow: header, three lines with lot and expiry, Imprimir; the note previews
// the exit's header and its lines, the stock falls and the bill holds each line
// once, linked to it.
TEST_P(SaidaUsuarioConta, EmiteTresProdutosFechaImprimeEFatura)
{
    const CasoConta &c = GetParam();
    ASSERT_TRUE(p.pronto);
    // The inpatient is the demo's; the demo's outpatient visit is made today's and still open.
    qint64 atendimento = 1;
    if (c.plano != 3) {
        atendimento = 4;
        executa(p.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET DATASAIDA = NULL, HORASAIDA = NULL, CONVENIO = 3, "
                                                           "A_DATAFAT = CURRENT_DATE, CODIGOPLA = %1 WHERE CODIGOCPS = 4")
                                                .arg(c.plano));
    }
    const std::vector<Linha> linhas = {comLote(numero("DIPIRONA SÓDICA 500 MG COMPRIMIDO"), 5),
                                       comLote(numero("PARACETAMOL 500 MG COMPRIMIDO"), 3),
                                       comLote(numero("IBUPROFENO 600 MG COMPRIMIDO"), 2)};
    std::vector<double> antes;
    for (const Linha &l : linhas) {
        ASSERT_FALSE(l.lote.isEmpty());
        antes.push_back(saldo(l.produto));
    }
    // The demo account may already hold lines of its own: only this exit's three count.
    const auto linhasNaConta = [&] {
        return le(p.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                                .arg(QLatin1String(c.tabela), QLatin1String(c.conta))
                                                .arg(atendimento))
            .toInt();
    };
    const int jaNaConta = linhasNaConta();

    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(atendimento, c.plano == 3);
    for (const Linha &l : linhas)
        ASSERT_NO_FATAL_FAILURE(b.linha(l));
    const qint64 cod = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    const QStringList nota = b.imprime();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    for (const QString &t : p.prompter.texts())
        EXPECT_TRUE(t.startsWith(QStringLiteral("CPS nº "))) << t.toStdString();

    EXPECT_TRUE(nota.contains(QString::number(cod)));
    // Each line's description (name, then lot and validity) is followed by its unit, requested
    // and issued quantities.
    for (const auto &[nome, saida] : {std::pair{"DIPIRONA SÓDICA 500 MG COMPRIMIDO", "5"},
                                      std::pair{"PARACETAMOL 500 MG COMPRIMIDO", "3"},
                                      std::pair{"IBUPROFENO 600 MG COMPRIMIDO", "2"}}) {
        const auto it = std::find_if(nota.begin(), nota.end(),
                                     [&](const QString &t) { return t.startsWith(QString::fromUtf8(nome) + QStringLiteral(", Lt.")); });
        ASSERT_NE(it, nota.end()) << nome;
        const QStringList depois = nota.mid(int(it - nota.begin()) + 1, 3);
        EXPECT_EQ(depois.value(2), QString::fromLatin1(saida)) << nome << ": " << depois.join(u'|').toStdString();
    }

    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(cod)).toString(),
              QStringLiteral("S"));
    for (size_t i = 0; i < linhas.size(); ++i) {
        const Linha &l = linhas[i];
        const QString onde = QStringLiteral(" FROM SAIDA2 WHERE CODSAIDA = %1 AND CODIGOMM = %2").arg(cod).arg(l.produto);
        const qint64 seq = le(p.dbs.zelva(), QStringLiteral("SELECT SEQUENCIA") + onde).toLongLong();
        ASSERT_GT(seq, 0) << l.produto;
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(LOTE)") + onde).toString(), l.lote);
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT VALIDADE") + onde).toDate(), l.validade);
        EXPECT_DOUBLE_EQ(saldo(l.produto), antes[i] - l.quantidade) << l.produto;
        const QString conta = QStringLiteral(" FROM %1 WHERE %2 = %3 AND SAIDA = %4")
                                  .arg(QLatin1String(c.tabela), QLatin1String(c.conta))
                                  .arg(atendimento)
                                  .arg(seq);
        EXPECT_EQ(le(p.dbs.fatura(), QStringLiteral("SELECT COUNT(*)") + conta).toInt(), 1) << l.produto;
        EXPECT_EQ(le(p.dbs.fatura(), QStringLiteral("SELECT CODIGOMM") + conta).toLongLong(), l.produto);
        EXPECT_GE(le(p.dbs.fatura(), QStringLiteral("SELECT QUANTIDADE") + conta).toInt(), l.quantidade);
    }

    // Closing the printed exit again reprints it and bills nothing more.
    b.imprime();
    EXPECT_EQ(linhasNaConta() - jaNaConta, 3);
}

INSTANTIATE_TEST_SUITE_P(Contas, SaidaUsuarioConta,
                         ::testing::Values(CasoConta{"Internado", 3, "INTER32", "CODIGOINT"},
                                           CasoConta{"Ambulatorio", 1, "CPS3", "CODIGOCPS"}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace

namespace {

const QString kLoteXYZ = QStringLiteral("O lote XYZ não existe para este produto neste estoque.");

// A new line typed cell by cell from "Novo Item" (product, quantity, lot, expiry), left in its
// expiry cell without being saved.
void digitaLinha(Balcao &b, const Linha &l)
{
    b.w->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
    ASSERT_EQ(b.s().Saida2.state(), Dataset::State::Insert);
    escreve(QString::number(l.produto));
    tecla(Qt::Key_Tab);
    escreve(QString::number(l.quantidade));
    for (int i = 0; i < 2; ++i)
        tecla(Qt::Key_Tab);
    ASSERT_EQ(b.coluna(), QStringLiteral("LOTE"));
    escreve(l.lote);
    tecla(Qt::Key_Tab);
    escreve(l.validade.toString(QStringLiteral("dd/MM/yyyy")));
}

// The ways a user saves the line being typed: the "Gravar Item" button under the mouse, or
// Enter (once more when the first only ended the cell being typed and nothing happened).
enum class Grava { Botao, Enter };

void gravaLinha(Balcao &b, Grava como)
{
    if (como == Grava::Botao) {
        clica(b.w->findChild<QPushButton *>(QStringLiteral("BotaoGravarItem")));
    } else {
        const size_t avisos = b.p.prompter.shown.size();
        tecla(Qt::Key_Return);
        espera([] { return false; }, 30);
        if (b.p.prompter.shown.size() == avisos && b.s().Saida2.isEditing())
            tecla(Qt::Key_Return);
    }
    espera([] { return false; }, 30);
}

class LoteInventado : public SaidaUsuario, public ::testing::WithParamInterface<Grava> {};

// A lot the stock never received: refused once, the line kept as typed; the lot's cell typed
// over with the right lot, and the same line saved.
TEST_P(LoteInventado, UmAvisoEALinhaFicaParaCorrigir)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    const Linha certo = comLote(numero("DIPIRONA SÓDICA 500 MG COMPRIMIDO"), 2);
    ASSERT_FALSE(certo.lote.isEmpty());
    ASSERT_NO_FATAL_FAILURE(digitaLinha(b, {certo.produto, 2, QStringLiteral("XYZ"), certo.validade}));
    p.prompter.shown.clear();
    gravaLinha(b, GetParam());

    EXPECT_EQ(p.prompter.texts(), QStringList{kLoteXYZ});
    ASSERT_EQ(b.s().Saida2.state(), Dataset::State::Insert) << "the typed line is kept";
    EXPECT_EQ(b.s().Saida2.fieldByName("CODIGOMM").asLargeInt(), certo.produto);
    EXPECT_EQ(b.s().Saida2.fieldByName("QUANTIDADE").asInteger(), 2);
    const qint64 cod = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1").arg(cod)).toInt(), 0);

    // The lot's cell clicked and typed over.
    const int coluna = b.grade->datasetModel()->columnOf(QStringLiteral("LOTE"));
    const QRect celula = b.grade->visualRect(b.grade->model()->index(b.grade->currentIndex().row(), coluna));
    QTest::mouseClick(b.grade->viewport(), Qt::LeftButton, {}, celula.center());
    QApplication::processEvents();
    ASSERT_EQ(b.coluna(), QStringLiteral("LOTE"));
    p.prompter.shown.clear();
    escreve(certo.lote);
    if (auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        EXPECT_EQ(e->text(), certo.lote) << "the typed lot replaces the refused one";
    gravaLinha(b, GetParam());
    EXPECT_EQ(p.prompter.texts(), QStringList());
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Browse);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(LOTE) || '/' || CAST(QUANTIDADE AS INTEGER) FROM SAIDA2 "
                                               "WHERE CODSAIDA = %1").arg(cod))
                  .toString(),
              certo.lote + QStringLiteral("/2"));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Saida, LoteInventado, ::testing::Values(Grava::Botao, Grava::Enter),
                         [](const auto &info) { return std::string(info.param == Grava::Botao ? "GravarItem" : "Enter"); });

// A click on the close button of the screen's frame where the user sees it: a maximised screen's
// buttons sit at the right of the main window's menu bar, a minimised one's on its own title.
void clicaNoFechar(QMdiSubWindow *janela)
{
    QMenuBar *menu = qobject_cast<QMainWindow *>(janela->window()) ? static_cast<QMainWindow *>(janela->window())->menuBar() : nullptr;
    QWidget *controles = menu ? menu->cornerWidget(Qt::TopRightCorner) : nullptr;
    if (janela->isMaximized() && controles && controles->isVisible()) {
        QStyleOptionComplex opcao;
        opcao.initFrom(controles);
        opcao.subControls = QStyle::SC_All;
        const QRect fechar = controles->style()->subControlRect(QStyle::CC_MdiControls, &opcao, QStyle::SC_MdiCloseButton, controles);
        ASSERT_FALSE(fechar.isEmpty());
        QTest::mouseClick(controles, Qt::LeftButton, {}, fechar.center());
    } else {
        QStyleOptionTitleBar opcao;
        opcao.initFrom(janela);
        opcao.subControls = QStyle::SC_All;
        opcao.titleBarFlags = janela->windowFlags();
        opcao.titleBarState = janela->windowState();
        opcao.state |= QStyle::State_Active;
        opcao.rect = QRect(0, 0, janela->width(), janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcao, janela));
        const QRect fechar = janela->style()->subControlRect(QStyle::CC_TitleBar, &opcao, QStyle::SC_TitleBarCloseButton, janela);
        ASSERT_FALSE(fechar.isEmpty());
        QTest::mouseMove(janela, fechar.center());
        QTest::mouseClick(janela, Qt::LeftButton, {}, fechar.center());
    }
    espera([] { return false; }, 30);
}

// Closing the exit screen by its close button with a line being typed: a refused line keeps the
// screen open with the line (the refusal told over it); the line dropped, the exit left without
// lines goes as the screen closes; a line that saves is saved by the close; the minimised
// screen's own close button puts it away, and the menu brings it back.
TEST_F(SaidaUsuario, FecharATelaComLinhaRecusadaSemLinhasOuComLinhaCompleta)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.cabecalho(1, true);
    const Linha certo = comLote(numero("DIPIRONA SÓDICA 500 MG COMPRIMIDO"), 2);
    ASSERT_NO_FATAL_FAILURE(digitaLinha(b, {certo.produto, 2, QStringLiteral("XYZ"), certo.validade}));
    const qint64 cod = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    ASSERT_GT(cod, 0);
    const auto existe = [&](qint64 c) {
        return le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = %1").arg(c)).toInt();
    };

    QPointer<QMdiSubWindow> janela = p.janela->areaTelas()->activeSubWindow();
    ASSERT_NE(janela, nullptr);
    ASSERT_EQ(janela->widget(), b.w);
    p.prompter.shown.clear();
    p.prompter.answers = {Prompter::mrYes};
    clicaNoFechar(janela);
    EXPECT_EQ(p.prompter.texts(), (QStringList{DocumentoWindow::PerguntaDigitado, kLoteXYZ}));
    ASSERT_TRUE(janela && janela->isVisible() && !janela->isMinimized()) << "the refused line keeps the screen open";
    EXPECT_EQ(p.janela->areaTelas()->activeSubWindow(), janela);
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Insert);
    EXPECT_EQ(b.s().Saida2.fieldByName("CODIGOMM").asLargeInt(), certo.produto);

    // Cancel leaves everything as it was.
    p.prompter.shown.clear();
    p.prompter.answers = {Prompter::mrCancel};
    clicaNoFechar(janela);
    EXPECT_EQ(p.prompter.texts(), QStringList{DocumentoWindow::PerguntaDigitado});
    EXPECT_FALSE(janela->isMinimized());
    EXPECT_EQ(b.s().Saida2.state(), Dataset::State::Insert);

    // The line dropped (Esc) and the screen closed: nothing was issued, the exit goes.
    b.grade->setFocus();
    tecla(Qt::Key_Escape);
    ASSERT_EQ(b.s().Saida2.state(), Dataset::State::Browse);
    p.prompter.shown.clear();
    clicaNoFechar(janela);
    EXPECT_EQ(p.prompter.texts(), QStringList());
    ASSERT_TRUE(janela);
    EXPECT_TRUE(janela->isMinimized());
    EXPECT_EQ(existe(cod), 0) << "the exit left without lines is removed";
    EXPECT_NE(b.s().Saida1.fieldByName("CODSAIDA").asLargeInt(), cod) << "the screen no longer shows it";

    // The minimised screen's close button puts it out of sight; the menu brings it back.
    clicaNoFechar(janela);
    EXPECT_FALSE(janela->isVisible());
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    espera([] { return false; }, 30);
    EXPECT_TRUE(janela->isVisible() && janela->isMaximized());
    EXPECT_EQ(p.tela(), b.w) << "the same screen";

    // A new exit with a complete line typed and not saved: the close asks, and Sim saves it.
    b.cabecalho(1, true);
    ASSERT_NO_FATAL_FAILURE(digitaLinha(b, certo));
    const qint64 outra = b.s().Saida1.fieldByName("CODSAIDA").asLargeInt();
    p.prompter.shown.clear();
    p.prompter.answers = {Prompter::mrYes};
    clicaNoFechar(janela);
    EXPECT_EQ(p.prompter.texts(), QStringList{DocumentoWindow::PerguntaDigitado});
    EXPECT_TRUE(janela->isMinimized());
    EXPECT_EQ(existe(outra), 1);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRIM(LOTE) || '/' || CAST(QUANTIDADE AS INTEGER) FROM SAIDA2 "
                                               "WHERE CODSAIDA = %1").arg(outra))
                  .toString(),
              certo.lote + QStringLiteral("/2"));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// An exit whose header is being typed is not dropped by the close without a question: Cancel
// keeps the screen with what was typed.
TEST_F(SaidaUsuario, FecharComCabecalhoDigitadoPergunta)
{
    ASSERT_TRUE(p.pronto);
    Balcao b(p);
    ASSERT_NE(b.w, nullptr);
    b.barra->acao(AcoesCadastro::Incluir)->trigger();
    escreve(QStringLiteral("8"));
    tecla(Qt::Key_Tab);
    ASSERT_EQ(b.s().Saida1.state(), Dataset::State::Insert);
    QPointer<QMdiSubWindow> janela = p.janela->areaTelas()->activeSubWindow();
    ASSERT_NE(janela, nullptr);
    p.prompter.shown.clear();
    p.prompter.answers = {Prompter::mrCancel};
    clicaNoFechar(janela);
    EXPECT_EQ(p.prompter.texts(), QStringList{DocumentoWindow::PerguntaDigitado});
    EXPECT_FALSE(janela->isMinimized());
    EXPECT_EQ(b.s().Saida1.state(), Dataset::State::Insert);
    EXPECT_EQ(b.s().Saida1.fieldByName("CCUSTO").asInteger(), 8);
}

} // namespace
