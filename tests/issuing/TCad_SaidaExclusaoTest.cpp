// Deleting a whole exit: every guard runs before anything goes, and the ward request is given
// back only when it is still marked as served by the exit deleted.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"
#include "estoque/EmpenhoTransferencia.h"

#include <functional>

namespace {

// The defaulted comparison is exact, balance included, so a deletion has to bring back precisely
// the quantity taken. The member order matters because fotografa and the expected values below
// fill it by position.
struct Fotografia {
    int cabecalho = 0;
    int linhas = 0;
    int kits = 0;
    double saldo = 0;
    bool operator==(const Fotografia &) const = default;
};

} // namespace

class ExclusaoSaidaTest : public AmbienteSaida {
protected:
    // The three counts belong to the exit given, but the balance is that of the product from
    // produto(), whichever exit moved it. Two snapshots are comparable only if nothing else moves
    // that product in between.
    Fotografia fotografa(qint64 cod)
    {
        return {conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod),
                conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C"), cod),
                conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA3 WHERE CODSAIDA = :C"), cod), saldo(produto())};
    }

    // TIPOSOLPROD starts filled, which lets a later test recognise a released request by finding
    // it null. The key is taken from RETURNING because the insert passes 0 as NUMERO.
    qint64 pedido(qint64 notasaida)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, TIPOSOLPROD, NOTASAIDA) "
                                 "VALUES (0, 8, CURRENT_DATE, 1, 1, '1', :N) RETURNING NUMERO"),
                  {{QStringLiteral("N"), notasaida}})
            .toLongLong();
    }

    // Marking is a separate step because the two keys depend on each other: the exit is created
    // with the request's number, and the mark needs the exit's code.
    void marcaPedido(qint64 numero, qint64 notasaida)
    {
        le(a.dbs.zelva(), QStringLiteral("UPDATE PV1 SET NOTASAIDA = :N WHERE NUMERO = :P RETURNING NUMERO"),
           {{QStringLiteral("N"), notasaida}, {QStringLiteral("P"), numero}});
    }

    // A null NOTASAIDA converts to 0, so an unmarked request reads the same whether the column
    // holds null or zero.
    qint64 notaSaida(qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :P"),
                  {{QStringLiteral("P"), numero}})
            .toLongLong();
    }
};

// Refusals by the header's guard and by a line's guard alike leave header, lines, kits and
// balances as they were.
TEST_F(ExclusaoSaidaTest, RecusaNaoApagaNada)
{
    // An empty mensagem means that only the end of the prompt is checked, not its whole text.
    struct Caso {
        const char *nome;
        NovaSaida saida;
        bool dataMinima;
        QString mensagem;
    };
    NovaSaida impressa;
    impressa.impresso = QStringLiteral("S");
    // Five days back is past the 3 days quoted in the expected message, and the exit is also
    // printed.
    impressa.diasAtras = 5;
    NovaSaida antiga;
    // Twenty days back falls before the minimum date, which the loop sets at ten days back for
    // this case.
    antiga.diasAtras = 20;
    NovaSaida assinada;
    assinada.assinatura = 3;
    const Caso casos[] = {
        {"impressa fora do limite", impressa, false,
         QStringLiteral("Saída já impressa/Data Superior ao permitido. Impossível modificar\r"
                        "No momento esta configurado para 3 dias no cadastro de Empresas,\r"
                        "paramatros: diaslimetesaida")},
        {"linha antes da data minima", antiga, true,
         QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara Saidas é de ")
             + QDate::currentDate().addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral("\rimpossível lançar com data inferior")},
        {"assinada, linhas travadas", assinada, false, QString()},
    };
    // the whole document, or the header alone through its dataset (the database would take
    // the lines with it)
    const std::function<void(TCad_Saida &)> vias[] = {
        [](TCad_Saida &s) { s.ExcluiSaida(); },
        [](TCad_Saida &s) { s.Saida1.remove(); },
    };
    // Each route meets each case with an exit of its own, so one refusal cannot influence the
    // next.
    for (const auto &exclui : vias) {
        for (const Caso &c : casos) {
            const qint64 cod = criaSaida(c.saida);
            const Fotografia antes = fotografa(cod);
            // Without a line in the exit, the unchanged line count would prove nothing and a
            // line's guard would have nothing to refuse.
            ASSERT_EQ(antes.linhas, 1);
            TCad_Saida &s = abre();
            // The minimum date is set after criaSaida, so the old exit exists before the limit
            // applies. Cases without a limit pass a null date instead of keeping the one from the
            // case before.
            travaSaidas(c.dataMinima ? QDate::currentDate().addDays(-10) : QDate());
            s.AbreSaida(cod);
            // Prompts recorded up to here are dropped, so the count below covers the deletion
            // alone.
            a.prompter.shown.clear();
            EXPECT_THROW(exclui(s), SilentAbort) << c.nome;
            // This has to be an ASSERT, since front() below is undefined on an empty container.
            ASSERT_EQ(a.prompter.shown.size(), 1u) << c.nome;
            if (!c.mensagem.isEmpty())
                EXPECT_EQ(a.prompter.shown.front().text, c.mensagem) << c.nome;
            else
                EXPECT_TRUE(a.prompter.shown.front().text.endsWith(QStringLiteral("Impossível modificar (1)")))
                    << c.nome;
            EXPECT_EQ(fotografa(cod), antes) << c.nome;
            // After the refusal the dataset must still stand on the same exit, not on an emptied
            // or different record.
            EXPECT_EQ(s.Saida1.fieldByName("CODSAIDA").asLargeInt(), cod) << c.nome;
            saida.reset();
        }
    }
}

