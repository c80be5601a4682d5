/*
 * Builds the user register's window and keeps it in step with m_logica, the object that holds the
 * datasets and the rules. The constructor creates the logic, the field binder and the action bar,
 * then the tab pages, which depend on them, and finally connects the signals. User actions run
 * through protege into m_logica; its mudou signal, and that of its actions, leads back to
 * atualiza, which sets buttons, captions and pictures from the current state. Tab positions are
 * cast directly to TCad_Usuario::Aba, so the two orders must agree.
 */
#include "shell/TCad_UsuarioWindow.h"
#include "shell/ListaUsuariosWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QPixmap>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Data boxes light yellow, light blue while they have the focus; code boxes left alone.
const char *const EstiloCaixas =
    "QLineEdit, QDateEdit, QComboBox, QPlainTextEdit { background-color: rgb(226, 226, 197); }"
    "QLineEdit:focus, QDateEdit:focus, QComboBox:focus, QPlainTextEdit:focus { background-color: rgb(223, 238, 247); }"
    "QLineEdit#Codigo { background-color: palette(window); }";

// Uses the screen's own title colour if one is configured and the program's default otherwise.
// name() gives the #rrggbb form that the style sheet in criaCadastro takes.
QString corTitulo()
{
    const std::optional<CoresTela> cores = coresTela();
    const Cor c = cores ? cores->titulo : TDados::corPadraoTitulo();
    return QColor(c.red(), c.green(), c.blue()).name();
}

QDateEdit *caixaData(QWidget *dono)
{
    auto *d = new QDateEdit(dono);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // Qt shows this text when the box is at its minimum date, so such a date looks blank. It has
    // to be a space, because an empty string switches the feature off.
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

} // namespace

