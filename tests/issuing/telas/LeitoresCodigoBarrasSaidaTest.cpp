// The barcode dialogs of the exit, driven as a reader drives them (typed text and Enter) over
// the demo databases: the capture dialog's hand-off, the item-by-item entry, the confirmation
// before printing and the lot filling from traceability labels.

#include "issuing/AmbienteItensSaida.h"
#include "issuing/EntradaDeTeste.h"

#include "core/TDados.h"
#include "documento/TLeitorMagnetico.h"
#include "documento/TLeitorMagneticoWindow.h"
#include "issuing/TCodigoBarras.h"
#include "documento/TCodigoBarras1.h"
#include "documento/TCodigoBarras1Window.h"
#include "issuing/TCodigoBarrasWindow.h"
#include "issuing/TLeitorCodigoBarras2.h"
#include "issuing/TLeitorCodigoBarras2Window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// One stored exit line as the tests compare it. An empty lot or barcode also stands for NULL or
// blanks, since linhas() coalesces and trims both. Equality covers all four fields, and quantities
// are compared exactly, which suits the small whole numbers used here.
struct Linha {
    qint64 produto = 0;
    double quantidade = 0;
    QString lote, codigoBarra;
    bool operator==(const Linha &) const = default;
};

// GoogleTest prints a Linha through this operator when a comparison fails. It has to stay in the
// namespace of Linha to be found, and the quotes make an empty lot or barcode visible.
std::ostream &operator<<(std::ostream &o, const Linha &l)
{
    return o << l.produto << " x" << l.quantidade << " lote '" << l.lote.toStdString() << "' barra '"
             << l.codigoBarra.toStdString() << "'";
}

// Sends real key events, so the widget's own key handling runs as it would for a reader. The
// capture dialog takes the reading at its next TickLeitura, while the other dialogs act on it
// straight away.
void passa(QWidget *caixa, const QString &leitura)
{
    QTest::keyClicks(caixa, leitura);
    QTest::keyClick(caixa, Qt::Key_Return);
}

} // namespace

// Shared steps for the barcode dialogs. entrada() writes a stock entry whose line number makes up
// a label, a dialog or its logic class reads that label, and linhas() fetches the exit's lines
// from the database, so the tests judge what was stored and not what a grid shows.
class LeitoresSaidaTest : public ItensSaidaTest {
protected:
    // An entry line of `prod` in stock 1: `quantidade` packs of `fator` units; its SEQUENCIA.
    qint64 entrada(qint64 prod, double quantidade, double fator, const QString &lote, std::optional<int> diasValidade)
    {
        const EntradaGravada e = GravaEntrada(a.dbs.zelva(), QStringLiteral("1"), prod, quantidade, fator, lote, diasValidade);
        entradaUltima = e.numero;
        return e.sequencia;
    }
    // Number of the entry that entrada() wrote last. Labels carry the line's SEQUENCIA, but the
    // validity messages name the entry, so a test may need both.
    qint64 entradaUltima = 0;

    // Ordered by SEQUENCIA, so that tests can address the lines by position: a line added by a
    // reading is expected at the end, after those the exit already had.
    std::vector<Linha> linhas(qint64 cod)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE, TRIM(COALESCE(LOTE, '')), TRIM(COALESCE(CODIGOBARRA, '')) "
                                "FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), cod);
        std::vector<Linha> r;
        for (q.open(); !q.eof(); q.next())
            r.push_back({q.field(0).asLargeInt(), q.field(1).asFloat(), q.field(2).asString(), q.field(3).asString()});
        tr.commit();
        return r;
    }

    qint64 cod(TCad_Saida &s) { return s.Saida1.fieldByName("CODSAIDA").asLargeInt(); }

    // Writes the barcode straight to the product's record. When it is called matters: the same
    // reading can be refused before and accepted afterwards, as the seven-character test of the
    // confirmation shows.
    void codigoBarraDoProduto(qint64 prod, const QString &barra)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA2 = :B WHERE NUMERO = :P"),
                {{QStringLiteral("B"), barra}, {QStringLiteral("P"), prod}});
    }

    // The kit's number is known only from RETURNING, because the insert passes 0 for it. The tests
    // build their labels from the returned number. The kit gets no items here.
    qint64 kit(const QString &nome)
    {
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, :N, 'S') "
                                                           "RETURNING PACOTE"),
                  {{QStringLiteral("N"), nome}})
            .toLongLong();
    }
};

// ---------------------------------------------------------------- capture dialog

