// Postal codes from the postal-code database, or from the main database's procedure when the
// installation has none.

#include "TDadosAmbiente.h"

#include "core/TDadosCEP.h"

#include <gtest/gtest.h>

TEST(TDadosCEP, AnswersFromThePostalCodeDatabaseWhenConfigured)
{
    AmbienteDados a(TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("cep")});
    // The main database knows the code under another street: the postal-code database wins.
    a.dbs.fatura().executeImmediate(
        QStringLiteral("UPDATE CEPLOGRADOURO SET ENDERECO = 'RUA DA BASE PRINCIPAL' WHERE CEP = '30130001'"));
    a.cria();
    const TDadosCEP cep(*a.sgbd);
    EXPECT_FALSE(cep.usaBancoPrincipal());
    const auto e = cep.Logradouro(QStringLiteral("30130001"));
    ASSERT_TRUE(e.has_value());
    EXPECT_NE(e->ENDERECO, "RUA DA BASE PRINCIPAL");
    EXPECT_EQ(e->CIDADE, "BELO HORIZONTE");
    EXPECT_EQ(e->UF, "MG");
}

TEST(TDadosCEP, WithoutAPostalCodeDatabaseTheMainOneAnswers)
{
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.dbs.fatura().executeImmediate(QStringLiteral(
        "INSERT INTO CEPLOGRADOURO (CEP, ENDERECO, BAIRRO, CIDADE, UF) "
        "VALUES ('01310100', 'AVENIDA PAULISTA', 'BELA VISTA', 'SÃO PAULO', 'SP')"));
    a.cria();
    const TDadosCEP cep(*a.sgbd);
    EXPECT_TRUE(cep.usaBancoPrincipal());
    struct Caso {
        const char *digitado;
        const char *endereco; // nullptr: no row
    };
    const Caso casos[] = {
        {"30130001", "AVENIDA AFONSO PENA"},
        {"01310100", "AVENIDA PAULISTA"}, // the leading zero survives the integer parameter
        {"01310-100", "AVENIDA PAULISTA"},
        {"99999999", nullptr},
        {"ABC", nullptr},
        {"", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        const auto e = cep.Logradouro(QString::fromUtf8(c.digitado));
        if (!c.endereco) {
            EXPECT_FALSE(e.has_value());
            continue;
        }
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->ENDERECO, QString::fromUtf8(c.endereco));
    }
    EXPECT_EQ(cep.Logradouro(QStringLiteral("01310100"))->CIDADE, "SÃO PAULO");
}
