#include "ConsumoCC.h"

#include "support/QtPrinters.h"

#include "stockreports/TFiltroLivro.h"
#include "stockreports/TLivroControlados.h"

#include "core/TTabFiltroZelva.h"
#include "report/TextMeasure.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// March 2026 over stocks 1 and 2, with the balance of February behind it:
//   morfina (A1, controlled): 50 in February; in March 100 bought (invoice NF123 from
//     LAB CRISTALIA), two exits to the patient's attendance, losses of types 6 and 0, a transfer
//     to stock 2 that enters there as a type-3 entry without supplier, an exit to the surgical
//     centre without patient (attendance 0), a return and an inventory return; one exit in April;
//   diazepam (B1, controlled): 30 in February, nothing in March;
//   fenobarbital (C1, controlled): 1233,5 and 0,5 in March;
//   amoxicilina (antibiotic, not controlled): one exit in March;
//   ciclofosfamida (antineoplastic and high-vigilance): exits to the ICU and the surgical centre.
struct Livro : LivroMovimentos {
    int fornecedor = 0, cirurgico = 0;
    int morfina = 0, diazepam = 0, fenobarbital = 0, ciclofosfamida = 0;
    int paciente1 = 0, paciente2 = 0, compraMorfina = 0, transferencia = 0, entradaTransf = 0, semPaciente = 0, devolucao = 0, inventario = 0;
    std::unique_ptr<TTabFiltroZelva> tabela;
    std::unique_ptr<TFiltroLivro> f;
    SaidaGravada gravada;

    void marca(int produto, const char *colunas)
    {
        zelva(n("UPDATE PRODUTOS SET ") + n(colunas) + n(" WHERE NUMERO = :P"), {{n("P"), produto}});
    }
    void tipoSaida(int codsaida, const QString &sets)
    {
        zelva(n("UPDATE SAIDA1 SET ") + sets + n(" WHERE CODSAIDA = :C"), {{n("C"), codsaida}});
    }

    Livro()
    {
        fornecedor = zelva(n("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'LAB CRISTALIA ', 1, 1) RETURNING FORNECEDOR")).toInt();
        cirurgico = zelva(n("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO")).toInt();
        morfina = produto("MORFINA 10 MG", 1);
        diazepam = produto("DIAZEPAM 5 MG", 1);
        fenobarbital = produto("FENOBARBITAL 100 MG", 1);
        ciclofosfamida = produto("CICLOFOSFAMIDA 1 G", 1);
        marca(morfina, "CONTROLADO = 'S', TIPOMC = 'A1'");
        marca(diazepam, "CONTROLADO = 'S', TIPOMC = 'B1'");
        marca(fenobarbital, "CONTROLADO = 'S', TIPOMC = 'C1'");
        marca(amoxicilina, "ANTIBIOTICO = 'S'");
        marca(ciclofosfamida, "ANTINEOPLASICOS = 'S', ALTAVIGILANCIA = 'S'");

        entrada(morfina, {2026, 2, 10}, "50", "1");
        entrada(diazepam, {2026, 2, 10}, "30", "1");
        compraMorfina = entrada(morfina, {2026, 3, 2}, "100", "1", "1", 1, "NF123");
        zelva(n("UPDATE ENTRA1 SET CLIFOR = :F WHERE NUMERO = :E"), {{n("F"), fornecedor}, {n("E"), compraMorfina}});
        paciente1 = saida(morfina, {2026, 3, 5}, "10", 1, cps);
        paciente2 = saida(morfina, {2026, 3, 6}, "5", 1, cps);
        saida(morfina, {2026, 3, 7}, "2", 1, 0, 0, "6");
        saida(morfina, {2026, 3, 8}, "1", 1, 0, 0, "0");
        transferencia = saida(morfina, {2026, 3, 9}, "20", 1, 0, 0, "4");
        entradaTransf = entrada(morfina, {2026, 3, 9}, "20", "1", "3", 2);
        semPaciente = saida(morfina, {2026, 3, 10}, "3", 1, 0, 0, "1");
        tipoSaida(semPaciente, n("CODIGOINT = 0, CCUSTO = ") + QString::number(cirurgico));
        zelva(n("UPDATE SAIDA1 SET OBSERVACAO = 'CIRURGIA ELETIVA' WHERE CODSAIDA = :C"), {{n("C"), semPaciente}});
        devolucao = LivroMovimentos::devolucao(morfina, {2026, 3, 11}, "4");
        inventario = LivroMovimentos::devolucao(morfina, {2026, 3, 12}, "1");
        zelva(n("UPDATE DEV1 SET TIPODEV = '9' WHERE NUMERO = :N"), {{n("N"), inventario}});
        saida(morfina, {2026, 4, 1}, "7", 1, cps);

        entrada(fenobarbital, {2026, 3, 3}, "1233,5", "1");
        entrada(fenobarbital, {2026, 3, 4}, "0,5", "1");
        saida(amoxicilina, {2026, 3, 4}, "2", 1, cps);
        saida(ciclofosfamida, {2026, 3, 4}, "1", 1);
        tipoSaida(saida(ciclofosfamida, {2026, 3, 5}, "2", 1), n("CCUSTO = ") + QString::number(cirurgico));

        tabela = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        f = std::make_unique<TFiltroLivro>(*ambiente.dados, tabela.get());
        f->setSaida(&gravada);
        f->FormActivate();
        f->w_Data1 = QDate(2026, 3, 1);
        f->w_Data2 = QDate(2026, 3, 31);
    }

