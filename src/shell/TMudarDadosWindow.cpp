/*
 * Builds the dialog for internal mail and the logged user's own data, and passes what the user
 * does on to a TMudarDados object, which holds the datasets and the rules. Clicks and tab changes
 * go down to that logic through protege; its mudou signal, and the one of its Acoes, come back
 * into atualiza(), which brings buttons and texts in line. The datasets are shared state: grids
 * and FieldBinders show them directly, while the combo boxes are filled by hand from the datasets'
 * signals. Widgets and connections have to exist before FormCreate() runs, and each showing of the
 * window goes through FormActivate().
 */
#include "shell/TMudarDadosWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "ui/CoresTela.h"
#include "ui/MenuPrincipal.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// QColor::name() gives the "#rrggbb" form that a style sheet accepts, so red 255, green 128, blue
// 0 becomes "#ff8000".
QString nomeCor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue()).name();
}

// The coloured bar that heads each tab.
QLabel *titulo(const QString &texto, QWidget *dono)
{
    auto *l = new QLabel(texto, dono);
    l->setObjectName(QStringLiteral("Titulo"));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setMargin(4);
    // coresTela() may have no colours to give; the bar then takes the default title colour of
    // TDados, so its white text still has a coloured ground.
    const std::optional<CoresTela> cores = coresTela();
    const Cor cor = cores ? cores->titulo : TDados::corPadraoTitulo();
    l->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(nomeCor(cor)));
    return l;
}

// The button's picture from the "figuras" folder, when the installation has it.
void figura(QAbstractButton *botao, const QString &arquivo)
{
    // Without the file the button keeps its text alone, so a missing picture is not an error.
    if (ExisteFigura(arquivo))
        botao->setIcon(QIcon(CaminhoFigura(arquivo)));
}

