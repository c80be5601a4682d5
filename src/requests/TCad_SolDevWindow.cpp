/*
 * Builds the return request's screen over a TCad_SolDev, which holds the data and the rules; the
 * window passes on clicks and keys and shows the result. Before lines are added or looked up,
 * pedidoGravado has the header saved, since lines need a stored request. User actions mostly run
 * inside protege, and a refusal thrown by the rules ends there. The patient, treatment and reason
 * shown are not bound to fields, so mostraDados refills them after each change made here. Printing
 * goes from the toolbar to Imprimir, which calls back imprime with the request's number.
 */
#include "requests/TCad_SolDevWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "estoque/TSelecionaLoteValidade.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/ConteudoKitWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "requests/TCad_SolDev.h"
#include "requests/TRelSOLDEV.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TCad_SolDevWindow::TCad_SolDevWindow(QWidget *parent) : DocumentoWindow(parent)
{
    setObjectName(QStringLiteral("TCad_SolDev"));
    setWindowTitle(QStringLiteral("Solicitação de Devolução de Produtos"));
    // The window owns the document as its Qt parent. It must exist before monta, which binds the
    // controls to its datasets.
    m_logica = new TCad_SolDev(this);
    monta();
}

// Builds the whole screen once, in an order that matters: Cria first, since the settings it leaves
// decide what is visible; then the header, the two lists, their event filters and the toolbar; and
// last the first refresh, which touches controls from each of these.
void TCad_SolDevWindow::monta()
{
    TCad_SolDev &l = *m_logica;
    l.Cria();
    // The document knows nothing of reports or windows; it calls this once the request is saved
    // and locked.
    l.ImprimePedido = [this](qint64 pedido, bool direto) { imprime(pedido, direto); };
    using T = TipoCampoCabecalho;
    // The lists TRATAMENTOS and MOTIVO are declared unbound (vincula false), so this window fills
    // them, writes the choice to SOLDEV1 and shows the stored value. TRATAMENTOS names only the
    // control: the choice goes to the field TRATAMENTO, which also has its own box.
    m_ficha = new CabecalhoDocumentoWindow(
        l.SOLDEV1,
        {{.rotulo = QStringLiteral("Número"), .campo = QStringLiteral("NUMERO"), .largura = 10, .somenteLeitura = true,
          .nome = QStringLiteral("w_Numero")},
         {.rotulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .largura = 10, .coluna = 1, .tipo = T::Data,
          .nome = QStringLiteral("w_Data")},
         {.rotulo = QStringLiteral("Horário"), .campo = QStringLiteral("HORA"), .largura = 6, .coluna = 2,
          .somenteLeitura = true, .nome = QStringLiteral("w_Hora")},
         {.rotulo = QStringLiteral("Estoque"), .campo = QStringLiteral("ESTOQUE"), .largura = 4, .coluna = 3,
          .nome = QStringLiteral("w_Estoque")},
         {.rotulo = QStringLiteral("Atendimento"), .campo = QStringLiteral("CODIGOINT"), .largura = 10, .linha = 1,
          .nome = QStringLiteral("w_CodigoInt")},
         {.rotulo = QStringLiteral("Tratamento"), .campo = QStringLiteral("TRATAMENTO"), .largura = 8, .linha = 1,
          .coluna = 1, .nome = QStringLiteral("w_Tratamento")},
         {.rotulo = QString(), .campo = QStringLiteral("TRATAMENTOS"), .largura = 30, .linha = 1, .coluna = 2,
          .tipo = T::Lista, .vincula = false, .colunas = 2, .nome = QStringLiteral("bd_Tratamento")},
         {.rotulo = QStringLiteral("Centro de Custo"), .campo = QStringLiteral("CCUSTO"), .largura = 8, .linha = 2,
          .consulta = QStringLiteral("CCUSTO"), .chaveConsulta = QStringLiteral("CCUSTO"),
          .mostrado = QStringLiteral("A_NOME"), .nome = QStringLiteral("w_CCusto")},
         {.rotulo = QStringLiteral("Motivo da Devolução"), .campo = QStringLiteral("MOTIVO"), .largura = 30, .linha = 3,
          .tipo = T::Lista, .vincula = false, .colunas = 2, .nome = QStringLiteral("bd_Motivo")}},
        Qt::Key_F1, this);
    m_ficha->vinculo().setAutoEdit(false);
    m_ficha->mostraCampo(QStringLiteral("CODIGOINT"), l.AtendimentoVisivel);
    m_ficha->mostraCampo(QStringLiteral("TRATAMENTO"), l.AtendimentoVisivel);
    m_ficha->mostraCampo(QStringLiteral("TRATAMENTOS"), l.AtendimentoVisivel);
    m_tratamentos = m_ficha->controle<QComboBox>(QStringLiteral("TRATAMENTOS"));
    m_motivos = m_ficha->controle<QComboBox>(QStringLiteral("MOTIVO"));
    // Entry 0 is blank and carries a null value. Choosing it clears MOTIVO, and mostraDados
    // selects it for a request without a reason, so it must stay first.
    m_motivos->addItem(QString(), QVariant());
    for (const ItemLista &m : l.MotivosDevolucao())
        m_motivos->addItem(m.nome, m.codigo);
    m_buscaPaciente = new QPushButton(QStringLiteral("Busca Paciente"), m_ficha);
    m_buscaPaciente->setObjectName(QStringLiteral("BotaoBuscaPaciente"));
    m_buscaMapa = new QPushButton(QStringLiteral("Busca pelo Mapa de Ocupação"), m_ficha);
    m_buscaMapa->setObjectName(QStringLiteral("BotaoBuscaMapa"));
    // Each goes right beside the box: the last placed comes first.
    m_ficha->poeAoLado(QStringLiteral("CODIGOINT"), m_buscaMapa);
    m_ficha->poeAoLado(QStringLiteral("CODIGOINT"), m_buscaPaciente);
    m_buscaPaciente->setVisible(l.AtendimentoVisivel);
    m_buscaMapa->setVisible(l.AtendimentoVisivel);
    connect(m_buscaPaciente, &QPushButton::clicked, this, [this] { ::protege([this] { escolheAtendimento(); }); });
    connect(m_buscaMapa, &QPushButton::clicked, this, [this] { ::protege([this] { buscaPeloMapa(); }); });
    m_codigoInt = m_ficha->caixa(QStringLiteral("CODIGOINT"));
    m_paciente = new QLabel(this);
    m_paciente->setObjectName(QStringLiteral("l_Paciente"));
    m_paciente->setTextFormat(Qt::PlainText);
    // The activated signal comes only from a choice by the user, so refilling the list in
    // mostraDados does not write to the request. mostraDados runs outside protege so that after a
    // refusal the list goes back to the value the header holds.
    connect(m_tratamentos, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->SOLDEV1.isEditing())
                m_logica->SOLDEV1.fieldByName("TRATAMENTO").setValue(m_tratamentos->itemData(i));
        });
        mostraDados();
    });
    connect(m_motivos, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->SOLDEV1.isEditing())
                m_logica->SOLDEV1.fieldByName("MOTIVO").setValue(m_motivos->itemData(i));
        });
        mostraDados();
    });

    static const ColunaGrade kProdutos[] = {
        {"CODIGO", "Codigo", 9, false, false},        {"A_NOME", "Descrição do Produto", 40, false, true},
        {"NOMEMEDIDA", "Unidade", 10, false, true},   {"QUANTIDADE", "Quantidade", 10, false, false},
        {"LOTE", "Lote", 14, false, false},           {"VALIDADE", "Validade", 10, false, false},
        {"CONTROLADO", "Controlado", 9, false, true}, {"ANTIBIOTICO", "Antibiótico", 9, false, true},
        {"SALDO", "Saldo", 10, false, true},
    };
    static const ColunaGrade kKits[] = {
        {"KIT", "Kit", 9, false, false},
        {"NOMEKIT", "Descrição", 44, false, true},
        {"QUANTIDADE", "Quantidade", 10, false, false},
    };
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControlItens"));
    m_produtos = new GradeDocumentoWindow(l.SOLDEV2, kProdutos, m_abas);
    m_produtos->grade()->setObjectName(QStringLiteral("DBGridProdutos"));
    m_produtos->grade()->setButtonColumns({QStringLiteral("CODIGO"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")});
    m_produtos->botao(QStringLiteral("Incluir Item"), QStringLiteral("BotaoNovoItem"), [this] {
        // No line is begun when the header cannot be saved; pedidoGravado has then already shown
        // why.
        if (pedidoGravado())
            m_produtos->novaLinha(QStringLiteral("CODIGO"));
    });
    m_produtos->botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [this] { m_produtos->salvaLinha(); });
    m_produtos->botao(QStringLiteral("Excluir Item"), QStringLiteral("BotaoExcluirItem"),
                      [this] { m_produtos->apagaLinha(QStringLiteral("Excluir o item?")); });
    m_produtos->botao(QStringLiteral("Lista de Genericos/Similar"), QStringLiteral("BotaoGenericos"), [this] {
        Dataset &linhas = m_logica->SOLDEV2;
        // This only shows information about the product, so it does not ask for a saved request.
        // It does nothing when no mostraGenericos function was supplied.
        if (!mostraGenericos || !linhas.active() || linhas.isEmpty())
            return;
        mostraGenericos(this, linhas.fieldByName("CODIGO").asLargeInt());
    });
    connect(m_produtos->grade(), &DBGrid::buttonClicked, this, [this](const QString &campo) {
        ::protege([this, campo] {
            if (!pedidoGravado())
                return;
            // Of the three button columns, CODIGO opens the product look-up, while LOTE and
            // VALIDADE both open the lot chooser, which fills the two together.
            if (campo == u"CODIGO")
                escolheProduto({});
            else
                escolheLote();
        });
    });
    m_abas->addTab(m_produtos, QStringLiteral("Produtos"));
    m_kits = new GradeDocumentoWindow(l.SOLDEV3, kKits, m_abas);
    m_kits->grade()->setObjectName(QStringLiteral("DBGridKits"));
    m_kits->grade()->setButtonColumns({QStringLiteral("KIT")});
    m_kits->botao(QStringLiteral("Incluir Kit"), QStringLiteral("BotaoNovoKit"), [this] {
        if (pedidoGravado())
            m_kits->novaLinha(QStringLiteral("KIT"));
    });
    m_kits->botao(QStringLiteral("Gravar Kit"), QStringLiteral("BotaoGravarKit"), [this] { m_kits->salvaLinha(); });
    m_kits->botao(QStringLiteral("Excluir Kit"), QStringLiteral("BotaoExcluirKit"),
                  [this] { m_kits->apagaLinha(QStringLiteral("Excluir o kit?")); });
    // KIT is the only button column of this list, so the column name received is not needed.
    connect(m_kits->grade(), &DBGrid::buttonClicked, this, [this](const QString &) {
        ::protege([this] {
            if (pedidoGravado())
                escolheKitDaLinha({});
        });
    });
    if (auto *v = qobject_cast<QVBoxLayout *>(m_kits->layout()))
        v->addWidget(PainelConteudoKit(m_kits, l.ConteudoKit,
                                       {QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE")}));
    m_abas->addTab(m_kits, QStringLiteral("Kits"));
    // The event filters go in only after both lists exist, because eventFilter reads m_produtos
    // and m_kits without testing them.
    for (GradeDocumentoWindow *g : {m_produtos, m_kits}) {
        PintaGradeZebrada(*g->grade());
        PintaTituloGrade(*g->grade());
        g->grade()->installEventFilter(this);
        const bool produtos = g == m_produtos;
        connect(g->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g, produtos](int coluna) {
            const Field *f = g->grade()->datasetModel() ? g->grade()->datasetModel()->fieldAt(coluna) : nullptr;
            // A click on a title is ignored while a line is being edited, so reordering does not
            // disturb an unsaved line.
            if (!f || !g->dataset().active() || g->dataset().isEditing())
                return;
            const QString campo = f->fieldName();
            ::protege([this, produtos, campo] {
                if (produtos)
                    m_logica->OrdenaItens(campo);
                else
                    m_logica->OrdenaKits(campo);
            });
        });
    }
    // Entering a list saves the header first: lines belong to a stored request. The kit's
    // contents are read only while its list shows.
    connect(m_abas, &QTabWidget::currentChanged, this, [this] {
        ::protege([this] {
            m_logica->EntraNasLinhas();
            if (m_abas->currentWidget() == m_kits)
                m_logica->ConteudoKit.abre();
            else
                m_logica->ConteudoKit.fecha();
        });
    });

    if (m_codigoInt)
        m_codigoInt->installEventFilter(this);

    m_barra = new BarraCadastro(*l.Acoes, this);
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("l_Status"));
    auto *irPara = new QPushButton(QStringLiteral("Ir Para - F6"), this);
    irPara->setObjectName(QStringLiteral("BotaoIrPara"));
    connect(irPara, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->IrParaCodigo(); }); });
    auto *auditoria = new QPushButton(QStringLiteral("Auditória - F12"), this);
    auditoria->setObjectName(QStringLiteral("BotaoAuditoria"));
    connect(auditoria, &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica->Acoes->executa(AcoesCadastro::Auditoria); }); });
    auto *painelTopo = new QWidget(this);
    painelTopo->setObjectName(QStringLiteral("PanelTopo"));
    PintaPainelTitulo(*painelTopo);
    auto *topo = new QHBoxLayout(painelTopo);
    topo->addWidget(m_estado);
    topo->addStretch(1);
    topo->addWidget(irPara);
    topo->addWidget(auditoria);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(painelTopo);
    layout->addWidget(m_ficha);
    layout->addWidget(m_paciente);
    layout->addWidget(m_abas, 1);
    layout->addWidget(m_barra);
    m_barra->instalaAtalhos(this);

    // The print mode is read from the toolbar's check box at each click; with no such box the
    // request is previewed. mostraDados follows even after a refusal, because Imprimir may already
    // have saved the header.
    l.Acoes->imprimir = [this] {
        m_logica->ImprimeDireto = m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked();
        ::protege([this] { m_logica->Imprimir(); });
        mostraDados();
    };
    ligaDocumento(l.SOLDEV1, nullptr);
    mostraEstado();
    mostraDados();
}

