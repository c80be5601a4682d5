/*
 * Builds the return note screen and passes the user's actions on to TCad_Devolve, which holds the
 * datasets and the rules. Buttons, keys and focus changes call the logic inside protege, and the
 * screen is then redrawn from DEV1 by mostraDados and mostraEstado. Some lists are not bound to
 * fields: their choices are written by handlers and shown again by the redraw. The logic reaches
 * back through function slots for the reader, its timer, the signature and printing, and these
 * must be set before Cria runs. The barcode dialogs are created on first use and kept.
 */
#include "requests/TCad_DevolveWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "documento/TCodigoBarras1.h"
#include "documento/TCodigoBarras1Window.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "requests/TCad_Devolve.h"
#include "requests/TCad_DevolveListaWindow.h"
#include "requests/TCodigoBarrasDev.h"
#include "requests/TCodigoBarrasDevWindow.h"
#include "requests/TRelDEV.h"
#include "requests/TRelSOLDEV.h"
#include "ui/AcessoTela.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TipoCampoCabecalho;

} // namespace

TCad_DevolveWindow::TCad_DevolveWindow(QWidget *parent) : DocumentoWindow(parent)
{
    enterComoTab = true;
    // Tested before the logic exists, so a user without access leaves the constructor with nothing
    // opened.
    if (!PermiteAbrirTela(QStringLiteral("Registro de Devolução")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Devolve"));
    setWindowTitle(QStringLiteral("Registro de Devoluções"));
    m_logica = new TCad_Devolve(this);
    monta();
}

TCad_DevolveWindow::~TCad_DevolveWindow() = default;

// The order matters: the slots of the logic first, then Cria, then the controls that bind to its
// datasets, and last ligaDocumento and the first redraw, which need the controls in place.
void TCad_DevolveWindow::monta()
{
    TCad_Devolve &l = *m_logica;
    l.MapaOcupacao = [this] { return EscolheAtendimento(this); };
    l.AssinaturaPapel = [this](int autor) { return AssinaturaEletronica::pede(this, autor); };
    m_timerCodigoBarra = new QTimer(this);
    // The reader's codes are looked for once a second, and only between the logic's calls to start
    // and stop.
    m_timerCodigoBarra->setInterval(1000);
    connect(m_timerCodigoBarra, &QTimer::timeout, this, [this] { ::protege([this] { m_logica->CodigodeBarra(); }); });
    l.LigaTimerCodigoBarra = [this](bool ligado) {
        if (ligado)
            m_timerCodigoBarra->start();
        else
            m_timerCodigoBarra->stop();
    };
    // Decided once, while the screen is built: with no capture dialog registered the logic's slot
    // stays empty and ExibeLeitor returns at once. The closing function below is looked up on each
    // call instead.
    if (mostraCaptura)
        l.MostraCaptura = [this](const QString &prompt) { mostraCaptura(this, prompt); };
    l.FechaCaptura = [] {
        if (fechaCaptura)
            fechaCaptura();
    };
    l.Cria();

    m_binder = new FieldBinder(l.DEV1, this);
    m_binder->setAutoEdit(false);
    auto *paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->setTabPosition(QTabWidget::South);
    auto *ficha = new QWidget(paginas);
    paginas->addTab(ficha, QStringLiteral("Devolução"));
    auto *lista = new TCad_DevolveListaWindow(l, paginas);
    lista->setObjectName(QStringLiteral("TabListaSolDev"));
    paginas->addTab(lista, QStringLiteral("Lista de Sol. Devoluções"));
    // The request list is loaded each time its tab is shown and closed when another tab is chosen,
    // so coming back to it reads the requests afresh.
    connect(paginas, &QTabWidget::currentChanged, this, [lista, paginas](int i) {
        if (paginas->widget(i) == lista)
            ::protege([lista] { lista->abre(); });
        else
            lista->fecha();
    });
    lista->importa = [this, paginas](qint64 pedido) {
        // Going back to the form fires currentChanged, which closes the list; the request number
        // was passed by value and survives that.
        paginas->setCurrentIndex(0);
        ::protege([this, pedido] {
            // Both steps share one protege: if the new note is refused, the import is not
            // attempted on whatever note is on screen.
            m_logica->Incluir();
            m_logica->ImportaPedido(pedido);
        });
        mostraDados();
    };
    lista->imprime = [this](qint64 pedido) {
        TDados *dados = &m_logica->Dados();
        TRelSOLDEV rel(dados->sgbd().TransZelva(), dados->sgbd().TransFatura(), dados);
        rel.Abre(pedido);
        ReportPreviewWindow::preview(rel.prepare(), window());
    };
    l.ImprimeNota = [this](qint64 nota, bool direto) {
        TDados *dados = &m_logica->Dados();
        // The report object is made at the first printing and used again for later notes; Abre
        // points it at the note wanted.
        if (!m_relatorio)
            m_relatorio = std::make_unique<TRelDEV>(dados->sgbd().TransZelva(), dados->sgbd().TransFatura(), dados);
        m_relatorio->Abre(nota);
        ReportDocument doc = m_relatorio->prepare();
        if (!direto) {
            ReportPreviewWindow::preview(std::move(doc), window());
            return;
        }
        // Direct printing has no preview to show that something went wrong, so a failed result is
        // reported here.
        if (const ExportResult r = ReportPrinter::print(doc); !r)
            Prompter::current().error(r.message);
    };

    // Top panel: number, searches, audit, help.
    auto *topo = new QWidget(ficha);
    topo->setObjectName(QStringLiteral("Panel1"));
    auto *lt = new QHBoxLayout(topo);
    auto *numero = new QLineEdit(topo);
    numero->setObjectName(QStringLiteral("w_Numero"));
    numero->setReadOnly(true);
    numero->setMaximumWidth(100);
    m_binder->bind(numero, QStringLiteral("NUMERO"));
    m_irPara = new QPushButton(QStringLiteral("Busca pelo Codigo - F6"), topo);
    m_irPara->setObjectName(QStringLiteral("BotaoIrPara"));
    m_buscaPedido = new QPushButton(QStringLiteral("Busca pelo Pedido"), topo);
    m_buscaPedido->setObjectName(QStringLiteral("BotaoBuscaPedido"));
    m_auditoria = new QPushButton(QStringLiteral("Auditória - F12"), topo);
    m_auditoria->setObjectName(QStringLiteral("BotaoAuditoria"));
    auto *ajuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), topo);
    ajuda->setObjectName(QStringLiteral("BotaoAjuda"));
    // Needed for the double click on this button, which eventFilter turns into a cancel; the
    // single click opens the help.
    ajuda->installEventFilter(this);
    lt->addWidget(new QLabel(QStringLiteral("Número"), topo));
    for (QWidget *w : std::initializer_list<QWidget *>{numero, m_irPara, m_buscaPedido, m_auditoria, ajuda})
        lt->addWidget(w);
    lt->addStretch(1);
    connect(m_irPara, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->IrParaCodigo(); }); });
    connect(m_buscaPedido, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BuscaPeloPedido(); }); });
    connect(m_auditoria, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->Auditoria(); }); });
    connect(ajuda, &QPushButton::clicked, this, [] { ::protege([] { AjudaOnline(QStringLiteral("294")); }); });

    m_barra = new BarraCadastro(*l.Acoes, ficha);
    // The bar may have no print button, hence the test. For TipoEmpresa "4" the same action is
    // labelled "Confirmar".
    if (QToolButton *imprimir = m_barra->botao(AcoesCadastro::Imprimir)) {
        imprimir->setText(l.TipoEmpresa == u"4" ? QStringLiteral("Confirmar") : QStringLiteral("Imprimir"));
        imprimir->setToolTip(imprimir->text());
    }
    // The print action closes the note through Fechar. The button is disabled meanwhile so that a
    // second click cannot start the closing again, and protege holds back a refusal so that the
    // lines enabling it again are reached.
    l.Acoes->imprimir = [this] {
        QAction *botao = m_barra->acao(AcoesCadastro::Imprimir);
        if (botao)
            botao->setEnabled(false);
        // Read before Fechar, which may print the note. Without the check box the note is not sent
        // straight to the printer.
        m_logica->ImprimeDireto = m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked();
        ::protege([this] { m_logica->Fechar(); });
        if (botao)
            botao->setEnabled(true);
        mostraDados();
    };
    m_assinar = new QPushButton(QStringLiteral("Assinatura\nEletrônica"), ficha);
    m_assinar->setObjectName(QStringLiteral("BotaoAssinatura"));
    m_destravar = new QPushButton(QStringLiteral("Destravar ?"), ficha);
    m_destravar->setObjectName(QStringLiteral("BotaoDestravar"));
    connect(m_assinar, &QPushButton::clicked, this, [this] {
        ::protege([this] { m_logica->Assinar(); });
        // Outside the protege, so the screen is redrawn after a refusal as well.
        mostraDados();
    });
    connect(m_destravar, &QPushButton::clicked, this, [this] {
        ::protege([this] { m_logica->Destravar(); });
        mostraDados();
    });
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_barra, 1);
    rodape->addWidget(m_assinar);
    rodape->addWidget(m_destravar);

    auto *lf = new QVBoxLayout(ficha);
    lf->addWidget(topo);
    lf->addWidget(montaCabecalho(ficha));
    lf->addWidget(montaItens(ficha), 1);
    lf->addLayout(rodape);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(paginas);
    m_barra->instalaAtalhos(this);

    ligaDocumento(l.DEV1, l.Acoes);
    mostraEstado();
    mostraDados();
}

