#include "LivroMovimentos.h"

#include "stockreports/PlanilhaBalancoXlsx.h"
#include "stockreports/TBalancoEstoqueCC.h"

#include "core/IniFile.h"
#include "data/FieldType.h"
#include "data/Query.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QProcess>

#include <map>

namespace {

// A ledger of February 2026 over three classes (medicine, material, others), two product
// groups, an OPME product, two cost centres and two stocks, with returns; every product came
// in January at one price, so each costs that price all through February.
struct Balanco : LivroMovimentos {
    Balanco()
    {
        const auto classe = [&](const char *nome, const char *agrupamento) {
            return zelva(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, :N, :A) RETURNING CLASSE"),
                         {{QStringLiteral("N"), QString::fromLatin1(nome)}, {QStringLiteral("A"), QString::fromLatin1(agrupamento)}})
                .toInt();
        };
        medicamentos = classe("MEDICAMENTOS", "72000001");
        materiais = classe("MATERIAIS", "72000000");
        diversos = classe("DIVERSOS", "");
        const auto grupo = [&](const char *nome) {
            return zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, :N) RETURNING A_GRUPO"),
                         {{QStringLiteral("N"), QString::fromLatin1(nome)}})
                .toInt();
        };
        antibioticos = grupo("ANTIBIOTICOS");
        analgesicos = grupo("ANALGESICOS");
        protese = produto("PROTESE DE JOELHO", 0);
        sabao = produto("SABAO NEUTRO", 0);
        const auto poe = [&](int p, int tipo, int g, const char *opme) {
            zelva(QStringLiteral("UPDATE PRODUTOS SET TIPO = :T, GRUPO = :G, ORTESEPROTESE = :O WHERE NUMERO = :P"),
                  {{QStringLiteral("T"), tipo}, {QStringLiteral("G"), g ? QVariant(g) : QVariant()},
                   {QStringLiteral("O"), QString::fromLatin1(opme)}, {QStringLiteral("P"), p}});
        };
        poe(amoxicilina, medicamentos, antibioticos, "N");
        poe(buscopan, medicamentos, analgesicos, "N");
        poe(dipirona, materiais, analgesicos, "N");
        poe(protese, materiais, analgesicos, "S");
        poe(sabao, diversos, analgesicos, "N");
        cc2 = zelva(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO")).toInt();

        entrada(amoxicilina, {2026, 1, 10}, "100", "2");
        entrada(buscopan, {2026, 1, 10}, "50", "3");
        entrada(dipirona, {2026, 1, 10}, "40", "1,5");
        entrada(protese, {2026, 1, 10}, "5", "100");
        entrada(sabao, {2026, 1, 10}, "10", "4");
        entrada(amoxicilina, {2026, 1, 10}, "20", "2", "1", 2);

        saida(amoxicilina, {2026, 2, 3}, "10");
        para(cc2, saida(amoxicilina, {2026, 2, 4}, "5"));
        saida(amoxicilina, {2026, 2, 5}, "4", 2);
        saida(buscopan, {2026, 2, 6}, "2");
        para(cc2, saida(dipirona, {2026, 2, 7}, "3"));
        para(cc2, saida(protese, {2026, 2, 8}, "1"));
        saida(sabao, {2026, 2, 9}, "2");
        devolucao(amoxicilina, {2026, 2, 10}, "1");
        devolucao(buscopan, {2026, 2, 11}, "3");
    }
    void para(int custo, int codsaida)
    {
        zelva(QStringLiteral("UPDATE SAIDA1 SET CCUSTO = :C WHERE CODSAIDA = :S"),
              {{QStringLiteral("C"), custo}, {QStringLiteral("S"), codsaida}});
    }
    // The report over the ledger, as a caller sets it: February, every cost centre, the
    // classes t1..t2, a stock, the given mode.
    void prepara(TBalancoEstoqueCC &rel, int stok, const char *modo, int t1 = 0, int t2 = 99)
    {
        rel.Parametro = [this](const QString &p) { return parametros.value(p); };
        rel.TipoEmpresa = [this] { return tipoEmpresa; };
        rel.Produtos.close();
        rel.Produtos.setParam(QStringLiteral("data1"), QStringLiteral("01/02/2026"));
        rel.Produtos.setParam(QStringLiteral("data2"), QStringLiteral("28/02/2026"));
        rel.Produtos.setParam(QStringLiteral("custo1"), 0);
        rel.Produtos.setParam(QStringLiteral("custo2"), 999999);
        rel.Produtos.setParam(QStringLiteral("tipo1"), t1);
        rel.Produtos.setParam(QStringLiteral("tipo2"), t2);
        rel.Produtos.setParam(QStringLiteral("stok"), stok);
        rel.w_DataInicial = QStringLiteral("01/02/2026");
        rel.w_DataFinal = QStringLiteral("28/02/2026");
        rel.QRLabel27 = QString::fromLatin1(modo);
        rel.TipoExcel = false;
    }
    int medicamentos = 0, materiais = 0, diversos = 0;
    int antibioticos = 0, analgesicos = 0;
    int protese = 0, sabao = 0, cc2 = 0;
    QHash<QString, QString> parametros;
    QString tipoEmpresa = QStringLiteral("1");
};

