#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

#include "report/DatasetRowSource.h"
#include "reportkit/FiltroRelatorio.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "report/MemoryRowSource.h"
#include "reportkit/MobiliaRelatorio.h"
#include "report/Report.h"
#include "report/ReportColor.h"

#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "support/SaidaGravada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The program's start-up over the demo databases, with the filter-table modules, this copy
// working for stock 1 and the administrator logged in.
struct Ambiente {
    AmbienteDados a{TestDatabases::Content::Demo};
    std::unique_ptr<TTabFiltroZelva> zelva;
    std::unique_ptr<TTabFiltroFin> fin;

    Ambiente()
    {
        a.cria();
        a.dados->w_NumFarmacia = 1;
        zelva = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        fin = std::make_unique<TTabFiltroFin>(*a.sgbd);
        a.ctx.tabFiltroZelva = zelva.get();
        a.ctx.tabFiltroFin = fin.get();
        Dataset &vendedor = a.dados->Vendedor();
        vendedor.setParam(QStringLiteral("CODIGO"), 1);
        vendedor.open();
    }

    QVariant valor(const QString &sql)
    {
        Query q(a.sgbd->TransZelva());
        q.setSql(sql);
        return q.singleValue();
    }
};

using SaidaGravada = SaidaRelatorioGravada;

// The scripted prompter, also keeping what the save dialog was asked.
struct Prompter2 : ScriptedPrompter {
    QStringList pedidos;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggested) override
    {
        pedidos << filter + u' ' + suggested;
        return ScriptedPrompter::saveFileName(caption, filter, suggested);
    }
};

// A dialog with one small report of its own: counts its preparations.
class FiltroDeTeste : public FiltroRelatorio {
public:
    using FiltroRelatorio::FiltroRelatorio;

    MemoryRowSource linhas{{QStringLiteral("A_NOME")}};
    Report relatorio;
    int preparos = 0;
    OpcoesSaida opcoes{QStringLiteral("Relação de Teste"), nullptr};

    void declara()
    {
        linhas.addRow({QStringLiteral("DIPIRONA 500 MG")});
        relatorio.detail(&linhas, 5).band().field(QStringLiteral("A_NOME"), {0, 0, 80, 4});
        relatorio.beforePrint = [this](Report &) { ++preparos; };
    }
    Report *PreparaRelatorio(int, OpcoesSaida &o) override
    {
        if (!ValidaProduto())
            return nullptr;
        o = opcoes;
        return &relatorio;
    }
};

TEST(FiltroRelatorio, PresetsDoIntervaloPelaBase)
{
    Ambiente amb;
    FiltroRelatorio filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    QDate hoje;
    filtro.Hoje = [&hoje] { return hoje; };
    int alterado = 0;
    QObject::connect(&filtro, &FiltroRelatorio::alterado, [&alterado] { ++alterado; });

    hoje = QDate(2024, 1, 15);
    filtro.DatasIniciais();
    EXPECT_EQ(filtro.w_Data1, QDate(2024, 1, 1));
    EXPECT_EQ(filtro.w_Data2, QDate(2024, 2, 14));
    ASSERT_EQ(filtro.w_IntervaloItens, (QStringList{"Hoje", "Ontem", "Ultimos 7 dias", "Mês atual", "Ultimo Mês", "Ultimos 30 dias"}));

    const struct {
        QDate hoje;
        int item;
        QDate de, ate;
    } casos[] = {
        {{2024, 1, 15}, 0, {2024, 1, 15}, {2024, 1, 15}},
        {{2024, 1, 1}, 1, {2023, 12, 31}, {2023, 12, 31}},
        {{2024, 1, 3}, 2, {2023, 12, 27}, {2024, 1, 3}},
        {{2024, 1, 15}, 3, {2024, 1, 1}, {2024, 1, 15}},
        {{2024, 1, 15}, 4, {2023, 12, 1}, {2023, 12, 31}},
        {{2024, 3, 10}, 4, {2024, 2, 1}, {2024, 2, 29}},
        {{2023, 3, 10}, 4, {2023, 2, 1}, {2023, 2, 28}},
        {{2024, 3, 1}, 1, {2024, 2, 29}, {2024, 2, 29}},
        {{2024, 3, 1}, 5, {2024, 1, 31}, {2024, 3, 1}},
        {{2024, 2, 29}, 3, {2024, 2, 1}, {2024, 2, 29}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.hoje.toString(Qt::ISODate).toStdString() << " item " << c.item);
        hoje = c.hoje;
        filtro.w_Data1 = filtro.w_Data2 = QDate(2000, 1, 1);
        filtro.w_IntervaloChange(c.item);
        EXPECT_EQ(filtro.w_Intervalo, c.item);
        EXPECT_EQ(filtro.w_Data1, c.de);
        EXPECT_EQ(filtro.w_Data2, c.ate);
    }
    EXPECT_EQ(alterado, int(std::size(casos)));
}

