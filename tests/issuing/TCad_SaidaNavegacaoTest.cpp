// Moving through the running stock's exits, deleting from the toolbar and the whole-class
// transfer's split of a balance over the lots.

#include "AmbienteSaida.h"

#include "support/ScriptedPrompter.h"
#include "base/SilentAbort.h"

namespace {

using Linha = TransferenciaGeralSaida::LinhaTransferencia;

} // namespace

// The balance is issued from the lots of latest expiry first; what the lots do not cover goes
// without lot, and a lot larger than what is left gives only what is left.
TEST(TransferenciaGeral, DivideOSaldoPelosLotes)
{
    // The lots are listed with the latest expiry first, which is also the order of the expected
    // splits. Together they hold 13.
    const std::vector<TransferenciaGeralSaida::LoteSaldo> lotes{{QStringLiteral("TARDE"), QDate(2031, 1, 1), 6},
                                                   {QStringLiteral("CEDO"), QDate(2030, 1, 1), 7}};
    struct Caso {
        const char *nome;
        Decimal saldo;
        std::vector<TransferenciaGeralSaida::LoteSaldo> lotes;
        std::vector<std::pair<QString, qint64>> esperado;
    };
    // For 15, the lots give 6 and 7 and the remaining 2 go out without lot. For 4, the first lot
    // is larger than the balance, so it gives 4 and the second lot produces no line at all. The
    // balance 6,6 is rounded to 7 before it is split, giving 6 + 1; cutting off the fraction would
    // have ended with the first lot.
    const Caso casos[] = {
        {"10 -> 6 + 4", 10, lotes, {{QStringLiteral("TARDE"), 6}, {QStringLiteral("CEDO"), 4}}},
        {"15 -> 6 + 7 + 2 sem lote", 15, lotes, {{QStringLiteral("TARDE"), 6}, {QStringLiteral("CEDO"), 7}, {QString(), 2}}},
        {"13 -> 6 + 7", 13, lotes, {{QStringLiteral("TARDE"), 6}, {QStringLiteral("CEDO"), 7}}},
        {"4 -> 4 do primeiro lote", 4, lotes, {{QStringLiteral("TARDE"), 4}}},
        {"sem lote -> o saldo", 9, {}, {{QString(), 9}}},
        {"saldo fracionado arredondado", *Decimal::parse(u"6,6"), lotes, {{QStringLiteral("TARDE"), 6}, {QStringLiteral("CEDO"), 1}}},
    };
    for (const Caso &c : casos) {
        const std::vector<Linha> linhas = TransferenciaGeralSaida::DivideTransferencia(c.saldo, c.lotes);
        std::vector<std::pair<QString, qint64>> obtido;
        for (const Linha &l : linhas)
            obtido.emplace_back(l.lote, l.quantidade);
        // The comparison covers order and number of lines, so a line of quantity 0 or a swapped
        // lot would fail.
        EXPECT_EQ(obtido, c.esperado) << c.nome;
    }
}

class NavegacaoSaidaTest : public AmbienteSaida {
protected:
    qint64 nova(const QString &stok)
    {
        NovaSaida n;
        n.stok = stok;
        return criaSaida(n);
    }
};