QWidget *TCad_DevolveWindow::montaCabecalho(QWidget *pai)
{
    TCad_Devolve &l = *m_logica;
    auto *painel = new QWidget(pai);
    auto *lp = new QVBoxLayout(painel);
    lp->setContentsMargins(0, 0, 0, 0);
    // Fields with vincula set to false are not tied to a column: mostraDados fills them, and
    // handlers set below take the user's choice. Names such as NOMESCCUSTO serve here to find the
    // control again.
    m_ficha = new CabecalhoDocumentoWindow(
        l.DEV1,
        {{.rotulo = QStringLiteral("Sol. Dev"), .campo = QStringLiteral("PEDIDO"), .largura = 10,
          .nome = QStringLiteral("w_Pedido")},
         {.rotulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .largura = 10, .coluna = 1, .tipo = T::Data,
          .nome = QStringLiteral("w_Data")},
         {.rotulo = QStringLiteral("Horário"), .campo = QStringLiteral("HORA"), .largura = 6, .coluna = 2,
          .somenteLeitura = true, .nome = QStringLiteral("w_Hora")},
         {.rotulo = QStringLiteral("Unidade de Estoque"), .campo = QStringLiteral("STOK"), .largura = 4, .coluna = 3,
          .somenteLeitura = true, .nome = QStringLiteral("w_Stok")},
         {.rotulo = QStringLiteral("Centro de Custo"), .campo = QStringLiteral("CCUSTO"), .largura = 8, .linha = 1,
          .nome = QStringLiteral("w_CCusto")},
         {.rotulo = QString(), .campo = QStringLiteral("NOMESCCUSTO"), .largura = 36, .linha = 1, .coluna = 1,
          .tipo = T::Lista, .vincula = false, .colunas = 3, .nome = QStringLiteral("bd_CCusto")},
         {.rotulo = QStringLiteral("Tipo"), .campo = QStringLiteral("TIPODEV"), .largura = 22, .linha = 2,
          .tipo = T::Lista, .vincula = false, .nome = QStringLiteral("w_Tipo")},
         {.rotulo = QStringLiteral("Motivo da Devolução"), .campo = QStringLiteral("MOTIVO"), .largura = 30, .linha = 2,
          .coluna = 1, .tipo = T::Lista, .vincula = false, .colunas = 3, .nome = QStringLiteral("bd_Motivo")},
         {.rotulo = QStringLiteral("Unid. Negócio"), .campo = QStringLiteral("UNDNEGOCIO"), .largura = 6, .linha = 3,
          .vincula = false, .nome = QStringLiteral("w_UniNegocio")},
         {.rotulo = QString(), .campo = QStringLiteral("UNIDADES"), .largura = 30, .linha = 3, .coluna = 1,
          .tipo = T::Lista, .vincula = false, .colunas = 3, .nome = QStringLiteral("bd_UniNegocio")}},
        Qt::Key_F1, painel);
    m_ficha->vinculo().setAutoEdit(false);
    m_ccusto = m_ficha->caixa(QStringLiteral("CCUSTO"));
    // Leaving the request number of a note being created takes that request in.
    if (QLineEdit *pedido = m_ficha->caixa(QStringLiteral("PEDIDO")))
        connect(pedido, &QLineEdit::editingFinished, this, [this, pedido] {
            // editingFinished fires on Enter and again when the box loses the focus, for instance
            // to a message opened by the import. m_importando keeps that second signal from
            // importing the request twice.
            if (m_logica->DEV1.state() != Dataset::State::Insert || m_importando)
                return;
            m_importando = true;
            ::protege([this, pedido] { m_logica->ImportaPedidoTexto(pedido->text()); });
            m_importando = false;
            mostraDados();
        });
    m_nomesCCusto = m_ficha->controle<QComboBox>(QStringLiteral("NOMESCCUSTO"));
    m_tipo = m_ficha->controle<QComboBox>(QStringLiteral("TIPODEV"));
    m_tipo->addItems(TCad_Devolve::TiposDevolucao());
    m_motivo = m_ficha->controle<QComboBox>(QStringLiteral("MOTIVO"));
    for (const ItemLista &c : l.CentrosCusto())
        m_nomesCCusto->addItem(c.nome, c.codigo);
    // The blank first entry gives mostraDados a place to stand: a reason not in the list turns the
    // -1 of findData into 0, and the box shows blank. The cost centre list has no such entry and
    // is left with no selection.
    m_motivo->addItem(QString(), QVariant());
    for (const ItemLista &m : l.MotivosDevolucao())
        m_motivo->addItem(m.nome, m.codigo);
    // The business unit written when the note is closed, shown only to the workstations set
    // to choose it.
    m_unidade = m_ficha->caixa(QStringLiteral("UNDNEGOCIO"));
    m_unidades = m_ficha->controle<QComboBox>(QStringLiteral("UNIDADES"));
    m_ficha->mostraCampo(QStringLiteral("UNDNEGOCIO"), l.UnidadeNegocioVisivel);
    m_ficha->mostraCampo(QStringLiteral("UNIDADES"), l.UnidadeNegocioVisivel);
    // The units are fetched only for workstations that show them; mostraDados tests the same flag
    // before using the list.
    if (l.UnidadeNegocioVisivel) {
        m_unidades->addItem(QString(), 0);
        for (const ItemLista &u : l.UnidadesNegocio())
            m_unidades->addItem(u.nome, u.codigo);
    }
    connect(m_unidades, &QComboBox::activated, this, [this](int i) {
        // The unit is kept in the logic and not written to DEV1 here, so it can be chosen while
        // the note is not being edited.
        m_logica->UnidadeNegocio = m_unidades->itemData(i).toInt();
        mostraDados();
    });
    // textEdited comes only from typing, so the setText in mostraDados does not return here. Text
    // that is not a number sets the unit to 0, which selects the blank entry.
    connect(m_unidade, &QLineEdit::textEdited, this, [this](const QString &texto) {
        bool ok = false;
        const int codigo = texto.trimmed().toInt(&ok);
        m_logica->UnidadeNegocio = ok ? codigo : 0;
        m_unidades->setCurrentIndex(std::max(0, m_unidades->findData(m_logica->UnidadeNegocio)));
    });

    m_atendimento = new QGroupBox(QStringLiteral(" ATENDIMENTO "), painel);
    m_atendimento->setObjectName(QStringLiteral("GroupBoxAtendimento"));
    auto *ga = new QVBoxLayout(m_atendimento);
    m_fichaAtendimento = new CabecalhoDocumentoWindow(
        l.DEV1,
        {{.rotulo = QStringLiteral("Número"), .campo = QStringLiteral("CODIGOINT"), .largura = 10,
          .nome = QStringLiteral("w_CodigoInt")},
         {.rotulo = QStringLiteral("Tratamento"), .campo = QStringLiteral("TRATAMENTO"), .largura = 8, .linha = 1,
          .nome = QStringLiteral("w_Tratamento")},
         {.rotulo = QString(), .campo = QStringLiteral("TRATAMENTOS"), .largura = 36, .linha = 1, .coluna = 1,
          .tipo = T::Lista, .vincula = false, .colunas = 3, .nome = QStringLiteral("bd_Tratamento")}},
        Qt::Key_F1, m_atendimento);
    m_fichaAtendimento->vinculo().setAutoEdit(false);
    m_codigoInt = m_fichaAtendimento->caixa(QStringLiteral("CODIGOINT"));
    m_tratamento = m_fichaAtendimento->caixa(QStringLiteral("TRATAMENTO"));
    m_tratamentos = m_fichaAtendimento->controle<QComboBox>(QStringLiteral("TRATAMENTOS"));
    m_buscaPaciente = new QPushButton(QStringLiteral("Busca Paciente"), m_fichaAtendimento);
    m_buscaPaciente->setObjectName(QStringLiteral("BotaoBuscaPaciente"));
    m_buscaMapa = new QPushButton(QStringLiteral("Busca pelo Mapa de Ocupação"), m_fichaAtendimento);
    m_buscaMapa->setObjectName(QStringLiteral("BotaoBuscaMapa"));
    m_fichaAtendimento->grade()->addWidget(m_buscaPaciente, 0, 1, Qt::AlignBottom);
    m_fichaAtendimento->grade()->addWidget(m_buscaMapa, 0, 2, Qt::AlignBottom);
    m_dadosAtendimento = new QLabel(m_atendimento);
    m_dadosAtendimento->setObjectName(QStringLiteral("l_DadosAtendimento"));
    // Names from the database are shown as they are, without being read as rich text.
    m_dadosAtendimento->setTextFormat(Qt::PlainText);
    ga->addWidget(m_fichaAtendimento);
    ga->addWidget(m_dadosAtendimento);
    lp->addWidget(m_atendimento);
    lp->addWidget(m_ficha);

    connect(m_buscaPaciente, &QPushButton::clicked, this, [this] { ::protege([this] { escolheAtendimento(); }); });
    connect(m_buscaMapa, &QPushButton::clicked, this, [this] {
        ::protege([this] { m_logica->BuscaPeloMapa(); });
        mostraDados();
    });
    // Ties a list to a header column. With texto set to true the first character of the entry is
    // written, so a type whose text starts with "9" stores "9", the value tipoAjuste looks for;
    // otherwise the item data is written. The handler hangs on activated, so the redraw can move
    // the lists without writing to the note.
    auto escreve = [this](QComboBox *lista, const QString &campo, bool texto) {
        connect(lista, &QComboBox::activated, this, [this, lista, campo, texto](int i) {
            ::protege([this, lista, campo, texto, i] {
                Dataset &cab = m_logica->DEV1;
                // Outside an edit the choice is dropped, and the redraw below puts the list back
                // to the stored value.
                if (!cab.isEditing())
                    return;
                cab.fieldByName(campo).setValue(texto ? QVariant(lista->itemText(i).left(1)) : lista->itemData(i));
            });
            mostraDados();
        });
    };
    escreve(m_nomesCCusto, QStringLiteral("CCUSTO"), false);
    escreve(m_tipo, QStringLiteral("TIPODEV"), true);
    escreve(m_motivo, QStringLiteral("MOTIVO"), false);
    escreve(m_tratamentos, QStringLiteral("TRATAMENTO"), false);
    // eventFilter serves these boxes in two ways: F1 opens the search on attendance and cost
    // centre, and leaving one of the three refreshes the attendance.
    for (QWidget *w : std::initializer_list<QWidget *>{m_codigoInt, m_ccusto, m_tratamento})
        w->installEventFilter(this);
    return painel;
}

