/*
 * Builds and runs the window where a product request is typed, saved, printed and looked up again.
 * prepara() creates the logic object for the window's tag, and monta() puts the widgets around it:
 * bound boxes for the header PV1, two grids for the lines PV2 and PV3, and callbacks through which
 * the logic opens dialogs and reports. What the user does goes through ::protege to the logic;
 * mostraDados() and mostraEstado() then bring the unbound widgets back in line with it. The header
 * has to be stored before a line is begun, and the widgets have to be deleted before the logic
 * object they refer to.
 */
#include "requests/TCad_PVWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/GradeDocumentoWindow.h"
#include "requests/TCad_PV.h"
#include "requests/TMostraPedidoWindow.h"
#include "requests/TRelPVWindow.h"
#include "ui/AcessoTela.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Drops a built screen whose widgets this window filters: their last events, sent while they
// are deleted, must not reach the filter.
void descartaConteudo(QWidget *&conteudo, QObject *filtro)
{
    if (!conteudo)
        return;
    // findChildren goes through the whole tree, so the nested boxes and grids are released too;
    // for a child without this filter the call does nothing.
    for (QObject *filho : conteudo->findChildren<QObject *>())
        filho->removeEventFilter(filtro);
    // Deleted at once, not with deleteLater, because prepara() deletes the logic object next and
    // these widgets still refer to its datasets. The pointer is a reference, so the caller's
    // member becomes null as well.
    delete conteudo;
    conteudo = nullptr;
}

QLineEdit *caixa(QWidget *pai, const char *nome, int largura, bool soLeitura = false)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaximumWidth(largura);
    e->setReadOnly(soLeitura);
    return e;
}

// Adding a widget to the layout makes the new row its parent, whatever parent it was created with.
// instalaPrescricao() relies on this to find the go-to button's row through parentWidget().
QWidget *linha(QWidget *pai, std::initializer_list<QWidget *> filhos)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *f : filhos)
        l->addWidget(f);
    l->addStretch(1);
    return w;
}

QLabel *rotulo(const char *texto, QWidget *pai)
{
    return new QLabel(QString::fromUtf8(texto), pai);
}

// The item and kit grids; the line rules of their products and kits come with the item tab.
const ColunaGrade kColunasItens[] = {
    {"CODIGO", "Cod. Prod.", 10, false, false},
    {"A_NOME", "Descrição do Produto", 50, false, true},
    {"NOMEMEDIDA", "Unidade", 12, false, true},
    {"QUANTIDADE", "Quantidade", 10, false, false},
    {"AUTORIZADO", "Autorizado", 10, false, true},
    {"SALDOLIBERADO", "Qtde. Permitido", 14, false, true},
    {"SALDOPRODSTOK", "Saldo Atual", 12, false, true},
    {"SALDOMAX", "Saldo Max.", 12, false, true},
};
const ColunaGrade kColunasKits[] = {
    {"KIT", "Kit", 8, false, false},
    {"NOMEKIT", "Descrição do Kit", 40, false, true},
    {"QUANTIDADE", "Quant.", 10, false, false},
};

} // namespace