// The search buttons and the unbound lists write straight to the header, so they are enabled only
// while it is being edited. Their handlers test the same condition again.
void TCad_SolDevWindow::mostraEstado()
{
    const bool editando = m_logica->SOLDEV1.isEditing();
    m_buscaPaciente->setEnabled(editando);
    m_buscaMapa->setEnabled(editando);
    m_motivos->setEnabled(editando);
    m_tratamentos->setEnabled(editando);
}

// Refills what is not bound to a field: the state text, the patient's name, the treatments and the
// reason. It copes with a header that is closed or empty, and it reads the attendance again each
// time it runs.
void TCad_SolDevWindow::mostraDados()
{
    // Stops a second refresh from starting inside the first, which would clear the list of
    // treatments while it is being filled.
    if (m_mostrando)
        return;
    m_mostrando = true;
    TCad_SolDev &l = *m_logica;
    m_estado->setText(l.SOLDEV1.state() == Dataset::State::Insert ? QStringLiteral("Incluindo...")
                      : l.SOLDEV1.state() == Dataset::State::Edit ? QStringLiteral("Editando...")
                                                                   : QStringLiteral("Navegando..."));
    const qint64 atendimento =
        l.SOLDEV1.active() && !l.SOLDEV1.isEmpty() ? l.SOLDEV1.fieldByName("CODIGOINT").asLargeInt() : 0;
    m_paciente->setText(atendimento > 0 ? QStringLiteral("Paciente: ") + l.LeAtendimento(atendimento).paciente : QString());
    // The treatments depend on the request shown, so they are renewed before the stored one is
    // looked for among them. A code not in the list gives index -1, and the box shows nothing.
    l.AtualizaTratamentos();
    m_tratamentos->clear();
    for (const TCad_SolDev::Tratamento &t : l.Tratamentos)
        m_tratamentos->addItem(t.nome, t.codigo);
    const bool aberto = l.SOLDEV1.active() && !l.SOLDEV1.isEmpty();
    m_tratamentos->setCurrentIndex(
        aberto ? m_tratamentos->findData(l.SOLDEV1.fieldByName("TRATAMENTO").asInteger()) : -1);
    const Field *motivo = aberto ? &l.SOLDEV1.fieldByName("MOTIVO") : nullptr;
    // A null reason selects the blank entry 0. A stored code that is not among the reasons gives
    // -1, which selects no entry at all.
    m_motivos->setCurrentIndex(motivo && !motivo->isNull() ? m_motivos->findData(motivo->asInteger()) : 0);
    m_mostrando = false;
}