TEST(FiltroRelatorio, FaixasTodosDaPrimeiraAUltimaChaveERestauradasNaAtivacao)
{
    Ambiente amb;
    FiltroRelatorio filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    using T = FaixaFiltro::Tipo;
    const struct {
        T tipo;
        QString tabela, chave;
        bool zelva;
    } faixas[] = {
        {T::Custos, "CCUSTO", "CCUSTO", true},
        {T::Classe, "CLASSES", "CLASSE", true},
        {T::Grupo, "GRUPO1", "A_GRUPO", true},
        {T::SubGrupo, "GRUPO2", "A_GRUPO", true},
        {T::CliFor, "CADASTRO", "FORNECEDOR", true},
        {T::Depto, "DEPARTAMENTO", "DEPTO", false},
    };
    for (const auto &f : faixas)
        filtro.adicionaFaixa(f.tipo);
    filtro.FormActivate();
    for (const auto &f : faixas) {
        SCOPED_TRACE(f.tabela.toStdString());
        Transaction &tr = f.zelva ? amb.a.sgbd->TransZelva() : *amb.a.sgbd->TransFinanceiro();
        Query q(tr);
        q.setSql(QStringLiteral("SELECT MIN(%1), MAX(%1), COUNT(*) FROM %2").arg(f.chave, f.tabela));
        ASSERT_DB(q.open());
        const int primeira = q.value(0).toInt(), ultima = q.value(1).toInt();
        ASSERT_GT(q.value(2).toInt(), 2) << "the demo has rows in " << f.tabela.toStdString();
        FaixaFiltro &faixa = *filtro.faixa(f.tipo);
        EXPECT_TRUE(faixa.Todos);
        EXPECT_FALSE(faixa.habilitada());
        EXPECT_EQ(int(faixa.itens().size()), q.value(2).toInt());
        EXPECT_EQ(faixa.chave1.toInt(), primeira);
        EXPECT_EQ(faixa.chave2.toInt(), ultima);
        EXPECT_EQ(faixa.codigo1, QString::number(primeira));
        EXPECT_EQ(faixa.codigo2, QString::number(ultima));
        EXPECT_EQ(faixa.indice1(), 0);
        EXPECT_EQ(faixa.indice2(), int(faixa.itens().size()) - 1);
        EXPECT_EQ(faixa.inteiro1(), primeira);
        EXPECT_EQ(faixa.inteiro2(), ultima);
    }

    // Classes: unchecking "Todos" presets too; a narrower range holds until the next activation,
    // which sets it back to the whole table while "Todos" stays unchecked.
    FaixaFiltro &classe = *filtro.faixa(T::Classe);
    classe.SaiCodigo1(QStringLiteral("4"));
    classe.TodosClick(false);
    EXPECT_EQ(classe.codigo1, QStringLiteral("1"));
    EXPECT_TRUE(classe.habilitada());
    classe.SaiCodigo1(QStringLiteral("2"));
    classe.EscolheItem2(2);
    EXPECT_EQ(classe.codigo2, QStringLiteral("3"));
    EXPECT_EQ(classe.inteiro1(), 2);
    EXPECT_EQ(classe.inteiro2(), 3);
    filtro.FormActivate();
    EXPECT_FALSE(classe.Todos);
    EXPECT_EQ(classe.inteiro1(), 1);
    EXPECT_EQ(classe.inteiro2(), 5);

    // Groups: unchecking keeps the keys as they are; checking presets them.
    FaixaFiltro &grupo = *filtro.faixa(T::Grupo);
    grupo.SaiCodigo1(QStringLiteral("3"));
    grupo.SaiCodigo2(QStringLiteral("7"));
    grupo.TodosClick(false);
    EXPECT_EQ(grupo.inteiro1(), 3);
    EXPECT_EQ(grupo.inteiro2(), 7);
    grupo.TodosClick(true);
    EXPECT_EQ(grupo.codigo1, QStringLiteral("1"));
    grupo.TodosClick(false);
    EXPECT_EQ(grupo.codigo1, QStringLiteral("1"));

    // A code the table lacks is held without a selection; text that is no number never reaches
    // a statement.
    classe.SaiCodigo2(QStringLiteral("99"));
    EXPECT_EQ(classe.indice2(), -1);
    EXPECT_EQ(classe.inteiro2(), 99);
    classe.SaiCodigo1(QStringLiteral("1 or 1=1"));
    EXPECT_EQ(classe.indice1(), -1);
    try {
        classe.inteiro1();
        ADD_FAILURE() << "a text that is no number was accepted";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1 or 1=1' não é um valor inteiro válido"));
    }
    classe.SaiCodigo1(QString());
    EXPECT_THROW(classe.inteiro1(), DataError);
    // With "Todos" the report gets the whole table whatever the combos hold.
    classe.Todos = true;
    EXPECT_EQ(classe.inteiro1(), 1);
    EXPECT_EQ(classe.inteiro2(), 5);
}