TEST_F(LeitoresSaidaTest, CapturaDeEntradaEntregaSoProdutoDentroDaValidade)
{
    const qint64 prod = produto();
    struct Caso {
        const char *nome;
        std::optional<int> dias;
        bool existe;
        QString mensagem;
    };
    // The days count from today. Zero days is already expired, so an entry has to be valid until
    // tomorrow at least. The missing line expects neither product nor message, and %1 takes the
    // number of the entry, not of its line.
    const Caso casos[] = {
        {"vence amanhã", 1, true, {}},
        {"vence hoje", 0, true, QStringLiteral("Produto Vencido. Entrada Cod: %1")},
        {"sem validade", std::nullopt, true,
         QStringLiteral("Produto sem informar a validade na entrada. Favor corrigir Entrada: %1")},
        {"linha que não existe", 1, false, {}},
    };
    TLeitorMagneticoWindow w(*a.dados);
    w.show();
    for (const Caso &c : casos) {
        const qint64 seq = entrada(prod, 1, 1, QStringLiteral("LC"), c.dias);
        a.prompter.shown.clear();
        // One window serves all the cases. Repassa sets CodigoMM back to 0; otherwise the product
        // handed over by the first case would still be there when the refused ones are checked.
        w.Repassa();
        // The leading 2 marks the number as that of an entry line. Adding 1000 to the sequence
        // just written points past the newest line, so nothing is found.
        passa(w.memo(), QStringLiteral("2") + QString::number(c.existe ? seq : seq + 1000));
        w.TickLeitura();
        // The && binds before the ?:, so the product is expected just when there is no message and
        // the line exists. In the other three cases CodigoMM has to stay 0.
        EXPECT_EQ(a.dados->CodigoMM, c.mensagem.isEmpty() && c.existe ? int(prod) : 0) << c.nome;
        EXPECT_EQ(a.prompter.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem.arg(entradaUltima)})
            << c.nome;
        EXPECT_TRUE(w.memo()->toPlainText().isEmpty()) << c.nome;
    }
}

// A reading is taken once, only when Enter completes it; one that is no number is refused and
// stays for the re-read.
TEST_F(LeitoresSaidaTest, CapturaLeSoLeituraCompletaENumerica)
{
    TLeitorMagneticoWindow w(*a.dados);
    w.show();
    // Without Enter the tick leaves CodigoMM at 0 and the text in place. The same text is taken by
    // the tick that follows Enter.
    QTest::keyClicks(w.memo(), QStringLiteral("1138"));
    w.TickLeitura();
    EXPECT_EQ(a.dados->CodigoMM, 0);
    QTest::keyClick(w.memo(), Qt::Key_Return);
    w.TickLeitura();
    // 1138 splits into the leading 1, for a product, and the product number 138. CodigoBarra and
    // Leitor keep the whole reading, one as a number and the other as text.
    EXPECT_EQ(a.dados->CodigoMM, 138);
    EXPECT_EQ(a.dados->CodigoBarra, 1138.0);
    EXPECT_EQ(w.logica().Leitor, QStringLiteral("1138"));

    w.Repassa();
    EXPECT_EQ(a.dados->CodigoMM, 0);
    a.prompter.shown.clear();
    // The apostrophe keeps the reading from being a number. The message quotes it as typed, the
    // memo keeps it, and F5 clears the memo for the next reading.
    passa(w.memo(), QStringLiteral("1'13"));
    w.TickLeitura();
    EXPECT_EQ(a.dados->CodigoMM, 0);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("'1'13' não é um número válido")});
    EXPECT_FALSE(w.memo()->toPlainText().isEmpty());
    QTest::keyClick(w.memo(), Qt::Key_F5);
    EXPECT_TRUE(w.memo()->toPlainText().isEmpty());
}

TEST_F(LeitoresSaidaTest, CapturaDeKitBloqueiaOMemoAteOKitSerExpandido)
{
    // Three records make up a readable kit: the kit itself, a numbered label of it in PACOTEBARRA,
    // and the label's item with its product and barcode. Expanding the kit depends on the last
    // one.
    const qint64 pacote = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) "
                                                                      "VALUES (0, 'KIT LIDO', 'S') RETURNING PACOTE"))
                              .toLongLong();
    const qint64 numero = le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEBARRA (INDICE, PACOTE) VALUES (0, :K) RETURNING INDICE"),
                             {{QStringLiteral("K"), pacote}})
                              .toLongLong();
    le(a.dbs.fatura(), QStringLiteral("INSERT INTO PACOTEBARRAITEM (INDICE, PACOTEBARRA, CODIGOMM, CODIGOBARRA) "
                      "VALUES (0, :N, :P, '7890000000011') RETURNING INDICE"),
       {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto()}});
    TCad_Saida &s = saidaVazia();
    TLeitorMagneticoWindow w(*a.dados);
    w.show();
    // The prefix 40 is followed by the number of the PACOTEBARRA record, not by the number of the
    // kit.
    passa(w.memo(), QStringLiteral("40") + QString::number(numero));
    w.TickLeitura();
    EXPECT_GT(a.dados->CodigoKit, 0);
    // Ticked twice, because the memo has to stay locked for as long as the kit waits in CodigoKit
    // and not just for one tick. Another reading in between would arrive before the kit is
    // expanded.
    w.TickHabilita();
    EXPECT_FALSE(w.memo()->isEnabled());
    w.TickHabilita();
    EXPECT_FALSE(w.memo()->isEnabled());

    // Expanding the kit writes its item as an exit line with the item's own barcode and releases
    // CodigoKit, which is why the next tick enables the memo again.
    s.CodigoBarras.CodigodeBarra();
    w.TickHabilita();
    EXPECT_TRUE(w.memo()->isEnabled());
    EXPECT_EQ(linhas(cod(s)), (std::vector<Linha>{{produto(), 1, {}, QStringLiteral("7890000000011")}}));
}

