// The commitment screen's logic: defaults and the re-read of a new commitment, lines and their
// account and value checks, the edit guards, deletion, navigation by user, the status workflow,
// the list's filters and the three signatures.

#include "purchasing/AmbienteEmpenho.h"

#include "base/SilentAbort.h"
#include "support/ScriptedPrompter.h"

namespace {

using State = Dataset::State;

// Writing through the field object runs the screen's own checks, so a refused value surfaces here
// as an exception. That is why tests wrap this helper in EXPECT_THROW instead of looking at a
// return value.
void poe(Dataset &d, const char *campo, const QVariant &v)
{
    d.fieldByName(QLatin1String(campo)).setValue(v);
}

// Trims the text so that blank padding in a stored column does not matter: a field holding only
// blanks reads as empty and "0 " compares equal to "0".
QString texto(const Dataset &d, const char *campo)
{
    return d.fieldByName(QLatin1String(campo)).asString().trimmed();
}

} // namespace

// Runs a new commitment from Incluir to Gravar. The key that the insert returned is the one that
// must be shown afterwards, even when a higher key already exists by the time the record is read
// again.
TEST_F(AmbienteEmpenho, NovoEmpenhoTomaPadroesEReabrePelaChaveQueOInsertDevolveu)
{
    ScriptedPrompter p;
    TEmpenho &t = abre();
    // The year list ascends. Its last entry is two years ahead of the current one and its first
    // may not lie after the current year, so the year in course is inside the range.
    const QList<int> anos = t.Exercicios();
    ASSERT_FALSE(anos.isEmpty());
    EXPECT_EQ(anos.last(), QDate::currentDate().year() + 2);
    EXPECT_LE(anos.first(), QDate::currentDate().year());

    // The defaults are read straight after Incluir, before any field is written and before
    // anything is saved, so they can come only from the insert itself.
    t.Incluir();
    EXPECT_EQ(t.Empenho.fieldByName("ORCAMENTO_ANO").asInteger(), QDate::currentDate().year());
    EXPECT_EQ(texto(t.Empenho, "STATUSEMPENHO"), QStringLiteral("0"));
    EXPECT_EQ(t.Empenho.fieldByName("STATUS").asInteger(), 1);
    // The validity counts calendar days from today: an insert on 10 March proposes 9 April.
    EXPECT_EQ(t.Empenho.fieldByName("VALIDADE").asDateTime().date(), QDate::currentDate().addDays(30));
    EXPECT_EQ(t.Empenho.fieldByName("USER1").asInteger(), 1);

    // Unknown supplier and cost centre are refused and leave the field empty.
    EXPECT_THROW(poe(t.Empenho, "FORNECEDOR", 987654), SilentAbort);
    // The refusal has to clear the field as well as throw. Otherwise the unknown code would stay
    // in the record and go out with the next save.
    EXPECT_TRUE(t.Empenho.fieldByName("FORNECEDOR").isNull());
    EXPECT_THROW(poe(t.Empenho, "DEPTO_ID", 987654), SilentAbort);
    EXPECT_TRUE(t.Empenho.fieldByName("DEPTO_ID").isNull());

    poe(t.Empenho, "FORNECEDOR", fornecedor());
    poe(t.Empenho, "DEPTO_ID", depto());
    poe(t.Empenho, "TP_EMPENHO", 1);
    poe(t.Empenho, "OBS", QStringLiteral("Compra de medicamentos"));
    poe(t.Empenho, "VALOR", QStringLiteral("250"));
    // Another workstation's commitment lands between this insert and its re-read.
    qint64 doOutro = 0;
    // The rule runs inside Gravar, after the post and before the record is read again. That is the
    // one moment when a foreign row can receive a higher key than this one.
    t.Empenho.afterPost.addRule([&](Dataset &) {
        // Zero means that the other commitment does not exist yet. The check keeps a second post
        // from adding another row and overwriting the key compared below.
        if (!doOutro)
            doOutro = criaEmpenho();
    });
    t.Gravar();
    const qint64 meu = t.EmpenhoMostrado();
    ASSERT_GT(meu, 0);
    // Proves that the scene was set as intended: the other row has the higher key, so a re-read
    // that took the latest commitment would show the wrong one and fail on OBS.
    ASSERT_GT(doOutro, meu);
    EXPECT_EQ(texto(t.Empenho, "OBS"), QStringLiteral("Compra de medicamentos"));
    // Looks in the database and not in the screen's dataset, to make sure that the shown key
    // belongs to a stored row carrying the user's number.
    EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE EMPENHO_ID = :E AND USER1 = 1"),
                    {{QStringLiteral("E"), meu}}),
              1);
}

