/*
 * Exercises the inventory branch of the filter form with its four layouts: full valuation, class
 * summary, RMA and simple list. Inventario builds the ledger, owns the reports and registers one
 * function per layout; a test ticks boxes, clicks an output button and compares the chosen query,
 * the computed rows and the recorded texts. The boxes, parameters and ini settings decide which
 * layout runs and on which procedure. Form, reports and settings live for a whole test, so
 * successive outputs also show that one run leaves nothing behind that disturbs the next.
 */
#include "LivroMovimentos.h"
#include "SaidaRegistrada.h"

#include "stockreports/RamosInventario.h"
#include "stockreports/TBalancoEstoqueRMA.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TRelInventarioProcedure.h"
#include "stockreports/TRelInventarioProcedure2.h"
#include "stockreports/TRelInventarioProcedureSimples.h"

#include "support/ScriptedPrompter.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"
#include "report/PdfRenderer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The labels and names compared here contain accents, so the literals have to be read as UTF-8;
// Latin-1 would break "não" or "MINISTÉRIO".
QString n(const char *t) { return QString::fromUtf8(t); }

// February 2026 in two stocks, one product of each summary category and a product left
// negative in each way: medicines (amoxicilina in both stocks, buscopan), a material that
// stock 1 issues without having it (gaze), an orthosis (protese), a contrast with no movement
// in February (dipirona), and a material left negative in January (algodao).
struct Inventario : LivroMovimentos {
    Inventario()
    {
        // A null grouping is stored as SQL NULL, not as empty text. The contrast class uses this,
        // and its product ends up in the total of items not charged to the patient.
        const auto classe = [&](const char *nome, const char *agrupamento) {
            return zelva(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, :N, :A) RETURNING CLASSE"),
                         {{QStringLiteral("N"), n(nome)}, {QStringLiteral("A"), agrupamento ? QVariant(n(agrupamento)) : QVariant()}})
                .toInt();
        };
        // The grouping starts with a space, and the class must still be taken as medicines: the
        // category total of 103,00 depends on it.
        medicamentos = classe("MEDICAMENTOS", " 72000001");
        materiais = classe("MATERIAIS", "72140046");
        contrastes = classe("CONTRASTES", nullptr);
        const auto grupo = [&](const char *nome, int numero) {
            // The insert settles the key by itself, so the wanted number is written afterwards
            // over the key that RETURNING gave. The numbers matter: the RMA sorts by them and
            // builds its budget lines from them.
            const int g = zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, :N) RETURNING A_GRUPO"),
                                {{QStringLiteral("N"), n(nome)}})
                              .toInt();
            zelva(QStringLiteral("UPDATE GRUPO1 SET A_GRUPO = :X WHERE A_GRUPO = :G"),
                  {{QStringLiteral("X"), numero}, {QStringLiteral("G"), g}});
        };
        grupo("ANALGESICOS", 3012);
        grupo("ANTIBIOTICOS", 3024);
        const int unidade = zelva(QStringLiteral("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'UN') RETURNING UNIDADE")).toInt();
        gaze = produto("GAZE ESTERIL", materiais);
        protese = produto("PROTESE DE QUADRIL", materiais);
        algodao = produto("ALGODAO", materiais);
        const struct {
            // A null abc becomes SQL NULL, so amoxicilina is the one product printed with a class
            // letter before its name. Protese belongs to the materials class but carries the
            // orthosis mark, which sends its value to another total.
            int produto, classe, grupo;
            const char *abc;
        } cadastro[] = {{amoxicilina, medicamentos, 3024, "A"}, {buscopan, medicamentos, 3012, nullptr},
                        {dipirona, contrastes, 3012, nullptr},  {gaze, materiais, 3012, nullptr},
                        {protese, materiais, 3024, nullptr},    {algodao, materiais, 3012, nullptr}};
        for (const auto &c : cadastro)
            zelva(QStringLiteral("UPDATE PRODUTOS SET TIPO = :T, GRUPO = :G, CLASSEABC = :C, COD_EMBALAGEM = :U, "
                                 "ORTESEPROTESE = :O WHERE NUMERO = :P"),
                  {{QStringLiteral("T"), c.classe}, {QStringLiteral("G"), c.grupo},
                   {QStringLiteral("C"), c.abc ? QVariant(n(c.abc)) : QVariant()}, {QStringLiteral("U"), unidade},
                   {QStringLiteral("O"), c.produto == protese ? n("S") : n("N")}, {QStringLiteral("P"), c.produto}});

        // Closing values of stock 1: amoxicilina 14 x 2 = 28, buscopan 25 x 3 = 75, dipirona 10 x
        // 1 = 10 and protese 1 x 1500. Together they make the 1613 that several tests expect; the
        // two negative products add nothing to it.
        entrada(amoxicilina, {2026, 1, 10}, "40", "2");
        entrada(amoxicilina, {2026, 1, 10}, "30", "2", "1", 2);
        entrada(buscopan, {2026, 1, 10}, "30", "3");
        entrada(dipirona, {2026, 1, 10}, "10", "1");
        // Goes into stock 2 alone, so the exit of 3 on February 15 takes stock 1 to -3 while both
        // stocks together still hold 17.
        entrada(gaze, {2026, 1, 10}, "20", "0,5", "1", 2);
        // Issued in January without any entry, so the product is already at -2 when February opens
        // and does not move again.
        saida(algodao, {2026, 1, 20}, "2");
        entrada(protese, {2026, 2, 2}, "1", "1500");
        saida(amoxicilina, {2026, 2, 3}, "28");
        devolucao(amoxicilina, {2026, 2, 4}, "2");
        saida(buscopan, {2026, 2, 5}, "5");
        saida(gaze, {2026, 2, 15}, "3");

        ambiente.dados->w_NumFarmacia = 1;
        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        filtro = std::make_unique<TFiltroData>(*ambiente.dados, tab.get());
        filtro->Parametro = [this](const QString &p) { return parametros.value(p); };
        // Grants access and notes which program was asked for, so a test can count the checks.
        filtro->Acesso = [this](const QString &programa, int, int, int, const QString &) {
            acessos << programa;
            return true;
        };
        filtro->TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro->setSaida(&gravada);
        filtro->FormCreate();

        // The four layouts share a base class, and each looks its parameters up in the same hash
        // when it runs, so a test may add one between two outputs.
        for (RelatorioInventario *r : std::initializer_list<RelatorioInventario *>{&completo, &resumo, &rma, &simples})
            r->Parametro = [this](const QString &p) { return parametros.value(p); };
        // Only the path is set; the export itself stays off until a test writes exportatxt.
        usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), txt());
        rma.Texto = ExportaRelatorioTxt(&usuario);
        simples.Texto = ExportaRelatorioTxt(&usuario);
        // The functions hold this object's address and hand out its members, so the fixture must
        // stay where it was built and the branch must be removed before it dies. The settings file
        // is also fetched through a function, which lets a change made between two outputs count.
        RegistraRamoInventario({[this]() -> TRelInventarioProcedure2 & { return resumo; },
                                [this]() -> TBalancoEstoqueRMA & { return rma; },
                                [this]() -> TRelInventarioProcedureSimples & { return simples; },
                                [this]() -> TRelInventarioProcedure & { return completo; },
                                [this]() -> const IniFile * { return &config; }});
    }
    // The body of a destructor runs before the members are destroyed, so the branch is gone while
    // the reports it refers to still exist.
    ~Inventario() { TFiltroData::removeRamo(TFiltroData::InventarioEstoque); }

    void abre()
    {
        // Caption first, because it selects the branch, and dates last, so that nothing done on
        // show or activate replaces them. A test calls this again when a new parameter has to
        // reach the form.
        filtro->Caption = TFiltroData::InventarioEstoque;
        filtro->FormShow();
        filtro->FormActivate();
        filtro->w_Data1 = QDate(2026, 2, 1);
        filtro->w_Data2 = QDate(2026, 2, 28);
    }
    void marca(const char *caixa, bool marcado = true) { filtro->CaixaClick(n(caixa), marcado); }
    QString txt() const { return dir.filePath(QStringLiteral("relatorio.txt")); }

    // A computed column of a product's row in the report's last run; null without the row.
    QVariant de(const RelatorioInventario &r, int produto, const char *coluna) const
    {
        const MemoryRowSource &m = r.linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.at(i, m.indexOf(QStringLiteral("CODIGOMM"))).toInt() == produto)
                return m.at(i, m.indexOf(n(coluna)));
        // An invalid QVariant marks the missing row; read through dec() it becomes a default
        // Decimal, with no failure recorded.
        return {};
    }
    Decimal dec(const RelatorioInventario &r, int produto, const char *coluna) const
    {
        return de(r, produto, coluna).value<Decimal>();
    }
    std::vector<int> produtos(const RelatorioInventario &r) const
    {
        std::vector<int> p;
        for (int i = 0; i < r.linhas().rowCount(); ++i)
            p.push_back(r.linhas().at(i, r.linhas().indexOf(QStringLiteral("CODIGOMM"))).toInt());
        // The layouts print by class, group and name; sorting by number lets a test list the
        // products it expects in the order they were created.
        std::sort(p.begin(), p.end());
        return p;
    }

    int medicamentos = 0, materiais = 0, contrastes = 0;
    int gaze = 0, protese = 0, algodao = 0;
    QHash<QString, QString> parametros;
    QStringList acessos;
    SaidaRegistrada gravada;
    // Declared before the two ini files because their initialisers build paths in this directory.
    QTemporaryDir dir;
    IniFile config{dir.filePath(QStringLiteral("config.ini"))};
    IniFile usuario{dir.filePath(QStringLiteral("user.ini"))};
    std::unique_ptr<TTabFiltroZelva> tab;
    // Holds pointers to the table and the recorder, both declared above, so it is destroyed before
    // them.
    std::unique_ptr<TFiltroData> filtro;
    // The reports take the transaction and data of the base class, which is complete before these
    // members are built.
    TRelInventarioProcedure completo{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelInventarioProcedure2 resumo{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TBalancoEstoqueRMA rma{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelInventarioProcedureSimples simples{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
};

// Takes the point as decimal sign. value() throws on text that is not a number, so a mistyped
// expectation stops the test instead of counting as zero.
Decimal d(const char *t) { return Decimal::parse(QString::fromLatin1(t)).value(); }

} // namespace

TEST(RamosInventario, ValoracaoCompletaDoEstoqueComCategoriasEMarcas)
{
    Inventario l;
    l.abre();
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagPDF);
    // this layout only previews or prints
    EXPECT_EQ(l.gravada.chamadas, QStringList{QStringLiteral("impressora")});
    EXPECT_EQ(l.acessos.count(TFiltroData::InventarioEstoque), 2); // on show and on output

    const TRelInventarioProcedure &r = l.completo;
    EXPECT_EQ(r.w_titulo2, QStringLiteral("1 - FARMACIA"));
    // 40 units at 2 open the month; less 56 out and plus 4 back, that makes the closing 28, for a
    // balance of 40 - 28 + 2 = 14.
    EXPECT_EQ(l.dec(r, l.amoxicilina, "ANTERIORTOTAL"), d("80"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "SAIDATOTAL"), d("56"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "DEVOLUCAOTOTAL"), d("4"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "QUANTSALDO"), d("14"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "FECHAMENTO"), d("28"));
    EXPECT_EQ(l.de(r, l.amoxicilina, "NOMEPRODUTO").toString(), QStringLiteral("A- AMOXICILINA 500 MG"));
    EXPECT_EQ(l.de(r, l.buscopan, "NOMEPRODUTO").toString(), QStringLiteral("BUSCOPAN COMPOSTO"));
    // negative during February only, before it only
    EXPECT_EQ(l.de(r, l.gaze, "STATUSPRODUTOS").toString(), QStringLiteral("**"));
    EXPECT_EQ(l.de(r, l.algodao, "STATUSPRODUTOS").toString(), QStringLiteral("*"));
    // The negative balance is shown as it is and not cut off at 0.
    EXPECT_EQ(l.dec(r, l.gaze, "QUANTSALDO"), d("-3"));

    const QStringList t = l.gravada.textos;
    // the closing values by category: medicines 14 x 2 + 25 x 3, the orthosis, the contrast
    const auto depois = [&](const char *rotulo) {
        // Finds a value by position, as the text recorded right after its label. A missing label,
        // or one at the very end, gives a null string that matches no figure, with no read past
        // the list.
        const qsizetype i = t.indexOf(n(rotulo));
        return i >= 0 && i + 1 < t.size() ? t[i + 1] : QString();
    };
    EXPECT_EQ(depois("Total de Medicamento:"), QStringLiteral("103,00"));
    // Protese is in the materials class, yet its 1500 is counted here because of the orthosis
    // mark.
    EXPECT_EQ(depois("OPME:"), QStringLiteral("1.500,00"));
    EXPECT_EQ(depois("Constrastes e Produtos não cobrados do paciente:"), QStringLiteral("10,00"));
    EXPECT_TRUE(t.contains(QStringLiteral("Legenda:")));
    // One balance for each product, the two negative ones included.
    EXPECT_EQ(l.gravada.de("QuantSaldo").size(), 6);
    // closing cost and value as the closing valuation gives them; without one, "0,00"
    EXPECT_TRUE(l.gravada.de("w_SaldoFinal").contains(QStringLiteral("1500,00")));
    EXPECT_TRUE(l.gravada.de("w_UnitarioFinal").contains(QStringLiteral("2,0000")));
    // the grand closing value is the sum of the closing valuations
    ASSERT_EQ(l.gravada.de("w_Saldo2").size(), 1);
    // 103 + 1500 + 10, the three category figures above.
    EXPECT_EQ(l.gravada.de("w_Saldo2")[0], QStringLiteral("1.613,00"));

    // the page "SQL": the procedure, its four parameters in order
    ASSERT_EQ(l.filtro->Memo1.size(), 12);
    EXPECT_TRUE(l.filtro->Memo1[0].endsWith(QStringLiteral("from inventario(:inicio, :final, :stok, :CONSULTA) ")));
    EXPECT_EQ(l.filtro->Memo1[6], QStringLiteral("order by 1, 2, 5"));
    EXPECT_EQ(l.filtro->Memo1.mid(8, 3), (QStringList{QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"),
                                                      QStringLiteral("1")}));
    EXPECT_TRUE(l.filtro->Memo1[11].startsWith(QStringLiteral("where (tipo between ")));

    // the general cost of all stocks, and the invoice-date procedure with its inner group join
    l.marca("cbCustoGeral");
    l.marca("PorNotaFiscal");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The alias keeps the name inventario for the other procedure, so columns qualified with it
    // still resolve.
    EXPECT_TRUE(l.filtro->Memo1[0].endsWith(QStringLiteral("from inventario2(:inicio, :final, :stok, :CONSULTA) as inventario ")));
    EXPECT_EQ(l.filtro->Memo1[3], QStringLiteral("inner join grupo1 on (grupo1.a_grupo=produtos.grupo)"));
    // Both stocks bought at 2, so the general cost, (40 + 30) units for 140, is again 2 and the
    // figures of stock 1 stay as they were.
    EXPECT_EQ(l.dec(r, l.amoxicilina, "CUSTOACALC"), d("2"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "ANTERIORTOTAL"), d("80"));
    EXPECT_EQ(l.dec(r, l.amoxicilina, "FECHAMENTO"), d("28"));
}

TEST(RamosInventario, SemValoresEDepoisComValoresDeNovo)
{
    Inventario l;
    l.abre();
    l.marca("SemValor");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    QStringList t = l.gravada.textos;
    EXPECT_FALSE(t.contains(QStringLiteral("Unitário")));
    // An empty list means that the component printed nothing at all, which is stricter than
    // printing a blank or a zero.
    EXPECT_TRUE(l.gravada.de("w_TDProd2").isEmpty());
    EXPECT_TRUE(l.gravada.de("QRDBText5").isEmpty());
    // counts and the category sums stay
    EXPECT_TRUE(t.contains(QStringLiteral("Total de Medicamento:")));
    EXPECT_TRUE(t.contains(QStringLiteral("103,00")));

    l.marca("SemValor", false);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    t = l.gravada.textos;
    // The report object is the one that ran without values, so this shows that the hidden columns
    // come back.
    EXPECT_FALSE(l.gravada.de("QRLabel28").isEmpty());
    // The month has one return: 2 units at 2.
    EXPECT_EQ(l.gravada.de("w_TDProd2"), QStringList{QStringLiteral("4,00")});
    EXPECT_EQ(l.gravada.de("QRDBText5").size(), 6);
}

TEST(RamosInventario, TotalPorGrupoResumoEItensSemMovimentacao)
{
    Inventario l;
    l.abre();
    // totals by product group only: no product rows, no class bands, the footers name the group
    l.marca("cbTotalporSaida");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.gravada.de("StatusProdutos").isEmpty());
    EXPECT_TRUE(l.gravada.de("QRLabel37").isEmpty());
    EXPECT_TRUE(l.gravada.de("QRLabel38").isEmpty());
    EXPECT_TRUE(l.gravada.de("w_NomeSubGrupo").contains(QStringLiteral("ANALGESICOS")));
    // Hiding the product rows must not touch the sum: they are still computed, just not printed.
    EXPECT_EQ(l.gravada.de("w_Saldo2"), QStringList{QStringLiteral("1.613,00")});
    l.marca("cbTotalporSaida", false);

    // summary: no rows, but the counts and sums
    l.filtro->w_ResumoClick(true);
    // Without the subgroup the second sort column goes away, so "order by 1, 2, 5" becomes "order
    // by 1, 5".
    l.marca("AgruparSubGrupo", false);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.gravada.de("CODIGOMM").isEmpty());
    EXPECT_EQ(l.gravada.de("w_Saldo2"), QStringList{QStringLiteral("1.613,00")});
    EXPECT_EQ(l.filtro->Memo1[6], QStringLiteral("order by 1, 5"));
    // The boxes keep their state between outputs, so each one is put back before the next case.
    l.filtro->w_ResumoClick(false);

    // only what did not move in February, then everything again
    l.marca("CheckBox8");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Dipirona kept its 10 units and algodao its -2 from January. Gaze is negative as well but had
    // an exit in February, so it is left out.
    EXPECT_EQ(l.produtos(l.completo), (std::vector<int>{l.dipirona, l.algodao}));
    l.marca("CheckBox8", false);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.completo.linhas().rowCount(), 6);
}