// Opened for one product the dialog closes after it; "Passe o Leitor" keeps it open.
TEST_F(LeitoresSaidaTest, CapturaFechaDepoisDoProdutoSoComPromptDeProduto)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    TLeitorMagneticoWindow w(*a.dados);
    // The exit's code knows the dialog only through this interface: it asks for the prompt to
    // decide whether to close, and then calls fecha. The adapter holds a reference, so the window
    // has to outlive its use.
    struct Adaptador : CodigoBarrasSaida::CapturaCodigoBarras {
        TLeitorMagneticoWindow &w;
        explicit Adaptador(TLeitorMagneticoWindow &w) : w(w) {}
        QString prompt() const override { return w.prompt(); }
        void fecha() override { w.Fecha(); }
    } adaptador(w);
    s.CodigoBarras.Captura = &adaptador;
    s.CodigoBarras.MostraCaptura = [&](const QString &prompt) { w.Mostra(prompt); };

    for (const QString &prompt : {QStringLiteral("Passe o Leitor"), QStringLiteral("DIPIRONA 1/2")}) {
        bool aberto = true;
        // LeitorCodigoBarras returns once the dialog is closed, so the reading is queued
        // beforehand and runs inside the dialog's own event loop.
        QTimer::singleShot(0, &w, [&] {
            passa(w.memo(), QStringLiteral("1") + QString::number(prod));
            w.TickLeitura();
            s.CodigoBarras.CodigodeBarra();
            // Noted before the reject below, which closes a dialog that stayed open and would
            // otherwise hide the difference between the two prompts.
            aberto = w.isVisible();
            if (aberto)
                w.reject();
        });
        s.CodigoBarras.LeitorCodigoBarras(prompt);
        EXPECT_EQ(aberto, prompt == u"Passe o Leitor") << prompt.toStdString();
    }
    // Both prompts store the product; they differ only in whether the dialog closes afterwards.
    EXPECT_EQ(linhas(cod(s)).size(), 2u);
}

// ---------------------------------------------------------------- item-by-item entry

TEST_F(LeitoresSaidaTest, EntradaPorCodigoNormalizaEProcuraPeloTamanho)
{
    const qint64 prod = produto();
    codigoBarraDoProduto(prod, QStringLiteral("7891234567895"));
    TCad_Saida &s = saidaVazia();
    TCodigoBarrasWindow w(s.CodigoBarras, *a.dados);
    w.logica().meutipo = QStringLiteral("S");
    w.show();
    struct Caso {
        QString leitura;
        std::optional<Linha> linha;
        QString mensagem;
    };
    // One asterisk at each end is dropped, but a doubled one makes the code unknown. The length
    // picks the search: 789'123456789 has 13 characters and is looked up as a barcode, so it is
    // merely not registered, while '1 is short, is tried as a number and fails as one.
    const Caso casos[] = {
        {QStringLiteral("*7891234567895*"), Linha{prod, 1, {}, QStringLiteral("7891234567895")}, {}},
        {QStringLiteral("**7891234567895*"), std::nullopt, QStringLiteral("Produto não Cadastrado!")},
        {QStringLiteral("7890000099999"), std::nullopt, QStringLiteral("Produto não Cadastrado!")},
        {QStringLiteral("789'123456789"), std::nullopt, QStringLiteral("Produto não Cadastrado!")},
        {QStringLiteral("'1"), std::nullopt, QStringLiteral("''1' não é um número válido")},
        // A number of 10 digits is a barcode, not a product.
        {QString::number(prod).rightJustified(10, u'0'), std::nullopt, QStringLiteral("Produto não Cadastrado!")},
    };
    for (const Caso &c : casos) {
        a.prompter.shown.clear();
        // Accepted lines pile up in the same exit, so each case is judged by growth: one line
        // more, or none. The ASSERT below also guards depois.back(), which needs a line to exist.
        const size_t antes = linhas(cod(s)).size();
        passa(w.caixa(), c.leitura);
        const std::vector<Linha> depois = linhas(cod(s));
        ASSERT_EQ(depois.size(), antes + (c.linha ? 1 : 0)) << c.leitura.toStdString();
        if (c.linha) {
            EXPECT_EQ(depois.back(), *c.linha) << c.leitura.toStdString();
        }
        EXPECT_EQ(a.prompter.texts(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem}) << c.leitura.toStdString();
        EXPECT_TRUE(w.caixa()->text().isEmpty());
        // Whether accepted or refused, a reading must not leave a half-made record open in the
        // exit's item list, or the next reading would start in the middle of it.
        EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    }
}