struct Linha {
    double saida, devolucao, cmu, cmudev, consQtde, cmuTotal, totalCons;
};

// The rows of the last run by cost centre name and product.
std::map<std::pair<QString, int>, Linha> linhas(const TBalancoEstoqueCC &rel)
{
    std::map<std::pair<QString, int>, Linha> r;
    const MemoryRowSource &m = rel.linhas();
    const auto v = [&](int i, const char *c) { return Convert::toDecimal(m.at(i, m.indexOf(QString::fromLatin1(c)))).toDouble(); };
    for (int i = 0; i < m.rowCount(); ++i)
        r[{m.at(i, m.indexOf(QStringLiteral("A_NOME"))).toString().trimmed(), m.at(i, m.indexOf(QStringLiteral("CODIGOMM"))).toInt()}] =
            {v(i, "SAIDA"), v(i, "DEVOLUCAO"), v(i, "CMU"), v(i, "CMUDEV"), v(i, "CONSQTDE"), v(i, "CMUTOTAL"), v(i, "TOTALCONS")};
    return r;
}

QStringList textos(const ReportDocument &d)
{
    QStringList t;
    for (const ReportPage &p : d.pages)
        t << p.texts();
    return t;
}

} // namespace

TEST(TBalancoEstoqueCC, FigurasPorModoComUmaConsultaDeCustoPorProduto)
{
    Balanco l;
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva());
    l.prepara(rel, 1, "Consumo");
    rel.prepare();
    auto r = linhas(rel);
    const QString uti = QStringLiteral("UTI ADULTO"), cirurgico = QStringLiteral("CENTRO CIRURGICO");
    ASSERT_EQ(r.size(), 6u);
    // issued to two cost centres, costed once: both rows carry the same unit cost
    EXPECT_EQ(rel.Custos.consultas(), 5);
    const Linha a1 = r.at({uti, l.amoxicilina}), a2 = r.at({cirurgico, l.amoxicilina});
    EXPECT_DOUBLE_EQ(a1.cmu, 2);
    EXPECT_DOUBLE_EQ(a2.cmu, 2);
    EXPECT_DOUBLE_EQ(a1.saida, 10);
    EXPECT_DOUBLE_EQ(a1.devolucao, 1);
    EXPECT_DOUBLE_EQ(a1.consQtde, 9);
    EXPECT_DOUBLE_EQ(a1.totalCons, 18);
    EXPECT_DOUBLE_EQ(a1.cmuTotal, 2);
    EXPECT_DOUBLE_EQ(a2.cmudev, 0); // no return there: the shown return cost is 0
    // more returned than issued: negative consumption, no unit cost of it
    const Linha b = r.at({uti, l.buscopan});
    EXPECT_DOUBLE_EQ(b.consQtde, -1);
    EXPECT_DOUBLE_EQ(b.cmuTotal, 0);
    EXPECT_DOUBLE_EQ(b.totalCons, 2 * 3 - 3 * 3);

    // the balance at the end of February, in stock 1 and in every stock
    l.prepara(rel, 1, "Saldo");
    rel.prepare();
    r = linhas(rel);
    EXPECT_DOUBLE_EQ(r.at({uti, l.amoxicilina}).consQtde, 100 - 10 - 5 + 1);
    EXPECT_DOUBLE_EQ(r.at({uti, l.amoxicilina}).totalCons, 86 * 2);
    EXPECT_DOUBLE_EQ(r.at({cirurgico, l.protese}).consQtde, 4);
    EXPECT_DOUBLE_EQ(r.at({cirurgico, l.protese}).cmuTotal, 100);
    l.prepara(rel, 0, "Saldo");
    rel.prepare();
    r = linhas(rel);
    EXPECT_DOUBLE_EQ(r.at({uti, l.amoxicilina}).saida, 10 + 4);
    EXPECT_DOUBLE_EQ(r.at({uti, l.amoxicilina}).consQtde, 120 - 19 + 1);
    EXPECT_EQ(rel.FraseEstoque(), QStringLiteral(" Relatório se Refere ao movimentação de Todos os estoques da empresa"));
    l.prepara(rel, 2, "Consumo");
    rel.QRLabel2 = QStringLiteral("Posição em fevereiro.");
    rel.prepare();
    EXPECT_EQ(rel.FraseEstoque(), QStringLiteral("Posição em fevereiro. Relatório se Refere ao movimentação do Estoque nº 2"));

    // the last purchase price times the inflation factor, with the whole last day
    l.entrada(l.sabao, {2026, 2, 28}, "1", "5");
    l.prepara(rel, 1, "Consumo");
    rel.PrecoUltimaCompra = true;
    rel.Inflacao = 1.5;
    rel.prepare();
    EXPECT_DOUBLE_EQ(linhas(rel).at({uti, l.sabao}).cmu, 7.5);
    EXPECT_DOUBLE_EQ(linhas(rel).at({uti, l.amoxicilina}).cmu, 3);
}