TEST(RamosInventario, TodosOsEstoquesEInventario2DaInstalacao)
{
    Inventario l;
    l.abre();
    l.filtro->w_TodosEstoquesClick(true);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.completo.w_titulo2, QStringLiteral("Geral"));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Geral")));
    // 14 in stock 1 and 30 in stock 2.
    EXPECT_EQ(l.dec(l.completo, l.amoxicilina, "QUANTSALDO"), d("44"));
    // Gaze is positive over both stocks: 20 - 3 = 17 units at 0,5. For stock 1 alone it was at -3.
    EXPECT_EQ(l.dec(l.completo, l.gaze, "FECHAMENTO"), d("8.5"));
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("from inventario(")));

    // The form stays open and the very next output follows the setting, so it is read at each run.
    l.config.writeString(QStringLiteral("Inventario"), QStringLiteral("Inventario2TodosEstoques"), QStringLiteral("S"));
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.filtro->Memo1[0].endsWith(QStringLiteral("from inventario2(:inicio, :final, :stok, :CONSULTA) as INVENTARIO ")));
    // The other procedure has to give the same balance on this ledger.
    EXPECT_EQ(l.dec(l.completo, l.amoxicilina, "QUANTSALDO"), d("44"));
    // one stock again: the plain procedure whatever the option
    l.filtro->w_TodosEstoquesClick(false);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("from inventario(")));
}