    TLivroControlados &livro() { return f->Relatorio(); }
    QVariant valor(int linha, const char *coluna) const
    {
        const MemoryRowSource &m = f->Relatorio().linhas();
        return m.at(linha, m.indexOf(n(coluna)));
    }
    // Product, name, document and the column of each row, as the book lists them.
    std::vector<QStringList> linhas() const
    {
        std::vector<QStringList> r;
        const MemoryRowSource &m = f->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i) {
            QString coluna = n("-");
            for (const char *c : {"ENTRADAS", "SAIDAS", "PERDAS"})
                if (!valor(i, c).isNull())
                    coluna = n(c) + u'=' + QString::number(Convert::toDouble(valor(i, c)));
            r.push_back({valor(i, "PRODUTO").toString(), valor(i, "NOME").toString(), valor(i, "DOCUMENTO").toString(),
                         coluna, QString::number(Convert::toDouble(valor(i, "SALDO")))});
        }
        return r;
    }
    QStringList produtos() const
    {
        QStringList p;
        for (const QStringList &l : linhas())
            if (!p.contains(l[0]))
                p << l[0];
        return p;
    }
};

QString s(int v) { return QString::number(v); }

} // namespace

TEST(TLivroControlados, LivroDoMesComSaldoAnteriorMovimentosETotais)
{
    Livro l;
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(l.gravada.chamadas, QStringList{n("tela")});
    TLivroControlados &rel = l.livro();
    EXPECT_EQ(rel.w_Titulo, n("Controle de Controlados"));
    EXPECT_EQ(rel.x_Estoque, n("0"));
    // ordered by control list: morfina (A1), fenobarbital (C1); diazepam has no movement
    EXPECT_EQ(l.produtos(), (QStringList{s(l.morfina), s(l.fenobarbital)}));

    const QString lt = n(", Lt: L1, Valido:31/01/30");
    const QString m = s(l.morfina);
    const std::vector<QStringList> esperadas = {
        {m, n("LAB CRISTALIA") + lt, n("NF123"), n("ENTRADAS=100"), n("150")},
        {m, n("JOSE DA SILVA, Lt: L1"), s(l.paciente1), n("SAIDAS=10"), n("140")},
        {m, n("JOSE DA SILVA, Lt: L1"), s(l.paciente2), n("SAIDAS=5"), n("135")},
        {m, QString(), QString(), n("PERDAS=2"), n("133")},
        {m, QString(), QString(), n("PERDAS=1"), n("132")},
        // the transfer's entry into stock 2 (08:00) comes before its exit (10:00)
        {m, lt, s(l.entradaTransf), n("ENTRADAS=20"), n("152")},
        {m, n("TRANSFERENCIA, Lt: L1"), s(l.transferencia), n("SAIDAS=20"), n("132")},
        {m, n("CENTRO CIRURGICO, Lt: L1"), s(l.semPaciente), n("SAIDAS=3"), n("129")},
        {m, QStringLiteral("DEVOLUÇÃO, Lt: L1"), s(l.devolucao), n("ENTRADAS=4"), n("133")},
        {m, QStringLiteral("INVENTÁRIO, Lt: L1"), s(l.inventario), n("ENTRADAS=1"), n("134")},
    };
    const std::vector<QStringList> todas = l.linhas();
    ASSERT_GE(todas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i)
        EXPECT_EQ(todas[i], esperadas[i]) << "row " << i;
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(0, "SALDOANT")), 50);
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(0, "TOTENT")), 125);
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(0, "TOTSAI")), 38);
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(0, "TOTPER")), 3);
    EXPECT_EQ(l.valor(7, "OBSERVACAO").toString(), n("CIRURGIA ELETIVA"));
    // the attendance read once, the cost-centre exit's attendance 0 once
    EXPECT_EQ(rel.consultasPaciente(), 2);

    // zebra across products: green, white, ... and on into the next product
    for (size_t i = 0; i < todas.size(); ++i)
        EXPECT_EQ(l.valor(int(i), "COR").toBool(), i % 2 == 0) << "row " << i;

    // plain cells with the decimal comma, totals with thousands separators
    EXPECT_TRUE(l.gravada.textos.contains(n("1233,5")));
    EXPECT_TRUE(l.gravada.textos.contains(n("0,5")));
    EXPECT_TRUE(l.gravada.textos.contains(n("1.234")));
    for (const char *t : {"Total Entradas", "Total Saidas:", "Total por Perdas:", "Saldo Anterior",
                          "Classificação Item:", "Controle de Controlados", "01/03/2026", "31/03/2026"})
        EXPECT_TRUE(l.gravada.textos.contains(n(t))) << t;

    // one stock: the transfer's entry into stock 2 is not this stock's
    l.f->w_TodosEstoquesClick(false);
    l.f->w_Estoque = 1;
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(rel.x_Estoque, n("1"));
    const std::vector<QStringList> estoque1 = l.linhas();
    ASSERT_EQ(estoque1.size(), 9u + 2u);
    EXPECT_EQ(estoque1[8][4], n("114"));
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(0, "TOTENT")), 105);
}

