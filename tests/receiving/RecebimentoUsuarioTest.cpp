// A purchase received as a user receives it on the entry screen, offscreen: keys and clicks on
// the real window, the lookups answered by a stand-in, the batch picker and the print preview
// answered as they open; the database is checked afterwards.

#include "EntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportTestHelpers.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <deque>
#include <map>

namespace {

// Answers each lookup with the next scripted key and describes the codes it was told.
class ConsultaDoTeste : public LookupProvider {
public:
    ConsultaDoTeste() { LookupProvider::setCurrent(this); }
    ~ConsultaDoTeste() override { LookupProvider::setCurrent(nullptr); }

    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        pedidos << r.kind;
        if (escolhas.empty())
            return std::nullopt;
        const QVariant v = escolhas.front();
        escolhas.pop_front();
        return v;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &chave) override
    {
        const auto it = nomes.find(chave.toInt());
        if (it == nomes.end())
            return std::nullopt;
        return QVariantMap{{QStringLiteral("NOME"), it->second}, {QStringLiteral("A_NOME"), it->second}};
    }

    std::deque<QVariant> escolhas;
    std::map<int, QString> nomes;
    QStringList pedidos;
};

// Runs `f` on the next modal window of type T as soon as it opens.
template <class T, class F>
void quandoAbrir(F f)
{
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto *janela = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            f(janela);
        }
    });
    timer->start();
}

class RecebimentoUsuario : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, 'MEDICAMENTOS', '72140011')");
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S', TIPO = (SELECT MIN(CLASSE) FROM CLASSES)");
        produtos << produto;
        for (const char *nome : {"SORO FISIOLÓGICO 500 ML", "AMOXICILINA 500 MG"}) {
            Transaction tr(a.dbs.zelva());
            Query q(tr);
            q.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME, COD_EMBALAGEM, ATIVO, TIPO) "
                     "VALUES (0, :N, 1, 'S', (SELECT MIN(CLASSE) FROM CLASSES)) RETURNING NUMERO");
            q.setParam("N", QString::fromUtf8(nome));
            produtos << q.singleValue().toInt();
            tr.commit();
        }
        // An earlier entry leaves a batch of the first product for the picker to offer.
        anterior = entrada("1", QDate::currentDate().addDays(-5));
        linha(anterior, 4, "DIP-2030", QDate(2030, 5, 31));
        consulta.nomes = {{fornecedor, "DISTRIBUIDORA SUL"}, {7, "ALMOXARIFADO CENTRAL"}};
    }

    QToolButton *botao(const QString &texto)
    {
        for (auto *b : janela->findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == texto)
                return b;
        ADD_FAILURE() << "no button " << texto.toStdString();
        return nullptr;
    }
    template <class T>
    T *filho(const QString &nome)
    {
        T *w = janela->findChild<T *>(nome);
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    static void foca(QWidget *w)
    {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // The widget keys go to, as a user's keyboard would send them.
    static QWidget *foco()
    {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            ADD_FAILURE() << "nothing has the focus";
        return w ? w : QApplication::activeWindow();
    }
    static void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(foco(), k, m);
        QApplication::processEvents();
    }
    // Each key goes where the focus is when it is struck (the first key into a cell opens
    // the cell's editor, which takes the following ones).
    static void digita(const QString &texto)
    {
        for (QChar c : texto) {
            QTest::keyClicks(foco(), QString(c));
            QApplication::processEvents();
        }
    }
    static int coluna(DBGrid *grade, const QString &campo)
    {
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            if (grade->datasetModel()->fieldAt(c)->fieldName() == campo)
                return c;
        ADD_FAILURE() << "no column " << campo.toStdString();
        return 0;
    }
    // Clicks the cell of the current row in the column of `campo`.
    static void clicaCelula(DBGrid *grade, const QString &campo, bool duplo = false)
    {
        const QModelIndex i = grade->model()->index(std::max(0, grade->currentIndex().row()), coluna(grade, campo));
        const QPoint p = grade->visualRect(i).center();
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, p);
        if (duplo)
            QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, p);
        QApplication::processEvents();
    }
    // Types `texto` into a cell of the current row and leaves it with Tab.
    static void celula(DBGrid *grade, const QString &campo, const QString &texto)
    {
        SCOPED_TRACE(campo.toStdString());
        clicaCelula(grade, campo);
        digita(texto);
        tecla(Qt::Key_Tab);
    }
    // The entry window opened and a new entry begun by its toolbar's "Incluir".
    void incluiEntrada()
    {
        janela = std::make_unique<TCad_EntradaWindow>();
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        QTest::mouseClick(botao("Incluir"), Qt::LeftButton);
        ASSERT_EQ(janela->logica()->Entra1.state(), Dataset::State::Insert);
    }
    Decimal saldo(int p)
    {
        const QVariant v = le(a.dbs.zelva(), QStringLiteral("SELECT SUM(SALDO) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 1").arg(p));
        return v.isNull() ? Decimal() : Convert::toDecimal(v);
    }

    ConsultaDoTeste consulta;
    QList<int> produtos;
    qint64 anterior = 0;
    std::unique_ptr<TCad_EntradaWindow> janela;
};