TCad_UsuarioWindow::TCad_UsuarioWindow(ContextoSistema &ctx, QWidget *parent)
    : QWidget(parent), m_logica(new TCad_Usuario(ctx, this))
{
    // Checked before any widget is built. On the throw the QWidget base is destroyed, and it
    // deletes m_logica, which is already its child.
    if (!PermiteAbrirTela(TCad_Usuario::Programa()))
        throw SilentAbort();
    setWindowTitle(TCad_Usuario::Caption());
    setObjectName(QStringLiteral("TCad_Usuario"));
    // The logic asks for a choice through this callback and so needs no window of its own;
    // UnidadeBusca, for one, gets the unit's key this way.
    m_logica->escolhe = [this](const QString &tipo) {
        return LookupProvider::current().choose(this, LookupRequest{tipo, {}, {}, {}, {}});
    };

    // The binder must exist before the pages, because criaCadastro binds its boxes to Usuario
    // while creating them.
    m_binder = new FieldBinder(m_logica->Usuario, this);
    m_barra = new BarraCadastro(m_logica->Acoes, this);
    m_barra->instalaAtalhos(this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(novoBotao(QStringLiteral("Ir Para"), this,
                              [this] { m_logica->Acoes.executa(AcoesCadastro::BuscaCodigo); }));
    topo->addWidget(novoBotao(QStringLiteral("Pesquisa"), this,
                              [this] { m_logica->Acoes.executa(AcoesCadastro::BuscaNome); }));
    topo->addWidget(novoBotao(QStringLiteral("Auditoria - F12"), this,
                              [this] { m_logica->Acoes.executa(AcoesCadastro::Auditoria); }));
    topo->addWidget(novoBotao(QStringLiteral("Gerar Cadastro Profissional"), this,
                              [this] { m_logica->GerarCadastroProfissionalClick(); }));
    topo->addWidget(novoBotao(QStringLiteral("Cadastrar Digital"), this, [this] { m_logica->CadastrarDigitalClick(); }));
    topo->addStretch();
    topo->addWidget(novoBotao(QStringLiteral("Ajuda"), this, [] { AjudaOnline(QStringLiteral("47")); }));

    // Assigned before the pages are made: criaListagem connects to m_abas to fill its filter when
    // the tab is first opened.
    m_abas = new QTabWidget(this);
    m_abas->setTabPosition(QTabWidget::West);
    // The order of the addTab calls is the numbering of Aba: the index is cast to the enum when
    // the tab changes, and index 0 is taken as Cadastro elsewhere. A tab inserted in between would
    // shift the meaning of those after it.
    m_abas->addTab(criaCadastro(), QStringLiteral("Cadastro"));
    m_abas->addTab(criaOutrosDados(), QStringLiteral("Outros Dados"));
    m_abas->addTab(criaParametros(), QStringLiteral("Parametros"));
    m_abas->addTab(criaListagem(), QStringLiteral("Listagem"));
    auto *documentos = new QLabel(QStringLiteral("Documentos do usuário"), m_abas);
    documentos->setAlignment(Qt::AlignCenter);
    m_abas->addTab(documentos, QStringLiteral("Documentos"));
    // Connected after the tabs are added, so the currentChanged that Qt emits for the first addTab
    // does not reach MudaAba. The filter's handler in criaListagem was connected earlier and so
    // runs first.
    connect(m_abas, &QTabWidget::currentChanged, this, [this, documentos](int i) {
        protege([this, i] { m_logica->MudaAba(TCad_Usuario::Aba(i)); });
        // The documents page is filled by an optional callback, which receives the label and a key
        // made of the word USUARIO and the code: user 12 gives "USUARIO12".
        if (TCad_Usuario::Aba(i) == TCad_Usuario::Aba::Documentos && mostraDocumentos)
            protege([this, documentos] {
                mostraDocumentos(documentos, QStringLiteral("USUARIO") + QString::number(m_logica->codigoAtual()));
            });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_barra);
    layout->addLayout(topo);
    layout->addWidget(m_abas, 1);

    auto *scroll = new QShortcut(QKeySequence(Qt::Key_ScrollLock), this);
    // The shortcut answers while the focus is in this window or one of its children, and not
    // elsewhere in the program.
    scroll->setContext(Qt::WidgetWithChildrenShortcut);
    connect(scroll, &QShortcut::activated, this, [this] { protege([this] { m_logica->BuscaPorDigital(); }); });

    // The logic reports through mudou and does not touch widgets; one slot redraws whatever may
    // have changed.
    connect(m_logica, &TCad_Usuario::mudou, this, &TCad_UsuarioWindow::atualiza);
    // Moving to index 0 fires currentChanged and so MudaAba, which returns at once if the logic is
    // already on that tab, as it is when ListaEscolhida emits this.
    connect(m_logica, &TCad_Usuario::mostraCadastro, this, [this] {
        m_abas->setCurrentIndex(0);
        m_cpf->setFocus();
    });
    // The edit may not have started, or another tab may be in front, so both are tested before the
    // focus moves to the name.
    connect(m_barra->acao(AcoesCadastro::Alterar), &QAction::triggered, this, [this] {
        if (m_abas->currentIndex() == 0 && m_logica->Usuario.isEditing())
            m_nome->setFocus();
    });
    connect(&m_logica->Acoes, &AcoesCadastro::mudou, this, &TCad_UsuarioWindow::atualiza);

    // Runs after the pages are built, since findChildren sees only the grids that exist by then.
    for (DBGrid *grade : findChildren<DBGrid *>())
        PintaGradeZebrada(*grade);
    // By now the pages and connections are in place, so a mudou emitted from FormCreate finds the
    // widgets that atualiza uses.
    m_logica->FormCreate();
    m_binder->verify();
    protege([this] { preencheDepartamentos(); });
    // Needed after preencheDepartamentos, which refills the combo box without choosing the
    // record's department.
    atualiza();
}

TCad_UsuarioWindow::~TCad_UsuarioWindow() = default;

// The caption doubles as the object name, by which botao() finds the button. Changing a caption
// used in atualiza therefore means changing it there too, or that button quietly stops being
// enabled and disabled.
QPushButton *TCad_UsuarioWindow::novoBotao(const QString &texto, QWidget *dono, std::function<void()> acao)
{
    auto *b = new QPushButton(texto, dono);
    b->setObjectName(texto);
    // The click goes through protege, so the callers pass their action bare.
    connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { protege(acao); });
    return b;
}

// Searches by caption through the whole window and returns null when no button has that name;
// callers test the result.
QPushButton *TCad_UsuarioWindow::botao(const QString &nome) const
{
    return findChild<QPushButton *>(nome);
}

// Builds the main tab in two form columns, with the check boxes and the message to the user below.
// Boxes bound through m_binder exchange their values with Usuario; the password, department,
// photograph and title are handled apart and refreshed in atualiza.
QWidget *TCad_UsuarioWindow::criaCadastro()
{
    auto *pagina = new QWidget(this);
    pagina->setStyleSheet(QLatin1String(EstiloCaixas));
    auto *grade = new QGridLayout(pagina);
    m_barraTopo = new QLabel(TCad_Usuario::Caption(), pagina);
    m_barraTopo->setObjectName(QStringLiteral("BarraTopo"));
    m_barraTopo->setAlignment(Qt::AlignCenter);
    m_barraTopo->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-weight: bold; padding: 3px;")
                                   .arg(corTitulo()));
    // A label has no double-click signal, so eventFilter catches the event; on this bar it shows
    // the record as JSON.
    m_barraTopo->installEventFilter(this);
    grade->addWidget(m_barraTopo, 0, 0, 1, 2);
    auto *esquerda = new QFormLayout;
    auto *direita = new QFormLayout;
    grade->addLayout(esquerda, 1, 0);
    grade->addLayout(direita, 1, 1);

    // Creates a text box, names it after its field, binds it and adds it to the form. The box is
    // returned so that the caller can add a length limit or a password mode.
    const auto texto = [this, pagina](QFormLayout *f, const QString &rotulo, const char *campo) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QLatin1String(campo));
        m_binder->bind(e, QLatin1String(campo));
        f->addRow(rotulo, e);
        return e;
    };
    const auto data = [this, pagina](QFormLayout *f, const QString &rotulo, const char *campo) {
        auto *d = caixaData(pagina);
        m_binder->bind(d, QLatin1String(campo));
        f->addRow(rotulo, d);
    };
    // The caption belongs to the check box itself, so the form's label column stays empty.
    const auto marca = [this, pagina](QFormLayout *f, const QString &rotulo, const char *campo) {
        auto *c = new QCheckBox(rotulo, pagina);
        m_binder->bind(c, QLatin1String(campo));
        f->addRow(QString(), c);
    };
    const auto lista = [this, pagina](QFormLayout *f, const QString &rotulo, const char *campo,
                                      const QStringList &valores) {
        auto *c = new QComboBox(pagina);
        c->addItems(valores);
        m_binder->bind(c, QLatin1String(campo));
        f->addRow(rotulo, c);
    };

    QLineEdit *codigo = texto(esquerda, QStringLiteral("Código"), "CODIGO");
    // Replaces the name CODIGO given by the helper, because the style sheet's #Codigo selector is
    // case-sensitive and gives this box the plain window colour.
    codigo->setObjectName(QStringLiteral("Codigo"));
    codigo->setReadOnly(true);
    QLineEdit *cpf = texto(esquerda, QStringLiteral("C.P.F."), "A_CPF");
    m_cpf = cpf;
    // Eleven characters hold the digits of a CPF and leave no room for dots or a dash.
    cpf->setMaxLength(11);
    // When CPFSaida refuses the number, the focus returns to the box so that the user can correct
    // it.
    connect(cpf, &QLineEdit::editingFinished, this, [this, cpf] {
        if (!m_logica->CPFSaida(cpf->text()))
            cpf->setFocus();
    });
    m_nome = texto(esquerda, QStringLiteral("Nome"), "A_NOME");
    texto(esquerda, QStringLiteral("Apelido"), "APELIDO");

    // Not bound to a field: the typed text goes to the logic through setSenha, and the box shows
    // only a mask while browsing.
    m_senha = new QLineEdit(pagina);
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setMaxLength(60);
    m_forca = new QLabel(pagina);
    m_forca->setObjectName(QStringLiteral("ForcaSenha"));
    // textEdited fires for typing only, not for setText, so the asterisks written by atualiza are
    // never taken for a new password.
    connect(m_senha, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->setSenha(t); });
    auto *linhaSenha = new QHBoxLayout;
    linhaSenha->addWidget(m_senha);
    linhaSenha->addWidget(m_forca);
    esquerda->addRow(QStringLiteral("Senha"), linhaSenha);
    marca(esquerda, QStringLiteral("Solicitar Alterar Senha"), "SOLICITASENHA");
    lista(esquerda, QStringLiteral("Estado"), "ATIVO", {QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("N")});
    data(esquerda, QStringLiteral("Senha Expira em"), "EXPIRA");
    texto(esquerda, QStringLiteral("Expediente de Trabalho - Incio"), "HORAINICIO");
    texto(esquerda, QStringLiteral("Final"), "HORAFIM");
    data(esquerda, QStringLiteral("Admissão"), "DATAADMISSAO");
    data(esquerda, QStringLiteral("Nascimento"), "NASCIMENTO");
    lista(esquerda, QStringLiteral("Sexo"), "SEXO", {QStringLiteral("M"), QStringLiteral("F")});
    // Chosen by name; the record keeps the department's code.
    m_depto = new QComboBox(pagina);
    m_depto->setObjectName(QStringLiteral("Departamento"));
    esquerda->addRow(QStringLiteral("Departamento"), m_depto);
    // activated fires only when the user chooses an item, so setting the index from atualiza does
    // not start an edit.
    connect(m_depto, &QComboBox::activated, this, [this](int i) {
        protege([this, i] {
            Dataset &u = m_logica->Usuario;
            // Choosing a department while browsing first starts an edit through the ordinary
            // action. The state is tested again afterwards because the action may not have led to
            // an edit.
            if (!u.isEditing())
                m_logica->Acoes.executa(AcoesCadastro::Alterar);
            if (u.isEditing())
                u.fieldByName("DEPTO").setValue(m_depto->itemData(i));
        });
        // Puts the combo box back on the record's department if the choice was not taken over.
        atualiza();
    });
    texto(esquerda, QStringLiteral("Função"), "FUNCAO");
    texto(esquerda, QStringLiteral("C.R."), "MATRICULA");
    auto *medico = new QLineEdit(pagina);
    medico->setObjectName(QStringLiteral("MEDICO"));
    m_medico = medico;
    // Lets eventFilter turn F1 or a typed letter into a search for the professional.
    medico->installEventFilter(this);
    auto *nomeMedico = new QLabel(pagina);
    // Binds the code box to MEDICO and shows the professional's name in the label beside it; the
    // last text is the message for an unknown code.
    m_binder->bindLookup(medico, LookupBinding{QStringLiteral("Medicos"), QStringLiteral("MEDICO"), {},
                                               {{QStringLiteral("A_NOME"), nomeMedico}}, {},
                                               QStringLiteral("Profissional não Cadastrado")});
    auto *linhaMedico = new QHBoxLayout;
    linhaMedico->addWidget(medico);
    linhaMedico->addWidget(nomeMedico, 1);
    esquerda->addRow(QStringLiteral("Profissional"), linhaMedico);
    texto(esquerda, QStringLiteral("Domínio\\Usuário do Active Directory"), "USUARIOAD");

    // Eight characters take the postal code without its dash.
    texto(direita, QStringLiteral("C.E.P."), "CEP")->setMaxLength(8);
    texto(direita, QStringLiteral("UF"), "UF")->setMaxLength(2);
    texto(direita, QStringLiteral("Cidade"), "CIDADE");
    texto(direita, QStringLiteral("Bairro"), "BAIRRO");
    texto(direita, QStringLiteral("Endereço"), "ENDERECO");
    texto(direita, QStringLiteral("Telefone"), "TELEFONE1");
    texto(direita, QStringLiteral("Telefone 2"), "TELEFONE2");
    texto(direita, QStringLiteral("Celular"), "CELULAR");
    texto(direita, QStringLiteral("E-mail"), "EMAIL");
    texto(direita, QStringLiteral("Servidor SMTP"), "SMTP");
    texto(direita, QStringLiteral("Usuário SMTP"), "SMTPUSERID");
    texto(direita, QStringLiteral("Senha SMTP"), "SMTPSENHA")->setEchoMode(QLineEdit::Password);
    texto(direita, QStringLiteral("Porta"), "PORTAEMAIL");
    marca(direita, QStringLiteral("Meu Servidor requer autenticação"), "EMAILAUTENTIC");
    marca(direita, QStringLiteral("Usar autenticação SSL"), "EMAILSSL");
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(novoBotao(QStringLiteral("Mapa"), pagina, [this] { m_logica->MapaClick(); }));
    acoes->addWidget(novoBotao(QStringLiteral("Enviar e-mail"), pagina, [this] { m_logica->EnviarEmailClick(); }));
    acoes->addWidget(novoBotao(QStringLiteral("Pesquisar CEP na Internet"), pagina,
                               [this] { m_logica->PesquisarCEPClick(); }));
    direita->addRow(acoes);
    m_foto = new QLabel(QStringLiteral("Foto"), pagina);
    m_foto->setObjectName(QStringLiteral("Foto"));
    // The fixed size is also the frame to which atualiza scales the picture, so the photograph
    // cannot stretch the form.
    m_foto->setFixedSize(120, 140);
    m_foto->setFrameShape(QFrame::Box);
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->setToolTip(QStringLiteral("Duplo clique para carregar a foto"));
    m_foto->installEventFilter(this);
    direita->addRow(m_foto);

    // Pairs of caption and field name, each becoming one bound check box. To add an option, add a
    // pair whose field exists in Usuario.
    const char *const informes[][2] = {{"Faturas a Enviar", "INFORME1"},
                                       {"Aniversariantes do dia", "INFORME2"},
                                       {"Alterar Valores de CPS/CPR", "SUPERACESSO"},
                                       {"Alterar Profissionais de CPS/Und. Negocio", "SUPERACESSO1"},
                                       {"Alterar alguns campos de CPS mesmo quando a fatura esteja fechada",
                                        "SUPERACESSO2"},
                                       {"Ao entrar no Sistema Financeiro mostrar Contas a Pagar", "FINANCEIROP"},
                                       {"Ao entrar no Sistema Financeiro mostrar Contas a Receber", "FINANCEIROR"},
                                       {"Usuário do Laboratório", "LABORATORIO"}};
    auto *informativo = new QFormLayout;
    // The captions are narrow literals with accents and need fromUtf8; the field names are plain
    // ASCII.
    for (const auto &i : informes)
        marca(informativo, QString::fromUtf8(i[0]), i[1]);
    grade->addLayout(informativo, 2, 0);
    auto *mensagem = new QPlainTextEdit(pagina);
    m_binder->bind(mensagem, QStringLiteral("OBSERVACAO"));
    auto *caixaMensagem = new QVBoxLayout;
    caixaMensagem->addWidget(new QLabel(QStringLiteral("MENSAGEM PARA USUÁRIO"), pagina));
    caixaMensagem->addWidget(mensagem);
    grade->addLayout(caixaMensagem, 2, 1);
    return pagina;
}

