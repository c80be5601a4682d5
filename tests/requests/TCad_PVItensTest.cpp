// The rules of request lines: the product check and its messages, the insurer restrictions,
// the negative-balance policy, the quantity limits, the room before saving, the nursing
// technician rule, kits, kit expansion and the stock top-up.

#include "AmbientePedido.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "support/OutraEstacaoNoBanco.h"

#include <functional>

namespace {

// Tail shared by the product-check messages that send the user to the stock sector. Lines inside a
// message are parted by \r, so expected texts must use it too.
const QString duvidas = QStringLiteral("\rDúvidas, entre em contato com o setor\rdo Estoque");

} // namespace

// Fixture for the request-line tests. A test makes products with produto, opens a request with
// pedido, puts a product on a line with poeProduto, then compares the prompter's texts and counts
// stored rows with linhas. Setting a field or posting can end in SilentAbort, which is how a
// refusal reaches the test.
class TCad_PVItensTest : public AmbientePedido {
protected:
    // A fresh product of this fixture, with a row in stock 1 holding `saldo`.
    qint64 produto(const QString &nome, double saldo = 10, int classe = 0)
    {
        // The key goes in as 0 and the real number is read back with RETURNING, so tests must use
        // the returned value. A classe of 0 stores TIPO as NULL, meaning a product without a
        // class.
        const qint64 p = le(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO, PODESOLICITAR) "
                            "VALUES (0, :NOME, 'S', (SELECT MIN(UNIDADE) FROM MEDIDAS), :TIPO, 'S') RETURNING NUMERO",
                            {{"NOME", nome}, {"TIPO", classe == 0 ? QVariant() : QVariant(classe)}})
                             .toLongLong();
        // The columns for movement and for the maximums are left out here; a test that depends on
        // one sets it with its own UPDATE afterwards.
        executa(a.dbs.zelva(), "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR) VALUES (0, :P, 1, 'S', :S)",
                {{"P", p}, {"S", saldo}});
        return p;
    }

    // A request of this user on stock 1 shown on the screen, ready to take lines.
    TCad_PV &pedido(const NovoPedido &n = {}, const QString &tipo = QStringLiteral("1"))
    {
        TCad_PV &p = abre();
        const qint64 numero = criaPedido(n);
        // The type is written before MostraPedido because the screen takes it from the stored row;
        // changed later, the screen would still hold the old type.
        executa(a.dbs.zelva(), "UPDATE PV1 SET TIPOSOLPROD = :T WHERE NUMERO = :N", {{"T", tipo}, {"N", numero}});
        EXPECT_TRUE(p.MostraPedido(numero));
        // Drops whatever was said while opening, so that a test can compare the full list of texts
        // with just what its own action caused.
        a.prompter.shown.clear();
        return p;
    }

    // Gives the new line `produto`; true when accepted. The line stays open.
    bool poeProduto(TCad_PV &p, qint64 produto)
    {
        // A line that is already open is reused rather than appended again. A caller that wants a
        // fresh line must cancel or post the previous one first.
        if (!p.PV2.isEditing())
            p.PV2.append();
        try {
            // The assignment itself runs the product check, so no post is needed to see the
            // verdict. Just SilentAbort is read as a refusal; another exception passes through and
            // fails the test.
            p.PV2.fieldByName("CODIGO").setValue(produto);
            return true;
        } catch (const SilentAbort &) {
            return false;
        }
    }

    int linhas(qint64 numero, const QString &extra = {})
    {
        // The extra text is pasted behind the WHERE clause, so it has to begin with AND. Without
        // it the count includes the line a request made by criaPedido already has.
        return conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PV2 WHERE NUMERO = :N " + extra, {{"N", numero}});
    }
};

