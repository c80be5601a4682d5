#include "ConsumoCC.h"

#include "stockreports/TFiltroAuditaSaida.h"
#include "stockreports/TFiltroAuditaSaidaDialog.h"
#include "stockreports/TFiltroDataAvaliacao.h"
#include "stockreports/TFiltroDataAvaliacaoDialog.h"
#include "stockreports/TFiltroIntervData.h"
#include "stockreports/TFiltroIntervDataDialog.h"

#include "support/ScriptedPrompter.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

// ZELVARO_CAPTURAS names a folder for a picture of the window (to look at it under Xvfb).
void captura(QWidget &w, const char *nome)
{
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURAS");
    if (!pasta.isEmpty())
        w.grab().save(pasta + u'/' + n(nome) + n(".png"));
}

} // namespace

TEST(TelasAuditoriaLotes, DialogosMostramSeusControlesESaem)
{
    LivroMovimentos l;
    ScriptedPrompter prompter;
    l.zelva(n("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MEDICAMENTOS')"));
    l.ambiente.dados->w_NumFarmacia = 1;
    SaidaGravada gravada;

    TFiltroIntervData interv(*l.ambiente.dados);
    interv.setSaida(&gravada);
    TFiltroIntervDataDialog d1(interv, nullptr);
    d1.show();
    EXPECT_EQ(d1.windowTitle(), n("Intervalo entre Datas"));
    captura(d1, "TFiltroIntervData");
    d1.findChild<QPushButton *>(n("BitBtn3"))->click();
    EXPECT_EQ(gravada.chamadas, QStringList{n("tela")});

    TFiltroAuditaSaida audita(*l.ambiente.dados);
    audita.setSaida(&gravada);
    TFiltroAuditaSaidaDialog d2(audita, nullptr);
    d2.show();
    EXPECT_FALSE(aVista(d2.findChild<QCheckBox *>(n("cbSomenteComSaldo"))));
    auto *todos = d2.findChild<QCheckBox *>(n("cbTodosFornecedor"));
    auto *fornecedor = d2.findChild<QLineEdit *>(n("w_Fornecedor"));
    ASSERT_TRUE(todos && fornecedor);
    EXPECT_FALSE(fornecedor->isEnabled());
    todos->click();
    EXPECT_TRUE(fornecedor->isEnabled());
    EXPECT_FALSE(audita.TodosFornecedor);
    todos->click();
    captura(d2, "TFiltroAuditaSaida");
    audita.Caption = TFiltroAuditaSaida::LoteValidade;
    d2.atualiza();
    EXPECT_TRUE(aVista(d2.findChild<QCheckBox *>(n("cbSomenteComSaldo"))));
    captura(d2, "TFiltroAuditaSaida-lote");

    TTabFiltroZelva tab(*l.ambiente.sgbd);
    TFiltroDataAvaliacao avaliacao(*l.ambiente.dados, &tab);
    avaliacao.setSaida(&gravada);
    avaliacao.Acesso = [](const QString &, int, int, int, const QString &) { return true; };
    avaliacao.Inventario2TodosEstoques = [] { return false; };
    TFiltroDataAvaliacaoDialog d3(avaliacao, nullptr);
    d3.show();
    d3.executa([&] { avaliacao.FormActivate(); });
    EXPECT_EQ(d3.windowTitle(), n("Relatório..."));
    d3.findChild<QPushButton *>(n("BitBtn3"))->click();
    EXPECT_TRUE(d3.findChild<QPlainTextEdit *>(n("Memo1"))->toPlainText().contains(n("== Parametros")));
    captura(d3, "TFiltroDataAvaliacao");
    EXPECT_TRUE(prompter.shown.empty()) << qPrintable(prompter.texts().join(u'|'));
}

TEST(TelasAuditoriaLotes, ItensDoMenuAbremAsTelas)
{
    RegistraTelaFiltroIntervData();
    RegistraTelaFiltroAuditaSaida();
    RegistraTelaFiltroDataAvaliacao();
    for (const char *c : {"TFiltroIntervData", "TFiltroAuditaSaida", "TFiltroDataAvaliacao"})
        EXPECT_TRUE(MenuPrincipal::fabrica(n(c))) << c;
}