// Each refused write must leave the line as it was. The first half therefore ends in a cancel with
// nothing stored, and the second half stores two valid lines.
TEST_F(AmbienteEmpenho, LinhaRecusaContaDesconhecidaEValorNegativoEAceitaZero)
{
    const qint64 id = criaEmpenho();
    ScriptedPrompter p;
    TEmpenho &t = abre();
    ASSERT_TRUE(t.MostraEmpenho(id));
    t.Empenho2.append();
    // A new line starts at 100.00. This is the figure that the refused values below must leave
    // standing.
    EXPECT_EQ(t.Empenho2.fieldByName("VALOR").asDecimal().toString(2), QStringLiteral("100.00"));
    EXPECT_THROW(poe(t.Empenho2, "CUSTOS_ID", 987654), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Natureza da Operação Orçamentária não Identifacada!"));
    EXPECT_TRUE(t.Empenho2.fieldByName("CUSTOS_ID").isNull());
    EXPECT_THROW(poe(t.Empenho2, "VALOR", QStringLiteral("-1")), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Por favor informe valor positivo para prosseguir com o empenho."));
    // Here just the throwing is required, not its type or message, because text that is no number
    // need not take the same way out as a negative value.
    EXPECT_ANY_THROW(poe(t.Empenho2, "VALOR", QStringLiteral("cem reais")));
    EXPECT_EQ(t.Empenho2.fieldByName("VALOR").asDecimal().toString(2), QStringLiteral("100.00"));
    t.Empenho2.cancel();
    // Counts the whole table without a key, so a line stored under a wrong commitment would show
    // up too.
    EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO2")), 0);

    t.Empenho2.append();
    poe(t.Empenho2, "CUSTOS_ID", conta(0));
    // Choosing the account fills CONTAS at once, while the line is still unposted.
    EXPECT_FALSE(texto(t.Empenho2, "CONTAS").isEmpty());
    // Zero is the boundary: -1 is refused above, 0 is accepted here and posts like any other
    // value.
    poe(t.Empenho2, "VALOR", 0);
    t.Empenho2.post();
    t.Empenho2.append();
    poe(t.Empenho2, "CUSTOS_ID", conta(1));
    poe(t.Empenho2, "VALOR", QStringLiteral("40.5"));
    t.Empenho2.post();
    // The header total follows the posted lines without a reload: 0 + 40.50 = 40.50.
    EXPECT_EQ(t.Empenho.fieldByName("TOTAL").asDecimal().toString(2), QStringLiteral("40.50"));
    // The test sets neither EMPENHO_ID nor USER1 on the lines, so a count of 2 shows that the line
    // dataset filled in both.
    EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE EMPENHO_ID = :E AND USER1 = 1"),
                    {{QStringLiteral("E"), id}}),
              2);
}