QWidget *TCad_DevolveWindow::montaItens(QWidget *pai)
{
    TCad_Devolve &l = *m_logica;
    auto *abas = new QTabWidget(pai);
    m_abasItens = abas;
    abas->setObjectName(QStringLiteral("PageControlItens"));
    abas->setTabPosition(QTabWidget::West);
    auto *painel = new QWidget(abas);
    auto *lp = new QVBoxLayout(painel);
    lp->addWidget(new QLabel(QStringLiteral("Descrição de Itens Individuais"), painel));
    // Name and unit are not for typing; validaProduto fills them from the product.
    static const ColunaGrade kColunas[] = {
        {"NUMERO", "Codigo", 9, false, false},       {"A_NOME", "Descrição do Produto", 46, false, true},
        {"NOMEMEDIDA", "Unidade", 10, false, true}, {"QUANTIDADE", "Quantidade", 10, false, false},
        {"LOTE", "Lote", 14, false, false},          {"VALIDADE", "Validade", 9, false, false},
    };
    m_itens = new GradeDocumentoWindow(l.DEV2, kColunas, painel);
    m_itens->grade()->setObjectName(QStringLiteral("DBGrid1"));
    // The button in NUMERO opens the product search; those in LOTE and VALIDADE share the lot
    // picker.
    m_itens->grade()->setButtonColumns({QStringLiteral("NUMERO"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE")});
    m_itens->botao(QStringLiteral("Incluir Item"), QStringLiteral("BotaoNovoItem"),
                   [this] { m_itens->novaLinha(QStringLiteral("NUMERO")); });
    m_itens->botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [this] { m_itens->salvaLinha(); });
    m_itens->botao(QStringLiteral("Excluir Item"), QStringLiteral("BotaoExcluirItem"),
                   [this] { m_itens->apagaLinha(QStringLiteral("Excluir o item?")); });
    m_itens->botao(QStringLiteral("Auditória - F12 (Itens da Saida)"), QStringLiteral("BotaoAuditoriaItem"),
                   [this] { m_logica->AuditoriaLinha(); });
    QPushButton *barras = m_itens->botao(QString(), QStringLiteral("BotaoCodigoBarras"), [this] { abreCodigoBarras(); });
    barras->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    barras->setToolTip(QStringLiteral("Leitor de Código de Barras"));
    QPushButton *lote = m_itens->botao(QStringLiteral("Lote/Validade"), QStringLiteral("BotaoPreencheLote"),
                                       [this] { abrePreencheLote(); });
    lote->setToolTip(QStringLiteral("Prencher Lote/validade"));
    PintaGradeZebrada(*m_itens->grade());
    // The grid's focus and keys pass through eventFilter first, which is how lines are opened,
    // saved and searched from the keyboard.
    m_itens->grade()->installEventFilter(this);
    lp->addWidget(m_itens, 1);
    abas->addTab(painel, QStringLiteral("Itens"));

    auto *obs = new QPlainTextEdit(abas);
    obs->setObjectName(QStringLiteral("w_Observacao"));
    m_binder->bind(obs, QStringLiteral("OBSERVACAO"));
    abas->addTab(obs, QStringLiteral("Observações"));

    connect(m_itens->grade(), &DBGrid::buttonClicked, this, [this](const QString &campo) {
        ::protege([this, campo] {
            if (campo == u"NUMERO")
                escolheProduto({});
            else
                escolheLote();
        });
    });
    connect(m_itens->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const Field *f = m_itens->grade()->datasetModel()->fieldAt(coluna);
        // Sorting is ignored while a line is being edited, so a click on the header does not
        // disturb unsaved input.
        if (!f || !m_logica->DEV2.active() || m_logica->DEV2.isEditing())
            return;
        const QString campo = f->fieldName();
        ::protege([this, campo] { m_logica->OrdenaItens(campo); });
    });
    return abas;
}

// ---------------------------------------------------------------- pickers

void TCad_DevolveWindow::escolheAtendimento()
{
    Dataset &cab = m_logica->DEV1;
    if (!cab.isEditing())
        return;
    const auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Atendimento"), {}, {}, {}, {}});
    // A result of "0" counts as no choice and leaves the note's attendance as it was.
    if (escolhido && escolhido->toString() != u"0")
        m_logica->PacienteEscolhido(escolhido->toLongLong());
    // The logic writes to the dataset directly, so the bound boxes are asked to read it again.
    m_fichaAtendimento->vinculo().refresh();
    mostraDados();
}

void TCad_DevolveWindow::escolheCCusto()
{
    Dataset &cab = m_logica->DEV1;
    if (!cab.isEditing())
        return;
    const QVariant atual = cab.fieldByName("CCUSTO").value();
    if (const auto escolhido =
            LookupProvider::current().choose(this, LookupRequest{QStringLiteral("CCUSTO"), {}, {}, atual, {}}))
        cab.fieldByName("CCUSTO").setValue(*escolhido);
    m_ficha->vinculo().refresh();
    mostraDados();
}

bool TCad_DevolveWindow::escolheProduto(const QString &inicio)
{
    return escolheNaLinha(this, m_logica->DEV2, QStringLiteral("NUMERO"), QStringLiteral("Produtos"), inicio);
}

void TCad_DevolveWindow::escolheLote()
{
    TSelecionaLoteValidadeDialog::escolheParaLinha(this, m_logica->DEV2, QStringLiteral("NUMERO"));
}

void TCad_DevolveWindow::incluiKit()
{
    // The kit chooser is a slot that may be empty, and then the key does nothing. The answer pairs
    // the kit with the number of times it is to be added.
    if (!escolheKit)
        return;
    const auto escolha = escolheKit(this);
    if (!escolha)
        return;
    m_logica->IncluiItensKit(int(escolha->first), escolha->second);
}

void TCad_DevolveWindow::abreCodigoBarras()
{
    // The logic must accept entry into the lines before the dialog opens. If no note is shown
    // after that, there is nowhere to write and the reader stays closed.
    m_logica->EntraNasLinhas();
    if (m_logica->NotaMostrada() == 0)
        return;
    m_itens->grade()->setFocus();
    if (!m_codigoBarras)
        m_codigoBarras = new TCodigoBarrasDevWindow(*m_logica, this);
    // The dialog is kept between uses, so its mode is set again at each opening.
    m_codigoBarras->logica().meutipo = QStringLiteral("S");
    m_codigoBarras->exec();
}

// Shown beside the screen, so labels can be read while the lines stay in view; the mode is set
// only from the items tab (elsewhere the dialog keeps the one it had).
void TCad_DevolveWindow::abrePreencheLote()
{
    m_logica->EntraNasLinhas();
    // Made once and kept, which is why it can hold on to its earlier mode.
    if (!m_preencheLote)
        m_preencheLote = new TCodigoBarras1Window(*m_logica, m_logica->Dados(), this);
    QString meutipo;
    if (m_abasItens->currentIndex() == 0) {
        m_itens->grade()->setFocus();
        meutipo = QStringLiteral("D");
    }
    m_preencheLote->MostraAoLado(meutipo);
}

// ---------------------------------------------------------------- keys and focus

bool TCad_DevolveWindow::teclaItens(QKeyEvent *e)
{
    Dataset &dev2 = m_logica->DEV2;
    const int k = e->key();
    const QModelIndex atual = m_itens->grade()->currentIndex();
    const Field *f = m_itens->grade()->datasetModel() ? m_itens->grade()->datasetModel()->fieldAt(atual.column()) : nullptr;
    // With no current cell, or no model yet, f is null and the key is treated as outside the lot
    // columns.
    const bool colunaLote = f && (f->fieldName() == u"LOTE" || f->fieldName() == u"VALIDADE");
    if (k == Qt::Key_F12) {
        ::protege([this] { m_logica->AuditoriaLinha(); });
        return true;
    }
    // Ctrl+Insert is left alone, and plain Insert adds a kit only when no line is open, since a
    // kit appends lines of its own.
    if (k == Qt::Key_Insert && !(e->modifiers() & Qt::ControlModifier)) {
        if (!dev2.active() || dev2.isEditing())
            return false;
        ::protege([this] { incluiKit(); });
        return true;
    }
    // Letters belong to the lot text in these columns, so they must not reach the product search
    // further down.
    if (colunaLote) {
        if (k == Qt::Key_F1) {
            ::protege([this] { escolheLote(); });
            return true;
        }
        return false;
    }
    // Fills the product from its public code. The line is put in edit only after the code has been
    // found, so a cancelled box or an unknown code, which gives 0, leaves it untouched.
    if (k == Qt::Key_F4) {
        ::protege([this, &dev2] {
            QString codigo;
            if (!Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo)
                || codigo.trimmed().isEmpty() || !dev2.active())
                return;
            if (const qint64 produto = m_logica->ProdutoPorCodPublico(codigo)) {
                editaLinhaAtual(dev2);
                dev2.fieldByName("NUMERO").setValue(produto);
            }
        });
        return true;
    }
    // Ctrl and Alt combinations are left out so that shortcuts keep working.
    const bool letra =
        k >= Qt::Key_A && k <= Qt::Key_Z && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (k != Qt::Key_F1 && !letra)
        return false;
    // A letter starts the search only from the product column, where a code is expected; F1 starts
    // it from the other columns as well, apart from the lot ones.
    if (letra && f && f->fieldName() != u"NUMERO")
        return false;
    // The letter typed becomes the start of the search; F1 opens it blank.
    const QString inicio = letra ? e->text() : QString();
    ::protege([this, inicio] { escolheProduto(inicio); });
    return true;
}

