// Printing, authorising and viewing requests on copies of the demo databases: the confirmation
// that the first print makes, the manager's signature through the real signature dialog, and
// the viewer's balances and averages.

#include "AmbienteImpressaoPedido.h"

#include "core/TSGBD.h"
#include "requests/TMostraPedido.h"
#include "shell/TSenhaPapel.h"

namespace {

// Printing is what confirms a request, and the order matters: IMPRESSO must already be S in the
// database when the print hook is called. The hook stands in for the preview and reads the table
// at that very moment, so a confirmation written after it would be caught. The second half takes
// the lines away from a request and expects neither hook call nor confirmation.
TEST_F(ImpressaoPedido, TheFirstPrintConfirmsTheRequestBeforeItIsShown)
{
    const qint64 numero = criaPedido({});
    TCad_PV &v = abre();
    ASSERT_TRUE(v.MostraPedido(numero));
    QString confirmadoAoImprimir;
    std::tuple<qint64, bool, bool> pedidoImpresso{};
    v.ImprimePedido = [&](qint64 n, bool condensado, bool direto) {
        pedidoImpresso = {n, condensado, direto};
        confirmadoAoImprimir =
            le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM PV1 WHERE NUMERO = :N"), {{QStringLiteral("N"), n}})
                .toString();
    };
    v.ActImprimirExecute();
    EXPECT_EQ(confirmadoAoImprimir, "S") << "committed before the preview";
    // Number of the request, condensed on, and not sent directly to the printer.
    EXPECT_EQ(pedidoImpresso, std::make_tuple(numero, true, false));

    // An empty request is refused and stays unconfirmed.
    const qint64 vazio = criaPedido({});
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PV2 WHERE NUMERO = :N"), {{QStringLiteral("N"), vazio}});
    ASSERT_TRUE(v.MostraPedido(vazio));
    // Cleared so that a number still at 0 proves that the hook was not called for the empty
    // request.
    pedidoImpresso = {};
    v.ActImprimirExecute();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral(
                             "Pedido sem nenhum Item de Material/Medicamento ou \rKit de Mat/Med. Impossível Imprimir")});
    EXPECT_EQ(std::get<0>(pedidoImpresso), 0);
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM PV1 WHERE NUMERO = :N"),
                   {{QStringLiteral("N"), vazio}})
                    .toString() != u"S");
}

// The steps build on one another: the request is tried unconfirmed, then printed, then signed with
// a wrong and a right password, then tried once more. Moving one changes the count of openings the
// later ones expect.
TEST_F(ImpressaoPedido, OnlyAConfirmedRequestIsAuthorisedAndOnlyOnceByTheUserWhoSigned)
{
    const qint64 numero = criaPedido({});
    TCad_PV &v = abre();
    TSenhaPapel senha(a.ctx);
    QString senhaDigitada;
    int aberturas = 0;
    v.VisualizaAutorizacao = [&](qint64) { ++aberturas; };
    // Stands where the screen asks for the signature but drives the real dialog: user 2 is picked
    // and the password typed. An empty result means that nobody signed; otherwise it is the code
    // of the user who did.
    v.AssinaturaGerente = [&](int usuario) -> std::optional<int> {
        // The screen passes the logged-in user, 1, while the signature comes from user 2, so the
        // two cannot be confused in the result.
        EXPECT_EQ(usuario, 1);
        senha.FormActivate();
        senha.DBLookupComboBox1Click(2);
        senha.setPassword(senhaDigitada);
        senha.OkClick();
        if (senha.resultado() != TSenhaPapel::Ok)
            return std::nullopt;
        return senha.UsuarioCODIGO();
    };
    // Opens the list again on each call, because the request's state changes between calls, and
    // places it on the request. Boxes are cleared just before authorising, so the texts checked
    // belong to that attempt.
    const auto autoriza = [&] {
        v.Filtro.de = QDate::currentDate().addDays(-1);
        v.Filtro.ate = QDate::currentDate();
        v.AbreLista();
        EXPECT_TRUE(v.Lista.locate(QStringLiteral("NUMERO"), numero));
        p.shown.clear();
        v.AutorizarSolicitacao();
    };
    const auto assinante = [&] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(ASS_GERENTE, 0) FROM PV1 WHERE NUMERO = :N"),
                  {{QStringLiteral("N"), numero}})
            .toInt();
    };

    autoriza();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Solicitação ainda concluída ou impressa em tela!")});
    // An unconfirmed request is turned away before the view opens.
    EXPECT_EQ(aberturas, 0);

    ASSERT_TRUE(v.MostraPedido(numero));
    v.ActImprimirExecute();
    senhaDigitada = QStringLiteral("errada");
    autoriza();
    // The view opens before the signature is asked for, so a wrong password still counts as an
    // opening.
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(assinante(), 0) << "a wrong password signs nothing";

    senhaDigitada = QStringLiteral("farmacia");
    autoriza();
    // The signer chosen in the dialog is stored, not the logged-in user.
    EXPECT_EQ(assinante(), 2);
    EXPECT_FALSE(le(a.dbs.zelva(), QStringLiteral("SELECT ASS_DT_GERENTE FROM PV1 WHERE NUMERO = :N"),
                    {{QStringLiteral("N"), numero}})
                     .isNull());
    EXPECT_TRUE(v.Lista.locate(QStringLiteral("NUMERO"), numero)) << "the list was refreshed";

    autoriza();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Solicitação de Produtos já autorizada digitalmente. Impossível modificar!")});
    // Still 2, one for the wrong password and one for the right: a signed request is refused
    // before the view opens.
    EXPECT_EQ(aberturas, 2);
}

// The averages depend on the installation's profile, whereas the balance is filled in without it.
TEST_F(ImpressaoPedido, TheViewerShowsBalancesAndTheAveragesOnlyWhereTheInstallationAsks)
{
    const qint64 numero = criaPedido({});
    TMostraPedido v(*a.dados);
    v.Numero = numero;
    v.FormActivate();
    ASSERT_EQ(v.Itens.recordCount(), 1);
    EXPECT_TRUE(v.Itens.fieldByName("MEDIA").isNull());
    EXPECT_TRUE(v.Itens.fieldByName("MEDIACONSUMO").isNull());
    EXPECT_FALSE(v.Itens.fieldByName("SALDO").isNull());

    // Written in lower case to show that the profile is matched without regard to case.
    a.dados->wPerfilEmpresa = v.PerfilMedias.toLower();
    v.FormActivate();
    // Taken as the starting value because the cost centre may already have other requests in the
    // average.
    const double antes = v.Itens.fieldByName("MEDIA").asFloat();
    const qint64 outro = criaPedido({});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PV2 SET QUANTIDADE = 40 WHERE NUMERO = :N"), {{QStringLiteral("N"), outro}});
    v.FormActivate();
    // 40 units raise the average by 20, so the total is being divided by two.
    EXPECT_DOUBLE_EQ(v.Itens.fieldByName("MEDIA").asFloat() - antes, 20)
        << "40 more units requested by the cost centre";
    EXPECT_FALSE(v.Itens.fieldByName("MEDIACONSUMO").isNull());

    v.Itens.edit();
    // A fraction, so an authorised quantity cut to a whole number would show as 1.
    v.Itens.fieldByName("AUTORIZADO").setValue(1.5);
    v.Itens.post();
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT AUTORIZADO FROM PV2 WHERE NUMERO = :N"),
                                          {{QStringLiteral("N"), numero}})),
                     1.5)
        << "committed at once";
}

} // namespace