// Crosses the status and the signature of a stored commitment with the two guarded actions.
// Editing and deleting have different rules, so each case states both outcomes.
TEST_F(AmbienteEmpenho, GuardasDeEdicaoEExclusao)
{
    struct Caso {
        const char *nome;
        // Holds just the departures from the helper's defaults; an empty initialiser keeps the
        // plain open commitment.
        EmpenhoGravado g;
        const char *edicao;  // message of "Editar empenho", empty when allowed
        const char *exclusao; // message of the delete, empty when it deletes
    };
    // Status "1" separates the two rules: it may still be edited but no longer deleted. The last
    // case keeps the default status, so its refusals come from the signature alone.
    const Caso casos[] = {
        {"aberto", {}, "", ""},
        {"para analise", {.status = QStringLiteral("1")}, "", "Empenho não pode ser excluido. Somente status=\"Aberto\""},
        {"em verificacao", {.status = QStringLiteral("2")},
         "Empenho não pode ser alterado porque o status=\"Em verificação\"",
         "Empenho não pode ser excluido. Somente status=\"Aberto\""},
        {"conformidade", {.status = QStringLiteral("4")},
         "Empenho não pode ser alterado porque o status=\"Em Conformidade\"",
         "Empenho não pode ser excluido. Somente status=\"Aberto\""},
        {"assinado", {.tesoureiro = 2}, "Empenho já assinado impossível edição!", "Empenho já assinado impossível exclusão!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Commitments of earlier cases may still be in the table, so the counts below are tied to
        // this key.
        const qint64 id = criaEmpenho(c.g);
        criaLinha(id, conta(0), QStringLiteral("60"));
        criaLinha(id, conta(1), QStringLiteral("40"));
        ScriptedPrompter p;
        TEmpenho &t = abre();
        ASSERT_TRUE(t.MostraEmpenho(id));
        // Tests the first character of the message; an empty text begins with the terminating zero
        // and so means that the action is allowed.
        if (*c.edicao) {
            EXPECT_THROW(t.Alterar(), SilentAbort);
            EXPECT_EQ(p.shown.back().text, QString::fromUtf8(c.edicao));
            EXPECT_EQ(t.Empenho.state(), State::Browse);
        } else {
            t.Alterar();
            EXPECT_EQ(t.Empenho.state(), State::Edit);
            // Leaves edit mode, so that the delete below starts from the same browse state in both
            // branches.
            t.Cancelar();
        }
        // Drops the messages of the edit half. Without this, the last message could be an old one
        // and hide a delete that refused silently.
        p.shown.clear();
        p.answers = {Prompter::mrOk};
        if (*c.exclusao) {
            EXPECT_THROW(t.Excluir(), SilentAbort);
            EXPECT_EQ(p.shown.back().text, QString::fromUtf8(c.exclusao));
            // Both lines must survive a refused delete, which rules out lines being removed before
            // the guard speaks.
            EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE EMPENHO_ID = :E"), {{"E", id}}), 2);
        } else {
            t.Excluir();
            // The lines go with their commitment.
            EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}), 0);
            EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO2 WHERE EMPENHO_ID = :E"), {{"E", id}}), 0);
        }
    }
}

