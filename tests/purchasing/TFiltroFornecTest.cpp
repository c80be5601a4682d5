// The entry-report filter and its five reports against real stock databases: the filter lines
// of each title and option, the dialog's controls per title, and the reports on the page model.

#include "core/TDadosAmbiente.h"
#include "report/ReportInkHelpers.h"
#include "support/ComandosSql.h"
#include "support/SaidaGravada.h"
#include "support/ScriptedPrompter.h"

#include "purchasing/TFiltroFornec.h"
#include "purchasing/TRelCompraClasse.h"
#include "purchasing/TRelEntraFornec.h"
#include "purchasing/TRelEntraFornec2.h"
#include "purchasing/TRelEntraProduto.h"
#include "purchasing/TRelEntraProdutoClasse.h"

#include "base/SilentAbort.h"
#include "core/TTabFiltroZelva.h"
#include "report/ReportDocument.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Decodes the literals as UTF-8, so that accented words in the expected texts compare correctly
// with the reports' output.
QString n(const char *t) { return QString::fromUtf8(t); }

// The texts of each band of that type, joined by blanks, in print order.
QStringList bandas(const ReportDocument &doc, BandType tipo)
{
    // One entry is added for each band of the type, even when it has no text, so the size of the
    // result is the number of printed bands. Items without text are skipped to avoid double blanks
    // in the joined line.
    QStringList out;
    for (const ReportPage &p : doc.pages)
        for (int b = 0; b < int(p.bands.size()); ++b)
            if (p.bands[size_t(b)].type == tipo) {
                QStringList t;
                for (const ReportItem *i : p.itemsOf(b))
                    if (i->kind == ReportItem::Kind::Text && !i->text.isEmpty())
                        t << i->text.trimmed();
                out << t.join(u' ').trimmed();
            }
    return out;
}

// March 2026 in stock 1, two suppliers (ALFA, BETA), four products in two classes and two
// sub-groups, two purchase reasons:
//   E1 ALFA purchase, destination 1, cost centre A, total 100, freight 10 (invoice 27/02):
//      AMOXICILINA 2 × 10 at 1,00 with 10% discount and 5% IPI (18,90); BISTURI 1 at 81,10
//   E2 BETA purchase, destination 2, cost centre B, total 0 and freight 50: BISTURI 1 at 10,00
//   E3 ALFA transfer received ("TR77"), cost centre A: AMOXICILINA 3 at 10,00
//   E4 BETA loan received, total 0: CATETER 4 at 0 (never bought with a price),
//      AMOXICILINA 5 at 0 (last purchase price 2,00, from E6)
//   E5 ALFA purchase without a reason: DIPIRONA 0 at 5,00
//   E6 ALFA purchase of April (invoice 05/04): AMOXICILINA 1 at 2,00
//   E7 ALFA purchase in stock 2: BISTURI 1 at 7,00
class TFiltroFornecTest : public ::testing::Test {
protected:
    // Starts from databases without content, so the keys, totals and row counts expected below
    // depend only on what SetUp inserts.
    TFiltroFornecTest() : a(TestDatabases::Content::Empty, {n("fatura"), n("zelva")}) {}

    // Parents go in before the rows that point to them, because each later insert needs a key
    // returned by an earlier one. The environment and the dialog are created last, over complete
    // data.
    void SetUp() override
    {
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        // The key is sent as 0 and the real one is read back through RETURNING. The tests use
        // these variables and never a fixed number.
        estoque1 = insere("INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (0, 'ALMOXARIFADO') RETURNING ESTOQUE");
        estoque2 = insere("INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (0, 'FARMACIA') RETURNING ESTOQUE");
        ccA = insere("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'ALMOXARIFADO CENTRAL') RETURNING CCUSTO");
        ccB = insere("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO");
        alfa = insere("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'ALFA DISTRIBUIDORA', "
                      "'S', 1, 1) RETURNING FORNECEDOR");
        beta = insere("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'BETA MEDICAL', 'S', "
                      "1, 1) RETURNING FORNECEDOR");
        medicamentos = insere("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MEDICAMENTOS') RETURNING CLASSE");
        materiais = insere("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MATERIAIS') RETURNING CLASSE");
        grupo = insere("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'HOSPITALAR') RETURNING A_GRUPO");
        // Products refer to a sub-group by CODIGOANT, here 5 or 6, together with the group. The
        // returned key is therefore not kept.
        insere("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (0, :G, 5, 'ORAIS') RETURNING A_GRUPO",
               {{n("G"), grupo}});
        insere("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) VALUES (0, :G, 6, 'CORTANTES') RETURNING A_GRUPO",
               {{n("G"), grupo}});
        reposicao = insere("INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, 'REPOSICAO') RETURNING INDICE");
        urgencia = insere("INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, 'URGENCIA') RETURNING INDICE");
        // Each class has one product in sub-group 5 and one in 6, so a sub-group filter cuts
        // through both classes instead of coinciding with one.
        amoxicilina = produto("AMOXICILINA", medicamentos, 5);
        bisturi = produto("BISTURI", materiais, 6);
        cateter = produto("CATETER", materiais, 5);
        dipirona = produto("DIPIRONA", medicamentos, 6);

        // Received on 10 March with an invoice of 27 February: filtered by DATA the entry is in
        // March, filtered by DATAENTR it drops out.
        const qint64 e1 = entrada(alfa, "1", "1", ccA, reposicao, "2026-03-10", "2026-02-27", "100", "10");
        // 2 packs of 10 make 20 units at 1,00 = 20,00; less 10% is 18,00; plus 5% is 18,90. With
        // the 81,10 of the next line the entry comes to its total of 100.
        linha(e1, amoxicilina, "2", "10", "1", "10", "5", "18.90");
        linha(e1, bisturi, "1", "1", "81.10", "0", "0", "81.10");
        const qint64 e2 = entrada(beta, "1", "2", ccB, urgencia, "2026-03-12", "2026-03-12", "0", "50");
        linha(e2, bisturi, "1", "1", "10", "0", "0", "10");
        const qint64 e3 = entrada(alfa, "3", "", ccA, reposicao, "2026-03-15", "2026-03-15", "30", "0", "TR77");
        linha(e3, amoxicilina, "3", "1", "10", "0", "0", "30");
        const qint64 e4 = entrada(beta, "2", "2", ccA, reposicao, "2026-03-20", "2026-03-20", "0", "0");
        linha(e4, cateter, "4", "1", "0", "0", "0", "0");
        linha(e4, amoxicilina, "5", "1", "0", "0", "0", "0");
        // The null reason has to stay null in the table; it is what keeps this entry out of the
        // reports by class and by reason.
        const qint64 e5 = entrada(alfa, "1", "1", ccA, QVariant(), "2026-03-22", "2026-03-22", "40", "0");
        linha(e5, dipirona, "0", "1", "5", "0", "0", "0");
        const qint64 e6 = entrada(alfa, "1", "1", ccA, reposicao, "2026-04-05", "2026-04-05", "2", "0");
        linha(e6, amoxicilina, "1", "1", "2", "0", "0", "2");
        // The last argument moves this entry to the second stock, which the reports on the running
        // stock must leave out and the value reports must count.
        const qint64 e7 = entrada(alfa, "1", "1", ccA, urgencia, "2026-03-11", "2026-03-11", "7", "0", "", estoque2);
        linha(e7, bisturi, "1", "1", "7", "0", "0", "7");

        // Opens the environment on the first stock. The database handle and session data used in
        // the next lines are taken from it, so this has to succeed first.
        ASSERT_DB(a.cria(QString::number(estoque1)));
        tab = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        f = std::make_unique<TFiltroFornec>(*a.dados, tab.get());
        f->setSaida(&saidas);
        // Records each access request and grants it, so outputs go ahead and a test can compare
        // which programme name and codes were asked for.
        f->Acesso = [this](const QString &programa, int h, int v, int s, const QString &tipo) {
            acessos << QStringLiteral("%1 %2,%3,%4 %5").arg(programa).arg(h).arg(v).arg(s).arg(tipo);
            return true;
        };
        // The period is March for every test that does not change it, which leaves E6 of April
        // outside as an entry while its price can still be found.
        f->w_Data1 = QDate(2026, 3, 1);
        f->w_Data2 = QDate(2026, 3, 31);
    }
    // The dialog was built with a plain pointer to the filter table, so it has to go first.
    void TearDown() override
    {
        f.reset();
        tab.reset();
    }