// Builds the grids for stocks, units and login history. They are attached to datasets that MudaAba
// opens when this tab is entered and closes when it is left, so no query is needed here.
QWidget *TCad_UsuarioWindow::criaOutrosDados()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QGridLayout(pagina);
    const auto grade = [pagina](Dataset &ds, const QStringList &colunas, bool somenteLeitura) {
        auto *g = new DBGrid(pagina);
        g->setDataset(&ds);
        g->setColumns(colunas);
        g->setReadOnly(somenteLeitura);
        return g;
    };
    layout->addWidget(new QLabel(QStringLiteral("Estoques sem Acesso"), pagina), 0, 0);
    layout->addWidget(grade(m_logica->AcessoEstoque, {QStringLiteral("ESTOQUE")}, false), 1, 0);
    // Label, grid and button share one container, so a single setVisible shows or hides the whole
    // unit block.
    auto *unidade = new QWidget(pagina);
    unidade->setObjectName(QStringLiteral("Unidade"));
    auto *lu = new QVBoxLayout(unidade);
    lu->addWidget(new QLabel(QStringLiteral("Unidades Com Acesso"), unidade));
    lu->addWidget(grade(m_logica->AcessoUnidade, {QStringLiteral("UNIDADE"), QStringLiteral("NOME")}, false));
    lu->addWidget(novoBotao(QStringLiteral("..."), unidade, [this] { m_logica->UnidadeBusca(); }));
    layout->addWidget(unidade, 0, 1, 2, 1);
    // The same flag decides in AbreListasOutrosDados whether AcessoUnidade is opened.
    unidade->setVisible(m_logica->ProducaoPorUnidade);
    layout->addWidget(new QLabel(QStringLiteral("Lista de Acessos do Usuário"), pagina), 2, 0, 1, 2);
    layout->addWidget(grade(m_logica->LogUsuario,
                            {QStringLiteral("USUARIO"), QStringLiteral("SISTEMA"), QStringLiteral("ENTRADA"),
                             QStringLiteral("SAIDA"), QStringLiteral("IP"), QStringLiteral("VERSAO")},
                            true),
                      3, 0, 1, 2);
    return pagina;
}

