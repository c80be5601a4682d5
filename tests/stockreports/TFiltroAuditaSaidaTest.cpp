/*
 * Exercises one filter dialog that serves two reports: the audit of the times between
 * prescription, request and issue, and the control of batches by expiry date. The dialog's Caption
 * decides which one a click on an output button runs, after the dialog has checked its own
 * choices. Each fixture writes its ledger rows first, then creates the dialog, gives it a recorder
 * as output, activates it and sets the period. Tests read the rows kept by the report that ran,
 * the recorded texts, and the messages and focus requests of a refused run.
 */
#include "ConsumoCC.h"

#include "stockreports/TFiltroAuditaSaida.h"
#include "stockreports/TRelAuditSaida.h"
#include "stockreports/TRelCtrlLoteValidade.h"

#include "support/ScriptedPrompter.h"

#include "report/ReportDocument.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }
// An invalid time formats as an empty string, so a missing hour compares equal to "".
QString hm(const QTime &t) { return t.toString(QStringLiteral("hh:mm")); }

// Requests of stock 1 in March 2026 for JOSE DA SILVA, who lay in bed "101-A" of ward
// "CLINICA" from March 1st: one through a prescription (09:15 by CARLA), requested at 10:00 by
// ANA and issued at 11:30 by BRUNO; one requested at 23:00 and issued at 01:00 the next day;
// one not issued yet; one of stock 2.
struct Auditoria : LivroMovimentos {
    // These hold the numbers the database gave to the three requests of stock 1; the request of
    // stock 2 is not kept, as it only has to be left out.
    int prescrita = 0, noturna = 0, pendente = 0;
    std::unique_ptr<TFiltroAuditaSaida> f;
    SaidaGravada gravada;

    // One moment fills both DATA and HORA, and one user fills both user columns. Without pmhora
    // all four prescription fields are NULL. With it the prescription is CARLA's, dated on the
    // request's day, and pmhora supplies its hour. Returns the number the database assigned.
    int pedido(const QDateTime &quando, int usuario, int estoque = 1, const QVariant &pmhora = {})
    {
        return zelva(n("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, ESTOQUE, PRESCRICAO, "
                       "PMDATA, PMHORA, PMUSUARIO) VALUES (0, :CC, :D, :D, :U, :U, :CPS, :E, :PR, :PMD, :PMH, :PMU) "
                       "RETURNING NUMERO"),
                     {{n("CC"), cc},
                      {n("D"), quando},
                      {n("U"), usuario},
                      {n("CPS"), cps},
                      {n("E"), estoque},
                      {n("PR"), pmhora.isNull() ? QVariant() : QVariant(77)},
                      {n("PMD"), pmhora.isNull() ? QVariant() : QVariant(quando)},
                      {n("PMH"), pmhora},
                      {n("PMU"), pmhora.isNull() ? QVariant() : QVariant(carla)}})
            .toInt();
    }
    // The exit is first recorded by day and then tied to its request through PEDIDO, with its real
    // time. A request with no such exit counts as not yet issued.
    void atende(int numero, const QDateTime &quando)
    {
        const int s = saida(amoxicilina, quando.date(), "1", 1, cps);
        zelva(n("UPDATE SAIDA1 SET PEDIDO = :P, DATA = :D, HORA = :D WHERE CODSAIDA = :S"),
              {{n("P"), numero}, {n("D"), quando}, {n("S"), s}});
    }

