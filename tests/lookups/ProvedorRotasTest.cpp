/*
 * Checks that a lookup kind registered with TConsultaWindow::Provedor is served by its own two
 * handlers, one that chooses a row and one that describes a key.
 */
#include "lookups/TConsultaWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(ProvedorRotas, ARegisteredKindGoesToItsOwnDialogBeforeTheGenericKinds)
{
    TConsultaWindow::Provedor provedor;
    QString pedido;
    TConsultaWindow::Provedor::Rota rota;
    // Joins the three request fields into one string, so a single comparison ("MatMed|2|DIP")
    // proves that kind, filter and start text all reach the handler.
    rota.escolhe = [&](QWidget *, const LookupRequest &r) -> std::optional<QVariant> {
        pedido = r.kind + u'|' + r.filter + u'|' + r.startText;
        return QVariant(42);
    };
    rota.descreve = [](const LookupRequest &, const QVariant &chave) -> std::optional<QVariantMap> {
        return QVariantMap{{QStringLiteral("CHAVE"), chave}};
    };
    // "MatMed" is a kind of the generic lookup too: the registered dialog wins.
    TConsultaWindow::Provedor::registraRota(QStringLiteral("MatMed"), rota);
    const auto escolhido = provedor.choose(nullptr, LookupRequest{"MatMed", "2", "DIP", {}, {}});
    const auto descrito = provedor.describe(LookupRequest{"MatMed", {}, {}, {}, {}}, 7);
    // The route is shared by every Provedor and its handler holds references to locals of this
    // test. It is removed before the ASSERTs, which leave the function on failure.
    TConsultaWindow::Provedor::removeRota(QStringLiteral("MatMed"));

    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->toInt(), 42);
    EXPECT_EQ(pedido, QStringLiteral("MatMed|2|DIP"));
    ASSERT_TRUE(descrito.has_value());
    EXPECT_EQ(descrito->value(QStringLiteral("CHAVE")).toInt(), 7);
}

} // namespace
