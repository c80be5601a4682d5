// Receiving stocks' maximum balances, loan repayments, traceability codes, the entry lock, the
// barcode hand-off, the cost total and what the item grid shows of a line.

#include "AmbienteItensSaida.h"

// Adds stock entries to the exit fixture, so that the tests can set up loans, traceable lots,
// recent purchases and entries to be locked. The parameterised fixtures further down build on it
// too.
class LinhasSaidaTest : public ItensSaidaTest {
protected:
    // An entry of stock `stok` from partner `clifor` of type `tipo`, one line of the demo product.
    // Returns the entry line's SEQUENCIA.
    qint64 entrada(const QString &tipo, int clifor, double quantidade, double unitario, int diasAtras = 0,
                   const QString &lote = QStringLiteral("LT9"), int stok = 1)
    {
        // Header and line are written in one transaction, so an entry never exists without its
        // line.
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        // The number is read back through RETURNING and not taken from the inserted 0, because the
        // line below needs the real one to refer to its header.
        h.setSql(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1, "
                                "CLIFOR) VALUES (0, :D, :D, :S, 7, :T, 1, 1, :C) RETURNING NUMERO"));
        // The days are subtracted from today: 10 gives a date ten days ago, and a negative value a
        // date ahead, so -3 is three days from now.
        h.setParam(QStringLiteral("D"), QDateTime(QDate::currentDate().addDays(-diasAtras), QTime(0, 0)));
        h.setParam(QStringLiteral("S"), QString::number(stok));
        h.setParam(QStringLiteral("T"), tipo);
        // A partner of 0 is stored as null, meaning an entry without a partner.
        h.setParam(QStringLiteral("C"), clifor ? QVariant(clifor) : QVariant());
        const qint64 numero = h.singleValue().toLongLong();
        Query l(tr);
        l.setSql(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE) "
                                "VALUES (0, :E, :P, :Q, :U, :L, :V) RETURNING SEQUENCIA"));
        l.setParam(QStringLiteral("E"), numero);
        l.setParam(QStringLiteral("P"), produto());
        l.setParam(QStringLiteral("Q"), quantidade);
        l.setParam(QStringLiteral("U"), unitario);
        l.setParam(QStringLiteral("L"), lote);
        // The expiry date is fixed because the traceability test compares against this very day.
        l.setParam(QStringLiteral("V"), QDateTime(QDate(2031, 3, 31), QTime(0, 0)));
        const qint64 seq = l.singleValue().toLongLong();
        // The commit must come before the return, so that the screen under test can see the entry
        // from its own transactions.
        tr.commit();
        return seq;
    }
};

struct CasoMaximo {
    const char *nome;
    const char *maximo, *saldoDestino, *pedido;
    bool mantemPedido;
    const char *resultado;
    const char *aviso; // "Dispensando: … Permitida: …", or none
};

static Decimal dec(const char *texto)
{
    // The parse result is dereferenced without a check, so the case texts must be valid numbers.
    // They are written with a decimal point.
    return *Decimal::parse(QString::fromLatin1(texto));
}

class SaldoMaximoTest : public LinhasSaidaTest, public ::testing::WithParamInterface<CasoMaximo> {};

TEST_P(SaldoMaximoTest, TransferenciaCabeNoEspacoDoDestino)
{
    const CasoMaximo &c = GetParam();
    const qint64 prod = produto();
    // Stock 2 stands for cost centre 77 as a receiver.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CCUSTO = 77 WHERE ESTOQUE = 2"), {});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, MAXSALDO) "
                           "VALUES (:P, 2, :M) MATCHING (PRODUTO, STOK)"),
            {{QStringLiteral("P"), prod}, {QStringLiteral("M"), QVariant::fromValue(dec(c.maximo))}});
    // The balance is SALDOANTERIOR + ENTRADA - SAIDA + DEVOLUCAO, so the opening value is solved
    // for the wanted one. For 90 with movements of 30 in, 12 out and 2 returned, it becomes 90 -
    // 20 = 70.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = :S - (ENTRADA - SAIDA + DEVOLUCAO) "
                           "WHERE PRODUTO = :P AND STOK = 2"),
            {{QStringLiteral("P"), prod}, {QStringLiteral("S"), QVariant::fromValue(dec(c.saldoDestino))}});
    // The parameter is stored before abre(), so the screen is opened with it already in place.
    if (c.mantemPedido)
        parametro(QStringLiteral("DispensarQuantidadeSolicita"), QStringLiteral("S"));
    TCad_Saida &s = abre();
    a.prompter.shown.clear();
    // The receiver is given as cost centre 77, which leads to stock 2 and its maximum through the
    // ESTOQUE row changed above.
    EXPECT_EQ(s.Itens.ChecaQuantSaldoMax(77, prod, dec(c.pedido)), dec(c.resultado));
    if (c.aviso) {
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_EQ(a.prompter.shown.front().text,
                  QStringLiteral("Quantidade a ser dispensada está maior que a permitida.\r") + QString::fromUtf8(c.aviso));
    } else {
        EXPECT_TRUE(a.prompter.shown.empty());
    }
}