// One product goes through a table of states. Each case resets the product, applies its two SET
// fragments, opens a new request and compares both the verdict and the exact list of messages.
TEST_F(TCad_PVItensTest, ProductCheckRefusesInItsOrderWithItsMessages)
{
    const qint64 p = produto("GAZE ESTERIL");
    const qint64 ambulatorio = atendimento(1);
    const qint64 emergencia = atendimento(2);
    struct Caso {
        const char *nome;
        const char *produtos;  // SET of PRODUTOS
        const char *prodstok;  // SET of the stock-1 row
        qint64 atendimento;
        const char *tipo;
        QString mensagem;     // empty: accepted silently
        bool aceito;
    };
    const QString movimento = "Não é permitida movimentação deste produtos\rGAZE ESTERIL\rpara o estoque 1";
    // The two rows that differ just in MOVIMENTO fix the order of the checks: with 'N' the
    // movement message wins, with 'S' the deactivated one appears. Type "4" lets the blocked
    // movement through. The interval row is a warning, since the product is accepted although a
    // message is shown.
    const Caso casos[] = {
        {"movement", "ATIVO = 'S'", "MOVIMENTO = 'N'", 0, "1", movimento, false},
        {"movement on a transfer", "ATIVO = 'S'", "MOVIMENTO = 'N'", 0, "4", {}, true},
        {"empty ATIVO", "ATIVO = ''", "MOVIMENTO = 'N'", 0, "1", movimento, false},
        {"empty ATIVO", "ATIVO = ''", "MOVIMENTO = 'S'", 0, "1", "Produto encontra-se desativado." + duvidas, false},
        {"stock row off", "ATIVO = 'S'", "ATIVO = 'N'", 0, "1", "Produto encontra-se desativado.\rPara o Estoque 1",
         false},
        {"blocked", "PODESOLICITAR = 'N'", "ATIVO = 'S'", 0, "1", "Produto Bloqueado para ser Solicitado." + duvidas,
         false},
        {"not for patients", "PODEPACIENTE = 'N'", "ATIVO = 'S'", ambulatorio, "1",
         "Produto não pode ser solicitado para Paciente" + duvidas, false},
        {"not for patients, none", "PODEPACIENTE = 'N'", "ATIVO = 'S'", 0, "1", {}, true},
        {"patients only, none", "PODEPACIENTE = 'P'", "ATIVO = 'S'", 0, "1",
         "Produto só pode ser dispensado para Paciente" + duvidas, false},
        {"patients only", "PODEPACIENTE = 'P'", "ATIVO = 'S'", ambulatorio, "1", {}, true},
        {"emergency", "EMERGENCIA = 'N'", "ATIVO = 'S'", emergencia, "1",
         "Atenção!\rGAZE ESTERIL\rEsse Item Não Pode ser dispensado para o Setor de Emergência\rImcompátivel com "
         "tipo de Atendimento",
         false},
        {"interval", "TEMPO = 7", "ATIVO = 'S'", ambulatorio, "1",
         "Atenção esse produto só pode ser dispensados a cada 7 dias", true},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // The cases share one product, so its flags go back to neutral first; otherwise the block
        // set by one case would decide the verdict of the next.
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'S', PODESOLICITAR = 'S', PODEPACIENTE = NULL, "
                         "EMERGENCIA = NULL, TEMPO = 0 WHERE NUMERO = :P",
                {{"P", p}});
        executa(a.dbs.zelva(), "UPDATE PRODSTOK SET ATIVO = 'S', MOVIMENTO = 'S' WHERE PRODUTO = :P", {{"P", p}});
        // Column and value come as SQL text from the table above, so they are pasted in and not
        // bound. This must run after the reset, which would wipe them out.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET %1 WHERE NUMERO = :P").arg(QLatin1String(k.produtos)),
                {{"P", p}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET %1 WHERE PRODUTO = :P").arg(QLatin1String(k.prodstok)),
                {{"P", p}});
        NovoPedido n;
        // Zero stands for a request without a patient. That is what separates the "none" rows from
        // their partners: PODEPACIENTE 'N' passes without a patient and 'P' is refused.
        n.atendimento = k.atendimento;
        TCad_PV &pv = pedido(n, QLatin1String(k.tipo));
        EXPECT_EQ(poeProduto(pv, p), k.aceito);
        // Comparing the whole list also proves that the check stops at its first refusal, as a
        // second message would make the lists differ.
        EXPECT_EQ(a.prompter.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        if (k.aceito) {
            // Accepting a product also fills the name and the unit of measure on the line, before
            // it is saved.
            EXPECT_EQ(pv.PV2.fieldByName("A_NOME").asString(), "GAZE ESTERIL");
            EXPECT_FALSE(pv.PV2.fieldByName("NOMEMEDIDA").asString().isEmpty());
        } else {
            EXPECT_TRUE(pv.PV2.fieldByName("CODIGO").isNull()) << "the refused value is not kept";
        }
        // Closes the line in both outcomes, so the case leaves no unsaved line behind on the
        // screen.
        pv.PV2.cancel();
    }
    TCad_PV &pv = pedido();
    // Relies on no product having this number; the refusal comes from the lookup, before a flag
    // could matter.
    EXPECT_FALSE(poeProduto(pv, 987654));
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto não Cadastrado!"});
}

