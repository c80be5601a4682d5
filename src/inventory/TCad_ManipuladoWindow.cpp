/*
 * Builds the window of the formula register: bound boxes for the current formula above the tabs,
 * then pages for the ingredients, the rule text and the formula list. One FieldBinder serves the
 * boxes and the rule, all fields of Manipulado, while the ingredient grid works on ProdManipulado.
 * The grid's product button opens a lookup and hands the choice to the logic, which fills in the
 * rest of the line.
 */
#include "inventory/TCad_ManipuladoWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "inventory/TCad_Manipulado.h"
#include "ui/AcessoTela.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Runs as an argument of the base constructor, so a refused permission throws before any of the
// window is built.
TCad_Manipulado *criaLogica()
{
    if (!PermiteAbrirTela(QStringLiteral("Produtos Manipulados")))
        throw SilentAbort();
    return new TCad_Manipulado();
}

} // namespace

// logicaBase() gives back the object criaLogica made for the base class, which is why the downcast
// to TCad_Manipulado holds.
TCad_ManipuladoWindow::TCad_ManipuladoWindow(QWidget *parent)
    : CadastroManipulacaoWindow(criaLogica(), QStringLiteral("Cadastro de Produtos Manipulados"),
                                QStringLiteral("como cadastrar produtos manipulados"), parent),
      m_logica(static_cast<TCad_Manipulado *>(&logicaBase()))
{
    setObjectName(QStringLiteral("TCad_Manipulado"));
    TCad_Manipulado &l = *m_logica;

    auto *painel = new QWidget(this);
    auto *grade = new QGridLayout(painel);
    auto *binder = new FieldBinder(l.Manipulado, this);
    auto texto = [&](const QString &rotulo, const QString &campo, int coluna, bool somenteLeitura = false) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(campo);
        e->setReadOnly(somenteLeitura);
        binder->bind(e, campo);
        grade->addWidget(new QLabel(rotulo, painel), 0, coluna);
        grade->addWidget(e, 1, coluna);
        return e;
    };
    texto(QStringLiteral("Codigo"), QStringLiteral("INDICE"), 0, true);
    QLineEdit *descricao = texto(QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 1);
    grade->setColumnStretch(1, 1);
    texto(QStringLiteral("Valor"), QStringLiteral("VALOR"), 2);
    auto *ativo = new QComboBox(painel);
    ativo->setObjectName(QStringLiteral("ATIVO"));
    // Each item pairs the text on screen with the stored flag as its data, the same pairs that
    // TextoAtivo and AtivoDoTexto translate.
    ativo->addItem(QStringLiteral("Sim"), QStringLiteral("S"));
    ativo->addItem(QStringLiteral("Não"), QStringLiteral("N"));
    binder->bind(ativo, QStringLiteral("ATIVO"));
    grade->addWidget(new QLabel(QStringLiteral("Ativo"), painel), 0, 3);
    grade->addWidget(ativo, 1, 3);
    poeAcimaDasPaginas(painel);
    // Include and edit start at the description.
    connect(&l.Manipulado, &Dataset::stateChanged, this, [this, descricao] {
        // The state is tested so that a change that leaves editing does not pull the cursor into
        // the box, and the focus is not set again when the description already has it.
        if (m_logica->Manipulado.isEditing() && !descricao->hasFocus())
            descricao->setFocus();
    });

    auto *produtos = new QWidget(this);
    auto *lp = new QVBoxLayout(produtos);
    // EMBALAGEM shows the unit's name that the logic looks up in MEDIDAS, hence its caption
    // "Unidade"; the code behind it, COD_EMBALAGEM, has no column.
    DBGrid *ingredientes = gradeDeLinhas(produtos, QStringLiteral("DBGridProdutos"),
                                         {QStringLiteral("PRODUTO"), QStringLiteral("A_NOME"), QStringLiteral("EMBALAGEM"),
                                          QStringLiteral("QTDE")});
    ingredientes->setDataset(&l.ProdManipulado);
    ingredientes->setButtonColumns({QStringLiteral("PRODUTO")});
    connect(ingredientes, &DBGrid::buttonClicked, this, [this](const QString &) {
        protege([this] {
            // Without a line in insert or edit the lookup does not even open, since EscolheProduto
            // would ignore the choice.
            if (!m_logica->ProdManipulado.isEditing())
                return;
            // The line's present product goes into the request; when the lookup returns no choice,
            // the line keeps it.
            const QVariant atual = m_logica->ProdManipulado.fieldByName("PRODUTO").value();
            if (const auto escolhido =
                    LookupProvider::current().choose(this, LookupRequest{QStringLiteral("MatMed"), {}, {}, atual, {}}))
                m_logica->EscolheProduto(*escolhido);
        });
    });
    lp->addWidget(ingredientes);
    paginas()->addTab(produtos, QStringLiteral("Produtos"));

    auto *regra = new QPlainTextEdit(this);
    regra->setObjectName(QStringLiteral("OBSERVACAO"));
    // Bound through the header's binder, so the rule is a field of the same formula record and not
    // a separate one.
    binder->bind(regra, QStringLiteral("OBSERVACAO"));
    paginas()->addTab(regra, QStringLiteral("Regra"));

    paginas()->addTab(listaPrincipal(this, {QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), QStringLiteral("ATIVO")}),
                      QStringLiteral("Listagem"));

    for (const auto &[campo, titulo] : {std::pair{"PRODUTO", "Produto"}, std::pair{"A_NOME", "Descrição"},
                                        std::pair{"EMBALAGEM", "Unidade"}, std::pair{"QTDE", "Qtde"}})
        l.ProdManipulado.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    for (const auto &[campo, titulo] : {std::pair{"DESCRICAO", "Descrição"}, std::pair{"VALOR", "Valor"},
                                        std::pair{"ATIVO", "Ativo"}})
        l.Manipulado.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    l.ProdManipulado.fieldByName("A_NOME").setDisplayWidth(45);
    l.Manipulado.fieldByName("DESCRICAO").setDisplayWidth(45);
    // Opening comes last, when bindings, captions and column widths are ready for the first
    // formula and its ingredients.
    l.Abre();
}