TEST(TBalancoEstoqueCC, BandasResumoPorGrupoCategoriasENegativos)
{
    Balanco l;
    l.parametros.insert(QStringLiteral("ExibirProdNegativoBCC"), QStringLiteral("S"));
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva());
    l.prepara(rel, 1, "Consumo");
    const QStringList t = textos(rel.prepare());
    // a footer only for more than one: the medicines of "UTI ADULTO" come in two groups of one
    // product each (a class footer, no group footer); the surgical centre's materials in one
    // group of two (a group footer, no class footer)
    EXPECT_EQ(t.count(QStringLiteral("Total do C. Custo:")), 2);
    EXPECT_EQ(t.count(QStringLiteral("Total da Classe:")), 1) << t.join(u'|').toStdString();
    EXPECT_EQ(t.count(QStringLiteral("Total do Grupo:")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("Classe:")));

    // one class in the range: no class header or footer
    l.prepara(rel, 1, "Consumo", l.medicamentos, l.medicamentos);
    const QStringList so = textos(rel.prepare());
    EXPECT_FALSE(so.contains(QStringLiteral("Classe:")));
    EXPECT_EQ(so.count(QStringLiteral("Total da Classe:")), 0);

    // categories: medicines (18 + 10 - 3 issued and returned), material, OPME, others
    l.prepara(rel, 1, "Consumo");
    rel.prepare();
    EXPECT_EQ(rel.x_TotalMedicamento, Decimal(9 * 2 + 5 * 2 + (2 * 3 - 3 * 3)));
    EXPECT_EQ(rel.x_TotalMaterial, Decimal::parse(u"4.5").value());
    EXPECT_EQ(rel.x_TotalOrteseProtese, Decimal(100));
    EXPECT_EQ(rel.x_Outros, Decimal(2 * 4));
    // by group, in order of first appearance; a group totalling zero is left out
    ASSERT_GE(rel.QRMemo1.size(), 3);
    EXPECT_TRUE(rel.QRMemo1[2].startsWith(QStringLiteral("ANALGESICOS"))) << rel.QRMemo1.join(u'\n').toStdString();
    EXPECT_EQ(rel.QRMemo1.size(), 4);
    l.zelva(QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = 3 WHERE CODIGOMM = :P"), {{QStringLiteral("P"), l.buscopan}});
    l.zelva(QStringLiteral("UPDATE PRODUTOS SET GRUPO = NULL WHERE NUMERO = :P"), {{QStringLiteral("P"), l.buscopan}});
    l.prepara(rel, 1, "Consumo");
    rel.prepare();
    for (const QString &m : rel.QRMemo1)
        EXPECT_FALSE(m.startsWith(QStringLiteral("       "))) << m.toStdString();

    // the negative list: returns over exits, then an empty line
    l.zelva(QStringLiteral("UPDATE SAIDA2 SET QUANTIDADE = 2 WHERE CODIGOMM = :P"), {{QStringLiteral("P"), l.buscopan}});
    l.prepara(rel, 1, "Consumo");
    rel.prepare();
    ASSERT_EQ(rel.QRMemoStatus.size(), 2);
    EXPECT_TRUE(rel.QRMemoStatus[0].startsWith(QStringLiteral("CódProd=%1").arg(l.buscopan)));
    EXPECT_TRUE(rel.QRMemoStatus[0].endsWith(QStringLiteral(" QtdSaida = 2 QtdDev. = 3 QtdConsumo=-1")))
        << rel.QRMemoStatus[0].toStdString();
    EXPECT_EQ(rel.QRMemoStatus[1], QString());

    // a company of type 3 keeps "OPME:" without its value, and the others
    const qsizetype opme = textos(rel.prepare()).count(QStringLiteral("100,00"));
    l.tipoEmpresa = QStringLiteral("3");
    const QStringList t3 = textos(rel.prepare());
    EXPECT_FALSE(t3.contains(QStringLiteral("Total de Medicamento:")));
    EXPECT_FALSE(t3.contains(QStringLiteral("Total de Material:")));
    EXPECT_TRUE(t3.contains(QStringLiteral("OPME:")));
    EXPECT_EQ(t3.count(QStringLiteral("100,00")), opme - 1);
    EXPECT_TRUE(t3.contains(QStringLiteral("Outros:")));
}

