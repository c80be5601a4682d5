// Another workstation locks or deletes an entry after this screen read it, and this screen acts
// without reading it again: its lines' add, change and delete and the entry's delete are judged
// on the entry as stored then, refused in the entry's own words, with nothing written.

#include "EntradaAmbiente.h"

#include "support/OutraEstacaoNoBanco.h"

#include <functional>

namespace {

// Prepares a product that may be received, so that a refusal in these tests comes from the state
// of the entry and not from the product.
class GuardaGravadaEntrada : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        executa(a.dbs.zelva(), "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')");
        executa(a.dbs.zelva(), "UPDATE PRODUTOS SET COD_EMBALAGEM = 1, ATIVO = 'S'");
    }
    // The entry, its lines and the balance they made.
    Retrato retrato(qint64 n)
    {
        // Three queries cover what a line can touch: header, lines and the product's balances.
        // ORDER BY 1 keeps the rows in the same order each time, so a difference means a write.
        return Retrato{{&a.dbs.zelva(), QString("SELECT * FROM ENTRA1 WHERE NUMERO = %1").arg(n)},
                       {&a.dbs.zelva(), QString("SELECT * FROM ENTRA2 WHERE ENTRADA = %1 ORDER BY 1").arg(n)},
                       {&a.dbs.zelva(), QString("SELECT STOK, SALDO FROM PRODSTOK WHERE PRODUTO = %1 ORDER BY 1").arg(produto)}}
            .conta(a.dbs.fatura());
    }
};

TEST_F(GuardaGravadaEntrada, AcoesSobreACopiaVelhaSaoJulgadasNaEntradaGravada)
{
    using Acao = std::function<void(TCad_Entrada &)>;
    // An action cut in two, so that the other workstation's change can fall between them. The
    // screen has then already read the entry, and for the line changes also holds typed values,
    // when it tries to write.
    struct Passos {
        const char *nome;
        Acao comeca; // before B's change
        Acao termina; // after it
    };
    const int prod = produto;
    const Passos linhaNova{"linha nova",
                           [prod](TCad_Entrada &t) {
                               t.Entra2.append();
                               t.Entra2.fieldByName("NUMERO").setValue(prod);
                               t.Entra2.fieldByName("QUANTIDADE").setValue(5);
                               t.Entra2.fieldByName("PRECOCOMPRA").setValue(2);
                           },
                           [](TCad_Entrada &t) { t.Entra2.post(); }};
    const Passos linhaAlterada{"linha alterada",
                               [](TCad_Entrada &t) {
                                   t.Entra2.edit();
                                   t.Entra2.fieldByName("QUANTIDADE").setValue(9);
                               },
                               [](TCad_Entrada &t) { t.Entra2.post(); }};
    // Deleting needs no preparation, so the first half is empty and the whole action runs on the
    // stale copy.
    const Passos linhaExcluida{"linha excluída", [](TCad_Entrada &) {}, [](TCad_Entrada &t) { t.Entra2.remove(); }};
    const Passos entradaExcluida{"entrada excluída", [](TCad_Entrada &) {}, [](TCad_Entrada &t) { t.ExcluirClick(); }};

    struct Caso {
        const char *mudanca;
        QStringList sql; // "%1": the entry
        Passos acao;
        QString texto; // the last message; "%1": the entry
    };
    const QString travada = QStringLiteral("Entrada encontra-se travada. Impossível alteração.");
    const QString excluida = QStringLiteral("Entrada nº %1 foi excluída em outra estação.\rImpossível alteração.");
    const QStringList trava{QStringLiteral("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1")};
    const QStringList exclui{QStringLiteral("DELETE FROM ENTRA2 WHERE ENTRADA = %1"),
                             QStringLiteral("DELETE FROM ENTRA1 WHERE NUMERO = %1")};
    // Both changes crossed with the four actions. Deleting a locked entry is the one case with a
    // wording of its own among the locked ones.
    const std::vector<Caso> casos{
        {"travada", trava, linhaNova, travada},
        {"travada", trava, linhaAlterada, travada},
        {"travada", trava, linhaExcluida, travada},
        {"travada", trava, entradaExcluida, QStringLiteral("impossível Excluir Entrada Travada!")},
        {"excluída", exclui, linhaNova, excluida},
        {"excluída", exclui, linhaAlterada, excluida},
        {"excluída", exclui, linhaExcluida, excluida},
        {"excluída", exclui, entradaExcluida, excluida},
    };
    // Taken by value because replaceInStrings below changes the list of statements in place.
    for (Caso c : casos) {
        const std::string nome = std::string(c.mudanca) + " / " + c.acao.nome;
        const qint64 n = entrada("1");
        linha(n, 4);
        TCad_Entrada &t = abre();
        ASSERT_EQ(t.NumeroAtual(), n) << nome;
        if (!t.Entra2.active())
            t.Entra2.open();
        c.acao.comeca(t);
        // Created only after the first half has run, which puts its committed change between the
        // screen's reading and its writing.
        OutraEstacaoNoBanco b(a.dbs);
        b.executa(QStringLiteral("zelva"), c.sql.replaceInStrings(QStringLiteral("%1"), QString::number(n)));
        // Agrees to the questions a deletion may ask, so that it is not given up there and really
        // reaches the check.
        a.prompter.answers = {Prompter::mrOk, Prompter::mrYes};
        // The snapshot is requested after the other workstation's change, so that change is not
        // mistaken for a write of this screen. The number is filled in only where the text has a
        // place for it.
        EXPECT_TRUE(Recusada(a.prompter, [&] { c.acao.termina(t); }, c.texto.contains(u"%1") ? c.texto.arg(n) : c.texto,
                             retrato(n)))
            << nome;
        // Drops this case's screen before the next one opens another entry. The reference t must
        // not be used after this.
        tela.reset();
    }
}

} // namespace