// The page header names the stock the book reads, whatever stock the user works on: every
// stock as "Todos", one stock by its number.
TEST(TLivroControlados, CabecalhoNomeiaOEstoqueEscolhido)
{
    Livro l;
    l.ambiente.dados->w_NumFarmacia = 2;
    const struct {
        bool todos;
        int estoque;
        const char *cabecalho;
    } casos[] = {{true, 1, "Todos"}, {false, 1, "1"}, {false, 2, "2"}, {true, 2, "Todos"}};
    for (const auto &c : casos) {
        l.f->w_TodosEstoquesClick(c.todos);
        l.f->w_Estoque = c.estoque;
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        const QStringList numeros = l.gravada.de("Numero");
        ASSERT_FALSE(numeros.isEmpty()) << c.cabecalho;
        for (const QString &numero : numeros)
            EXPECT_EQ(numero, n(c.cabecalho)) << c.todos << " " << c.estoque;
    }
}

TEST(TLivroControlados, SemMovimentoTiposEProduto)
{
    Livro l;
    // without movement: the previous balance, one empty row that shows it, zero totals
    l.f->CaixaClick(n("CheckBox5"), true);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.produtos(), (QStringList{s(l.morfina), s(l.diazepam), s(l.fenobarbital)}));
    const std::vector<QStringList> todas = l.linhas();
    const auto d = std::find_if(todas.begin(), todas.end(), [&](const QStringList &r) { return r[0] == s(l.diazepam); });
    ASSERT_NE(d, todas.end());
    EXPECT_EQ(*d, (QStringList{s(l.diazepam), QString(), QString(), n("-"), n("30")}));
    const int i = int(d - todas.begin());
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(i, "TOTENT")) + Convert::toDouble(l.valor(i, "TOTSAI")) + Convert::toDouble(l.valor(i, "TOTPER")), 0);
    EXPECT_EQ(std::count_if(todas.begin(), todas.end(), [&](const QStringList &r) { return r[0] == s(l.diazepam); }), 1);

    // control lists: the filter line ORs the ticked ones in their order
    l.f->CheckBox3 = false;
    l.f->Tipos[n("C1")] = true;
    l.f->Tipos[n("B1")] = true;
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.livro().Produtos.selectSql()[2],
              n("WHERE Produtos.CONTROLADO = 'S' AND ((Produtos.TIPOMC='B1') OR (Produtos.TIPOMC='C1'))"));
    EXPECT_EQ(l.produtos(), (QStringList{s(l.diazepam), s(l.fenobarbital)}));

    // one product
    l.f->CheckBox3 = true;
    l.f->CheckBox4Click(false);
    l.f->w_Codigo = s(l.fenobarbital);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.produtos(), QStringList{s(l.fenobarbital)});
    EXPECT_EQ(l.livro().Produtos.selectSql()[2],
              n("WHERE Produtos.CONTROLADO = 'S' AND Produtos.NUMERO = ") + s(l.fenobarbital));
}