TEST_F(LeitoresSaidaTest, EtiquetaLancaOQueRestaDaEntradaEDepoisSoOProduto)
{
    const qint64 prod = produto();
    // 5 packs of 2: ten units under the label.
    const qint64 seq = entrada(prod, 5, 2, QStringLiteral("LT-ETQ"), 200);
    const QString etiqueta = QStringLiteral("R") + QString::number(seq);
    TCad_Saida &s = saidaVazia();
    TCodigoBarrasWindow w(s.CodigoBarras, *a.dados);
    w.logica().meutipo = QStringLiteral("S");
    w.show();

    // The label covers ten units. Eight are taken first and the box falls back to 1, so the
    // remaining two have to be entered again for the second reading: 10 - 8 - 2 = 0.
    w.quantidade()->setText(QStringLiteral("8"));
    passa(w.caixa(), etiqueta);
    EXPECT_EQ(w.quantidade()->text(), QStringLiteral("1"));
    w.quantidade()->setText(QStringLiteral("2"));
    passa(w.caixa(), etiqueta);
    // Spent: the product again, by its number, without the label.
    passa(w.caixa(), etiqueta);
    const std::vector<Linha> r = linhas(cod(s));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0], (Linha{prod, 8, QStringLiteral("LT-ETQ"), etiqueta}));
    EXPECT_EQ(r[1], (Linha{prod, 2, QStringLiteral("LT-ETQ"), etiqueta}));
    // The spent label still leads to its product, so a line is added, but without the label as its
    // code. Its lot and quantity are left unchecked here.
    EXPECT_EQ(r[2].produto, prod);
    EXPECT_TRUE(r[2].codigoBarra.isEmpty());

    a.prompter.shown.clear();
    // An unknown label differs from a spent one: there is no entry to take a product from, so a
    // message appears and no line is added.
    passa(w.caixa(), QStringLiteral("R999999"));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Etiqueta de Rastreabilidade não encontrada")});
    EXPECT_EQ(linhas(cod(s)).size(), 3u);
}

// A reading goes through the exit's own balance rule: a stock that refuses negative balances
// refuses the line.
TEST_F(LeitoresSaidaTest, LeituraQueDeixariaSaldoNegativoERecusada)
{
    const qint64 prod = produto();
    const qint64 seq = entrada(prod, 10, 1, QStringLiteral("LT-NEG"), 200);
    recusaNegativo(false);
    // Set after the entry, so that units the entry may add to the balance do not count. The label
    // still has 10 units to give, and it is the balance that refuses: 1 - 5 = -4.
    defineSaldo(prod, 1);
    TCad_Saida &s = saidaVazia();
    TCodigoBarrasWindow w(s.CodigoBarras, *a.dados);
    w.logica().meutipo = QStringLiteral("S");
    w.show();
    a.prompter.shown.clear();
    w.quantidade()->setText(QStringLiteral("5"));
    passa(w.caixa(), QStringLiteral("R") + QString::number(seq));
    EXPECT_TRUE(linhas(cod(s)).empty());
    EXPECT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    // An accepted reading sets the box back to 1. After a refusal it keeps the 5, so the user sees
    // the quantity that was refused and can correct it.
    EXPECT_EQ(w.quantidade()->text(), QStringLiteral("5"));
}

