/*
 * Exercises the signing of purchase orders against a real form and database: who may sign in which
 * column, what blocks a signature, how signatures are withdrawn, and the budget and commitment
 * checks around them. A typical test inserts orders, opens the form with a ScriptedPrompter in
 * place, installs a scripted signature dialog, ticks orders in the list and calls Assina. Outcomes
 * are then read back from PC1 by SQL, so they show what was stored and not what the form holds.
 * Refusals surface as SilentAbort, with their text kept by the prompter.
 */
#include "purchasing/AmbientePC.h"

#include "base/SilentAbort.h"
#include "shell/TSenhaPapel.h"
#include "support/ScriptedPrompter.h"

#include <vector>

namespace {

// Goes through the field's setValue, so a check tied to the field runs here: the EMPENHO test
// expects SilentAbort from this very call, before any post.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

} // namespace

// Fixture for the signature tests. The helpers are meant to be used in order: create the order,
// open the form, assinaCom, marca, then Assina; assinaturas reads the result afterwards.
class AssinaturasPC : public AmbientePC {
protected:
    // The signature dialog answered by `quem` with `senha`, through the dialog's own rules.
    void assinaCom(TCad_PC &c, int quem, const QString &senha)
    {
        // Runs later, from inside Assina, so the user and password are captured by value. The
        // proposed author is recorded before the dialog is answered, which lets a test tell a
        // wrong password (one entry) from a refusal that never reached the dialog (none).
        c.assinaturaPapel = [this, quem, senha](int autor) -> std::optional<int> {
            propostos << autor;
            TSenhaPapel dialogo(a.ctx);
            dialogo.FormActivate();
            dialogo.DBLookupComboBox1Click(quem);
            dialogo.setPassword(senha);
            dialogo.OkClick();
            // A wrong password leaves the result other than Ok, and the empty optional tells the
            // form that nobody signed.
            if (dialogo.resultado() != TSenhaPapel::Ok)
                return std::nullopt;
            return dialogo.UsuarioCODIGO();
        };
    }
    // An order with one product line, listed and ticked by the logged user.
    qint64 pedidoComLinha()
    {
        const qint64 n = criaPedido();
        criaLinha(n, produto(), QStringLiteral("1"), QStringLiteral("100"));
        return n;
    }
    // Ticks the given orders and leaves the list standing on `atual`. It returns void because
    // ASSERT_TRUE needs that; a failed assertion leaves only this helper, and the calling test
    // goes on.
    void marca(TCad_PC &c, const QList<qint64> &numeros, qint64 atual)
    {
        c.AtualizaLista();
        for (qint64 n : numeros) {
            // The tick applies to the row the list stands on, so each order has to be found first.
            ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
            c.AlternaMarca();
        }
        // Comes last because Assina runs its preliminary checks on the current row, which need not
        // be one of the ticked orders.
        ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), atual));
    }
    // Packs the three signatures and the tick into one text. Null signatures read as 0, so an
    // order signed by user 2 in the first column and no longer ticked gives "2/0/0/N".
    QString assinaturas(qint64 n)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(ASSINATURA1, 0) || '/' || COALESCE(ASSINATURA2, 0) || '/' || "
                                 "COALESCE(ASSINATURA3, 0) || '/' || TRIM(COALESCE(CHECADO, '')) FROM PC1 WHERE NUMERO = :N"),
                  {{"N", n}})
            .toString();
    }
    // Authors proposed to the dialog, in call order. It grows over the whole test, so loops that
    // check it clear it before each case.
    QList<int> propostos;
};