// Another workstation prints, authorises, dispenses or deletes a request after this screen read
// it, and this screen acts on its old copy: each line add, change and delete is judged on the
// request as stored then, in the request's words, with nothing written.
TEST_F(TCad_PVItensTest, LinesOfAnOldCopyAreJudgedOnTheStoredRequest)
{
    using Passo = std::function<void(TCad_PV &)>;
    // An action is cut in two so that the other station's change falls between the user's first
    // step and the moment of saving.
    struct Acao {
        const char *nome;
        Passo comeca; // before B's change
        Passo termina; // after it
    };
    const qint64 prod = produto(QStringLiteral("GAZE"));
    const Acao nova{"linha nova",
                    [this, prod](TCad_PV &p) {
                        // A failed ASSERT inside a lambda leaves just the lambda, not the test, so
                        // the loop would still go on with the other station's change and the
                        // second half.
                        ASSERT_TRUE(poeProduto(p, prod));
                        p.PV2.fieldByName("QUANTIDADE").setValue(1);
                    },
                    [](TCad_PV &p) { p.PV2.post(); }};
    // Edits the line that is current once the request is shown, so it depends on the request
    // coming with a line of its own.
    const Acao alterada{"linha alterada",
                        [](TCad_PV &p) {
                            p.PV2.edit();
                            p.PV2.fieldByName("QUANTIDADE").setValue(3);
                        },
                        [](TCad_PV &p) { p.PV2.post(); }};
    // Deleting is a single step, so there is nothing to do before the other station's change.
    const Acao excluida{"linha excluída", [](TCad_PV &) {}, [](TCad_PV &p) { p.PV2.remove(); }};
    auto muda = [](const char *sql) { return QStringList{QString::fromUtf8(sql)}; };
    const QStringList imprime = muda("UPDATE PV1 SET IMPRESSO = 'S' WHERE NUMERO = %1");
    const QStringList autoriza = muda("UPDATE PV1 SET ASS_GERENTE = 5 WHERE NUMERO = %1");
    const QStringList dispensa = muda("UPDATE PV1 SET NOTASAIDA = 77 WHERE NUMERO = %1");
    // The lines go before their header, so that no line stands without its request in between.
    const QStringList exclui{QStringLiteral("DELETE FROM PV2 WHERE NUMERO = %1"), QStringLiteral("DELETE FROM PV1 WHERE NUMERO = %1")};
    const QString travada = QStringLiteral("Não é possivel fazer edição com a solicitação travada.");
    // The 77 is the NOTASAIDA written by the dispensa statement; the two must change together.
    const QString dispensado =
        QStringLiteral("Pedido já Dispensado conf. nota de Saida do Estoque\rnúmero: 77 . Não pode ser Alterado/Excluido");
    const QString apagado = QStringLiteral("Pedido nº %1 foi excluído em outra estação.\rImpossível alterar.");
    struct Caso {
        const char *mudanca;
        QStringList sql; // "%1": the request
        Acao acao;
        QString texto; // "%1": the request
    };
    const std::vector<Caso> casos{
        {"impresso", imprime, nova, travada},
        {"impresso", imprime, alterada, travada},
        {"autorizado", autoriza, nova,
         QStringLiteral("Pedido já Autorizado, não é permitido Alterar. Se necessário realizar outro pedido")},
        {"dispensado", dispensa, nova, dispensado},
        {"dispensado", dispensa, alterada, dispensado},
        {"dispensado", dispensa, excluida, dispensado},
        {"excluído", exclui, nova, apagado},
        {"excluído", exclui, alterada, apagado},
        {"excluído", exclui, excluida, apagado},
    };
    // Describes the stored header and lines to be held against the database. ORDER BY 1, 2 gives
    // the lines a fixed order, which SQL does not promise otherwise, so a mere change of row order
    // cannot look like a write.
    auto retrato = [this](qint64 numero) {
        return Retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM PV1 WHERE NUMERO = %1").arg(numero)},
                       {&a.dbs.zelva(), QStringLiteral("SELECT * FROM PV2 WHERE NUMERO = %1 ORDER BY 1, 2").arg(numero)}};
    };
    for (const Caso &c : casos) {
        const std::string nome = std::string(c.mudanca) + " / " + c.acao.nome;
        // Each case needs its own request, because the other station's change locks or deletes it
        // for good.
        TCad_PV &p = pedido();
        const qint64 numero = p.PV1.fieldByName("NUMERO").asLargeInt();
        c.acao.comeca(p);
        // Comes after comeca on purpose: the screen has read the request and may hold an open
        // line, so its copy is out of date from here on.
        OutraEstacaoNoBanco b(a.dbs);
        // replaceInStrings changes the list in place, so it works on a copy; the case is const and
        // keeps its "%1".
        b.executa(QStringLiteral("zelva"), QStringList(c.sql).replaceInStrings(QStringLiteral("%1"), QString::number(numero)));
        // Only the text for a deleted request carries the number. Calling arg on a text without a
        // place marker would make Qt print a warning, hence the test for "%1". Since retrato is
        // built after the other station's change, that change belongs to the expected state.
        EXPECT_TRUE(Recusada(a.prompter, [&] { c.acao.termina(p); },
                             c.texto.contains(u"%1") ? c.texto.arg(numero) : c.texto, retrato(numero)))
            << nome;
    }
}

// The kind of attendance picks the column that counts: 1 reads AMBUL, 2 EMERG and 3 INTER. Each
// case stores one restriction row and puts the product on a request of that kind.
TEST_F(TCad_PVItensTest, InsurerRestrictionsFollowTheAttendanceKind)
{
    const qint64 p = produto("SORO FISIOLOGICO");
    const QVariant convenio = le(a.dbs.fatura(), "SELECT MIN(CONVENIO) FROM CONVENIO");
    const QString naoCobrar = "Item de Mat/Med. não deve ser cobrado para o Convênio!\rsem cobertura";
    const QString restricao = "Item de Mat/Med. com restrição para o Convênio!\rsem cobertura";
    struct Caso {
        int plano;
        const char *coluna, *valor;
        bool aceito;
        QString mensagem;
    };
    // 'N' refuses in the three columns and 'M' accepts with the restriction text. 'S' is silent
    // for INTER, yet for AMBUL it accepts and still shows the not-to-be-charged text. An unknown
    // value such as 'X' behaves for INTER like that 'S' for AMBUL: told, but accepted.
    const Caso casos[] = {
        {1, "AMBUL", "N", false, naoCobrar}, {1, "AMBUL", "S", true, naoCobrar}, {1, "AMBUL", "M", true, restricao},
        {2, "EMERG", "N", false, naoCobrar}, {3, "INTER", "S", true, {}},         {3, "INTER", "N", false, naoCobrar},
        {3, "INTER", "M", true, restricao},  {3, "INTER", "X", true, naoCobrar},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2=%3").arg(k.plano).arg(k.coluna, k.valor).toStdString());
        // Emptied for every case, so the single row inserted next is the one restriction that can
        // apply.
        executa(a.dbs.fatura(), "DELETE FROM MATMEDCONVREST", {});
        // A column name cannot be a bound parameter, so it is pasted in; the value itself is
        // bound.
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, %1, OBSERVACAO) "
                               "VALUES (0, :P, :C, :V, 'sem cobertura')")
                    .arg(QLatin1String(k.coluna)),
                {{"P", p}, {"C", convenio}, {"V", QString::fromLatin1(k.valor)}});
        const qint64 at = atendimento(k.plano);
        // The attendance must have the same insurer as the restriction row, or the rule would find
        // nothing to apply. It is set before the request is opened.
        executa(a.dbs.fatura(), "UPDATE CPS1 SET CONVENIO = :C WHERE CODIGOCPS = :A", {{"C", convenio}, {"A", at}});
        NovoPedido n;
        n.atendimento = at;
        // Kind 3 is the one whose request is also given a treatment.
        if (k.plano == 3)
            n.tratamento = tratamento(at, QStringLiteral("CLINICO"));
        TCad_PV &pv = pedido(n);
        EXPECT_EQ(poeProduto(pv, p), k.aceito);
        EXPECT_EQ(a.prompter.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        pv.PV2.cancel();
    }
}