// Exits of another stock between two of this stock are stepped over in one move; at the ends the
// exit stays and the user is told.
TEST_F(NavegacaoSaidaTest, AtravessaLacunasEAvisaNasPontas)
{
    // The test needs exit numbers that rise in order of creation: this stock, two of the other,
    // this stock again. The assertions below check that the foreign exits lie between a and b. The
    // local a hides the fixture's member of the same name, which is why the query further down
    // writes this->a.
    const qint64 a = nova(QStringLiteral("1"));
    const qint64 outra1 = nova(QStringLiteral("2"));
    const qint64 outra2 = nova(QStringLiteral("2"));
    const qint64 b = nova(QStringLiteral("1"));
    ASSERT_LT(a, outra1);
    ASSERT_LT(outra2, b);
    ScriptedPrompter p;
    TCad_Saida &s = abre();
    // The database may hold exits older than the ones made here, so the first exit of the stock is
    // looked up rather than taken to be a.
    const qint64 primeira = le(this->a.dbs.zelva(), QStringLiteral("SELECT MIN(CODSAIDA) FROM SAIDA1 WHERE STOK = '1'")).toLongLong();

    struct Passo {
        const char *nome;
        qint64 de;
        int tag;
        qint64 para;
        QString aviso;
    };
    // The tags are 1 for first, 2 for previous, 3 for next and 4 for last. From a, one step with
    // tag 3 must land on b, passing both exits of stock 2. At either end the number stays the same
    // and the only sign is the message.
    const Passo passos[] = {
        {"proximo salta a outra loja", a, 3, b, {}},
        {"anterior salta a outra loja", b, 2, a, {}},
        {"proximo na ultima fica e avisa", b, 3, b, QStringLiteral("Atenção você Já esta no Final do Arquivo")},
        {"anterior na primeira fica e avisa", primeira, 2, primeira, QStringLiteral("Atenção você Já esta no Inicio do Arquivo")},
        {"primeiro", b, 1, primeira, {}},
        {"ultimo", a, 4, b, {}},
    };
    for (const Passo &ps : passos) {
        p.shown.clear();
        // Each step starts from its own exit, so no step depends on where the one before it ended.
        ASSERT_TRUE(s.MostraSaida(ps.de)) << ps.nome;
        s.Navega(ps.tag);
        EXPECT_EQ(s.SaidaMostrada(), ps.para) << ps.nome;
        if (ps.aviso.isEmpty())
            EXPECT_TRUE(p.shown.empty()) << ps.nome;
        else
            EXPECT_EQ(p.texts(), QStringList{ps.aviso}) << ps.nome;
    }
    // Another stock's exit is not shown by number.
    EXPECT_FALSE(s.MostraSaida(outra1));
}

// The last exit is this stock's newest even when the generator's exit belongs to another stock.
TEST_F(NavegacaoSaidaTest, UltimaDesteEstoqueQuandoAMaisNovaEDeOutro)
{
    // The exit of stock 2 is created second and is therefore the newest overall. Going to the last
    // exit has to end at b, the newest of this stock.
    const qint64 b = nova(QStringLiteral("1"));
    nova(QStringLiteral("2"));
    TCad_Saida &s = abre();
    s.VaiParaUltima();
    EXPECT_EQ(s.SaidaMostrada(), b);
}

// Headers and lines are counted apart, so that a refused delete can be shown to have kept both.
class ExcluirSaidaTest : public AmbienteSaida {
protected:
    int linhas(qint64 cod) { return conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod); }
    int cabecalhos(qint64 cod) { return conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod); }
};

// An exit made from a prescription keeps a prescription part in PEDIDO: deleting it must not give
// back the request that happens to bear that number.
TEST_F(ExcluirSaidaTest, SaidaDePrescricaoNaoReabrePedido)
{
    const qint64 pedido = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, TIPOSOLPROD, "
                                            "NOTASAIDA) VALUES (0, 8, CURRENT_DATE, 1, 1, '1', 0) RETURNING NUMERO"))
                              .toLongLong();
    NovaSaida n;
    // The exit's PEDIDO is given the number of an existing request on purpose, while PRESCRICAO
    // marks it as coming from a prescription. This is the collision the delete has to recognize.
    n.pedido = pedido;
    n.prescricao = 41;
    const qint64 cod = criaSaida(n);
    // The request can be pointed at the exit only now, since the exit's number did not exist when
    // the request was inserted.
    le(a.dbs.zelva(), QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :P RETURNING NUMERO"),
       {{QStringLiteral("C"), cod}, {QStringLiteral("P"), pedido}});

    ScriptedPrompter p;
    p.answers = {Prompter::mrOk};
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    s.Excluir();
    EXPECT_EQ(cabecalhos(cod), 0);
    // The exit is gone, yet the request must still hold its number and its type. A delete that
    // treated PEDIDO as a request number would have changed them.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :P"),
                 {{QStringLiteral("P"), pedido}})
                  .toLongLong(),
              cod);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TIPOSOLPROD FROM PV1 WHERE NUMERO = :P"),
                 {{QStringLiteral("P"), pedido}})
                  .toString(),
              QStringLiteral("1"));
}