TEST_F(ExclusaoSaidaTest, ApagaLinhasKitsECabecalhoEDevolveOSaldo)
{
    const double inicial = saldo(produto());
    const qint64 cod = criaSaida({});
    // Shows that creating the exit really took 2 from the balance; otherwise the return to inicial
    // below could pass without any movement.
    EXPECT_DOUBLE_EQ(saldo(produto()), inicial - 2);
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.ExcluiSaida();
    EXPECT_EQ(fotografa(cod), (Fotografia{0, 0, 0, inicial}));
    EXPECT_TRUE(a.prompter.shown.empty());

    // The second exit goes through the header dataset on the same object. Since the first deletion
    // restored the balance, inicial is still the right reference.
    const qint64 outra = criaSaida({});
    s.AbreSaida(outra);
    s.Saida1.remove();
    EXPECT_EQ(fotografa(outra), (Fotografia{0, 0, 0, inicial}));
    EXPECT_TRUE(a.prompter.shown.empty());
}

// A request is released only while it is marked as served by the exit being deleted; PEDIDO of
// an exit made from a prescription is a prescription part, not a request.
TEST_F(ExclusaoSaidaTest, LiberaSoOPedidoServidoPorEstaSaida)
{
    struct Caso {
        const char *nome;
        bool servidoPorEsta;
        int prescricao;
        bool liberado;
    };
    const Caso casos[] = {
        {"pedido servido por esta saida", true, 0, true},
        {"pedido servido por outra saida", false, 0, false},
        {"saida de prescricao com parte igual ao pedido", true, 77, false},
    };
    for (const Caso &c : casos) {
        const qint64 numero = pedido(0);
        NovaSaida n;
        n.pedido = numero;
        n.prescricao = c.prescricao;
        const qint64 cod = criaSaida(n);
        // Adding 1000 gives a mark that differs from this exit: with cod 50 the request carries
        // 1050 and must still carry it after the deletion.
        const qint64 marca = c.servidoPorEsta ? cod : cod + 1000;
        marcaPedido(numero, marca);

        TCad_Saida &s = abre();
        s.AbreSaida(cod);
        s.ExcluiSaida();
        // The exit goes in all three cases; only what happens to the request differs.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod), 0) << c.nome;
        EXPECT_EQ(notaSaida(numero), c.liberado ? 0 : marca) << c.nome;
        // The type was inserted as '1', so null here means the release cleared it along with the
        // mark, and a request that is kept must keep its type.
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT TIPOSOLPROD FROM PV1 WHERE NUMERO = :P"),
                     {{QStringLiteral("P"), numero}})
                      .isNull(),
                  c.liberado)
            << c.nome;
        saida.reset();
    }
}

// An exit made from a prescription gives back the prescription lines it dispensed, so that the
// part can be dispensed again; lines another exit dispensed, or dropped at a discharge, keep
// their marks.
TEST_F(ExclusaoSaidaTest, SaidaDePrescricaoDevolveAsLinhasQueDispensou)
{
    const qint64 at = atendimento(3);
    const qint64 prescricao = le(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED (A_NOTAMED, CODIGOCPS, DATAHORA, IMPRESSO) "
                                                                "VALUES (0, :C, CURRENT_TIMESTAMP, 'S') RETURNING A_NOTAMED"),
                                 {{QStringLiteral("C"), at}})
                                  .toLongLong();
    NovaSaida n;
    n.atendimento = at;
    n.prescricao = int(prescricao);
    // Here PEDIDO holds the part, and 1 matches the PARCELA given to the prescription lines below.
    n.pedido = 1;
    const qint64 cod = criaSaida(n);
    // The lines differ only in NUMEROREF, so the mark alone decides which is given back. They are
    // inserted after the exit because one of them needs its code.
    auto linha = [&](qint64 marca) {
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED2 (SEQUENCIA, A_NOTAMED, PARCELA, MEDICAMENT, QUANTIDADE, NUMEROREF) "
                                                 "VALUES (0, :N, 1, 'ITEM', 1, :M) RETURNING SEQUENCIA"),
                  {{QStringLiteral("N"), prescricao}, {QStringLiteral("M"), marca}})
            .toLongLong();
    };
    const qint64 dispensada = linha(cod), deOutra = linha(cod + 1000), descartada = linha(-1);
    // Returns the value unconverted, so that a cleared mark can be told from a zero.
    auto marca = [&](qint64 seq) {
        return le(a.dbs.fatura(), QStringLiteral("SELECT NUMEROREF FROM NOTAMED2 WHERE SEQUENCIA = :S"), {{QStringLiteral("S"), seq}});
    };

    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.ExcluiSaida();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod), 0);
    EXPECT_TRUE(marca(dispensada).isNull());
    EXPECT_EQ(marca(deOutra).toLongLong(), cod + 1000);
    EXPECT_EQ(marca(descartada).toLongLong(), -1);
}