// With a maximum of 100 and a balance of 90 there is room for 10: 15 is cut to 10 with a warning,
// or kept at 15 with the same warning when the parameter is set, and exactly 10 passes silently. A
// maximum of 0, or a balance already above the maximum, sets no limit. In binary floating point
// 0.3 - 0.2 falls just short of 0.1 and would cut a request that fits.
INSTANTIATE_TEST_SUITE_P(Casos, SaldoMaximoTest,
                         ::testing::Values(CasoMaximo{"CabeNoEspaco", "100", "90", "5", false, "5", nullptr},
                                           CasoMaximo{"CortadoAoEspaco", "100", "90", "15", false, "10",
                                                      "Dispensando: 15 Permitida: 10"},
                                           CasoMaximo{"MantemOPedido", "100", "90", "15", true, "15",
                                                      "Dispensando: 15 Permitida: 10"},
                                           CasoMaximo{"EncheOEspaco", "100", "90", "10", false, "10", nullptr},
                                           CasoMaximo{"DestinoNoMaximo", "100", "100", "1", false, "0",
                                                      "Dispensando: 1 Permitida: 0"},
                                           CasoMaximo{"DestinoAcimaDoMaximo", "100", "120", "15", false, "15", nullptr},
                                           CasoMaximo{"SemMaximo", "0", "90", "15", false, "15", nullptr},
                                           CasoMaximo{"NadaPedido", "100", "90", "0", false, "0", nullptr},
                                           CasoMaximo{"DecimosNoEspaco", "0.3", "0.2", "0.1", false, "0.1", nullptr},
                                           CasoMaximo{"DecimosCortados", "0.3", "0.2", "0.15", false, "0.1",
                                                      "Dispensando: 0.15 Permitida: 0.1"}),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(LinhasSaidaTest, DevolucaoDeEmprestimoNaoPassaDoRecebido)
{
    const qint64 prod = produto();
    const int parceiro = 501;
    // This entry of type 4 is the loan received: 10 units from the partner, the ceiling for
    // everything the exit of type 3 below gives back.
    entrada(QStringLiteral("4"), parceiro, 10, 1);
    TCad_Saida &s = saidaVazia(QStringLiteral("3"));
    s.Itens.CalculaSaldoEmprestimo = true;
    s.Saida1.edit();
    s.Saida1.fieldByName("CLIFOR").setValue(parceiro);
    s.Saida1.post();
    // The steps add up against the 10 received: 4 fits, 7 more would make 11 and is refused, and 6
    // more makes exactly 10 and passes. The refused line must leave nothing behind, or the last
    // one would not fit.
    ASSERT_TRUE(gravaLinha(s, prod, 4));
    a.prompter.shown.clear();
    EXPECT_FALSE(gravaLinha(s, prod, 7));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text,
              QStringLiteral("Não permitido saida para esse fornecedor por falta de saldo nas entradas por emprestimo"));
    EXPECT_TRUE(gravaLinha(s, prod, 6));
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 10);
    // Changing a stored line counts every other line, not itself.
    EXPECT_TRUE(alteraQuantidade(s, 6));
}