    Auditoria()
    {
        // Wards, beds and stays are written through fatura, a different database from the one
        // holding requests and exits, so the report has to bring the names in from there.
        const int ala = fatura(n("INSERT INTO ALAS (A_ALA, A_NOME) VALUES (0, 'CLINICA') RETURNING A_ALA")).toInt();
        const int leito =
            fatura(n("INSERT INTO LEITOS (LEITO, A_NOME, A_GRUPO) VALUES (0, '101-A', :A) RETURNING LEITO"), {{n("A"), ala}})
                .toInt();
        // The stay starts on 1 March, before the first request on the 10th, so the patient has a
        // bed at the time of each request.
        fatura(n("INSERT INTO INTER4 (INTER4NO, CODIGOINT, A_ALA, LEITO, DATA) VALUES (0, :C, :A, :L, '2026-03-01')"),
               {{n("C"), cps}, {n("A"), ala}, {n("L"), leito}});
        entrada(amoxicilina, {2026, 2, 1}, "100", "1");
        prescrita = pedido({{2026, 3, 10}, {10, 0}}, ana, 1, QDateTime({2026, 3, 10}, {9, 15}));
        atende(prescrita, {{2026, 3, 10}, {11, 30}});
        noturna = pedido({{2026, 3, 11}, {23, 0}}, ana);
        // The issue falls on the following day, so the two clock hours, 23:00 and 01:00, run
        // backwards.
        atende(noturna, {{2026, 3, 12}, {1, 0}});
        pendente = pedido({{2026, 3, 12}, {14, 0}}, ana);
        // This request differs from the others by its stock, 2, and must not appear in the report.
        pedido({{2026, 3, 12}, {15, 0}}, ana, 2);

        f = std::make_unique<TFiltroAuditaSaida>(*ambiente.dados);
        f->setSaida(&gravada);
        f->FormActivate();
        f->w_Data1 = QDate(2026, 3, 1);
        f->w_Data2 = QDate(2026, 3, 31);
        // The request still waiting is measured up to the present time, so the clock is fixed:
        // from 14:00 to 16:20 gives 02:20.
        f->RelAuditSaida().Agora = [] { return QTime(16, 20); };
    }
    // Times are cut to hours and minutes and everything else is read as trimmed text, so one
    // helper serves codes, names and durations. A NULL field gives an empty string.
    QString valor(int linha, const char *coluna) const
    {
        const MemoryRowSource &m = f->RelAuditSaida().linhas();
        const QVariant v = m.at(linha, m.indexOf(n(coluna)));
        return v.typeId() == QMetaType::QTime ? hm(v.toTime()) : v.toString().trimmed();
    }
};

} // namespace

TEST(TRelAuditSaida, DuracoesSoPelasHorasDoRelogio)
{
    // Each row gives the prescription, request and exit hours and the present time, then the two
    // durations and their sum. An hour left as {} is an invalid QTime and means the event did not
    // happen.
    const struct {
        const char *caso;
        QTime pre, sol, sai, agora;
        const char *d1, *d2, *total;
    } casos[] = {
        {"prescription, request, exit", {9, 15}, {10, 0}, {11, 30}, {12, 0}, "00:45", "01:30", "02:15"},
        {"no prescription", {}, {10, 0}, {11, 30}, {12, 0}, "", "01:30", "01:30"},
        {"not issued: to the present time", {}, {10, 0}, {}, {16, 20}, "", "06:20", "06:20"},
        {"across midnight: clock difference", {}, {23, 0}, {1, 0}, {12, 0}, "", "22:00", "22:00"},
        {"prescription after the request", {10, 30}, {10, 0}, {10, 10}, {12, 0}, "00:30", "00:10", "00:40"},
        {"sum past a day wraps", {1, 0}, {23, 0}, {2, 0}, {12, 0}, "22:00", "21:00", "19:00"},
    };
    for (const auto &c : casos) {
        // Calcula gets hours without dates, so a duration is the distance between two points on
        // one clock face whichever comes first: 23:00 and 01:00 give 22:00, and 10:30 and 10:00
        // give 00:30. The sum wraps at 24 hours: 22:00 + 21:00 is 43 hours, shown as 19:00.
        const TRelAuditSaida::Duracoes d = TRelAuditSaida::Calcula(c.pre, c.sol, c.sai, c.agora);
        // The first duration is optional: without a prescription it has no value, which is
        // different from 00:00.
        EXPECT_EQ(d.duracao1 ? hm(*d.duracao1) : QString(), n(c.d1)) << c.caso;
        EXPECT_EQ(hm(d.duracao2), n(c.d2)) << c.caso;
        EXPECT_EQ(hm(d.total), n(c.total)) << c.caso;
    }
}