TEST_F(TCad_PVItensTest, NegativeBalancePolicyRefusesWarnsOrSaysNothing)
{
    // Half a unit is less than the 1 a new line starts with: 0.5 - 1 = -0.5. Choosing the product
    // is therefore enough to raise the question, before a quantity is typed.
    const qint64 p = produto("ALCOOL 70", 0.5);
    const QString item = "O item " + QString::number(p) + " - ALCOOL 70";
    struct Caso {
        const char *politica;
        bool aceito;
        QString mensagem;
    };
    const Caso casos[] = {
        {"S", false,
         item + "\rnão pode ser solicitado ao estoque, pois deixará\ro saldo negativo.\rO sistema no momento está "
                "configurado para não\rpermitir deixar os saldos do estoque negativos.\rParametro = SaldoNegPedido"},
        {"A", true, item + "\rnão deve ser solicitado ao estoque, pois deixará o saldo negativo.\rIsto somente é uma Aviso."},
        {"N", true, {}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.politica);
        parametroEmpresa("SaldoNegPedido", QLatin1String(k.politica));
        TCad_PV &pv = pedido();
        EXPECT_EQ(poeProduto(pv, p), k.aceito);
        EXPECT_EQ(a.prompter.texts(), k.mensagem.isEmpty() ? QStringList() : QStringList{k.mensagem});
        // A refused product leaves the name empty as well, while a mere warning lets it be filled
        // in.
        EXPECT_EQ(pv.PV2.fieldByName("A_NOME").isNull(), !k.aceito);
        pv.PV2.cancel();
    }
    // A product the stock has no row for counts as nothing there.
    parametroEmpresa("SaldoNegPedido", "S");
    executa(a.dbs.zelva(), "DELETE FROM PRODSTOK WHERE PRODUTO = :P", {{"P", p}});
    TCad_PV &pv = pedido();
    // The loop ended on policy "N", which says nothing, so "S" had to be set again for the refusal
    // to show.
    EXPECT_FALSE(poeProduto(pv, p));
}

TEST_F(TCad_PVItensTest, QuantityMustBePositiveAndWithinTheRequestMaximumUnlessOnlyWarned)
{
    // The balance of 100 is far above the quantities tried, which keeps the negative-balance rule
    // out of the way and leaves the maximum of 10 as the limit under test.
    const qint64 p = produto("LUVA", 100);
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET QTDSOLMAX = 10 WHERE PRODUTO = :P", {{"P", p}});
    const QString acima = "Quantidade solicitada do produto maior que a quantidade liberada.\rSaldo Máximo do produto "
                          "para este estoque = 10";
    struct Caso {
        const char *trava;
        double quantidade;
        bool aceito;
        QStringList mensagens;
    };
    // The lower bound lies between 0.0005, refused, and 0.001, accepted. The maximum is inclusive:
    // 10 passes in silence and 11 does not. With TravaSaldoMaximo "S" the same message is shown
    // for 11 but the quantity is kept.
    const Caso casos[] = {
        {"N", 0.0005, false, {"Valores validos > 0"}},
        {"N", 0.001, true, {}},
        {"N", 10, true, {}},
        {"N", 11, false, {acima}},
        {"S", 11, true, {acima}},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(k.trava)).arg(k.quantidade).toStdString());
        parametroEmpresa("TravaSaldoMaximo", QLatin1String(k.trava));
        TCad_PV &pv = pedido();
        ASSERT_TRUE(poeProduto(pv, p));
        bool aceito = true;
        try {
            pv.PV2.fieldByName("QUANTIDADE").setValue(k.quantidade);
        } catch (const SilentAbort &) {
            aceito = false;
        }
        EXPECT_EQ(aceito, k.aceito);
        EXPECT_EQ(a.prompter.texts(), k.mensagens);
        // After a refusal the field falls back to the 1 that the new line started with, not to
        // empty or zero.
        EXPECT_DOUBLE_EQ(pv.PV2.fieldByName("QUANTIDADE").asFloat(), k.aceito ? k.quantidade : 1.0);
        pv.PV2.cancel();
    }
}