    // Each insert runs in a transaction of its own and commits before returning, so that the
    // dialog and the reports, which read later, can see the row. The first column of the result is
    // the new key.
    qint64 insere(const char *sql, const QVariantMap &params = {})
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QString::fromUtf8(sql));
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        const qint64 v = q.singleValue().toLongLong();
        tr.commit();
        return v;
    }
    // The class key is stored in TIPO, and the group is the single one created in SetUp; the
    // sub-group is given by its code and not by its key.
    qint64 produto(const char *nome, qint64 classe, int subGrupo)
    {
        return insere("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, SUBGRUPO) VALUES (0, :N, :C, :G, :S) "
                      "RETURNING NUMERO",
                      {{n("N"), n(nome)}, {n("C"), classe}, {n("G"), grupo}, {n("S"), subGrupo}});
    }
    // Amounts are passed as text, so that values such as 18.90 reach the database without passing
    // through binary floating point. An estoque of 0 means the first stock.
    qint64 entrada(qint64 fornecedor, const char *tipo, const char *destino, qint64 cc, const QVariant &motivo,
                   const char *data, const char *dataNF, const char *total, const char *frete, const char *empenho = "",
                   qint64 estoque = 0)
    {
        // NULLIF turns an empty commitment or destination into a null. The invoice number is "NF"
        // joined to the entry's own date, so callers need not supply one.
        return insere("INSERT INTO ENTRA1 (NUMERO, NUMERONF, EMPENHO, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, "
                      "TIPO2, MOTIVOCOMPRA, TOTAL, VALORFRETE, TIPOFRETE, CODIGO, A_CODIGO1) VALUES (0, 'NF' || :D, "
                      "NULLIF(:EMP, ''), :F, :D, :DNF, :S, :CC, :T, NULLIF(:T2, ''), :M, :TOTAL, :FRETE, 'FOB', 1, 1) "
                      "RETURNING NUMERO",
                      {{n("F"), fornecedor},
                       {n("D"), QDate::fromString(n(data), Qt::ISODate)},
                       {n("DNF"), QDate::fromString(n(dataNF), Qt::ISODate)},
                       {n("S"), QString::number(estoque ? estoque : estoque1)},
                       {n("CC"), cc},
                       {n("T"), n(tipo)},
                       {n("T2"), n(destino)},
                       {n("M"), motivo},
                       {n("TOTAL"), n(total)},
                       {n("FRETE"), n(frete)},
                       {n("EMP"), n(empenho)}});
    }
    // The net value is passed in and not worked out here, so a caller has to keep it in step with
    // quantity, factor, price, discount and IPI.
    void linha(qint64 e, qint64 p, const char *quantidade, const char *fator, const char *unitario, const char *desconto,
               const char *ipi, const char *liquido)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, IPI, LIQUIDO, "
                 "LOTE, VALIDADE, MOVSTOK) VALUES (0, :E, :P, :Q, :F, :U, :D, :I, :L, 'L1', '2030-01-31', :S)");
        q.setParam("E", e);
        q.setParam("P", p);
        q.setParam("Q", n(quantidade));
        q.setParam("F", n(fator));
        q.setParam("U", n(unitario));
        q.setParam("D", n(desconto));
        q.setParam("I", n(ipi));
        q.setParam("L", n(liquido));
        q.setParam("S", QString::number(estoque1));
        q.exec();
        tr.commit();
    }

    // The title has to be set before the show, since it decides which controls, lists and report
    // the dialog uses. Calling this again on the same dialog is how tests switch titles.
    void mostra(const QString &titulo)
    {
        f->Caption = titulo;
        f->FormShow();
        f->FormActivate();
    }
    // Valid only after at least one output; on an empty list there is no last element to refer to.
    const ReportDocument &ultimo() const { return saidas.documentos.back(); }

    // Members are destroyed in reverse order, so the environment, declared first, outlives the
    // dialog, the filter table and the recorded outputs.
    AmbienteDados a;
    qint64 estoque1 = 0, estoque2 = 0, ccA = 0, ccB = 0, alfa = 0, beta = 0, medicamentos = 0, materiais = 0, grupo = 0;
    qint64 reposicao = 0, urgencia = 0, amoxicilina = 0, bisturi = 0, cateter = 0, dipirona = 0;
    QStringList acessos;
    SaidaRelatorioGravada saidas;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroFornec> f;
};