// The database fills an exit from its request: lines for what the stock holds, pending items
// for the rest, and the request marked as served; a request served by another exit is refused.
TEST_F(ExclusaoSaidaTest, DispensaSaidaPreencheAsLinhasEMarcaOPedido)
{
    const qint64 prod = produto();
    const double noEstoque2 = saldo(prod, 2);
    const qint64 numero = pedido(0);
    // Asking for 5 more than the stock holds forces a split: with 8 in stock, 13 are requested, 8
    // go out and 5 stay pending.
    le(a.dbs.zelva(), QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, FATOR) VALUES (0, :N, :P, :Q, 1) "
                      "RETURNING SEQUENCIA"),
       {{QStringLiteral("N"), numero}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), noEstoque2 + 5}});
    // The code is handed back by reference before the procedure runs, and the commit is reached
    // only if the procedure does not throw.
    auto criaEDispensa = [&](qint64 &cod) {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                "TIPOSAIDA) VALUES (0, :P, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '2', '1') "
                                "RETURNING CODSAIDA"));
        q.setParam(QStringLiteral("P"), numero);
        cod = q.singleValue().toLongLong();
        Query d(tr);
        d.setSql(QStringLiteral("EXECUTE PROCEDURE DISPENSASAIDA(:C, 2)"));
        d.setParam(QStringLiteral("C"), cod);
        d.exec();
        tr.commit();
    };
    qint64 cod = 0;
    criaEDispensa(cod);
    EXPECT_EQ(notaSaida(numero), cod);
    EXPECT_DOUBLE_EQ(saldo(prod, 2), 0.0);
    // With a positive balance only the excess of 5 is pending. Otherwise nothing can be served and
    // the whole quantity asked is pending, which for a balance of 0 is again 5.
    EXPECT_DOUBLE_EQ(Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT SUM(QTDPEDIDO) FROM SAIDAPENDENTE WHERE PEDIDO = :P"),
                                          {{QStringLiteral("P"), numero}})),
                     noEstoque2 > 0 ? 5.0 : noEstoque2 + 5);

    // A second exit for the same request must fail in the procedure, and the request must keep
    // pointing to the first.
    qint64 outra = 0;
    EXPECT_THROW(criaEDispensa(outra), std::exception);
    EXPECT_EQ(notaSaida(numero), cod);
}

// The number is neither padded nor cut, from one digit up to eight.
TEST(EmpenhoTransferencia, TrSeguidoDoNumero)
{
    EXPECT_EQ(EmpenhoTransferencia(123), "TR123");
    EXPECT_EQ(EmpenhoTransferencia(7), "TR7");
    EXPECT_EQ(EmpenhoTransferencia(12345678), "TR12345678");
}

TEST_F(ExclusaoSaidaTest, SaidaTransferidaReconheceOVinculoComBrancos)
{
    const qint64 cod = criaSaida({});
    Transaction tr(a.dbs.zelva());
    // Checked before the entry exists, so the later true result can only come from the row
    // inserted below.
    EXPECT_FALSE(SaidaTransferida(tr, cod));
    Query q(tr);
    q.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, EMPENHO, STOK, CCUSTO, DATA) "
                            "VALUES (0, :E, '1', 1, CURRENT_DATE)"));
    // Padding to ten characters imitates a blank-filled column: for exit 42 the link is TR42
    // followed by six spaces, and it must still be recognised.
    q.setParam(QStringLiteral("E"), EmpenhoTransferencia(cod).leftJustified(10, u' '));
    q.exec();
    EXPECT_TRUE(SaidaTransferida(tr, cod));
    EXPECT_FALSE(SaidaTransferida(tr, cod + 1));
    // The entry is read inside the transaction that inserted it and then undone, so it does not
    // remain for other tests.
    tr.rollback();
}