// Read-only instead of disabled, so the user can still select and copy the text.
QLineEdit *somenteLeitura(QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The logic object is a child of the dialog and is created before any widget, because the tab
// builders called below bind their controls to its datasets.
TMudarDadosWindow::TMudarDadosWindow(ContextoSistema &ctx, QWidget *parent)
    : QDialog(parent), m_logica(new TMudarDados(ctx, this))
{
    setObjectName(QStringLiteral("MudarDados"));
    setWindowTitle(TMudarDados::Caption());
    // Set before anything can print: the logic has no window of its own and hands each finished
    // report back through this function.
    m_logica->MostraRelatorio = [this](Report &r, bool direto) { mostraRelatorio(r, direto); };

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QFrame(this);
    topo->setObjectName(QStringLiteral("PanelTopo"));
    topo->setFrameShape(QFrame::StyledPanel);
    auto *gradeTopo = new QGridLayout(topo);
    // These three stay empty here; showEvent() fills them, so they are read again at each showing.
    m_nome = somenteLeitura(topo);
    m_nascimento = somenteLeitura(topo);
    m_email = somenteLeitura(topo);
    m_de = new QDateEdit(topo);
    m_ate = new QDateEdit(topo);
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_imprimir = new QPushButton(QStringLiteral("Imprimir"), topo);
    m_imprimir->setObjectName(QStringLiteral("BitBtnImprimir"));
    figura(m_imprimir, QStringLiteral("print1.bmp"));
    m_direto = new QCheckBox(QStringLiteral("CheckBox1"), topo);
    m_direto->setObjectName(QStringLiteral("CheckBox1"));
    gradeTopo->addWidget(new QLabel(QStringLiteral("Nome"), topo), 0, 0);
    gradeTopo->addWidget(m_nome, 0, 1, 1, 3);
    gradeTopo->addWidget(new QLabel(QStringLiteral("Nascimento"), topo), 1, 0);
    gradeTopo->addWidget(m_nascimento, 1, 1);
    gradeTopo->addWidget(new QLabel(QStringLiteral("E-mail"), topo), 1, 2);
    gradeTopo->addWidget(m_email, 1, 3);
    gradeTopo->addWidget(new QLabel(QStringLiteral("De"), topo), 0, 4);
    gradeTopo->addWidget(m_de, 0, 5);
    gradeTopo->addWidget(new QLabel(QStringLiteral("Até"), topo), 1, 4);
    gradeTopo->addWidget(m_ate, 1, 5);
    gradeTopo->addWidget(m_imprimir, 0, 6);
    gradeTopo->addWidget(m_direto, 1, 6);
    layout->addWidget(topo);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl1"));
    // The order of the addTab() calls must follow the enum TMudarDados::Aba, because the tab index
    // is cast to it. Index 3, "Itens Enviados", becomes Aba::Enviados; a tab inserted before it
    // without a matching enum value would make the logic act on the wrong tab.
    m_abas->addTab(abaRedigir(), QStringLiteral("Redigir Mensagens"));
    m_abas->addTab(abaGrupo(), QStringLiteral("Regidir Mensagem para Grupo"));
    m_abas->addTab(abaCaixa(m_logica->Recebidas, QStringLiteral("Minhas Mensagens Recebidas")),
                   QStringLiteral("Caixa de Entrada"));
    m_abas->addTab(abaCaixa(m_logica->Enviadas, QStringLiteral("Minhas Mensagens Enviadas")),
                   QStringLiteral("Itens Enviados"));
    m_abas->addTab(abaDadosPessoais(), QStringLiteral("Mudar Dados/Senha"));
    m_abas->addTab(abaAcessos(), QStringLiteral("Acessos"));
    layout->addWidget(m_abas, 1);

    // Connected only after the tabs are in place: the first addTab() already changes the current
    // index from -1 to 0, and that must not reach MudaAba() while the window is half built.
    // Attachments are refreshed as well, since a page inside the new tab may just have come into
    // sight.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int i) {
        protege([this, i] { m_logica->MudaAba(TMudarDados::Aba(i)); });
        protege([this] { atualizaAnexos(); });
    });
    // A new date is only stored in the logic. No list is queried here; the period is taken into
    // account when the logic next uses it.
    connect(m_de, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->De = d; });
    connect(m_ate, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->Ate = d; });
    connect(m_imprimir, &QPushButton::clicked, this,
            [this] { protege([this] { m_logica->ImprimeMensagemClick(m_direto->isChecked()); }); });
    // atualiza() uses m_estado, m_imprimir and the group fields without testing them, so these two
    // connections must come after the tabs are built.
    connect(m_logica, &TMudarDados::mudou, this, &TMudarDadosWindow::atualiza);
    connect(&m_logica->Acoes, &AcoesCadastro::mudou, this, &TMudarDadosWindow::atualiza);
    // accept() does not pass through reject(), so a close asked for by the logic, as after "&Ok"
    // or "&Cancela", does not run FormClose().
    connect(m_logica, &TMudarDados::fechar, this, &QDialog::accept);

    // Runs after all the connections, so that a dataset reset while it works fills the combo
    // boxes; earlier, those signals would find no listener and the lists would stay empty.
    protege([this] { m_logica->FormCreate(); });
    {
        // The dates come from the logic, so the edits are silenced to keep dateChanged from
        // writing the same values back.
        const QSignalBlocker b1(m_de), b2(m_ate);
        m_de->setDate(m_logica->De);
        m_ate->setDate(m_logica->Ate);
    }
    resize(900, 640);
}

TMudarDadosWindow::~TMudarDadosWindow() = default;

// Makes a named button whose action runs under protege at each click. The name is what botao()
// searches for, so it should be unique within the window.
QPushButton *TMudarDadosWindow::novoBotao(const QString &nome, const QString &texto, QWidget *dono,
                                          std::function<void()> acao)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(nome);
    // Inside a QDialog a push button is auto-default, and Enter typed in a line edit could press
    // it; here that might send or delete a message.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { protege(acao); });
    return b;
}

QPushButton *TMudarDadosWindow::botao(const QString &nome) const
{
    // The search goes through all descendants, tabs included, and gives null when no button has
    // that name.
    return findChild<QPushButton *>(nome);
}