// The bare choice of the line tests: March in stock 1 and nothing else. These need no database, so
// the stock is a plain number.
TFiltroFornec::Escolha marco()
{
    TFiltroFornec::Escolha e;
    e.data1 = QDate(2026, 3, 1);
    e.data2 = QDate(2026, 3, 31);
    e.estoque = 1;
    return e;
}

} // namespace

// ---------------------------------------------------------------- filter lines

TEST(TFiltroFornecLinhas, EachTitleWritesItsConditionsInTheirPlaceAndOrder)
{
    using E = TFiltroFornec::Escolha;
    // Builds a variant from a fresh March choice, so each case differs from the bare one only in
    // what its function changes.
    const auto com = [](auto muda) {
        E e = marco();
        muda(e);
        return e;
    };
    const E nada = marco();
    // Sets options that some titles do not use. A condition missing from a title's expected lines
    // then proves that the title ignores the option, not that it was left unset.
    const E tudo = com([](E &e) {
        e.dataNF = true;
        e.fornecedor = 12;
        e.produto = 34;
        e.custos = std::make_pair(3, 9);
        e.tipo = n("0");
        e.tipoTexto = n("0-Troca");
        e.destino = n("2");
        e.destinoTexto = n("2-Ressuprimento");
        e.classes = std::make_pair(1, 7);
        e.subGrupo = 5;
    });
    // Type "3" is the one value that lifts the exclusion of transfers: its own condition takes the
    // place of the "<> '3'" at the end.
    const E transferencia = com([](E &e) { e.tipo = n("3"); });
    // A type that is a letter, to show that the code is compared as text and is not turned into a
    // number.
    const E projetos = com([](E &e) { e.tipo = n("P"); });

    // purchase value by class or reason: dates "dd.mm.yyyy", every stock, transfers left out
    // unless they are the type chosen
    struct {
        const E *e;
        const char *linha;
    } const classe[] = {
        {&nada, "WHERE Entra1.DATA>='01.03.2026'  and Entra1.DATA<='31.03.2026' and entra1.tipoentrada <> '3'"},
        {&tudo, "WHERE Entra1.DATAENTR>='01.03.2026'  and Entra1.DATAENTR<='31.03.2026' and entra1.clifor =12 and "
                "entra1.ccusto between 3 and 9 and entra1.tipoentrada = '0' and entra1.tipo2 = '2' and "
                "entra1.tipoentrada <> '3'"},
        {&transferencia, "WHERE Entra1.DATA>='01.03.2026'  and Entra1.DATA<='31.03.2026' and entra1.tipoentrada = '3'"},
        {&projetos, "WHERE Entra1.DATA>='01.03.2026'  and Entra1.DATA<='31.03.2026' and entra1.tipoentrada = 'P' and "
                    "entra1.tipoentrada <> '3'"},
    };
    // With type "0" the closing "<> '3'" is redundant but still expected: it is dropped for type
    // "3" and for no other type tried here.
    for (const auto &c : classe)
        EXPECT_EQ(TFiltroFornec::FiltroCompraClasse(*c.e), n(c.linha));

    // detailed supplier list: running stock, "mm/dd/yyyy", the invoice date with "Data N.F."
    EXPECT_EQ(TFiltroFornec::FiltroEntraFornec(nada),
              (QStringList{n("WHERE (entra1.stok =1) and Entra1.DATA >= '03/01/2026'"),
                           n("  and Entra1.DATA <= '03/31/2026'"), {}, {}, {}, {}}));
    // The list has six places whatever is chosen, and an unused condition leaves its place empty.
    // The fixed positions matter because the report holds these lines as a block within its SQL.
    EXPECT_EQ(TFiltroFornec::FiltroEntraFornec(tudo),
              (QStringList{n("WHERE (entra1.stok =1) and Entra1.DATAENTR >= '03/01/2026'"),
                           n("  and Entra1.DATAENTR <= '03/31/2026'"), n("  and Entra1.CLIFOR = 12"),
                           n(" AND ( Entra1.CCUSTO >= '3' AND Entra1.CCUSTO <= '9')"),
                           n("  and Entra1.Tipoentrada = '0'"), n("  and Entra1.tipo2 = '2'")}));
    // Place 4 belongs to the entry type, the same place as in the full list above.
    EXPECT_EQ(TFiltroFornec::FiltroEntraFornec(projetos).at(4), n("  and Entra1.Tipoentrada = 'P'"));

    // condensed: no invoice date, cost centre or destination; the supplier after the type
    EXPECT_EQ(TFiltroFornec::FiltroEntraFornec2(nada),
              (QStringList{n("WHERE Entra1.DATA >= '03/01/2026'"), n("  and Entra1.DATA <= '03/31/2026'"),
                           n("  and Entra1.stok = 1"), {}, {}}));
    // The invoice date is ticked in this choice, yet both limits stay on DATA; the cost-centre
    // range 3 to 9 and the destination leave no trace either.
    EXPECT_EQ(TFiltroFornec::FiltroEntraFornec2(tudo),
              (QStringList{n("WHERE Entra1.DATA >= '03/01/2026'"), n("  and Entra1.DATA <= '03/31/2026'"),
                           n("  and Entra1.stok = 1"), n("  and Entra1.Tipoentrada = '0'"),
                           n("  and Entra1.CLIFOR = 12")}));

    // product list: no type, destination, supplier or invoice date
    EXPECT_EQ(TFiltroFornec::FiltroEntraProduto(nada),
              (QStringList{n("WHERE (entra1.stok =1) and ENTRA1.DATA >= '03/01/2026'"),
                           n(" AND ENTRA1.DATA <= '03/31/2026'"), {}, {}}));
    // Supplier 12 and type "0" are chosen as well but do not appear; the product takes the last
    // place.
    EXPECT_EQ(TFiltroFornec::FiltroEntraProduto(tudo),
              (QStringList{n("WHERE (entra1.stok =1) and ENTRA1.DATA >= '03/01/2026'"),
                           n(" AND ENTRA1.DATA <= '03/31/2026'"),
                           n(" AND ( Entra1.CCUSTO >= '3' AND Entra1.CCUSTO <= '9')"), n(" AND ENTRA2.NUMERO = 34")}));

    // by class: the class range always, the sub-group when chosen
    EXPECT_EQ(TFiltroFornec::FiltroEntraProdutoClasse(nada),
              (QStringList{n("WHERE (entra1.stok =1) and ENTRA1.DATA between '03/01/2026' and '03/31/2026'"),
                           n("and classes.classe between 0 and 0"), {}}));
    // The sub-group is written with two digits, so 5 becomes 05. The class range needs no choice
    // to be present: without one it reads 0 to 0.
    EXPECT_EQ(TFiltroFornec::FiltroEntraProdutoClasse(tudo),
              (QStringList{n("WHERE (entra1.stok =1) and ENTRA1.DATA between '03/01/2026' and '03/31/2026'"),
                           n("and classes.classe between 1 and 7"), n("and produtos.subgrupo =05")}));
}

