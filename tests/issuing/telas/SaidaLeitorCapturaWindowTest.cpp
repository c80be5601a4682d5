// The capture dialog ("Leitor de Código de Barra", F7) on an exit of the pharmacy, whose lines
// all need a lot, read as a reader types into it: an entry line's label brings its lot into
// the line, and a refused reading leaves the dialog taking the next one.

#include "ProgramaSaida.h"

#include "core/TDados.h"
#include "issuing/EntradaDeTeste.h"
#include "documento/TLeitorMagneticoWindow.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// An entry of 20 units of `produto` into the pharmacy under `lote`, valid for a year: its
// line's SEQUENCIA, which the line's label carries.
qint64 entradaNaFarmacia(Programa &p, qint64 produto, const QString &lote)
{
    return GravaEntrada(p.dbs.zelva(), QStringLiteral("2"), produto, 20, 1, lote, 365).sequencia;
}

struct LinhaLote {
    qint64 produto;
    QString lote;
    bool operator==(const LinhaLote &) const = default;
};

std::ostream &operator<<(std::ostream &o, const LinhaLote &l)
{
    return o << l.produto << " lote '" << l.lote.toStdString() << "'";
}

std::vector<LinhaLote> linhas(Programa &p, qint64 codsaida)
{
    Transaction tr(p.dbs.zelva());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGOMM, TRIM(COALESCE(LOTE, '')) FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
    q.setParam(QStringLiteral("C"), codsaida);
    std::vector<LinhaLote> r;
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.field(0).asLargeInt(), q.field(1).asString()});
    tr.commit();
    return r;
}

TEST(SaidaLeitorCaptura, EtiquetaTrazOLoteERecusaNaoTravaOLeitor)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    // Two products of the pharmacy: one received under one lot, the other under two.
    const QList<qint64> produtos = [&] {
        QList<qint64> l;
        Transaction tr(p.dbs.zelva());
        Query q(tr);
        // The first has no lot yet; the second may have some already.
        q.setSql(QStringLiteral("SELECT FIRST 2 P.NUMERO FROM PRODUTOS P JOIN PRODSTOK PS ON PS.PRODUTO = P.NUMERO "
                                "WHERE PS.STOK = 2 AND COALESCE(P.ATIVO, 'S') <> 'N' "
                                "ORDER BY (SELECT COUNT(*) FROM LOTEVALIDADE(P.NUMERO, 2) L WHERE L.QTDE > 0), P.NUMERO"));
        for (q.open(); !q.eof(); q.next())
            l << q.field(0).asLargeInt();
        return l;
    }();
    ASSERT_EQ(produtos.size(), 2);
    const qint64 umLote = produtos.at(0), doisLotes = produtos.at(1);
    const qint64 etiqueta = entradaNaFarmacia(p, umLote, QStringLiteral("L1A2601"));
    entradaNaFarmacia(p, doisLotes, QStringLiteral("L2A2601"));
    const qint64 etiquetaB = entradaNaFarmacia(p, doisLotes, QStringLiteral("L2B2602"));

    // A new exit to a cost centre, its header saved.
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    auto *barra = w->findChild<BarraCadastro *>();
    QTest::mouseClick(barra->botao(AcoesCadastro::Incluir), Qt::LeftButton);
    digita(w, "w_CCusto", QStringLiteral("8"));
    QTest::mouseClick(barra->botao(AcoesCadastro::Salvar), Qt::LeftButton);
    const qint64 codsaida = w->logica().Saida1.fieldByName("CODSAIDA").asLargeInt();
    ASSERT_GT(codsaida, 0) << p.prompter.texts().join(u'\n').toStdString();
    p.prompter.shown.clear();

    // F7, then three readings, each typed with the reader's Enter.
    bool abriu = false, memoLivre = false;
    std::vector<LinhaLote> depoisDaEtiqueta, depoisDaRecusa, depoisDaTerceira;
    QStringList recusa;
    QTimer::singleShot(0, [&] {
        auto *captura = qobject_cast<TLeitorMagneticoWindow *>(QApplication::activeModalWidget());
        abriu = captura != nullptr;
        if (!captura)
            return;
        const auto passa = [&](const QString &leitura) {
            QTest::keyClicks(captura->memo(), leitura);
            QTest::keyClick(captura->memo(), Qt::Key_Return);
        };
        passa(QStringLiteral("2") + QString::number(etiqueta));
        espera([&] { return linhas(p, codsaida).size() == 1 || !p.prompter.shown.empty(); }, 5000);
        depoisDaEtiqueta = linhas(p, codsaida);

        // A product reading with no single lot to take: the exit's rules refuse it.
        passa(QStringLiteral("1") + QString::number(doisLotes));
        // The refusal reaches the user through the one error path, like any other.
        espera([&] { return !p.prompter.shown.empty() || !p.erros.isEmpty(); }, 5000);
        recusa = p.prompter.texts() + p.erros;
        p.erros.clear();
        depoisDaRecusa = linhas(p, codsaida);

        espera([&] { return captura->memo()->isEnabled(); }, 3000);
        memoLivre = captura->memo()->isEnabled();
        passa(QStringLiteral("2") + QString::number(etiquetaB));
        espera([&] { return linhas(p, codsaida).size() == 2; }, 5000);
        depoisDaTerceira = linhas(p, codsaida);
        QTest::keyClick(captura, Qt::Key_Escape);
    });
    QTest::keyClick(w, Qt::Key_F7);

    ASSERT_TRUE(abriu) << "F7 opens the capture dialog";
    EXPECT_EQ(depoisDaEtiqueta, (std::vector<LinhaLote>{{umLote, QStringLiteral("L1A2601")}}))
        << p.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(recusa, QStringList{QStringLiteral("Campo 'Lote' deve possuir um valor")});
    EXPECT_EQ(depoisDaRecusa.size(), 1u);
    EXPECT_TRUE(memoLivre) << "the box takes readings again after a refusal";
    EXPECT_EQ(depoisDaTerceira, (std::vector<LinhaLote>{{umLote, QStringLiteral("L1A2601")},
                                                        {doisLotes, QStringLiteral("L2B2602")}}));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

} // namespace