TEST_F(LinhasSaidaTest, CodigoDeRastreabilidadeTrazLoteEValidade)
{
    const qint64 seq = entrada(QStringLiteral("1"), 0, 3, 1, 0, QStringLiteral("LOTE-R"));
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    s.Saida2.append();
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    // A different lot is set first to show that reading the code replaces it and does not merely
    // fill an empty field.
    s.Saida2.fieldByName("LOTE").setValue(QStringLiteral("OUTRO"));
    // The code is an r followed by the entry line's SEQUENCIA, padded here to six digits: 123
    // becomes r000123. The second reading below uses a capital R without padding and must be
    // recognised just the same.
    s.Saida2.fieldByName("CODIGOBARRA").setValue(QStringLiteral("r%1").arg(seq, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(s.Saida2.fieldByName("LOTE").asString(), QStringLiteral("LOTE-R"));
    EXPECT_EQ(s.Saida2.fieldByName("VALIDADE").asDateTime().date(), QDate(2031, 3, 31));

    // The same entry line read for another product.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA2 SET NUMERO = (SELECT MIN(NUMERO) FROM PRODUTOS WHERE NUMERO <> :P) "
                           "WHERE SEQUENCIA = :S"),
            {{QStringLiteral("P"), prod}, {QStringLiteral("S"), seq}});
    a.prompter.shown.clear();
    // The entry line now belongs to another product while the exit line still has the first one,
    // so the code is refused: the message is shown first and then the assignment is aborted.
    EXPECT_THROW(s.Saida2.fieldByName("CODIGOBARRA").setValue(QStringLiteral("R%1").arg(seq)), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Codigo de Rastreabilidade não pertence ao produto"));
    s.Saida2.cancel();
}

TEST_F(LinhasSaidaTest, NaoDispensarPulaOMovimentoMasNaoADesativacao)
{
    const qint64 prod = produto();
    // Movement is switched off only for this product in stock 1, the stock of the exit, which is a
    // separate state from the product being inactive.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET MOVIMENTO = 'N' WHERE PRODUTO = :P AND STOK = 1"), {{QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();
    s.Saida2.append();
    a.prompter.shown.clear();
    EXPECT_THROW(s.Saida2.fieldByName("CODIGOMM").setValue(prod), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("não pode ser movimentado pelo estoque atual")));

    // The lot has to be set before the product, because the check runs while CODIGOMM is being
    // assigned. This lot text lifts the movement check only; the inactive product below is still
    // refused with the same lot in place.
    s.Saida2.fieldByName("LOTE").setValue(QStringLiteral("Não Dispensar"));
    EXPECT_NO_THROW(s.Saida2.fieldByName("CODIGOMM").setValue(prod));

    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    a.prompter.shown.clear();
    EXPECT_THROW(s.Saida2.fieldByName("CODIGOMM").setValue(prod), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("encontra-se desativado.")));
    s.Saida2.cancel();
}

TEST_F(LinhasSaidaTest, EmitirTravaAsEntradasRecentesDoEstoque)
{
    // Each of the three entries differs from the first in one point, its age or its stock, so a
    // wrong lock shows which condition failed. The age limit lies somewhere between 10 and 90
    // days.
    const qint64 recente = entrada(QStringLiteral("1"), 0, 5, 1, 10);
    const qint64 antiga = entrada(QStringLiteral("1"), 0, 5, 1, 90);
    const qint64 outroEstoque = entrada(QStringLiteral("1"), 0, 5, 1, 10, QStringLiteral("L"), 2);
    TCad_Saida &s = saidaVazia();
    s.Itens.TravaEntraSaida = true;
    ASSERT_TRUE(gravaLinha(s, produto(), 1));
    // The lock is kept on the entry's header, while entrada() returns the line's number, hence the
    // join. An entry that was never locked may hold anything but S, so the other two are checked
    // for inequality.
    auto trava = [this](qint64 seq) {
        return le(a.dbs.zelva(), QStringLiteral("SELECT E1.TRAVA FROM ENTRA1 E1 JOIN ENTRA2 E2 ON E2.ENTRADA = E1.NUMERO "
                                 "WHERE E2.SEQUENCIA = :S"),
                  {{QStringLiteral("S"), seq}})
            .toString();
    };
    EXPECT_EQ(trava(recente), QStringLiteral("S"));
    EXPECT_NE(trava(antiga), QStringLiteral("S"));
    EXPECT_NE(trava(outroEstoque), QStringLiteral("S"));
}