// Refuses a user without the permission before anything is built, by a SilentAbort that the
// creator must expect. The screen is then built at once for the tag known so far; a Tag property
// set later needs another call of prepara().
TCad_PVWindow::TCad_PVWindow(QWidget *parent) : DocumentoWindow(parent)
{
    enterComoTab = true;
    if (!PermiteAbrirTela(QStringLiteral("Solicitação de Produtos")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_PV"));
    setWindowTitle(QStringLiteral("Pedido de Produtos"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    prepara();
}

// Builds the screen for the window's Tag, or keeps the present one if it already serves that tag,
// so a repeated call loses nothing typed. After a failure m_logica is null, and the same tag is
// then built anew.
void TCad_PVWindow::prepara()
{
    // Any value other than 1, or no property at all, counts as 0.
    const int tag = property("Tag").toInt() == 1 ? 1 : 0;
    if (tag == m_tag && m_logica)
        return;
    // The order matters: the grid pointers used by the event filter are cleared first, then the
    // widgets go while their datasets still exist, and the logic object goes last.
    m_gradeItens = m_gradeKits = nullptr;
    descartaConteudo(m_conteudo, this);
    delete m_logica;
    m_logica = nullptr;
    m_tag = tag;
    setProperty("numeroTag", tag);
    try {
        m_logica = new TCad_PV(tag, this);
        monta();
    } catch (...) {
        // A screen that cannot reach its databases shows nothing of another's.
        ControleDeErroException(std::current_exception());
        m_gradeItens = m_gradeKits = nullptr;
        descartaConteudo(m_conteudo, this);
        delete m_logica;
        m_logica = nullptr;
        // The constructor may still be running here, before the window has been put into its MDI
        // frame. Waiting for the event loop lets parentWidget() find that frame, so that the frame
        // is closed and not just its content.
        QTimer::singleShot(0, this, [this] {
            if (QWidget *janela = parentWidget(); janela && janela->inherits("QMdiSubWindow"))
                janela->close();
            else
                close();
        });
    }
}

// Builds the content from the inside out: the logic is set up first, because the widgets bind to
// its datasets and read its lists, then come the tabs, the toolbar and the callbacks. The binder
// is verified only after the boxes have been bound.
void TCad_PVWindow::monta()
{
    TCad_PV &l = *m_logica;
    l.MapaOcupacao = [this] { return EscolheAtendimento(this); };
    l.Cria();

    m_conteudo = new QWidget(this);
    layout()->addWidget(m_conteudo);
    m_binder = new FieldBinder(l.PV1, m_conteudo);
    m_binder->setAutoEdit(false);

    m_paginas = new QTabWidget(m_conteudo);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->setTabPosition(QTabWidget::South);
    m_paginas->addTab(montaPedido(m_paginas), QStringLiteral("Pedido"));
    QWidget *lista = montaLista(m_paginas);
    m_paginas->addTab(lista, QStringLiteral("Pedidos Anteriores"));
    instalaPrescricao();
    // Connected after the tabs have been added, so the change signal sent while the first tab goes
    // in does not reach it.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this, lista](int) {
        // Leaving the list lets go of its rows; coming back shows the newest request again.
        if (m_paginas->currentWidget() != lista)
            m_logica->Lista.close();
        else if (!m_logica->Lista.active())
            ::protege([this] { m_logica->AbreListaInicial(); });
    });

    m_barra = new BarraCadastro(*l.Acoes, m_conteudo);
    if (QToolButton *imprimir = m_barra->botao(AcoesCadastro::Imprimir)) {
        // Only the caption differs for company type 4; the button keeps the same toolbar action.
        imprimir->setText(l.TipoEmpresa == u"4" ? QStringLiteral("Confirmar") : QStringLiteral("Imprimir"));
        imprimir->setToolTip(imprimir->text());
    }
    auto *condensar = new QCheckBox(QStringLiteral("Condensar Itens"), m_conteudo);
    condensar->setObjectName(QStringLiteral("cbCondensar"));
    condensar->setChecked(true);
    // The toolbar's "Direto p/ Impressora".
    if (QCheckBox *direto = m_barra->chkImpressao())
        connect(direto, &QCheckBox::toggled, this, [this](bool v) { m_logica->DiretoImpressora = v; });
    // The box was ticked before this connection, so its starting value never reaches the logic.
    // CondensarItens must start out as true there for the two to agree.
    connect(condensar, &QCheckBox::toggled, this, [this](bool v) { m_logica->CondensarItens = v; });
    // The logic knows no windows and calls these functions when it needs a report, a preview or a
    // signature. They have this window as parent and fetch m_logica when called.
    l.ImprimePedido = [this](qint64 numero, bool condensado, bool diretoImpressora) {
        TRelPVWindow::imprime(m_logica->Dados(), this, numero, condensado, diretoImpressora);
    };
    l.VisualizaAutorizacao = [this](qint64 numero) {
        TMostraPedidoWindow::mostra(m_logica->Dados(), this, numero, true, false);
    };
    l.AssinaturaGerente = [this](int usuario) { return AssinaturaEletronica::pede(this, usuario); };
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_barra, 1);
    rodape->addWidget(condensar);

    auto *lc = new QVBoxLayout(m_conteudo);
    lc->setContentsMargins(4, 4, 4, 4);
    lc->addWidget(m_paginas, 1);
    lc->addLayout(rodape);
    m_barra->instalaAtalhos(this);

    ligaDocumento(l.PV1, l.Acoes);
    m_binder->verify();
    // Both need the finished screen: mostraEstado() reads the toolbar and enables buttons, and
    // mostraDados() makes the first selection in the combo boxes.
    mostraEstado();
    mostraDados();
}

// Builds the request tab and returns it. Cost centre, stock and treatment each appear twice: as a
// code box bound to PV1 and as a combo box of names that is not bound. The combo's item data is
// the code, which a choice writes to PV1 and by which mostraDados() finds the name again.
QWidget *TCad_PVWindow::montaPedido(QWidget *pai)
{
    TCad_PV &l = *m_logica;
    auto *ficha = new QWidget(pai);
    auto *lf = new QVBoxLayout(ficha);

    // Top panel: number, go-to, audit, help.
    auto *numero = caixa(ficha, "w_Numero", 100, true);
    m_binder->bind(numero, QStringLiteral("NUMERO"));
    m_irPara = new QPushButton(QStringLiteral("Ir Para - F6"), ficha);
    m_irPara->setObjectName(QStringLiteral("BotaoIrPara"));
    m_auditoria = new QPushButton(QStringLiteral("Auditoria"), ficha);
    m_auditoria->setObjectName(QStringLiteral("BotaoAuditoria"));
    auto *ajuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), ficha);
    lf->addWidget(linha(ficha, {rotulo("Codigo", ficha), numero, m_irPara, m_auditoria, ajuda}));
    connect(m_irPara, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->IrParaCodigo(); }); });
    connect(m_auditoria, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->Auditoria(); }); });
    connect(ajuda, &QPushButton::clicked, this, [] { ::protege([] { AjudaOnline(QStringLiteral("237")); }); });

    // Request data.
    auto *dados = new QGroupBox(QStringLiteral(" DADOS DO PEDIDO"), ficha);
    auto *gd = new QGridLayout(dados);
    m_data = new QDateEdit(dados);
    m_data->setObjectName(QStringLiteral("w_Data"));
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_binder->bind(m_data, QStringLiteral("DATA"));
    auto *hora = caixa(dados, "w_Hora", 60, true);
    m_binder->bind(hora, QStringLiteral("HORA"));
    m_ccusto = caixa(dados, "w_CCusto", 70);
    m_binder->bind(m_ccusto, QStringLiteral("CCUSTO"));
    m_nomesCCusto = new QComboBox(dados);
    m_nomesCCusto->setObjectName(QStringLiteral("bd_CCusto"));
    m_nomesCCusto->setMinimumWidth(260);
    m_estoque = caixa(dados, "w_Estoque", 50);
    m_binder->bind(m_estoque, QStringLiteral("ESTOQUE"));
    m_estoques = new QComboBox(dados);
    m_estoques->setObjectName(QStringLiteral("bd_Estoque"));
    m_estoques->setMinimumWidth(220);
    m_tipo = new QComboBox(dados);
    m_tipo->setObjectName(QStringLiteral("w_Tipo"));
    m_tipo->addItems(TCad_PV::TiposSolicitacao());
    gd->addWidget(linha(dados, {rotulo("Data", dados), m_data, rotulo("Hora", dados), hora, rotulo("Tipo", dados),
                                m_tipo}),
                  0, 0);
    gd->addWidget(linha(dados, {rotulo("Centro de Custo", dados), m_ccusto, m_nomesCCusto}), 1, 0);
    gd->addWidget(linha(dados, {rotulo("Pedido para Estoque", dados), m_estoque, m_estoques}), 2, 0);
    lf->addWidget(dados);

    // The lists of active cost centres and stocks are this installation's.
    carregaCentrosCusto();
    for (const ItemLista &e : m_logica->EstoquesAtivos())
        m_estoques->addItem(e.nome, e.codigo);

    // Attendance.
    m_atendimento = new QGroupBox(QStringLiteral(" ATENDIMENTO"), ficha);
    auto *ga = new QGridLayout(m_atendimento);
    m_codigoInt = caixa(m_atendimento, "w_CodigoInt", 90);
    m_binder->bind(m_codigoInt, QStringLiteral("CODIGOINT"));
    m_buscaPaciente = new QPushButton(QStringLiteral("Busca Paciente"), m_atendimento);
    m_buscaPaciente->setObjectName(QStringLiteral("BotaoBuscaPaciente"));
    m_buscaMapa = new QPushButton(QStringLiteral("Busca pelo Mapa de Ocupação"), m_atendimento);
    auto *prescricao = caixa(m_atendimento, "w_Prescricao", 80, true);
    m_binder->bind(prescricao, QStringLiteral("PRESCRICAO"));
    auto *tratamento = caixa(m_atendimento, "w_Tratamento", 60, true);
    m_binder->bind(tratamento, QStringLiteral("TRATAMENTO"));
    m_tratamentos = new QComboBox(m_atendimento);
    m_tratamentos->setObjectName(QStringLiteral("bd_Tratamento"));
    m_tratamentos->setMinimumWidth(260);
    m_dadosAtendimento = new QLabel(m_atendimento);
    m_dadosAtendimento->setObjectName(QStringLiteral("l_DadosAtendimento"));
    m_dadosAtendimento->setTextFormat(Qt::PlainText);
    m_dispensado = new QCheckBox(QStringLiteral("Pedido Dispensado"), m_atendimento);
    m_dispensado->setObjectName(QStringLiteral("chk_Dispensado"));
    // The box only reports whether an exit note exists. Keeping mouse and focus away stops the
    // user from changing it without greying it out.
    m_dispensado->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dispensado->setFocusPolicy(Qt::NoFocus);
    auto *urgencia = new QCheckBox(QStringLiteral("Urgência"), m_atendimento);
    urgencia->setObjectName(QStringLiteral("chk_Urgencia"));
    m_binder->bind(urgencia, QStringLiteral("URGENCIA"));
    ga->addWidget(linha(m_atendimento, {rotulo("Número", m_atendimento), m_codigoInt, m_buscaPaciente, m_buscaMapa,
                                        rotulo("Prescrição", m_atendimento), prescricao}),
                  0, 0);
    ga->addWidget(linha(m_atendimento, {rotulo("Tratamento", m_atendimento), tratamento, m_tratamentos, m_dispensado,
                                        urgencia}),
                  1, 0);
    ga->addWidget(m_dadosAtendimento, 2, 0);
    lf->addWidget(m_atendimento);

    // Items, kits, observation.
    m_itens = new QTabWidget(ficha);
    m_itens->setObjectName(QStringLiteral("PageControlItens"));
    auto *itens = new GradeDocumentoWindow(l.PV2, kColunasItens, m_itens);
    itens->grade()->setObjectName(QStringLiteral("DBGridItens"));
    // The new line is begun only once the header is stored; otherwise the button leaves the grid
    // as it is.
    itens->botao(QStringLiteral("Incluir Item (INS)"), QStringLiteral("BotaoNovoItem"), [this, itens] {
        if (pedidoGravado())
            itens->novaLinha(QStringLiteral("CODIGO"));
    });
    itens->botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [itens] { itens->salvaLinha(); });
    itens->botao(QStringLiteral("Excluir Item"), QStringLiteral("BotaoExcluirItem"),
                 [itens] { itens->apagaLinha(QStringLiteral("Excluir o item?")); });
    PintaGradeZebrada(*itens->grade());
    m_itens->addTab(itens, QStringLiteral("Itens Individuais"));
    auto *kits = new GradeDocumentoWindow(l.PV3, kColunasKits, m_itens);
    kits->grade()->setObjectName(QStringLiteral("DBGridKits"));
    kits->botao(QStringLiteral("Novo Kit"), QStringLiteral("BotaoNovoKit"), [this, kits] {
        if (pedidoGravado())
            kits->novaLinha(QStringLiteral("KIT"));
    });
    kits->botao(QStringLiteral("Gravar Kit"), QStringLiteral("BotaoGravarKit"), [kits] { kits->salvaLinha(); });
    kits->botao(QStringLiteral("Excluir Kit"), QStringLiteral("BotaoExcluirKit"),
                [kits] { kits->apagaLinha(QStringLiteral("Excluir o kit?")); });
    PintaGradeZebrada(*kits->grade());
    m_itens->addTab(kits, QStringLiteral("Kits"));
    auto *obs = new QGroupBox(QStringLiteral("Observações sobre o Pedido"), m_itens);
    auto *texto = new QPlainTextEdit(obs);
    texto->setObjectName(QStringLiteral("w_Observacao"));
    m_binder->bind(texto, QStringLiteral("OBSERVACAO"));
    (new QVBoxLayout(obs))->addWidget(texto);
    m_itens->addTab(obs, QStringLiteral("Observação"));
    lf->addWidget(m_itens, 1);
    // Set before the filter is installed below, since eventFilter() recognises the grids by these
    // two members.
    m_gradeItens = itens;
    m_gradeKits = kits;
    instalaLinhas();
    // A header being written is saved as the focus enters a line grid; the grids take the keys
    // every line grid takes.
    for (GradeDocumentoWindow *g : {itens, kits})
        g->grade()->installEventFilter(this);

    // activated is sent only for the user's own choice, so the setCurrentIndex() calls in
    // mostraDados() do not come back here as new choices. Reading the data again afterwards also
    // puts the box back if the logic refused the type.
    connect(m_tipo, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] { m_logica->EscolheTipo(i); });
        mostraDados();
    });
    connect(m_nomesCCusto, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            // A choice made while the header is not being edited is not written, and mostraDados()
            // then returns the box to the stored cost centre.
            if (m_logica->PV1.isEditing())
                m_logica->PV1.fieldByName("CCUSTO").setValue(m_nomesCCusto->itemData(i));
        });
        mostraDados();
    });
    connect(m_estoques, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->PV1.isEditing())
                m_logica->PV1.fieldByName("ESTOQUE").setValue(m_estoques->itemData(i));
        });
        mostraDados();
    });
    connect(m_tratamentos, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->PV1.isEditing())
                m_logica->PV1.fieldByName("TRATAMENTO").setValue(m_tratamentos->itemData(i));
        });
        mostraDados();
    });
    connect(m_buscaPaciente, &QPushButton::clicked, this,
            [this] { ::protege([this] { escolhe(QStringLiteral("Atendimento"), QStringLiteral("CODIGOINT")); }); });
    connect(m_buscaMapa, &QPushButton::clicked, this, [this] {
        ::protege([this] { m_logica->BuscaPeloMapa(); });
        mostraDados();
    });
    // eventFilter() acts when the focus leaves any of these four, and opens a lookup on F1 in the
    // attendance and cost-centre boxes.
    for (QWidget *w : std::initializer_list<QWidget *>{m_codigoInt, m_ccusto, m_data, m_estoques})
        w->installEventFilter(this);
    return ficha;
}