// Makes the choices through the dialog's events and then reads the SQL lines of the reports it
// created, so the way from control to condition is covered and not just the line builders.
TEST_F(TFiltroFornecTest, TheDialogsChoicesReachTheReportsLines)
{
    // supplier title: a supplier typed, a cost-centre range, "0-Troca" and a destination
    mostra(TFiltroFornec::TituloFornecedor);
    // Unticking the "all" box is what lets the typed code count; it comes before the code for that
    // reason.
    f->CheckBox1Click(false);
    f->w_CodigoExit(QString::number(beta));
    FaixaFiltro &custos = *f->faixa(FaixaFiltro::Tipo::Custos);
    custos.TodosClick(false);
    // Only the lower end is typed. The upper end was filled by the dialog with the highest cost
    // centre, which is why ccB appears in the expected range.
    custos.SaiCodigo1(QString::number(ccA));
    // The position is looked up by its text, so the order of the types in the list may change
    // without breaking this.
    f->ComboBox1 = int(TFiltroFornec::TiposEntrada.indexOf(n("0-Troca")));
    f->comboDestinacao = 1;
    f->CaixaClick(TFiltroFornec::CaixaDataNF, true);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QStringList &sql = f->relEntraFornec()->DadosSQL;
    // The filter block begins at index 5 of this report's SQL and takes six lines. Adding or
    // removing a line above it would shift the block.
    EXPECT_EQ(sql.mid(5, 6),
              (QStringList{QStringLiteral("WHERE (entra1.stok =%1) and Entra1.DATAENTR >= '03/01/2026'").arg(estoque1),
                           n("  and Entra1.DATAENTR <= '03/31/2026'"), QStringLiteral("  and Entra1.CLIFOR = %1").arg(beta),
                           QStringLiteral(" AND ( Entra1.CCUSTO >= '%1' AND Entra1.CCUSTO <= '%2')").arg(ccA).arg(ccB),
                           n("  and Entra1.Tipoentrada = '0'"), n("  and Entra1.tipo2 = '1'")}));
    EXPECT_EQ(f->relEntraFornec()->QRLabel23, n("0-Troca Destinação: 1-Aplicação Direta"));

    // the same choices under the class title: the supplier, the range, the type and the memo
    mostra(TFiltroFornec::TituloClassificacao);
    // The supplier and the range are entered again after the change of title. Type, destination
    // and invoice date are not, yet they appear in the condition below, so they outlast the
    // change.
    f->CheckBox1Click(false);
    f->w_CodigoExit(QString::number(beta));
    custos.TodosClick(false);
    custos.SaiCodigo1(QString::number(ccA));
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const TRelCompraClasse &classe = *f->relCompraClasse();
    EXPECT_EQ(classe.Produtos.at(0), TRelCompraClasse::SelectClasse);
    EXPECT_EQ(classe.Produtos.at(TRelCompraClasse::LinhaFiltro),
              QStringLiteral("WHERE Entra1.DATAENTR>='01.03.2026'  and Entra1.DATAENTR<='31.03.2026' and entra1.clifor "
                             "=%1 and entra1.ccusto between %2 and %3 and entra1.tipoentrada = '0' and entra1.tipo2 = "
                             "'1' and entra1.tipoentrada <> '3'")
                  .arg(beta)
                  .arg(ccA)
                  .arg(ccB));
    // The memo spells out the same choices for the reader of the report, with names in place of
    // codes where there is one: the supplier's key shows as BETA MEDICAL.
    EXPECT_EQ(classe.QRMemo1,
              (QStringList{n("Data NF: 01.03.2026 até 31.03.2026"), n("Fornecedor: BETA MEDICAL"),
                           QStringLiteral("C. Custo: %1 até %2").arg(ccA).arg(ccB), n("Tipo: 0-Troca"),
                           n("Destinação: 1-Aplicação Direta")}));
    // nothing matches: the report prints no page
    EXPECT_TRUE(ultimo().pages.empty());

    // the product title ignores the type, destination and invoice date it does not show
    mostra(TFiltroFornec::TituloProduto);
    f->CheckBox1Click(false);
    f->w_CodigoExit(QString::number(bisturi));
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // In this report the filter starts at index 3 and has four places. The cost-centre range
    // carries over from the title before, while the code box now stands for a product.
    EXPECT_EQ(f->relEntraProduto()->DadosSQL.mid(3, 4),
              (QStringList{QStringLiteral("WHERE (entra1.stok =%1) and ENTRA1.DATA >= '03/01/2026'").arg(estoque1),
                           n(" AND ENTRA1.DATA <= '03/31/2026'"),
                           QStringLiteral(" AND ( Entra1.CCUSTO >= '%1' AND Entra1.CCUSTO <= '%2')").arg(ccA).arg(ccB),
                           QStringLiteral(" AND ENTRA2.NUMERO = %1").arg(bisturi)}));
    EXPECT_EQ(f->relEntraProduto()->w_Produto, n("Produto: BISTURI"));
    // One request for each of the three outputs, in order, each under the programme name of its
    // own report.
    EXPECT_EQ(acessos, (QStringList{n("Relação de Entradas por Fornecedor 2,1,-1 T"),
                                    n("Relatório de Entradas por Classificação 2,17,0 T"),
                                    n("Relação de Entradas por Produto 2,2,-1 T")}));
}