TEST_F(AssinaturasPC, CadaPapelAssinaPeloSeuModeloEAsRecusasNaoAssinamNada)
{
    struct Caso {
        const char *nome;
        TCad_PC::Papel papel;
        int logado;
        const char *presidente, *controladoria, *modelo;
        int quem;
        const char *senha;
        const char *esperado; // the columns after the step
        int proposto;         // 0: the dialog is not opened
        const char *mensagem;
    };
    using P = TCad_PC::Papel;
    // Each role writes its own column, and a successful signature also turns the tick from S to N.
    // The proposed author is the logged user unless a parameter fixes another: with CONTROLADORIA
    // at 3, user 1 is logged in but 3 is proposed. A fixed PRESIDENTE instead refuses anyone else
    // before the dialog opens.
    const Caso casos[] = {
        {"comprador", P::Comprador, 1, "", "", "", 2, "farmacia", "2/0/0/N", 1, nullptr},
        {"senha errada", P::Comprador, 1, "", "", "", 2, "errada", "0/0/0/S", 1, nullptr},
        {"controladoria fixa", P::Controladoria, 1, "", "3", "", 3, "enfermagem", "0/3/0/N", 3, nullptr},
        {"controladoria no modelo de duas", P::Controladoria, 1, "", "", "N", 1, "admin", "0/0/0/S", 0, nullptr},
        {"superintendente", P::Superintendente, 1, "", "", "", 1, "admin", "0/0/1/N", 1, nullptr},
        {"presidente fixo", P::Superintendente, 2, "2", "", "", 2, "farmacia", "0/0/2/N", 2, nullptr},
        {"outro que o presidente", P::Superintendente, 1, "2", "", "", 1, "admin", "0/0/0/S", 0,
         "Só é possivel assinar o usuário 2"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        // All three parameters are written for every case, so a value such as CONTROLADORIA 3 does
        // not carry over into the next one.
        a.parametroEmpresa(QStringLiteral("PRESIDENTE"), QLatin1String(k.presidente));
        a.parametroEmpresa(QStringLiteral("CONTROLADORIA"), QLatin1String(k.controladoria));
        a.parametroEmpresa(QStringLiteral("ModAssPedCompra"), QLatin1String(k.modelo));
        const qint64 n = pedidoComLinha();
        ScriptedPrompter p;
        TCad_PC &c = abre(k.logado);
        propostos.clear();
        assinaCom(c, k.quem, QString::fromUtf8(k.senha));
        marca(c, {n}, n);
        // Some refusals may end in SilentAbort and others in a plain return. Both are accepted
        // here, since the stored columns and the proposed authors decide the outcome.
        try {
            c.Assina(k.papel);
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(assinaturas(n), QLatin1String(k.esperado));
        // Compared as standard vectors: two empty QLists compare through a memcmp of null
        // pointers, which the undefined-behaviour sanitizer stops on.
        EXPECT_EQ(std::vector<int>(propostos.cbegin(), propostos.cend()),
                  k.proposto ? std::vector<int>{k.proposto} : std::vector<int>{});
        // value(0) gives an empty string when no message was shown, so a missing message fails the
        // comparison instead of reading past the list.
        if (k.mensagem) {
            EXPECT_EQ(p.texts().value(0), QString::fromUtf8(k.mensagem));
        }
    }
}

// With EXIGIRASSINATURA at S, the signatures needed depend on the order total. Signatures one and
// two are enough at 4999.00 but not at 4999.50, the third alone is enough at 20000, and the first
// alone is not enough even at 100.
TEST_F(AssinaturasPC, ImpressaoExigeAsAssinaturasDoValor)
{
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    struct Caso {
        const char *total;
        QVariant a1, a2, a3;
        bool pode;
    };
    const Caso casos[] = {
        {"4999.00", 1, 2, {}, true},
        {"4999.50", 1, 2, {}, false},
        {"20000", {}, {}, 3, true},
        {"100", 1, {}, {}, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.total);
        const qint64 n = criaPedido({.total = QLatin1String(k.total)});
        // Signatures are written straight to the table, before MostraPedido loads the order, so
        // the print rule is tested apart from the signing rules. A default QVariant leaves its
        // column unsigned.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = :A, ASSINATURA2 = :B, ASSINATURA3 = :C WHERE NUMERO = :N"),
                {{"A", k.a1}, {"B", k.a2}, {"C", k.a3}, {"N", n}});
        ScriptedPrompter p;
        TCad_PC &c = abre();
        ASSERT_TRUE(c.MostraPedido(n));
        if (k.pode) {
            EXPECT_NO_THROW(c.ExigeAssinaturas());
        } else {
            EXPECT_THROW(c.ExigeAssinaturas(), SilentAbort);
        }
    }
}

TEST_F(AssinaturasPC, TresMarcadosUmJaAssinadoAssinaOsOutrosDoisENomeiaOTerceiro)
{
    // Clears the orders already there, so that the only ticked ones are those this test ticks.
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 x = pedidoComLinha();
    const qint64 y = pedidoComLinha();
    const qint64 assinado = pedidoComLinha();
    const qint64 atual = pedidoComLinha();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = 3 WHERE NUMERO = :N"), {{"N", assinado}});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    assinaCom(c, 1, QStringLiteral("admin"));
    // The current row is a fourth, unticked order: the checks run on it, the ticked are signed.
    marca(c, {x, y, assinado}, atual);
    c.Assina(TCad_PC::Papel::Comprador);
    EXPECT_EQ(assinaturas(x), QStringLiteral("1/0/0/N"));
    EXPECT_EQ(assinaturas(y), QStringLiteral("1/0/0/N"));
    // The order signed beforehand keeps signature 3 and also its tick, while the other two are
    // signed and unticked. One refused order does not stop the rest of the batch.
    EXPECT_EQ(assinaturas(assinado), QStringLiteral("3/0/0/S"));
    EXPECT_EQ(assinaturas(atual), QStringLiteral("0/0/0/N"));
    // The messages are joined because the position of this one among them is not what the test
    // checks.
    EXPECT_TRUE(p.texts().join(u'|').contains(QStringLiteral("Pedido de Compra %1 já foi assinado").arg(assinado)))
        << p.texts().join(u'|').toStdString();
}

TEST_F(AssinaturasPC, PedidoAtualSemLinhasOuJaAssinadoOuNadaMarcadoNaoAssina)
{
    executa(a.dbs.zelva(), QStringLiteral("DELETE FROM PC1"), {});
    const qint64 vazio = criaPedido();
    const qint64 assinado = pedidoComLinha();
    const qint64 livre = pedidoComLinha();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = 3 WHERE NUMERO = :N"), {{"N", assinado}});
    struct Caso {
        qint64 atual;
        QList<qint64> marcados;
        QString mensagem;
    };
    // In the first two cases a free order is ticked, so the refusal can only come from the current
    // row: it has no lines, or it is already signed. In the third the current row is fine and
    // nothing is ticked.
    const Caso casos[] = {
        {vazio, {livre}, QStringLiteral("Pedido de Compra %1 sem produto/serviço.\rImpossível assinatura!").arg(vazio)},
        {assinado, {livre},
         QStringLiteral("Pedido de Compra %1 já foi assinado digitalmente.\rimpossível modificar,\rTecle F12 e Veja quem "
                        "assinou digitalmente")
             .arg(assinado)},
        {livre, {}, QStringLiteral("Nenhum pedido de compra foi selecionado.\rFavor ticar os desejados")},
    };
    for (const Caso &k : casos) {
        ScriptedPrompter p;
        TCad_PC &c = abre();
        propostos.clear();
        assinaCom(c, 1, QStringLiteral("admin"));
        marca(c, k.marcados, k.atual);
        EXPECT_THROW(c.Assina(TCad_PC::Papel::Comprador), SilentAbort);
        EXPECT_EQ(p.texts().value(0), k.mensagem);
        // The refusal has to come before the dialog, so nobody is asked for a password in vain.
        EXPECT_TRUE(propostos.isEmpty());
        // Looks at the first signature alone, so the state of the tick does not matter here.
        EXPECT_EQ(assinaturas(livre).left(1), QStringLiteral("0"));
    }
}

// Under the commitment profile, an order can be signed only when its instalments (PC3) and its
// cost-centre shares (PC4) each add up to its net total, here 100.
TEST_F(AssinaturasPC, PerfilDeEmpenhoExigeParcelasERateioIguaisAoLiquido)
{
    const qint64 n = pedidoComLinha();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET TOTAL = 100 WHERE NUMERO = :N"), {{"N", n}});
    auto parcela = [&](const char *valor) {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, PREVISAO, VALOR) VALUES (0, :N, "
                               "CURRENT_DATE, CURRENT_DATE, %1)")
                    .arg(QLatin1String(valor)),
                {{"N", n}});
    };
    auto rateio = [&](const char *valor) {
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR, VENCIMENTO) VALUES (0, :N, 1, "
                               "1, %1, CURRENT_DATE)")
                    .arg(QLatin1String(valor)),
                {{"N", n}});
    };
    const QString parcelas = QStringLiteral("Total de parcelas divergente do total LÍQUIDO do pedido.");
    const QString distribuicao = QStringLiteral("Total da distribuição entre os Centros de Custos e Naturezas de "
                                                "Operações divergente do total LÍQUIDO do pedido.");
    struct Passo {
        std::function<void()> prepara;
        QString mensagem, pagina;
    };
    // The steps build on each other and must stay in this order, as inserted rows remain.
    // Instalments go from 0 to 60 to 60 + 40 = 100, at which point the complaint moves on to the
    // shares; a share of 100 then lets the signature through.
    const Passo passos[] = {
        {[] {}, parcelas, QStringLiteral("Parcelas")},
        {[&] { parcela("60"); }, parcelas, QStringLiteral("Parcelas")},
        {[&] { parcela("40"); }, distribuicao, QStringLiteral("C.deCustos/N.O.")},
        {[&] { rateio("100"); }, QString(), QString()},
    };
    for (const Passo &passo : passos) {
        passo.prepara();
        ScriptedPrompter p;
        TCad_PC &c = abre();
        c.PerfilDeEmpenho = true;
        QString pagina;
        // Catches the page the form turns to, which should be the one holding the figures that do
        // not match.
        c.mostraPagina = [&](const QString &pg) { pagina = pg; };
        assinaCom(c, 1, QStringLiteral("admin"));
        marca(c, {n}, n);
        ASSERT_TRUE(c.MostraPedido(n));
        if (passo.mensagem.isEmpty()) {
            c.Assina(TCad_PC::Papel::Comprador);
            EXPECT_EQ(assinaturas(n), QStringLiteral("1/0/0/N"));
        } else {
            EXPECT_THROW(c.Assina(TCad_PC::Papel::Comprador), SilentAbort);
            EXPECT_EQ(p.texts().value(0), passo.mensagem);
            EXPECT_EQ(pagina, passo.pagina);
            EXPECT_EQ(assinaturas(n), QStringLiteral("0/0/0/S"));
        }
    }
}

