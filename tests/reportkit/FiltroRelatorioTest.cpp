#include "report/ReportTestHelpers.h"
#include "core/TDadosAmbiente.h"

#include "reportkit/FiltroRelatorio.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"

#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "support/SaidaGravada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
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
    filtro.w_IntervaloChange(1);
    filtro.DatasIniciais();
    EXPECT_EQ(filtro.w_Data1, QDate(2024, 1, 1));
    EXPECT_EQ(filtro.w_Data2, QDate(2024, 2, 14));
    // The box shows the first preset again, not the one picked before; only a choice moves the dates.
    EXPECT_EQ(filtro.w_Intervalo, 0);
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
    EXPECT_EQ(alterado, int(std::size(casos)) + 1);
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
    EXPECT_EQ(quantos, le(amb.a.sgbd->TransZelva(), "SELECT COUNT(*) FROM PRODUTOS WHERE NUMERO > 0").toInt());
    filtro.CheckBox4Click(false);
    EXPECT_TRUE(filtro.produtoHabilitado());
    filtro.w_CodigoExit(QStringLiteral("12"));
    EXPECT_EQ(produtos.selectSql().at(1), QStringLiteral("where numero = :NUMERO"));
    EXPECT_EQ(produtos.paramByName(QStringLiteral("NUMERO")).value().toInt(), 12);
    ASSERT_EQ(filtro.itensProduto().size(), 1u);
    EXPECT_EQ(filtro.itensProduto()[0].nome,
              le(amb.a.sgbd->TransZelva(), "SELECT A_NOME FROM PRODUTOS WHERE NUMERO = 12").toString());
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

// A period ending before it starts is refused in words for every output, before any layout;
// a one-day period and a hidden period box go through.
TEST(FiltroRelatorio, PeriodoInvertidoRecusadoAntesDeQualquerSaida)
{
    Ambiente amb;
    Prompter2 prompter;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    SaidaGravada saida;
    filtro.setSaida(&saida);
    filtro.w_Data1 = QDate(2026, 12, 1);
    filtro.w_Data2 = QDate(2026, 1, 13);
    for (int tag : {FiltroRelatorio::TagTela, FiltroRelatorio::TagPDF, FiltroRelatorio::TagImpressora,
                    FiltroRelatorio::TagExcel}) {
        SCOPED_TRACE(tag);
        prompter.shown.clear();
        filtro.BotaoSaidaClick(tag);
        EXPECT_EQ(prompter.texts(),
                  QStringList{"A data inicial (01/12/2026) é posterior à data final (13/01/2026)."});
    }
    EXPECT_TRUE(saida.chamadas.isEmpty());
    EXPECT_EQ(filtro.preparos, 0);

    prompter.shown.clear();
    filtro.w_Data2 = filtro.w_Data1;
    filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(saida.chamadas, QStringList{"tela"});
    filtro.w_Data2 = QDate(2026, 1, 13);
    filtro.w_DatasVisivel = false;
    filtro.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(saida.chamadas, (QStringList{"tela", "tela"}));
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
    // The period box opens on its first preset; a pick moves the dates to the picked one's.
    auto *intervalo = janela.findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
    ASSERT_NE(intervalo, nullptr);
    EXPECT_EQ(intervalo->currentText(), QStringLiteral("Hoje"));
    intervalo->activated(0);
    EXPECT_EQ(intervalo->currentIndex(), 0);
    EXPECT_EQ(janela.findChild<QDateEdit *>(QStringLiteral("w_Data1"))->date(), QDate::currentDate());
    EXPECT_EQ(janela.findChild<QDateEdit *>(QStringLiteral("w_Data2"))->date(), QDate::currentDate());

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

// A filter of few controls opens at least as wide as its caption and the title bar's buttons,
// however narrow its controls would leave it, so the window manager does not cut the caption.
TEST(FiltroRelatorioDialog, LargaComoOTitulo)
{
    Ambiente amb;
    FiltroDeTeste filtro(*amb.a.dados, amb.zelva.get(), amb.fin.get());
    filtro.declara();
    filtro.Caption = QStringLiteral("Relatório de Ponto de Pedido");
    filtro.w_DatasVisivel = false;
    filtro.GrupoUnidadeEstoqueVisivel = false;
    filtro.w_OutrasVisivel = false;
    FiltroRelatorioDialog janela(filtro, nullptr);
    janela.adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), 0);
    janela.adjustSize();
    const int titulo = janela.fontMetrics().horizontalAdvance(janela.windowTitle())
                       + 3 * janela.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &janela);
    ASSERT_LT(janela.width(), titulo) << "the controls alone leave the dialog narrower than its caption";
    janela.show();
    EXPECT_GE(janela.width(), titulo);
    // Made narrower by hand, it keeps the caption's width.
    janela.resize(100, janela.height());
    EXPECT_GE(janela.width(), titulo);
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

} // namespace