TEST(RamosInventario, ResumoPorClasseComAPerguntaDoConsumoETituloDaInstalacao)
{
    Inventario l;
    ScriptedPrompter prompter;
    // Used up one per output: the first run answers no to the question, the second yes.
    prompter.answers = {Prompter::mrNo, Prompter::mrYes};
    l.abre();
    // the first layout that applies: the class summary before the RMA
    l.parametros.insert(QStringLiteral("habilitaRMA"), QStringLiteral("S"));
    // The parameter was added after the form was opened; activating it again lets the form take it
    // in.
    l.filtro->FormActivate();
    l.marca("cbRMA");
    l.marca("w_SoClasse");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    // One question, compared word for word, so its text must not be altered without this line.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Deseja filtrar apenas os cunsumo ?")});
    EXPECT_EQ(l.gravada.chamadas, QStringList{QStringLiteral("impressora")});
    // An untouched RMA report proves that the class summary ran in its place even though both
    // boxes are ticked.
    EXPECT_EQ(l.rma.linhas().rowCount(), 0);
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("FROM inventario(:inicio, :final, :stok, :CONSULTA) as inventario")));
    EXPECT_TRUE(l.gravada.textos.contains(TRelInventarioProcedure2::TituloPadrao));
    // one line per class, each adding up: medicines 80 + 90 opening, 56 + 15 exits, 4 returns
    QStringList t = l.gravada.textos;
    // Starts the search at the "Classes" heading, so that an earlier mention of the name is not
    // mistaken for the summary line.
    const qsizetype i = t.indexOf(QStringLiteral("MEDICAMENTOS"), t.indexOf(QStringLiteral("Classes")));
    ASSERT_GE(i, 0);
    // Opening, entries, exits, returns and closing: 170 + 0 - 71 + 4 = 103.
    EXPECT_EQ(t.mid(i + 1, 5), (QStringList{QStringLiteral("170,00"), QStringLiteral("0,00"), QStringLiteral("71,00"),
                                            QStringLiteral("4,00"), QStringLiteral("103,00")}));
    EXPECT_TRUE(l.gravada.de("StatusProdutos").isEmpty());

    // consumption only, and the installation's title
    l.config.writeString(QStringLiteral("Inventario"), QStringLiteral("TituloInventario"), QStringLiteral("S"));
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The yes answer changes the procedure, where the no of the first run kept the plain one.
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("FROM INVENTARIO3_CONSUMO(:inicio")));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Inventário")));

    // by invoice date: the other procedure and the inner group join, which stays
    l.marca("PorNotaFiscal");
    // Both earlier answers are spent, so each further output needs a new one.
    prompter.answers = {Prompter::mrNo};
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.filtro->Memo1[0].contains(QStringLiteral("FROM INVENTARIO2(:inicio")));
    l.marca("PorNotaFiscal", false);
    prompter.answers = {Prompter::mrNo};
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.filtro->Memo1[3], QStringLiteral("inner join grupo1 on (grupo1.a_grupo=produtos.grupo)"));
}