// Builds the parameters tab: the groups on the left filter the grid on the right, and a click on a
// column header sorts it. The captions and the group list are filled later by atualiza.
QWidget *TCad_UsuarioWindow::criaParametros()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QGridLayout(pagina);
    m_captionParametros = new QLabel(QStringLiteral("Parametros"), pagina);
    m_nomeParametros = new QLabel(pagina);
    layout->addWidget(m_captionParametros, 0, 0);
    layout->addWidget(m_nomeParametros, 0, 1);
    layout->addWidget(novoBotao(QStringLiteral("Recuperar Parametros"), pagina,
                                [this] { m_logica->RecuperarParametrosClick(); }),
                      0, 2);
    m_grupos = new QTreeWidget(pagina);
    m_grupos->setHeaderLabel(QStringLiteral("Tipo de Parametro"));
    m_grupos->setToolTip(QStringLiteral("Escolha um dos Tipos de Parametros"));
    // itemClicked answers to the mouse only, so the setCurrentItem call in atualizaGrupos does not
    // run the query again.
    connect(m_grupos, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        protege([this, item] { m_logica->GrupoClick(item->text(0)); });
    });
    layout->addWidget(m_grupos, 1, 0);
    m_gradeParametros = new DBGrid(pagina);
    m_gradeParametros->setDataset(&m_logica->Parametros);
    m_gradeParametros->setColumns({QStringLiteral("PARAMETRO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"),
                                   QStringLiteral("GRUPO")});
    connect(m_gradeParametros->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int i) {
        // Must keep the order given to setColumns above: the header reports a position, and this
        // table turns it into a column name, so section 2 sorts by VALOR.
        static const char *const colunas[] = {"PARAMETRO", "DESCRICAO", "VALOR", "GRUPO"};
        if (i >= 0 && i < 4)
            protege([this, i] { m_logica->OrdenaParametros(QLatin1String(colunas[i])); });
    });
    for (const auto &[coluna, largura] : {std::pair{0, 180}, {1, 420}, {2, 120}, {3, 160}})
        m_gradeParametros->horizontalHeader()->resizeSection(coluna, largura);
    layout->addWidget(m_gradeParametros, 1, 1, 1, 2);
    layout->setColumnStretch(1, 1);
    return pagina;
}