TEST_F(RecebimentoUsuario, UnknownSupplierOrCostCentreIsToldInTheScreensWords)
{
    for (const auto &[nome, texto] : {std::pair{"w_CliFor", "Fornecedor não Cadastrado!"},
                                      std::pair{"w_CCusto", "Centro de Custo Inexistente"}}) {
        SCOPED_TRACE(nome);
        incluiEntrada();
        ASSERT_FALSE(HasFatalFailure());
        foca(filho<QLineEdit>(nome));
        tecla(Qt::Key_A, Qt::ControlModifier);
        digita("987654");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(mensagens().back(), QString::fromUtf8(texto));
        janela->logica()->Entra1.cancel();
    }
}

// Receipt dates typed into the header as the user types them: a date before the stock lock,
// after a click or after Tab, with or without its slashes, is refused once however often the
// user then moves on, and the entry keeps its date; a later date typed the same way is saved.
// The boxes the program fills (the entry's number, its totals, what the instalments cover) are
// shown only: clicked and typed into while a new entry is included, they keep their text and
// their field, whatever state the record is in.
TEST_F(RecebimentoUsuario, BoxesTheProgramFillsTakeNoKeysWhileAnEntryIsIncluded)
{
    incluiEntrada();
    ASSERT_FALSE(HasFatalFailure());
    TCad_Entrada &t = *janela->logica();
    foca(filho<QLineEdit>("w_CliFor"));
    digita(QString::number(fornecedor));
    tecla(Qt::Key_Tab);
    auto *paginas = filho<QTabWidget>("PageControl2");
    const struct {
        const char *caixa, *campo;
        int pagina;
    } caixas[] = {{"w_Numero", "NUMERO", 0},           {"w_TOTAL", "TOTAL", 0},
                  {"w_PARCELA", "PARCELA", 0},         {"w_LIQUIDO", "LIQUIDO", 0},
                  {"w_ParcelasPARCELA", "PARCELA", 1}, {"w_ParcelasDIFERENCA", "DIFERENCA", 1}};
    for (const auto &c : caixas) {
        SCOPED_TRACE(c.caixa);
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(c.pagina).center());
        QApplication::processEvents();
        auto *e = filho<QLineEdit>(c.caixa);
        ASSERT_TRUE(e->isVisible());
        const QString antes = e->text();
        const QVariant valor = t.Entra1.fieldByName(c.campo).value();
        QTest::mouseClick(e, Qt::LeftButton);
        QApplication::processEvents();
        tecla(Qt::Key_A, Qt::ControlModifier);
        digita("1.180");
        tecla(Qt::Key_Tab);
        EXPECT_EQ(e->text(), antes);
        EXPECT_EQ(t.Entra1.fieldByName(c.campo).value(), valor);
        EXPECT_EQ(t.Entra1.state(), Dataset::State::Insert);
    }
    EXPECT_EQ(mensagens(), QStringList());
    t.Entra1.cancel();
}