// Stands in for the window that takes the readings. It gives back a prompt chosen by the test and
// counts how often it is asked to close.
struct CapturaDeTeste : CodigoBarrasSaida::CapturaCodigoBarras {
    QString texto;
    int fechamentos = 0;
    QString prompt() const override { return texto; }
    void fecha() override { ++fechamentos; }
};

TEST_F(LinhasSaidaTest, LeituraEntregueViraLinhaEFechaACapturaSoDeUmaUnidade)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    CapturaDeTeste captura;
    s.CodigoBarras.Captura = &captura;
    // The prompt decides what happens to the window after a reading: with the first it stays open
    // for more, with the second it closes once.
    const std::pair<QString, int> prompts[] = {{QStringLiteral("Passe o Leitor"), 0},
                                               {QStringLiteral("Leia o produto"), 1}};
    int linhas = 0;
    for (const auto &[prompt, fechamentos] : prompts) {
        captura.texto = prompt;
        captura.fechamentos = 0;
        // A reading is handed over through the shared data: the product and the bar code are set,
        // and CodigodeBarra turns them into a line. It puts CodigoMM back to 0, so that the same
        // reading is not taken twice.
        a.dados->CodigoMM = int(prod);
        a.dados->CodigoBarra = 7891234;
        s.CodigoBarras.CodigodeBarra();
        ++linhas;
        EXPECT_EQ(a.dados->CodigoMM, 0);
        EXPECT_EQ(captura.fechamentos, fechamentos) << prompt.toStdString();
        EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
        // Two readings of the same product and code give two lines, so the count is 1 after the
        // first and 2 after the second.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND CODIGOBARRA = '7891234'"),
                        s.Saida1.fieldByName("CODSAIDA").asLargeInt()),
                  linhas);
    }

    // A refused line is dropped with its message and the timer goes on, so the next reading is taken.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    a.dados->CodigoMM = int(prod);
    EXPECT_THROW(s.CodigoBarras.CodigodeBarra(), SilentAbort);
    EXPECT_TRUE(s.CodigoBarras.TimerCodigoBarraAtivo);
    EXPECT_EQ(a.dados->CodigoMM, 0);
    // Browse means that the refused line is no longer being edited, so the next reading can append
    // its own.
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
}

TEST_F(LinhasSaidaTest, CustoTotalUsaOUltimoPrecoDeCompra)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    ASSERT_TRUE(gravaLinha(s, prod, 2));
    ASSERT_TRUE(gravaLinha(s, prod, 1));
    // Entries dated ahead of the demo's own are the product's last purchases, in any stock.
    entrada(QStringLiteral("1"), 0, 5, 4.5, -1);
    // This is the later of the two entries, three days ahead against one, so its price applies
    // even though it is in stock 2. The total is (2 + 1) x 2.25 = 6.75, where the other price
    // would give 13.50.
    entrada(QStringLiteral("1"), 0, 5, 2.25, -3, QStringLiteral("L"), 2);
    EXPECT_EQ(s.Itens.CustoTotal(), *Decimal::parse(u"6,75"));
}

TEST_F(LinhasSaidaTest, GradeMostraSaldoEOrdenaPelaColuna)
{
    const qint64 prod = produto();
    TCad_Saida &s = saidaVazia();
    // The balance is set before the line is stored: 10.12345 less 2 leaves 8.12345, which the grid
    // shows with three places as 8.123.
    defineSaldo(prod, 10.12345);
    ASSERT_TRUE(gravaLinha(s, prod, 2));
    s.Saida2.refresh();
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("MOSTRASALDO").asFloat(), 8.123);

    // Three calls in a row give DESC, ASC and DESC, also across the change of column. The list
    // must still be open with its line afterwards, since a new order means reading it again.
    EXPECT_EQ(s.Itens.OrdenaPorColuna(QStringLiteral("QUANTIDADE")), QStringLiteral("ORDER BY Saida2.QUANTIDADE DESC"));
    EXPECT_TRUE(s.Itens.OrdenaPorColuna(QStringLiteral("NOME")).endsWith(QStringLiteral(" ASC")));
    EXPECT_TRUE(s.Itens.OrdenaPorColuna(QStringLiteral("NOME")).endsWith(QStringLiteral(" DESC")));
    EXPECT_TRUE(s.Saida2.active());
    EXPECT_EQ(s.Saida2.recordCount(), 1);

    // A balance equal to the point already counts as below it: 5 against 5 is marked and 6 against
    // 5 is not. A negative balance has its own colour.
    EXPECT_EQ(ItensSaida::CorDoItem(-1, 5), ItensSaida::CorItem::Negativo);
    EXPECT_EQ(ItensSaida::CorDoItem(5, 5), ItensSaida::CorItem::AbaixoDoPonto);
    EXPECT_EQ(ItensSaida::CorDoItem(6, 5), ItensSaida::CorItem::Normal);
    EXPECT_EQ(ItensSaida::IconeCT(true, true, true, true), 4);
    EXPECT_EQ(ItensSaida::IconeCT(false, false, true, true), 2);
    EXPECT_EQ(ItensSaida::IconeCT(false, false, false, false), 0);
}