TEST(FiltroRelatorio, ProdutoEEstoque)
{
    Ambiente amb;
    ASSERT_DB(amb.a.dbs.zelva().executeImmediate(
        "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO) VALUES (7, 'ESTOQUE DESATIVADO', 'N')"));
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.GrupoVisivel = true;
    filtro.GrupoUnidadeEstoqueVisivel = true;
    filtro.FormActivate();

    // Stocks: the active ones; this copy's stock preset; the stock handed on by the rules.
    QStringList estoques;
    for (const ItemLookup &i : filtro.itensEstoque())
        estoques << i.chave.toString() + u' ' + i.nome;
    EXPECT_EQ(estoques, (QStringList{"1 ALMOXARIFADO CENTRAL", "2 FARMÁCIA CENTRAL", "3 FARMÁCIA SATÉLITE UTI"}));
    EXPECT_EQ(filtro.w_Estoque.toInt(), 1);
    EXPECT_EQ(filtro.indiceEstoque(), 0);
    filtro.w_EstoqueClick(2);
    EXPECT_EQ(filtro.EstoqueEscolhido(), 3);
    filtro.w_TodosEstoques = true;
    EXPECT_EQ(filtro.EstoqueEscolhido(), 0);
    filtro.w_TodosEstoques = false;
    filtro.GrupoUnidadeEstoqueVisivel = false;
    amb.a.dados->w_NumFarmacia = 2;
    EXPECT_EQ(filtro.EstoqueEscolhido(), 2);

    // Product: a typed code restricts the shared product dataset to that product.
    Dataset &produtos = amb.a.dados->Produtos();
    const int quantos = int(filtro.itensProduto().size());
    EXPECT_EQ(quantos, amb.valor("SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO > 0").toInt());
    filtro.CheckBox4Click(false);
    EXPECT_TRUE(filtro.produtoHabilitado());
    filtro.w_CodigoExit(QStringLiteral("12"));
    EXPECT_EQ(produtos.selectSql().at(1), QStringLiteral("where numero = :NUMERO"));
    EXPECT_EQ(produtos.paramByName(QStringLiteral("NUMERO")).value().toInt(), 12);
    ASSERT_EQ(filtro.itensProduto().size(), 1u);
    EXPECT_EQ(filtro.itensProduto()[0].nome,
              amb.valor("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = 12").toString());
    EXPECT_EQ(filtro.w_CodInicial.toInt(), 12);
    EXPECT_EQ(filtro.indiceProduto(), 0);
    // A code that is no number is refused before the dataset is touched.
    EXPECT_THROW(filtro.w_CodigoExit(QStringLiteral("12 or 1=1")), DataError);
    EXPECT_EQ(produtos.paramByName(QStringLiteral("NUMERO")).value().toInt(), 12);
    EXPECT_TRUE(produtos.active());
    EXPECT_EQ(filtro.w_CodInicial.toInt(), 12);

    // "Todos" unchecked without a code: the dialog's message, the focus on the code, no output.
    SaidaGravada saida;
    filtro.setSaida(&saida);
    filtro.declara();
    QStringList foco;
    QObject::connect(&filtro, &FiltroRelatorio::focoPedido, [&foco](const QString &c) { foco << c; });
    filtro.w_Codigo = QStringLiteral("  ");
    filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(amb.a.prompter.texts(), QStringList{"Favor selecionar um produto"});
    EXPECT_EQ(foco, QStringList{"w_Codigo"});
    EXPECT_TRUE(saida.chamadas.isEmpty());
    EXPECT_EQ(filtro.preparos, 0);
    filtro.w_CodInicialClick(0);
    EXPECT_EQ(filtro.w_Codigo, QStringLiteral("12"));
    filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(saida.chamadas, QStringList{"tela"});
}