// A refused or unconfirmed delete leaves header and lines in place.
TEST_F(ExcluirSaidaTest, RecusadaOuNaoConfirmadaNaoApagaNada)
{
    struct Caso {
        const char *nome;
        QString impresso;
        int resposta;
    };
    // The first exit is printed and the user would confirm, so only the guard can stop the delete.
    // The second is not printed, so only the cancelled confirmation can.
    const Caso casos[] = {
        {"saida impressa recusada pela guarda", QStringLiteral("S"), Prompter::mrOk},
        {"confirmacao cancelada", QString(), Prompter::mrCancel},
    };
    for (const Caso &c : casos) {
        NovaSaida n;
        n.impresso = c.impresso;
        const qint64 cod = criaSaida(n);
        ScriptedPrompter p;
        p.answers = {c.resposta};
        TCad_Saida &s = abre();
        ASSERT_TRUE(s.MostraSaida(cod)) << c.nome;
        // A refusal may end in SilentAbort, while a cancelled confirmation may simply return. Both
        // are accepted, because what counts is the state of the tables afterwards.
        try {
            s.Excluir();
        } catch (const SilentAbort &) {
        }
        EXPECT_EQ(cabecalhos(cod), 1) << c.nome;
        EXPECT_EQ(linhas(cod), 1) << c.nome;
        saida.reset();
    }
}

class TransfGeralTest : public AmbienteSaida {
protected:
    // A product of class 990 entered into stock 1 with the given lots (lot, quantity, days to
    // expiry; an empty lot enters without lot).
    qint64 produtoComLotes(const QString &ativo, const std::vector<std::tuple<QString, int, int>> &lotes)
    {
        // Class, product, entry and lot lines are written in one transaction and committed
        // together, before the screen is opened.
        Transaction tr(a.dbs.zelva());
        Query c(tr);
        // The test calls this method twice with the same class, so the row is updated if it
        // already exists; a plain insert would create it a second time.
        c.setSql(QStringLiteral("UPDATE OR INSERT INTO CLASSES (CLASSE, NOME) VALUES (990, 'CLASSE DE TESTE') MATCHING (CLASSE)"));
        c.exec();
        Query p(tr);
        p.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, ATIVO) VALUES (0, 'PRODUTO DE TESTE', 990, :A) "
                                "RETURNING NUMERO"));
        p.setParam(QStringLiteral("A"), ativo);
        const qint64 numero = p.singleValue().toLongLong();
        Query e(tr);
        e.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, CLIFOR, DATA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                                "VALUES (0, 1, CURRENT_DATE, '1', 1, '1', 1, 1) RETURNING NUMERO"));
        const qint64 entrada = e.singleValue().toLongLong();
        for (const auto &[lote, qtde, dias] : lotes) {
            Query l(tr);
            l.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, LOTE, VALIDADE, "
                                    "MOVSTOK, USER1) VALUES (0, :E, :N, :Q, 1, :L, :V, '1', 1)"));
            l.setParam(QStringLiteral("E"), entrada);
            l.setParam(QStringLiteral("N"), numero);
            l.setParam(QStringLiteral("Q"), qtde);
            // An empty lot is stored as NULL, and its expiry as well. The number of days given for
            // it is then ignored.
            l.setParam(QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote));
            l.setParam(QStringLiteral("V"), lote.isEmpty() ? QVariant() : QVariant(QDate::currentDate().addDays(dias)));
            l.exec();
        }
        tr.commit();
        return numero;
    }

    std::vector<std::pair<QString, double>> linhas(qint64 cod, qint64 numero)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // Rows come back in the order they were issued, so the comparison also proves which lot
        // went first. A NULL lot is returned as an empty string.
        q.setSql(QStringLiteral("SELECT LOTE, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C AND CODIGOMM = :N ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), cod);
        q.setParam(QStringLiteral("N"), numero);
        q.open();
        std::vector<std::pair<QString, double>> r;
        for (; !q.eof(); q.next())
            r.emplace_back(q.field(0).isNull() ? QString() : q.field(0).asString().trimmed(), q.field(1).asFloat());
        tr.commit();
        return r;
    }
};