// A stock kept with decimal places shows the lines' balance with at most that many; one without
// them shows the balance as it is.
TEST_F(LinhasSaidaTest, SaldoDaLinhaComAsCasasDoEstoque)
{
    const qint64 prod = produto();
    defineSaldo(prod, 10.12345);
    for (const auto &[casas, texto] : {std::pair{"1", "8,1"}, std::pair{"0", "8,123"}}) {
        SCOPED_TRACE(casas);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CASADECIMAL = '%1' WHERE ESTOQUE = 1").arg(QLatin1String(casas)), {});
        // The stock's data may still be open with the former number of places, so it is closed to
        // have the new value read.
        a.dados->Estoque().close();
        TCad_Saida &s = saidaVazia();
        const qint64 cod = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
        // The exit's number is kept first, because the screen is set up again and the same exit
        // reopened, this time with the changed number of places.
        s.Cria();
        s.AbreSaida(cod);
        ASSERT_TRUE(gravaLinha(s, prod, 2));
        s.Saida2.refresh();
        EXPECT_EQ(s.Saida2.fieldByName("MOSTRASALDO").displayText(), QString::fromLatin1(texto));
        // Deleting the line gives its 2 units back to the stock. Otherwise the second turn would
        // start from 8.12345 and show 6,123 instead of 8,123.
        executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
    }
}

TEST(FormatoSaldoEstoque, CasasDoEstoque)
{
    // An unset value falls back to two places, while "0" really means none. Anything above four is
    // held at four, as 7 shows.
    const std::pair<QVariant, QString> casos[] = {
        {QVariant(), QStringLiteral("#,##0.00")},          {QStringLiteral("0"), QStringLiteral("#,##0")},
        {QStringLiteral("1"), QStringLiteral("#,##0.0")},  {QStringLiteral("2"), QStringLiteral("#,##0.00")},
        {QStringLiteral("3"), QStringLiteral("#,##0.000")}, {QStringLiteral("7"), QStringLiteral("#,##0.0000")},
    };
    for (const auto &[casas, formato] : casos)
        EXPECT_EQ(ItensSaida::FormatoSaldoEstoque(casas), formato) << casas.toString().toStdString();
}

// The three letters are the restriction for inpatients, outpatients and emergencies. In the cases
// N refuses the product, M accepts it with a message and S lets it through silently; an empty
// mensagem stands for that last outcome.
struct CasoRestricao {
    const char *nome;
    int plano; // CPS1.CODIGOPLA: 1 outpatient, 2 emergency, others inpatient
    QString inter, ambul, emerg;
    bool aceita;
    QString mensagem;
};

class RestricaoConvenioTest : public LinhasSaidaTest, public ::testing::WithParamInterface<CasoRestricao> {};