TEST(FiltroRelatorio, SaidaPeloTagDoBotao)
{
    Ambiente amb;
    Prompter2 prompter;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    SaidaGravada saida;
    filtro.setSaida(&saida);

    const struct {
        int tag;
        QStringList chamadas;
    } casos[] = {
        {FiltroRelatorio::TagTela, {"tela"}},
        {FiltroRelatorio::TagImpressora, {"impressora"}},
        {FiltroRelatorio::TagPDF, {"pdf teste.PDF"}},
        {FiltroRelatorio::TagExcel, {"planilha", "tela"}},
        {5, {"impressora"}},
    };
    int preparos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tag);
        saida.chamadas.clear();
        prompter.files = {QStringLiteral("/tmp/teste.PDF")};
        filtro.BotaoSaidaClick(c.tag);
        EXPECT_EQ(saida.chamadas, c.chamadas);
        EXPECT_EQ(saida.textos, QStringList{"DIPIRONA 500 MG"});
        // One layout serves every output of a click.
        EXPECT_EQ(filtro.preparos, ++preparos);
    }
    EXPECT_EQ(prompter.pedidos, QStringList{"Arquivo PDF|*.PDF Relação de Teste"});
    EXPECT_TRUE(prompter.texts().isEmpty());

    // Cancelling the save dialog outputs nothing: the report is not even laid out.
    saida.chamadas.clear();
    prompter.files.clear();
    filtro.BotaoSaidaClick(FiltroRelatorio::TagPDF);
    EXPECT_TRUE(saida.chamadas.isEmpty());
    EXPECT_EQ(filtro.preparos, preparos);
    EXPECT_TRUE(prompter.texts().isEmpty());
}