TEST_F(TCad_PVItensTest, TransferRequestKeepsWithinTheCostCentresMaximumBalance)
{
    parametroEmpresa("LiberaSaldoMaxporEst", "S");
    const qint64 p = produto("SERINGA 10ML", 30);
    // Stock 2 belongs to cost centre 8 and holds 30 of a maximum of 50.
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CCUSTO = 8 WHERE ESTOQUE = 2", {});
    executa(a.dbs.zelva(), "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, MAXSALDO) "
                     "VALUES (0, :P, 2, 'S', 30, 50)",
            {{"P", p}});
    // Type "4" makes this a transfer, the kind for which the balance columns are expected to be
    // visible.
    TCad_PV &pv = pedido({}, "4");
    EXPECT_TRUE(pv.ColunasSaldoVisiveis());
    ASSERT_TRUE(poeProduto(pv, p));
    // Stock 2 can still take 50 - 30 = 20, so 25 is refused as soon as it is typed. The line stays
    // open, which lets the same field take 20 afterwards.
    EXPECT_THROW(pv.PV2.fieldByName("QUANTIDADE").setValue(25), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{"Quantidade Solicitada está maior que a permitida.\rSolicitado: 25 Permitida: 20"});
    pv.PV2.fieldByName("QUANTIDADE").setValue(20);
    ASSERT_DB(pv.PV2.post());
    // Looks the line up again so the values below do not depend on where the cursor stands after
    // the post.
    pv.PV2.locate("CODIGO", p);
    // What may be asked is derived from the two values checked next: 50 - 30 = 20.
    EXPECT_DOUBLE_EQ(pv.PV2.fieldByName("SALDOLIBERADO").asFloat(), 20);
    EXPECT_DOUBLE_EQ(pv.PV2.fieldByName("SALDOPRODSTOK").asFloat(), 30);
    EXPECT_DOUBLE_EQ(pv.PV2.fieldByName("SALDOMAX").asFloat(), 50);
    EXPECT_EQ(pv.ChecaQuantSaldoMax(8, p, "N", Decimal(35)), Decimal(20)) << "aviso N gives what is allowed";
    EXPECT_EQ(pv.ChecaQuantSaldoMax(9, p, "N", Decimal(35)), Decimal(35)) << "a cost centre without stock has no limit";
}

// The cost centre's maximum balance against what a request asks, in whole units and in tenths:
// with aviso "N" the quantity allowed comes back, with "S" an excess is refused and told.
TEST_F(TCad_PVItensTest, CostCentresMaximumBalanceCases)
{
    // Values are parsed from text because tenths have no exact double. The result is dereferenced
    // unchecked, so every text in the table must be a valid number.
    const auto dec = [](const char *texto) { return *Decimal::parse(QString::fromLatin1(texto)); };
    struct Caso {
        const char *nome;
        const char *maximo, *saldo, *pedido;
        const char *permitida; // what aviso "N" gives back
        const char *aviso;     // "Solicitado: … Permitida: …" with aviso "S", or none
    };
    // The room is the maximum less the balance, and the request is cut to it: 100 - 90 = 10, so 15
    // becomes 10. A balance equal to the maximum leaves 0, but one above it lets the request
    // through whole, as a maximum of 0 does. In doubles 0.3 - 0.2 falls just short of 0.1 and
    // would cut a request that fits exactly.
    const Caso casos[] = {
        {"fits", "100", "90", "5", "5", nullptr},
        {"fills the room", "100", "90", "10", "10", nullptr},
        {"cut to the room", "100", "90", "15", "10", "Solicitado: 15 Permitida: 10"},
        {"stock at its maximum", "100", "100", "1", "0", "Solicitado: 1 Permitida: 0"},
        {"stock above its maximum", "100", "120", "15", "15", nullptr},
        {"no maximum", "0", "90", "15", "15", nullptr},
        {"nothing asked", "100", "90", "0", "0", nullptr},
        {"tenths that fit exactly", "0.3", "0.2", "0.1", "0.1", nullptr},
        {"tenths cut", "0.3", "0.2", "0.15", "0.1", "Solicitado: 0.15 Permitida: 0.1"},
    };
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CCUSTO = 8 WHERE ESTOQUE = 2", {});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A product per case keeps each balance and maximum apart from those of earlier cases.
        const qint64 p = produto(QStringLiteral("LUVA ") + QLatin1String(c.nome));
        // fromValue hands the Decimal over as it is, so the tenths do not pass through a double on
        // their way to the database.
        executa(a.dbs.zelva(), "INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, MAXSALDO) "
                         "VALUES (0, :P, 2, 'S', :S, :M)",
                {{"P", p}, {"S", QVariant::fromValue(dec(c.saldo))}, {"M", QVariant::fromValue(dec(c.maximo))}});
        TCad_PV &pv = pedido({}, "4");
        EXPECT_EQ(pv.ChecaQuantSaldoMax(8, p, "N", dec(c.pedido)), dec(c.permitida));
        // Aviso "N" is silent even when it cuts the quantity; the caller learns of it just from
        // the value returned.
        EXPECT_TRUE(a.prompter.shown.empty());
        if (c.aviso) {
            EXPECT_THROW(pv.ChecaQuantSaldoMax(8, p, "S", dec(c.pedido)), SilentAbort);
            EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Quantidade Solicitada está maior que a permitida.\r")
                                                      + QString::fromUtf8(c.aviso)});
        } else {
            // Without an excess, aviso "S" returns the quantity asked unchanged.
            EXPECT_EQ(pv.ChecaQuantSaldoMax(8, p, "S", dec(c.pedido)), dec(c.pedido));
            EXPECT_TRUE(a.prompter.shown.empty());
        }
    }
}