// Lets the user pick a value for a header field in the lookup dialog and shows the result. A
// cancelled lookup leaves an ordinary field as it was, but an attendance is passed to the logic
// even then, as 0.
void TCad_PVWindow::escolhe(const QString &tipo, const QString &campo)
{
    Dataset &cab = m_logica->PV1;
    const QVariant atual = cab.fieldByName(campo).value();
    // A field holding 0 counts as empty, so the dialog then opens with no current value.
    LookupRequest r{tipo, {}, {}, atual.toLongLong() != 0 ? atual : QVariant(), {}};
    if (campo == u"CODIGOINT") {
        // The header goes into edit before the dialog opens, so a request that may not be changed
        // is refused before the user has searched for a patient.
        if (!cab.isEditing())
            m_logica->Alterar();
        const auto escolhido = LookupProvider::current().choose(this, r);
        m_logica->PacienteEscolhido(escolhido ? escolhido->toLongLong() : 0);
    } else if (auto escolhido = LookupProvider::current().choose(this, r)) {
        cab.fieldByName(campo).setValue(*escolhido);
    }
    // The field was set behind the bound boxes' backs, so they are refreshed before the unbound
    // widgets follow.
    m_binder->refresh();
    mostraDados();
}

// A header being written is saved before a line is begun (a line of a request not yet stored
// would go with the header's reading again); when it cannot be, the cost centre takes the focus.
bool TCad_PVWindow::pedidoGravado()
{
    // There are two ways to fail: an exception from EntraNasLinhas() moves the focus, while a
    // plain false from it is just passed on to the caller.
    bool gravado = false;
    if (!::protege([this, &gravado] { gravado = m_logica->EntraNasLinhas(); })) {
        // This can run inside the grid's own focus-in event, where Qt has not finished moving the
        // focus; the timer waits until it has. With the box as context, the call is dropped if the
        // box is deleted first.
        QTimer::singleShot(0, m_ccusto, [this] { m_ccusto->setFocus(); });
        return false;
    }
    return gravado;
}

