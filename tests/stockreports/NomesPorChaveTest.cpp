/*
 * Checks that NomesPorChave turns a set of product numbers into a hash of number to name, whatever
 * the shape of the set. One map of known names serves as the reference for four key sets, and a
 * last read adds an SQL condition.
 */
#include "LivroMovimentos.h"

#include "stockreports/NomesPorChave.h"

#include <gtest/gtest.h>

namespace {

// Products 1..n of the fixture's three plus `extras`, read by dense runs, scattered keys and
// keys with no row; each answer must hold exactly the wanted keys that exist.
TEST(NomesPorChave, DenseRunsScatteredKeysAndMissingOnes)
{
    LivroMovimentos l;
    QHash<qint64, QString> esperado;
    const int primeiro = l.amoxicilina;
    esperado.insert(l.amoxicilina, QStringLiteral("AMOXICILINA 500 MG"));
    esperado.insert(l.buscopan, QStringLiteral("BUSCOPAN COMPOSTO"));
    esperado.insert(l.dipirona, QStringLiteral("DIPIRONA GOTAS"));
    for (int i = 0; i < 40; ++i) {
        const QString nome = QStringLiteral("PRODUTO %1").arg(i);
        esperado.insert(l.produto(nome.toUtf8().constData(), 1), nome);
    }
    // Kept out of esperado and out of the key sets, so a range read that returned more than the
    // wanted keys would show it.
    const qint64 ultimo = l.produto("FORA DA LISTA", 1);
    Transaction &tr = l.ambiente.sgbd->TransZelva();
    const QString select = QStringLiteral("select numero, a_nome from produtos");

    const struct {
        const char *caso;
        QSet<qint64> chaves;
    } casos[] = {
        {"every product but the last: one range", QSet<qint64>(esperado.keyBegin(), esperado.keyEnd())},
        {"scattered", {primeiro, primeiro + 20, 999999}},
        {"a dense run with holes and keys that do not exist", [&] {
             QSet<qint64> s;
             for (qint64 k = primeiro; k < primeiro + 43; k += 2)
                 s.insert(k);
             s.insert(888888);
             return s;
         }()},
        {"none", {}},
    };
    for (const auto &c : casos) {
        QHash<qint64, QString> obtido;
        ASSERT_DB(obtido = NomesPorChave(tr, select, QStringLiteral("numero"), c.chaves));
        // Worked out from the reference map: of {primeiro, primeiro + 20, 999999} the last has no
        // entry there and drops out of the wanted answer.
        QHash<qint64, QString> quer;
        for (qint64 k : c.chaves)
            if (esperado.contains(k))
                quer.insert(k, esperado.value(k));
        EXPECT_EQ(obtido, quer) << c.caso;
        EXPECT_FALSE(obtido.contains(ultimo)) << c.caso;
    }
    const QSet<qint64> todos(esperado.keyBegin(), esperado.keyEnd());
    // The 43 keys are the same as in the first case, so the condition alone is what cuts the
    // answer down to one product.
    const auto soDipirona = NomesPorChave(tr, select, QStringLiteral("numero"), todos, QStringLiteral("tipo = 2"));
    EXPECT_EQ(soDipirona.keys(), QList<qint64>{l.dipirona}) << "the condition narrows a range read too";
}

} // namespace
