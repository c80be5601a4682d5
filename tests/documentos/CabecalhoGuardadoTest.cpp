// Two workstations on one document, whatever its kind: B prints, signs, locks, concludes or
// deletes it on a connection of its own and commits; A's screen, which read the document before
// and is not read again, then acts on its header (saves an edit it had begun, deletes it, signs
// it). Every such action is judged on the header as stored, refused in the document's own words,
// and writes nothing: neither the header nor its lines change.

#include "core/TDadosAmbiente.h"
#include "base/SilentAbort.h"
#include "documento/Documento.h"
#include "inventory/TCad_Ajuste.h"
#include "issuing/TCad_Saida.h"
#include "purchasing/TCad_PC.h"
#include "receiving/TCad_Entrada.h"
#include "requests/TCad_Devolve.h"
#include "support/ComandosSql.h"
#include "support/OutraEstacaoNoBanco.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Fixture for both tests. It holds one environment over four test databases, a product and a
// supplier to build documents with, and station A's open screen. A test stores a document, opens
// it in A's screen, changes the stored row from elsewhere and then acts on the screen, which still
// holds what it read. The outcome is judged by the message shown and by the rows in the zelva
// database.
class CabecalhoDeCopiaVelha : public ::testing::Test {
protected:
    // The environment is created first, because the context values, the parameters and the two
    // queries at the end all work on it.
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.9");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
        // The user's settings go to a file in the test databases' own folder, with an empty [main]
        // section, so no setting from the machine running the test comes in.
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write("[main]\n");
        f.close();
        a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
        // These parameters are pinned to S and those of the next loop to blank, so the outcome
        // does not hang on what the demo content holds for them.
        for (const char *p : {"checasaida", "checasaidacc"})
            a.parametroEmpresa(QLatin1String(p), QStringLiteral("S"));
        for (const char *p : {"ERDC", "ERDC2", "Lote/ValidadeObrigControlado", "SaidaComTratamento", "ChecaTravaTudoCPS",
                              "diaslimitedevolucao"})
            a.parametroEmpresa(QLatin1String(p), QString());
        // The lowest active product and the lowest supplier number are taken from the stored
        // content instead of being written into the test. They go into each line as :P and into
        // the entry and purchase order headers as :F.
        produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'")).toLongLong();
        fornecedor = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(FORNECEDOR) FROM CADASTRO")).toLongLong();
    }
    // A failed ASSERT leaves the test body early with the screen still open. Dropping it here
    // closes it while the databases are still up.
    void TearDown() override { tela.reset(); }

    // Runs an INSERT that ends in RETURNING and hands back the stored key. The statements send 0
    // as the key and the database puts its own number in its place, so the returned value is the
    // one to use afterwards.
    qint64 insere(const QString &sql, const QVariantMap &p = {}) { return le(a.dbs.zelva(), sql, p).toLongLong(); }

    AmbienteDados a{TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")}};
    // Declared after the environment, so it is destroyed before it: the screen works on the
    // environment's connections.
    std::unique_ptr<Documento> tela;
    qint64 produto = 0;
    qint64 fornecedor = 0;
};

// A document kind as the table drives it.
struct Tipo {
    const char *nome;
    // Stores one document of this kind, with one line, as another workstation would; its number.
    std::function<qint64()> cria;
    // A's screen showing it.
    std::function<std::unique_ptr<Documento>(qint64 numero)> abre;
    // Gives the screen's live header dataset. The cast inside trusts that the document came from
    // abre of the same row of the table, so the two must not be mixed between kinds.
    std::function<Dataset &(Documento &)> cabecalho;
    // An empty linhas means a kind without lines: then no line is deleted and only the header is
    // compared. chaveDasLinhas is the column that links a line to its header, which often has
    // another name than the header's key.
    QString tabela, chave, linhas, chaveDasLinhas;
    // B's closing mark (printed and signed, locked, concluded, signed) and its refusal of an edit
    // and of a delete; B's delete is refused with `excluido`.
    QString marca;
    // excluido carries %1 for the document number, filled in at the time of the check. The other
    // two texts are compared as they stand.
    QString recusaEdicao, recusaExclusao, excluido;
    // The kind's other actions on the header (print, sign): each refused with `excluido` on a
    // document B deleted and, with a text of its own here, on one B marked.
    struct Outra {
        const char *nome;
        std::function<void(Documento &)> acao;
        QString recusaMarcado; // empty: the mark does not refuse it
    };
    // A kind that leaves this out gets an empty list, and the loop over the other actions then
    // does nothing for it.
    std::vector<Outra> outras{};
};

} // namespace