TEST_F(LeitoresSaidaTest, ModoKitLancaKitOuAvisa)
{
    const qint64 k = kit(QStringLiteral("KIT CURATIVO"));
    TCad_Saida &s = saidaVazia();
    TCodigoBarrasWindow w(s.CodigoBarras, *a.dados);
    // With "P" the box takes kit numbers and writes to SAIDA3, whereas "S" takes products and
    // writes lines to SAIDA2.
    w.logica().meutipo = QStringLiteral("P");
    w.show();
    // Counted beforehand because the prepared exit may already hold kit rows; the unknown kit must
    // add none and the known one exactly one.
    const int antes = conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), cod(s));
    passa(w.caixa(), QStringLiteral("999999"));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Pacote não Cadastrado"));
    passa(w.caixa(), QString::number(k));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), cod(s)), antes + 1);
    // The highest SEQUENCIA is the row just added. It stores the number as it was typed, without a
    // prefix.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 TRIM(CODIGOBARRA) FROM SAIDA3 WHERE CODSAIDA = :C "
                                                         "ORDER BY SEQUENCIA DESC"),
                 {{QStringLiteral("C"), cod(s)}})
                  .toString(),
              QString::number(k));
    EXPECT_EQ(w.logica().Dica(QString::number(k)), QStringLiteral("Pacote:%1-KIT CURATIVO").arg(k));
}

// ---------------------------------------------------------------- confirmation before printing

TEST_F(LeitoresSaidaTest, ConfirmacaoPassaDosKitsAosItensEFechaNoFim)
{
    const qint64 prod = produto();
    codigoBarraDoProduto(prod, QStringLiteral("7891234567895"));
    const qint64 k = kit(QStringLiteral("KIT A"));
    TCad_Saida &s = saidaVazia();
    // Clears the kit rows the exit may have come with, so that the two inserted below are the only
    // ones waiting for confirmation.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod(s)}});
    // The same kit twice, so the test can tell that one reading confirms one row and not every row
    // of that kit.
    for (int i = 0; i < 2; ++i)
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA3 (SEQUENCIA, CODSAIDA, KIT, QUANTIDADE) VALUES (0, :C, :K, 1)"),
                {{QStringLiteral("C"), cod(s)}, {QStringLiteral("K"), k}});
    ASSERT_TRUE(gravaLinha(s, prod, 2));

    TLeitorCodigoBarras2Window w(s.CodigoBarras, *a.dados);
    // Abre collects what is waiting for confirmation, so the kit rows and the line have to be
    // stored before it.
    w.logica().Abre(cod(s));
    w.show();
    EXPECT_EQ(w.legenda()->text(), QStringLiteral("Lançamento Item de Pacotes"));
    // A product while kits are pending is taken for the lines all the same.
    a.prompter.shown.clear();
    // The number k + 1 belongs to no kit of this exit. The refusal must not use up a pending row,
    // which the two valid readings that follow rely on.
    passa(w.caixa(), QStringLiteral("P") + QString::number(k + 1));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Codigo de barras de Pacote não Cadastrado na Saida")});
    passa(w.caixa(), QStringLiteral("P") + QString::number(k));
    EXPECT_EQ(w.legenda()->text(), QStringLiteral("Lançamento Item de Pacotes"));
    // A small p is accepted as well. It confirms the second and last kit row, so the dialog moves
    // on to the single items and stays open for them.
    passa(w.caixa(), QStringLiteral("p") + QString::number(k));
    EXPECT_EQ(w.legenda()->text(), QStringLiteral("Lançamento Item Individuais"));
    EXPECT_TRUE(w.isVisible());
    // No kit pending: a kit label does nothing.
    a.prompter.shown.clear();
    passa(w.caixa(), QStringLiteral("P") + QString::number(k));
    EXPECT_TRUE(a.prompter.shown.empty());
    // This code has 13 characters, so it runs before Enter arrives. Exactly one message is
    // expected, which means that the Enter that follows does not run it a second time.
    passa(w.caixa(), QStringLiteral("7890000099999"));
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Produto não Cadastrado!")});
    EXPECT_TRUE(w.isVisible());
    // 13 characters run at once, without Enter.
    QTest::keyClicks(w.caixa(), QStringLiteral("7891234567895"));
    EXPECT_FALSE(w.isVisible());
    // One of the two kit rows matches 'P' and the number: the reading with the small p is not
    // stored under a capital one.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C AND CODIGOBARRA = 'P%1'").arg(k), cod(s)), 1);
    // The line has quantity 2 and a single reading confirmed it and closed the dialog: lines are
    // confirmed, not units.
    EXPECT_EQ(linhas(cod(s)).front().codigoBarra, QStringLiteral("7891234567895"));
}