bool TCad_SolDevWindow::event(QEvent *e)
{
    // Coming back to the window refreshes the consumption settings, so a change made elsewhere
    // applies without reopening the screen.
    if (e->type() == QEvent::WindowActivate && m_logica)
        m_logica->Ativa();
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F6) {
        ::protege([this] { m_logica->IrParaCodigo(); });
        return true;
    }
    return QWidget::event(e);
}

// Sees the events of the two lists and of the attendance box before they do. Returning true
// consumes a key; focus events are acted on and then passed on, so the lists still handle them.
bool TCad_SolDevWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress && o == m_kits->grade() && teclaKits(static_cast<QKeyEvent *>(e)))
        return true;
    if (e->type() == QEvent::KeyPress && o == m_codigoInt && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        ::protege([this] { escolheAtendimento(); });
        return true;
    }
    // The result is not needed: entering a list only has to get the header saved, and on failure
    // pedidoGravado itself sends the focus back.
    if (e->type() == QEvent::FocusIn && (o == m_produtos->grade() || o == m_kits->grade()))
        pedidoGravado();
    if (o == m_produtos->grade()) {
        if (e->type() == QEvent::KeyPress && teclaProdutos(static_cast<QKeyEvent *>(e)))
            return true;
        // Leaving the list saves the line typed, once the focus has settled: a cell editor of
        // the list, a lookup or a message opened over the screen is no leaving.
        if (e->type() == QEvent::FocusOut)
            QTimer::singleShot(0, this, [this] {
                // There is no focus widget when the user has gone to another application; the line
                // then stays open, as it does for a dialog. Only a move to another control of this
                // window saves it.
                QWidget *foco = QApplication::focusWidget();
                if (!foco || foco == m_produtos->grade() || m_produtos->grade()->isAncestorOf(foco) || !isAncestorOf(foco))
                    return;
                ::protege([this] { m_logica->SaiDaGrade(); });
            });
    }
    return QWidget::eventFilter(o, e);
}

