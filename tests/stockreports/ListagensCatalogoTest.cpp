/*
 * Runs the product catalogue reports and the reorder notice against a test database and checks
 * what they compute and what they print. Most tests fill the tables through a fixture, open the
 * filter under a caption, set its options and click an output button. The filter then prints into
 * a recorder, so a test can read both the report's own rows and the texts and pages that came out.
 * The caption has to be set before the form events, and a report's rows are read after the click
 * that fills them. The last part drives the real window instead, saves a PDF and inspects it with
 * the Poppler command line tools.
 */
#include "ConsumoCC.h"
#include "LinhasPorProduto.h"
#include "support/PlanilhaDoRelatorio.h"

#include "stockreports/TAvisoPontoPedido.h"
#include "stockreports/TAvisoPontoPedidoWindow.h"
#include "stockreports/TFiltroClasse.h"
#include "stockreports/TListaClasseExcel.h"
#include "stockreports/TListaClasseProd.h"
#include "stockreports/TListaClasseProdABC.h"
#include "stockreports/TListaClasseProdABC2.h"
#include "stockreports/TListaClasseProdSubst.h"
#include "stockreports/TListaEstoque3.h"
#include "stockreports/TListaMedidas.h"
#include "stockreports/TListaPontoPedido.h"
#include "stockreports/TListaPrecoVenda.h"
#include "stockreports/TListaProdABC_Barra.h"
#include "stockreports/TListaUltCompra_Faturamento.h"
#include "stockreports/TRelProdutosCodBarra.h"

#include "data/DbError.h"
#include "stockreports/FormatoCatalogo.h"
#include "report/ReportDocument.h"
#include "report/ReportInkHelpers.h"

#include <QSet>
#include <QTableWidget>

#include <map>

namespace {

// Decodes as UTF-8 because the expected texts hold accented letters such as "Substância"; a
// Latin-1 reading would turn each of those into two characters and no comparison would match.
QString n(const char *t) { return QString::fromUtf8(t); }

// The February ledger (ConsumoCC: sub-groups whose codes differ from their keys) with a
// catalogue around it: substances for two products, a product without group and with a blank
// activity flag (SORO, with a substance), an inactive one (LUVA), a product without substance
// (dipirona), units of measure, and a billing catalogue in the main database.
struct Catalogo : ConsumoCC {
    // Product keys as returned by produto() in the constructor. Tests refer to products through
    // these members, so no key is written as a literal.
    int soro = 0, luva = 0;
    std::unique_ptr<TFiltroClasse> f;
    // Receives what the filter outputs. The filter gets its address in the constructor, so the
    // recorder has to stay a member of the same object as f.
    SaidaGravada gravada;

    // The base fixture is already built when this body runs, so its products (amoxicilina,
    // buscopan, dipirona) and its groups can be used as parameters here. The filter is created
    // last, over a finished catalogue.
    Catalogo()
    {
        zelva(n("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (1, 'AMOXICILINA TRI-HIDRATADA')"));
        zelva(n("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (2, 'CLORETO DE SODIO')"));
        zelva(n("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (3, 'ESCOPOLAMINA')"));
        zelva(n("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'COMPRIMIDO', 1)"));
        zelva(n("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (2, 'CAIXA', 20)"));
        soro = produto("SORO FISIOLOGICO", medicamentos);
        luva = produto("LUVA DE PROCEDIMENTO", materiais);
        // A blank flag equals neither 'S' nor 'N', so SORO drops out of both activity filters and
        // is listed only when w_Ativo is 2, which adds no condition on ATIVO. Its group stays
        // unset on purpose, to show that the reports keep products without one.
        zelva(n("UPDATE PRODUTOS SET ATIVO = ' ', SUB_CODI = 2 WHERE NUMERO = :P"), {{n("P"), soro}});
        // LUVA belongs to the class of materials but is put in a group of analgesics. As the
        // inactive product, it has to vanish from listings restricted to active ones and stay in
        // the unrestricted ones.
        zelva(n("UPDATE PRODUTOS SET ATIVO = 'N', GRUPO = :G, SUBGRUPO = 1 WHERE NUMERO = :P"),
              {{n("P"), luva}, {n("G"), analgesicos}});
        // Gives amoxicilina the values later tests look for: packaging 1 prints as COMPRIMIDO in
        // the listing by class, and the sale price 12 prints as 12,00 in the price list.
        zelva(n("UPDATE PRODUTOS SET SUB_CODI = 1, COD_EMBALAGEM = 1, FATOR_DE_ENTRADA = 1, PADRAO = 'S', "
                "PRECOVENDA = 12 WHERE NUMERO = :P"),
              {{n("P"), amoxicilina}});
        // PADRAO 'N' makes buscopan the non-standard product; the reorder notice shows its row
        // with an empty name.
        zelva(n("UPDATE PRODUTOS SET SUB_CODI = 3, FATOR_DE_ENTRADA = 2, PADRAO = 'N' WHERE NUMERO = :P"),
              {{n("P"), buscopan}});
        // Route code 3 reads "Oral" in the listing with billing data. It is set here, but prints
        // only once a test adds a billing row for dipirona.
        zelva(n("UPDATE PRODUTOS SET FATOR_DE_ENTRADA = 2, VADM = '3' WHERE NUMERO = :P"), {{n("P"), dipirona}});
        f = std::make_unique<TFiltroClasse>(*ambiente.dados, tabela.get());
        // From here on every output click ends in the recorder, whichever button tag is used.
        f->setSaida(&gravada);
    }

    // Opens the filter as the menu would. The caption comes first because the form events derive
    // from it which options are on offer; set afterwards, the options would still be those of the
    // previous caption.
    void abre(const QString &titulo)
    {
        f->Caption = titulo;
        f->FormShow();
        f->FormActivate();
    }
    // Hands out the filter's own range, not a copy, so a change made through it counts in the next
    // run. The pointer is dereferenced unchecked: ask only for range types the filter has.
    FaixaFiltro &faixa(FaixaFiltro::Tipo t) const { return *f->faixa(t); }