TEST_F(AssinaturasPC, SoOUsuario1RetiraAsAssinaturas)
{
    const qint64 n = pedidoComLinha();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = 1, ASSINATURA2 = 2, ASSINATURA3 = 3, DATAASS1 = CURRENT_TIMESTAMP, "
                           "CHECADO = 'S', CODIGOANTIGO = '3' WHERE NUMERO = :N"),
            {{"N", n}});
    ScriptedPrompter p;
    // User 2 goes first, while the signatures still stand, to show that his attempt changes
    // nothing. With user 1 first there would be nothing left to protect.
    for (const int usuario : {2, 1}) {
        TCad_PC &c = abre(usuario);
        c.ListaDe = QDate::currentDate().addDays(-1);
        c.AtualizaLista();
        ASSERT_TRUE(c.Lista.locate(QStringLiteral("NUMERO"), n));
        c.RetirarAssinatura();
        EXPECT_EQ(assinaturas(n), usuario == 1 ? QStringLiteral("0/0/0/N") : QStringLiteral("1/2/3/S"));
    }
    // The signature date is read on its own because assinaturas does not cover it.
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT DATAASS1 FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).isNull());
}

// A new share is measured whole against the free quota, an edited one only by its increase over
// the stored value. With 800 free, 1000 is refused and 500 passes; from 500, a change to 1400 adds
// 900 and is refused, while 1200 adds 700 and passes.
TEST_F(AssinaturasPC, CotaDoOrcamentoContaNaEdicaoSoADiferenca)
{
    const qint64 n = criaPedido();
    const int ano = QDate::currentDate().year();
    // Nature 1 has 800.00 free this year, whatever the demo data holds.
    {
        Transaction tr(a.dbs.financeiro());
        for (const char *sql : {"DELETE FROM ORCAMENTO WHERE CUSTOS = 1", "DELETE FROM MOVCUSTOS WHERE CUSTOS = 1",
                                "DELETE FROM CPR3 WHERE CUSTOS = 1"})
            executa(tr, QLatin1String(sql));
        executa(tr, QStringLiteral("INSERT INTO ORCAMENTO (ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (:A, 0, 1, 1, 800)"),
                           {{"A", ano}});
    }
    ScriptedPrompter p;
    TCad_PC &c = abre();
    a.dados->wOrcamentoAnual = true;
    c.wOrcamento = true;
    ASSERT_TRUE(c.MostraPedido(n));
    c.AbreRateio(true);
    auto share = [&](const char *valor) {
        poe(c.PC4, "DEPTO", 1);
        poe(c.PC4, "CUSTOS", 1);
        // A fixed day in the budget's own year keeps the share inside that year whatever day the
        // test runs.
        poe(c.PC4, "VENCIMENTO", QDateTime(QDate(ano, 6, 1), QTime(0, 0)));
        poe(c.PC4, "VALOR", QLatin1String(valor));
    };
    c.PC4.append();
    share("1000");
    EXPECT_THROW(c.PC4.post(), SilentAbort);
    EXPECT_EQ(p.texts().value(0), QStringLiteral("Valor ultrapassou Cota do Mês\rDisponível: R$ 800,00"));
    // A refused post leaves the row in insert state, so the next share corrects the same row
    // instead of adding another.
    EXPECT_EQ(c.PC4.state(), Dataset::State::Insert);
    share("500");
    c.PC4.post();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SUM(VALOR) AS VARCHAR(20)) FROM PC4 WHERE NUMEROCPR = :N"), {{"N", n}}).toString(),
              QStringLiteral("500.00"));
    c.PC4.edit();
    share("1400");
    EXPECT_THROW(c.PC4.post(), SilentAbort);
    // Continues the edit that was just refused; the stored value is still 500, so the increase is
    // counted from there.
    share("1200");
    c.PC4.post();
    // One message for each refused post and none for the accepted ones.
    EXPECT_EQ(p.texts().size(), 2) << p.texts().join(u'|').toStdString();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SUM(VALOR) AS VARCHAR(20)) FROM PC4 WHERE NUMEROCPR = :N"), {{"N", n}}).toString(),
              QStringLiteral("1200.00"));
}