// Lines belong to a stored request: a header being typed is saved first, as when the focus
// enters a list. When it cannot be, the header takes the focus back and no line is begun.
bool TCad_SolDevWindow::pedidoGravado()
{
    // Two outcomes count as not saved: a refusal, which protege reports by returning false, and
    // EntraNasLinhas returning false by itself. Only the refusal moves the focus.
    TCad_SolDev &l = *m_logica;
    bool gravado = false;
    if (!::protege([&l, &gravado] { gravado = l.EntraNasLinhas(); })) {
        // The move is put off until the current event ends, because this method also runs inside
        // the FocusIn of a list. With m_ficha as context, the call is dropped if the header panel
        // is destroyed first.
        QTimer::singleShot(0, m_ficha, [this] {
            if (QWidget *cc = m_ficha->caixa(QStringLiteral("CCUSTO")))
                cc->setFocus();
        });
        return false;
    }
    return gravado && l.PedidoMostrado() > 0;
}

// Keys of the product list: Insert without Ctrl adds a kit's products, F4 asks for a public code,
// and F1 or a letter opens the product look-up. True means the key was used; false leaves it to
// the list.
bool TCad_SolDevWindow::teclaProdutos(QKeyEvent *e)
{
    Dataset &linhas = m_logica->SOLDEV2;
    const int k = e->key();
    if (k == Qt::Key_Insert && !(e->modifiers() & Qt::ControlModifier)) {
        // While a line is open, Insert is left to the list, since IncluiItensKit appends lines of
        // its own.
        if (!linhas.active() || linhas.isEditing() || !escolheKit)
            return false;
        ::protege([this] {
            if (!pedidoGravado())
                return;
            // The choice carries the kit and the number of times; IncluiItensKit checks the range.
            // A cancelled choice adds nothing.
            if (const auto escolha = escolheKit(this))
                m_logica->IncluiItensKit(int(escolha->first), escolha->second);
        });
        return true;
    }
    if (k == Qt::Key_F4) {
        ::protege([this] {
            if (!pedidoGravado())
                return;
            QString codigo;
            if (Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo))
                m_logica->PoeCodPublico(codigo);
        });
        return true;
    }
    const QModelIndex atual = m_produtos->grade()->currentIndex();
    const Field *f = m_produtos->grade()->datasetModel() ? m_produtos->grade()->datasetModel()->fieldAt(atual.column()) : nullptr;
    // Lots are typed by hand and may contain letters, so in this column neither letters nor F1
    // open the product look-up.
    if (f && f->fieldName() == u"LOTE")
        return false;
    // Shift is allowed, but with Ctrl or Alt the letter is left for shortcuts. Typing "d" in the
    // quantity column, for example, opens the look-up starting at "d"; F1 opens it with no
    // starting text.
    const bool letra = k >= Qt::Key_A && k <= Qt::Key_Z && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (k != Qt::Key_F1 && !letra)
        return false;
    const QString inicio = letra ? e->text() : QString();
    ::protege([this, inicio] {
        if (pedidoGravado())
            escolheProduto(inicio);
    });
    return true;
}