TEST_F(RecebimentoUsuario, ReceiptDateBeforeTheStockLockIsRefusedOnceAndATypedDateIsSaved)
{
    const QDate hoje = QDate::currentDate();
    const QDate trava = hoje.addDays(-10);
    ASSERT_DB(a.dbs.fatura().executeImmediate(
        QStringLiteral("UPDATE EMPRESAS SET DATASTOKENTRADA = '%1'").arg(trava.toString(Qt::ISODate))));
    a.dados->Empresas().close();
    janela = std::make_unique<TCad_EntradaWindow>();
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    TCad_Entrada &t = *janela->logica();
    QTest::mouseClick(botao("Incluir"), Qt::LeftButton);
    ASSERT_EQ(t.Entra1.state(), Dataset::State::Insert);
    auto *data = filho<QDateEdit>("w_Data");
    auto *nf = filho<QLineEdit>("w_NumeroNF");
    const QDate inicial = t.Entra1.fieldByName("DATA").asDate();
    const QString recusa = QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara entradas é de ")
                           + trava.toString("dd/MM/yyyy") + QStringLiteral("\rimpossível lançar com data inferior");
    auto clica = [](QWidget *w) {
        if (auto *d = qobject_cast<QDateEdit *>(w))
            w = d->findChild<QLineEdit *>();
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    };
    for (const bool peloMouse : {true, false}) {
        for (const char *formato : {"ddMMyyyy", "dd/MM/yyyy"}) {
            SCOPED_TRACE(std::string(peloMouse ? "mouse " : "Tab ") + formato);
            a.prompter.shown.clear();
            if (peloMouse)
                clica(data);
            else
                foca(data);
            QTest::keyClicks(foco(), hoje.addDays(-20).toString(QLatin1String(formato)));
            for (int i = 0; i < 3; ++i) {
                if (peloMouse)
                    clica(nf);
                else
                    tecla(Qt::Key_Tab);
            }
            EXPECT_EQ(mensagens(), QStringList{recusa});
            EXPECT_EQ(data->date(), inicial);
            EXPECT_EQ(t.Entra1.fieldByName("DATA").asDate(), inicial);
            EXPECT_NE(QApplication::focusWidget(), data) << "the user went on";
        }
    }

    // A new entry: the receipt date typed, and left, is also the empty invoice date's.
    t.Entra1.cancel();
    QTest::mouseClick(botao("Incluir"), Qt::LeftButton);
    ASSERT_EQ(t.Entra1.state(), Dataset::State::Insert);
    a.prompter.shown.clear();
    foca(nf);
    digita("7788");
    foca(filho<QLineEdit>("w_CliFor"));
    digita(QString::number(fornecedor));
    tecla(Qt::Key_Tab);
    const QDate recebida = hoje.addDays(-1);
    clica(data);
    QTest::keyClicks(foco(), recebida.toString("ddMMyyyy"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(t.Entra1.fieldByName("DATA").asDate(), recebida);
    EXPECT_EQ(t.Entra1.fieldByName("DATAENTR").asDate(), recebida);
    QTest::mouseClick(filho<DBGrid>("GridProdutos")->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_FALSE(t.Entra1.isEditing()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(mensagens(), QStringList());
    for (const char *coluna : {"DATA", "DATAENTR"})
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM ENTRA1 WHERE NUMERO = %2")
                                        .arg(QLatin1String(coluna), QString::number(t.NumeroAtual())))
                      .toDate(),
                  recebida)
            << coluna;
}

// The invoice date typed whole after a click on its year: an impossible date is refused with its
// message and the box keeps the date it had; a back-dated invoice typed (not picked) is saved.
TEST_F(RecebimentoUsuario, AnImpossibleInvoiceDateIsRefusedAndABackDatedOneTypedIsSaved)
{
    incluiEntrada();
    ASSERT_FALSE(HasFatalFailure());
    TCad_Entrada &t = *janela->logica();
    foca(filho<QLineEdit>("w_NumeroNF"));
    digita("9911");
    foca(filho<QLineEdit>("w_CliFor"));
    digita(QString::number(fornecedor));
    tecla(Qt::Key_Tab);
    auto *dataNF = filho<QDateEdit>("w_DataNF");
    auto clicaNoAno = [dataNF] {
        auto *texto = dataNF->findChild<QLineEdit *>();
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() - 12, texto->height() / 2));
        QApplication::processEvents();
    };
    clicaNoAno();
    const QString antes = dataNF->text();
    const QVariant gravadaAntes = t.Entra1.fieldByName("DATAENTR").value();
    a.prompter.shown.clear();
    digita("31/02/2026");
    tecla(Qt::Key_Tab);
    EXPECT_EQ(mensagens(), QStringList{"'31/02/2026' não é um valor de data e hora válido"});
    EXPECT_EQ(dataNF->text(), antes);
    EXPECT_EQ(t.Entra1.fieldByName("DATAENTR").value(), gravadaAntes);
    EXPECT_EQ(QApplication::focusWidget(), dataNF) << "the user is brought back to the date";

    a.prompter.shown.clear();
    const QDate emitida = QDate::currentDate().addDays(-40);
    clicaNoAno();
    digita(emitida.toString("dd/MM/yyyy"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(t.Entra1.fieldByName("DATAENTR").asDate(), emitida);
    QTest::mouseClick(filho<DBGrid>("GridProdutos")->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_FALSE(t.Entra1.isEditing()) << mensagens().join(" | ").toStdString();
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT DATAENTR FROM ENTRA1 WHERE NUMERO = %1").arg(t.NumeroAtual())).toDate(),
              emitida);
}

TEST_F(RecebimentoUsuario, PurchaseTypedClosedAndPreviewedRaisesTheBalancesAndLocksTheEntry)
{
    parametroEmpresa("ParcelasEntrada", "S");
    parametroEmpresa("TravaEntradaImpressao", "S");
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET ALERTADIFERENCA = 'S' WHERE ESTOQUE = 1");
    QList<Decimal> antes;
    for (int p : produtos)
        antes << saldo(p);
    const QDate dataNF = QDate::currentDate().addDays(-2);

    janela = std::make_unique<TCad_EntradaWindow>();
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    TCad_Entrada &t = *janela->logica();

    // Header: a new entry shows its defaults, not the previous entry's names.
    QTest::mouseClick(botao("Incluir"), Qt::LeftButton);
    ASSERT_EQ(t.Entra1.state(), Dataset::State::Insert);
    EXPECT_EQ(filho<QComboBox>("w_TipoEntrada")->currentText(), "1-Compra");
    EXPECT_EQ(filho<QLabel>("w_TipoTexto")->text(), "1-Compra");
    EXPECT_EQ(filho<QComboBox>("w_Tipo2")->currentText(), "2-Ressuprimento");
    EXPECT_EQ(filho<QLabel>("w_NomeFornecedor")->text(), "");
    EXPECT_EQ(filho<QLabel>("w_Estoque")->text(), "1 - ALMOXARIFADO");
    foca(filho<QLineEdit>("w_NumeroNF"));
    tecla(Qt::Key_A, Qt::ControlModifier);
    digita("4455");
    foca(filho<QLineEdit>("w_CliFor"));
    digita(QString::number(fornecedor));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(filho<QLabel>("w_NomeFornecedor")->text(), "DISTRIBUIDORA SUL");
    foca(filho<QDateEdit>("w_DataNF"));
    digita(dataNF.toString("ddMMyyyy"));
    tecla(Qt::Key_Tab);
    EXPECT_EQ(t.Entra1.fieldByName("DATAENTR").asDate(), dataNF);
    // The time is only shown: Tab goes on to the cost centre.
    EXPECT_EQ(QApplication::focusWidget(), filho<QLineEdit>("w_CCusto"));

    // Entering the lines saves the header.
    auto *linhas = filho<DBGrid>("GridProdutos");
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_FALSE(t.Entra1.isEditing()) << mensagens().join(" | ").toStdString();
    const qint64 numero = t.NumeroAtual();
    ASSERT_GT(numero, anterior);

    // Three lines: the first batch from the picker, the others typed; Enter saves each line
    // and leaves the focus in the grid for Insert.
    struct Linha {
        QString lote, validade, quantidade, fator, preco;
    };
    const Linha digitadas[] = {{{}, {}, "10", "1", "2,50"},
                               {"SF2031", "30062031", "24", "1", "3,80"},
                               {"AMX77", "15032030", "5", "12", "35,00"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        foca(linhas);
        tecla(Qt::Key_Insert);
        ASSERT_EQ(t.Entra2.state(), Dataset::State::Insert) << mensagens().join(" | ").toStdString();
        clicaCelula(linhas, "NUMERO");
        consulta.escolhas = {produtos[i]};
        tecla(Qt::Key_F1);
        ASSERT_EQ(t.Entra2.fieldByName("NUMERO").asInteger(), produtos[i]);
        const Linha &l = digitadas[i];
        if (l.lote.isEmpty()) {
            QString oferecido;
            quandoAbrir<TSelecionaLoteValidadeDialog>([&oferecido](TSelecionaLoteValidadeDialog *d) {
                oferecido = d->findChild<QLabel *>("PanelTopo")->text();
                for (auto *b : d->findChildren<QPushButton *>())
                    if (b->text() == "&Ok")
                        QTest::mouseClick(b, Qt::LeftButton);
            });
            clicaCelula(linhas, "LOTE", true);
            EXPECT_EQ(oferecido, "DIPIRONA 500 MG");
            // The offscreen platform has no window manager to give the screen back its focus.
            janela->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        } else {
            celula(linhas, "LOTE", l.lote);
            celula(linhas, "VALIDADE", l.validade);
        }
        celula(linhas, "QUANTIDADE", l.quantidade);
        celula(linhas, "FATOR", l.fator);
        clicaCelula(linhas, "PRECOCOMPRA");
        digita(l.preco);
        tecla(Qt::Key_Return);
        EXPECT_EQ(t.Entra2.state(), Dataset::State::Browse) << mensagens().join(" | ").toStdString();
        EXPECT_EQ(QApplication::focusWidget(), linhas);
    }
    EXPECT_EQ(filho<QLabel>("StatusLinhas")->text(), "Itens: 3");

    // Two instalments: the first takes the due date typed and then a value; the second the
    // rest of the net total.
    auto *paginas = filho<QTabWidget>("PageControl2");
    QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(1).center());
    ASSERT_EQ(paginas->tabText(paginas->currentIndex()), "Parcelas");
    auto *parcelas = filho<DBGrid>("GridParcelas");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        foca(parcelas);
        tecla(Qt::Key_Insert);
        ASSERT_EQ(t.Entra3.state(), Dataset::State::Insert) << mensagens().join(" | ").toStdString();
        celula(parcelas, "VENCIMENTO", QDate::currentDate().addDays(30 * (i + 1)).toString("ddMMyyyy"));
        if (i == 0) {
            clicaCelula(parcelas, "VALOR");
            digita("100,00");
        }
        tecla(Qt::Key_Return);
        EXPECT_EQ(t.Entra3.state(), Dataset::State::Browse) << mensagens().join(" | ").toStdString();
    }
    EXPECT_EQ(filho<QLineEdit>("w_ParcelasDIFERENCA")->text(), "0,00");

    // Closing: the preview shows the entry; then the entry is locked.
    QString previa;
    quandoAbrir<ReportPreviewWindow>([&previa](ReportPreviewWindow *p) {
        previa = bandLines(p->document(), true).join(u'\n');
        p->close();
    });
    a.prompter.shown.clear();
    QTest::mouseClick(botao("Imprimir"), Qt::LeftButton);
    EXPECT_EQ(mensagens(), QStringList{"Entrada Travada com sucesso! Apenas uma pessoa autorizada, poderá alterar a nota!"});
    for (const char *esperado : {"Espelho de Entrada", "4455", "DISTRIBUIDORA SUL", "DIPIRONA 500 MG",
                                 "SORO FISIOLÓGICO 500 ML", "AMOXICILINA 500 MG", "291,20"})
        EXPECT_TRUE(previa.contains(QString::fromUtf8(esperado))) << esperado << "\n" << previa.toStdString();

    // The instalments stay on their tab after the entry is read again.
    EXPECT_EQ(parcelas->model()->rowCount(), 2);
    const QString e = QString::number(numero);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT TRAVA FROM ENTRA1 WHERE NUMERO = " + e).toString(), "S");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(TOTAL AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = " + e).toString(), "291.2000");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(PARCELA AS VARCHAR(20)) FROM ENTRA1 WHERE NUMERO = " + e).toString(), "291.2000");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA3 WHERE NUMERO = " + e + " AND VALOR = 100").toInt(), 1);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LIST(TRIM(LOTE) || ' ' || CAST(CAST(VALIDADE AS DATE) AS VARCHAR(10)), ',') FROM "
                 "(SELECT LOTE, VALIDADE FROM ENTRA2 WHERE ENTRADA = " + e + " ORDER BY SEQUENCIA)")
                  .toString(),
              "DIP-2030 2030-05-31,SF2031 2031-06-30,AMX77 2030-03-15");
    const int unidades[] = {10, 24, 60};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saldo(produtos[i]), antes[i] + Decimal(unidades[i])) << i;
    // Locked: a further line is refused.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    foca(linhas);
    tecla(Qt::Key_Insert);
    EXPECT_FALSE(t.Entra2.isEditing());
    EXPECT_EQ(mensagens().last(), "Entrada encontra-se travada. Impossível alteração.");
}