// The guard sits on the line dataset itself: edit, append and remove are called directly, without
// Alterar or Excluir, and each is refused once the accountant's signature is there.
TEST_F(AmbienteEmpenho, EmpenhoAssinadoRecusaMudarValorDeLinha)
{
    const qint64 id = criaEmpenho({.contador = 1});
    criaLinha(id, conta(0), QStringLiteral("60"));
    ScriptedPrompter p;
    TEmpenho &t = abre();
    ASSERT_TRUE(t.MostraEmpenho(id));
    EXPECT_THROW(t.Empenho2.edit(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Empenho já assinado impossível edição!"));
    EXPECT_THROW(t.Empenho2.append(), SilentAbort);
    EXPECT_THROW(t.Empenho2.remove(), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Empenho já assinado impossível exclusão!"));
    // The sum is cast to text so that it compares exactly, with its three decimals. It would
    // change if the value had been altered, the line removed or a second line with a value added.
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT CAST(SUM(VALOR) AS VARCHAR(20)) FROM EMPENHO2 WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
              QStringLiteral("60.000"));
}

// The keys of users 2 and 1 alternate, so a step that ignored the user would land on a neighbour's
// commitment. Opening with false stays within the user's own records; opening with true covers
// both users.
TEST_F(AmbienteEmpenho, NavegacaoFicaNosEmpenhosDoUsuarioSemAssinarEmpenho)
{
    const qint64 a1 = criaEmpenho({.usuario = 2});
    const qint64 outro = criaEmpenho({.usuario = 1});
    const qint64 a2 = criaEmpenho({.usuario = 2});
    const qint64 ultimo = criaEmpenho({.usuario = 1});
    ScriptedPrompter p;
    TEmpenho &t = abre(2, false);
    EXPECT_EQ(t.EmpenhoMostrado(), a2);
    // Navega takes a number for the direction: 1 goes to the first, 2 one back and 3 one forward.
    // At either end it stays where it is and shows a notice without throwing.
    t.Navega(2);
    EXPECT_EQ(t.EmpenhoMostrado(), a1);
    t.Navega(2);
    EXPECT_EQ(t.EmpenhoMostrado(), a1);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Atenção vc Já esta no Inicio do Arquivo"));
    t.Navega(3);
    EXPECT_EQ(t.EmpenhoMostrado(), a2);
    t.Navega(3);
    EXPECT_EQ(t.EmpenhoMostrado(), a2);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Atenção vc Já esta no Final do Arquivo"));
    // Go-to stays within the user's own commitments.
    p.inputs = {QString::number(outro)};
    t.IrParaCodigo();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Registro não encontrado!"));
    EXPECT_EQ(t.EmpenhoMostrado(), a2);

    TEmpenho &todos = abre(1, true);
    EXPECT_EQ(todos.EmpenhoMostrado(), ultimo);
    todos.Navega(1);
    // User 1 reaches a commitment of user 2, which shows that the wider view applies to navigation
    // and not just to the record shown on opening.
    EXPECT_EQ(todos.EmpenhoMostrado(), a1);
}

// Drives each move of the workflow from a stored starting status and compares the status in the
// database afterwards. In the refused cases the target equals the start.
TEST_F(AmbienteEmpenho, FluxoDeStatus)
{
    enum class Acao { Analise, Verificacao, Devolvido, Conformidade };
    struct Caso {
        const char *de;
        Acao acao;
        int documentos;
        const char *para;
        const char *mensagem; // empty when the move is silent
    };
    const char *const soAberto = "Empenho não pode ser alterado. Somente para empenho Aberto ou devolvido";
    const char *const doisDocs = "Só é possivel alterar status, com no mínimo 2 documentos vinculados";
    // The moves that succeed are 0 or 3 to 1, 1 to 2, 2 to 4 and 4 to 3. Just the move to analysis
    // is tried with attachments; the others succeed with none, so the minimum of two belongs to
    // that move.
    const Caso casos[] = {
        {"0", Acao::Analise, 2, "1", ""},
        {"3", Acao::Analise, 2, "1", ""},
        {"0", Acao::Analise, 1, "0", doisDocs},
        {"1", Acao::Analise, 2, "1", soAberto},
        {"2", Acao::Analise, 2, "2", soAberto},
        {"1", Acao::Verificacao, 0, "2", ""},
        {"2", Acao::Verificacao, 0, "2", "Empenho não pode ser alterado porque o status=\"Em verificação\""},
        {"4", Acao::Verificacao, 0, "4", "Empenho não pode ser alterado porque o status=\"Em Conformidade\""},
        {"4", Acao::Devolvido, 0, "3", ""},
        {"2", Acao::Conformidade, 0, "4", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 acao %2 docs %3").arg(QLatin1String(c.de)).arg(int(c.acao)).arg(c.documentos).toStdString());
        // The documents of the commitment and of its purchase order count together.
        const qint64 id = criaEmpenho({.status = QLatin1String(c.de), .pc1 = 77});
        // The first attachment goes to the commitment, the second to purchase order 77. With two,
        // each source supplies one, so counting a single source would give 1 and refuse the move.
        for (int i = 0; i < c.documentos; ++i)
            anexa(i == 0 ? QStringLiteral("Empenho%1").arg(id) : QStringLiteral("PC177"));
        ScriptedPrompter p;
        p.inputs = {QStringLiteral("Falta nota fiscal")};
        TEmpenho &t = abre();
        ASSERT_TRUE(t.MostraEmpenho(id));
        auto faz = [&] {
            switch (c.acao) {
            case Acao::Analise: t.ColocarEmAnalise(); break;
            case Acao::Verificacao: t.EmVerificacao(); break;
            case Acao::Devolvido: t.EmpenhoDevolvido(); break;
            case Acao::Conformidade: t.EmpenhoEmConformidade(); break;
            }
        };
        if (*c.mensagem) {
            EXPECT_THROW(faz(), SilentAbort);
            // An assertion that stops the case is needed here, because the next line takes the
            // last element and may not do so on an empty list.
            ASSERT_FALSE(p.shown.empty());
            EXPECT_EQ(p.shown.back().text, QString::fromUtf8(c.mensagem));
        } else {
            faz();
            EXPECT_TRUE(p.shown.empty());
        }
        EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT STATUSEMPENHO FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
                  QLatin1String(c.para));
        // Expected after both outcomes, so the flag has to be back at "N" even when the move ended
        // in an exception.
        EXPECT_EQ(t.Statusatual, QStringLiteral("N"));
        if (c.acao == Acao::Devolvido) {
            EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT OBSERVACAO FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
                      QStringLiteral("Falta nota fiscal"));
        }
        // The key "PC177" is the same in each pass. A leftover would be counted again: the case
        // with one document would find two and pass where it must be refused.
        executa(a.dbs.imagens(), QStringLiteral("DELETE FROM IMAGENS"), {});
    }
}

TEST_F(AmbienteEmpenho, ListaFiltraPorStatusETodosMostraTodos)
{
    const qint64 aberto = criaEmpenho();
    const qint64 analise = criaEmpenho({.status = QStringLiteral("1")});
    ScriptedPrompter p;
    TEmpenho &t = abre();
    // Walks the list from first to last, reading the shown key on each row. It leaves the cursor
    // at the end, so nothing after it may rely on the current record.
    auto ids = [&] {
        QList<qint64> r;
        for (t.Empenho.first(); !t.Empenho.eof(); t.Empenho.next())
            r << t.EmpenhoMostrado();
        return r;
    };
    // No filter has been set yet, so this result shows the starting choice: open commitments only.
    t.AtualizaLista();
    EXPECT_EQ(ids(), QList<qint64>{aberto});
    // Setting the filter does nothing by itself; the rows change with the next AtualizaLista.
    t.StatusFiltro = 1;
    t.AtualizaLista();
    EXPECT_EQ(ids(), QList<qint64>{analise});
    t.StatusFiltro = TEmpenho::StatusTodos;
    t.AtualizaLista();
    EXPECT_EQ(ids(), (QList<qint64>{aberto, analise}));
    t.StatusFiltro = 1;
    t.ContratoFiltro = QStringLiteral(" OUTRO ");
    t.AtualizaLista();
    EXPECT_TRUE(ids().isEmpty());
    QVariantMap params;
    // StatusFiltro is still 1 here and a contract is filled in, yet the condition built with false
    // carries no status term.
    EXPECT_FALSE(t.CondicaoLista(false, params).contains(QStringLiteral("STATUSEMPENHO")));
    // A window of one day, three days back. The contract and status filters are lifted as well, so
    // the empty list can be due to the dates alone.
    t.De = t.Ate = QDate::currentDate().addDays(-3);
    t.ContratoFiltro.clear();
    t.StatusFiltro = TEmpenho::StatusTodos;
    t.AtualizaLista();
    EXPECT_TRUE(ids().isEmpty());
}

// Signs one commitment in three passes, each with its own user and role. Signing unticks the
// commitment, so each later pass has to tick it again.
TEST_F(AmbienteEmpenho, TresPapeisAssinamPorTresUsuarios)
{
    const qint64 id = criaEmpenho({.checado = QStringLiteral("S")});
    criaLinha(id, conta(0), QStringLiteral("60"));
    // Has a line like the other one and lacks just the tick, so nothing else can explain why it
    // stays unsigned.
    const qint64 semMarca = criaEmpenho();
    criaLinha(semMarca, conta(0), QStringLiteral("10"));
    struct Passo {
        int usuario;
        TEmpenho::Papel papel;
        const char *coluna;
    };
    const Passo passos[] = {{1, TEmpenho::Papel::Contador, "ASS_CONTADOR"},
                            {2, TEmpenho::Papel::Tesoureiro, "ASS_TESOUREIRO"},
                            {3, TEmpenho::Papel::Presidente, "ASS_PRESIDENTE"}};
    for (const Passo &passo : passos) {
        SCOPED_TRACE(passo.coluna);
        ScriptedPrompter p;
        TEmpenho &t = abre(passo.usuario, true);
        // Stands in for the question of who signs: it receives the current user's number and
        // returns the number that ends up in the signature column.
        t.AssinaturaPapel = [&](int autor) -> std::optional<int> {
            EXPECT_EQ(autor, passo.usuario);
            return passo.usuario;
        };
        t.AtualizaLista();
        ASSERT_TRUE(t.Empenho.locate(QStringLiteral("EMPENHO_ID"), id));
        // AlternaSelecao toggles, so it may run only on an unticked row. The first pass finds "S"
        // as created; the later ones find the "N" left by the signature before.
        if (t.Empenho.fieldByName("CHECADO").asString() != u"S")
            t.AlternaSelecao();
        ASSERT_TRUE(t.PodeAssinar(passo.papel));
        t.Assina(passo.papel);
        EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
        // The column name is put into the text because SQL cannot take a name as a bound
        // parameter; it comes from the table above.
        EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT %1 FROM EMPENHO WHERE EMPENHO_ID = :E").arg(QLatin1String(passo.coluna)),
                     {{"E", id}})
                      .toInt(),
                  passo.usuario);
        EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT CHECADO FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
                  QStringLiteral("N"));
    }
    EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE EMPENHO_ID = :E AND ASS_CONTADOR IS NULL"),
                    {{"E", semMarca}}),
              1);

    // A role already signed is not signed again.
    ScriptedPrompter p;
    TEmpenho &t = abre(1, true);
    t.AssinaturaPapel = [](int) -> std::optional<int> { return 3; };
    t.AtualizaLista();
    ASSERT_TRUE(t.Empenho.locate(QStringLiteral("EMPENHO_ID"), id));
    EXPECT_FALSE(t.PodeAssinar(TEmpenho::Papel::Contador));
    EXPECT_THROW(t.Assina(TEmpenho::Papel::Contador), SilentAbort);
    EXPECT_TRUE(p.shown.back().text.startsWith(QStringLiteral("Pedido de Compra já foi assinada digitalmente.")));
}