bool TCad_DevolveWindow::event(QEvent *e)
{
    // Coming back to the window lets the logic refresh itself before the redraw. The pointer is
    // tested because events can arrive before the constructor has created the logic.
    if (m_logica && e->type() == QEvent::WindowActivate) {
        ::protege([this] { m_logica->Ativa(); });
        mostraEstado();
        mostraDados();
    }
    return QWidget::event(e);
}

// Serves three sources: the items grid (focus and keys), the help button (double click) and the
// three attendance and cost centre boxes. True means the event stops here; false or the base call
// lets the control have it.
bool TCad_DevolveWindow::eventFilter(QObject *o, QEvent *e)
{
    if (!m_logica)
        return QWidget::eventFilter(o, e);
    // Null while the header is being built, because the filter is installed on its boxes before
    // the grid exists.
    QWidget *grade = m_itens ? m_itens->grade() : nullptr;
    if (o == grade && e->type() == QEvent::FocusIn) {
        // When the logic refuses entry, the focus goes back to the cost centre. The zero timer
        // waits until the present focus change is over, since moving the focus inside it would cut
        // across the event still being delivered.
        if (!::protege([this] { m_logica->EntraNasLinhas(); }))
            QTimer::singleShot(0, m_ccusto, [this] { m_ccusto->setFocus(); });
        // The red header marks that the keyboard is in the items; the FocusOut branch takes it
        // away.
        grade->setStyleSheet(QStringLiteral("QHeaderView::section { background: red; color: white; }"));
        return false;
    }
    if (o == grade && e->type() == QEvent::FocusOut) {
        aoSairDaGrade(grade, e, this, [this] {
            if (!m_logica || !m_itens)
                return;
            m_itens->grade()->setStyleSheet(QString());
            ::protege([this] { m_logica->SaiDaGrade(); });
        });
        return false;
    }
    if (o == grade && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The screen's own keys come first, then the common line keys, which need to be told how
        // to start a line and what to ask before deleting one.
        if (teclaItens(k))
            return true;
        return m_itens->teclaDeLinhas(k, [this] { m_itens->novaLinha(QStringLiteral("NUMERO")); },
                                      QStringLiteral("Excluir o item?"));
    }
    // A double click on the help button cancels the edit in progress. The event is consumed so
    // that the button does not handle it as well.
    if (e->type() == QEvent::MouseButtonDblClick && o->objectName() == u"BotaoAjuda") {
        ::protege([this] { m_logica->Cancelar(); });
        return true;
    }
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
        if (o == m_codigoInt)
            ::protege([this] { escolheAtendimento(); });
        else if (o == m_ccusto)
            ::protege([this] { escolheCCusto(); });
        // F1 is consumed only in the two boxes that have a search; elsewhere it goes on its way.
        return o == m_codigoInt || o == m_ccusto;
    }
    if (e->type() == QEvent::FocusOut && (o == m_codigoInt || o == m_ccusto || o == m_tratamento)) {
        // Put off until the event loop runs again, so that the box has finished its own focus-out
        // handling before the attendance is read from the note. With this as context, the call is
        // dropped if the screen is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!m_logica)
                return;
            ::protege([this] { m_logica->AtualizaAtendimento(); });
            mostraDados();
        });
    }
    return QWidget::eventFilter(o, e);
}

