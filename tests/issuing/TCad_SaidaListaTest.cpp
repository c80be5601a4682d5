// The exit list tab: the type, attendance and cost-centre filters (typed values bound, so a name
// with an apostrophe is only a name), the order by a column title and the "Ok" icon.

#include "AmbienteSaida.h"

#include <QSet>

class ListaSaidaTest : public AmbienteSaida {
protected:
    QSet<qint64> numeros(TCad_Saida &s)
    {
        QSet<qint64> r;
        for (s.Listagem.Lista.first(); !s.Listagem.Lista.eof(); s.Listagem.Lista.next())
            r.insert(s.Listagem.Lista.fieldByName("CODSAIDA").asLargeInt());
        return r;
    }
};

TEST_F(ListaSaidaTest, FiltrosPorTipoAtendimentoECentroDeCusto)
{
    // Only this test's exits fall on a date far in the past.
    auto cria = [this](const QString &tipo, qint64 atendimento) {
        NovaSaida n;
        n.tipo = tipo;
        n.diasAtras = 4000;
        n.atendimento = atendimento;
        return criaSaida(n);
    };
    const qint64 t1 = cria(QStringLiteral("1"), 0);
    const qint64 t2 = cria(QStringLiteral("2"), 0);
    const qint64 t2b = cria(QStringLiteral("2"), 555);
    const qint64 t9 = cria(QStringLiteral("9"), 0);
    const QString nomeCC = le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM CCUSTO WHERE CCUSTO = 8")).toString().trimmed();

    struct Caso {
        const char *nome;
        QString tipo, atendimento, ccusto;
        QSet<qint64> esperado;
    };
    const Caso casos[] = {
        {"todos", QStringLiteral("Todos"), {}, {}, {t1, t2, t2b, t9}},
        {"2-Emprestimo", QStringLiteral("2-Emprestimo"), {}, {}, {t2, t2b}},
        {"todos consumos deixa fora o 1 e o 9", QStringLiteral("Todos Consumos"), {}, {}, {t2, t2b}},
        {"atendimento", QStringLiteral("Todos"), QStringLiteral("555"), {}, {t2b}},
        {"centro de custo pelo nome", QStringLiteral("Todos"), {}, nomeCC, {t1, t2, t2b, t9}},
        {"nome com apostrofo nao quebra a consulta", QStringLiteral("Todos"), {}, QStringLiteral("D'ÁGUA"), {}},
    };
    TCad_Saida &s = abre();
    for (const Caso &c : casos) {
        s.Listagem.Filtro = {};
        s.Listagem.Filtro.de = QDate::currentDate().addDays(-4000);
        s.Listagem.Filtro.ate = s.Listagem.Filtro.de;
        s.Listagem.Filtro.tipo = c.tipo;
        s.Listagem.Filtro.atendimento = c.atendimento;
        s.Listagem.Filtro.ccustoNome = c.ccusto;
        EXPECT_EQ(s.Listagem.AbreLista(), c.esperado.size()) << c.nome;
        EXPECT_EQ(numeros(s), c.esperado) << c.nome;
    }

    s.Listagem.Filtro = {};
    s.Listagem.Filtro.de = s.Listagem.Filtro.ate = QDate::currentDate().addDays(-4000);
    s.Listagem.OrdenaLista(QStringLiteral("TIPOSAIDA"));
    s.Listagem.Lista.last();
    EXPECT_EQ(s.Listagem.Lista.fieldByName("TIPOSAIDA").asString(), QStringLiteral("9"));
    // A column title that is no column of the list keeps the number order.
    EXPECT_EQ(s.Listagem.OrdenaLista(QStringLiteral("CODSAIDA; DELETE FROM SAIDA1")), 4);

    s.Listagem.Lista.locate(QStringLiteral("CODSAIDA"), t2);
    s.Listagem.MostraDaLista();
    EXPECT_EQ(s.SaidaMostrada(), t2);
}

TEST(ListaSaida, IconeDoImpresso)
{
    EXPECT_EQ(ListaSaidas::IconeImpresso(QStringLiteral("S")), 0);
    EXPECT_EQ(ListaSaidas::IconeImpresso(QStringLiteral("N")), 5);
    EXPECT_EQ(ListaSaidas::IconeImpresso(QString()), 5);
}