TEST(FiltroRelatorio, FalhaDeArquivoOuImpressaoApareceENuncaComoSucesso)
{
    Ambiente amb;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    ScriptedPrompter &prompter = amb.a.prompter;

    // The program's own output writing into a folder that does not exist.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("nao-existe/relatorio.pdf"));
    SaidaRelatorioQt real(nullptr);
    filtro.setSaida(&real);
    prompter.files = {arquivo};
    EXPECT_FALSE(filtro.Saida(filtro.relatorio, FiltroRelatorio::TagPDF));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.shown[0].text.contains(QStringLiteral("relatorio.pdf"))) << prompter.shown[0].text.toStdString();

    // Whatever output fails, the user is told and the call says so.
    SaidaGravada saida;
    saida.falha = ExportResult::failure(QStringLiteral("A impressora está desligada."));
    filtro.setSaida(&saida);
    for (int tag : {FiltroRelatorio::TagImpressora, FiltroRelatorio::TagPDF, FiltroRelatorio::TagExcel}) {
        SCOPED_TRACE(tag);
        prompter.shown.clear();
        prompter.files = {dir.filePath(QStringLiteral("r.pdf"))};
        EXPECT_FALSE(filtro.Saida(filtro.relatorio, tag));
        EXPECT_EQ(prompter.texts(), QStringList{"A impressora está desligada."});
    }
}

// ---------------------------------------------------------------- the dialog window

TEST(FiltroRelatorioDialog, ControlesLigadosALogica)
{
    Ambiente amb;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    filtro.Caption = QStringLiteral("Listagem de Teste");
    filtro.adicionaFaixa(FaixaFiltro::Tipo::Classe);
    filtro.adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    filtro.GrupoVisivel = true;
    SaidaGravada saida;
    filtro.setSaida(&saida);
    FiltroRelatorioDialog janela(filtro, nullptr);
    QPushButton *tela = janela.adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), 0);
    janela.adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), 2);
    janela.show();
    // Becoming the active window runs the activation.
    QApplication::setActiveWindow(&janela);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Listagem de Teste"));

    auto *edClasse1 = janela.findChild<QLineEdit *>(QStringLiteral("edClasse1"));
    auto *w_Classe2 = janela.findChild<QComboBox *>(QStringLiteral("w_Classe2"));
    auto *checkBox1 = janela.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    ASSERT_TRUE(edClasse1 && w_Classe2 && checkBox1);
    EXPECT_EQ(edClasse1->text(), QStringLiteral("1"));
    EXPECT_EQ(w_Classe2->count(), 5);
    EXPECT_EQ(w_Classe2->currentIndex(), 4);
    EXPECT_FALSE(edClasse1->isEnabled());
    checkBox1->click();
    EXPECT_FALSE(filtro.faixa(FaixaFiltro::Tipo::Classe)->Todos);
    EXPECT_TRUE(edClasse1->isEnabled());

    // Leaving a code edit with Enter: the key is taken and the focus moves on.
    edClasse1->setFocus();
    edClasse1->setText(QStringLiteral("2"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edClasse1, &enter);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), edClasse1);
    EXPECT_EQ(filtro.faixa(FaixaFiltro::Tipo::Classe)->inteiro1(), 2);
    EXPECT_EQ(janela.findChild<QComboBox *>(QStringLiteral("w_Classe1"))->currentIndex(), 1);

    // F1 in the product code asks the product lookup.
    FiltroRelatorioDialog::setConsultaProduto([](QWidget *) { return std::optional<int>(42); });
    auto *w_Codigo = janela.findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
    janela.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->click();
    ASSERT_TRUE(w_Codigo->isEnabled());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(w_Codigo, &f1);
    FiltroRelatorioDialog::setConsultaProduto({});
    EXPECT_EQ(w_Codigo->text(), QStringLiteral("42"));

    // The buttons output by their Tag; the dialog stays open.
    tela->click();
    EXPECT_EQ(saida.chamadas, QStringList{"tela"});
    EXPECT_TRUE(janela.isVisible());

    // A query the database rejects reaches the user through the program's error handler and
    // outputs nothing.
    filtro.relatorio.beforePrint = [&amb](Report &) {
        Query q(amb.a.sgbd->TransZelva());
        q.setSql(QStringLiteral("SELECT NUMERO FROM TABELA_QUE_NAO_EXISTE"));
        q.open();
    };
    amb.a.prompter.shown.clear();
    tela->click();
    EXPECT_EQ(saida.chamadas, QStringList{"tela"});
    EXPECT_EQ(amb.a.prompter.shown.size(), 1u);
    EXPECT_TRUE(janela.isVisible());
}