// Each kind goes through the four save and delete cases, then through its other actions, always
// with a new document. Five kinds give 20 cases. The entry's printing adds one, as a locked entry
// may be printed, and the return's signing adds two, so 23 refusals are checked.
TEST_F(CabecalhoDeCopiaVelha, AcoesNoCabecalhoDeUmaCopiaVelhaSaoJulgadasNoCabecalhoGravado)
{
    const QVariantMap prod{{QStringLiteral("P"), produto}};
    const QVariantMap forn{{QStringLiteral("F"), fornecedor}};
    // The lambdas capture the fixture and the two bind maps by reference, so the table must not
    // outlive this test body.
    const std::vector<Tipo> tipos{
        {"saída",
         [&] {
             // Stored with ASSINATURA1 = 0, that is, not signed. B's mark later raises it to 3,
             // and that is what the refusal has to find in the stored row.
             const qint64 n = insere(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                                    "TIPOSAIDA, ASSINATURA1, DATA1) VALUES (0, 8, CURRENT_DATE, "
                                                    "CURRENT_TIMESTAMP, 1, 1, '1', '1', 0, CURRENT_TIMESTAMP) RETURNING CODSAIDA"));
             // The header number goes into the text through %1 while the product stays a bound
             // parameter. Both can stand in one statement because arg() only touches the %
             // markers.
             insere(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                                   "VALUES (0, %1, :P, 2, '1', 'L1', 1) RETURNING SEQUENCIA")
                        .arg(n),
                    prod);
             return n;
         },
         [&](qint64 n) {
             auto s = std::make_unique<TCad_Saida>(*a.dados);
             s->DiasLimiteSaida = 3;
             s->AbreSaida(n);
             // Ownership passes to a pointer to the base class, so the screen is later destroyed
             // through Documento.
             return std::unique_ptr<Documento>(std::move(s));
         },
         [](Documento &d) -> Dataset & { return static_cast<TCad_Saida &>(d).Saida1; }, QStringLiteral("SAIDA1"),
         QStringLiteral("CODSAIDA"), QStringLiteral("SAIDA2"), QStringLiteral("CODSAIDA"),
         QStringLiteral("IMPRESSO = 'S', ASSINATURA1 = 3"), QStringLiteral("Saida assinada digitalmente. impossível modificar"),
         QStringLiteral("Saida assinada digitalmente. impossível modificar"),
         QStringLiteral("Saída nº %1 foi excluída em outra estação.\rImpossível modificar.")},
        {"entrada",
         [&] {
             // TRAVA starts as 'N', so the screen reads an unlocked entry and only B's mark locks
             // it.
             const qint64 n = insere(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, "
                                                    "TIPOENTRADA, TIPO2, CODIGO, A_CODIGO1, TRAVA) VALUES (0, '77', :F, "
                                                    "CURRENT_DATE, CURRENT_TIMESTAMP, '1', 8, '1', '2', 1, 1, 'N') RETURNING NUMERO"),
                                     forn);
             // In ENTRA2 the column NUMERO holds the product and ENTRADA the entry. Linking by
             // NUMERO, as in the header, would pick up lines of other entries.
             insere(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, "
                                   "MOVSTOK) VALUES (0, %1, :P, 5, 2, 'L1', '2030-01-31', '1') RETURNING SEQUENCIA")
                        .arg(n),
                    prod);
             return n;
         },
         [&](qint64 n) {
             // Unlike the other screens of the table, this one is built on the zelva transaction
             // itself, and it goes through FormCreate and FormActivate before a document is
             // opened.
             auto e = std::make_unique<TCad_Entrada>(a.sgbd->TransZelva());
             e->FormCreate();
             e->FormActivate();
             e->AbreEntrada(n);
             return std::unique_ptr<Documento>(std::move(e));
         },
         [](Documento &d) -> Dataset & { return static_cast<TCad_Entrada &>(d).Entra1; }, QStringLiteral("ENTRA1"),
         QStringLiteral("NUMERO"), QStringLiteral("ENTRA2"), QStringLiteral("ENTRADA"), QStringLiteral("TRAVA = 'S'"),
         QStringLiteral("Entrada encontra-se travada. Impossível alteração."),
         QStringLiteral("impossível Excluir Entrada Travada!"),
         QStringLiteral("Entrada nº %1 foi excluída em outra estação.\rImpossível alteração."),
         {{"impressão",
           [](Documento &d) {
               // The print hook is replaced by one that fails the test, so a refusal that came
               // only after the printing would be noticed.
               auto &e = static_cast<TCad_Entrada &>(d);
               e.imprimeEntrada = [](const QString &, qint64, bool) { ADD_FAILURE() << "printed"; };
               e.ImprimirClick(false, QString());
           },
           QString()}}},
        {"devolução",
         [&] {
             const qint64 n = insere(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, "
                                                    "TRATAMENTO, PEDIDO, TIPODEV, STOK, ASSINATURA1, DATA1) VALUES (0, 8, "
                                                    "CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, 0, 0, 0, '1', '1', 0, "
                                                    "CURRENT_TIMESTAMP) RETURNING NUMERO"));
             // Here too NUMERO is the product. The link to the return is CODDEV.
             insere(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, MOVSTOK, FATOR, USER1) "
                                   "VALUES (0, %1, :P, 1, '1', 1, 1) RETURNING SEQUENCIA")
                        .arg(n),
                    prod);
             return n;
         },
         [&](qint64 n) {
             auto d = std::make_unique<TCad_Devolve>(*a.dados);
             // Cria comes before the document is shown. The adjustment and the purchase order
             // below keep the same order.
             d->Cria();
             d->MostraNota(n);
             return std::unique_ptr<Documento>(std::move(d));
         },
         [](Documento &d) -> Dataset & { return static_cast<TCad_Devolve &>(d).DEV1; }, QStringLiteral("DEV1"),
         QStringLiteral("NUMERO"), QStringLiteral("DEV2"), QStringLiteral("CODDEV"), QStringLiteral("ASSINATURA1 = 3"),
         QStringLiteral("Devolução já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja quem assinou "
                        "digitalmente"),
         QStringLiteral("Devolução já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja quem assinou "
                        "digitalmente"),
         QStringLiteral("Devolução nº %1 foi excluída em outra estação.\rImpossível modificar."),
         {{"assinatura",
           [](Documento &d) {
               // A fixed answer stands in for the person signing, so signing has what it asks for
               // and the refusal has to come from the stored header.
               auto &dev = static_cast<TCad_Devolve &>(d);
               dev.AssinaturaPapel = [](int) { return std::optional<int>(5); };
               dev.Assinar();
           },
           QStringLiteral("Devolução já foi assinada digitalmente. impossível modificar,\rTecle F12 e Veja quem assinou "
                          "digitalmente")}}},
        {"ajuste",
         [&] {
             // An adjustment is stored as a header alone, so its row below leaves both line names
             // empty.
             return insere(QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, CONCLUIDO, IMPRESSO, STOK) "
                                          "VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 'N', 'N', 1) RETURNING NUMERO"));
         },
         [&](qint64 n) {
             auto j = std::make_unique<TCad_Ajuste>(*a.dados);
             j->Cria();
             j->MostraAjuste(n);
             return std::unique_ptr<Documento>(std::move(j));
         },
         [](Documento &d) -> Dataset & { return static_cast<TCad_Ajuste &>(d).Ajuste; }, QStringLiteral("AJUSTE"),
         QStringLiteral("NUMERO"), QString(), QString(), QStringLiteral("CONCLUIDO = 'S'"),
         QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão"),
         QStringLiteral("Ajuste não pode ser alterado. Após a sua conclusão"),
         QStringLiteral("Ajuste nº %1 foi excluído em outra estação.\rImpossível alterar.")},
        {"pedido de compra",
         [&] {
             // No signature column is filled in, so the order starts unsigned. B's mark then sets
             // ASSINATURA3 together with its date.
             const qint64 n = insere(QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, "
                                                    "ACRESCIMO, PARCELA, CODIGO, A_CODIGO1, COTACAO, CHECADO) VALUES (0, "
                                                    "'P-Pedido', :F, CURRENT_DATE, 100, 0, 0, 0, 0, 1, 1, 44, 'N') "
                                                    "RETURNING NUMERO"),
                                     forn);
             // NUMERO is again the product, and PEDIDOPC ties the line to the order.
             insere(QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI) "
                                   "VALUES (0, %1, :P, 1, 1, 2, 0, 0) RETURNING SEQUENCIA")
                        .arg(n),
                    prod);
             return n;
         },
         [&](qint64 n) {
             auto c = std::make_unique<TCad_PC>(*a.dados);
             c->Cria();
             c->MostraPedido(n);
             return std::unique_ptr<Documento>(std::move(c));
         },
         [](Documento &d) -> Dataset & { return static_cast<TCad_PC &>(d).PC1; }, QStringLiteral("PC1"),
         QStringLiteral("NUMERO"), QStringLiteral("PC2"), QStringLiteral("PEDIDOPC"),
         QStringLiteral("ASSINATURA3 = 1, DATAASS3 = CURRENT_TIMESTAMP"),
         QStringLiteral("A.F. já assinatura. Impossivel alterar/excluir"),
         QStringLiteral("A.F. já assinatura. Impossivel alterar/excluir"),
         QStringLiteral("Pedido de Compra nº %1 foi excluído em outra estação.\rImpossível alterar.")},
    };

    // A's actions on the header: what it began before B's change, and what it does after.
    struct Acao {
        const char *nome;
        bool excluida; // B deleted the document (else B marked it)
        bool edicao;   // an edit begun before B's change, saved after it
    };
    // The four combinations of the two flags. When B deleted the document the text is the same for
    // a save and a delete. When B marked it, each action has its own text, though some kinds use
    // the same words for both.
    const Acao acoes[] = {
        {"marcado / alteração gravada", false, true},
        {"marcado / excluído", false, false},
        {"excluído / alteração gravada", true, true},
        {"excluído / excluído", true, false},
    };
    for (const Tipo &t : tipos) {
        for (const Acao &acao : acoes) {
            const std::string nome = std::string(t.nome) + ": " + acao.nome;
            SCOPED_TRACE(nome);
            // A new document for each case, as B's change leaves the earlier one marked or gone.
            const qint64 n = t.cria();
            tela = t.abre(n);
            Dataset &cabecalho = t.cabecalho(*tela);
            // Without this a screen that had opened nothing could refuse for another reason and
            // the case would prove little.
            ASSERT_EQ(tela->NumeroMostrado(), n);
            // The edit has to begin before B commits, so that the screen's values are already old
            // when saved. OBSERVACAO is a column that no mark touches, so the refusal cannot come
            // from both stations writing the same field.
            if (acao.edicao) {
                cabecalho.edit();
                ASSERT_EQ(cabecalho.state(), Dataset::State::Edit);
                cabecalho.fieldByName("OBSERVACAO").setValue(QStringLiteral("ALTERADA NA ESTAÇÃO A"));
            }

            OutraEstacaoNoBanco b(a.dbs);
            QStringList sql;
            if (acao.excluida) {
                // Lines go before their header, so at no point is a line left without the document
                // it belongs to.
                if (!t.linhas.isEmpty())
                    sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.linhas, t.chaveDasLinhas).arg(n);
                sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.tabela, t.chave).arg(n);
            } else {
                // The first arg() fills three markers at once and the second fills %4. For an
                // entry numbered 12 the result is UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = 12.
                sql << QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4").arg(t.tabela, t.marca, t.chave).arg(n);
            }
            b.executa(QStringLiteral("zelva"), sql);

            // Taken after B's commit, so B's change is part of what must stay. For a deleted
            // document the query finds no row, and a save that stored the header again would show
            // up as a difference.
            Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(t.tabela, t.chave).arg(n)}};
            if (!t.linhas.isEmpty())
                retrato.mais(a.dbs.zelva(),
                             QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY 1").arg(t.linhas, t.chaveDasLinhas).arg(n));
            // The deletion is looked at first: a document that is gone is refused as deleted
            // whichever action A tries.
            const QString texto = acao.excluida ? t.excluido.arg(n) : acao.edicao ? t.recusaEdicao : t.recusaExclusao;
            EXPECT_TRUE(Recusada(a.prompter,
                                 [&] {
                                     if (acao.edicao)
                                         tela->Gravar();
                                     else
                                         tela->Excluir();
                                 },
                                 texto, retrato));
            // What was typed stays on the screen, to be cancelled.
            if (acao.edicao)
                EXPECT_EQ(cabecalho.state(), Dataset::State::Edit);
            // The refused edit is still open at this point and is given up before its screen is
            // destroyed.
            if (cabecalho.isEditing())
                cabecalho.cancel();
            // The screen is closed before the next document is stored. cabecalho refers to a
            // dataset inside it and must not be used after this.
            tela.reset();
        }
        // The same course as above for the kind's own actions, but with no edit begun: A only has
        // the document on the screen.
        for (const Tipo::Outra &outra : t.outras) {
            for (const bool excluida : {false, true}) {
                // An empty text says that the mark does not stand in the way of this action, so
                // there is no refusal to check. For printing an entry only the deleted case runs.
                if (!excluida && outra.recusaMarcado.isEmpty())
                    continue;
                const std::string nome = std::string(t.nome) + ": " + (excluida ? "excluído / " : "marcado / ") + outra.nome;
                SCOPED_TRACE(nome);
                const qint64 n = t.cria();
                tela = t.abre(n);
                ASSERT_EQ(tela->NumeroMostrado(), n);
                OutraEstacaoNoBanco b(a.dbs);
                QStringList sql;
                if (excluida) {
                    if (!t.linhas.isEmpty())
                        sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.linhas, t.chaveDasLinhas).arg(n);
                    sql << QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(t.tabela, t.chave).arg(n);
                } else {
                    sql << QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4").arg(t.tabela, t.marca, t.chave).arg(n);
                }
                b.executa(QStringLiteral("zelva"), sql);
                // Again taken after B has committed, so anything found changed afterwards was
                // written by A's action.
                Retrato retrato{{&a.dbs.zelva(), QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(t.tabela, t.chave).arg(n)}};
                if (!t.linhas.isEmpty())
                    retrato.mais(a.dbs.zelva(), QStringLiteral("SELECT * FROM %1 WHERE %2 = %3 ORDER BY 1")
                                                    .arg(t.linhas, t.chaveDasLinhas)
                                                    .arg(n));
                // The action works through the base reference and casts it back to its own kind,
                // which holds because tela was opened by this same row of the table.
                EXPECT_TRUE(Recusada(a.prompter, [&] { outra.acao(*tela); },
                                     excluida ? t.excluido.arg(n) : outra.recusaMarcado, retrato));
                tela.reset();
            }
        }
    }
}

