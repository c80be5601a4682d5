// The exit ticket prints for an exit that exists and gives no page for one that does not.

#include "issuing/AmbienteSaida.h"

#include "core/TSGBD.h"
#include "issuing/TCupom.h"
#include "report/ReportDocument.h"

namespace {

class CupomSaida : public AmbienteSaida {};

TEST_F(CupomSaida, AnExitThatIsNotFoundPrintsNoTicket)
{
    const qint64 cod = criaSaida({});
    ASSERT_FALSE(HasFailure());
    TCupom cupom(a.dados->sgbd().TransZelva(), a.dados->sgbd().TransFatura(), a.dados.get());
    struct Caso {
        qint64 saida;
        bool imprime;
    };
    for (const Caso &c : {Caso{cod + 1000, false}, Caso{cod, true}, Caso{cod + 1000, false}}) {
        cupom.Abre(c.saida);
        ReportDocument doc;
        ASSERT_DB(doc = cupom.prepare());
        EXPECT_EQ(doc.pageCount() > 0, c.imprime) << c.saida;
    }
}

} // namespace
