#include "ConsumoCC.h"

#include "stockreports/PlanilhaBalancoXlsx.h"
#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TExportaContabil.h"
#include "stockreports/TExportaContabilWindow.h"
#include "stockreports/TFiltroDataBalancoCC.h"
#include "stockreports/TFiltroDataBalancoCCCDialog.h"
#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataBalancoCCC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// ZELVARO_CAPTURA: a folder where each window is also saved as a picture, to look at.
void captura(QWidget &w, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(QString::fromLatin1(nome)));
}

// The balance's filter over the consumption fixture, as the program wires it for a company of
// type 1 with every right, sending its outputs to `saida`.
struct FiltroDoBalanco {
    FiltroDoBalanco()
    {
        rel.TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro.Parametro = [](const QString &) { return QString(); };
        filtro.ParametroUsuario = [](const QString &) { return QString(); };
        filtro.Acesso = [](const QString &, const QString &) { return true; };
        filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro.Balanco = [this]() -> TBalancoEstoqueCC & { return rel; };
        filtro.setSaida(&saida);
    }

    ConsumoCC l;
    TBalancoEstoqueCC rel{l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()};
    TFiltroDataBalancoCC filtro{*l.ambiente.dados, l.tabela.get()};
    SaidaGravada saida;
};

} // namespace

// The windows bind their own controls to the logic: the exit types, the sub-group code, the
// "Excel" and "&Arquivo" buttons, and the accounting export's grid, file name and lines.
TEST(TFiltroDataBalancoCCDialog, ControlesDasJanelas)
{
    FiltroDoBalanco f;
    ConsumoCC &l = f.l;
    TFiltroDataBalancoCC &filtro = f.filtro;
    TFiltroDataBalancoCCDialog janela(filtro, nullptr);
    janela.executa([&] { filtro.FormShow(); filtro.FormActivate(); });
    filtro.w_Data1 = QDate(2026, 2, 1);
    filtro.w_Data2 = QDate(2026, 2, 28);
    janela.show();
    auto *tipos = janela.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_TRUE(tipos);
    EXPECT_EQ(tipos->count(), 23);
    EXPECT_EQ(tipos->currentText(), QStringLiteral("Todos Consumos"));
    for (const char *botao : {"BitBtn3", "BitBtn2", "BitBtn4", "BitBtn1", "BitBtn6"})
        EXPECT_TRUE(janela.findChild<QPushButton *>(QString::fromLatin1(botao))) << botao;
    janela.findChild<QCheckBox *>(QStringLiteral("CheckBox6"))->click();
    auto *sub = janela.findChild<QLineEdit *>(QStringLiteral("ed2subgrupo1"));
    ASSERT_TRUE(sub->isEnabled());
    QTest::keyClicks(sub, QStringLiteral("1"));
    EXPECT_EQ(filtro.ed2subgrupo1, QStringLiteral("1"));
    captura(janela, "TFiltroDataBalancoCC.png");

    // "&Arquivo" opens the accounting export with the dialog's filter
    TExportaContabil *exportacao = nullptr;
    TFiltroData::AbreExportaContabil = [&](const TFiltroData::ParametrosExportaContabil &p) {
        TExportaContabilWindow j(std::make_unique<TExportaContabil>(l.ambiente.sgbd->TransZelva()), nullptr);
        j.logica().Prepara(p);
        j.logica().GerarLancamentosClick();
        j.atualiza();
        j.show();
        EXPECT_EQ(j.findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount(), 5);
        captura(j, "TExportaContabil.png");
        exportacao = &j.logica();
    };
    janela.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    TFiltroData::AbreExportaContabil = {};
    EXPECT_TRUE(exportacao) << l.ambiente.prompter.texts().join(u'|').toStdString();

    TFiltroDataBalancoCCC consumo(*l.ambiente.dados, l.tabela.get());
    consumo.Acesso = [](const QString &, const QString &) { return true; };
    TFiltroDataBalancoCCCDialog outra(consumo, nullptr);
    outra.executa([&] { consumo.FormShow(); consumo.FormActivate(); });
    outra.show();
    EXPECT_EQ(outra.findChild<QComboBox *>(QStringLiteral("ComboBox1"))->count(), 23);
    EXPECT_TRUE(outra.findChild<QCheckBox *>(QStringLiteral("ExibeClasse"))->isChecked());
    captura(outra, "TFiltroDataBalancoCCC.png");
}