// Builds the listing tab: the central user list with its department filter on the left, the
// selected user's errors on the right, and the e-mail and list buttons below.
QWidget *TCad_UsuarioWindow::criaListagem()
{
    auto *pagina = new QWidget(this);
    auto *layout = new QGridLayout(pagina);
    auto *filtro = new QComboBox(pagina);
    filtro->setObjectName(QStringLiteral("Filtro"));
    filtro->setPlaceholderText(QStringLiteral("Filtro"));
    // After the filter is cancelled the index goes to -1, which shows the placeholder again. This
    // does not fire activated, so no new filter is applied.
    m_cancelaFiltro = novoBotao(QStringLiteral("x"), pagina, [this, filtro] {
        m_logica->CancelaFiltro();
        filtro->setCurrentIndex(-1);
    });
    m_cancelaFiltro->setToolTip(QStringLiteral("Cancelar Filtro"));
    connect(filtro, &QComboBox::activated, this, [this, filtro](int i) {
        protege([this, filtro, i] { m_logica->FiltraDepartamento(filtro->itemData(i).toInt()); });
    });
    // The filter is filled the first time the listing tab is opened and kept from then on; count()
    // > 0 marks it as done. If the departments cannot be read or there are none, the next visit
    // tries again.
    connect(m_abas, &QTabWidget::currentChanged, filtro, [this, filtro](int i) {
        if (i != int(TCad_Usuario::Aba::Listagem) || filtro->count() > 0)
            return;
        protege([this, filtro] {
            Dataset &depto = m_logica->Departamentos();
            // The dataset is shared with preencheDepartamentos, so it may be open already; the
            // walk therefore begins with first().
            if (!depto.active())
                depto.open();
            for (depto.first(); !depto.eof(); depto.next())
                filtro->addItem(depto.fieldByName("NOME").asString(),
                                depto.fieldByName("DEPTO").value());
        });
    });
    auto *linhaFiltro = new QHBoxLayout;
    linhaFiltro->addWidget(filtro, 1);
    linhaFiltro->addWidget(m_cancelaFiltro);
    layout->addLayout(linhaFiltro, 0, 0);

    auto *usuarios = new DBGrid(pagina);
    usuarios->setReadOnly(true);
    // ListaUsuarios() dereferences dados, so without it the grid stays without a dataset.
    if (m_logica->contexto().dados) {
        usuarios->setDataset(&m_logica->ListaUsuarios());
        usuarios->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("EMAIL")});
    }
    connect(usuarios, &QAbstractItemView::doubleClicked, this, [this] { protege([this] { m_logica->ListaEscolhida(); }); });
    connect(usuarios->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int i) {
        // Same order as the setColumns call above, and the same names that OrdenaLista accepts.
        static const char *const colunas[] = {"CODIGO", "A_NOME", "EMAIL"};
        if (i >= 0 && i < 3)
            protege([this, i] { m_logica->OrdenaLista(QLatin1String(colunas[i])); });
    });
    for (const auto &[coluna, largura] : {std::pair{0, 60}, {1, 300}, {2, 220}})
        usuarios->horizontalHeader()->resizeSection(coluna, largura);
    // Spans three rows to stand beside the errors' grid, text and buttons.
    layout->addWidget(usuarios, 1, 0, 3, 1);

    layout->addWidget(new QLabel(QStringLiteral("Erros Cometido pelo Usuário"), pagina), 0, 1);
    auto *erros = new DBGrid(pagina);
    erros->setDataset(&m_logica->Erros);
    erros->setColumns({QStringLiteral("DATA")});
    layout->addWidget(erros, 1, 1);
    // This text gets a FieldBinder of its own, because m_binder works on Usuario and ACONTECIDO
    // belongs to Erros.
    auto *texto = new QPlainTextEdit(pagina);
    (new FieldBinder(m_logica->Erros, this))->bind(texto, QStringLiteral("ACONTECIDO"));
    layout->addWidget(texto, 2, 1);
    auto *botoesErro = new QHBoxLayout;
    // atualiza finds these three buttons by their exact captions, "(INS)" included, to enable or
    // disable them.
    botoesErro->addWidget(novoBotao(QStringLiteral("Incluir Item (INS)"), pagina, [this] { m_logica->IncluirErro(); }));
    botoesErro->addWidget(novoBotao(QStringLiteral("Excluir Item"), pagina, [this] { m_logica->ExcluirErro(); }));
    botoesErro->addWidget(novoBotao(QStringLiteral("Salvar Item"), pagina, [this] { m_logica->SalvarErro(); }));
    layout->addLayout(botoesErro, 3, 1);

    auto *emails = new QHBoxLayout;
    emails->addWidget(novoBotao(QStringLiteral("Bem Vindo!"), pagina, [this] { m_logica->BemVindoClick(); }));
    emails->addWidget(novoBotao(QStringLiteral("Acessos"), pagina, [this] { m_logica->AcessosClick(); }));
    emails->addWidget(novoBotao(QStringLiteral("Advertência"), pagina, [this] { m_logica->AdvertenciaClick(); }));
    emails->addStretch();
    layout->addLayout(emails, 4, 0, 1, 2);

    auto *listas = new QHBoxLayout;
    listas->addWidget(novoBotao(QStringLiteral("Lista de Aniversariantes"), pagina,
                                [this] { AbreListaAniversariantes(m_logica->contexto(), this); }));
    listas->addWidget(novoBotao(QStringLiteral("Lista por Departamentos"), pagina,
                                [this] { AbreListaPorDepartamentos(m_logica->contexto(), this); }));
    // Of the three lists only the log receives a user, the one currently shown.
    listas->addWidget(novoBotao(QStringLiteral("Lista de Log"), pagina,
                                [this] { AbreListaLog(m_logica->contexto(), this, m_logica->codigoAtual()); }));
    listas->addStretch();
    layout->addLayout(listas, 5, 0, 1, 2);
    return pagina;
}