// Clearing first avoids double entries but also loses the selection, so a call must be followed by
// mostraDados(), as monta() and event() do.
void TCad_PVWindow::carregaCentrosCusto()
{
    m_nomesCCusto->clear();
    for (const ItemLista &c : m_logica->CentrosCusto())
        m_nomesCCusto->addItem(c.nome, c.codigo);
}

// Brings the screen up to date whenever the window is shown or activated. The cost centres are
// reloaded first, because that empties the selection which mostraDados() then restores.
bool TCad_PVWindow::event(QEvent *e)
{
    // Cost centres opened or renamed elsewhere while the screen stayed open show on coming back.
    if (m_logica && m_nomesCCusto && e->type() == QEvent::WindowActivate)
        ::protege([this] { carregaCentrosCusto(); });
    if (m_logica && (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)) {
        mostraEstado();
        mostraDados();
    }
    return QWidget::event(e);
}

// Handles the focus and keys of the filtered widgets. Entering a grid saves the header, a key in a
// grid goes to the line rules, F1 opens a lookup, and leaving a widget runs its check. Focus
// events are passed on; only keys are swallowed.
bool TCad_PVWindow::eventFilter(QObject *o, QEvent *e)
{
    // Without a logic object there is no screen to act on, as after a failed build.
    if (!m_logica)
        return QWidget::eventFilter(o, e);
    // The result is not needed here: if saving fails, pedidoGravado() itself sends the focus back
    // to the cost centre.
    if (e->type() == QEvent::FocusIn && (o->objectName() == u"DBGridItens" || o->objectName() == u"DBGridKits")) {
        pedidoGravado();
        return QWidget::eventFilter(o, e);
    }
    for (GradeDocumentoWindow *g : {m_gradeItens, m_gradeKits}) {
        if (!g || e->type() != QEvent::KeyPress || o != g->grade())
            continue;
        const bool item = g == m_gradeItens;
        // The screen's own keys for items or kits come first; only a key they do not use reaches
        // the handling shared by line grids.
        if (item ? teclaItens(static_cast<QKeyEvent *>(e)) : teclaKits(static_cast<QKeyEvent *>(e)))
            return true;
        return g->teclaDeLinhas(
            static_cast<QKeyEvent *>(e),
            [g, item] { g->novaLinha(item ? QStringLiteral("CODIGO") : QStringLiteral("KIT")); },
            item ? QStringLiteral("Excluir o item?") : QStringLiteral("Excluir o kit?"));
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        if (o == m_codigoInt && m_buscaPaciente->isEnabled())
            ::protege([this] { escolhe(QStringLiteral("Atendimento"), QStringLiteral("CODIGOINT")); });
        else if (o == m_ccusto && m_logica->PV1.isEditing())
            ::protege([this] { escolhe(QStringLiteral("CCUSTO"), QStringLiteral("CCUSTO")); });
        // F1 is swallowed in these two boxes even when the header is not being edited and no
        // lookup opened, so it does not go on to the box.
        return o == m_codigoInt || o == m_ccusto;
    }
    // Leaving a line grid for another part of the screen saves a line that has its key and its
    // quantity.
    if (e->type() == QEvent::FocusOut && (o == m_gradeItens->grade() || o == m_gradeKits->grade())) {
        GradeDocumentoWindow *g = o == m_gradeItens->grade() ? m_gradeItens : m_gradeKits;
        const QString chave = g == m_gradeItens ? QStringLiteral("CODIGO") : QStringLiteral("KIT");
        // The save is left to a callback, which tests m_logica again in case the screen was taken
        // down before it runs.
        aoSairDaGrade(g->grade(), e, this, [this, g, chave] {
            if (m_logica)
                ::protege([this, g, chave] { m_logica->SaiDaGrade(g->dataset(), chave); });
        });
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusOut) {
        // With the attendance panel hidden, the item grid is the next place to type. The focus is
        // moved from a timer, since Qt is still in the middle of its own focus change here.
        if (o == m_estoques && !m_logica->PainelAtendimentoVisivel) {
            if (QWidget *g = findChild<QWidget *>(QStringLiteral("DBGridItens")))
                QTimer::singleShot(0, g, [g] { g->setFocus(); });
        } else if (o == m_data) {
            // After the bound box has written the date.
            QTimer::singleShot(0, this, [this] {
                // A date the logic refuses brings the focus back to the date box, so the user
                // corrects it before going on.
                if (!::protege([this] { m_logica->SaiData(); }))
                    m_data->setFocus();
            });
        } else if (o == m_codigoInt || o == m_ccusto) {
            // The delay lets the bound box write its value first, so that AtualizaAtendimento()
            // reads what was just typed. The logic may have gone in the meantime, hence the test.
            QTimer::singleShot(0, this, [this] {
                if (!m_logica)
                    return;
                ::protege([this] { m_logica->AtualizaAtendimento(); });
                m_binder->refresh();
                mostraDados();
            });
        }
    }
    return QWidget::eventFilter(o, e);
}

