/*
 * Builds the filter window and keeps it in step with a TFiltroPacotes, which holds the real state.
 * User actions travel from the widgets' signals into the filter, and atualizaProprios carries the
 * filter's values back into the widgets. Most connections use signals that fire only on user
 * action, so a refresh does not feed back into the filter; the group list does not, and needs a
 * signal blocker.
 */
#include "registers/TFiltroPacotesDialog.h"

#include "registers/TFiltroPacotes.h"

#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QCheckBox *caixa(QWidget *dono, const QString &nome, const QString &caption)
{
    auto *c = new QCheckBox(caption, dono);
    c->setObjectName(nome);
    return c;
}

} // namespace

TFiltroPacotesDialog::TFiltroPacotesDialog(TFiltroPacotes &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    auto *plano = new QGroupBox(QStringLiteral(" Convênio "), this);
    plano->setObjectName(QStringLiteral("GroupBoxConvenio"));
    auto *gp = new QGridLayout(plano);
    m_todos = caixa(plano, QStringLiteral("w_TodosConvenios"), QStringLiteral("Todos"));
    m_convenio = new QLineEdit(plano);
    m_convenio->setObjectName(QStringLiteral("w_Convenio"));
    m_convenio->setMaximumWidth(70);
    m_convenio->installEventFilter(this);
    m_lista = new QComboBox(plano);
    m_lista->setObjectName(QStringLiteral("w_ListaConvenio"));
    gp->addWidget(m_todos, 0, 0, 1, 2);
    gp->addWidget(m_convenio, 1, 0);
    gp->addWidget(m_lista, 1, 1);
    gp->setColumnStretch(1, 1);
    // Positions 0 and 1 put the two groups ahead of whatever the area already holds.
    areaFiltro()->insertWidget(0, plano);

    auto *opcoes = new QGroupBox(this);
    opcoes->setObjectName(QStringLiteral("GroupBoxOpcoes"));
    auto *go = new QGridLayout(opcoes);
    m_procedimentos = caixa(opcoes, QStringLiteral("w_Procedimentos"), QStringLiteral("Listar Procedimentos?"));
    m_matMed = caixa(opcoes, QStringLiteral("w_MatMed"), QStringLiteral("Listar Material/Medicamento? "));
    m_valor = caixa(opcoes, QStringLiteral("w_Valor"), QStringLiteral("Relatório c/ Valor?"));
    m_todosPacotes = caixa(opcoes, QStringLiteral("w_TodosPacotes"), QStringLiteral("Listar Todos Pacotes"));
    go->addWidget(m_procedimentos, 0, 0);
    go->addWidget(m_matMed, 1, 0);
    go->addWidget(m_valor, 2, 0);
    go->addWidget(m_todosPacotes, 3, 0);
    auto *form = new QFormLayout;
    m_grupo = new QComboBox(opcoes);
    m_grupo->setObjectName(QStringLiteral("w_Grupo"));
    m_grupo->addItems(TFiltroPacotes::Grupos);
    m_simpro = new QLineEdit(opcoes);
    m_simpro->setObjectName(QStringLiteral("w_Simpro"));
    m_brasindice = new QLineEdit(opcoes);
    m_brasindice->setObjectName(QStringLiteral("w_Brasindice"));
    // The percentages are numbers (a sign, a decimal comma): letters are never typed into them.
    auto *percentual = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}(,[0-9]{0,4})?")), this);
    // "-12,5" and "0,1234" can be typed; "1.5" cannot, as the dot is refused. All parts are
    // optional, so an empty box or a lone "-" also passes here, and the text becomes a number only
    // when the filter builds its options.
    m_simpro->setValidator(percentual);
    m_brasindice->setValidator(percentual);
    form->addRow(QStringLiteral("Grupo"), m_grupo);
    form->addRow(QStringLiteral("Simpro"), m_simpro);
    form->addRow(QStringLiteral("Brasindice"), m_brasindice);
    go->addLayout(form, 0, 1, 4, 1);
    areaFiltro()->insertWidget(1, opcoes);

    // clicked, unlike toggled, is not emitted by setChecked, so the refresh can set the box
    // without calling the filter again.
    connect(m_todos, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_filtro.TodosConveniosClick(marcado); }); });
    // editingFinished comes on Enter or when the focus leaves, so a half-typed code does not move
    // the plan dataset.
    connect(m_convenio, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.w_ConvenioExit(m_convenio->text()); }); });
    // activated reports only a choice by the user. Its index can be passed on as it is because the
    // list is filled in the order of itensConvenio.
    connect(m_lista, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_filtro.ConvenioEscolhido(i); }); });
    connect(m_procedimentos, &QCheckBox::clicked, this, [this](bool b) { m_filtro.ListarProcedimentos = b; });
    connect(m_matMed, &QCheckBox::clicked, this, [this](bool b) { m_filtro.ListarMatMed = b; });
    connect(m_valor, &QCheckBox::clicked, this, [this](bool b) { m_filtro.ComValor = b; });
    connect(m_todosPacotes, &QCheckBox::clicked, this, [this](bool b) { m_filtro.ListarTodosPacotes = b; });
    // This signal also fires when code changes the selection, which is why atualizaProprios blocks
    // it.
    connect(m_grupo, &QComboBox::currentTextChanged, this, [this](const QString &t) { m_filtro.Grupo = t; });
    // The percentages are stored at each keystroke, so the filter has the current text even while
    // the box keeps the focus.
    connect(m_simpro, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.Simpro = t; });
    connect(m_brasindice, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.Brasindice = t; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // The first refresh comes last, once all the controls it writes to exist.
    atualiza();
}