void TCad_SolDevWindow::escolheProduto(const QString &inicio)
{
    escolheNaLinha(this, m_logica->SOLDEV2, QStringLiteral("CODIGO"), QStringLiteral("Produtos"), inicio);
}

// Prints the request or shows its preview. Imprimir has stored the lock before calling this, so a
// failed print leaves the products locked, and printing again goes straight to the sheet. The
// report reads both the stock's and the main database.
void TCad_SolDevWindow::imprime(qint64 pedido, bool direto)
{
    TDados *dados = &m_logica->Dados();
    TRelSOLDEV rel(dados->sgbd().TransZelva(), dados->sgbd().TransFatura(), dados);
    rel.Abre(pedido);
    ReportDocument doc = rel.prepare();
    if (!direto) {
        ReportPreviewWindow::preview(std::move(doc), window());
        return;
    }
    if (const ExportResult r = ReportPrinter::print(doc); !r)
        Prompter::current().error(r.message);
}

// F1 opens the kit look-up from any column. Space does so only in KIT; elsewhere it stays an
// ordinary key for the list.
bool TCad_SolDevWindow::teclaKits(QKeyEvent *e)
{
    const int k = e->key();
    if (k != Qt::Key_F1 && k != Qt::Key_Space)
        return false;
    const QModelIndex atual = m_kits->grade()->currentIndex();
    const Field *f = m_kits->grade()->datasetModel() ? m_kits->grade()->datasetModel()->fieldAt(atual.column()) : nullptr;
    if (k == Qt::Key_Space && (!f || f->fieldName() != u"KIT"))
        return false;
    ::protege([this] {
        if (pedidoGravado())
            escolheKitDaLinha({});
    });
    return true;
}