// Refills the department combo box from the shared dataset, each item showing the name and
// carrying the code. The selection is lost on the way, so callers must run atualiza afterwards.
void TCad_UsuarioWindow::preencheDepartamentos()
{
    if (!m_logica->contexto().dados)
        return;
    // clear() and the first addItem both move the current index; blocking keeps those passing
    // changes from being signalled.
    const QSignalBlocker bloqueio(m_depto);
    m_depto->clear();
    Dataset &depto = m_logica->Departamentos();
    if (!depto.active())
        depto.open();
    for (depto.first(); !depto.eof(); depto.next())
        m_depto->addItem(depto.fieldByName("NOME").asString(),
                         depto.fieldByName("DEPTO").value());
}

// Rebuilds the tree only when the list of groups differs from the one last shown. Since atualiza
// runs after every change, an unconditional rebuild would throw the highlight back to the first
// item after each click on a group.
void TCad_UsuarioWindow::atualizaGrupos()
{
    const QStringList grupos = m_logica->GruposParametros();
    if (grupos == m_gruposMostrados)
        return;
    m_gruposMostrados = grupos;
    m_grupos->clear();
    for (const QString &g : grupos)
        m_grupos->addTopLevelItem(new QTreeWidgetItem(QStringList{g}));
    if (m_grupos->topLevelItemCount() > 0)
        m_grupos->setCurrentItem(m_grupos->topLevelItem(0));
}