TEST(RamosInventario, RmaDoEstoqueDoComboComLinhaOrcamentariaELegendasConfiguradas)
{
    Inventario l;
    l.parametros.insert(QStringLiteral("habilitaRMA"), QStringLiteral("S"));
    // These captions come from the installation's settings and are expected unchanged in the
    // printed heading.
    l.config.writeString(QStringLiteral("RMA"), QStringLiteral("Ministerio"), n("MINISTÉRIO DA DEFESA"));
    l.config.writeString(QStringLiteral("RMA"), QStringLiteral("CodigoUG"), QStringLiteral("UG: 160001"));
    // The export is switched on, so an untouched file below is the layout's doing and not the
    // effect of a setting.
    l.usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("1"));
    {
        // Puts known content in the export file. The inner block closes it, which writes it to
        // disk, before the report runs.
        QFile f(l.txt());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    l.abre();
    l.marca("cbRMA");
    l.marca("cbModeloSimple"); // the RMA comes before the simple list
    l.marca("cbRMA");
    // The printer button is used on purpose, to show that this layout turns it into a preview.
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    // always a preview
    EXPECT_EQ(l.gravada.chamadas, QStringList{QStringLiteral("tela")});
    const QStringList t = l.gravada.textos;
    EXPECT_TRUE(t.contains(n("MINISTÉRIO DA DEFESA")));
    EXPECT_TRUE(t.contains(QStringLiteral("UG: 160001")));
    // The heading names the month of the filter's dates.
    EXPECT_TRUE(t.contains(QStringLiteral("fev/2026")));
    EXPECT_TRUE(t.contains(l.rma.TituloOficial));
    // exits net of returns at the exit cost: (28 - 2) x 2
    EXPECT_EQ(l.dec(l.rma, l.amoxicilina, "TSAIDAVALOR"), d("52"));
    // Opening 80 less the net exits of 52 leaves 28, the same closing value as the full valuation.
    EXPECT_EQ(l.dec(l.rma, l.amoxicilina, "SALDOFINALVALOR"), d("28"));
    // groups in number order
    EXPECT_EQ(l.rma.linhas().at(0, l.rma.linhas().indexOf(QStringLiteral("A_GRUPO"))).toInt(), 3012);
    // nothing to export: the last file stays
    QFile f(l.txt());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Unchanged bytes show that the file was neither emptied nor added to.
    EXPECT_EQ(f.readAll(), QByteArray("anterior\r\n"));

    // "Resumo": one numbered line per group with its budget line; the combo's stock even
    // with all stocks ticked
    l.filtro->w_ResumoClick(true);
    l.filtro->w_TodosEstoquesClick(true);
    l.filtro->w_Estoque = 2;
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.gravada.de("w_Cont"), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // The last two digits of the group number close the line: 3012 ends in 30.12 and 3024 in
    // 30.24.
    EXPECT_EQ(l.gravada.de("qrlGrupo"), (QStringList{QStringLiteral("3.3.3.9.0.30.12"), QStringLiteral("3.3.3.9.0.30.24")}));
    EXPECT_TRUE(l.gravada.de("QRLabel16").isEmpty());
    EXPECT_TRUE(l.gravada.de("A_NOME").isEmpty());
    // Stock 2 opened with 30 units at 2. Stock 1 would give 80 and both together 140, so the
    // figure tells the stocks apart.
    EXPECT_EQ(l.dec(l.rma, l.amoxicilina, "SATERIORVALOR"), d("60"));
    // Confirms it on the bound value: 2 and not the 0 that stands for all stocks.
    EXPECT_EQ(l.rma.Produtos.params().byName(QStringLiteral("Stok")).value().toString(), QStringLiteral("2"));
}