// Covers the three places where a code is typed: the main box, the sub-group and a range. In each,
// bad text must stop the output and send the focus back to the field at fault.
TEST_F(TFiltroFornecTest, CodesThatAreNoWholeNumbersAreRefusedAndNothingIsOutput)
{
    ScriptedPrompter prompter;
    QString foco;
    // The dialog asks for focus through a signal; keeping the last name received is enough to see
    // which field it points to.
    QObject::connect(f.get(), &FiltroRelatorio::focoPedido, [&](const QString &c) { foco = c; });

    mostra(TFiltroFornec::TituloFornecedor);
    f->CheckBox1Click(false);
    // The text begins with a valid digit, so this also shows that the whole text has to be a
    // number and that the leading 1 is not taken by itself.
    EXPECT_THROW(f->w_CodigoExit(n("1 or 1=1")), SilentAbort);
    EXPECT_EQ(prompter.texts().last(), n("'1 or 1=1' não é um valor inteiro válido"));
    EXPECT_EQ(foco, n("w_Codigo"));
    // left that way, the detailed list (where the typed code wins) refuses it again
    EXPECT_THROW(f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_TRUE(saidas.chamadas.isEmpty());

    // a sub-group code with letters
    mostra(TFiltroFornec::TituloProduto);
    f->CheckBox7Click(true);
    f->CheckBox8Click(false);
    // Choosing by sub-group fills the box with a code straight away, so there is a valid value
    // before the bad one is typed.
    EXPECT_FALSE(f->ed2subgrupo1.isEmpty());
    // Cleared so that the next comparison cannot be satisfied by a request left from the supplier
    // box.
    foco.clear();
    EXPECT_THROW(f->ed2subgrupo1Exit(n("5a")), SilentAbort);
    EXPECT_EQ(foco, n("ed2subgrupo1"));
    // The bad code is still in the box after its own refusal, so the output has to check it once
    // more; here the printer is tried in place of the screen.
    EXPECT_THROW(f->BotaoSaidaClick(FiltroRelatorio::TagImpressora), SilentAbort);
    EXPECT_EQ(prompter.texts().last(), n("'5a' não é um valor inteiro válido"));
    EXPECT_TRUE(saidas.chamadas.isEmpty());

    // a class range code with letters
    f->CheckBox8Click(true);
    FaixaFiltro &classes = *f->faixa(FaixaFiltro::Tipo::Classe);
    classes.TodosClick(false);
    // Leaving this field with bad text does not throw, unlike the two boxes above. The refusal
    // comes at the output, which names the upper field as the one to correct.
    classes.SaiCodigo2(n("9)"));
    EXPECT_THROW(f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_EQ(foco, n("edClasse2"));
    EXPECT_TRUE(saidas.chamadas.isEmpty());
}

// One dialog is shown under changing titles. Each show has to set every control it depends on,
// since the title before may have left any of them hidden, ticked or filled.
TEST_F(TFiltroFornecTest, EachTitleShowsItsOwnControlsWhateverCameBefore)
{
    // a supplier picked under the supplier title is no product code: the box follows the picker
    mostra(TFiltroFornec::TituloFornecedor);
    // Row 1 is the second of the list, counted from 0: BETA after ALFA.
    f->w_CodInicialClick(1);
    ASSERT_EQ(f->w_Codigo, QString::number(beta));

    mostra(TFiltroFornec::TituloProduto);
    // A product and a supplier may have the same key number, since they come from different
    // tables. If the first product had BETA's number, the next check could not tell a refreshed
    // box from a stale one.
    ASSERT_NE(f->itensCodigo().front().chave.toLongLong(), beta);
    EXPECT_EQ(f->w_Codigo, f->itensCodigo().front().chave.toString());
    EXPECT_EQ(f->GrupoCaption, n("Produtos"));
    EXPECT_FALSE(f->TipoEntradaVisivel);
    EXPECT_FALSE(f->DestinacaoVisivel);
    EXPECT_FALSE(f->caixa(TFiltroFornec::CaixaCondensado)->visivel);
    EXPECT_FALSE(f->caixa(TFiltroFornec::CaixaDataNF)->visivel);
    EXPECT_FALSE(f->caixa(TFiltroFornec::CaixaSomenteTotal)->visivel);
    EXPECT_TRUE(f->CheckBox7Visivel);
    // the product list holds every product, picked on its first row
    ASSERT_EQ(f->itensCodigo().size(), 4u);
    EXPECT_EQ(f->w_CodInicial, f->itensCodigo().front().chave);
    // a product chosen in the lookup is the one the picker shows, before the box is left
    f->CodigoConsultado(bisturi);
    // The code reaches the box and the picker in one step, with no exit event in between.
    EXPECT_EQ(f->w_Codigo, QString::number(bisturi));
    EXPECT_EQ(f->w_CodInicial.toLongLong(), bisturi);
    // Going by class swaps the controls: the class range and the sub-group appear and the
    // cost-centre range goes away.
    f->CheckBox7Click(true);
    EXPECT_TRUE(f->caixa(TFiltroFornec::CaixaSomenteTotal)->visivel);
    EXPECT_TRUE(f->faixa(FaixaFiltro::Tipo::Classe)->visivel);
    EXPECT_TRUE(f->w_GrupinhoVisivel);
    EXPECT_FALSE(f->faixa(FaixaFiltro::Tipo::Custos)->visivel);

    // the supplier title takes its controls back, "Pela Classe" gone
    mostra(TFiltroFornec::TituloFornecedor);
    EXPECT_EQ(f->GrupoCaption, n("Fornecedor"));
    EXPECT_TRUE(f->TipoEntradaVisivel);
    EXPECT_TRUE(f->DestinacaoVisivel);
    EXPECT_TRUE(f->caixa(TFiltroFornec::CaixaCondensado)->visivel);
    EXPECT_TRUE(f->caixa(TFiltroFornec::CaixaDataNF)->visivel);
    EXPECT_TRUE(f->caixa(TFiltroFornec::CaixaSomenteTotal)->visivel);
    EXPECT_FALSE(f->CheckBox7Visivel);
    // The tick itself has to be cleared along with its visibility. A hidden box that stayed ticked
    // would keep the by-class choice in force with no way to see it.
    EXPECT_FALSE(f->CheckBox7);
    EXPECT_FALSE(f->w_GrupinhoVisivel);
    EXPECT_FALSE(f->faixa(FaixaFiltro::Tipo::Classe)->visivel);
    EXPECT_TRUE(f->faixa(FaixaFiltro::Tipo::Custos)->visivel);
    ASSERT_FALSE(f->itensCodigo().empty());
    EXPECT_EQ(f->itensCodigo().front().nome, n("ALFA DISTRIBUIDORA"));
    // The picker starts again at the first supplier and does not return to the BETA picked
    // earlier.
    EXPECT_EQ(f->w_CodInicial.toLongLong(), alfa);

    // the product title again: "Pela Classe" is unticked on every show
    mostra(TFiltroFornec::TituloProduto);
    // This show follows a supplier title that had already cleared the tick, so the product title
    // begins in its plain form again, without the sub-group controls.
    EXPECT_FALSE(f->CheckBox7);
    EXPECT_FALSE(f->w_GrupinhoVisivel);

    mostra(TFiltroFornec::TituloMotivo);
    // The reason title uses the supplier group and the type like the supplier title, but keeps
    // just the invoice-date box of the three checked here.
    EXPECT_EQ(f->GrupoCaption, n("Fornecedor"));
    EXPECT_TRUE(f->TipoEntradaVisivel);
    EXPECT_FALSE(f->caixa(TFiltroFornec::CaixaCondensado)->visivel);
    EXPECT_FALSE(f->caixa(TFiltroFornec::CaixaSomenteTotal)->visivel);
    EXPECT_TRUE(f->caixa(TFiltroFornec::CaixaDataNF)->visivel);
}

// ---------------------------------------------------------------- the reports

TEST_F(TFiltroFornecTest, ValueByClassAndByReasonWithTheFreightShare)
{
    // The title alone picks the report, and no other choice is made, so the figures below are
    // those of the whole month in both stocks.
    mostra(TFiltroFornec::TituloClassificacao);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // E1's freight 10 shared 1,89 / 8,11; E2's freight (total 0) not shared; transfers and the
    // entry without a reason left out; stock 2 counted
    EXPECT_EQ(bandas(ultimo(), BandType::Detail), (QStringList{n("MATERIAIS 2 106,21"), n("MEDICAMENTOS 1 20,79")}));
    // MATERIAIS is 81,10 + 8,11 + 10,00 + 7,00 = 106,21 and MEDICAMENTOS is 18,90 + 1,89 = 20,79,
    // together 127,00. The count beside each class is of different products: BISTURI in three
    // entries counts once, CATETER once.
    EXPECT_TRUE(bandas(ultimo(), BandType::Summary).value(0).endsWith(n("127,00")));
    EXPECT_EQ(saidas.de("w_Titulo").value(0), TFiltroFornec::TituloClassificacao);
    EXPECT_EQ(saidas.de("QRMemo1").value(0), n("Data: 01.03.2026 até 31.03.2026"));

    // the reason title, sent to the printer
    mostra(TFiltroFornec::TituloMotivo);
    f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(saidas.chamadas.last(), n("impressora"));
    // The same 127,00 split another way. REPOSICAO is E1 with its freight, 100 + 10, and three
    // products, counting those received at zero; URGENCIA is BISTURI in E2 and E7, 10 + 7.
    EXPECT_EQ(bandas(ultimo(), BandType::Detail), (QStringList{n("REPOSICAO 3 110,00"), n("URGENCIA 1 17,00")}));
    EXPECT_EQ(saidas.de("w_Titulo").value(0), TFiltroFornec::TituloMotivo);

    // only transfers when the transfer type is chosen
    f->ComboBox1 = int(TFiltroFornec::TiposEntrada.indexOf(n("3-Transferência")));
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Only E3 is a transfer: 3 units at 10,00. The same entry was missing from the two outputs
    // before.
    EXPECT_EQ(bandas(ultimo(), BandType::Detail), QStringList{n("REPOSICAO 1 30,00")});
}

// A line received at no price is valued at the product's last purchase price and marked with an
// asterisk; one never bought with a price stays at zero, also marked.
TEST_F(TFiltroFornecTest, DetailedSupplierListValuesUnpricedLinesAtTheLastPurchase)
{
    mostra(TFiltroFornec::TituloFornecedor);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const ReportDocument &doc = ultimo();
    // Entries have group headings of their own within each supplier, so the bands are narrowed to
    // those that contain the supplier's caption.
    const QStringList fornecedores = bandas(doc, BandType::GroupHeader).filter(n("Fornecedor"));
    EXPECT_EQ(fornecedores, (QStringList{QStringLiteral("Fornecedor %1 ALFA DISTRIBUIDORA").arg(alfa),
                                         QStringLiteral("Fornecedor %1 BETA MEDICAL").arg(beta)}));
    const QStringList linhas = bandas(doc, BandType::Detail);
    // Quantity is packs times factor, so E1 prints 20 units. The loan of 5 AMOXICILINA takes 2,00
    // from E6, although that purchase is dated after the period, and gives 10,00. Within E4,
    // AMOXICILINA prints before CATETER although it was stored second.
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("%1 AMOXICILINA 20 R$ 1,00 R$ 18,90").arg(amoxicilina),
                          QStringLiteral("%1 BISTURI 1 R$ 81,10 R$ 81,10").arg(bisturi),
                          QStringLiteral("%1 AMOXICILINA 3 R$ 10,00 R$ 30,00").arg(amoxicilina),
                          QStringLiteral("%1 DIPIRONA 0 R$ 5,00 R$ 0,00").arg(dipirona),
                          QStringLiteral("%1 BISTURI 1 R$ 10,00 R$ 10,00").arg(bisturi),
                          QStringLiteral("%1 AMOXICILINA 5 R$ 2,00 10,00*").arg(amoxicilina),
                          QStringLiteral("%1 CATETER 4 R$ 0,00 0,00*").arg(cateter),
                      }));
    // ALFA is 18,90 + 81,10 + 30,00 + 0 = 130,00; BETA is 10,00 + 10,00 = 20,00. The sums come
    // from the lines, marked ones included: the total of 40 stored on E5 is not used.
    EXPECT_EQ(saidas.de("w_TotalDia"), (QStringList{n("R$ 130,00"), n("R$ 20,00")}));
    EXPECT_EQ(saidas.de("w_Total"), QStringList{n("R$ 150,00")});
    EXPECT_TRUE(saidas.textos.contains(QStringLiteral("Estoque: %1 ALMOXARIFADO").arg(estoque1)));
    EXPECT_TRUE(saidas.textos.contains(n("Todos: Tipos de entrada")));
    // the transfer entry prints its commitment
    EXPECT_TRUE(saidas.de("EMPENHO").contains(n("TR77")));

    // "Somente Total": the entries and totals, no headings or product lines, the same totals
    f->CaixaClick(TFiltroFornec::CaixaSomenteTotal, true);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(bandas(ultimo(), BandType::Detail).isEmpty());
    EXPECT_FALSE(saidas.textos.contains(n("Entrada em")));
    EXPECT_FALSE(saidas.textos.contains(n("Qtde")));
    // Five entries remain, E1 to E5: E6 is dated April and E7 belongs to the other stock.
    EXPECT_EQ(saidas.de("NUMERO").size(), 5);
    EXPECT_EQ(saidas.de("w_TotalDia"), (QStringList{n("R$ 130,00"), n("R$ 20,00")}));
    EXPECT_EQ(saidas.de("w_Total"), QStringList{n("R$ 150,00")});
    EXPECT_EQ(saidas.de("QRDBText10"), (QStringList{n("ALFA DISTRIBUIDORA"), n("BETA MEDICAL")}));
    EXPECT_TRUE(saidas.de("QRLabel17").isEmpty());
}