// The sub-group pick list offers the sub-groups of the group current in the central group
// dataset, by name; choosing one writes its code, and "Todos" puts the first one's code back.
TEST(TFiltroDataBalancoCCDialog, SubGruposDoGrupoCorrente)
{
    ConsumoCC l;
    TFiltroDataBalancoCC filtro(*l.ambiente.dados, l.tabela.get());
    filtro.Parametro = [](const QString &) { return QString(); };
    filtro.Acesso = [](const QString &, const QString &) { return true; };
    filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
    Dataset &grupos = l.ambiente.dados->Grupo1();
    grupos.open();
    ASSERT_TRUE(grupos.locate(QStringLiteral("A_GRUPO"), l.analgesicos));
    TFiltroDataBalancoCCDialog janela(filtro, nullptr);
    janela.executa([&] { filtro.FormShow(); filtro.FormActivate(); });
    janela.show();
    auto *lista = janela.findChild<QComboBox *>(QStringLiteral("w_Sub2Grupo1"));
    auto *codigo = janela.findChild<QLineEdit *>(QStringLiteral("ed2subgrupo1"));
    ASSERT_TRUE(lista && codigo);
    QStringList nomes;
    for (int i = 0; i < lista->count(); ++i)
        nomes << lista->itemText(i);
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("GOTAS"), QStringLiteral("XAROPES")}))
        << "PENICILINAS belongs to another group";
    EXPECT_FALSE(lista->isEnabled()) << "\"Todos\" is ticked";

    janela.findChild<QCheckBox *>(QStringLiteral("CheckBox6"))->click();
    ASSERT_TRUE(lista->isEnabled());
    lista->setCurrentIndex(1);
    emit lista->activated(1);
    EXPECT_EQ(filtro.ed2subgrupo1, QStringLiteral("2"));
    EXPECT_EQ(codigo->text(), QStringLiteral("2"));

    janela.findChild<QCheckBox *>(QStringLiteral("CheckBox6"))->click();
    EXPECT_EQ(codigo->text(), QStringLiteral("1"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("GOTAS"));
}

// A user who may not pick another stock never sees the stock box, yet both consumption filters
// start on every stock of the company: "Todos os Estoques?" must stay in reach, so that he can
// narrow the report to this copy's stock (and then cost it over every stock with "Custo Geral").
TEST(TFiltroDataBalancoCCDialog, SemDireitoAOutrosEstoquesAindaEscolheEsteEstoque)
{
    ConsumoCC l;
    const int esteEstoque = l.ambiente.dados->w_NumFarmacia;
    ASSERT_GT(esteEstoque, 0);
    const auto semDireito = [](const QString &, const QString &) { return false; };

    TFiltroDataBalancoCC balanco(*l.ambiente.dados, l.tabela.get());
    balanco.Parametro = [](const QString &) { return QString(); };
    balanco.ParametroUsuario = [](const QString &) { return QString(); };
    balanco.TipoEmpresa = [] { return QStringLiteral("1"); };
    balanco.Acesso = semDireito;
    TFiltroDataBalancoCCDialog janelaBalanco(balanco, nullptr);
    janelaBalanco.executa([&] { balanco.FormShow(); balanco.FormActivate(); });

    TFiltroDataBalancoCCC consumo(*l.ambiente.dados, l.tabela.get());
    consumo.Acesso = semDireito;
    TFiltroDataBalancoCCCDialog janelaConsumo(consumo, nullptr);
    janelaConsumo.executa([&] { consumo.FormShow(); consumo.FormActivate(); });

    const struct {
        const char *nome;
        FiltroRelatorioDialog &janela;
        FiltroConsumoCC &filtro;
    } casos[] = {{"Balanço por Centro de Custo", janelaBalanco, balanco}, {"Consumo de Estoque", janelaConsumo, consumo}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        c.janela.show();
        EXPECT_FALSE(c.janela.findChild<QWidget *>(QStringLiteral("GrupoUnidadeEstoque"))->isVisible());
        auto *todos = c.janela.findChild<QCheckBox *>(QStringLiteral("w_TodosEstoques"));
        ASSERT_TRUE(todos);
        ASSERT_TRUE(todos->isVisible());
        EXPECT_TRUE(todos->isChecked());
        EXPECT_EQ(c.filtro.EstoqueEscolhido(), 0);
        EXPECT_EQ(c.filtro.Titulo(c.filtro.EstoqueEscolhido()), QStringLiteral("Relatório de Consumo - Geral"));

        todos->click();
        EXPECT_FALSE(todos->isChecked());
        EXPECT_EQ(c.filtro.EstoqueEscolhido(), esteEstoque);
        EXPECT_NE(c.filtro.Titulo(c.filtro.EstoqueEscolhido()), QStringLiteral("Relatório de Consumo - Geral"));
        EXPECT_TRUE(c.janela.findChild<QCheckBox *>(QStringLiteral("cbCustoGeral"))->isVisible());
        c.janela.hide();
    }
}