// F6, F12 and F7 act only when the note is not being edited, but are consumed either way. In the
// items grid F12 does not get this far: teclaItens takes it for the audit of the line.
void TCad_DevolveWindow::keyPressEvent(QKeyEvent *e)
{
    const bool navegando = m_logica && !m_logica->DEV1.isEditing();
    switch (e->key()) {
    case Qt::Key_F6:
        if (navegando)
            ::protege([this] { m_logica->IrParaCodigo(); });
        return;
    case Qt::Key_F12:
        if (navegando)
            ::protege([this] { m_logica->Auditoria(); });
        return;
    case Qt::Key_F7:
        // The text is more than a label: CodigodeBarra compares it to keep the reader open after
        // each product.
        if (navegando)
            ::protege([this] { m_logica->ExibeLeitor(QStringLiteral("Passe o Leitor")); });
        return;
    default: break;
    }
    DocumentoWindow::keyPressEvent(e);
}

// ---------------------------------------------------------------- display

void TCad_DevolveWindow::aoIncluir()
{
    (m_atendimento->isVisible() ? static_cast<QWidget *>(m_codigoInt) : m_ccusto)->setFocus();
}

// Sets what can be used in the present state: searches and audit only outside an edit, patient
// search and lists only inside one. Whether the attendance box and the unlock button appear is
// decided by the logic.
void TCad_DevolveWindow::mostraEstado()
{
    if (!m_logica)
        return;
    const bool editando = m_logica->DEV1.isEditing();
    for (QWidget *w : std::initializer_list<QWidget *>{m_irPara, m_buscaPedido, m_auditoria})
        w->setEnabled(!editando);
    m_buscaPaciente->setEnabled(editando);
    m_buscaMapa->setEnabled(editando);
    for (QWidget *w : std::initializer_list<QWidget *>{m_tipo, m_nomesCCusto, m_motivo})
        w->setEnabled(editando);
    m_destravar->setVisible(m_logica->DestravarVisivel);
    m_atendimento->setVisible(m_logica->AtendimentoVisivel);
    m_atendimento->setEnabled(m_logica->AtendimentoHabilitado);
    if (m_barra->Estado())
        m_barra->Estado()->setText(TCad_Devolve::TextoEstado(m_logica->DEV1.state()));
}