TEST(TRelAuditSaida, AuditoriaDoEstoqueComNomesSempreNaTela)
{
    Auditoria a;
    // "&Impressora" also previews
    a.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    ASSERT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = a.f->RelAuditSaida().linhas();
    ASSERT_EQ(m.rowCount(), 3); // stock 2's request is not this copy's
    // The rows are expected in the order of the requests: the prescribed one, the one at night,
    // the pending one.
    EXPECT_EQ(a.valor(0, "SOLCODIGO"), QString::number(a.prescrita));
    EXPECT_EQ(a.valor(0, "PACIENTE"), n("JOSE DA SILVA"));
    EXPECT_EQ(a.valor(0, "LEITO"), n("101-A"));
    EXPECT_EQ(a.valor(0, "PRENOME"), n("CARLA"));
    EXPECT_EQ(a.valor(0, "SOLNOME"), n("ANA"));
    EXPECT_EQ(a.valor(0, "SAINOME"), n("BRUNO"));
    // Row 0 goes from 09:15 to 10:00 and on to 11:30. Row 1 has no prescription and gives the
    // clock distance of 22:00. Row 2 is measured up to the fixed 16:20.
    const std::vector<std::array<const char *, 3>> duracoes = {
        {"00:45", "01:30", "02:15"}, {"", "22:00", "22:00"}, {"", "02:20", "02:20"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.valor(i, "DURACAO1"), n(duracoes[size_t(i)][0])) << i;
        EXPECT_EQ(a.valor(i, "DURACAO2"), n(duracoes[size_t(i)][1])) << i;
        EXPECT_EQ(a.valor(i, "DURACAOTOTAL"), n(duracoes[size_t(i)][2])) << i;
    }
    // The pending request keeps its row although it has no exit, with the exit's code left empty.
    EXPECT_EQ(a.valor(2, "SAICODIGO"), QString());
    for (const char *t : {"Relatório Auditoria Saída de Produtos", "Pres. Medica", "Dur. Total", "xRelAuditSaida",
                          "01/03/2026", "31/03/2026", "02:15"})
        EXPECT_TRUE(a.gravada.textos.contains(n(t))) << t;
    // eighteen columns on a landscape sheet: nothing runs past the right margin
    const ReportDocument &doc = a.gravada.doc;
    ASSERT_FALSE(doc.pages.empty());
    // The limit is the page width less the right margin, and 0.01 allows for rounding in the
    // layout. Only the first page is measured.
    const double direita = doc.pages.front().size.width() - doc.page.margins.right();
    for (const ReportItem &item : doc.pages.front().items)
        EXPECT_LE(item.rect.right(), direita + 0.01) << qPrintable(item.text);
}

TEST(TRelAuditSaida, SemBancoPrincipalOsNomesFicamVazios)
{
    Auditoria a;
    a.ambiente.sgbd->Fatura().disconnect();
    // The path is kept and then emptied, so the closed connection cannot simply be opened again
    // during the run. It is put back before the checks, so whatever uses the fixture later finds
    // the database.
    const QString caminho = a.ambiente.sgbd->Fatura().path();
    a.ambiente.sgbd->Fatura().setPath(QString());
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    a.ambiente.sgbd->Fatura().setPath(caminho);
    // The requests are in the other database, so all three rows are still there; only the names
    // looked up in the main one are missing.
    ASSERT_EQ(a.f->RelAuditSaida().linhas().rowCount(), 3);
    for (const char *c : {"PACIENTE", "LEITO", "PRENOME", "SOLNOME", "SAINOME"})
        EXPECT_EQ(a.valor(0, c), QString()) << c;
}