TEST_F(TCad_PVItensTest, RoomBeforeSavingCountsAnEditedLineOnce)
{
    parametroEmpresa("LiberaSaldoMaxporEst", "S");
    const qint64 p = produto("ATADURA", 30);
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET MAXSALDO = 50 WHERE PRODUTO = :P", {{"P", p}});
    // Stock 1, where the request is made, is tied to the cost centre here, so that its own balance
    // of 30 and maximum of 50 give the room of 20.
    executa(a.dbs.zelva(), "UPDATE ESTOQUE SET CCUSTO = 8 WHERE ESTOQUE = 1", {});
    TCad_PV &pv = pedido();
    const qint64 numero = pv.PedidoMostrado();
    ASSERT_DB(pv.IncluiItem(p, 15));
    a.prompter.shown.clear();
    // 15 stored, 18 asked: the room of 20 holds the new quantity, not both.
    pv.PV2.locate("CODIGO", p);
    // Adding the stored 15 to the new 18 would give 33 and a refusal; the save succeeds because
    // the line's old quantity is left out.
    pv.PV2.edit();
    pv.PV2.fieldByName("QUANTIDADE").setValue(18);
    ASSERT_DB(pv.PV2.post());
    EXPECT_EQ(linhas(numero, "AND QUANTIDADE = 18"), 1);
    pv.PV2.edit();
    // 21 is one more than the room. The field accepts it and the post refuses, as this limit is
    // judged when the line is saved.
    pv.PV2.fieldByName("QUANTIDADE").setValue(21);
    EXPECT_THROW(pv.PV2.post(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"A quantidade solicitada + o saldo do estoque é maior que o limite máximo "
                                              "de saldo. Favor checar na tela de cad. produtos."});
    pv.PV2.cancel();
    // The refused edit has not touched the stored row, which still holds the 18 saved before.
    EXPECT_EQ(linhas(numero, "AND QUANTIDADE = 18"), 1);
}

TEST_F(TCad_PVItensTest, NursingTechnicianMayNotRequestMedicationWhereTheInstallationSaysSo)
{
    const int classe =
        le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'MEDICAMENTO', 'S') RETURNING CLASSE").toInt();
    const qint64 remedio = produto("DIPIRONA", 10, classe);
    const qint64 material = produto("ESPARADRAPO", 10);
    // The spaces around the function name are deliberate: the rule has to recognise it in spite of
    // them.
    executa(a.dbs.fatura(), "UPDATE USUARIOS SET FUNCAO = ' TEC DE ENFERMAGEM ' WHERE CODIGO = 1", {});
    executa(a.dbs.fatura(), "UPDATE EMPRESAS SET CNPJ = '12.345.678/0001-90'", {});
    // The companies were loaded before the UPDATE, so the dataset is closed and opened again to
    // pick up the new CNPJ.
    a.dados->Empresas().close();
    a.dados->Empresas().open();
    const QString recusada = "Você não está autorizado(a) a solicitar medicação. Por favor, solicite a um "
                             "enfermeiro(a). Para informações informe ao administrador do sistema!";
    for (bool instalacao : {false, true}) {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("config-tec.ini"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The company is the second entry and follows a space, so the rule must split the list at
        // the comma and trim each part. Without the key nobody is restricted, even a technician.
        f.write(instalacao ? "[main]\ncnpjtecnicosemmedicacao=11.111.111/0001-11, 12.345.678/0001-90\n" : "[main]\n");
        f.close();
        // The file is closed first so that its contents are on disk when IniFile is given the
        // path.
        a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
        TCad_PV &pv = pedido();
        const qint64 numero = pv.PedidoMostrado();
        if (instalacao) {
            EXPECT_THROW(pv.IncluiItem(remedio, 1), SilentAbort);
            EXPECT_EQ(a.prompter.texts(), QStringList{recusada});
            // The refused line is still open; it has to be dropped before the next item is added.
            pv.PV2.cancel();
        } else {
            ASSERT_DB(pv.IncluiItem(remedio, 1));
        }
        ASSERT_DB(pv.IncluiItem(material, 1));
        // One line came with the request and the material is accepted both times, giving 2. The
        // medication makes it 3 when the installation sets no restriction.
        EXPECT_EQ(linhas(numero), instalacao ? 2 : 3) << "the request came with one line";
    }
}

TEST_F(TCad_PVItensTest, KitLineNamesAnActiveKitOfTheMainDatabase)
{
    const qint64 ativo = le(a.dbs.fatura(), "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, "
                                      "'KIT CURATIVO GRANDE COM GAZE E ATADURA', 'S') RETURNING PACOTE")
                             .toLongLong();
    const qint64 inativo =
        le(a.dbs.fatura(), "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'KIT VELHO', 'N') RETURNING PACOTE")
            .toLongLong();
    TCad_PV &pv = pedido();
    pv.PV3.append();
    Field &kit = pv.PV3.fieldByName("KIT");
    // Both refusals leave the new kit line open, so the same field can be tried again without
    // another append.
    EXPECT_THROW(kit.setValue(987654), SilentAbort);
    EXPECT_THROW(kit.setValue(inativo), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), (QStringList{"Kit não Cadastrado!", "Kit Inativo!"}));
    kit.setValue(ativo);
    // The name is cut to 30 characters: "KIT CURATIVO GRANDE COM GAZE E" is exactly that long, and
    // " ATADURA" is lost.
    EXPECT_EQ(pv.PV3.fieldByName("NOMEKIT").asString(), "KIT CURATIVO GRANDE COM GAZE E");
    ASSERT_DB(pv.PV3.post());
}