    // Indexes computed rows by a key column. Rows that share a key collapse into the last one, so
    // size() counts distinct keys and not rows; a test that cares about repeated rows has to ask
    // rowCount().
    static std::map<int, QStringList> porProduto(const MemoryRowSource &m, const char *chave,
                                                 std::initializer_list<const char *> colunas)
    {
        return LinhasPorProduto(m, chave, colunas);
    }
};

// ---------------------------------------------------------------- the filter lines

TEST(TFiltroClasse, BaseAndSecondLinesOfEachMember)
{
    Catalogo c;
    c.abre(TFiltroClasse::TituloClassificacao);
    using M = TFiltroClasse::Membro;
    // One combination of options and the two condition texts it must give. For padrao, 0 asks for
    // 'S', 1 for 'N' and 2 adds nothing; ativo works the same way on the ATIVO column. With grupos
    // true the group range is left open.
    struct Caso {
        M membro;
        int padrao, ativo;
        bool grupos;
        const char *base, *segunda;
    };
    // The texts are compared character by character, so the differing spaces and letter case
    // between the members are part of what is expected. Each non-empty second line starts with a
    // space because it continues a statement that already has its WHERE.
    const Caso casos[] = {
        {M::PorClasse, 0, 0, true, "WHERE PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2 AND PADRAO='S'",
         " AND PRODUTOS.ATIVO='S'"},
        {M::PorClasse, 1, 2, false, "WHERE PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2 AND PADRAO = 'N'",
         " and produtos.grupo between :GRUPO1 AND :GRUPO2"},
        {M::Alfabetica, 0, 1, false, "WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2 AND PADRAO = 'S'",
         " and produtos.grupo between :GRUPO1 and :GRUPO2 AND PRODUTOS.ATIVO = 'N'"},
        {M::Substancia, 2, 2, true, "WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2", ""},
        {M::PrecoVenda, 1, 0, true, "WHERE PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2 AND PADRAO='N' ",
         " AND PRODUTOS.ATIVO='S' "},
        {M::PrecoVenda, 2, 2, true, "WHERE PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2", ""},
        {M::ComparaCustos, 0, 1, true, "WHERE PRODUTOS.TIPO >= :TIPO1 AND PRODUTOS.TIPO <= :TIPO2 AND PADRAO = 'S'",
         " AND PRODUTOS.ATIVO='N'"},
        {M::UltCompra, 0, 0, false,
         "WHERE saida1.codigoint>0 and PRODUTOS.TIPO>=:TIPO1 AND PRODUTOS.TIPO<=:TIPO2 AND PADRAO='S' ",
         " and produtos.grupo between :GRUPO1 and :GRUPO2 AND PRODUTOS.ATIVO='S' AND Saida2.MOVSTOK=:MOVSTOK"},
    };
    // All cases run on the same filter, each setting the three options anew, so a condition left
    // over from the case before would show up as a mismatch.
    for (const Caso &k : casos) {
        c.f->w_Padrao = k.padrao;
        c.f->w_Ativo = k.ativo;
        c.faixa(FaixaFiltro::Tipo::Grupo).Todos = k.grupos;
        const TFiltroClasse::LinhasProduto l = c.f->Linhas(k.membro);
        EXPECT_EQ(l.base, n(k.base)) << int(k.membro) << k.padrao << k.ativo;
        EXPECT_EQ(l.segunda, n(k.segunda)) << int(k.membro) << k.padrao << k.ativo;
        EXPECT_EQ(l.valores.value(n("TIPO1")).toInt(), c.medicamentos);
        EXPECT_EQ(l.valores.value(n("TIPO2")).toInt(), c.materiais);
        // The group bounds may be among the values only when the text names them: with all groups
        // chosen there is no :GRUPO1 to bind, and with a narrowed range there must be one.
        EXPECT_EQ(l.valores.contains(n("GRUPO1")), !k.grupos);
    }

    // the sub-group range only for the listing by class, on the joined sub-group row
    c.faixa(FaixaFiltro::Tipo::Grupo).Todos = true;
    // With 2 there is no activity condition and the groups are open again, so the second line can
    // hold nothing but the sub-group range and can be compared whole.
    c.f->w_Ativo = 2;
    c.faixa(FaixaFiltro::Tipo::SubGrupo).Todos = false;
    EXPECT_EQ(c.f->Linhas(M::PorClasse).segunda, n(" and Grupo2.A_GRUPO between :SUBGRUPO1 AND :SUBGRUPO2"));
    EXPECT_EQ(c.f->Linhas(M::Alfabetica).segunda, QString());

    // "Estoque Geral" counts the exits of every stock
    c.abre(TFiltroClasse::TituloUltCompra);
    c.f->CaixaClick(n("cbTodosEstoques"), true);
    EXPECT_FALSE(c.f->Linhas(M::UltCompra).segunda.contains(n("MOVSTOK")));

    // a typed class code that is no number stops the run before any SQL
    c.faixa(FaixaFiltro::Tipo::Classe).SaiCodigo1(n("1 OR 1=1"));
    EXPECT_ANY_THROW(c.f->Linhas(M::Alfabetica));
}

TEST(TFiltroClasse, WhatTheDialogOffersFollowsTheCaption)
{
    Catalogo c;
    struct Caso {
        const QString &titulo;
        bool numDias, zebra, formato, estoqueGeral, subgrupos;
    };
    // The caption of the classification appears twice, the second time after three others, so the
    // table also shows that nothing hidden or shown by an earlier caption sticks.
    const Caso casos[] = {
        {TFiltroClasse::TituloUltCompra, false, false, false, true, false},
        {TFiltroClasse::TituloPontoPedido, true, true, false, true, false},
        {TFiltroClasse::TituloClassificacao, false, false, true, false, true},
        {TFiltroClasse::TituloPrecos, false, false, false, false, false},
        {TFiltroClasse::TituloClassificacao, false, false, true, false, true},
    };
    for (const Caso &k : casos) {
        c.abre(k.titulo);
        EXPECT_EQ(c.f->w_NumDiasVisivel, k.numDias) << k.titulo.toStdString();
        EXPECT_EQ(c.f->w_OutrasVisivel, k.zebra) << k.titulo.toStdString();
        EXPECT_EQ(c.f->w_TipoVisivel, k.formato) << k.titulo.toStdString();
        EXPECT_EQ(c.f->caixa(n("cbTodosEstoques"))->visivel, k.estoqueGeral) << k.titulo.toStdString();
        EXPECT_EQ(c.faixa(FaixaFiltro::Tipo::SubGrupo).visivel, k.subgrupos) << k.titulo.toStdString();
    }
    // The number of days starts at "0" and its field is locked until the box beside it is ticked;
    // the click handler is called directly, as no window exists in this test.
    c.abre(TFiltroClasse::TituloPontoPedido);
    EXPECT_EQ(c.f->w_Dias, n("0"));
    EXPECT_FALSE(c.f->w_DiasHabilitado());
    c.f->cbNumDiasClick(true);
    EXPECT_TRUE(c.f->w_DiasHabilitado());

    // a narrowed class range is back to all classes at the next activation
    c.faixa(FaixaFiltro::Tipo::Classe).SaiCodigo2(QString::number(c.medicamentos));
    // Only the activation is repeated, without FormShow, which shows that this event alone
    // restores the range. The upper end was narrowed to medicines and has to be back at materials,
    // the last class.
    c.f->FormActivate();
    EXPECT_EQ(c.faixa(FaixaFiltro::Tipo::Classe).chaveFinal().toInt(), c.materiais);
}

// Each click outputs the one report its caption and format choose; the format stays chosen.
TEST(TFiltroClasse, DispatchByCaptionAndFormat)
{
    Catalogo c;
    c.abre(TFiltroClasse::TituloClassificacao);
    struct Caso {
        int formato;
        const char *titulo;
    };
    // Formats 1 and 4 print the same title, so for those two this table shows only that a general
    // listing came out. Their different columns are checked in the test of the alphabetical
    // listings.
    const Caso casos[] = {{0, "Listagem de Produtos - Classe"},
                          {1, "Listagem de Produtos - Geral"},
                          {2, "Listagem de Produtos - Substância"},
                          {3, "Listagem de Estoque"},
                          {4, "Listagem de Produtos - Geral"},
                          {5, "Listagem de Produtos - Outras Informações"}};
    for (const Caso &k : casos) {
        c.f->w_Tipo = k.formato;
        c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_TRUE(c.gravada.textos.join(u'\n').contains(n(k.titulo))) << k.formato;
    }
    c.f->w_Tipo = TFiltroClasse::Excel;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(c.gravada.chamadas.last(), n("impressora"));
    // The recorded texts are those of the latest output alone: the loop above printed this title
    // several times, and it must be gone now. What identifies the Excel listing instead is its
    // column header "Classe".
    EXPECT_FALSE(c.gravada.textos.join(u'\n').contains(n("Listagem de Produtos")));
    EXPECT_TRUE(c.gravada.textos.contains(n("Classe")));

    c.abre(TFiltroClasse::TituloPrecos);
    // Unlike the texts, the documents pile up over the runs, so the count before the click is kept
    // and exactly one more is expected.
    const int antes = int(c.gravada.documentos.size());
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(int(c.gravada.documentos.size()), antes + 1) << "only the price list";
    EXPECT_TRUE(c.gravada.textos.contains(n("Preço de Venda")));
    // The format is still the Excel one although the price list was printed: under this caption
    // the format does not decide the report, and reopening does not reset it.
    EXPECT_EQ(c.f->w_Tipo, TFiltroClasse::Excel);
}

// ---------------------------------------------------------------- the listings

TEST(TListaClasseProd, SubGroupNamesByCodeUnderTheirGroupAndANewPagePerClass)
{
    Catalogo c;
    c.abre(TFiltroClasse::TituloClassificacao);
    c.f->w_Tipo = TFiltroClasse::PorClasse;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Reads the rows the report computed during the click, not the printed page. EXTRA holds a
    // different thing in each report: the unit of measure here, the sale price in the price list
    // further down.
    const auto linhas = Catalogo::porProduto(c.f->ListaClasseProd().linhas(), "NUMERO", {"NOMESUBGRUPO", "EXTRA"});
    EXPECT_EQ(linhas.at(c.amoxicilina), (QStringList{n("PENICILINAS"), n("COMPRIMIDO")}));
    EXPECT_EQ(linhas.at(c.buscopan).at(0), n("GOTAS"));
    EXPECT_EQ(linhas.at(c.dipirona).at(0), n("GOTAS"));
    EXPECT_EQ(linhas.at(c.soro).at(0), QString()) << "a product without group is listed";
    // Has to stop the test when there are too few pages, as the next lines index into them. With
    // one page per class, the first may name the medicines but not the materials.
    ASSERT_GE(c.gravada.doc.pages.size(), 2u);
    EXPECT_TRUE(c.gravada.doc.pages.at(0).texts().join(u'\n').contains(n("MEDICAMENTOS")));
    EXPECT_FALSE(c.gravada.doc.pages.at(0).texts().join(u'\n').contains(n("MATERIAIS")));
    EXPECT_TRUE(c.gravada.textos.contains(QString::number(c.amoxicilina) + n(" - AMOXICILINA 500 MG")));

    // a sub-group range by key: key 2 is the PENICILINAS row of ANTIBIOTICOS
    FaixaFiltro &sub = c.faixa(FaixaFiltro::Tipo::SubGrupo);
    // "All" is switched off before the ends are entered, so that the range counts. Both ends get
    // the same key, which narrows the listing to a single sub-group.
    sub.TodosClick(false);
    sub.SaiCodigo1(n("2"));
    sub.SaiCodigo2(n("2"));
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto so = Catalogo::porProduto(c.f->ListaClasseProd().linhas(), "NUMERO", {"NOMESUBGRUPO"});
    // Products without a sub-group fall out as well: in SQL a BETWEEN on a missing value is not
    // true, so SORO, listed a moment ago, does not pass the range.
    ASSERT_EQ(so.size(), 1u);
    EXPECT_EQ(so.begin()->first, c.amoxicilina);

    // The price list runs right after the narrowed listing and still has to show buscopan and
    // LUVA, so the sub-group range must not leak into it.
    c.abre(TFiltroClasse::TituloPrecos);
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto precos = Catalogo::porProduto(c.f->ListaPrecoVenda().linhas(), "NUMERO", {"NOMESUBGRUPO", "EXTRA"});
    EXPECT_EQ(precos.at(c.amoxicilina), (QStringList{n("PENICILINAS"), n("12,00")}));
    EXPECT_EQ(precos.at(c.buscopan).at(0), n("GOTAS"));
    EXPECT_TRUE(precos.count(c.luva)) << "\"Ambos\" keeps every activity flag";
    EXPECT_TRUE(precos.count(c.soro));
    EXPECT_GE(c.gravada.doc.pages.size(), 2u);
}

TEST(TListaClasseProdSubst, EveryGroupButOnlyProductsWithASubstance)
{
    Catalogo c;
    c.abre(TFiltroClasse::TituloClassificacao);
    c.f->w_Tipo = TFiltroClasse::Substancia;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // contains() on a list asks for a whole printed text, not a part of one, so each name below
    // has to be printed as a text of its own.
    const QStringList t = c.gravada.textos;
    EXPECT_TRUE(t.contains(n("AMOXICILINA 500 MG")));
    EXPECT_TRUE(t.contains(n("SORO FISIOLOGICO"))) << "without group, blank flag: still listed under \"Ambos\"";
    EXPECT_TRUE(t.contains(n("CLORETO DE SODIO")));
    EXPECT_FALSE(t.contains(n("DIPIRONA GOTAS"))) << "no substance";
    // sorted by substance
    EXPECT_LT(t.indexOf(n("AMOXICILINA TRI-HIDRATADA")), t.indexOf(n("CLORETO DE SODIO")));
    // indexOf gives the first position in printing order, so together with the line before this
    // demands AMOXICILINA, CLORETO, ESCOPOLAMINA. Were ESCOPOLAMINA not printed, its index would
    // be -1 and the comparison would fail too.
    EXPECT_LT(t.indexOf(n("CLORETO DE SODIO")), t.indexOf(n("ESCOPOLAMINA")));
}

TEST(ListagemAlfabetica, SubGroupsSubstancesBarcodesAndBillingRows)
{
    Catalogo c;
    // The billing catalogue lives in another database and is tied to the stock by the product's
    // number, which goes in as CODIGOMM.
    c.fatura(n("INSERT INTO MATMED (CODIGOMM, A_NOME, TISSBRAS, SIMPRO) VALUES (:P, 'DIPIRONA SODICA 1G', '90012345', 12345)"),
             {{n("P"), c.dipirona}});
    c.fatura(n("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2025-01-01', 1.5)"), {{n("P"), c.dipirona}});
    // A second, later price for the same product. The listing has to show 2,25 and not 1,50, so
    // the date decides which row is taken.
    c.fatura(n("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2026-01-01', 2.25)"), {{n("P"), c.dipirona}});
    // LUVA gets a route code but no billing row, so the empty route expected below can come only
    // from the missing row and not from a missing code.
    c.zelva(n("UPDATE PRODUTOS SET VADM = '5' WHERE NUMERO = :P"), {{n("P"), c.luva}});
    c.abre(TFiltroClasse::TituloClassificacao);

    c.f->w_Tipo = TFiltroClasse::Alfabetica;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto abc = Catalogo::porProduto(c.f->ListaClasseProdABC().linhas(), "NUMERO", {"A_NOME", "NOMESUBGRUPO", "SUBSTANCIA"});
    EXPECT_EQ(abc.at(c.amoxicilina), (QStringList{n("AMOXICILINA 500 MG"), n("PENICILINAS"), n("AMOXICILINA TRI-HIDRATADA")}));
    EXPECT_EQ(abc.at(c.buscopan).at(1), n("GOTAS"));
    // All five products: three from the base ledger and two from this catalogue. The non-standard,
    // the inactive and the blank-flagged one are among them, so no option left by the opening
    // narrows the list.
    EXPECT_EQ(abc.size(), 5u);

    c.f->w_Tipo = TFiltroClasse::CodigoBarra;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto barra = Catalogo::porProduto(c.f->ListaProdABC_Barra().linhas(), "NUMERO", {"BARRA"});
    // The barcode text is the product's number filled with zeros on the left to 12 digits; product
    // 7 would give 000000000007.
    EXPECT_EQ(barra.at(c.amoxicilina).at(0), QString::number(c.amoxicilina).rightJustified(12, u'0'));
    EXPECT_EQ(TListaClasseProdABC2::Via(n("3")), n("Oral"));

    // billing rows: the latest price, the route only with a billing row
    c.f->w_Tipo = TFiltroClasse::OutrasInformacoes;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The order of this column list fixes the positions used below: index 4 is the route and index
    // 5 the activity flag.
    const auto abc2 = Catalogo::porProduto(c.f->ListaClasseProdABC2().linhas(), "NUMERO",
                                           {"NOMEFAT", "TISSBRAS", "SIMPRO", "PRECO", "VIA", "ATIVO"});
    EXPECT_EQ(abc2.at(c.dipirona), (QStringList{n("DIPIRONA SODICA 1G"), n("90012345"), n("12345"), n("2,25"), n("Oral"), n("S")}));
    EXPECT_EQ(abc2.at(c.luva).at(4), QString()) << "no billing row, no route";
    EXPECT_EQ(abc2.at(c.luva).at(5), n("N"));
    EXPECT_EQ(c.gravada.doc.pages.at(0).size.width() > c.gravada.doc.pages.at(0).size.height(), true) << "landscape";

    c.f->w_Tipo = TFiltroClasse::Excel;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto excel = Catalogo::porProduto(c.f->ListaClasseExcel().linhas(), "NUMERO", {"NOMEGRUPO"});
    EXPECT_EQ(excel.at(c.amoxicilina).at(0), n("ANTIBIOTICOS"));
}

TEST(TListaMedidas, UnitsByCode)
{
    Catalogo c;
    // This report takes no options, so it is built directly on the transaction and prepared
    // without a filter or a recorder.
    TListaMedidas r(c.ambiente.sgbd->TransZelva(), c.ambiente.dados.get());
    const ReportDocument doc = r.prepare();
    const QStringList t = doc.pages.at(0).texts();
    EXPECT_TRUE(t.contains(n("Listagem de Medidas")));
    // By code COMPRIMIDO (1) precedes CAIXA (2); by name it would be the other way round, so this
    // pair tells the two orders apart.
    EXPECT_LT(t.indexOf(n("COMPRIMIDO")), t.indexOf(n("CAIXA")));
}

// ---------------------------------------------------------------- reorder point

struct PontoPedido : Catalogo {
    // Sets up the stock rows on top of the catalogue and opens the filter last, under the reorder
    // caption. Tests can go straight to their options and the click.
    PontoPedido()
    {
        // amoxicilina: balance 3 of reorder point 10, last price 2,00; buscopan: balance 3 of 10,
        // no last price; dipirona: above its point; luva: reorder point 0
        const auto poe = [&](int p, const char *saldo, int resup, const char *preco) {
            // Updates the product's row for stock 1 or creates it if there is none. A null preco
            // is stored as SQL NULL, which is different from a price of 0: it makes the report
            // fall back on the average cost.
            zelva(n("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, RESUPRIMENTO, PRECOULTCOMPRA) "
                    "VALUES (:P, 1, :R, :U) MATCHING (PRODUTO, STOK)"),
                  {{n("P"), p}, {n("R"), resup}, {n("U"), preco ? QVariant(n(preco)) : QVariant()}});
            // Comes after the statement above because saldo() only updates and would do nothing
            // without a row. The this-> is needed, as the parameter of the same name hides the
            // method.
            this->saldo(p, saldo);
        };
        poe(amoxicilina, "3", 10, "2");
        poe(buscopan, "3", 10, nullptr);
        poe(dipirona, "30", 10, nullptr);
        poe(luva, "-5", 0, nullptr);
        abre(TFiltroClasse::TituloPontoPedido);
    }
    TListaPontoPedido &r() { return f->ListaPontoPedido(); }
    // The balance of stock 1 is its movements over the opening balance.
    void saldo(int p, const char *saldo)
    {
        // Solves balance = opening + entries - exits + returns for the opening balance. With
        // entries 100, exits 30, returns 5 and a wanted balance of 3, the opening becomes 3 - 75 =
        // -72. A later movement shifts the balance again, so call this after the movements.
        zelva(n("UPDATE PRODSTOK SET SALDOANTERIOR = :S - (ENTRADA - SAIDA + DEVOLUCAO) WHERE PRODUTO = :P AND STOK = 1"),
              {{n("P"), p}, {n("S"), n(saldo)}});
    }
};

TEST(TListaPontoPedido, ReorderRowsWithAndWithoutLastPriceAndTheTotal)
{
    PontoPedido c;
    c.f->w_Ativo = 2;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto linhas = Catalogo::porProduto(c.r().linhas(), "PRODUTO",
                                             {"SALDO", "CUSTOUNITARIO", "PONTOPEDIDO", "QUANTOCOMPRAR", "CUSTO"});
    ASSERT_EQ(linhas.size(), 2u) << "above the point and reorder point 0 are not listed";
    // The quantity to buy is 10 - 3 = 7 in both rows, but the cost is not built alike: 20,00 is
    // the last price 2,00 times the reorder point 10, while buscopan's 21,00 is 3,00 times 7.
    EXPECT_EQ(linhas.at(c.amoxicilina), (QStringList{n("3"), n("2,00"), n("10"), n("7"), n("20,00")}));
    // without a last price: the average cost (3,00 from the January entry) × the quantity to buy
    EXPECT_EQ(linhas.at(c.buscopan), (QStringList{n("3"), n("3,00"), n("10"), n("7"), n("21,00")}));
    // 20,00 + 21,00, the sum of the two cost cells as listed.
    EXPECT_EQ(c.r().Total(), Decimal(41));
    EXPECT_TRUE(c.gravada.textos.contains(n("41,00")));
    EXPECT_TRUE(c.gravada.textos.contains(n("Valor Mínimo para Resuprimento de Estoque")));

    // a product moved recently only: the other row is left out, and out of the total as well
    c.saldo(c.dipirona, "3");
    // Dated today so that it falls within the 5 days asked for below, on whatever day the test
    // runs.
    c.saida(c.amoxicilina, QDate::currentDate(), "1");
    // The exit counts in the balance, so the opening balance is worked out again to bring the
    // product back to 3 and keep its figures as before.
    c.saldo(c.amoxicilina, "3");
    c.f->cbNumDiasClick(true);
    c.f->w_Dias = n("5");
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto recentes = Catalogo::porProduto(c.r().linhas(), "PRODUTO", {"CUSTO"});
    ASSERT_EQ(recentes.size(), 1u);
    EXPECT_EQ(recentes.begin()->first, c.amoxicilina);
    EXPECT_EQ(c.r().Total(), Decimal(20));

    // 0 days: the option counts only above 0
    c.f->w_Dias = n("0");
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // With the day limit off, the three products at 3 of 10 are back: amoxicilina, buscopan and
    // dipirona, whose balance was lowered above. LUVA stays out with its reorder point of 0.
    EXPECT_EQ(c.r().linhas().rowCount(), 3);

    // a text that is no number stops the run
    c.f->w_Dias = n("cinco");
    EXPECT_THROW(c.f->BotaoSaidaClick(FiltroRelatorio::TagTela), DataError);
}

// The spreadsheet of the report: quantities, costs and the total go in as numbers a sheet can
// sum, the product's name as text.
TEST(TListaPontoPedido, SpreadsheetHoldsTheFiguresAsNumbers)
{
    PontoPedido c;
    c.f->w_Ativo = 2;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Builds the sheet from the document just recorded, so the printed report and the spreadsheet
    // come from the same run.
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(c.gravada.doc);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // Produto, Descrição, Saldo Atual, Custo Unitário, P. de Pedido, Rep. Mínima, Custo Rep. Mínimo
    const int r = LinhaDaPlanilha(s, 1, QString::number(c.amoxicilina));
    // The row is searched by the product's number in the first column. Without a match there is no
    // row to read cells from, so the test ends here.
    ASSERT_GT(r, 0);
    EXPECT_FALSE(s.isNumber(r, 2));
    EXPECT_FALSE(s.cell(r, 2).isEmpty());
    // Columns count from 1, in the order of the headings listed above. The product's number
    // differs with the database, so it has no expected value and is only checked for being a
    // number. The others are raw: 2 and 20 where the page prints 2,00 and 20,00.
    const struct {
        int coluna;
        const char *valor;
    } figuras[] = {{1, nullptr}, {3, "3"}, {4, "2"}, {5, "10"}, {6, "7"}, {7, "20"}};
    for (const auto &f : figuras) {
        SCOPED_TRACE(f.coluna);
        EXPECT_TRUE(s.isNumber(r, f.coluna)) << s.cell(r, f.coluna).toStdString();
        if (f.valor) {
            EXPECT_EQ(s.cell(r, f.coluna), n(f.valor));
        }
    }
    // the total under the cost it sums, its caption in the first column
    const int total = LinhaDaPlanilha(s, 1, n("Valor Mínimo para Resuprimento de Estoque"));
    ASSERT_GT(total, 0);
    EXPECT_TRUE(s.isNumber(total, 7)) << s.cell(total, 7).toStdString();
    // The cell holds the bare number 41; the format with two decimals belongs to the printed page,
    // which is checked just below.
    EXPECT_EQ(s.cell(total, 7), n("41"));
    // The printed report is as it was.
    EXPECT_TRUE(c.gravada.textos.contains(n("2,00")));
    EXPECT_TRUE(c.gravada.textos.contains(n("41,00")));
}

// A product's long name prints whole, its lines going on below, as on the other lists: read
// from the laid-out pages, the name's text is all there and no text of it passes its column.
TEST(TListaPontoPedido, ALongNameWrapsInsteadOfBeingCut)
{
    PontoPedido c;
    const QString longo = n("COMPRESSA DE GAZE HIDROFILA 7,5 X 7,5 CM 13 FIOS 8 DOBRAS NÃO ESTÉRIL PACOTE C/ 500");
    c.zelva(n("UPDATE PRODUTOS SET A_NOME = :N WHERE NUMERO = :P"), {{n("N"), longo}, {n("P"), c.amoxicilina}});
    c.f->w_Ativo = 2;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    QStringList nomes;
    // Gathers each laid-out item that carries part of the name. Exactly one is expected, so the
    // wrapping has to happen inside the item, through line breaks, and not by splitting the name
    // over several items.
    for (const ReportPage &p : c.gravada.doc.pages)
        for (const ReportItem &i : p.items)
            if (i.text.contains(n("COMPRESSA")))
                nomes << i.text;
    ASSERT_EQ(nomes.size(), 1) << nomes.join(u'|').toStdString();
    // Line breaks become spaces and repeated spaces are merged before comparing, so the check is
    // about lost text and does not depend on where the lines break.
    EXPECT_EQ(QString(nomes.front()).replace(u'\n', u' ').simplified(), longo);
    EXPECT_TRUE(nomes.front().contains(u'\n')) << "a name wider than its column goes on below";
    // The helper reports on the whole detail band; the filter keeps this product's name, so a cut
    // text elsewhere does not fail this test.
    const QStringList cortados = inkCut(c.gravada.doc, BandType::Detail);
    EXPECT_TRUE(cortados.filter(n("COMPRESSA")).isEmpty()) << cortados.join(u'\n').toStdString();
}

TEST(TListaPontoPedido, AStockThatDoesNotBuyGetsNoCostColumns)
{
    PontoPedido c;
    // Changed after the fixture has opened the filter, yet it has to count in the click below: the
    // report must look at the stock's purchase flag when it runs.
    c.zelva(n("UPDATE ESTOQUE SET COMPRA = 'N' WHERE ESTOQUE = 1"));
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(c.r().Custos());
    EXPECT_EQ(c.r().Total(), Decimal(0));
    EXPECT_FALSE(c.gravada.textos.contains(n("Custo Unitário")));
    EXPECT_FALSE(c.gravada.textos.contains(n("Valor Mínimo para Resuprimento de Estoque")));
    // The quantity to buy stays although the costs go, so the report is reduced and not
    // suppressed.
    EXPECT_TRUE(c.gravada.textos.contains(n("Rep. Mínima")));
}

// ---------------------------------------------------------------- cost and sale price

TEST(TListaEstoque3, MarginsSimproCodeAndLastPurchase)
{
    struct Caso {
        const char *pv, *custo, *texto;
    };
    // The margin is taken on the cost: (12 - 10) / 10 = 20,00%, and (8 - 10) / 10 = -20,00%. A
    // cost of 0 gives 0,00% instead of a division by zero. The last case, 1233 times 100, checks
    // the point between thousands.
    for (const Caso &k : {Caso{"12", "10", "20,00%"}, Caso{"12", "0", "0,00%"}, Caso{"8", "10", "-20,00%"},
                          Caso{"1234", "1", "123.300,00%"}})
        EXPECT_EQ(TListaEstoque3::Margem(*Decimal::parse(n(k.pv)), *Decimal::parse(n(k.custo))), n(k.texto)) << k.pv << k.custo;
    // Short codes are filled with zeros to 7 digits and longer ones pass unchanged. The padding is
    // what lets the number 12345 of the billing row meet the text '0012345' of the SIMPRO table
    // below.
    EXPECT_EQ(TListaEstoque3::CodigoSimpro(n("12345")), n("0012345"));
    EXPECT_EQ(TListaEstoque3::CodigoSimpro(n("123456789")), n("123456789"));

    Catalogo c;
    c.fatura(n("INSERT INTO MATMED (CODIGOMM, A_NOME, SIMPRO) VALUES (:P, 'AMOXICILINA', 12345)"), {{n("P"), c.amoxicilina}});
    c.fatura(n("INSERT INTO SIMPRO (SEQUENCIA, CD_SIMPRO, PC_FR_FAB) VALUES (1, '0012345', 9.5)"));
    c.entrada(c.amoxicilina, {2026, 1, 20}, "10", "99", "6"); // a donation is no purchase
    c.abre(TFiltroClasse::TituloClassificacao);
    c.f->w_Tipo = TFiltroClasse::ComparaCustos;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const TListaEstoque3 &r = c.f->ListaEstoque3();
    const auto linhas = Catalogo::porProduto(r.linhas(), "NUMERO", {"ULTCOMPRA", "SIMPRO", "PERCUC"});
    // The January donation at 99 must not replace the purchase price of 2,00, although it is an
    // entry like the purchases.
    EXPECT_EQ(linhas.at(c.amoxicilina).at(0), n("2,00"));
    EXPECT_EQ(linhas.at(c.amoxicilina).at(1), n("9,50"));
    EXPECT_EQ(linhas.at(c.soro), (QStringList{n("0,00"), QString(), n("0,00%")})) << "never bought";
    EXPECT_EQ(r.Itens(), r.linhas().rowCount());
    EXPECT_TRUE(c.gravada.textos.contains(n("Número total de itens:")));
}

// ---------------------------------------------------------------- last purchase against billing

TEST(TListaUltCompra_Faturamento, ExitLineCountOrderAndMargins)
{
    struct Caso {
        std::optional<Decimal> fat, compra;
        const char *texto;
    };
    // The margin is a percentage of the purchase price: (15 - 10) / 10 gives 050 %, (5 - 10) / 10
    // gives -050 %. A missing price on either side, or a billed price of 0, gives 000 %. So does a
    // purchase price of 0,004, although the plain ratio would be 24.900.
    const Caso casos[] = {{Decimal(15), Decimal(10), "050 %"},
                          {Decimal(15), std::nullopt, "000 %"},
                          {std::nullopt, Decimal(10), "000 %"},
                          {Decimal(0), Decimal(10), "000 %"},
                          {Decimal(5), Decimal(10), "-050 %"},
                          {Decimal(1500), Decimal(1), "149.900 %"},
                          {Decimal(1), *Decimal::parse(u"0,004"), "000 %"}};
    for (const Caso &k : casos)
        EXPECT_EQ(FormatoCatalogo::MargemInteira(TListaUltCompra_Faturamento::margemlucro(k.fat, k.compra)), n(k.texto))
            << k.texto;

    // buscopan on 12 exit lines of 1 unit, amoxicilina on 3 lines of 100: buscopan first
    Catalogo c;
    // Removes the exit lines of the base ledger, so the counts below come only from the lines
    // added here.
    c.zelva(n("DELETE FROM SAIDA2"));
    for (int i = 0; i < 12; ++i)
        c.saida(c.buscopan, {2026, 3, 1}, "1", 1, c.cps);
    for (int i = 0; i < 3; ++i)
        c.saida(c.amoxicilina, {2026, 3, 1}, "100", 1, c.cps);
    // One exit from stock 2. It must not count while the filter looks at stock 1 and has to turn 3
    // into 4 once every stock is chosen.
    c.saida(c.amoxicilina, {2026, 3, 1}, "1", 2, c.cps);
    c.saida(c.luva, {2026, 3, 1}, "1", 1, 0);
    // The report takes exits with CODIGOINT above 0 only. LUVA's exit is left out of this update,
    // so that product must be missing from the list even with every activity flag allowed.
    c.zelva(n("UPDATE SAIDA1 SET CODIGOINT = 1 WHERE CODSAIDA IN (SELECT CODSAIDA FROM SAIDA2 WHERE CODIGOMM <> :L)"),
            {{n("L"), c.luva}});
    c.fatura(n("INSERT INTO MATMED (CODIGOMM, A_NOME, TISSBRAS) VALUES (:P, 'BUSCOPAN', '90000001')"), {{n("P"), c.buscopan}});
    c.fatura(n("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2026-01-01', 4.5)"), {{n("P"), c.buscopan}});
    c.abre(TFiltroClasse::TituloUltCompra);
    c.f->w_Ativo = 2;
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Refers to the rows of this run, so everything read through it stands before the second
    // click; after that the rows are fetched again.
    const MemoryRowSource &l = c.f->ListaUltCompra().linhas();
    ASSERT_EQ(l.rowCount(), 2) << "patients' exits of this stock only";
    EXPECT_EQ(l.at(0, l.indexOf(n("NUMERO"))).toInt(), c.buscopan);
    // QUANTIDADE counts exit lines and not units: 12 lines of 1 rank above 3 lines of 100, though
    // the latter moved 300 units.
    EXPECT_EQ(l.at(0, l.indexOf(n("QUANTIDADE"))).toInt(), 12);
    EXPECT_EQ(l.at(1, l.indexOf(n("QUANTIDADE"))).toInt(), 3);
    // buscopan: billed 4,50 against 3,00 bought
    const auto linhas = Catalogo::porProduto(l, "NUMERO", {"TISSBRAS", "UNITARIO", "PRECO", "MARGEM"});
    EXPECT_EQ(linhas.at(c.buscopan), (QStringList{n("90000001"), n("3,00"), n("4,50"), n("050 %")}));
    EXPECT_EQ(linhas.at(c.amoxicilina).at(3), n("000 %")) << "no billing price";

    c.f->CaixaClick(n("cbTodosEstoques"), true);
    c.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const auto todos = Catalogo::porProduto(c.f->ListaUltCompra().linhas(), "NUMERO", {"QUANTIDADE"});
    EXPECT_EQ(todos.at(c.amoxicilina).at(0), n("4")) << "the exits of every stock";
}

// ---------------------------------------------------------------- barcode listing and notice

TEST(TRelProdutosCodBarra, ActiveProductsOfTheStockWithTheirBarcodes)
{
    Catalogo c;
    TRelProdutosCodBarra r(c.ambiente.sgbd->TransZelva(), c.ambiente.dados.get());
    // The stock has to be chosen before prepare() lays out the pages.
    r.Prepara(1);
    const ReportDocument doc = r.prepare();
    const QString t = doc.pages.at(0).texts().join(u'\n');
    EXPECT_TRUE(t.contains(n("Relação de Produtos e Cód. Barra do Estoque  1")));
    EXPECT_TRUE(t.contains(n("AMOXICILINA 500 MG")));
    EXPECT_FALSE(t.contains(n("LUVA DE PROCEDIMENTO"))) << "inactive";
    // Counts distinct places instead of items, since one barcode may be drawn as several. The
    // number combines the top edge in tenths with the hundred the left edge falls in: top 25.4 and
    // left 130 give 254 * 10 + 1 = 2541. Items starting at the same height and in the same hundred
    // count once.
    QSet<int> barras;
    for (const ReportItem &i : doc.pages.at(0).items)
        if (i.element == u"QRBarcode1")
            barras.insert(int(i.rect.top() * 10) * 10 + int(i.rect.left() / 100));
    EXPECT_GE(barras.size(), 3) << "a barcode per product";
}

TEST(TAvisoPontoPedido, RowsOfEveryStockAtTheirPointWithoutNamesForNonStandardProducts)
{
    Catalogo c;
    TAvisoPontoPedido a(c.ambiente.sgbd->TransZelva());
    EXPECT_FALSE(a.Reabre()) << "no row at its reorder point: the notice is not shown";
    // A reorder point of 500 lies above the balances in this ledger, so each row changed here
    // becomes due. The same statement for stock 2 shows that the notice covers more than one
    // stock.
    c.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 500 WHERE PRODUTO = :P AND STOK = 1"), {{n("P"), c.amoxicilina}});
    c.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 500 WHERE PRODUTO = :P AND STOK = 2"), {{n("P"), c.amoxicilina}});
    c.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 500 WHERE PRODUTO = :P"), {{n("P"), c.buscopan}});
    ASSERT_TRUE(a.Reabre());
    // The window takes ownership of a notice of its own; the one above served only to ask whether
    // there is anything to show. The grid is filled by atualiza(), which has to come before
    // reading it.
    TAvisoPontoPedidoWindow w(std::make_unique<TAvisoPontoPedido>(c.ambiente.sgbd->TransZelva()), nullptr);
    ASSERT_TRUE(w.atualiza());
    QTableWidget *g = w.grade();
    // Two rows for amoxicilina, one per stock, and one for buscopan.
    ASSERT_EQ(g->rowCount(), 3);
    QStringList nomes;
    for (int i = 0; i < g->rowCount(); ++i)
        nomes << g->item(i, 1)->text();
    EXPECT_TRUE(nomes.contains(n("AMOXICILINA 500 MG")));
    // An empty and a null QString compare equal, so this finds the blank name cell whichever of
    // the two the grid holds.
    EXPECT_TRUE(nomes.contains(QString())) << "buscopan is not standard";
    EXPECT_EQ(w.windowTitle(), n("Aviso Sobre Produtos em Ponto de Pedido"));
}

// A product short in two stocks has a row for each; the grid's stock column tells them apart,
// so no row repeats another.
TEST(TAvisoPontoPedido, ProdutoEmVariosEstoquesUmaLinhaPorEstoqueComOEstoque)
{
    Catalogo c;
    c.zelva(n("UPDATE PRODSTOK SET RESUPRIMENTO = 500 WHERE PRODUTO = :P AND STOK IN (1, 2)"), {{n("P"), c.amoxicilina}});
    TAvisoPontoPedidoWindow w(std::make_unique<TAvisoPontoPedido>(c.ambiente.sgbd->TransZelva()), nullptr);
    ASSERT_TRUE(w.atualiza());
    QTableWidget *g = w.grade();
    QStringList titulos;
    for (int i = 0; i < g->columnCount(); ++i)
        titulos << g->horizontalHeaderItem(i)->text();
    EXPECT_EQ(titulos, (QStringList{n("Cód."), n("Produto"), n("Estoque"), n("Saldo"), n("Ressuprimento")}));
    QStringList linhas;
    for (int i = 0; i < g->rowCount(); ++i) {
        QStringList celulas;
        // A grid cell without an item yields a null pointer, which is taken as an empty text so
        // that the row can still be compared.
        for (int j = 0; j < g->columnCount(); ++j)
            celulas << (g->item(i, j) ? g->item(i, j)->text() : QString());
        linhas << celulas.join(u'|');
    }
    ASSERT_EQ(linhas.size(), 2) << linhas.join(u'\n').toStdString();
    EXPECT_NE(linhas[0], linhas[1]);
    // The stock column is looked up by its heading, so the rest of the test does not rely on its
    // position; a missing heading would give -1 and is caught by the next line.
    const int estoque = int(titulos.indexOf(n("Estoque")));
    ASSERT_GE(estoque, 0);
    QStringList estoques;
    for (int i = 0; i < g->rowCount(); ++i) {
        EXPECT_EQ(g->item(i, 0)->text(), QString::number(c.amoxicilina));
        estoques << g->item(i, estoque)->text();
    }
    // Sorted because the order of the two rows is not part of what is checked here.
    estoques.sort();
    EXPECT_EQ(estoques, (QStringList{n("1"), n("2")}));
}

} // namespace