// Cents that a binary sum leaves over: the dressings' group nets to exactly nothing (0,10 and
// 0,20 issued, 0,30 more returned than issued), so the summary by group leaves it out and the
// others' total is the soap's alone.
TEST(TBalancoEstoqueCC, GrupoQueSomaZeroExatoFicaForaDoResumo)
{
    Balanco l;
    const int curativos =
        l.zelva(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'CURATIVOS') RETURNING A_GRUPO")).toInt();
    const struct {
        const char *nome, *preco, *saida, *devolucao;
    } itens[] = {{"CURATIVO A", "0,1", "1", nullptr}, {"CURATIVO B", "0,2", "1", nullptr}, {"CURATIVO C", "0,3", "1", "2"}};
    for (const auto &i : itens) {
        const int p = l.produto(i.nome, l.diversos);
        l.zelva(QStringLiteral("UPDATE PRODUTOS SET TIPO = :T, GRUPO = :G WHERE NUMERO = :P"),
                {{QStringLiteral("T"), l.diversos}, {QStringLiteral("G"), curativos}, {QStringLiteral("P"), p}});
        l.entrada(p, {2026, 1, 10}, "10", i.preco);
        l.saida(p, {2026, 2, 12}, i.saida);
        if (i.devolucao)
            l.devolucao(p, {2026, 2, 13}, i.devolucao);
    }
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva());
    l.prepara(rel, 1, "Consumo", l.diversos, l.diversos);
    rel.prepare();
    ASSERT_EQ(rel.linhas().rowCount(), 4);
    for (const QString &m : rel.QRMemo1)
        EXPECT_FALSE(m.startsWith(QStringLiteral("CURATIVOS"))) << rel.QRMemo1.join(u'\n').toStdString();
    EXPECT_EQ(rel.QRMemo1.size(), 3);
    EXPECT_EQ(rel.x_Outros, Decimal(2 * 4));
}