// Redraws from the note what is not bound to a field. It is called after almost each action, and
// with no note open it shows blanks instead of failing.
void TCad_DevolveWindow::mostraDados()
{
    // m_mostrando stops a second redraw from starting inside the first, as a call to the logic
    // below could otherwise cause.
    if (m_mostrando || !m_logica)
        return;
    m_mostrando = true;
    TCad_Devolve &l = *m_logica;
    Dataset &cab = l.DEV1;
    const bool aberto = cab.active() && !cab.isEmpty();
    // Without a note this gives an empty QVariant, whose number is 0 and text is blank, so the
    // lines below need no test of their own.
    auto valor = [&cab, aberto](const char *campo) {
        return aberto ? cab.fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    // Loads the attendance again only when the note on screen belongs to another one than that in
    // memory. During an edit this is left to the FocusOut of the boxes, so a redraw does not fetch
    // data for a number still being typed.
    if (aberto && !cab.isEditing() && valor("CODIGOINT").toLongLong() != l.AtendimentoCarregado)
        ::protege([&l] { l.AtualizaAtendimento(); });
    m_tipo->setCurrentIndex(TCad_Devolve::IndiceTipo(valor("TIPODEV").toString()));
    m_nomesCCusto->setCurrentIndex(m_nomesCCusto->findData(valor("CCUSTO").toInt()));
    m_motivo->setCurrentIndex(std::max(0, m_motivo->findData(valor("MOTIVO").toInt())));
    if (l.UnidadeNegocioVisivel) {
        // A closed note shows the unit it was closed under; the choice then stays for the next.
        if (aberto && !cab.isEditing() && valor("UNDNEGOCIO").toInt() > 0)
            l.UnidadeNegocio = valor("UNDNEGOCIO").toInt();
        m_unidades->setCurrentIndex(std::max(0, m_unidades->findData(l.UnidadeNegocio)));
        // The text is left alone while the user is in the box, or each redraw would overwrite the
        // typing.
        if (!m_unidade->hasFocus())
            m_unidade->setText(l.UnidadeNegocio > 0 ? QString::number(l.UnidadeNegocio) : QString());
    }
    // The treatments depend on the attendance, so the list is built anew each time and the note's
    // own treatment selected afterwards; one that is not listed leaves no selection.
    m_tratamentos->clear();
    for (const TCad_Devolve::Tratamento &t : l.Tratamentos)
        m_tratamentos->addItem(t.nome + QStringLiteral(" - ") + t.data.toString(QStringLiteral("dd/MM/yyyy")), t.codigo);
    m_tratamentos->setCurrentIndex(m_tratamentos->findData(valor("TRATAMENTO").toInt()));
    // In an edit the logic decides; at rest the list is enabled only when the note has a treatment
    // to show.
    m_tratamentos->setEnabled(cab.isEditing() ? l.TratamentoHabilitado : valor("TRATAMENTO").toInt() > 0);
    const TCad_Devolve::DadosAtendimento &a = l.Atendimento;
    // The values go to one single arg call, which replaces the marks in one pass, so a name
    // containing "%1" is not taken for another mark. Without an attendance found the label is
    // blank.
    m_dadosAtendimento->setText(
        a.encontrado ? QStringLiteral("Admissão: %1    Hora: %2    Profissional Responsável: %3\n"
                                      "CID: %4    Codigo Principal: %5    Convênio: %6\nPaciente: %7")
                           .arg(a.admissao.toString(QStringLiteral("dd/MM/yyyy")), a.hora, a.profissional, a.cid,
                                a.principal, a.convenio, a.paciente)
                     : QString());
    m_destravar->setVisible(l.DestravarVisivel);
    m_mostrando = false;
}