// ---------------------------------------------------------------- through the window, to PDF

#include "report/ReportTestHelpers.h"

#include "core/TTabFiltroFin.h"
#include "report/ReportColor.h"
#include "stockreports/TFiltroClasseDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The colour at a point of a page rendered at 72 dpi, within a rasterizer's rounding.
testing::AssertionResult corEm(const QImage &img, double xMm, double yMm, const QColor &esperada)
{
    // Converts millimetres to pixels at 72 per inch, cutting off the fraction: 130 mm becomes
    // pixel 368. The page must therefore be rendered at 72 dpi, or the point read is another one.
    // Each colour channel may differ by up to 2.
    const QColor c = img.pixelColor(int(xMm / 25.4 * 72), int(yMm / 25.4 * 72));
    if (std::abs(c.red() - esperada.red()) <= 2 && std::abs(c.green() - esperada.green()) <= 2
        && std::abs(c.blue() - esperada.blue()) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.name().toStdString() << " instead of " << esperada.name().toStdString();
}

// The general alphabetical listing of the demo catalogue, chosen and narrowed in the window
// and saved as PDF: company furniture, the class range, zebra rows in the company's colours.
TEST(TFiltroClasseDialog, GeneralListingToPdfThroughTheWindow)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    a.dados->w_NumFarmacia = 1;
    TTabFiltroZelva zelva(*a.sgbd);
    a.ctx.tabFiltroZelva = &zelva;
    Dataset &vendedor = a.dados->Vendedor();
    vendedor.setParam(QStringLiteral("CODIGO"), 1);
    vendedor.open();
    // Fetches a single value straight from the database, so that the expected product names and
    // counts follow the demo data instead of being written into the test.
    const auto valor = [&](const char *sql) {
        Query q(a.sgbd->TransZelva());
        q.setSql(QString::fromUtf8(sql));
        return q.singleValue();
    };
    // Stored before the company is made current below, so that the report picks the colours up.
    // The same two numbers are looked for in the rendered page at the end.
    ASSERT_DB(a.dbs.fatura().executeImmediate(
        "UPDATE EMPRESAS SET CORRELATORIO = '8421631', CORRELATORIO1 = '15134150' WHERE CODIGO = 1"));
    ASSERT_DB(a.dados->MudaEmpresa(1));
    a.ctx.NomeEmpresa = QStringLiteral("Tarnisco Sistemas");
    TFiltroClasse filtro(*a.dados, &zelva);
    filtro.Caption = TFiltroClasse::TituloClassificacao;
    TFiltroClasseDialog janela(filtro, nullptr);
    QPushButton *pdf = janela.adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), FiltroRelatorio::TagPDF);
    janela.show();
    // The form events run through the window's own wrapper, so that the controls show the state
    // the filter ends up in.
    janela.executa([&] {
        filtro.FormShow();
        filtro.FormActivate();
    });
    // the menu's way of choosing a format
    janela.findChild<QObject *>(QStringLiteral("w_Tipo"))->setProperty("itemIndex", 1);
    EXPECT_EQ(filtro.w_Tipo, TFiltroClasse::Alfabetica);

    // Medicines only (class 1), through the controls.
    auto *edClasse2 = janela.findChild<QLineEdit *>(QStringLiteral("edClasse2"));
    ASSERT_TRUE(edClasse2->isEnabled());
    edClasse2->setText(QStringLiteral("1"));
    // QLineEdit does not emit this signal on setText(), only when a user finishes the entry, so it
    // is raised by hand to make the window take over the new end of the range.
    emit edClasse2->editingFinished();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("listagem.pdf"));
    // The scripted prompter answers the question for a file name with this path, so it has to be
    // set before the click.
    a.prompter.files = {arquivo};
    pdf->click();
    EXPECT_TRUE(a.prompter.texts().isEmpty()) << a.prompter.texts().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    // The final "-" sends the text to standard output, and -layout keeps columns side by side,
    // which is why the search for the range below allows any amount of space between the words.
    const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    for (const char *esperado : {"HOSPITAL SÃO LUCAS LTDA", "Endereço:", "AVENIDA BRASIL", "BELO HORIZONTE",
                                 "CNPJ:", "15473628000181", "contato@hsaolucas.com.br", "Listagem de Produtos - Geral",
                                 "Princípio Ativo", "ADMINISTRADOR", "Página: 1", "Horário:", "ListaClasseProdABC",
                                 "Tarnisco Sistemas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Tipo:\\s+de\\s+1\\s+até\\s+1\\b"))));
    // The first medicine must be printed and the first material must not, which shows that the
    // class entered in the window reached the query.
    const QString medicamento = valor("SELECT FIRST 1 A_NOME FROM PRODUTOS WHERE TIPO = 1 ORDER BY A_NOME").toString();
    const QString material = valor("SELECT FIRST 1 A_NOME FROM PRODUTOS WHERE TIPO = 2 ORDER BY A_NOME").toString();
    EXPECT_TRUE(texto.contains(medicamento)) << medicamento.toStdString();
    EXPECT_FALSE(texto.contains(material)) << material.toStdString();
    // Makes sure the demo data hold enough medicines for the check of a second page to make sense.
    ASSERT_GT(valor("SELECT COUNT(*) FROM PRODUTOS WHERE TIPO = 1").toInt(), 40);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 2")));

    // The first page as an image: the column header in the company's report colour, the first
    // row white, the second in the second report colour.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), arquivo, dir.filePath(QStringLiteral("pagina"))});
    QImage pagina(dir.filePath(QStringLiteral("pagina-1.png")));
    // A missing or unreadable image file leaves the QImage null, and its pixels could not be read.
    ASSERT_FALSE(pagina.isNull());
    const double topo = 10 + 36; // margin and title band
    // All three points lie 130 mm from the left and just inside the upper edge of their band: the
    // header at 46 mm, the first row 6 mm lower at 52 mm, the second another 5 mm lower at 57 mm.
    // A change to the title band, the header or the row height moves them.
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 0.5, ReportColor::fromTColor(8421631)));
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 6 + 0.4, Qt::white));
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 11 + 0.4, ReportColor::fromTColor(15134150)));
}

} // namespace