// The class's active products are issued lot by lot, the latest expiry first; an inactive
// product of the class is left alone.
TEST_F(TransfGeralTest, SaldoDaClassePorLote)
{
    using Linhas = std::vector<std::pair<QString, double>>;
    // The product enters with 6 + 7 + 2 = 15, the last 2 without lot. The lot expiring in 700 days
    // must go out before the one expiring in 300, and the part without lot comes last.
    const qint64 quinze = produtoComLotes(QStringLiteral("S"), {{QStringLiteral("TARDE"), 6, 700},
                                                                {QStringLiteral("CEDO"), 7, 300},
                                                                {QString(), 2, 0}});
    // This product has a balance of 5, so its absence from the exit comes from being inactive and
    // not from having nothing to issue.
    const qint64 inativo = produtoComLotes(QStringLiteral("N"), {{QString(), 5, 0}});
    NovaSaida n;
    n.tipo = QStringLiteral("4");
    const qint64 cod = criaSaida(n);
    ScriptedPrompter p;
    p.inputs = {QStringLiteral("990")};
    TCad_Saida &s = abre();
    ASSERT_TRUE(s.MostraSaida(cod));
    s.Transferencia.TransfGeral();
    EXPECT_EQ(linhas(cod, quinze), (Linhas{{QStringLiteral("TARDE"), 6}, {QStringLiteral("CEDO"), 7}, {QString(), 2}}));
    EXPECT_TRUE(linhas(cod, inativo).empty());

    // "X" gives up.
    p.inputs = {QStringLiteral("x")};
    s.Transferencia.TransfGeral();
    EXPECT_EQ(linhas(cod, quinze).size(), 3u);
}

// The go-to boxes: an exit of another stock is not shown (the user is told and the last exit
// of this stock shows); a request or prescription not dispensed only tells.
TEST_F(NavegacaoSaidaTest, IrParaCodigoPedidoEPrescricao)
{
    // The same record is reused for the second exit with another stock and request number, while
    // the prescription exit starts from a fresh one.
    NovaSaida n;
    n.pedido = 4711;
    const qint64 desta = criaSaida(n);
    n.stok = QStringLiteral("2");
    n.pedido = 4712;
    n.prescricao = 0;
    const qint64 outra = criaSaida(n);
    NovaSaida rx;
    rx.prescricao = 9191;
    const qint64 daPrescricao = criaSaida(rx);
    // Created last, this is the newest exit of stock 1. It differs from the exit each case starts
    // on, so falling back to the last exit can be told apart from staying in place.
    const qint64 ultima = nova(QStringLiteral("1"));

    struct Caso {
        const char *nome;
        void (TCad_Saida::*acao)();
        QString digitado;
        qint64 mostrada;
        QString aviso;
    };
    // There are three outcomes. A number found in this stock is shown without a message. An exit
    // that belongs to another stock gives a message and moves to ultima. A request or prescription
    // with no exit gives a message and stays on daPrescricao, the starting exit. Blank input does
    // neither.
    const Caso casos[] = {
        {"codigo desta loja", &TCad_Saida::IrParaCodigo, QString::number(desta), desta, {}},
        {"codigo de outra loja", &TCad_Saida::IrParaCodigo, QString::number(outra), ultima,
         QStringLiteral("Registro ") + QString::number(outra) + QStringLiteral(" não Encontrado! Favor verificar\rse o registro esta no Estoque atual")},
        {"pedido desta loja", &TCad_Saida::IrParaPedido, QStringLiteral("4711"), desta, {}},
        {"pedido de outra loja", &TCad_Saida::IrParaPedido, QStringLiteral("4712"), ultima,
         QStringLiteral("Pedido 4712 não Encontrado! Favor verificar\rse o registro esta no Estoque atual")},
        {"pedido nao dispensado", &TCad_Saida::IrParaPedido, QStringLiteral("99999"), daPrescricao,
         QStringLiteral("Pedido ainda não dispensado")},
        {"prescricao", &TCad_Saida::IrParaPrescricao, QStringLiteral("9191"), daPrescricao, {}},
        {"prescricao nao dispensada", &TCad_Saida::IrParaPrescricao, QStringLiteral("1"), daPrescricao,
         QStringLiteral("Prescrição ainda não dispensado")},
        {"vazio nao faz nada", &TCad_Saida::IrParaCodigo, QStringLiteral("  "), daPrescricao, {}},
    };
    TCad_Saida &s = abre();
    for (const Caso &c : casos) {
        ScriptedPrompter p;
        ASSERT_TRUE(s.MostraSaida(daPrescricao));
        p.inputs = {c.digitado};
        (s.*c.acao)();
        EXPECT_EQ(s.SaidaMostrada(), c.mostrada) << c.nome;
        EXPECT_EQ(p.texts(), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso}) << c.nome;
    }
    ScriptedPrompter p;
    // Text that is not a number is refused with one message and SilentAbort, unlike blank input,
    // which is ignored.
    p.inputs = {QStringLiteral("12a")};
    EXPECT_THROW(s.IrParaCodigo(), SilentAbort);
    EXPECT_EQ(p.shown.size(), 1u);
}