// Checks the condensed report against the database procedure it takes its costs from, row by row,
// instead of against fixed amounts.
TEST_F(TFiltroFornecTest, CondensedSupplierListAtTheAverageCostOfThePeriod)
{
    mostra(TFiltroFornec::TituloFornecedor);
    f->CaixaClick(TFiltroFornec::CaixaCondensado, true);
    // neither the invoice date nor the cost centre nor the destination changes it
    f->CaixaClick(TFiltroFornec::CaixaDataNF, true);
    f->comboDestinacao = 2;
    FaixaFiltro &custos = *f->faixa(FaixaFiltro::Tipo::Custos);
    custos.TodosClick(false);
    custos.SaiCodigo1(QString::number(ccB));
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Cost centre ccB occurs only in E2, an entry of BETA. ALFA still has its heading, so the
    // range did not narrow the list.
    EXPECT_EQ(bandas(ultimo(), BandType::GroupHeader), (QStringList{n("ALFA DISTRIBUIDORA"), n("BETA MEDICAL")}));
    const MemoryRowSource &linhas = f->relEntraFornec2()->linhas();
    // One row for each product of each supplier: AMOXICILINA, BISTURI and DIPIRONA for ALFA, and
    // AMOXICILINA, BISTURI and CATETER for BETA.
    ASSERT_EQ(linhas.rowCount(), 6);
    // each row at PRODUTOCMU's closing cost of the product in the stock and period
    Decimal total;
    for (int i = 0; i < linhas.rowCount(); ++i) {
        // Asks for the cost directly, per product. The rows are read by position: 1 is the
        // quantity, 2 the product, 4 the last price, 5 the cost and 6 the value.
        const QVariant custo = le(a.dbs.zelva(),
                                               QStringLiteral("SELECT CUSTO2 FROM PRODUTOCMU(%1, '01/03/2026', "
                                                              "'31/03/2026', %2)")
                                                   .arg(linhas.at(i, 2).toLongLong())
                                                   .arg(estoque1));
        EXPECT_EQ(Convert::toDecimal(linhas.at(i, 5)), Convert::toDecimal(custo)) << i;
        // Compared as decimals without rounding, so the value must be exactly cost times quantity.
        EXPECT_EQ(Convert::toDecimal(linhas.at(i, 6)), Convert::toDecimal(custo) * Convert::toDecimal(linhas.at(i, 1)));
        total += Convert::toDecimal(linhas.at(i, 6));
    }
    EXPECT_EQ(f->relEntraFornec2()->Total, total);
    // ALFA: AMOXICILINA 20 + 3 units; the last price is the stock's latest entry's (April, 2,00)
    EXPECT_EQ(linhas.at(0, 2).toLongLong(), amoxicilina);
    // E1 and E3 merge into one row: 2 packs of 10 plus 3 units make 23.
    EXPECT_EQ(Convert::toDecimal(linhas.at(0, 1)), Decimal(23));
    EXPECT_EQ(Convert::toDecimal(linhas.at(0, 4)), Decimal(2));
    EXPECT_EQ(saidas.de("QRLabel14"), QStringList{n("Tipo Entradas:")});

    // Position 2 is the loan received, as the printed label confirms at the end of this block.
    f->ComboBox1 = 2;
    f->CheckBox1Click(false);
    f->w_CodInicialClick(1);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(bandas(ultimo(), BandType::GroupHeader), QStringList{n("BETA MEDICAL")});
    // Of BETA's two entries only E4 is a loan, which leaves its CATETER and AMOXICILINA.
    EXPECT_EQ(f->relEntraFornec2()->linhas().rowCount(), 2);
    EXPECT_EQ(saidas.de("QRLabel14"), QStringList{n("2-Receb. de Emprestimo")});
}