TEST(RamosInventario, SimplesExportaOTextoDoGabarito)
{
    Inventario l;
    l.usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("1"));
    l.abre();
    l.marca("cbModeloSimple");
    l.marca("cbAgruparGrupo");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Comparing the first 60 characters pins the start of the select without tying the test to its
    // full column list.
    EXPECT_EQ(l.filtro->Memo1[0].left(60), QStringLiteral("Select classes.nome Grupo, grupo1.a_nome subgrupo, inventari"));
    EXPECT_EQ(l.filtro->Memo1[1], QStringLiteral("order by 1, 2, 4"));
    QFile f(l.txt());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QFile gabarito(QStringLiteral(ZELVARO_INVENTARIO_GOLDEN "/inventario-simples.txt"));
    // With the variable set, this run's output becomes the golden file and no comparison is made;
    // without it, the export must match the file byte for byte.
    if (qEnvironmentVariableIsSet("ZELVARO_GRAVA_GABARITO")) {
        ASSERT_TRUE(gabarito.open(QIODevice::WriteOnly));
        gabarito.write(bytes);
    } else {
        ASSERT_TRUE(gabarito.open(QIODevice::ReadOnly));
        EXPECT_EQ(bytes, gabarito.readAll());
    }
    // the products' numbers of the fixture are the golden file's
    EXPECT_EQ(l.amoxicilina, 1);
}