TEST_F(TCad_PVItensTest, KitExpansionRepeatsTheKitAndStopsAtTheFirstRefusedLine)
{
    // The valid range is 1 to 255, both ends included. Each of these three values also shows a
    // message, which the count below relies on.
    for (int n : {0, 256, -1})
        EXPECT_FALSE(TCad_PV::KitQuantidadeValida(n)) << n;
    EXPECT_EQ(a.prompter.texts().size(), 3);
    EXPECT_TRUE(TCad_PV::KitQuantidadeValida(255));
    EXPECT_TRUE(TCad_PV::KitQuantidadeValida(1));

    const qint64 gaze = produto("GAZE");
    const qint64 luva = produto("LUVA");
    const int kit = le(a.dbs.fatura(), "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'CURATIVO', 'S') RETURNING PACOTE")
                        .toInt();
    for (const auto &[item, qtd] : {std::pair{gaze, 2}, std::pair{luva, 1}})
        executa(a.dbs.fatura(), "INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE) VALUES (0, :K, :P, :Q)",
                {{"K", kit}, {"P", item}, {"Q", qtd}});
    TCad_PV &pv = pedido();
    const qint64 numero = pv.PedidoMostrado();
    // Three kits give three separate lines of 2 for the first item, not one line of 6: the kit's
    // item list is run through once per kit.
    ASSERT_DB(pv.IncluiItensKit(kit, 3));
    EXPECT_EQ(linhas(numero, "AND CODIGO = " + QString::number(gaze) + " AND QUANTIDADE = 2"), 3);
    EXPECT_EQ(linhas(numero, "AND CODIGO = " + QString::number(luva) + " AND QUANTIDADE = 1"), 3);
    // An invalid number of kits ends the call without an exception, unlike a refused product.
    ASSERT_DB(pv.IncluiItensKit(kit, 256));
    // One line came with the request, and 3 rounds of 2 items add 6.
    EXPECT_EQ(linhas(numero), 7) << "256 adds nothing";

    // The second item is blocked: one round's first line goes in, then the expansion ends.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET PODESOLICITAR = 'N' WHERE NUMERO = :P", {{"P", luva}});
    a.prompter.shown.clear();
    EXPECT_THROW(pv.IncluiItensKit(kit, 2), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Produto Bloqueado para ser Solicitado." + duvidas});
    EXPECT_TRUE(pv.PV2.isEditing()) << "the refused line is left open";
    pv.PV2.cancel();
    // The 7 lines from before plus the first item of the first round. What was saved before the
    // refusal stays, and the second round is not begun.
    EXPECT_EQ(linhas(numero), 8);
}

TEST_F(TCad_PVItensTest, TopUpAsksWhatTheRunningStockLacksToItsMaximum)
{
    const qint64 falta = produto("COMPRESSA", 0);
    const qint64 cheio = produto("CATETER", 0);
    const qint64 jaPedido = produto("SONDA", 0);
    // 50 + 10 + 5 - 25 = 40 of a maximum of 100.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET SALDOANTERIOR = 50, ENTRADA = 10, DEVOLUCAO = 5, SAIDA = 25, MAXSALDO = 100 "
                     "WHERE PRODUTO = :P",
            {{"P", falta}});
    // Already at its maximum, so it lacks nothing and must not get a line.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET SALDOANTERIOR = 100, MAXSALDO = 100 WHERE PRODUTO = :P", {{"P", cheio}});
    // It lacks 9 - 1 = 8, but it is put on the request by hand below, so the top-up must leave it
    // alone.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET SALDOANTERIOR = 1, MAXSALDO = 9 WHERE PRODUTO = :P", {{"P", jaPedido}});
    // Other products of the demo stock stay out of the count.
    executa(a.dbs.zelva(), "UPDATE PRODSTOK SET MAXSALDO = NULL WHERE STOK = 1 AND PRODUTO NOT IN (:A, :B, :C)",
            {{"A", falta}, {"B", cheio}, {"C", jaPedido}});
    TCad_PV &pv = pedido({}, "4");
    const qint64 numero = pv.PedidoMostrado();
    ASSERT_DB(pv.IncluiItem(jaPedido, 3));
    EXPECT_TRUE(pv.ReposicaoHabilitada());
    // The top-up asks first, and the prompter takes its reply from this list. Cancel has to leave
    // the request with its first line and the one added by hand.
    a.prompter.answers = {Prompter::mrCancel};
    ASSERT_DB(pv.IncluiReposicao());
    EXPECT_EQ(linhas(numero), 2);
    a.prompter.answers = {Prompter::mrOk};
    ASSERT_DB(pv.IncluiReposicao());
    // One more line and no others: the full product and the one already requested were passed
    // over.
    EXPECT_EQ(linhas(numero), 3);
    EXPECT_EQ(linhas(numero, "AND CODIGO = " + QString::number(falta) + " AND QUANTIDADE = 60"), 1);
    EXPECT_TRUE(pv.ChecaProduto) << "the product check is back on";
}