// "Excel" on a workstation without a spreadsheet program: the sheet is written, and the user
// is told where, as information; nothing failed.
TEST(TFiltroDataBalancoCCDialog, PlanilhaGravadaSemProgramaParaAbriLaEhInformacao)
{
    FiltroDoBalanco f;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("balanco.xlsx"));
    f.rel.NovaPlanilha = [&] { return std::make_unique<PlanilhaBalancoXlsx>(arquivo); };
    PlanilhaBalancoXlsx::Abre = [](const QString &) { return false; };
    TFiltroDataBalancoCC &filtro = f.filtro;
    TFiltroDataBalancoCCDialog janela(filtro, nullptr);
    janela.executa([&] { filtro.FormShow(); filtro.FormActivate(); });
    filtro.w_Data1 = QDate(2026, 2, 1);
    filtro.w_Data2 = QDate(2026, 2, 28);
    janela.show();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn6")), Qt::LeftButton);
    PlanilhaBalancoXlsx::Abre = {};

    EXPECT_TRUE(QFileInfo::exists(arquivo));
    ASSERT_EQ(f.l.ambiente.prompter.shown.size(), 1u) << f.l.ambiente.prompter.texts().join(u'|').toStdString();
    const ScriptedPrompter::Box &aviso = f.l.ambiente.prompter.shown.front();
    EXPECT_EQ(aviso.kind, Prompter::Kind::Information);
    EXPECT_EQ(aviso.text, QStringLiteral("A planilha foi gravada em \"%1\", mas não há programa para abri-la.")
                              .arg(QDir::toNativeSeparators(arquivo)));
    EXPECT_EQ(f.saida.chamadas, QStringList{QStringLiteral("tela")});
}

// "&Gerar Arquivo" clicked before "Gerar Lançamentos" tells the user which button comes first
// and writes nothing; the two clicks in their order then give the file.
TEST(TFiltroDataBalancoCCDialog, GerarArquivoAntesDosLancamentosDizOQueFazer)
{
    ConsumoCC l;
    QTemporaryDir pasta;
    TExportaContabilWindow j(std::make_unique<TExportaContabil>(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()), nullptr);
    j.logica().Prepara({QStringLiteral(" where ( TIPOSAIDA <> '9' )"),
                        {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
    j.logica().RazaoSocial = [] { return QStringLiteral("HOSPITAL"); };
    j.show();
    auto *nome = j.findChild<QLineEdit *>(QStringLiteral("w_Arquivo"));
    ASSERT_TRUE(nome);
    const QString arquivo = pasta.filePath(QStringLiteral("contabil.txt"));
    QTest::keyClicks(nome, arquivo);
    l.ambiente.prompter.shown.clear();
    QTest::mouseClick(j.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    EXPECT_EQ(l.ambiente.prompter.texts(),
              QStringList{QStringLiteral("Clique em \"Gerar Lançamentos\" antes de gerar o arquivo.")});
    EXPECT_FALSE(QFileInfo::exists(arquivo));

    l.ambiente.prompter.shown.clear();
    QTest::mouseClick(j.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QTest::mouseClick(j.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    EXPECT_EQ(l.ambiente.prompter.texts(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(arquivo));
}

// The user types a file in a folder nothing may be written to and clicks "Gerar Lançamentos"
// and "&Gerar Arquivo": he is told the file could not be created, and "Visualizar Arquivo"
// shows no lines as if they had been written.
TEST(TFiltroDataBalancoCCDialog, ArquivoContabilQueNaoPodeSerCriadoNaoApareceComoGravado)
{
    ConsumoCC l;
    TExportaContabilWindow j(std::make_unique<TExportaContabil>(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()), nullptr);
    j.logica().Hoje = [] { return QDate(2026, 3, 5); };
    j.logica().Prepara({QStringLiteral(" where ( TIPOSAIDA <> '9' )"),
                        {QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"), 0, 999999, 0, 999999, 0}});
    j.atualiza();
    j.show();
    auto *nome = j.findChild<QLineEdit *>(QStringLiteral("w_Arquivo"));
    auto *memo = j.findChild<QPlainTextEdit *>(QStringLiteral("MemoArquivo"));
    auto *abas = j.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_TRUE(nome && memo && abas);
    QTest::mouseClick(j.findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    ASSERT_EQ(j.findChild<QTableWidget *>(QStringLiteral("DBGrid1"))->rowCount(), 5);
    QTest::mouseClick(nome, Qt::LeftButton);
    QTest::keyClick(nome, Qt::Key_A, Qt::ControlModifier);
    // not even the administrator may create a file there
    QTest::keyClicks(nome, QStringLiteral("/proc/contabil.txt"));
    l.ambiente.prompter.shown.clear();
    QTest::mouseClick(j.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    EXPECT_EQ(l.ambiente.prompter.texts(), QStringList{QStringLiteral("Não foi possível criar o arquivo \"/proc/contabil.txt\".")});
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/contabil.txt")));
    EXPECT_EQ(memo->toPlainText(), QString());
    EXPECT_NE(abas->currentWidget(), memo);
}