TEST(RamosInventario, SimplesSaldoNegativoSemMovimentacaoLocalEValores)
{
    Inventario l;
    l.abre();
    l.marca("cbModeloSimple");
    // without the company's parameter the box is not there, and a tick left on counts nothing
    l.marca("cbSaldoNegativo");
    // Six rows, the two negative ones among the rest: the tick had no effect.
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.simples.linhas().rowCount(), 6);

    l.parametros.insert(QStringLiteral("SoProdutoSaldoNeg"), QStringLiteral("S"));
    // Opened again so that the form sees the parameter and offers the box.
    l.abre();
    l.marca("cbSaldoNegativo");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Gaze stands at -3 and algodao at -2; no other product closes below zero.
    EXPECT_EQ(l.produtos(l.simples), (std::vector<int>{l.gaze, l.algodao}));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("Legenda:")));
    // with the products that did not move: both conditions in one WHERE
    l.marca("CheckBox8");
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Gaze moved in February and dipirona is positive, so one product meets both conditions.
    EXPECT_EQ(l.produtos(l.simples), (std::vector<int>{l.algodao}));
    l.marca("cbSaldoNegativo", false);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.produtos(l.simples), (std::vector<int>{l.dipirona, l.algodao}));
    l.marca("CheckBox8", false);

    // a negative closing balance keeps its sign in the value
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.dec(l.simples, l.gaze, "QUANTSALDO"), d("-3"));
    // Stated as a product of two columns, so it holds for whatever unit cost the row shows and
    // checks just the sign and the multiplication.
    EXPECT_EQ(l.dec(l.simples, l.gaze, "SALDOTOTAL"), d("-3") * l.dec(l.simples, l.gaze, "CUSTOTCALC"));
    // 25 units at 3.
    EXPECT_EQ(l.dec(l.simples, l.buscopan, "SALDOTOTAL"), d("75"));

    // the location in the report's stock: the shelf code, or the free text with LocalFisico
    const int prateleira = l.zelva(QStringLiteral("INSERT INTO LOCALIZAPROD (SEQUENCIA, STOK, RESUMO) VALUES (7, 2, 'PRAT-3') "
                                                  "RETURNING SEQUENCIA")).toInt();
    // Stock 2 gets both a shelf and a free text, so the next two outputs can show which of them is
    // used.
    l.zelva(QStringLiteral("UPDATE PRODSTOK SET LOCALIZACAO = :L, LOCALREAL = 'B-12' WHERE PRODUTO = :P AND STOK = 2"),
            {{QStringLiteral("L"), prateleira}, {QStringLiteral("P"), l.amoxicilina}});
    // A different text in the other stock: reading the wrong PRODSTOK row would show 'A-01' and
    // fail the check.
    l.zelva(QStringLiteral("UPDATE PRODSTOK SET LOCALREAL = 'A-01' WHERE PRODUTO = :P AND STOK = 1"),
            {{QStringLiteral("P"), l.amoxicilina}});
    l.filtro->w_Estoque = 2;
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.de(l.simples, l.amoxicilina, "LOCALPRODUTO").toString(), QStringLiteral("PRAT-3"));
    l.parametros.insert(QStringLiteral("LocalFisico"), QStringLiteral("S"));
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.de(l.simples, l.amoxicilina, "LOCALPRODUTO").toString(), QStringLiteral("B-12"));
    EXPECT_TRUE(l.gravada.textos.contains(QStringLiteral("B-12")));
    l.filtro->w_TodosEstoquesClick(true);
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // With all stocks together there is no single place to name, so the column is empty even
    // though both stocks have one.
    EXPECT_EQ(l.de(l.simples, l.amoxicilina, "LOCALPRODUTO").toString(), QString());
    EXPECT_EQ(l.dec(l.simples, l.amoxicilina, "QUANTSALDO"), d("44"));
}