void TCad_SolDevWindow::escolheKitDaLinha(const QString &inicio)
{
    escolheNaLinha(this, m_logica->SOLDEV3, QStringLiteral("KIT"), QStringLiteral("ConsultaKits"), inicio);
}

// Fills the lot and expiry of the current line from the lots in stock, or from those issued to the
// patient. It needs a line with a product, as the lots are listed by product.
void TCad_SolDevWindow::escolheLote()
{
    Dataset &linhas = m_logica->SOLDEV2;
    if (!linhas.active() || linhas.isEmpty() || linhas.fieldByName("CODIGO").isNull())
        return;
    const qint64 produto = linhas.fieldByName("CODIGO").asLargeInt();
    if (produto <= 0)
        return;
    TSelecionaLoteValidadeDialog d(this);
    // The stock and, for a patient, the query must be in place before prepara gives the dialog its
    // product.
    m_logica->PreparaLotes(*d.logica());
    d.prepara(int(produto), linhas.fieldByName("A_NOME").asString());
    QString lote;
    QDate validade;
    if (d.exec() != QDialog::Accepted || !d.logica()->escolha(lote, validade))
        return;
    // The line is opened for change only after a lot was accepted, so closing the dialog leaves it
    // untouched. A part missing from the choice keeps what the line had, and the expiry still goes
    // through validaValidade.
    editaLinhaAtual(linhas);
    if (!lote.isEmpty())
        linhas.fieldByName("LOTE").setValue(lote);
    if (validade.isValid())
        linhas.fieldByName("VALIDADE").setValue(QDateTime(validade, QTime(0, 0)));
}

// Reached from the search button and from F1 in the attendance box. F1 works even when the header
// is not being edited, hence the test here.
void TCad_SolDevWindow::escolheAtendimento()
{
    Dataset &cab = m_logica->SOLDEV1;
    if (!cab.isEditing())
        return;
    const QVariant atual = cab.fieldByName("CODIGOINT").value();
    // An attendance of 0 is handed over as no value, so the look-up does not start from a record
    // that means none.
    const auto escolhido = LookupProvider::current().choose(
        this, LookupRequest{QStringLiteral("Atendimento"), {}, {}, atual.toLongLong() != 0 ? atual : QVariant(), {}});
    if (escolhido && escolhido->toLongLong() != 0)
        cab.fieldByName("CODIGOINT").setValue(*escolhido);
    // The field was set in the dataset and not in the box, so the boxes are refreshed; mostraDados
    // then brings the patient and treatments of the new attendance.
    m_ficha->vinculo().refresh();
    mostraDados();
}

void TCad_SolDevWindow::buscaPeloMapa()
{
    Dataset &cab = m_logica->SOLDEV1;
    const qint64 atendimento = EscolheAtendimento(this);
    // Tested after the map closes, because the header has to be in edit when the value is written.
    // An attendance of 0 means nothing was chosen.
    if (atendimento == 0 || !cab.isEditing())
        return;
    cab.fieldByName("CODIGOINT").setValue(atendimento);
    m_ficha->vinculo().refresh();
    mostraDados();
}