TEST(TFiltroAuditaSaida, RecusasECaptionEscolhemORelatorio)
{
    Auditoria a;
    ScriptedPrompter prompter;
    // Each case undoes one choice that lets the report run, then names the message and the field
    // that must receive the focus.
    const struct {
        std::function<void(TFiltroAuditaSaida &)> escolha;
        const char *mensagem, *foco;
    } recusas[] = {
        {[](TFiltroAuditaSaida &f) { f.CheckBox4Click(false); }, "Favor selecionar um produto", "w_Codigo"},
        {[](TFiltroAuditaSaida &f) { f.TodosFornecedor = false; }, "Favor selecionar um fornecedor", "w_Fornecedor"},
        {[](TFiltroAuditaSaida &f) { f.TodosGrupo = false; }, "Favor selecionar um grupo de produto", "w_Grupo"},
    };
    for (const auto &r : recusas) {
        // Each refusal gets a dialog of its own, so that a choice undone in one case cannot cause
        // the refusal seen in the next.
        TFiltroAuditaSaida f(*a.ambiente.dados);
        f.setSaida(&a.gravada);
        QString foco;
        QObject::connect(&f, &FiltroRelatorio::focoPedido, [&](const QString &c) { foco = c; });
        r.escolha(f);
        // The prompter and the recorder are shared by all cases, so both are emptied before each
        // click.
        prompter.shown.clear();
        a.gravada.chamadas.clear();
        f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        // A refusal must come before any output: no call reaches the recorder.
        EXPECT_TRUE(a.gravada.chamadas.isEmpty()) << r.mensagem;
        EXPECT_TRUE(prompter.texts().join(u'|').contains(n(r.mensagem))) << r.mensagem;
        EXPECT_EQ(foco, n(r.foco));
    }

    // the batch caption, then the audit again
    a.f->Caption = TFiltroAuditaSaida::LoteValidade;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    a.f->Caption = TFiltroAuditaSaida::Auditoria;
    // The calls are cleared between the two runs, so the single "tela" expected below belongs to
    // the audit.
    a.gravada.chamadas.clear();
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    EXPECT_TRUE(a.gravada.textos.contains(n("Relatório Auditoria Saída de Produtos")));
}

namespace {

// Stock 1, batches expiring mid-2026: amoxicilina's batch A1 received twice (10 and 5), 4 issued
// from it within the expiry period and 1 recorded with an expiry outside it, 2 adjusted in;
// buscopan's batch "O'BRIEN" (an apostrophe in the stored text) received 3 and issued 3;
// dipirona's batch B2 received in stock 2 only.
struct Lotes : LivroMovimentos {
    std::unique_ptr<TFiltroAuditaSaida> f;
    SaidaGravada gravada;

    // The entry is recorded first, then batch and expiry are set on it by its number. The update
    // covers the whole entry, which is right because each call creates one with a single product.
    void loteEntrada(int produto, const char *qtde, const char *lote, const QDate &validade, int stok = 1)
    {
        const int e = entrada(produto, {2026, 1, 10}, qtde, "2", "1", stok);
        zelva(n("UPDATE ENTRA2 SET LOTE = :L, VALIDADE = :V WHERE ENTRADA = :E"),
              {{n("L"), n(lote)}, {n("V"), validade}, {n("E"), e}});
    }
    // Works like loteEntrada for an exit, from stock 1 only.
    void loteSaida(int produto, const char *qtde, const char *lote, const QDate &validade)
    {
        const int s = saida(produto, {2026, 2, 10}, qtde, 1);
        zelva(n("UPDATE SAIDA2 SET LOTE = :L, VALIDADE = :V WHERE CODSAIDA = :S"),
              {{n("L"), n(lote)}, {n("V"), validade}, {n("S"), s}});
    }

    Lotes()
    {
        const QDate junho(2026, 6, 30), julho(2026, 7, 31);
        loteEntrada(amoxicilina, "10", "A1", junho);
        loteEntrada(amoxicilina, "5", "A1", junho);
        loteSaida(amoxicilina, "4", "A1", junho);
        // Same product and batch, but an expiry in 2027. The row exists only to show that exits
        // are matched by expiry as well as by batch.
        loteSaida(amoxicilina, "1", "A1", {2027, 1, 1});
        // The adjustment lives in its own table and belongs to no entry or exit, so its 2 units
        // must be added to the balance separately.
        zelva(n("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
                "VALUES (0, :P, 1, '2026-02-20', 'A1', :V, 2)"),
              {{n("P"), amoxicilina}, {n("V"), junho}});
        // Received and issued in equal amounts, the batch ends at 0, which the balance option
        // needs. Its name is bound as a parameter here, so the apostrophe is stored as it is.
        loteEntrada(buscopan, "3", "O'BRIEN", julho);
        loteSaida(buscopan, "3", "O'BRIEN", julho);
        loteEntrada(dipirona, "8", "B2", julho, 2);

        f = std::make_unique<TFiltroAuditaSaida>(*ambiente.dados);
        f->setSaida(&gravada);
        f->Caption = TFiltroAuditaSaida::LoteValidade;
        f->FormActivate();
        // The period is one of expiry dates: the movements of January and February lie outside it
        // and still count.
        f->w_Data1 = QDate(2026, 6, 1);
        f->w_Data2 = QDate(2026, 7, 31);
    }
    // Batch, entry, exits, adjustment, balance and whether the row prints.
    std::vector<QStringList> linhas() const
    {
        std::vector<QStringList> r;
        const MemoryRowSource &m = f->RelCtrlLoteValidade().linhas();
        const auto v = [&](int i, const char *c) { return m.at(i, m.indexOf(n(c))); };
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l{v(i, "LOTE").toString()};
            // Quantities go through a double, so 15 reads as "15" whatever number of decimals the
            // field carries.
            for (const char *c : {"QTDE", "SAIDAS", "AJUSTE", "SALDO"})
                l << QString::number(v(i, c).toDouble());
            // IMPRIME tells whether the batch's row prints and IMPRIMETOTAL whether the product's
            // total does. A row marked N is still in the report's data, so it can be compared
            // here.
            l << (v(i, "IMPRIME").toBool() ? n("S") : n("N")) << (v(i, "IMPRIMETOTAL").toBool() ? n("S") : n("N"));
            r.push_back(l);
        }
        return r;
    }
};