TEST(TLivroControlados, EscolhasRecusadasNaoConsultam)
{
    Livro l;
    QStringList focos;
    QObject::connect(l.f.get(), &FiltroRelatorio::focoPedido, [&](const QString &c) { focos << c; });
    // a product code that is not a number never reaches the query
    l.f->CheckBox4Click(false);
    for (const char *codigo : {"7 OR 1=1", "abc", ""}) {
        l.f->w_Codigo = n(codigo);
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    }
    EXPECT_TRUE(l.gravada.chamadas.isEmpty());
    EXPECT_EQ(focos, (QStringList{n("w_Codigo"), n("w_Codigo"), n("w_Codigo")}));

    // "Todos" of the lists unticked with none ticked
    l.f->CheckBox4Click(true);
    l.f->CheckBox3 = false;
    l.ambiente.prompter.shown.clear();
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.gravada.chamadas.isEmpty());
    EXPECT_EQ(l.ambiente.prompter.texts(), QStringList{QStringLiteral("Selecione ao menos um Tipo de Produto.")});
    EXPECT_EQ(focos.last(), n("CheckBox3"));
}

TEST(TLivroControlados, RegistrosTitulosECentroDeCusto)
{
    Livro l;
    const struct {
        std::vector<const char *> caixas;
        const char *filtro;
        const char *titulo;
        QStringList produtos;
    } casos[] = {
        {{"CheckBox7"}, "WHERE Produtos.ANTIBIOTICO = 'S'", "Antibióticos", {s(l.amoxicilina)}},
        {{"CheckBox6"}, "WHERE Produtos.ALTAVIGILANCIA = 'S'", "Alta Vigilânci", {s(l.ciclofosfamida)}},
        {{"CheckBox6", "CheckBox7", "CheckBox8"}, "WHERE Produtos.ANTINEOPLASICOS = 'S'", "Antineoplásicos",
         {s(l.ciclofosfamida)}},
    };
    // a product chosen for the book plays no part in the registers
    l.f->CheckBox4Click(false);
    l.f->w_Codigo = s(l.morfina);
    for (const auto &c : casos) {
        for (const char *b : {"CheckBox6", "CheckBox7", "CheckBox8"})
            l.f->CaixaClick(n(b), false);
        for (const char *b : c.caixas)
            l.f->CaixaClick(n(b), true);
        l.f->w_Custo1 = 0;
        l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_EQ(l.livro().Produtos.selectSql()[2], n(c.filtro));
        EXPECT_EQ(l.livro().w_Titulo, n(c.titulo));
        EXPECT_EQ(l.produtos(), c.produtos) << c.titulo;
    }

    // a cost centre restricts the exits by their own line's cost centre and names the title
    EXPECT_TRUE(l.f->w_Custo1Visivel);
    l.f->w_Custo1 = l.cirurgico;
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.livro().w_Titulo, QStringLiteral("Antineoplásicos - ccusto: CENTRO CIRURGICO - Estoque:"));
    const std::vector<QStringList> linhas = l.linhas();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0][3], n("SAIDAS=2"));
    for (const QString &filtro : TLivroControlados::LinhasFiltro({2026, 3, 1}, {2026, 3, 31}, n("0"), l.cirurgico))
        EXPECT_TRUE(filtro.contains(QRegularExpression(n("AND (Entra1|Saida2|Dev1)\\.CCUSTO=") + s(l.cirurgico))))
            << filtro.toStdString();

    // unticking the register hides the cost centre, and the book is no longer restricted
    l.f->CaixaClick(n("CheckBox8"), false);
    l.f->CaixaClick(n("CheckBox7"), false);
    l.f->CaixaClick(n("CheckBox6"), false);
    EXPECT_FALSE(l.f->w_Custo1Visivel);
    l.f->CheckBox4Click(true);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.livro().CentroCusto, 0);
    EXPECT_EQ(l.produtos(), (QStringList{s(l.morfina), s(l.fenobarbital)}));
}