// Puts the focus where typing starts in a new request: on the cost centre, or on the item grid
// when the attendance panel is hidden. Entering that grid runs the focus-in branch of
// eventFilter(), which tries to store the header at once.
void TCad_PVWindow::aoIncluir()
{
    if (m_logica->PainelAtendimentoVisivel)
        m_ccusto->setFocus();
    else if (QWidget *g = findChild<QWidget *>(QStringLiteral("DBGridItens")))
        g->setFocus();
}

// Enables widgets by whether the header is being edited: going to another request and the audit
// are for a header at rest, the searches and combo boxes for one being written.
void TCad_PVWindow::mostraEstado()
{
    if (!m_logica)
        return;
    const bool editando = m_logica->PV1.isEditing();
    m_irPara->setEnabled(!editando);
    m_auditoria->setEnabled(!editando);
    m_buscaPaciente->setEnabled(editando);
    m_buscaMapa->setEnabled(editando);
    m_tipo->setEnabled(editando);
    m_nomesCCusto->setEnabled(editando);
    m_estoques->setEnabled(editando);
    // Editing is not enough for the treatment: the logic must allow it as well, a rule that
    // mostraDados() repeats.
    m_tratamentos->setEnabled(editando && m_logica->TratamentoHabilitado);
    if (m_barra->Estado())
        m_barra->Estado()->setText(TCad_PV::TextoEstado(m_logica->PV1.state()));
}