// Prices are taken as registered: discount and IPI stay out, and an entry at zero counts as a
// price of zero.
TEST_F(TFiltroFornecTest, ProductListLowestAverageAndHighestPrice)
{
    mostra(TFiltroFornec::TituloProduto);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // AMOXICILINA: 20 at 1,00, 3 at 10,00, 5 at 0 -> 50 / 28; DIPIRONA bought in quantity 0: average 0
    EXPECT_EQ(bandas(ultimo(), BandType::GroupFooter),
              (QStringList{n("Preços Registrados: Mínimo: R$ 0,00 Médio: R$ 1,79 Máximo: R$ 10,00 Sub-Total: R$ 50,00"),
                           n("Preços Registrados: Mínimo: R$ 10,00 Médio: R$ 45,55 Máximo: R$ 81,10 Sub-Total: R$ 91,10"),
                           n("Preços Registrados: Mínimo: R$ 0,00 Médio: R$ 0,00 Máximo: R$ 0,00 Sub-Total: R$ 0,00"),
                           n("Preços Registrados: Mínimo: R$ 5,00 Médio: R$ 0,00 Máximo: R$ 5,00 Sub-Total: R$ 0,00")}));
    // 50,00 + 91,10 + 0 + 0 = 141,10. The supplier list gives 150,00 for the same entries because
    // it uses net values and prices the loan at the last purchase: AMOXICILINA is 58,90 there and
    // 50,00 here.
    EXPECT_EQ(saidas.de("w_Total"), QStringList{n("R$ 141,10")});
    // With no product chosen the label is still printed once, but empty.
    EXPECT_EQ(saidas.de("w_Produto"), QStringList{QString()});
}