TEST_F(LeitoresSaidaTest, ConfirmacaoDistingueNumeroDeProdutoDeCodigoDeBarras)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod(s)}});
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    // Seven characters are only a barcode; six or fewer a product number first.
    const QString sete = QString::number(prod).rightJustified(7, u'0');
    TLeitorCodigoBarras2 c(s.CodigoBarras, *a.dados);
    c.Abre(cod(s));
    a.prompter.shown.clear();
    // Nothing carries these seven characters as a barcode yet, and they are not tried as a product
    // number, although the value would be the same. The message is shown first, and SilentAbort
    // then ends the reading.
    EXPECT_THROW(c.Incluir(sete), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Produto não Cadastrado!")});
    // Six characters with leading zeros still convert to the product number. This confirms one of
    // the two lines of the product and leaves the other pending.
    c.Incluir(QString::number(prod).rightJustified(6, u'0'));
    EXPECT_EQ(c.Linhas().size(), 1u);
    a.prompter.shown.clear();
    // With the code registered, the reading refused above finds the product and confirms the
    // second line. Reading it once more gets a different message: the product is known, but no
    // line of it is left to confirm.
    codigoBarraDoProduto(prod, sete);
    c.Incluir(sete);
    EXPECT_FALSE(c.Pendente());
    EXPECT_THROW(c.Incluir(sete), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Codigo de Item não Cadastrado na Saida")});
}

// While the confirmation shows, the exit's item grid hides its product-code column; it comes
// back when the dialog goes, closed by hand or by the last confirmation.
TEST_F(LeitoresSaidaTest, ConfirmacaoEscondeAPrimeiraColunaDaGradeDaSaidaEnquantoAberta)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod(s)}});
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    // A bare grid takes the place of the exit's own. It needs a model with columns, because a view
    // without one has no column 0 to hide.
    QTableView gradeSaida;
    QStandardItemModel modelo(1, 3);
    gradeSaida.setModel(&modelo);
    TLeitorCodigoBarras2Window w(s.CodigoBarras, *a.dados, &gradeSaida);
    // The first round closes by hand and confirms nothing, so both lines are still pending for the
    // second, which closes by reading the product twice.
    for (const bool pelaUltimaLeitura : {false, true}) {
        // Starts as false, so the check below also fails if the queued code did not run while the
        // dialog was open.
        bool escondidaAberto = false;
        QTimer::singleShot(0, &w, [&] {
            escondidaAberto = gradeSaida.isColumnHidden(0);
            if (!pelaUltimaLeitura) {
                w.reject();
                return;
            }
            passa(w.caixa(), QString::number(prod));
            passa(w.caixa(), QString::number(prod));
            // Still open here would leave the test waiting on the dialog.
            if (w.isVisible())
                w.reject();
        });
        // Blocks until the dialog closes, which is why the steps above were queued first. The
        // column has to be visible again by the time it returns.
        w.Confirma(cod(s));
        EXPECT_TRUE(escondidaAberto) << pelaUltimaLeitura;
        EXPECT_FALSE(gradeSaida.isColumnHidden(0)) << pelaUltimaLeitura;
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_FALSE(w.logica().Pendente());
}

// A label read in the confirmation fills the exit's first line of its product (lot, expiry and
// the label as its code) or adds one when the exit has none, through the exit's own rules.
TEST_F(LeitoresSaidaTest, EtiquetaNaConfirmacaoPreencheOuAcrescentaLinhaDoProduto)
{
    const qint64 prod = produto();
    // Picked among the active products because its label makes the exit add a line, which passes
    // through the exit's own rules.
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> :P "
                                                                    "AND ATIVO = 'S' ORDER BY NUMERO"),
                            {{QStringLiteral("P"), prod}})
                             .toLongLong();
    const QString daLinha = QStringLiteral("R") + QString::number(entrada(prod, 10, 1, QStringLiteral("LT-A"), 90));
    const QString nova = QStringLiteral("R") + QString::number(entrada(outro, 10, 1, QStringLiteral("LT-B"), 90));
    TCad_Saida &s = saidaVazia();
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA3 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod(s)}});
    // Two lines of the same product, so that filling the first can be told from filling both: the
    // second has to keep its empty lot and code.
    ASSERT_TRUE(gravaLinha(s, prod, 2));
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    TLeitorCodigoBarras2 c(s.CodigoBarras, *a.dados);
    c.Abre(cod(s));
    a.prompter.shown.clear();
    c.Incluir(daLinha);
    c.Incluir(nova);
    // Here an unknown label passes without a message and without an exception, unlike in the
    // item-by-item entry, where the same kind of reading is reported.
    c.Incluir(QStringLiteral("R999999999"));
    EXPECT_EQ(a.prompter.texts(), QStringList());
    const std::vector<Linha> r = linhas(cod(s));
    ASSERT_EQ(r.size(), 3u);
    // The line keeps its quantity of 2 although the entry has 10 units: in the confirmation a
    // label supplies lot and code, not an amount.
    EXPECT_EQ(r[0], (Linha{prod, 2, QStringLiteral("LT-A"), daLinha}));
    EXPECT_EQ(r[1], (Linha{prod, 1, {}, {}}));
    EXPECT_EQ(r[2].produto, outro);
    EXPECT_EQ(r[2].lote, QStringLiteral("LT-B"));
    EXPECT_EQ(r[2].codigoBarra, nova);
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
}