// Sets the unbound parts of the window from the logic's state. It is called from many places and
// in no fixed order, so it works out everything anew and keeps no memory beyond m_gruposMostrados.
void TCad_UsuarioWindow::atualiza()
{
    TCad_Usuario &l = *m_logica;
    const bool navegando = !l.Usuario.isEditing();
    m_senha->setEnabled(!navegando);
    // While browsing, ten asterisks stand for a password whose length is thus not shown. A new
    // record starts with an empty box until something is typed; in the remaining cases the text is
    // left alone, so a redraw does not wipe what the user is typing.
    if (navegando && !l.MudouSenha)
        m_senha->setText(QString(10, u'*'));
    else if (l.Usuario.state() == Dataset::State::Insert && l.senha().isEmpty())
        m_senha->clear();
    const ForcaDaSenha f = l.forca();
    // The strength appears only during an edit, as label and points: 40 points read as the label
    // followed by "40%".
    m_forca->setText(navegando ? QString() : QStringLiteral("%1 %2%").arg(f.rotulo).arg(f.pontos));
    {
        const QSignalBlocker bloqueio(m_depto);
        const bool temRegistro = l.Usuario.active() && !l.Usuario.isEmpty();
        // findData returns -1 for a code that is not in the list, so an unknown department leaves
        // the box without a selection, just as a missing record does.
        m_depto->setCurrentIndex(temRegistro ? m_depto->findData(l.Usuario.fieldByName("DEPTO").value())
                                             : -1);
    }
    // These actions search for or work on a stored record, so they are disabled during an edit.
    for (const char *nome : {"Ir Para", "Pesquisa", "Gerar Cadastro Profissional", "Cadastrar Digital"})
        if (QPushButton *b = botao(QLatin1String(nome)))
            b->setEnabled(navegando);
    // Red marks a fingerprint that is still pending; the empty style restores the normal look.
    if (QPushButton *b = botao(QStringLiteral("Cadastrar Digital")))
        b->setStyleSheet(l.digitalPendente() ? QStringLiteral("color: red;") : QString());
    if (QPushButton *b = botao(QStringLiteral("Incluir Item (INS)")))
        b->setEnabled(l.podeIncluirErro());
    if (QPushButton *b = botao(QStringLiteral("Excluir Item")))
        b->setEnabled(l.podeExcluirErro());
    if (QPushButton *b = botao(QStringLiteral("Salvar Item")))
        b->setEnabled(l.podeSalvarErro());
    m_cancelaFiltro->setVisible(l.filtroAtivo());
    m_captionParametros->setText(l.CaptionParametros());
    m_nomeParametros->setText(l.Usuario.active() && !l.Usuario.isEmpty()
                                  ? l.Usuario.fieldByName("A_NOME").asString()
                                  : QString());
    // Column 3 is GRUPO in the order given to setColumns; moving the columns there means changing
    // this index.
    m_gradeParametros->setColumnHidden(3, !l.colunaGrupoVisivel());
    // Stays null without a record, with an empty FOTO or with bytes that Qt cannot decode. The
    // word "Foto" is then shown, and setText also removes the previous user's picture.
    QPixmap foto;
    if (l.Usuario.active() && !l.Usuario.isEmpty())
        foto.loadFromData(l.Usuario.fieldByName("FOTO").asBytes());
    if (foto.isNull())
        m_foto->setText(QStringLiteral("Foto"));
    else
        m_foto->setPixmap(foto.scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    atualizaGrupos();
}

// Watches the code box of the professional, the title bar and the photograph, the widgets that
// installed this filter. Returning true ends the event here; whatever is not handled goes on to
// QWidget.
bool TCad_UsuarioWindow::eventFilter(QObject *o, QEvent *e)
{
    // F1 or a letter in the professional's code box opens the professional lookup.
    if (o == m_medico && e->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(e);
        // a letter typed, not a shortcut: Ctrl+A selects the code to type over it
        const bool letra = !tecla->text().isEmpty() && tecla->text().at(0).isLetter()
                           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (tecla->key() == Qt::Key_F1 || letra) {
            // The key is consumed, so the letter that opens the search is not typed into the code
            // box.
            protege([this] { m_logica->MedicoBusca(); });
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        // A double click on the title bar shows the JSON of the current user.
        if (o == m_barraTopo)
            protege([this] { Prompter::current().information(m_logica->UsuarioJson()); });
        else if (o == m_foto)
            protege([this] {
                // CarregaFoto ignores an empty file name, so no test is needed here for a dialog
                // closed without a choice.
                m_logica->CarregaFoto(Prompter::current().openFileName(QStringLiteral("Foto"),
                                                                       QStringLiteral("Bitmaps (*.BMP *.bmp)")));
            });
        // Loading a photograph changes FOTO and perhaps the edit state, so picture and buttons are
        // redrawn at once.
        atualiza();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// Each time the window becomes active the logic's FormActivate runs and the departments are listed
// anew. The event is still passed on, so Qt's own handling of it is kept.
bool TCad_UsuarioWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        protege([this] {
            m_logica->FormActivate();
            preencheDepartamentos();
        });
        // Outside protege, so the window is redrawn after the step above and the refilled combo
        // box returns to the record's department.
        atualiza();
    }
    return QWidget::event(e);
}