TEST(RamosInventario, SimplesMascaraDaQuantidadePelasCasasDoEstoque)
{
    const struct {
        // Empty text counts as no decimals. From 1 to 3 each place is a #, which leaves out digits
        // that are not needed; 4 does not follow the pattern and gives three fixed places.
        const char *casas, *formato;
    } casos[] = {{"", "#,##0"}, {"0", "#,##0"}, {"1", "#,##0.#"}, {"2", "#,##0.##"}, {"3", "#,##0.###"}, {"4", "0.000"}};
    for (const auto &c : casos)
        EXPECT_EQ(TRelInventarioProcedureSimples::FormatoQuantidade(n(c.casas)), n(c.formato)) << c.casas;
}

// A large purchase at another price within the period: the row's own arithmetic (exits at the
// period's unit cost, kept to four decimals) and the valuation of the closing stock on the day
// after part by a cent; the split of the closing value by category still adds up to the closing
// total printed above it.
TEST(RamosInventario, CategoriasDividemOMesmoSaldoDoTotalGeral)
{
    Inventario l;
    // 30 units at 3 and 1000 at 7 make 1030 units worth 7090. The average of 6.88349... becomes
    // 6.8835 at four decimals, and with 508 units issued that small difference is enough to reach
    // the cents.
    l.entrada(l.buscopan, {2026, 2, 4}, "1000", "7");
    l.saida(l.buscopan, {2026, 2, 6}, "503");
    l.abre();
    l.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QStringList t = l.gravada.textos;
    // Unreadable text turns into a figure no report would print, so it cannot pass for a genuine
    // zero in the sums below.
    const auto valor = [](const QString &texto) { return Decimal::parse(texto).value_or(Decimal(-999999)); };
    const auto depois = [&](const char *rotulo) {
        const qsizetype i = t.indexOf(n(rotulo));
        return i >= 0 && i + 1 < t.size() ? valor(t[i + 1]) : Decimal(-999999);
    };
    ASSERT_EQ(l.gravada.de("w_Saldo2").size(), 1);
    const Decimal geral = valor(l.gravada.de("w_Saldo2")[0]);
    // The four categories have to cover each product once: one left out or counted twice would
    // break the equality.
    const Decimal categorias = depois("Total de Medicamento:") + depois("Total de Material:") + depois("OPME:")
                               + depois("Constrastes e Produtos não cobrados do paciente:");
    EXPECT_EQ(categorias, geral) << qPrintable(t.join(u'|'));
    // the row itself is reconciled to the same closing value
    const TRelInventarioProcedure &r = l.completo;
    // Opening plus entries plus returns less exits must give the closing value to the cent, so the
    // rounding difference has to be absorbed within the row.
    EXPECT_EQ(l.dec(r, l.buscopan, "ANTERIORTOTAL") + l.dec(r, l.buscopan, "ENTRADATOTAL")
                  + l.dec(r, l.buscopan, "DEVOLUCAOTOTAL") - l.dec(r, l.buscopan, "SAIDATOTAL"),
              l.dec(r, l.buscopan, "FECHAMENTO"));
}