// Closing the dialog while a code is being typed: the edit loses the focus while the dialog
// is being torn down, and nothing of the dialog may handle it any more (the sanitizer build
// reports a handler run on the destroyed dialog).
TEST(FiltroRelatorioDialog, FechadaComCodigoEmEdicaoNaoTrataMaisNada)
{
    Ambiente amb;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    filtro.adicionaFaixa(FaixaFiltro::Tipo::Classe);
    filtro.GrupoVisivel = true;
    SaidaGravada saida;
    filtro.setSaida(&saida);
    const FaixaFiltro &classe = *filtro.faixa(FaixaFiltro::Tipo::Classe);

    for (const char *nome : {"edClasse1", "edClasse2", "w_Codigo"}) {
        auto *janela = new FiltroRelatorioDialog(filtro, nullptr);
        janela->show();
        QApplication::setActiveWindow(janela);
        filtro.faixa(FaixaFiltro::Tipo::Classe)->TodosClick(false);
        filtro.CheckBox4Click(false);
        janela->atualiza();
        auto *edit = janela->findChild<QLineEdit *>(QLatin1String(nome));
        ASSERT_TRUE(edit && edit->isEnabled()) << nome;
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit) << nome;
        const QString antes1 = classe.codigo1, antes2 = classe.codigo2, antesProduto = filtro.w_Codigo;
        edit->selectAll();
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
        QApplication::sendEvent(edit, &tecla);
        ASSERT_EQ(edit->text(), QStringLiteral("3")) << nome;

        delete janela;
        QApplication::processEvents();
        EXPECT_EQ(classe.codigo1, antes1) << nome;
        EXPECT_EQ(classe.codigo2, antes2) << nome;
        EXPECT_EQ(filtro.w_Codigo, antesProduto) << nome;
        EXPECT_EQ(filtro.saida(), &saida);
    }
    EXPECT_TRUE(amb.a.prompter.shown.empty());
}

// ---------------------------------------------------------------- end to end