namespace {

// The sheet's cells as text, by "A1" reference, with a mark of the numbers.
std::map<QString, QString> celulas(const QString &arquivo, QStringList &numeros)
{
    // unzip in a process of its own: a zip library in this one would take the place of the
    // zip functions the workbook writer carries
    const auto extrai = [&](const char *membro) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, QString::fromLatin1(membro)});
        p.waitForFinished();
        return p.readAllStandardOutput();
    };
    QStringList compartilhados;
    QXmlStreamReader s(extrai("xl/sharedStrings.xml"));
    while (!s.atEnd())
        if (s.readNext() == QXmlStreamReader::StartElement && s.name() == u"t")
            compartilhados << s.readElementText();
    std::map<QString, QString> r;
    QXmlStreamReader x(extrai("xl/worksheets/sheet1.xml"));
    QString ref, tipo;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            tipo = x.attributes().value(QStringLiteral("t")).toString();
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            if (tipo == u"s")
                r[ref] = compartilhados.value(v.toInt());
            else {
                r[ref] = v;
                numeros << ref;
            }
        }
    }
    return r;
}

} // namespace

TEST(TBalancoEstoqueCC, PlanilhaPorCentroDeCusto)
{
    Balanco l;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("balanco.xlsx"));
    QString aberto;
    PlanilhaBalancoXlsx::Abre = [&](const QString &a) { return aberto = a, true; };
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva());
    rel.NovaPlanilha = [&] { return std::make_unique<PlanilhaBalancoXlsx>(arquivo); };
    l.prepara(rel, 1, "Consumo");
    rel.TipoExcel = true;
    rel.prepare();
    PlanilhaBalancoXlsx::Abre = {};
    EXPECT_EQ(aberto, arquivo);
    EXPECT_TRUE(rel.ErroPlanilha.isEmpty()) << rel.ErroPlanilha.toStdString();

    QStringList numeros;
    const auto c = celulas(arquivo, numeros);
    EXPECT_EQ(c.at(QStringLiteral("A1")), QStringLiteral("**** Balanço Centro de Custo Resumido ****"));
    EXPECT_EQ(c.at(QStringLiteral("A2")), QStringLiteral("Data:01/02/2026 até 28/02/2026"));
    EXPECT_EQ(c.at(QStringLiteral("G4")), QStringLiteral("Outros"));
    // cost centres from row 5, by name: "CENTRO CIRURGICO" first
    // the cost centre's code is a code: a text, the figures beside it numbers
    EXPECT_EQ(c.at(QStringLiteral("A5")), QString::number(l.cc2));
    EXPECT_FALSE(numeros.contains(QStringLiteral("A5")));
    EXPECT_FALSE(numeros.contains(QStringLiteral("A6")));
    EXPECT_EQ(c.at(QStringLiteral("B5")), QStringLiteral("CENTRO CIRURGICO"));
    EXPECT_EQ(c.at(QStringLiteral("C5")), QStringLiteral("114.5"));
    EXPECT_EQ(c.at(QStringLiteral("D5")), QStringLiteral("10"));
    EXPECT_EQ(c.at(QStringLiteral("E5")), QStringLiteral("4.5"));
    EXPECT_EQ(c.at(QStringLiteral("F5")), QStringLiteral("100"));
    EXPECT_TRUE(numeros.contains(QStringLiteral("C5")));
    EXPECT_EQ(c.at(QStringLiteral("B6")), QStringLiteral("UTI ADULTO"));
    EXPECT_EQ(c.at(QStringLiteral("C6")), QStringLiteral("23"));
    EXPECT_EQ(c.at(QStringLiteral("G6")), QStringLiteral("8"));
    EXPECT_EQ(c.count(QStringLiteral("A7")), 0u);

    // a sheet that cannot be written is told; the report still comes out
    rel.NovaPlanilha = [&] { return std::make_unique<PlanilhaBalancoXlsx>(dir.filePath(QStringLiteral("falta/b.xlsx"))); };
    const ReportDocument d = rel.prepare();
    EXPECT_FALSE(rel.ErroPlanilha.isEmpty());
    EXPECT_FALSE(d.pages.empty());
}