TEST_P(RestricaoConvenioTest, PorTipoDeAtendimento)
{
    const CasoRestricao &c = GetParam();
    const qint64 prod = produto();
    parametro(QStringLiteral("ChecaConfConvSaida"), QStringLiteral("S"));
    const qint64 cps = atendimento(c.plano);
    // The attendance and the restriction are tied together by agreement 44, and both are committed
    // before the screen is opened so that it can read them.
    Transaction tr(a.dbs.database(QStringLiteral("fatura")));
    Query u(tr);
    u.setSql(QStringLiteral("UPDATE CPS1 SET CONVENIO = 44 WHERE CODIGOCPS = :C"));
    u.setParam(QStringLiteral("C"), cps);
    u.exec();
    Query r(tr);
    r.setSql(QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, INTER, AMBUL, EMERG, OBSERVACAO) "
                            "VALUES (0, :P, 44, :I, :A, :E, 'só com guia')"));
    r.setParam(QStringLiteral("P"), prod);
    r.setParam(QStringLiteral("I"), c.inter);
    r.setParam(QStringLiteral("A"), c.ambul);
    r.setParam(QStringLiteral("E"), c.emerg);
    r.exec();
    tr.commit();

    NovaSaida n;
    // The exit must be linked to the attendance, as this is how the check gets both the agreement
    // and the type of attendance.
    n.atendimento = cps;
    const qint64 cod = criaSaida(n);
    TCad_Saida &s = abre();
    s.AbreSaida(cod);
    s.Saida2.append();
    a.prompter.shown.clear();
    bool aceitou = true;
    // The outcome depends on the case, so the abort is caught and turned into a flag that is
    // compared with the expected one.
    try {
        s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    } catch (const SilentAbort &) {
        aceitou = false;
    }
    EXPECT_EQ(aceitou, c.aceita);
    if (c.mensagem.isEmpty()) {
        EXPECT_TRUE(a.prompter.shown.empty());
    } else {
        ASSERT_EQ(a.prompter.shown.size(), 1u);
        // The row's own observation follows the message directly, after the line break that ends
        // each text in the cases.
        EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Mens. ") + c.mensagem + QStringLiteral("só com guia"));
    }
    s.Saida2.cancel();
}