TEST(TLivroControlados, SufixoDeLoteEValidade)
{
    const struct {
        const char *lote;
        QDate validade;
        const char *sufixo;
    } casos[] = {{"L1", {2025, 3, 5}, ", Lt: L1, Valido:05/03/25"},
                 {"  L2 ", {}, ", Lt: L2"},
                 {"   ", {2027, 12, 31}, ", Valido:31/12/27"},
                 {"", {}, ""}};
    for (const auto &c : casos)
        EXPECT_EQ(TLivroControlados::SufixoLote(n(c.lote), c.validade), n(c.sufixo)) << c.lote;
}

TEST(TLivroControlados, FonteLongaQuebraNaColunaSemPerderLoteEValidade)
{
    Livro l;
    l.zelva(n("UPDATE CADASTRO SET NOME = 'HOSPITAL SÃO LUCAS - ALMOXARIFADO CENTRAL DE MATERIAIS' WHERE FORNECEDOR = :F"),
            {{n("F"), l.fornecedor}});
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_FALSE(l.gravada.documentos.empty());
    // Every source is shown whole, on as many lines as its column needs, none running into
    // the document number beside it.
    bool achou = false;
    for (const ReportPage &p : l.gravada.documentos.back().pages)
        for (const ReportItem &i : p.items) {
            if (i.element != n("NOME"))
                continue;
            for (const QString &linha : i.text.split(u'\n'))
                EXPECT_LE(TextMeasure::width(linha, i.font), i.rect.width() + 0.01) << linha.toStdString();
            EXPECT_GE(i.rect.height() + 0.01, i.lineHeight * i.text.count(u'\n')) << i.text.toStdString();
            if (i.text.startsWith(n("HOSPITAL SÃO LUCAS"))) {
                achou = true;
                EXPECT_EQ(QString(i.text).replace(u'\n', u' '),
                          n("HOSPITAL SÃO LUCAS - ALMOXARIFADO CENTRAL DE MATERIAIS, Lt: L1, Valido:31/01/30"));
            }
        }
    EXPECT_TRUE(achou);
}