// The general alphabetical catalogue listing ("Listagem de Produtos - Geral"): products of a
// class range and a group range, with the substance and the maker, zebra rows in the
// company's second report colour.
class TListaClasseProdABC : public Report {
public:
    explicit TListaClasseProdABC(TDados &dados) : IBQuery1(dados.sgbd().TransZelva()), mobilia(*this, &dados)
    {
        IBQuery1.setSelectSql(QStringLiteral(
            "SELECT Classes.CLASSE, Classes.NOME, Produtos.NUMERO, Produtos.GRUPO, Produtos.SUBGRUPO, Produtos.TIPO, "
            "Produtos.FABRICANTE, Grupo2.A_GRUPO, Grupo2.A_NOME, Grupo1.A_GRUPO, Grupo1.A_NOME, Produtos.A_NOME, "
            "SUBSTANCIAS.SUB_DESC Substancia\n"
            "FROM PRODUTOS Produtos\n"
            "LEFT JOIN CLASSES Classes ON  (Produtos.TIPO = Classes.CLASSE)\n"
            "LEFT JOIN GRUPO1 Grupo1  ON  (Produtos.GRUPO = Grupo1.A_GRUPO)\n"
            "LEFT JOIN GRUPO2 Grupo2  ON  (Produtos.SUBGRUPO = Grupo2.CODIGOANT AND Grupo1.A_GRUPO = Grupo2.A_GRUPO) "
            "LEFT JOIN SUBSTANCIAS ON (SUBSTANCIAS.SUB_CODIX = PRODUTOS.SUB_CODI)\n"
            "\n"
            "\n"
            "ORDER BY Produtos.A_NOME\n"
            "ASC"));
        ReportBand &titulo = mobilia.Titulo(QStringLiteral("Listagem de Produtos - Geral"), MobiliaRelatorio::LinhaData::Nenhuma);
        titulo.height += 5;
        mobilia.LinhaIntervalo(titulo, 31, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
        ReportBand &colunas = columnHeader(6);
        mobilia.ColoreComCorRelatorio(colunas);
        colunas.label(QStringLiteral("Produto"), {1, 1, 16, 4}).bold();
        colunas.label(QStringLiteral("Descrição"), {19, 1, 90, 4}).bold();
        colunas.label(QStringLiteral("Princípio Ativo"), {111, 1, 45, 4}).bold();
        colunas.label(QStringLiteral("Marca"), {158, 1, 32, 4}).bold();
        DataBand &d = detail(&fonte, 5);
        d.band().field(QStringLiteral("NUMERO"), {1, 0.5, 16, 4}).alignRight();
        // The product's own name is the last A_NOME of the select list.
        d.band().expression([this](const PrintContext &c) { return c.source()->value(m_nome); }, {19, 0.5, 90, 4});
        d.band().field(QStringLiteral("SUBSTANCIA"), {111, 0.5, 45, 4});
        d.band().field(QStringLiteral("FABRICANTE"), {158, 0.5, 32, 4});
        mobilia.Zebrado(d.band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
        mobilia.Rodape(QStringLiteral("ListaClasseProdABC"), MobiliaRelatorio::CorRodape::CorRelatorio);
        beforePrint = [this](Report &) {
            IBQuery1.open();
            const auto &campos = IBQuery1.fields();
            for (size_t i = 0; i < campos.size(); ++i)
                if (campos[i]->origin() == u"PRODUTOS.A_NOME")
                    m_nome = int(i);
        };
        afterPrint = [this](Report &) { IBQuery1.close(); };
    }

    Dataset IBQuery1;
    DatasetRowSource fonte{IBQuery1};
    MobiliaRelatorio mobilia;

private:
    int m_nome = 0;
};

// The catalogue filter reduced to what the general listing uses: the class range without
// "Todos" and the group range.
class FiltroListagemGeral : public FiltroRelatorio {
public:
    using FiltroRelatorio::FiltroRelatorio;

    Report *PreparaRelatorio(int, OpcoesSaida &opcoes) override
    {
        if (!m_lista)
            m_lista = std::make_unique<TListaClasseProdABC>(dados());
        const FaixaFiltro &classe = *faixa(FaixaFiltro::Tipo::Classe);
        const FaixaFiltro &grupo = *faixa(FaixaFiltro::Tipo::Grupo);
        const int c1 = classe.inteiro1(), c2 = classe.inteiro2();
        m_lista->element(QStringLiteral("x_Classe1"))->text = QString::number(c1);
        m_lista->element(QStringLiteral("x_Classe2"))->text = QString::number(c2);
        QStringList &sql = m_lista->IBQuery1.selectSql();
        m_lista->IBQuery1.close();
        sql[5] = QStringLiteral("WHERE PRODUTOS.TIPO >= %1 AND PRODUTOS.TIPO <= %2").arg(c1).arg(c2);
        sql[6] = grupo.Todos ? QString()
                             : QStringLiteral(" and produtos.grupo between %1 and %2").arg(grupo.inteiro1()).arg(grupo.inteiro2());
        opcoes.arquivoPdf = QStringLiteral("Listagem de Produtos");
        return m_lista.get();
    }

    std::unique_ptr<TListaClasseProdABC> m_lista;
};

// The colour at a point of a page rendered at 72 dpi, within a rasterizer's rounding.
testing::AssertionResult corEm(const QImage &img, double xMm, double yMm, const QColor &esperada)
{
    const QColor c = img.pixelColor(int(xMm / 25.4 * 72), int(yMm / 25.4 * 72));
    if (std::abs(c.red() - esperada.red()) <= 2 && std::abs(c.green() - esperada.green()) <= 2
        && std::abs(c.blue() - esperada.blue()) <= 2)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.name().toStdString() << " instead of " << esperada.name().toStdString();
}

TEST(FiltroRelatorioDialog, ListagemDoCatalogoEmPdfPeloDialogo)
{
    Ambiente amb;
    ASSERT_DB(amb.a.dbs.fatura().executeImmediate(
        "UPDATE EMPRESAS SET CORRELATORIO = '8421631', CORRELATORIO1 = '15134150' WHERE CODIGO = 1"));
    ASSERT_DB(amb.a.dados->MudaEmpresa(1));
    amb.a.ctx.NomeEmpresa = QStringLiteral("Tarnisco Sistemas");
    FiltroListagemGeral filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.Caption = QStringLiteral("Listagem de Produtos por Classificação");
    filtro.w_DatasVisivel = false;
    filtro.adicionaFaixa(FaixaFiltro::Tipo::Classe).semTodos();
    filtro.adicionaFaixa(FaixaFiltro::Tipo::Grupo);
    FiltroRelatorioDialog janela(filtro, nullptr);
    QPushButton *pdf = janela.adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), FiltroRelatorio::TagPDF);
    janela.show();
    janela.executa([&] { filtro.FormActivate(); });