// An entry line's price is zero or more, its discount 0 to 100 per cent, its IPI zero or more:
// typed into their cells and left with Tab, a value outside is refused as typed, and a line
// carrying one is never stored.
TEST_F(RecebimentoUsuario, ALinesNegativePriceOrAbsurdPercentageIsRefusedAsTyped)
{
    incluiEntrada();
    TCad_Entrada &t = *janela->logica();
    foca(filho<QLineEdit>("w_NumeroNF"));
    tecla(Qt::Key_A, Qt::ControlModifier);
    digita("4456");
    foca(filho<QLineEdit>("w_CliFor"));
    digita(QString::number(fornecedor));
    tecla(Qt::Key_Tab);
    auto *linhas = filho<DBGrid>("GridProdutos");
    QTest::mouseClick(linhas->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QApplication::processEvents();
    ASSERT_FALSE(t.Entra1.isEditing()) << mensagens().join(" | ").toStdString();
    const qint64 numero = t.NumeroAtual();

    const struct {
        const char *campo, *digitado, *recusa;
    } casos[] = {{"PRECOCOMPRA", "-7", "O preço não pode ser negativo."},
                 {"DESCONTO", "150", "O percentual deve estar entre 0 e 100"},
                 {"IPI", "-7", "O percentual não pode ser negativo."},
                 {"QUANTIDADE", "-7", "A quantidade não pode ser negativa."}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo);
        foca(linhas);
        tecla(Qt::Key_Insert);
        ASSERT_EQ(t.Entra2.state(), Dataset::State::Insert) << mensagens().join(" | ").toStdString();
        clicaCelula(linhas, "NUMERO");
        consulta.escolhas = {produtos[1]};
        tecla(Qt::Key_F1);
        celula(linhas, "LOTE", "SF2031");
        celula(linhas, "VALIDADE", "30062031");
        celula(linhas, "QUANTIDADE", "1.180");
        a.prompter.shown.clear();
        celula(linhas, QString::fromLatin1(c.campo), QString::fromLatin1(c.digitado));
        EXPECT_TRUE(mensagens().contains(QString::fromUtf8(c.recusa))) << mensagens().join(" | ").toStdString();
        EXPECT_NE(t.Entra2.fieldByName(QLatin1String(c.campo)).asDecimal(),
                  Decimal::parse(QString::fromLatin1(c.digitado)).value())
            << "the refused value was written";
        // Return would post the line: the refused value is not what it carries.
        a.prompter.shown.clear();
        tecla(Qt::Key_Return);
        if (t.Entra2.isEditing())
            t.Entra2.cancel();
        QApplication::processEvents();
    }
    const QString e = QString::number(numero);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = " + e
                                    + " AND (PRECOCOMPRA < 0 OR DESCONTO > 100 OR IPI < 0 OR QUANTIDADE < 0)")
                  .toInt(),
              0);
}

} // namespace