// Builds an expected row in the layout of linhas(): batch, received, issued, adjusted, balance,
// row printed, total printed.
QStringList L(std::initializer_list<const char *> t)
{
    QStringList r;
    for (const char *c : t)
        r << n(c);
    return r;
}

} // namespace

TEST(TRelCtrlLoteValidade, LotesComESemOpcaoDeSaldo)
{
    Lotes l;
    // no stock chosen: refused with a word and the focus on the stock box, nothing run
    ScriptedPrompter prompter;
    QString foco;
    QObject::connect(l.f.get(), &FiltroRelatorio::focoPedido, [&](const QString &c) { foco = c; });
    // The fixture leaves the stock unchosen, so this first click must be refused.
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.gravada.chamadas.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{n("Favor selecionar uma unidade de estoque")});
    EXPECT_EQ(foco, n("w_Estoque"));

    l.f->w_Estoque = 1;
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(l.gravada.chamadas.last(), n("tela"));
    // A1 as one row (two receipts); the exit dated outside the period is not counted; the
    // batch with an apostrophe is found by its per-row queries; stock 2's batch is absent
    const std::vector<QStringList> comSaldo{L({"A1", "15", "4", "2", "13", "S", "S"}),
                                            L({"O'BRIEN", "3", "3", "0", "0", "N", "N"})};
    EXPECT_EQ(l.linhas(), comSaldo);
    for (const char *t : {"Controle de Lote e Validade", "Cod. Prod.:", "Total", "Saldo no Lote", "15", "13",
                          "BUSCOPAN COMPOSTO", "RelCtrlLoteValidade", "01/06/2026", "31/07/2026"})
        EXPECT_TRUE(l.gravada.textos.contains(n(t))) << t;
    // The empty batch is in the rows compared above but must be missing from the recorded texts,
    // which shows that the mark really holds back the printing.
    EXPECT_FALSE(l.gravada.textos.contains(n("O'BRIEN")));

    // without the option the empty batch and its product's total print
    l.f->SomenteComSaldo = false;
    l.f->Sintetico = true;
    // This report does go to the printer when asked, while the audit shows a preview for the same
    // button.
    l.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(l.gravada.chamadas.last(), n("impressora"));
    const std::vector<QStringList> todos{L({"A1", "15", "4", "2", "13", "S", "S"}),
                                         L({"O'BRIEN", "3", "3", "0", "0", "S", "S"})};
    EXPECT_EQ(l.linhas(), todos);
    EXPECT_TRUE(l.gravada.textos.contains(n("O'BRIEN")));
    // The dialog's choice is a bool and reaches the report as the text "S".
    EXPECT_EQ(l.f->RelCtrlLoteValidade().Sintetico, n("S"));
}