// ---------------------------------------------------------------- lot filling from labels

TEST_F(LeitoresSaidaTest, EtiquetaPreencheLoteEDivideALinha)
{
    const qint64 prod = produto();
    const qint64 seq = entrada(prod, 20, 1, QStringLiteral("LT-CONF"), 300);
    const QString etiqueta = QStringLiteral("R") + QString::number(seq);
    TCad_Saida &s = saidaVazia();
    ASSERT_TRUE(gravaLinha(s, prod, 5));
    ASSERT_TRUE(gravaLinha(s, prod, 2));
    TCodigoBarras1Window w(s.CodigoBarras, *a.dados);
    w.logica().meutipo = QStringLiteral("S");
    w.show();
    w.quantidade()->setRange(1, 5);

    // Hint of the label: the line's quantity becomes the box and its limit.
    w.caixa()->setText(etiqueta);
    // The label has to be in the box first, since it decides which line's quantity is offered: 5,
    // from the first line of the product.
    w.MostraDica();
    EXPECT_EQ(w.quantidade()->value(), 5);
    w.quantidade()->setValue(2);
    a.prompter.shown.clear();
    // Enter in the quantity box runs the label as Enter in the code box does, so the user can
    // finish from either one.
    QTest::keyClick(w.quantidade(), Qt::Key_Return);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(w.quantidade()->value(), 1);
    std::vector<Linha> r = linhas(cod(s));
    ASSERT_EQ(r.size(), 3u);
    // Taking 2 of 5 splits the line: the original keeps 2 with lot and label, and the other 3 go
    // to a new line at the end, without lot or code. The line of 2 in between is not touched.
    EXPECT_EQ(r[0], (Linha{prod, 2, QStringLiteral("LT-CONF"), etiqueta}));
    EXPECT_EQ(r[2], (Linha{prod, 3, {}, {}}));

    // More units than the line: refused, nothing changes.
    w.quantidade()->setRange(1, 5);
    w.quantidade()->setValue(4);
    a.prompter.shown.clear();
    passa(w.caixa(), etiqueta);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Impossivel quantidade > saida")});
    EXPECT_EQ(linhas(cod(s)), r);

    // The same units: the line only takes the lot.
    w.quantidade()->setValue(2);
    passa(w.caixa(), etiqueta);
    w.quantidade()->setValue(3);
    passa(w.caixa(), etiqueta);
    r = linhas(cod(s));
    ASSERT_EQ(r.size(), 3u);
    for (const Linha &l : r)
        EXPECT_EQ(l.lote, QStringLiteral("LT-CONF")) << l;

    // Every line has its lot now, and the list ends with them.
    a.prompter.shown.clear();
    passa(w.caixa(), etiqueta);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Produto não encontrado na nota de saida (*)")});
    EXPECT_EQ(linhas(cod(s)), r);
}

// The user clicks the quantity's text to have the line's units offered, then lowers them with
// the arrows; the arrows only step.
TEST_F(LeitoresSaidaTest, CliqueNaQuantidadeOfereceAsUnidadesDaLinhaESetasSoAjustam)
{
    const qint64 prod = produto();
    const QString etiqueta = QStringLiteral("R") + QString::number(entrada(prod, 20, 1, QStringLiteral("LT-Q"), 300));
    TCad_Saida &s = saidaVazia();
    ASSERT_TRUE(gravaLinha(s, prod, 5));
    TCodigoBarras1Window w(s.CodigoBarras, *a.dados);
    w.logica().meutipo = QStringLiteral("S");
    w.show();
    w.caixa()->setText(etiqueta);
    // The text of a spin box is a child line edit that receives its own mouse events, so the click
    // has to be sent there and not to the spin box.
    auto *texto = w.quantidade()->findChild<QLineEdit *>();
    ASSERT_NE(texto, nullptr);
    QTest::mouseClick(texto, Qt::LeftButton);
    EXPECT_EQ(w.quantidade()->value(), 5);
    EXPECT_EQ(w.quantidade()->maximum(), 5);
    w.quantidade()->setValue(3);
    // Four pixels in from the lower right corner lies the down arrow. It takes 3 to 2; if this
    // click offered the line's units again, the box would show 5.
    QTest::mouseClick(w.quantidade(), Qt::LeftButton, {}, QPoint(w.quantidade()->width() - 4, w.quantidade()->height() - 4));
    EXPECT_EQ(w.quantidade()->value(), 2);
}