// Both workstations change one exit's header; this one's save is refused as changed there
// ("cancele para ver o que está gravado"), and its Cancel does that: the exit edited stays
// shown, read again as stored, instead of the newest exit.
TEST_F(CabecalhoDeCopiaVelha, CancelarDepoisDaRecusaFicaNaSaidaEMostraOGravado)
{
    // Stores an exit whose OBSERVACAO is 'LIDA', the text A reads. It differs from both later
    // texts, so the final check can tell which of the three is shown.
    auto cria = [&] {
        return insere(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                                     "ASSINATURA1, OBSERVACAO) VALUES (0, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', "
                                     "0, 'LIDA') RETURNING CODSAIDA"));
    };
    const qint64 editada = cria();
    const qint64 ultima = cria();
    // The edited exit must not be the newest one. If it were, staying on it and jumping to the
    // newest would look the same.
    ASSERT_GT(ultima, editada);
    auto s = std::make_unique<TCad_Saida>(*a.dados);
    s->DiasLimiteSaida = 3;
    // Cria and InstalaAcoes come before the first command, since the test goes through Acoes, as
    // the screen's buttons would, and not straight to the dataset.
    s->Cria();
    s->InstalaAcoes();
    s->AbreSaida(editada);
    s->Acoes->executa(AcoesCadastro::Alterar);
    ASSERT_EQ(s->Saida1.state(), Dataset::State::Edit);
    s->Saida1.fieldByName("OBSERVACAO").setValue(QStringLiteral("DA ESTAÇÃO A"));
    // Stored after A's read and before A's save, and on the very column A is editing, so the save
    // meets a row that is no longer the one it read.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA1 SET OBSERVACAO = 'DA ESTAÇÃO B' WHERE CODSAIDA = %1").arg(editada));
    // Messages from opening the exit are dropped, so the count of one below belongs to the refused
    // save alone.
    a.prompter.shown.clear();
    // The refusal shows its message first and then stops the command with SilentAbort, so both the
    // exception and the text are checked.
    EXPECT_THROW(s->Acoes->executa(AcoesCadastro::Salvar), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("cancele para ver o que está gravado")));

    // Three things are expected of this Cancel: the edit is closed, the same exit stays shown, and
    // OBSERVACAO holds B's text. Getting back 'LIDA' would mean that only the old copy had been
    // restored.
    s->Acoes->executa(AcoesCadastro::Cancelar);
    EXPECT_EQ(s->Saida1.state(), Dataset::State::Browse);
    EXPECT_EQ(s->SaidaMostrada(), editada);
    EXPECT_EQ(s->Saida1.fieldByName("OBSERVACAO").asString(), QStringLiteral("DA ESTAÇÃO B"));
    // A cancel with nothing refused still lands where it always did.
    s->Acoes->executa(AcoesCadastro::Alterar);
    // The refusal counts for one Cancel only. This edit had none, so the screen moves to the
    // newest exit as usual.
    s->Acoes->executa(AcoesCadastro::Cancelar);
    EXPECT_EQ(s->SaidaMostrada(), ultima);
}