QWidget *TMudarDadosWindow::abaRedigir()
{
    auto *aba = new QWidget(this);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(titulo(QStringLiteral("Enviar Mensagem Nova"), aba));

    using A = AcoesCadastro;
    AcoesCadastro &acoes = m_logica->Acoes;
    auto *barra = new QHBoxLayout;
    const struct {
        A::Acao acao;
        const char *nome;
        const char *texto;
    } botoes[] = {
        {A::Primeiro, "NavFirst", "|<"},
        {A::Anterior, "NavPrior", "<"},
        {A::Proximo, "NavNext", ">"},
        {A::Ultimo, "NavLast", ">|"},
        {A::Incluir, "AcaoIncluir", "Mensagem Nova"},
        {A::Alterar, "AcaoAlterar", "Editar Mensagem"},
        {A::Excluir, "AcaoDeletar", "Excluir Mensagem"},
        {A::Salvar, "AcaoSalvar", "Gravar  e Enviar Mensagem"},
        {A::Cancelar, "AcaoCancelar", "Cancelar Envio de mensagem"},
        {A::Auditoria, "Auditoria", "Auditoria - F12"},
    };
    // One loop creates the buttons in display order and files each under its action number, which
    // lets atualiza() enable them by walking the actions.
    for (const auto &b : botoes) {
        // Copied because b refers to a local array that is gone by the time the button is clicked.
        const A::Acao acao = b.acao;
        // Deleting is the exception: it goes to the logic's own handler, which asks no question,
        // while the other actions run through Acoes.
        auto *botao = novoBotao(QLatin1String(b.nome), QString::fromUtf8(b.texto), aba, [this, acao] {
            if (acao == A::Excluir)
                m_logica->ExcluirMensagemClick();
            else
                m_logica->Acoes.executa(acao);
        });
        m_acoes[size_t(acao)] = botao;
        barra->addWidget(botao);
    }
    m_acoes[size_t(A::Auditoria)]->setShortcut(QKeySequence(Qt::Key_F12));
    CarregaFigurasBotoes(m_acoes[A::Primeiro], m_acoes[A::Anterior], m_acoes[A::Proximo], m_acoes[A::Ultimo],
                         m_acoes[A::Incluir], m_acoes[A::Alterar], m_acoes[A::Excluir], m_acoes[A::Salvar],
                         m_acoes[A::Cancelar]);
    barra->addStretch(1);
    m_estado = new QLabel(acoes.estado(), aba);
    m_estado->setObjectName(QStringLiteral("Estado"));
    barra->addWidget(m_estado);
    layout->addLayout(barra);

    auto *form = new QFormLayout;
    m_para = new QComboBox(aba);
    m_para->setObjectName(QStringLiteral("Para"));
    // activated is emitted only for a choice made by the user, so the setCurrentIndex() in
    // mostraPara() does not come back here as an edit.
    connect(m_para, &QComboBox::activated, this, [this](int i) { protege([this, i] { escolhePara(i); }); });
    auto *assunto = new QLineEdit(aba);
    assunto->setObjectName(QStringLiteral("Assunto"));
    auto *corpo = new QPlainTextEdit(aba);
    corpo->setObjectName(QStringLiteral("Mensagem"));
    auto *binder = new FieldBinder(m_logica->Mensagens, aba);
    // Typing must not open a message for editing by itself; "Mensagem Nova" and "Editar Mensagem"
    // do that, and the recipient box follows the same rule through isEditing().
    binder->setAutoEdit(false);
    binder->bind(assunto, QStringLiteral("ASSUNTO"));
    binder->bind(corpo, QStringLiteral("MENSAGEM"));
    form->addRow(QStringLiteral("Para"), m_para);
    form->addRow(QStringLiteral("Assunto"), assunto);
    layout->addLayout(form);
    m_anexos = paginasDaMensagem(*layout, QStringLiteral("PaginasMensagem"), corpo, QStringLiteral("Mensagens"));

    // The recipient box has no binder, so it listens to all three signals: another row or a reset
    // may change PARA, and a change of state decides whether the box is enabled.
    connect(&m_logica->Mensagens, &Dataset::currentRowChanged, this, &TMudarDadosWindow::mostraPara);
    connect(&m_logica->Mensagens, &Dataset::reset, this, &TMudarDadosWindow::mostraPara);
    connect(&m_logica->Mensagens, &Dataset::stateChanged, this, &TMudarDadosWindow::mostraPara);
    // The state counts here too, not just the row: a new message has no attachment key until it is
    // saved, and posting it is what gives the page one.
    const auto anexos = [this] { protege([this] { atualizaAnexos(); }); };
    connect(&m_logica->Mensagens, &Dataset::currentRowChanged, this, anexos);
    connect(&m_logica->Mensagens, &Dataset::reset, this, anexos);
    connect(&m_logica->Mensagens, &Dataset::stateChanged, this, anexos);
    // Rebuilds the recipient list whenever the users are reloaded. Each item shows A_NOME and
    // carries CODIGO as its data, the value stored in PARA. An inactive dataset leaves the list
    // empty.
    connect(&m_logica->Usuarios, &Dataset::reset, this, [this] {
        const QSignalBlocker b(m_para);
        m_para->clear();
        Dataset &u = m_logica->Usuarios;
        if (u.active()) {
            const Field &codigo = u.fieldByName("CODIGO");
            const Field &nome = u.fieldByName("A_NOME");
            const int n = u.recordCount();
            for (int i = 0; i < n; ++i)
                m_para->addItem(u.valueAt(i, nome).toString(), u.valueAt(i, codigo));
        }
        // clear() dropped the selection, so the recipient of the current message is looked up
        // again in the new list.
        mostraPara();
    });
    return aba;
}

