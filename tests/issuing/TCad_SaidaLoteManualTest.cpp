// A stock with manual lot choice requires lot and expiry on every exit line; the product's lot
// obligations, when switched on, decide instead.

#include "AmbienteItensSaida.h"

namespace {

struct CasoManual {
    const char *nome;
    bool obrigControlado;
    bool obrigatorio;
};

class LoteManualTest : public ItensSaidaTest, public ::testing::WithParamInterface<CasoManual> {};

TEST_P(LoteManualTest, EstoqueDeLoteManualExigeLoteSalvoObrigacaoLigada)
{
    const CasoManual &c = GetParam();
    executa(QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 1"));
    const qint64 prod = produto();
    executa(QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'N', ANTIBIOTICO = 'N', CONSIGNADO = 'N' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();
    s.Ativa();
    s.LoteObrigControlado = c.obrigControlado;
    s.LoteObrigConsig = false;
    s.Saida2.append();
    s.Saida2.fieldByName(QStringLiteral("CODIGOMM")).setValue(prod);
    EXPECT_EQ(s.Saida2.fieldByName(QStringLiteral("LOTE")).required(), c.obrigatorio);
    EXPECT_EQ(s.Saida2.fieldByName(QStringLiteral("VALIDADE")).required(), c.obrigatorio);
    s.Saida2.cancel();
}

INSTANTIATE_TEST_SUITE_P(Casos, LoteManualTest,
                         ::testing::Values(CasoManual{"SemObrigacoes", false, true},
                                           CasoManual{"ObrigacaoDeControladoParaProdutoComum", true, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
