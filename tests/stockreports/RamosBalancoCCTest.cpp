/*
 * Drives two stock listings through the filter form, as a user would, and checks what they compute
 * and what they print. Filtro prepares the database and the form; a test then builds its report,
 * registers it as the branch for a title, opens the form on that title and clicks an output
 * button. The form finds the branch by its caption, runs the report, and the recorder takes the
 * output in place of a printer. Computed rows are read from the report, printed texts from the
 * recorder. Branches are registered on the class and not on one form, so they have to be removed
 * before the report they refer to is gone.
 */
#include "LivroMovimentos.h"

#include "stockreports/RamosBalancoCC.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TBalancoEstoqueCCSaldo.h"
#include "stockreports/TFiltroData.h"

#include "support/ScriptedPrompter.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"
#include "data/FieldType.h"

#include "report/PdfRenderer.h"
#include "support/SaidaGravada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using SaidaGravada = SaidaRelatorioGravada;

// February's ledger of two products in stock 1, one of them also in stock 2, with maximum
// balances, the billing catalogue's classes and the general filter set on February.
struct Filtro : LivroMovimentos {
    Filtro()
    {
        // The key goes in as 0 and RETURNING brings back the number the row received, which the
        // products are linked to below.
        classe = zelva(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, 'MEDICAMENTOS', "
                                      "'72000001') RETURNING CLASSE"))
                     .toInt();
        const int grupo = zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'GERAL') RETURNING A_GRUPO")).toInt();
        // The ABC letters also fix the order of the summary listing, by class and then by name:
        // amoxicilina, buscopan, dipirona.
        for (const auto &[p, abc] : {std::pair{amoxicilina, "A"}, {buscopan, "B"}, {dipirona, "B"}})
            zelva(QStringLiteral("UPDATE PRODUTOS SET TIPO = :T, GRUPO = :G, CLASSEABC = :C WHERE NUMERO = :P"),
                  {{QStringLiteral("T"), classe}, {QStringLiteral("G"), grupo}, {QStringLiteral("C"), QString::fromLatin1(abc)},
                   {QStringLiteral("P"), p}});
        // Closing balances in stock 1 are 40 - 28 + 2 = 14, 30 - 5 + 1 = 26 and 10 - 1 + 3 = 12.
        // Dipirona has more returned than issued in the month, which gives the negative
        // consumption one test needs.
        entrada(amoxicilina, {2026, 1, 10}, "40", "2");
        entrada(amoxicilina, {2026, 1, 10}, "30", "2", "1", 2);
        entrada(buscopan, {2026, 1, 10}, "30", "3");
        entrada(dipirona, {2026, 1, 10}, "10", "1");
        saida(amoxicilina, {2026, 2, 3}, "28");
        devolucao(amoxicilina, {2026, 2, 4}, "2");
        saida(buscopan, {2026, 2, 5}, "5");
        devolucao(buscopan, {2026, 2, 6}, "1");
        saida(dipirona, {2026, 2, 7}, "1");
        devolucao(dipirona, {2026, 2, 8}, "3");
        // An UPDATE changes existing rows only: a product and stock without a PRODSTOK row would
        // stay without a maximum, and no error would say so.
        const auto maximo = [&](int p, int stok, int max) {
            zelva(QStringLiteral("UPDATE PRODSTOK SET MAXSALDO = :M WHERE PRODUTO = :P AND STOK = :S"),
                  {{QStringLiteral("M"), max}, {QStringLiteral("P"), p}, {QStringLiteral("S"), stok}});
        };
        maximo(amoxicilina, 1, 20); // balance 14: restock 6
        maximo(amoxicilina, 2, 10); // balance 30
        maximo(buscopan, 1, 20);    // balance 26: none
        // Amoxicilina's code counts as medicine and buscopan's as material in the maximum-balance
        // listing. Dipirona gets no row here on purpose, to be neither.
        fatura(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB) VALUES (:P, 'AMOXICILINA', '72140011')"),
               {{QStringLiteral("P"), amoxicilina}});
        fatura(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB) VALUES (:P, 'BUSCOPAN', '72140046')"),
               {{QStringLiteral("P"), buscopan}});

        ambiente.dados->w_NumFarmacia = 1;
        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        filtro = std::make_unique<TFiltroData>(*ambiente.dados, tab.get());
        // Looks the value up at the moment of the call, so a test can add a parameter after the
        // form is built; an absent name gives a null string.
        filtro->Parametro = [this](const QString &p) { return parametros.value(p); };
        filtro->Acesso = [](const QString &, int, int, int, const QString &) { return true; };
        filtro->TipoEmpresa = [] { return QStringLiteral("1"); };
        // The form gets a pointer to the recorder, and the callbacks above are in place, before
        // FormCreate runs.
        filtro->setSaida(&gravada);
        filtro->FormCreate();
    }
    void abre(const QString &titulo)
    {
        // The caption selects the registered branch, so it has to be set before the form is shown.
        // The dates come last, so that they replace whatever the show and activate steps put in
        // those fields.
        filtro->Caption = titulo;
        filtro->FormShow();
        filtro->FormActivate();
        filtro->w_Data1 = QDate(2026, 2, 1);
        filtro->w_Data2 = QDate(2026, 2, 28);
    }
    double valor(const MemoryRowSource &m, int produto, const char *coluna)
    {
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.at(i, m.indexOf(QStringLiteral("CODIGOMM"))).toInt() == produto)
                return Convert::toDecimal(m.at(i, m.indexOf(QString::fromLatin1(coluna)))).toDouble();
        // Records a failure and lets the test go on; without it, the 0 returned would satisfy a
        // check that expects 0.
        ADD_FAILURE() << "no row of product " << produto;
        return 0;
    }
    int classe = 0;
    QHash<QString, QString> parametros;
    // Destruction runs in reverse order of declaration, so the form goes first, while the recorder
    // and the table it points to still exist.
    SaidaGravada gravada;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroData> filtro;
};