    // Medicines only (class 1), through the controls.
    auto *edClasse2 = janela.findChild<QLineEdit *>(QStringLiteral("edClasse2"));
    ASSERT_TRUE(edClasse2->isEnabled());
    edClasse2->setText(QStringLiteral("1"));
    emit edClasse2->editingFinished();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("listagem.pdf"));
    amb.a.prompter.files = {arquivo};
    pdf->click();
    EXPECT_TRUE(amb.a.prompter.texts().isEmpty()) << amb.a.prompter.texts().join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(arquivo));

    const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    for (const char *esperado : {"HOSPITAL SÃO LUCAS LTDA", "Endereço:", "AVENIDA BRASIL", "BELO HORIZONTE",
                                 "CNPJ:", "15473628000181", "contato@hsaolucas.com.br", "Listagem de Produtos - Geral",
                                 "Princípio Ativo", "ADMINISTRADOR", "Página: 1", "Horário:", "ListaClasseProdABC",
                                 "Tarnisco Sistemas"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Tipo:\\s+de\\s+1\\s+até\\s+1\\b"))));
    const QString medicamento = amb.valor("SELECT FIRST 1 A_NOME FROM PRODUTOS WHERE TIPO = 1 ORDER BY A_NOME").toString();
    const QString material = amb.valor("SELECT FIRST 1 A_NOME FROM PRODUTOS WHERE TIPO = 2 ORDER BY A_NOME").toString();
    EXPECT_TRUE(texto.contains(medicamento)) << medicamento.toStdString();
    EXPECT_FALSE(texto.contains(material)) << material.toStdString();
    const int medicamentos = amb.valor("SELECT COUNT(*) FROM PRODUTOS WHERE TIPO = 1").toInt();
    ASSERT_GT(medicamentos, 40);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página: 2")));

    // The first page as an image: the column header in the company's report colour, the first
    // row white, the second in the second report colour.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), arquivo, dir.filePath(QStringLiteral("pagina"))});
    QImage pagina(dir.filePath(QStringLiteral("pagina-1.png")));
    ASSERT_FALSE(pagina.isNull());
    const double topo = 10 + 36; // margin and title band
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 0.5, ReportColor::fromTColor(8421631)));
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 6 + 0.4, Qt::white));
    EXPECT_TRUE(corEm(pagina, 10 + 120, topo + 11 + 0.4, ReportColor::fromTColor(15134150)));
}

} // namespace