TEST_F(LeitoresSaidaTest, EtiquetaRespeitaCodigoJaLidoEMensagens)
{
    const qint64 prod = produto();
    const qint64 seq = entrada(prod, 20, 1, QStringLiteral("LT-K"), 300);
    const QString etiqueta = QStringLiteral("R") + QString::number(seq);
    TCad_Saida &s = saidaVazia();
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    const qint64 c = cod(s);
    // Puts a kit code on the first line and a product barcode on the second, so that the two kinds
    // of earlier reading can be compared within one exit.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CODIGOBARRA = IIF(SEQUENCIA = (SELECT MIN(SEQUENCIA) FROM SAIDA2 WHERE "
                           "CODSAIDA = :C), 'KIT77', '7891234567895') WHERE CODSAIDA = :C"),
            {{QStringLiteral("C"), c}});
    // The update went past the exit's data set, so the exit is opened again to load the new codes
    // before the label is read.
    s.AbreSaida(c);
    TCodigoBarras1 t(s.CodigoBarras, *a.dados);
    t.meutipo = QStringLiteral("S");
    // A line read as part of a kit is filled; one read on its own is left as it is.
    t.Alterar(etiqueta, 1);
    // The first line is already filled, so this second reading must neither fail nor go on to the
    // line with its own barcode.
    t.Alterar(etiqueta, 1);
    const std::vector<Linha> r = linhas(c);
    EXPECT_EQ(r[0], (Linha{prod, 1, QStringLiteral("LT-K"), etiqueta}));
    EXPECT_EQ(r[1], (Linha{prod, 1, {}, QStringLiteral("7891234567895")}));

    struct Caso {
        QString leitura;
        QString mensagem;
    };
    const qint64 outro = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> :P"),
                            {{QStringLiteral("P"), prod}})
                             .toLongLong();
    // The asterisks in the texts tell the failures apart: (***) for a label with no entry line,
    // (**) for a product the exit does not have, and (*) when the product is there but its lines
    // all have their lots.
    const Caso casos[] = {
        {QStringLiteral("R999999"), QStringLiteral("Etiquta não encontrada em entradas(***)")},
        {QStringLiteral("R") + QString::number(entrada(outro, 1, 1, QStringLiteral("X"), 30)),
         QStringLiteral("Produto não encontrado na nota de saida (**)")},
        {QStringLiteral("R1'2"), QStringLiteral("'1'2' não é um número válido")},
    };
    for (const Caso &k : casos) {
        a.prompter.shown.clear();
        EXPECT_THROW(t.Alterar(k.leitura, 1), SilentAbort) << k.leitura.toStdString();
        EXPECT_EQ(a.prompter.texts(), QStringList{k.mensagem}) << k.leitura.toStdString();
    }
    // Only labels do anything, and only on the item tab.
    t.Alterar(QStringLiteral("7891234567895"), 1);
    // Outside "S" even a valid label is ignored without a message. The comparison below also
    // covers the three refused readings, since r was taken before them.
    t.meutipo = QStringLiteral("P");
    t.Alterar(etiqueta, 1);
    EXPECT_EQ(linhas(c), r);
}

// A split is one change: when the exit's rules refuse the new line of the rest, the line that
// was to keep the label's units stays as it was, and no unit of the exit is lost.
TEST_F(LeitoresSaidaTest, DivisaoRecusadaNaLinhaDoRestoNaoMudaNada)
{
    const qint64 prod = produto();
    // Marks the product as controlled, which is what LoteObrigControlado below acts on. The line
    // of 5 is still accepted, because the obligation is off when it is written.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'S' WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    const QString etiqueta = QStringLiteral("R") + QString::number(entrada(prod, 20, 1, QStringLiteral("LT-CT"), 300));
    TCad_Saida &s = saidaVazia();
    ASSERT_TRUE(gravaLinha(s, prod, 5));
    // The obligation came on after the line was issued: a new line of the product needs a lot.
    s.Itens.LoteObrigControlado = true;
    TCodigoBarras1 c(s.CodigoBarras, *a.dados);
    c.meutipo = QStringLiteral("S");
    const std::vector<Linha> antes = linhas(cod(s));
    // Taking 2 of 5 needs a new line of 3 without a lot, which the rule refuses. If the first line
    // had been saved on its own before that, the exit would be left with 2 units instead of 5.
    EXPECT_ANY_THROW(c.Alterar(etiqueta, 2));
    EXPECT_EQ(linhas(cod(s)), antes);
    EXPECT_EQ(quantidadeGravada(s), 5.0);
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    // The list in memory is checked apart from the database, since undoing the stored change would
    // not by itself bring the record on screen back to 5. Asserted first because the field read
    // below needs a record.
    ASSERT_EQ(s.Saida2.recordCount(), 1);
    EXPECT_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 5.0) << "the list shows what is stored";
}