TEST_F(AmbienteEmpenho, AssinarSemLinhasOuSemMarcaNadaMuda)
{
    // Ticked but without lines, so the refusal below is about the missing line and not the tick.
    const qint64 semLinha = criaEmpenho({.checado = QStringLiteral("S")});
    const qint64 comLinha = criaEmpenho();
    criaLinha(comLinha, conta(0), QStringLiteral("5"));
    ScriptedPrompter p;
    TEmpenho &t = abre();
    int pedidos = 0;
    t.AssinaturaPapel = [&](int) -> std::optional<int> {
        ++pedidos;
        return 1;
    };
    t.AtualizaLista();
    ASSERT_TRUE(t.Empenho.locate(QStringLiteral("EMPENHO_ID"), semLinha));
    EXPECT_THROW(t.Assina(TEmpenho::Papel::Contador), SilentAbort);
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Favor informar ao menos um Elemento de Despesa!"));
    // The missing line is reported before anyone is asked to sign.
    EXPECT_EQ(pedidos, 0);
    // With nothing ticked the signature is asked for and no commitment changes.
    executa(a.dbs.financeiro(), QStringLiteral("UPDATE EMPENHO SET CHECADO = 'N'"), {});
    t.AtualizaLista();
    // The current row now has a line and passes that check, leaving the absent tick as the reason
    // why nothing is written.
    ASSERT_TRUE(t.Empenho.locate(QStringLiteral("EMPENHO_ID"), comLinha));
    t.Assina(TEmpenho::Papel::Contador);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(::conta(a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM EMPENHO WHERE ASS_CONTADOR IS NOT NULL")), 0);
}

TEST_F(AmbienteEmpenho, MarcarEmVerificacaoERecusado)
{
    const qint64 id = criaEmpenho({.status = QStringLiteral("2")});
    ScriptedPrompter p;
    TEmpenho &t = abre();
    // The starting filter lists open commitments only and would hide this one, so locate would
    // fail before the tick is tried.
    t.StatusFiltro = TEmpenho::StatusTodos;
    t.AtualizaLista();
    ASSERT_TRUE(t.Empenho.locate(QStringLiteral("EMPENHO_ID"), id));
    EXPECT_THROW(t.AlternaSelecao(), SilentAbort);
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT CHECADO FROM EMPENHO WHERE EMPENHO_ID = :E"), {{"E", id}}).toString(),
              QStringLiteral("N"));
}

// Covers the audit text for no record and for a changed record. The edit and save in between are
// what bring in the last-change part.
TEST_F(AmbienteEmpenho, AuditoriaMostraQuemIncluiuEAlterou)
{
    ScriptedPrompter p;
    TEmpenho &t = abre();
    t.Auditoria();
    EXPECT_EQ(p.shown.back().text, QStringLiteral("Nenhuma informação Disponivel"));
    const qint64 id = criaEmpenho();
    ASSERT_TRUE(t.MostraEmpenho(id));
    t.Alterar();
    poe(t.Empenho, "NUM_PROCESSO", QStringLiteral("P-9"));
    t.Gravar();
    const QString texto = t.TextoAuditoria();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Responsável pela inclusão:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Responsável pela Ult. Alteração:"))) << texto.toStdString();
}