// The branches registered for one test, and gone after it whatever happens.
struct RamosRegistrados {
    // The registered functions hold references to a test's local report. Declared after that
    // report, this object is destroyed before it, also when an ASSERT leaves the test early. Both
    // titles are removed even if the test registered one.
    ~RamosRegistrados()
    {
        TFiltroData::removeRamo(TFiltroData::ListagemResumida);
        TFiltroData::removeRamo(TFiltroData::ListagemSaldoMaximo);
    }
};

} // namespace

TEST(RamosBalancoCC, ListagemResumidaSaiPorPdfComOTextoDaConsulta)
{
    Filtro l;
    ScriptedPrompter prompter;
    // Supplies the file name for the PDF output, which is then seen in the recorded call.
    prompter.files = {QStringLiteral("ListagemResumidaSaida.pdf")};
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
    rel.Parametro = [](const QString &) { return QString(); };
    // The empty second function leaves the maximum-balance listing without a report, as this test
    // does not open it.
    RegistraRamosBalancoCC([&]() -> TBalancoEstoqueCC & { return rel; }, {});
    RamosRegistrados registrados;
    l.abre(TFiltroData::ListagemResumida);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagPDF);

    EXPECT_EQ(l.gravada.chamadas, QStringList{QStringLiteral("pdf ListagemResumidaSaida.pdf")});
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Saídas do Estoque - FARMACIA")));
    // one list of products by ABC class, balance at the end of February in the third columns
    ASSERT_EQ(rel.linhas().rowCount(), 3);
    EXPECT_EQ(rel.linhas().at(0, rel.linhas().indexOf(QStringLiteral("CODIGOMM"))).toInt(), l.amoxicilina);
    EXPECT_DOUBLE_EQ(l.valor(rel.linhas(), l.amoxicilina, "CONSQTDE"), 40 - 28 + 2);
    // Exits are valued at the purchase cost of 2, giving 56, with the returns not taken off.
    EXPECT_DOUBLE_EQ(l.valor(rel.linhas(), l.amoxicilina, "TOTALSAIDA"), 28 * 2);
    EXPECT_FALSE(l.gravada.textos.contains(QStringLiteral("Centro de Custo:")) && l.gravada.textos.contains(QStringLiteral("UTI ADULTO")));
    // the page "SQL": the query text and its parameters
    ASSERT_GE(l.filtro->Memo1.size(), 10);
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("from balancoccusto(:data1")));
    EXPECT_EQ(l.filtro->Memo1[8], QStringLiteral("order by produtos.classeabc, produtos.a_nome"));
    EXPECT_EQ(l.filtro->Memo1.mid(9, 3), (QStringList{QStringLiteral("== Parametros ==============================================="),
                                                      QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026")}));

    // "Simples": consumption in the third columns, no exit or return columns
    l.filtro->CaixaClick(QStringLiteral("cbModeloSimple"), true);
    // The same report object runs again, so the third columns must change from balance to
    // consumption on an instance that has already printed once.
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(rel.QRLabel27, QStringLiteral("Consumo"));
    EXPECT_DOUBLE_EQ(l.valor(rel.linhas(), l.amoxicilina, "CONSQTDE"), 28 - 2);
    // 28 out less 2 back is 26, at a cost of 2.
    EXPECT_DOUBLE_EQ(l.valor(rel.linhas(), l.amoxicilina, "TOTALCONS"), 26 * 2);
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Consumo")));
    EXPECT_FALSE(l.gravada.textos.contains(QStringLiteral("Devolução")));
}

TEST(RamosBalancoCC, SaldoMaximoReposicaoPorEstoqueEDeTodos)
{
    Filtro l;
    l.parametros.insert(QStringLiteral("ExibirProdNegativoBCC"), QStringLiteral("S"));
    // The second transaction belongs to the billing database, where the fixture wrote the MATMED
    // rows.
    TBalancoEstoqueCCSaldo rel(l.ambiente.sgbd->TransZelva(), l.ambiente.sgbd->TransFatura(), l.ambiente.dados.get());
    // Reads the same hash as the form, so both see the parameter inserted above.
    rel.Parametro = [&](const QString &p) { return l.parametros.value(p); };
    RegistraRamosBalancoCC({}, [&]() -> TBalancoEstoqueCCSaldo & { return rel; });
    RamosRegistrados registrados;
    QTemporaryDir dir;
    IniFile usuario(dir.filePath(QStringLiteral("user.ini")));
    const QString txt = dir.filePath(QStringLiteral("relatorio.txt"));
    usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), txt);
    usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("1"));
    // Keeps working from this ini file: turning exportatxt off further down takes effect without
    // setting Texto again.
    rel.Texto = ExportaRelatorioTxt(&usuario);
    l.abre(TFiltroData::ListagemSaldoMaximo);
    // PDF prints: this listing only previews or prints
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagPDF);
    EXPECT_EQ(l.gravada.chamadas, QStringList{QStringLiteral("impressora")});
    // the export: its header and a row per product (the listing's select has no cost centre,
    // class or group)
    QFile arquivo(txt);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhasTxt = arquivo.readAll().split('\n');
    // A header, three products and the empty piece that split() leaves after the last line break.
    ASSERT_EQ(linhasTxt.size(), 5);
    // The separator is the single byte 0xAC, so the file is compared as bytes and not as UTF-8
    // text.
    EXPECT_TRUE(linhasTxt[0].startsWith("Centro de Custo\xAC"));
    // The literals are cut after \xAC because a hex escape swallows any hex digits that follow,
    // and "28" or the "A" of the name would be among them. The numbers are quantity, unit cost and
    // value: 28 x 2 = 56 out, 2 x 2 = 4 back, 26 x 2 = 52 net.
    EXPECT_EQ(linhasTxt[1], "\xAC\xAC \xAC" + QByteArray::number(l.amoxicilina)
                                + "\xAC" "AMOXICILINA 500 MG\xAC\xAC" "28\xAC" "2\xAC" "56\xAC" "2\xAC" "2\xAC" "4\xAC" "26\xAC" "2\xAC" "52\r");
    // as many fields as the header
    EXPECT_EQ(linhasTxt[1].count('\xAC'), linhasTxt[0].count('\xAC'));
    arquivo.close();
    // With the old file gone, finding none after the next run proves that nothing was exported.
    QFile::remove(txt);
    usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("0"));
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(QFile::exists(txt));

    // A reference to the report's own rows, so after the later run with all stocks the same name
    // shows the new figures.
    const MemoryRowSource &m = rel.linhas();
    ASSERT_EQ(m.rowCount(), 3);
    // net exits valued at the period's exit cost
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "CONSQTDE"), 26);
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "TOTALCONS"), 26 * 2);
    // The unit value of the net exits: 52 / 26.
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "CMUTOTAL"), 2);
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "SALDOPRODSTOK"), 14);
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "SALDOMAX"), 20);
    // Maximum less balance, 20 - 14. Buscopan stands at 26 over a maximum of 20, and the shortfall
    // stops at 0 instead of going to -6.
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "REPOSICAO"), 6);
    EXPECT_DOUBLE_EQ(l.valor(m, l.buscopan, "REPOSICAO"), 0);
    // more returned than issued: negative quantity, no value, listed
    EXPECT_DOUBLE_EQ(l.valor(m, l.dipirona, "CONSQTDE"), -2);
    // The value stays at 0 although 1 - 3 units at cost 1 would make -2, so the product does not
    // lower the totals.
    EXPECT_DOUBLE_EQ(l.valor(m, l.dipirona, "TOTALCONS"), 0);
    EXPECT_DOUBLE_EQ(l.valor(m, l.dipirona, "CMUTOTAL"), 0);
    // One line, for the one product with negative consumption.
    ASSERT_EQ(rel.QRMemoStatus.size(), 1);
    EXPECT_TRUE(rel.QRMemoStatus[0].startsWith(QStringLiteral("CódProd= %1").arg(l.dipirona)));
    EXPECT_TRUE(rel.QRMemoStatus[0].endsWith(QStringLiteral(" QtdConsumo = -2")));
    // medicine and material by the billing catalogue; a product not in it is neither
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "TOTALMEDICAMENTO"), 52);
    EXPECT_DOUBLE_EQ(l.valor(m, l.buscopan, "TOTALMATERIAL"), 4 * 3);
    EXPECT_DOUBLE_EQ(l.valor(m, l.dipirona, "TOTALMEDICAMENTO") + l.valor(m, l.dipirona, "TOTALMATERIAL"), 0);
    // the class totals add what the rows print (net of returns)
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("52,00")));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("12,00")));
    // 52 of medicine plus 12 of material; the product outside the catalogue adds nothing.
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("64,000")));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Relatório se Refere ao movimentação do  Estoque nº 1")));

    // every stock: balances and maximums of both stocks added
    l.filtro->w_TodosEstoquesClick(true);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // 44 units against a joint maximum of 10 + 20 = 30, so stock 1's need of 6 disappears when the
    // stocks are taken together.
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "SALDOPRODSTOK"), 14 + 30);
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "SALDOMAX"), 30);
    EXPECT_DOUBLE_EQ(l.valor(m, l.amoxicilina, "REPOSICAO"), 0);
    // Stock 0 stands for all stocks here too; buscopan was entered in stock 1 alone, hence its 26.
    EXPECT_EQ(rel.ChecaQuantProdStok(0, l.buscopan), 26);
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Relatório se Refere ao movimentação de Todos os estoques da empresa")));
}