// Copies the header and the logic's attendance data into the widgets that are not bound.
// m_mostrando makes a nested call return at once, should setting a widget lead back here.
void TCad_PVWindow::mostraDados()
{
    if (m_mostrando || !m_logica)
        return;
    m_mostrando = true;
    TCad_PV &l = *m_logica;
    Dataset &cab = l.PV1;
    const bool aberto = cab.active() && !cab.isEmpty();
    // With no request on screen each field reads as an empty value, which turns into code 0. A
    // combo without that code gets index -1 from findData() and shows nothing.
    auto valor = [&cab, aberto](const char *campo) {
        return aberto ? cab.fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    m_tipo->setCurrentIndex(TCad_PV::IndiceTipo(valor("TIPOSOLPROD").toString()));
    m_nomesCCusto->setCurrentIndex(m_nomesCCusto->findData(valor("CCUSTO").toInt()));
    m_estoques->setCurrentIndex(m_estoques->findData(valor("ESTOQUE").toInt()));
    // Only a positive note number ticks the box, while any number other than 0 appears in the
    // tooltip: 120 does both, and -1 shows only the tooltip.
    const qint64 nota = valor("NOTASAIDA").toLongLong();
    m_dispensado->setChecked(nota > 0);
    m_dispensado->setToolTip(nota != 0 ? QStringLiteral("Nota de Saida: ") + QString::number(nota) : QString());
    m_atendimento->setVisible(l.PainelAtendimentoVisivel);

    // The treatments depend on the attendance, so the list is rebuilt on each call and the
    // header's treatment is selected again afterwards.
    m_tratamentos->clear();
    for (const TCad_PV::Tratamento &t : l.Tratamentos)
        m_tratamentos->addItem(t.nome + QStringLiteral(" - ") + t.data.toString(QStringLiteral("dd/MM/yyyy")), t.codigo);
    m_tratamentos->setCurrentIndex(m_tratamentos->findData(valor("TRATAMENTO").toInt()));
    // Repeated from mostraEstado() because the logic can allow or forbid the treatment without a
    // change in the header's state.
    m_tratamentos->setEnabled(cab.isEditing() && l.TratamentoHabilitado);
    const TCad_PV::DadosAtendimento &a = l.Atendimento;
    m_dadosAtendimento->setVisible(a.encontrado);
    // All eight values go into a single arg() call, so a "%1" inside a patient's name is not taken
    // for a place to fill. The label is set to plain text, so a name cannot act as markup either.
    if (a.encontrado)
        m_dadosAtendimento->setText(
            QStringLiteral("Tipo de Atendimento: %1    Data de Admissão: %2    Hora: %3\n"
                           "Profissional Responsável: %4    CID: %5    Codigo Principal: %6\n"
                           "Convênio: %7    Nome do Paciente: %8")
                .arg(a.tipo, a.dataAdmissao, a.hora, a.profissional, a.cid, a.principal, a.convenio, a.paciente));
    m_mostrando = false;
}