#include "stockreports/TelasListagensCatalogo.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QGroupBox>

namespace {

// Asks whether the widget would show within its window, so a hidden parent counts as well but the
// state of the window itself does not. A widget that was not found counts as out of view.
bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

// The window shows what the caption offers, whatever caption it showed before.
TEST(TFiltroClasseDialog, GroupsFollowTheCaption)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroClasse filtro(*a.dados, &zelva);
    TFiltroClasseDialog dialogo(filtro, nullptr);
    dialogo.show();
    const auto grupo = [&](const char *nome) { return dialogo.findChild<QGroupBox *>(QString::fromLatin1(nome)); };
    const auto caixa = [&](const char *nome) { return dialogo.findChild<QCheckBox *>(QString::fromLatin1(nome)); };
    // One window goes through all the captions in turn, so a group left over from the caption
    // before would be noticed.
    for (const QString &titulo : {TFiltroClasse::TituloPrecos, TFiltroClasse::TituloClassificacao,
                                  TFiltroClasse::TituloPontoPedido, TFiltroClasse::TituloUltCompra}) {
        SCOPED_TRACE(titulo.toStdString());
        filtro.Caption = titulo;
        dialogo.executa([&] {
            filtro.FormShow();
            filtro.FormActivate();
        });
        const bool ponto = titulo == TFiltroClasse::TituloPontoPedido;
        const bool classificacao = titulo == TFiltroClasse::TituloClassificacao;
        EXPECT_EQ(aVista(grupo("w_Tipo")), classificacao);
        EXPECT_EQ(aVista(grupo("GroupBox1")), classificacao);
        EXPECT_EQ(aVista(grupo("w_NumDias")), ponto);
        EXPECT_EQ(aVista(caixa("CheckBox1")), ponto);
        EXPECT_EQ(aVista(caixa("cbTodosEstoques")), ponto || titulo == TFiltroClasse::TituloUltCompra);
        EXPECT_TRUE(aVista(grupo("w_Ativo")));
    }
    auto *dias = dialogo.findChild<QLineEdit *>(QStringLiteral("w_Dias"));
    EXPECT_FALSE(dias->isEnabled());
    // click() works on an enabled box even when it is not in view, so this holds although the last
    // caption of the loop does not offer the number of days.
    caixa("cbNumDias")->click();
    EXPECT_TRUE(dias->isEnabled());
}

TEST(TFiltroClasseDialog, MenuItemsHaveTheirScreens)
{
    // Registers the screens first, since the menu finds a screen's factory by class name.
    // TFiltroClasse is looked up once although it serves several captions.
    RegistraTelasListagensCatalogo();
    for (const char *classe : {"TFiltroClasse", "TListaMedidas", "TRelProdutosCodBarra"})
        EXPECT_TRUE(MenuPrincipal::fabrica(QString::fromLatin1(classe))) << classe;
}

} // namespace
