// The fee tables chosen for the health plan of the account being billed.

#include "TDadosAmbiente.h"

namespace {

const QDate Servico(2024, 5, 10);

struct CasoTabela {
    int grupo;          // FROMCONVENIO
    const char *interna;  // TabelaSinteticaINT
    const char *ambulatorio; // TabelaSinteticaAMB
    int plano;          // CODIGOPLA of the account
    int diasDeValidade; // TABTAXA_VENC minus the service date
    int cbhpm;          // TABCBHPM
    int taxa;           // TabTaxa expected
    int proc;           // TabProc expected
};

class BuscarTabela : public ::testing::TestWithParam<CasoTabela> {};

TEST_P(BuscarTabela, RateAndProcedureTables)
{
    const CasoTabela &c = GetParam();
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    Transaction tr(f);
    Query q(tr);
    q.setSql("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO, TABTAXA, TABTAXA1, TABTAXA_VENC, TABHON, TABCBHPM) "
             "VALUES (0, 'PLANO', :G, 2, 9, :V, 4, :C)");
    q.setParam("G", c.grupo);
    q.setParam("V", Servico.addDays(c.diasDeValidade));
    q.setParam("C", c.cbhpm);
    ASSERT_DB(q.exec());
    Query cps(tr);
    cps.setSql("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA) VALUES (0, 1, 1, :P)");
    cps.setParam("P", c.plano);
    ASSERT_DB(cps.exec());
    Query linha(tr);
    linha.setSql("INSERT INTO INTER3 (INTER3NO, CODIGOINT, A_DATA) VALUES (0, 1, :D)");
    linha.setParam("D", Servico);
    ASSERT_DB(linha.exec());
    tr.commit();
    ASSERT_DB(a.cria());
    a.ctx.VetorConfig << "TabelaSinteticaINT" << "TabelaSinteticaAMB";
    a.ctx.VetorConfigVal << c.interna << c.ambulatorio;

    ASSERT_DB(a.dados->Convenio().open());
    ASSERT_DB(a.dados->CPS1().open());
    Dataset &inter3 = a.dados->Inter3();
    inter3.setParam("INTER3NO", 1);
    ASSERT_DB(inter3.open());
    Query &cps2 = a.dados->CPS2();
    cps2.setSql("SELECT CAST('2024-05-10' AS DATE) AS DATA FROM RDB$DATABASE");
    ASSERT_DB(cps2.open());

    ASSERT_DB(a.dados->BuscarTabela());
    EXPECT_EQ(a.dados->TabTaxa, c.taxa);
    EXPECT_EQ(a.dados->TabProc, c.proc);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BuscarTabela,
    ::testing::Values(CasoTabela{1, "S", "", 3, 0, 0, 9, 4},   // valid through the service day itself
                      CasoTabela{1, "S", "", 3, -1, 0, 2, 4},  // expired the day before
                      CasoTabela{1, "X", "", 3, -300, 5, 9, 5}, // always, and the CBHPM table wins
                      CasoTabela{1, "S", "", 1, 10, 0, 2, 4},  // internment rule, outpatient account
                      CasoTabela{1, "", "S", 1, 3, 0, 9, 4},
                      CasoTabela{1, "", "S", 2, -3, 0, 2, 4},
                      CasoTabela{1, "", "X", 2, -3, 0, 9, 4},
                      CasoTabela{2, "X", "X", 3, 10, 0, 2, 4})); // other plan groups use the rate table

} // namespace