bool TFiltroPacotesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_convenio && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        // The picker gets the text now in the box. If nothing is chosen the filter stays as it
        // was, and F1 is consumed either way.
        LookupRequest pedido{QStringLiteral("ConsultaConvenio"), {}, {}, m_convenio->text(), {}};
        if (const std::optional<QVariant> escolhido = LookupProvider::current().choose(this, pedido))
            executa([this, codigo = escolhido->toInt()] { m_filtro.ConvenioDaConsulta(codigo); });
        return true;
    }
    return FiltroRelatorioDialog::eventFilter(watched, event);
}

void TFiltroPacotesDialog::atualizaProprios()
{
    // Covers a refresh that comes before the constructor has made the plan list. The controls made
    // after it are not tested, so no refresh may run between its creation and theirs.
    if (!m_lista)
        return;
    m_todos->setChecked(m_filtro.TodosConvenios);
    m_convenio->setEnabled(!m_filtro.TodosConvenios);
    m_lista->setEnabled(!m_filtro.TodosConvenios);
    // A box with the focus is left alone, so a refresh does not overwrite what is being typed. The
    // two percentage boxes below follow the same rule.
    if (!m_convenio->hasFocus())
        m_convenio->setText(m_filtro.w_Convenio);
    {
        const QSignalBlocker b(m_lista);
        const auto &itens = m_filtro.itensConvenio();
        // The list is refilled only when the number of plans differs, so a refresh normally just
        // moves the selection. A new name with the same count would not show.
        if (m_lista->count() != int(itens.size())) {
            m_lista->clear();
            for (const ItemLookup &i : itens)
                m_lista->addItem(i.nome);
        }
        // An index of -1, for a code that is not listed, leaves the list with nothing selected.
        m_lista->setCurrentIndex(m_filtro.indiceConvenio());
    }
    m_procedimentos->setChecked(m_filtro.ListarProcedimentos);
    m_matMed->setChecked(m_filtro.ListarMatMed);
    m_valor->setChecked(m_filtro.ComValor);
    m_todosPacotes->setChecked(m_filtro.ListarTodosPacotes);
    m_todosPacotes->setVisible(m_filtro.ListarTodosPacotesVisivel);
    {
        const QSignalBlocker b(m_grupo);
        // A text that is not in the list leaves the selection unchanged.
        m_grupo->setCurrentText(m_filtro.Grupo);
    }
    if (!m_simpro->hasFocus())
        m_simpro->setText(m_filtro.Simpro);
    if (!m_brasindice->hasFocus())
        m_brasindice->setText(m_filtro.Brasindice);
}