TEST_F(TCad_PVItensTest, PublicCodeIsLookedUpAsTextNeverAsStatement)
{
    const qint64 p = produto("TERMOMETRO");
    // The doubled quote is how SQL writes one quote inside a text, so the stored code is D'AGUA.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODPUBLICO = 'D''AGUA' WHERE NUMERO = :P", {{"P", p}});
    TCad_PV &pv = pedido();
    EXPECT_EQ(pv.ProdutoPorCodPublico("D'AGUA"), p);
    // The quotes are part of the code being sought. No product has such a code, and 0 is the
    // answer for not found, as it is for blanks.
    EXPECT_EQ(pv.ProdutoPorCodPublico("X' OR '1'='1"), 0);
    EXPECT_EQ(pv.ProdutoPorCodPublico("  "), 0);
}

TEST_F(TCad_PVItensTest, TitlesOrderTheListsAndTheKitContentsFollowTheKitLine)
{
    const qint64 b = produto("BBB");
    const qint64 z = produto("ZZZ");
    const qint64 aa = produto("AAA");
    TCad_PV &pv = pedido();
    // Removes the line that came with the request, so the names read back are exactly the three
    // added here.
    executa(a.dbs.zelva(), "DELETE FROM PV2 WHERE NUMERO = :N", {{"N", pv.PedidoMostrado()}});
    for (qint64 p : {b, z, aa})
        ASSERT_DB(pv.IncluiItem(p, 1));
    auto nomes = [&pv] {
        QStringList r;
        for (pv.PV2.first(); !pv.PV2.eof(); pv.PV2.next())
            r << pv.PV2.fieldByName("A_NOME").asString().trimmed();
        return r;
    };
    // The direction flips with every call, even when the column changes: these four calls give
    // DESC, ASC, DESC, ASC. A call added between them would turn round the ones that follow.
    EXPECT_EQ(pv.OrdenaItens("A_NOME"), "ORDER BY P.A_NOME DESC");
    EXPECT_EQ(nomes(), (QStringList{"ZZZ", "BBB", "AAA"}));
    EXPECT_EQ(pv.OrdenaItens("A_NOME"), "ORDER BY P.A_NOME ASC");
    EXPECT_EQ(nomes(), (QStringList{"AAA", "BBB", "ZZZ"}));
    EXPECT_EQ(pv.OrdenaItens("SALDOMAX"), "ORDER BY P.SALDO DESC") << "a computed column orders by the balance";
    EXPECT_EQ(pv.OrdenaItens("QUANTIDADE"), "ORDER BY PV2.QUANTIDADE ASC");

    // Two kits; the contents list shows the current one's items with the line's total.
    const QVariant mm = le(a.dbs.fatura(), "SELECT MIN(CODIGOMM) FROM MATMED");
    int kits[2];
    for (int i = 0; i < 2; ++i) {
        kits[i] = le(a.dbs.fatura(), "INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, 'K', 'S') RETURNING PACOTE").toInt();
        // The kits hold 2 and 3 of the item, so their totals differ and show which kit the list
        // belongs to.
        executa(a.dbs.fatura(), "INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, DISPENSAR) VALUES (0, :K, :C, :Q, 'S')",
                {{"K", kits[i]}, {"C", mm}, {"Q", i + 2}});
        pv.PV3.append();
        pv.PV3.fieldByName("KIT").setValue(kits[i]);
        pv.PV3.fieldByName("QUANTIDADE").setValue(3);
        ASSERT_DB(pv.PV3.post());
    }
    pv.AbreConteudoKit();
    // Moving to another kit line is enough to refresh the contents; AbreConteudoKit is not called
    // again. The totals are the kit's quantity times the 3 on the line: 2 x 3 = 6, then 3 x 3 = 9.
    ASSERT_TRUE(pv.PV3.locate("KIT", kits[0]));
    ASSERT_EQ(pv.ConteudoKit.recordCount(), 1);
    EXPECT_DOUBLE_EQ(pv.ConteudoKit.fieldByName("TOTAL").asFloat(), 6);
    ASSERT_TRUE(pv.PV3.locate("KIT", kits[1]));
    EXPECT_DOUBLE_EQ(pv.ConteudoKit.fieldByName("TOTAL").asFloat(), 9);
    pv.FechaConteudoKit();
    EXPECT_FALSE(pv.ConteudoKit.active());
}

TEST_F(TCad_PVItensTest, LeavingTheGridSavesOnlyALineWithProductAndQuantity)
{
    const qint64 p = produto("COTONETE");
    TCad_PV &pv = pedido();
    const qint64 numero = pv.PedidoMostrado();
    pv.PV2.append();
    // A new line starts with quantity 1, so it must be emptied to get a line that has a product
    // but no quantity.
    pv.PV2.fieldByName("QUANTIDADE").clear();
    pv.PV2.fieldByName("CODIGO").setValue(p);
    ASSERT_DB(pv.SaiDaGrade(pv.PV2, "CODIGO"));
    EXPECT_TRUE(pv.PV2.isEditing()) << "no quantity: the line waits";
    pv.PV2.fieldByName("QUANTIDADE").setValue(4);
    // The same call that left the line open before now posts it, as product and quantity are both
    // there.
    ASSERT_DB(pv.SaiDaGrade(pv.PV2, "CODIGO"));
    EXPECT_FALSE(pv.PV2.isEditing());
    EXPECT_EQ(linhas(numero, "AND QUANTIDADE = 4"), 1);
}