TEST(TLivroControlados, LinhaDeSaidaSegueDataECentroDoCabecalho)
{
    LivroMovimentos l;
    const int outro = l.zelva(n("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'PEDIATRIA') RETURNING CCUSTO")).toInt();
    const int s = l.saida(l.amoxicilina, {2026, 3, 5}, "1");
    const auto linha = [&](const char *coluna) {
        return l.zelva(n("SELECT ") + n(coluna) + n(" FROM SAIDA2 WHERE CODSAIDA = :C"), {{n("C"), s}});
    };
    EXPECT_EQ(linha("DATA").toDateTime().date(), QDate(2026, 3, 5));
    EXPECT_EQ(linha("CCUSTO").toInt(), l.cc);
    l.zelva(n("UPDATE SAIDA1 SET DATA = '2026-03-20 10:00', CCUSTO = :K WHERE CODSAIDA = :C"), {{n("K"), outro}, {n("C"), s}});
    EXPECT_EQ(linha("DATA").toDateTime().date(), QDate(2026, 3, 20));
    EXPECT_EQ(linha("CCUSTO").toInt(), outro);
}

TEST(TLivroControlados, UltimoDiaInteiroELinhasIguaisDeUmDocumento)
{
    Livro l;
    // an exit late on the period's last day, and a document with two equal lines
    l.saida(l.amoxicilina, {2026, 3, 31}, "1", 1, l.cps);
    const int dupla = l.saida(l.amoxicilina, {2026, 3, 20}, "3", 1, l.cps);
    l.zelva(n("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
              "VALUES (0, :C, :P, 3, 'L1', '1')"),
            {{n("C"), dupla}, {n("P"), l.amoxicilina}});
    l.f->CaixaClick(n("CheckBox7"), true);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const std::vector<QStringList> linhas = l.linhas();
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[1], (QStringList{s(l.amoxicilina), n("JOSE DA SILVA, Lt: L1"), s(dupla), n("SAIDAS=3"), n("-5")}));
    EXPECT_EQ(linhas[2], (QStringList{s(l.amoxicilina), n("JOSE DA SILVA, Lt: L1"), s(dupla), n("SAIDAS=3"), n("-8")}));
    EXPECT_EQ(linhas[3][3], n("SAIDAS=1"));
    EXPECT_DOUBLE_EQ(Convert::toDouble(l.valor(3, "TOTSAI")), 9);
}

// Tenths in and out of a controlled product: each running balance is exactly what was counted,
// and one that comes back to nothing is nothing, not a binary remainder.
TEST(TLivroControlados, SaldoCorrenteExatoComQuantidadesDecimais)
{
    Livro l;
    const int clonazepam = l.produto("CLONAZEPAM GOTAS", 1);
    l.marca(clonazepam, "CONTROLADO = 'S', TIPOMC = 'B1'");
    l.entrada(clonazepam, {2026, 3, 2}, "0,1", "1");
    l.entrada(clonazepam, {2026, 3, 3}, "0,2", "1");
    l.saida(clonazepam, {2026, 3, 4}, "0,3");
    l.entrada(clonazepam, {2026, 3, 5}, "0,7", "1");
    l.saida(clonazepam, {2026, 3, 6}, "0,35");
    l.f->CheckBox4Click(false);
    l.f->w_Codigo = s(clonazepam);
    l.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const MemoryRowSource &m = l.livro().linhas();
    ASSERT_EQ(m.rowCount(), 5);
    const auto decimal = [&](int linha, const char *coluna) { return Convert::toDecimal(l.valor(linha, coluna)); };
    const char *saldos[] = {"0.1", "0.3", "0", "0.7", "0.35"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(decimal(i, "SALDO"), *Decimal::parse(QString::fromLatin1(saldos[i]))) << "row " << i;
    EXPECT_TRUE(decimal(2, "SALDO").isZero());
    EXPECT_EQ(decimal(0, "TOTENT"), *Decimal::parse(u"1"));
    EXPECT_EQ(decimal(0, "TOTSAI"), *Decimal::parse(u"0.65"));
    EXPECT_EQ(decimal(0, "SALDOANT") + decimal(0, "TOTENT") - decimal(0, "TOTSAI"), decimal(4, "SALDO"));
}