TEST_F(AssinaturasPC, NumeroDoEmpenhoSoDigitosDeUmEmpenhoDoValorDoPedido)
{
    Transaction fin(a.dbs.financeiro());
    // The generated key is returned so that the two lines below can be tied to this commitment and
    // the test can type its number.
    const qint64 empenho =
        executa(fin, QStringLiteral("INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, "
                                               "STATUS, DEPTO_ID, VALIDADE) VALUES (0, 1, 1, 'H', 2026, 1, 1, CURRENT_DATE) "
                                               "RETURNING EMPENHO_ID"))
            .toLongLong();
    for (const char *v : {"60.0004", "40"})
        executa(fin, QStringLiteral("INSERT INTO EMPENHO2 (EMPENHO2_ID, EMPENHO_ID, CUSTOS_ID, VALOR) VALUES (0, :E, 1, %1)")
                                    .arg(QLatin1String(v)),
                           {{"E", empenho}});
    const qint64 n = criaPedido({.total = QStringLiteral("100.0004")});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    c.wOrcamentoAnual = true;
    ASSERT_TRUE(c.MostraPedido(n));
    const QString id = QString::number(empenho);
    struct Caso {
        QString digitado, mensagem;
    };
    // The typed text is looked up as a whole: a valid number followed by other characters is not
    // found, even though its leading digits match a real commitment. The second case relies on no
    // commitment being numbered 999999.
    const Caso casos[] = {
        {id + QStringLiteral(" OR 1=1"), QStringLiteral("Nota de EMPENHO nº %1 OR 1=1, não encontrada!").arg(id)},
        {QStringLiteral("999999"), QStringLiteral("Nota de EMPENHO nº 999999, não encontrada!")},
    };
    c.PC1.edit();
    for (const Caso &k : casos) {
        // One prompter serves the whole test, so it is emptied for value(0) to be the message of
        // this attempt.
        p.shown.clear();
        EXPECT_THROW(poe(c.PC1, "EMPENHO", k.digitado), SilentAbort);
        EXPECT_EQ(p.texts().value(0), k.mensagem);
    }
    // 100.0004 rounded to three places is what the lines add up to.
    EXPECT_NO_THROW(poe(c.PC1, "EMPENHO", id));
    // Drops the accepted number without storing it. The total is then changed by SQL, and the
    // order must be shown again for the form to compare against 150.
    c.PC1.cancel();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET TOTAL = 150 WHERE NUMERO = :N"), {{"N", n}});
    ASSERT_TRUE(c.MostraPedido(n));
    c.PC1.edit();
    p.shown.clear();
    EXPECT_THROW(poe(c.PC1, "EMPENHO", id), SilentAbort);
    EXPECT_EQ(p.texts().value(0), QStringLiteral("O valor do EMPENHO (100,00) não confere com o valor do pedido (150,00)!"));
}

// An order with a commitment number and CPR at 0 counts as both committed and returned by finance.
// Presenting it again clears both columns and so both states.
TEST_F(AssinaturasPC, DevolvidoPeloFinanceiroEReapresentado)
{
    const qint64 n = criaPedido();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET CPR = 0, EMPENHO = '12' WHERE NUMERO = :N"), {{"N", n}});
    ScriptedPrompter p;
    TCad_PC &c = abre();
    ASSERT_TRUE(c.MostraPedido(n));
    EXPECT_TRUE(c.Empenhado());
    EXPECT_TRUE(c.DevolvidoPeloFinanceiro());
    c.Reapresentar();
    // Compares the full list, so a second message would also fail the test.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido Reapresentado para Financeiro")});
    EXPECT_FALSE(c.Empenhado());
    EXPECT_FALSE(c.DevolvidoPeloFinanceiro());
    // COALESCE is null only when CPR and EMPENHO are both null, so one query checks the two; a CPR
    // left at 0 would show up here.
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(CPR, EMPENHO) FROM PC1 WHERE NUMERO = :N"), {{"N", n}}).isNull());
}