// Shows the recipient by searching the items' data for PARA. With no current message the index is
// -1 and the box is blank; findData() also gives -1 when the code is not in the list, so an
// unknown recipient shows blank instead of as a wrong name.
void TMudarDadosWindow::mostraPara()
{
    Dataset &m = m_logica->Mensagens;
    const QSignalBlocker b(m_para);
    const bool temRegistro = m.active() && !m.isEmpty();
    m_para->setCurrentIndex(temRegistro ? m_para->findData(m.fieldByName("PARA").value()) : -1);
    m_para->setEnabled(m.isEditing());
}

void TMudarDadosWindow::escolhePara(int indice)
{
    Dataset &m = m_logica->Mensagens;
    // PARA is written only while the message is being inserted or edited, the same condition that
    // enables the box.
    if (m.isEditing())
        m.fieldByName("PARA").setValue(m_para->itemData(indice));
}

// Builds the group tab: choosing a department lets the logic load its users into the grid, and the
// rows selected there can narrow the sending.
QWidget *TMudarDadosWindow::abaGrupo()
{
    auto *aba = new QWidget(this);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(titulo(QStringLiteral("Enviar Mensagem Nova para Grupo"), aba));
    auto *form = new QFormLayout;
    m_depto = new QComboBox(aba);
    m_depto->setObjectName(QStringLiteral("Depto"));
    form->addRow(QStringLiteral("Departamento"), m_depto);
    layout->addLayout(form);
    m_gradeGrupo = new DBGrid(aba);
    m_gradeGrupo->setObjectName(QStringLiteral("GradeGrupo"));
    m_gradeGrupo->setDataset(&m_logica->UsuariosDepto);
    m_gradeGrupo->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("EMAIL")});
    m_gradeGrupo->setReadOnly(true);
    m_gradeGrupo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_gradeGrupo->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    PintaGradeZebrada(*m_gradeGrupo);
    layout->addWidget(m_gradeGrupo, 1);
    auto *form2 = new QFormLayout;
    m_assuntoGrupo = new QLineEdit(aba);
    m_assuntoGrupo->setObjectName(QStringLiteral("AssuntoGrupo"));
    m_assuntoGrupo->setMaxLength(100);
    m_textoGrupo = new QPlainTextEdit(aba);
    m_textoGrupo->setObjectName(QStringLiteral("TextoGrupo"));
    form2->addRow(QStringLiteral("Assunto"), m_assuntoGrupo);
    layout->addLayout(form2);
    m_anexosGrupo = paginasDaMensagem(*layout, QStringLiteral("PaginasGrupo"), m_textoGrupo, QStringLiteral("Mensagem"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *limpar = novoBotao(QStringLiteral("Limpar"), QStringLiteral("Limpar"), aba, [this] { m_logica->LimparClick(); });
    figura(limpar, QStringLiteral("excluir.bmp"));
    botoes->addWidget(limpar);
    // Subject and text live in the widgets while the user types and are copied to the logic only
    // at this click, just before EnviarClick() reads them.
    auto *enviar = novoBotao(QStringLiteral("Enviar"), QStringLiteral("Enviar"), aba, [this] {
        m_logica->AssuntoGrupo = m_assuntoGrupo->text();
        m_logica->TextoGrupo = m_textoGrupo->toPlainText();
        QList<int> codigos;
        Dataset &u = m_logica->UsuariosDepto;
        const Field &codigo = u.fieldByName("CODIGO");
        // selectedRows() returns rows whose columns are all selected, and the grid row serves
        // directly as the record index for valueAt(). The codes go on unfiltered: a single one
        // does not narrow the sending, since EnviarClick() restricts it from two codes up.
        for (const QModelIndex &i : m_gradeGrupo->selectionModel()->selectedRows())
            codigos << u.valueAt(i.row(), codigo).toInt();
        m_logica->EnviarClick(codigos);
    });
    figura(enviar, QStringLiteral("email.bmp"));
    botoes->addWidget(enviar);
    layout->addLayout(botoes);

    connect(&m_logica->Depto, &Dataset::reset, this, [this] {
        const QSignalBlocker b(m_depto);
        m_depto->clear();
        Dataset &d = m_logica->Depto;
        if (!d.active())
            return;
        const Field &depto = d.fieldByName("DEPTO");
        const Field &nome = d.fieldByName("NOME");
        const int n = d.recordCount();
        for (int i = 0; i < n; ++i)
            m_depto->addItem(d.valueAt(i, nome).toString(), d.valueAt(i, depto));
        // Items were added in record order, so the current record gives the index: recNo() counts
        // from 1 and the combo from 0, hence record 1 is item 0. An empty dataset selects nothing.
        m_depto->setCurrentIndex(d.isEmpty() ? -1 : d.recNo() - 1);
    });
    connect(m_depto, &QComboBox::activated, this, [this](int i) {
        const int depto = m_depto->itemData(i).toInt();
        protege([this, depto] { m_logica->DeptoClick(depto); });
    });
    return aba;
}

// Serves both the inbox and the sent tab, so both datasets must have the fields A_NOME, ASSUNTO,
// DATA1 and MENSAGEM. The dataset's objectName must already be set, because it names the grid and
// is the ending that tells the two print buttons apart.
QWidget *TMudarDadosWindow::abaCaixa(Dataset &ds, const QString &texto)
{
    auto *aba = new QWidget(this);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(titulo(texto, aba));
    auto *grade = new DBGrid(aba);
    grade->setObjectName(ds.objectName());
    grade->setDataset(&ds);
    grade->setColumns({QStringLiteral("A_NOME"), QStringLiteral("ASSUNTO"), QStringLiteral("DATA1")});
    grade->setReadOnly(true);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->setColumnWidth(0, 220);
    PintaGradeZebrada(*grade);
    layout->addWidget(grade, 1);
    auto *corpo = new QPlainTextEdit(aba);
    corpo->setReadOnly(true);
    // The text under the grid follows the grid's current row, as both look at the same dataset.
    auto *binder = new FieldBinder(ds, aba);
    binder->bind(corpo, QStringLiteral("MENSAGEM"));
    layout->addWidget(corpo, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(novoBotao(QStringLiteral("Imprimir") + ds.objectName(), QStringLiteral("Imprimir"), aba,
                                [this] { m_logica->ImprimeListaClick(); }));
    layout->addLayout(botoes);
    return aba;
}

QWidget *TMudarDadosWindow::abaDadosPessoais()
{
    auto *aba = new QWidget(this);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(titulo(QStringLiteral("Meus Dados Pessoais"), aba));
    auto *form = new QFormLayout;
    auto *html = new QLineEdit(aba);
    html->setObjectName(QStringLiteral("HTML"));
    auto *senha = new QLineEdit(aba);
    senha->setObjectName(QStringLiteral("Senha"));
    senha->setEchoMode(QLineEdit::Password);
    auto *direto = new QCheckBox(QStringLiteral("Vai direto p/ Site Selecionado"), aba);
    direto->setObjectName(QStringLiteral("DIRETOAOSITE"));
    m_pele = new QComboBox(aba);
    m_pele->setObjectName(QStringLiteral("Pele"));
    // The skins are listed once, when the window is built; a file added to the folder later does
    // not appear in this window.
    m_pele->addItems(m_logica->Peles());
    // No skin is preselected, so the box does not tell which one is in use; it only takes a
    // choice.
    m_pele->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Página Inicial"), html);
    form->addRow(QStringLiteral("Senha"), senha);
    form->addRow(QString(), direto);
    form->addRow(QStringLiteral("Pele (Skin)"), m_pele);
    layout->addLayout(form);
    layout->addStretch(1);
    // Vendedor() opens and positions the user's row, which can fail, and this runs inside the
    // constructor; hence protege around the binding.
    protege([this, aba, html, senha, direto] {
        auto *binder = new FieldBinder(m_logica->Vendedor(), aba);
        binder->bind(html, QStringLiteral("HTML"));
        binder->bind(senha, QStringLiteral("SENHA"));
        binder->bind(direto, QStringLiteral("DIRETOAOSITE"));
    });
    // A skin takes effect as soon as it is chosen, without waiting for "&Ok".
    connect(m_pele, &QComboBox::activated, this, [this](int i) {
        const QString pele = m_pele->itemText(i);
        protege([this, pele] { m_logica->PeleClick(pele); });
    });
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(novoBotao(QStringLiteral("Ok"), QStringLiteral("&Ok"), aba, [this] { m_logica->OkClick(); }));
    botoes->addWidget(
        novoBotao(QStringLiteral("Cancela"), QStringLiteral("&Cancela"), aba, [this] { m_logica->CancelaClick(); }));
    layout->addLayout(botoes);
    return aba;
}

QWidget *TMudarDadosWindow::abaAcessos()
{
    auto *aba = new QWidget(this);
    auto *layout = new QVBoxLayout(aba);
    layout->addWidget(titulo(QStringLiteral("Meus Acessos"), aba));
    auto *grade = new DBGrid(aba);
    grade->setObjectName(QStringLiteral("GradeAcessos"));
    grade->setDataset(&m_logica->Acessos);
    grade->setColumns({QStringLiteral("PROGRAMA"), QStringLiteral("INCLUIR"), QStringLiteral("ALTERAR"),
                       QStringLiteral("EXCLUIR")});
    grade->setReadOnly(true);
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    PintaGradeZebrada(*grade);
    layout->addWidget(grade, 1);
    layout->addWidget(novoBotao(QStringLiteral("EnviarAcessos"), QStringLiteral("Enviar para meu email os meus acessos"),
                                aba, [this] { m_logica->EnviarAcessosClick(); }),
                      0, Qt::AlignRight);
    return aba;
}

// Brings the controls that no binder looks after in line with the logic: action buttons, state
// label, print controls, group texts and recipient.
void TMudarDadosWindow::atualiza()
{
    AcoesCadastro &acoes = m_logica->Acoes;
    for (int a = 0; a < AcoesCadastro::NumeroDeAcoes; ++a)
        if (QPushButton *b = m_acoes[size_t(a)])
            b->setEnabled(acoes.habilitada(AcoesCadastro::Acao(a)));
    m_estado->setText(acoes.estado());
    m_imprimir->setVisible(m_logica->ImprimirVisivel());
    m_direto->setVisible(m_logica->ImprimirVisivel());
    // Written only when different: setText() and setPlainText() move the cursor and clear the undo
    // history, even when the text is the same.
    if (m_assuntoGrupo->text() != m_logica->AssuntoGrupo)
        m_assuntoGrupo->setText(m_logica->AssuntoGrupo);
    if (m_textoGrupo->toPlainText() != m_logica->TextoGrupo)
        m_textoGrupo->setPlainText(m_logica->TextoGrupo);
    mostraPara();
}

// Puts the message text and an empty attachments page into inner tabs, and returns that page for
// atualizaAnexos() to fill. addTab() takes the text widget over, so the caller must not place it
// in a layout as well.
QWidget *TMudarDadosWindow::paginasDaMensagem(QVBoxLayout &layout, const QString &nome, QWidget *texto,
                                              const QString &legenda)
{
    auto *paginas = new QTabWidget(texto->parentWidget());
    paginas->setObjectName(nome);
    paginas->addTab(texto, legenda);
    // The image bank takes the page over when it is first shown.
    auto *anexos = new QWidget(paginas);
    anexos->setObjectName(QStringLiteral("Anexos"));
    (new QVBoxLayout(anexos))->setContentsMargins(0, 0, 0, 0);
    paginas->addTab(anexos, QStringLiteral("Anexo(s)"));
    layout.addWidget(paginas, 1);
    // A hidden page is passed over by atualizaAnexos(), so it has to be called again when the user
    // turns to the page.
    connect(paginas, &QTabWidget::currentChanged, this, [this] { protege([this] { atualizaAnexos(); }); });
    return anexos;
}

// Loads the current message's attachments into whichever page is visible. The key a page was last
// loaded with is kept in its "chave" property; a page not loaded yet has none, which reads as an
// empty string, so with no saved message nothing is opened there. Without a mostraAnexos function
// the pages stay empty.
void TMudarDadosWindow::atualizaAnexos()
{
    if (!mostraAnexos)
        return;
    const QString chave = m_logica->ChaveAnexos();
    for (QWidget *pagina : {m_anexos, m_anexosGrupo}) {
        // Only a page in sight follows the message, and only when the key changed: reopening
        // would drop a document the user is still describing.
        if (!pagina || !pagina->isVisible() || pagina->property("chave").toString() == chave)
            continue;
        // Stored before the call, so a dataset or tab signal raised while the page is loading
        // finds the key already equal and does not load it a second time.
        pagina->setProperty("chave", chave);
        mostraAnexos(pagina, chave);
    }
}

// Turns the report into a document first, then either hands that document over to the preview or
// sends it to the printer. A printing failure comes back as a result, not as an exception, so it
// has to be shown here.
void TMudarDadosWindow::mostraRelatorio(Report &relatorio, bool direto)
{
    ReportDocument documento = relatorio.prepare();
    if (!direto) {
        ReportPreviewWindow::preview(std::move(documento), this);
        return;
    }
    const ExportResult r = ReportPrinter::print(documento);
    if (!r)
        Prompter::current().error(r.message);
}

void TMudarDadosWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] {
        m_nome->setText(m_logica->NomeUsuario());
        m_nascimento->setText(m_logica->NascimentoUsuario());
        m_email->setText(m_logica->EmailUsuario());
    });
    {
        // setCurrentIndex(0) would signal only if another tab had been left open. Silenced, each
        // showing takes the same path, with FormActivate() as the single entry into the logic.
        const QSignalBlocker b(m_abas);
        m_abas->setCurrentIndex(0);
    }
    protege([this] { m_logica->FormActivate(); });
    // Called directly, so the controls are right even if FormActivate() did not emit mudou.
    atualiza();
}

// Esc and the title bar's close button both end here in a QDialog. FormClose() runs first, so the
// user row shared with the rest of the program is out of editing before the window disappears.
void TMudarDadosWindow::reject()
{
    protege([this] { m_logica->FormClose(); });
    QDialog::reject();
}

// contexto is captured by value because the menu keeps the factory and calls it long after this
// function has returned. Each window made gets the context current at that moment.
void TMudarDadosWindow::registra(std::function<ContextoSistema &()> contexto)
{
    // The session is asked for when the dialog is made: the screens are registered before any
    // session is installed.
    MenuPrincipal::registraTela(QStringLiteral("TMudarDados"),
                                {[contexto](QWidget *dono) { return new TMudarDadosWindow(contexto(), dono); }, {}, {}});
}
