/*
 * Builds the window over a TConsultaDef: read-only editors bound to the entry's fields, and a
 * button that opens the name lookup. The code chosen there goes to MostraCodigo, which moves the
 * register, and the bound editors show the result. The toolbar is cut down to navigation after
 * loading and again on each window activation.
 */
#include "registers/TConsultaDefWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "registers/TConsultaDescDEFDialog.h"
#include "ui/BarraCadastro.h"
#include "ui/FieldBinder.h"

#include <QCheckBox>
#include <QToolButton>
#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

TConsultaDefWindow::TConsultaDefWindow(QWidget *parent)
    : TFormPadraoWindow(new TConsultaDef(), parent)
{
    setWindowTitle(QStringLiteral("DEF- Dicionário de Especialidades Farmacêuticas"));
    auto *form = new QFormLayout(tsCadastro());
    m_botaoNome = new QPushButton(QStringLiteral("Nome"), tsCadastro());
    m_botaoNome->setObjectName(QStringLiteral("BotaoNome"));
    connect(m_botaoNome, &QPushButton::clicked, this, [this] { protege([this] { BotaoNomeClick(); }); });
    form->addRow(QString(), m_botaoNome);
    auto *descricao = new QLineEdit(tsCadastro());
    auto *fabricante = new QLineEdit(tsCadastro());
    auto *bula = new QTextEdit(tsCadastro());
    for (QLineEdit *e : {descricao, fabricante})
        e->setReadOnly(true);
    bula->setReadOnly(true);
    binder().bind(descricao, QStringLiteral("DESCRICAO"));
    binder().bind(fabricante, QStringLiteral("FABRICANTE"));
    binder().bind(bula, QStringLiteral("BULA"));
    form->addRow(QStringLiteral("Descrição"), descricao);
    form->addRow(QStringLiteral("Fabricante"), fabricante);
    form->addRow(QStringLiteral("Informações"), bula);
    // Loading comes after the bindings, so the editors are already tied to their fields, and
    // before the hiding, so that what loading does to the toolbar is covered by it.
    CarregaForm();
    escondeImpressao();
}

TConsultaDefWindow *TConsultaDefWindow::cria(QWidget *dono)
{
    return new TConsultaDefWindow(dono);
}

void TConsultaDefWindow::escondeImpressao()
{
    if (QCheckBox *c = barra()->chkImpressao())
        c->setVisible(false);
    // Only navigation remains: the groups of the editing and print buttons go with them.
    for (AcoesCadastro::Acao a : {AcoesCadastro::Incluir, AcoesCadastro::Salvar, AcoesCadastro::Imprimir})
        if (QWidget *b = barra()->botao(a); b && b->parentWidget() != barra())
            b->parentWidget()->setVisible(false);
}

bool TConsultaDefWindow::event(QEvent *e)
{
    // The base class handles the event first, so the hiding has the last word over whatever it
    // does to the toolbar on activation.
    const bool r = TFormPadraoWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        escondeImpressao();
    return r;
}

TConsultaDescDEFDialog &TConsultaDefWindow::consultaNome()
{
    // The lookup shares the register's transaction and has this window as its parent, so Qt
    // deletes it with the window.
    if (!m_consulta)
        m_consulta = new TConsultaDescDEFDialog(logica().Tabela.transaction(), this);
    return *m_consulta;
}

void TConsultaDefWindow::BotaoNomeClick()
{
    TConsultaDescDEFDialog &d = consultaNome();
    if (d.exec() != QDialog::Accepted)
        return;
    // No value means the chosen line had no valid code, and the entry on screen then stays as it
    // is.
    if (const std::optional<int> codigo = d.codigoEscolhido())
        def().MostraCodigo(*codigo);
}