TEST_F(TFiltroFornecTest, ListByClassWithAndWithoutSubGroup)
{
    mostra(TFiltroFornec::TituloProduto);
    f->CheckBox7Click(true);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // MEDICAMENTOS comes before MATERIAIS, the order in which the classes were created and not
    // that of their names.
    EXPECT_EQ(bandas(ultimo(), BandType::GroupHeader),
              (QStringList{QStringLiteral("Classe: %1 MEDICAMENTOS").arg(medicamentos),
                           QStringLiteral("Classe: %1 MATERIAIS").arg(materiais)}));
    EXPECT_EQ(saidas.de("w_TotalDia"), (QStringList{n("50,00"), n("91,10")}));
    // One line per stored item of the period: two in E1, one each in E2 and E3, two in E4 and one
    // in E5.
    EXPECT_EQ(bandas(ultimo(), BandType::Detail).size(), 7);

    // sub-group 5 of the group's list: AMOXICILINA and CATETER only
    f->CheckBox8Click(false);
    f->ed2subgrupo1Exit(n("5"));
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // DIPIRONA and BISTURI drop out. MEDICAMENTOS keeps 50,00 because DIPIRONA had quantity zero,
    // and MATERIAIS falls to the 0,00 of CATETER but still prints its total.
    EXPECT_EQ(saidas.de("w_TotalDia"), (QStringList{n("50,00"), n("0,00")}));
    // Three lines of AMOXICILINA, from E1, E3 and E4, and one of CATETER.
    EXPECT_EQ(bandas(ultimo(), BandType::Detail).size(), 4);

    // "Somente Total": class headers and totals only
    f->CaixaClick(TFiltroFornec::CaixaSomenteTotal, true);
    f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(saidas.chamadas.last(), n("impressora"));
    EXPECT_TRUE(bandas(ultimo(), BandType::Detail).isEmpty());
    // The sub-group is still chosen, so the grand total is that of the narrowed list: 50,00 +
    // 0,00.
    EXPECT_EQ(saidas.de("w_Total"), QStringList{n("50,00")});
}

// A product's long name prints whole on the supplier list, its lines going on below, as on the
// other lists: read from the laid-out pages, no name is cut at its column's edge.
TEST_F(TFiltroFornecTest, LongProductNamesWrapInsteadOfBeingCut)
{
    // Long enough to need more than one line in its column, and with accented letters, so wrapping
    // is tried on text that is not plain ASCII.
    const QString longo = n("DISPOSITIVO DE SEGURANÇA PARA CATETER INTRAVENOSO PERIFÉRICO COM ASA 22G X 25MM");
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET A_NOME = :N WHERE NUMERO = :P"),
            {{QStringLiteral("N"), longo}, {QStringLiteral("P"), cateter}});
    mostra(TFiltroFornec::TituloFornecedor);
    f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const ReportDocument &doc = ultimo();
    const QStringList nomes = saidas.de("ITEM");
    // Wrapping puts line breaks inside the printed name. They are turned back into blanks and
    // repeated blanks are merged before comparing, so where the breaks fall does not matter but
    // each word has to be there.
    ASSERT_TRUE(std::any_of(nomes.begin(), nomes.end(), [&](const QString &t) {
        return QString(t).replace(u'\n', u' ').simplified() == longo;
    })) << nomes.join(u'|').toStdString();
    // Having the full text in the item does not show that it fits on the page, so the laid-out
    // detail bands are searched for cut text too. Only hits with this product's name make the test
    // fail.
    const QStringList cortados = inkCut(doc, BandType::Detail);
    EXPECT_TRUE(cortados.filter(n("DISPOSITIVO")).isEmpty()) << cortados.join(u'\n').toStdString();
}