// The other two letters mostly differ from the one that applies, so reading the wrong column
// fails. InternadoM has N for outpatients and emergencies and is still accepted, because type 3
// looks at INTER alone.
INSTANTIATE_TEST_SUITE_P(
    Casos, RestricaoConvenioTest,
    ::testing::Values(
        CasoRestricao{"InternadoN", 3, "N", "S", "S", false, "019 - Item de Mat/Med. não deve ser cobrado para o Convênio!\r"},
        CasoRestricao{"InternadoM", 3, "M", "N", "N", true, "020 - Item de Mat/Med. com restrição para o Convênio!\r"},
        CasoRestricao{"AmbulatorioN", 1, "N", "N", "S", false, "017 - Item de Mat/Med. não deve ser cobrado para o Convênio!\r"},
        CasoRestricao{"EmergenciaN", 2, "S", "S", "N", false, "016 - Item de Mat/Med. não deve ser cobrado para o Convênio!\r"},
        CasoRestricao{"AmbulatorioM", 1, "N", "M", "N", true, "021 - Item de Mat/Med. com restrição para o Convênio!\r"},
        CasoRestricao{"EmergenciaM", 2, "N", "S", "M", true, "022 - Item de Mat/Med. com restrição para o Convênio!\r"},
        CasoRestricao{"SemRestricao", 2, "S", "S", "S", true, ""}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(AcoesDaGradeDeItens, TeclasEBotaoPorColuna)
{
    using A = ItensSaida::AcaoGrade;
    struct Caso {
        const char *campo;
        bool f1, temProduto;
        A tecla, botao;
    };
    // F1 matters to the key but not to the button: on LOTE without F1 the key does nothing, while
    // the button opens the choice of lot. Without a product, PRESCRITOR leads to the product
    // search first, and FALTA has no action for either.
    const Caso casos[] = {
        {"PRESCRITOR", true, true, A::ConsultaMedico, A::ConsultaMedico},
        {"PRESCRITOR", true, false, A::ConsultaProduto, A::ConsultaProduto},
        {"PRESCRITOR", false, true, A::ConsultaProduto, A::ConsultaMedico},
        {"LOTE", false, true, A::Nenhuma, A::EscolhaLote},
        {"LOTE", true, true, A::EscolhaLote, A::EscolhaLote},
        {"VALIDADE", true, false, A::Nenhuma, A::ConsultaProduto},
        {"FALTA", true, true, A::Nenhuma, A::Nenhuma},
        {"CODIGOBARRA", true, true, A::Nenhuma, A::ConsultaProduto},
        {"QUANTIDADE", false, false, A::ConsultaProduto, A::ConsultaProduto},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(ItensSaida::AcaoDaTecla(QLatin1String(c.campo), c.f1, c.temProduto), c.tecla) << c.campo << c.f1;
        EXPECT_EQ(ItensSaida::AcaoDoBotao(QLatin1String(c.campo), c.temProduto), c.botao) << c.campo;
    }
}

TEST_F(LinhasSaidaTest, CodigoPublicoESaidaDaGrade)
{
    const qint64 prod = produto();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = 'PUB-1' WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();
    EXPECT_EQ(s.Itens.MensagemPreencherLote(), QStringLiteral("Primeiro insira um produto"));
    s.Saida2.append();
    // An unknown public code must leave the new line's product null, so that the line stays open
    // for the next attempt.
    EXPECT_FALSE(s.Itens.ProdutoDoCodPublico(QStringLiteral("PUB-2")));
    EXPECT_TRUE(s.Saida2.fieldByName("CODIGOMM").isNull());
    EXPECT_TRUE(s.Itens.ProdutoDoCodPublico(QStringLiteral("PUB-1")));
    EXPECT_EQ(s.Saida2.fieldByName("CODIGOMM").asLargeInt(), prod);
    // Leaving the grid stores the pending line. The quantity was not entered here, so the 1 read
    // back below is the line's default.
    s.Itens.SaiDaGrade();
    EXPECT_EQ(s.Saida2.state(), Dataset::State::Browse);
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 1);
    EXPECT_TRUE(s.Itens.MensagemPreencherLote().isEmpty());
}

TEST_F(LinhasSaidaTest, QuantidadeLiberadaEPrescritor)
{
    const qint64 prod = produto();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET QTDELIBERADA = 3 WHERE NUMERO = :P"), {{QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();
    s.Saida2.append();
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    a.prompter.shown.clear();
    // The limit itself is allowed and only the value above it refused. After the refusal the field
    // must keep the 3 accepted before, which is checked below.
    EXPECT_NO_THROW(s.Saida2.fieldByName("QUANTIDADE").setValue(3));
    EXPECT_THROW(s.Saida2.fieldByName("QUANTIDADE").setValue(4), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text,
              QStringLiteral("Atenção a Quantidade Máxima liberada para esse produto\rdeve ser de 3 unidades"));
    EXPECT_DOUBLE_EQ(s.Saida2.fieldByName("QUANTIDADE").asFloat(), 3);

    a.prompter.shown.clear();
    // This number must not belong to any professional in the demo data, otherwise the assignment
    // would be accepted.
    EXPECT_THROW(s.Saida2.fieldByName("PRESCRITOR").setValue(987654), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text, QStringLiteral("Profissional não Cadastrado"));
    s.Saida2.cancel();
}

TEST_F(LinhasSaidaTest, SolucaoSoEntraComSaldoNoEstoque)
{
    const qint64 prod = produto();
    parametro(QStringLiteral("Venoclise1"), QString::number(prod));
    // An empty parameter means that no product is set for that solution, so including it adds no
    // line and shows no message.
    parametro(QStringLiteral("Venoclise2"), QStringLiteral(""));
    TCad_Saida &s = saidaVazia();
    // With a balance of 2, taking 2 leaves 0 and is allowed, while one more unit would leave -1.
    // The refused one is only reported, without an abort, and the stored quantity stays at 2.
    defineSaldo(prod, 2);
    a.prompter.shown.clear();
    s.Itens.IncluiSolucao(QStringLiteral("Venoclise2"), 1);
    s.Itens.IncluiSolucao(QStringLiteral("Venoclise1"), 2);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 2);
    // The lot is stored as a single space and not as an empty text.
    EXPECT_EQ(s.Saida2.fieldByName("LOTE").asString(), QStringLiteral(" "));

    s.Itens.IncluiSolucao(QStringLiteral("Venoclise1"), 1);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.front().text,
              QStringLiteral("Saida do produto:") + QString::number(prod) + QStringLiteral(" deixará Saldo negativo"));
    EXPECT_DOUBLE_EQ(quantidadeGravada(s), 2);
    // The product is passed as text here, and a text that is not a product number is answered as
    // having no balance.
    EXPECT_FALSE(s.Itens.TemSaldo(QStringLiteral("1' OR '1'='1"), QStringLiteral("1"), 1));
}