TEST(TBalancoEstoqueCC, ExportaTextoComEsemAChave)
{
    Balanco l;
    QTemporaryDir dir;
    IniFile usuario(dir.filePath(QStringLiteral("user.ini")));
    const QString txt = dir.filePath(QStringLiteral("relatorio.txt"));
    usuario.writeString(QStringLiteral("main"), QStringLiteral("arquivotxt"), txt);
    TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva());
    rel.Texto = ExportaRelatorioTxt(&usuario);
    l.prepara(rel, 1, "Consumo", l.diversos, l.diversos);

    usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("0"));
    rel.prepare();
    EXPECT_TRUE(rel.Texto.Grava());
    EXPECT_FALSE(QFile::exists(txt));
    EXPECT_EQ(rel.Texto.linhas(), (QStringList{QStringLiteral("Comp;Centro de Custo;Cód. Item;Descrição;Classe;Sub-Classe;Quantidade;Valor Total"),
                                               QStringLiteral("022026;UTI ADULTO;%1;SABAO NEUTRO;ANALGESICOS;;2;8,00").arg(l.sabao)}));

    usuario.writeString(QStringLiteral("main"), QStringLiteral("exportatxt"), QStringLiteral("1"));
    rel.prepare();
    ASSERT_TRUE(rel.Texto.Grava());
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray esperado =
        QByteArray("Centro de Custo\xAC" "Classe\xAC" "Grupo\xAC" "C\xF3" "digo\xAC" "Produto\xAC" "Medida\xAC"
                   "QuantSaida\xAC" "CustoUniSaida\xAC" "TotalSaida\xAC" "QuantDevolucao\xAC" "CustoDevolucao\xAC"
                   "TotalDevolucao\xAC" "QuantTotal\xAC" "CustoTotal\xAC" "Total\r\n")
        + QStringLiteral("UTI ADULTO¬DIVERSOS¬ANALGESICOS ¬%1¬SABAO NEUTRO¬¬2¬4¬8¬0¬0¬0¬2¬4¬8\r\n").arg(l.sabao).toLatin1();
    EXPECT_EQ(f.readAll(), esperado);
    f.close();

    // a period without movement: the empty report, and the file of the last run stays
    QFile::remove(txt);
    rel.Produtos.close();
    rel.Produtos.setParam(QStringLiteral("data1"), QStringLiteral("01/05/2026"));
    rel.Produtos.setParam(QStringLiteral("data2"), QStringLiteral("31/05/2026"));
    rel.prepare();
    EXPECT_EQ(rel.linhas().rowCount(), 0);
    EXPECT_TRUE(rel.Texto.Grava());
    EXPECT_FALSE(QFile::exists(txt));
}

TEST(TBalancoEstoqueCC, RoundToMeiosParaOPar)
{
    const struct {
        const char *valor;
        int casas;
        const char *esperado;
    } casos[] = {
        {"0.125", 2, "0.12"},    // a tie goes to the even neighbour
        {"0.375", 2, "0.38"},
        {"-0.125", 2, "-0.12"},
        {"2.675", 2, "2.68"},    // the value as written: a tie, whatever a double would hold
        {"2.6749", 2, "2.67"},
        {"1.0625", 3, "1.062"},
        {"3.14159", 3, "3.142"},
        {"12.5", 0, "12"},
        {"13.5", 0, "14"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RoundTo(Decimal::parse(QString::fromLatin1(c.valor), Decimal::MaxScale).value(), c.casas).toString(),
                  QString::fromLatin1(c.esperado))
            << c.valor << " " << c.casas;
}
