#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/JanelaConsultaWindow.h"
#include "lookups/TConsulta.h"
#include "lookups/TConsultaFin.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaForWindow.h"
#include "lookups/TConsultaMatMedWindow.h"
#include "lookups/TConsultaWindow.h"

#include "data/Query.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

// Enter pressed right after typing, before the search timer has ticked once: the lookup confirms
// the row the typed text finds, not the row that was under the cursor.

namespace {

void tecla(QWidget *w, int key, const QString &texto)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

// Types `texto` key by key into the lookup's search box; no event loop runs in between.
void digita(QLineEdit *busca, const QString &texto)
{
    for (QChar c : texto)
        tecla(busca, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : int(c.unicode()), QString(c));
}

QLineEdit *buscaDaJanelaAberta()
{
    QWidget *janela = QApplication::activeModalWidget();
    return janela ? janela->findChild<QLineEdit *>(QStringLiteral("w_Busca")) : nullptr;
}

class EnterNaBusca : public ::testing::Test {
protected:
    void SetUp() override { RegistraConsultasEstoque(); }
    void TearDown() override
    {
        TConsultaWindow::descarta();
        JanelaConsultaWindow::descartaTodas();
        TConsultaForWindow::descarta();
        TConsultaMatMedWindow::descarta();
    }

    // The key `sql` reads from the database the lookup shows.
    QVariant chave(const char *banco, const char *sql)
    {
        const QLatin1String nome(banco);
        Query q(nome == u"zelva"        ? a.sgbd().TransZelva()
                : nome == u"financeiro" ? *a.sgbd().TransFinanceiro()
                                        : a.sgbd().TransFatura());
        q.setSql(QString::fromUtf8(sql));
        return q.singleValue();
    }

    // Opens the lookup through the program's lookup interface; once it is up, `usuario` acts on its
    // search box.
    std::optional<QVariant> escolhe(const LookupRequest &pedido, std::function<void(QLineEdit *)> usuario)
    {
        QTimer::singleShot(0, qApp, [usuario = std::move(usuario)] {
            QLineEdit *busca = buscaDaJanelaAberta();
            ASSERT_TRUE(busca);
            usuario(busca);
            if (QWidget *aberta = QApplication::activeModalWidget())
                aberta->close();
        });
        return provedor.choose(nullptr, pedido);
    }

    AmbienteConsultasDedicadas a;
    TConsultaWindow::Provedor provedor;
};

struct CasoEnter {
    const char *nome;
    const char *tipo;
    const char *digitado;
    const char *banco;
    // The key of the row the text finds; none when it finds nothing.
    const char *esperado;
};

void PrintTo(const CasoEnter &caso, std::ostream *os)
{
    *os << caso.nome;
}

class EnterLogoAposDigitar : public EnterNaBusca, public ::testing::WithParamInterface<CasoEnter> {};

TEST_P(EnterLogoAposDigitar, ConfirmaALinhaQueOTextoEncontra)
{
    const CasoEnter &caso = GetParam();
    const auto escolhido = escolhe(LookupRequest{QString::fromUtf8(caso.tipo), {}, {}, {}, {}}, [&](QLineEdit *busca) {
        digita(busca, QString::fromUtf8(caso.digitado));
        tecla(busca, Qt::Key_Return, QStringLiteral("\r"));
    });
    if (!caso.esperado) {
        EXPECT_FALSE(escolhido.has_value()) << escolhido->toString().toStdString();
        return;
    }
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->toLongLong(), chave(caso.banco, caso.esperado).toLongLong());
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, EnterLogoAposDigitar,
    ::testing::Values(
        CasoEnter{"GenericaDoInicio", "MatMed", "dipi", "fatura",
                  "SELECT CODIGOMM FROM MATMED WHERE A_NOME = 'DIPIRONA SÓDICA 500 MG COMPRIMIDO'"},
        CasoEnter{"GenericaContendo", "MatMed", "%microgotas", "fatura",
                  "SELECT CODIGOMM FROM MATMED WHERE A_NOME = 'EQUIPO MICROGOTAS COM BURETA 150 ML'"},
        CasoEnter{"GenericaSemLinha", "MatMed", "%xyzw", "fatura", nullptr},
        CasoEnter{"Fornecedor", "Fornecedor", "FARMAVIDA", "zelva",
                  "SELECT FORNECEDOR FROM CADASTRO WHERE FANTASIA = 'FARMAVIDA'"},
        CasoEnter{"FornecedorSemLinha", "Fornecedor", "XYZW", "zelva", nullptr},
        CasoEnter{"Produto", "Produtos", "PARACETAMOL 7", "zelva",
                  "SELECT NUMERO FROM PRODUTOS WHERE A_NOME = 'PARACETAMOL 750 MG COMPRIMIDO'"},
        CasoEnter{"Profissional", "ConsultaMedicos", "ROB", "fatura",
                  "SELECT A_MEDICOS FROM MEDICOS WHERE A_NOME = 'ROBERTO ALMEIDA SANTOS'"},
        // The partner's contract apportionment stores the codes these two give back.
        CasoEnter{"CentroDeCusto", "DEPTO", "UTI", "financeiro",
                  "SELECT DEPTO FROM DEPARTAMENTO WHERE A_NOME = 'UTI ADULTO'"},
        CasoEnter{"Natureza", "CUSTOS", "material de limp", "financeiro",
                  "SELECT CUSTOS FROM CUSTOS WHERE CONTAS = '4.1.03'"}),
    [](const ::testing::TestParamInfo<CasoEnter> &info) { return std::string(info.param.nome); });

// Down writes the row it moved to into the box (for the natures, their classification); Enter
// right after takes that row, without searching that text again.
TEST_F(EnterNaBusca, DepoisDaSetaConfirmaALinhaDaSeta)
{
    QString daSeta;
    const auto escolhido = escolhe(LookupRequest{"CUSTOS", "Despesa", {}, {}, "CONTAS"}, [&](QLineEdit *busca) {
        auto *janela = qobject_cast<TConsultaFinWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(janela);
        digita(busca, QStringLiteral("medicamentos"));
        for (int i = 0; i <= TConsultaFin::TicksAteBuscar; ++i)
            janela->consulta().Timer1Timer();
        ASSERT_EQ(janela->consulta().grade()->fieldByName("CONTAS").asString(), QStringLiteral("4.1"));
        tecla(busca, Qt::Key_Down, {});
        daSeta = busca->text();
        tecla(busca, Qt::Key_Return, QStringLiteral("\r"));
    });
    EXPECT_EQ(daSeta, QStringLiteral("4.1.01"));
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->toString(), QStringLiteral("4.1.01"));
}

} // namespace