TEST(TRelCtrlLoteValidade, FiltrosDoDialogo)
{
    Lotes l;
    l.f->w_Estoque = 1;
    l.f->SomenteComSaldo = false;
    // Runs the report again with the dialog as it stands and gives the batch names, so each filter
    // below is checked by what it leaves.
    const auto lotes = [&] {
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        QStringList r;
        for (const QStringList &x : l.linhas())
            r << x[0];
        return r;
    };
    // a supplier keeps the stock condition: no entry of stock 1 has this supplier
    l.f->TodosFornecedor = false;
    l.f->w_Fornecedor = n("5");
    EXPECT_EQ(lotes(), QStringList());
    EXPECT_TRUE(l.f->RelCtrlLoteValidade().Produtos.selectSql()[3].contains(n("(entra1.STOK=1)")));
    l.f->TodosFornecedor = true;
    // the product
    l.f->CheckBox4 = false;
    l.f->w_Codigo = QString::number(l.buscopan);
    EXPECT_EQ(lotes(), QStringList{n("O'BRIEN")});
    // a typed code that is no number never reaches the statement
    l.f->w_Codigo = n("1) or (1=1");
    // The typed text would widen the condition if it were joined into the statement, so the run
    // has to end in an exception.
    EXPECT_THROW(l.f->BotaoSaidaClick(FiltroRelatorio::TagTela), std::exception);
    // Choosing all products again takes w_Codigo out of play, though it still holds the refused
    // text; otherwise the next run would throw as well.
    l.f->CheckBox4 = true;
    // the expiry period
    l.f->w_Data2 = QDate(2026, 6, 30);
    // Ending the period on 30 June still includes A1, which expires on that very day, and drops
    // the batch of 31 July.
    EXPECT_EQ(lotes(), QStringList{n("A1")});
    // Dates are written into the statement as month/day/year, so 1 June is '06/01/2026'.
    EXPECT_TRUE(l.f->RelCtrlLoteValidade().Produtos.selectSql()[3].startsWith(
        n("WHERE entra2.validade between '06/01/2026' and '06/30/2026'")));
}

TEST(TFiltroAuditaSaida, ListasDeFornecedorEGrupo)
{
    Lotes l;
    const int sul =
        l.zelva(n("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'DISTRIBUIDORA SUL', 1, 1) RETURNING FORNECEDOR")).toInt();
    const int soros = l.zelva(n("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'SOROS') RETURNING A_GRUPO")).toInt();
    const int antibioticos =
        l.zelva(n("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'ANTIBIOTICOS') RETURNING A_GRUPO")).toInt();
    // The fixture activated the dialog before these rows existed, so it is activated again to load
    // them into the lists.
    l.f->FormActivate();

    // The click handlers take a position in the list and not a code, so this finds where a code
    // stands, or -1 when it is absent.
    const auto posicao = [](const std::vector<ItemLookup> &itens, int chave) {
        for (size_t i = 0; i < itens.size(); ++i)
            if (itens[i].chave.toInt() == chave)
                return int(i);
        return -1;
    };
    // choosing a supplier in the pick writes its code
    const int linha = posicao(l.f->itensFornecedor(), sul);
    // The position is checked before it is used as an index, since -1 turned into size_t would lie
    // far outside the list.
    ASSERT_GE(linha, 0);
    EXPECT_EQ(l.f->itensFornecedor()[size_t(linha)].nome, n("DISTRIBUIDORA SUL"));
    l.f->w_FornecedorClick(linha);
    EXPECT_EQ(l.f->w_Fornecedor, QString::number(sul));

    // groups by name; leaving a group code narrows the list to it for the rest of the run
    EXPECT_LT(posicao(l.f->itensGrupo(), antibioticos), posicao(l.f->itensGrupo(), soros));
    l.f->w_GrupoClick(posicao(l.f->itensGrupo(), soros));
    EXPECT_EQ(l.f->w_Grupo, QString::number(soros));
    l.f->w_GrupoExit(QString::number(soros));
    // The narrowed list is looked at after another activation, which shows that reloading keeps
    // the restriction.
    l.f->FormActivate();
    ASSERT_EQ(l.f->itensGrupo().size(), 1u);
    EXPECT_EQ(l.f->itensGrupo().front().nome, n("SOROS"));
    // a typed code that is no number never reaches the group list's statement
    EXPECT_THROW(l.f->w_GrupoExit(n("1 or 1=1")), std::exception);
    // The refused code must leave the earlier restriction in force, so the list still has its
    // single group.
    EXPECT_EQ(l.f->itensGrupo().size(), 1u);
}