namespace {

// A stock kept with decimals shows the lines' prices and totals with that many places; one
// without them shows prices with their cents and up to four places, and totals in cents.
TEST_F(EntradaAmbiente, LinePricesFollowTheStocksDecimalPlaces)
{
    const struct {
        const char *casas, *texto, *total;
    } casos[] = {{"3", "1.234,500", "1.234,500"}, {"0", "1.234,50", "1.234,50"}, {"0", "0,0855", "0,09"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString preco = QString::fromLatin1(c.texto).remove(u'.').replace(u',', u'.');
        const qint64 n = entrada("1");
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, PRECOCOMPRA, "
                               "MOVSTOK) VALUES (0, %1, %2, 1, 1, %3, %3, '1')")
                    .arg(n)
                    .arg(produto)
                    .arg(preco));
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CASADECIMAL = '%1' WHERE ESTOQUE = 1").arg(QString::fromLatin1(c.casas)));
        TCad_Entrada &t = abre();
        ASSERT_TRUE(t.AbreEntrada(n));
        for (const char *campo : {"PRECOCOMPRA", "UNITARIO"})
            EXPECT_EQ(t.Entra2.fieldByName(campo).displayText(), c.texto) << campo;
        EXPECT_EQ(t.Entra2.fieldByName("LIQUIDO").displayText(), c.total);
    }
}

} // namespace
