/*
 * Builds the purchase order screen over one TCad_PC object, which holds the datasets and carries
 * out the operations, while the window lays out the controls and forwards clicks, keys and focus
 * changes to it. The constructor prepares that object first, then builds the pages, and connects
 * the refresh signals last, because their handlers use controls the pages create. Results come
 * back through dataset signals, totaisMudaram and registroMudou, which redraw the enabled states,
 * totals and notes. Header fields are bound to the record; the notes are copied in and out by
 * hand.
 */
#include "purchasing/TCad_PCWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/FuncoesData.h"
#include "core/TDados.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TCad_PC.h"
#include "purchasing/TRelPC.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/CorpoRolavel.h"
#include "ui/DBGrid.h"
#include "ui/EditorRtf.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TCheckDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using T = TipoCampoCabecalho;

// Column order matters here: the key handling in montaLinhas takes column 0 as the product code,
// and a header click uses the column's position to find the field to sort by.
const ColunaGrade kItens[] = {
    {"NUMERO", "Cod. Prod.", 8, false, false},   {"DESCRICAO", "Descrição", 36, false, true},
    {"MARCA", "Marca", 12, false, false},        {"QUANTPEDIDO", "Qt. Aut.", 8, false, true},
    {"QUANTIDADE", "Quant.", 8, false, false},   {"FATOR", "Fator", 5, false, false},
    {"NOMEMEDIDA", "Und. Medida", 8, false, true}, {"UNITARIO", "Unitário", 10, false, false},
    {"IPI", "IPI %", 6, false, false},           {"DESCONTO", "Desconto", 10, false, false},
    {"LIQUIDO", "Líquido", 10, false, true},     {"ENTREGA", "Programação", 10, false, false},
    {"LOTE", "Lote", 10, false, false},          {"VALIDADE", "Validade", 10, false, false},
};

const ColunaGrade kServicos[] = {
    {"DESCRICAO", "Descrição do Serviços a ser Prestado", 50, false, false},
    {"QUANTIDADE", "Quant", 8, false, false},
    {"UNITARIO", "Unitário", 10, false, false},
    {"DESCONTO", "Desconto", 10, true, false},
    {"LIQUIDO", "Líquido", 10, false, true},
};

// VENCIMENTO has to stay first, as montaParcelas treats leaving column 0 as leaving the due date.
const ColunaGrade kParcelas[] = {
    {"VENCIMENTO", "Vencimento", 10, false, false},
    {"PREVISAO", "Previsão", 10, false, false},
    {"VALOR", "Valor", 12, false, false},
};

// The F1 lookup depends on this order: columns 1 and 2 belong to the cost centre, columns 3 and 4
// to the nature of the operation.
const ColunaGrade kRateio[] = {
    {"VENCIMENTO", "Vencimento", 10, false, false}, {"DEPTO", "Cód.", 6, false, false},
    {"NOMEDEPTO", "Centro de Custos", 28, false, true}, {"CUSTOS", "Cód. Nat.", 6, false, false},
    {"NOMECUSTOS", "Natureza da Operação", 28, false, true}, {"VALOR", "Valor", 12, false, false},
};

// A lookup may answer with a whole row or with a bare value. From a row the NUMERO entry is taken,
// and a row without one gives an empty text.
QString valorDe(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap ? v.toMap().value(QStringLiteral("NUMERO")).toString() : v.toString();
}

} // namespace

TCad_PCWindow::TCad_PCWindow(QWidget *parent) : DocumentoWindow(parent)
{
    // Permission is checked before anything is built, so a refused user leaves with no logic
    // object, dataset or control created by this constructor.
    if (!PermiteAbrirTela(QStringLiteral("Pedido/Tomada de Preços")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_PC"));
    setWindowTitle(QStringLiteral("Pedido/Orçamento de Compras"));
    // Created and prepared ahead of the pages, since the build methods below bind their controls
    // to its datasets and store references to it.
    m_logica = new TCad_PC(this);
    m_logica->ajuda = [](const QString &assunto) { MostraAjudaOnline(assunto); };
    m_logica->Cria();

    // Pages are addressed by position elsewhere: index 1 is the list, which drives AbreLista, and
    // index 0 is the order, where a double click on the list lands. A new page belongs at the end
    // unless those numbers change too.
    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl1"));
    m_abas->setTabPosition(QTabWidget::East);
    m_abas->addTab(montaPedido(m_abas), QStringLiteral("Pedido"));
    m_abas->addTab(montaLista(m_abas), QStringLiteral("Lista de Pedidos"));
    auto *documentos = new QWidget(m_abas);
    documentos->setObjectName(QStringLiteral("Documentos"));
    new QVBoxLayout(documentos);
    m_abas->addTab(documentos, QStringLiteral("Documentos"));
    // Connected after the pages are added, because adding the first tab already changes the
    // current index. Both document hooks are optional. The closing one runs on each switch to
    // another page, whether or not the documents were showing before.
    connect(m_abas, &QTabWidget::currentChanged, this, [this, documentos](int) {
        protege([&] {
            m_logica->AbreLista(m_abas->currentIndex() == 1);
            if (m_abas->currentWidget() == documentos) {
                if (mostraDocumentos)
                    mostraDocumentos(documentos, m_logica->TiposDocumentos());
            } else if (fechaDocumentos) {
                fechaDocumentos(documentos);
            }
        });
    });
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(m_abas);

    ligaDocumento(m_logica->PC1, m_logica->Acoes);
    ligaAssinaturas();
    // The notes are not a bound box: they are read again only when another order comes, so
    // what is typed in them outlives the header's other changes until the order is saved.
    connect(&m_logica->PC1, &Dataset::reset, this, [this] { mostraObservacao(); });
    connect(&m_logica->PC1, &Dataset::currentRowChanged, this, [this] { mostraObservacao(); });
    // The notes go into the record with everything else typed, just before it is posted.
    connect(&m_logica->PC1, &Dataset::updateRecord, this, [this] {
        // Notes nobody touched are not written back, so an unrelated change to the order does not
        // rewrite their RTF.
        if (m_logica->PC1.isEditing() && m_observacao->document()->isModified())
            m_logica->PC1.fieldByName("OBSERVACAO").setAsString(m_observacao->rtf());
    });
    connect(m_logica, &TCad_PC::totaisMudaram, this, [this] { mostraDados(); });
    connect(m_logica, &TCad_PC::registroMudou, this, [this] {
        mostraEstado();
        mostraDados();
    });
    // The first fill is done by hand: whatever Cria changed happened before these signals were
    // connected.
    mostraObservacao();
    mostraEstado();
    mostraDados();
}

TCad_PCWindow::~TCad_PCWindow() = default;

// The header has to exist before montaLinhas and montaTotais run, because both bind controls of
// their own through m_cabecalho. The toolbar comes after the body so that it stays below the
// scrolling part.
QWidget *TCad_PCWindow::montaPedido(QWidget *pai)
{
    // The button actions capture this reference. It names the object m_logica points to, not a
    // local copy, so it stays valid after the method returns.
    TCad_PC &l = *m_logica;
    auto *w = new QWidget(pai);
    auto *pagina = new QVBoxLayout(w);
    pagina->setContentsMargins(2, 2, 2, 2);
    // The order above its toolbar: it scrolls on a display too small for it, the toolbar stays.
    auto *corpo = new QWidget(w);
    auto *lv = new QVBoxLayout(corpo);
    lv->setContentsMargins(0, 0, 0, 0);

    auto *titulo = new QHBoxLayout;
    auto *numero = new QLineEdit(w);
    numero->setObjectName(QStringLiteral("NUMERO"));
    numero->setReadOnly(true);
    numero->setFixedWidth(90);
    auto *cotacao = new QLineEdit(w);
    cotacao->setObjectName(QStringLiteral("COTACAO"));
    cotacao->setReadOnly(true);
    cotacao->setFixedWidth(90);
    // Every button made here runs its action inside protege, so an action that refuses or fails by
    // throwing is dealt with there and does not escape into Qt's event loop.
    auto botao = [this, w](const QString &texto, const QString &nome, std::function<void()> acao) {
        auto *b = new QPushButton(texto, w);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { protege(acao); });
        return b;
    };
    titulo->addWidget(new QLabel(QStringLiteral("Número"), w));
    titulo->addWidget(numero);
    auto *irPara = botao(QStringLiteral("Busca por Codigo - F6"), QStringLiteral("BtnIrPara"), [&l] { l.IrParaCodigo(); });
    // Kept so that mostraEstado can disable it while an order is being edited; F6 has its own
    // matching test in keyPressEvent.
    m_botaoIrPara = irPara;
    titulo->addWidget(irPara);
    titulo->addWidget(new QLabel(QStringLiteral("Gerado da Cotação nº"), w));
    titulo->addWidget(cotacao);
    titulo->addWidget(botao(QStringLiteral("Busca por Codigo da Cotação"), QStringLiteral("BtnIrParaCotacao"),
                            [&l] { l.IrParaCotacao(); }));
    titulo->addStretch();
    auto *email = botao(QStringLiteral("Email"), QStringLiteral("BtnEmail"), [&l] { l.EnviaEmailFornecedor(); });
    email->setToolTip(QStringLiteral("Enviar Autorização de Fornecimento via Email para Fornecedor"));
    titulo->addWidget(email);
    titulo->addWidget(botao(QStringLiteral("WhatsApp"), QStringLiteral("BtnWhatsApp"), [&l] { l.EnviaWhatsApp(); }));
    titulo->addWidget(botao(QStringLiteral("Auditoria"), QStringLiteral("BtnAuditoria"), [&l] { l.Auditoria(); }));
    titulo->addWidget(botao(QStringLiteral("Ajuda"), QStringLiteral("BtnAjuda"), [&l] { l.Ajuda(); }));
    lv->addLayout(titulo);

    // CLIFOR, TIPOFRETE and VALORFRETE are fetched again by name below and in other methods, so
    // renaming or removing one of these entries also affects the code that looks it up.
    const std::vector<CampoCabecalho> campos = {
        {QStringLiteral("Fornecedor"), QStringLiteral("CLIFOR"), 8, 0, 0, QStringLiteral("Fornecedor"),
         QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("Fornecedor não Cadastrado!"), T::Texto,
         {}, true, false, 3},
        {QStringLiteral("Tipo de Lançamento"), QStringLiteral("TIPO"), 12, 0, 3, {}, {}, {}, {}, T::Lista,
         {QStringLiteral("P-Pedido"), QStringLiteral("O-Orçamento")}},
        {QStringLiteral("Data"), QStringLiteral("DATA"), 10, 1, 0, {}, {}, {}, {}, T::Data},
        {QStringLiteral("Prazo de Entrega"), QStringLiteral("DATAENTR"), 10, 1, 1, {}, {}, {}, {}, T::Data},
        {QStringLiteral("Condições de Pag."), QStringLiteral("PAG"), 30, 1, 2, {}, {}, {}, {}, T::Texto, {}, true,
         false, 2},
        {QStringLiteral("Empenho"), QStringLiteral("EMPENHO"), 10, 2, 0},
        {QStringLiteral("Nat. da Despesa"), QStringLiteral("NATUREZA"), 10, 2, 1},
        {QStringLiteral("Referência"), QStringLiteral("REFERENCIA"), 15, 2, 2},
        {QStringLiteral("Conf. por"), QStringLiteral("STATUS"), 12, 2, 3, {}, {}, {}, {}, T::Lista,
         {QStringLiteral("Bionexo"), QStringLiteral("E-mail"), QStringLiteral("Telefone")}},
        {QStringLiteral("Transportadora"), QStringLiteral("TRANSPORTE"), 25, 3, 0, {}, {}, {}, {}, T::Texto, {}, true,
         false, 2},
        {QStringLiteral("Tipo de Frete"), QStringLiteral("TIPOFRETE"), 5, 3, 2, {}, {}, {}, {}, T::Lista,
         {QStringLiteral("CIF"), QStringLiteral("FOB")}},
        {QStringLiteral("Valor do frete (Se houver)"), QStringLiteral("VALORFRETE"), 10, 3, 3, {}, {}, {}, {}, T::Valor},
    };
    m_cabecalho = new CabecalhoDocumentoWindow(l.PC1, campos, Qt::Key_F1, w);
    // These two boxes sit in the title row, outside the header control, but share its binder and
    // so follow the same record.
    m_cabecalho->vinculo().bind(numero, QStringLiteral("NUMERO"));
    m_cabecalho->vinculo().bind(cotacao, QStringLiteral("COTACAO"));
    if (QWidget *frete = m_cabecalho->controle(QStringLiteral("TIPOFRETE")))
        frete->setToolTip(QStringLiteral("O valor do frete so será acrecido para o tipo FOB"));
    // Used without a null test, unlike the freight controls, so CLIFOR must remain in campos as a
    // field edited in a line box.
    QLineEdit *fornecedor = m_cabecalho->caixa(QStringLiteral("CLIFOR"));
    fornecedor->setToolTip(QStringLiteral("Espaço p/ Ultimo Cadastro"));
    // Space is a command in this box, not a character: it asks for the last supplier, and the true
    // result marks the key as handled so no blank is typed.
    new Escuta(fornecedor, [this](QEvent *e) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
            protege([this] { m_logica->UltimoFornecedor(); });
            return true;
        }
        return false;
    });
    // Applied when editing finishes, on Enter or when focus leaves, so a half-typed amount does
    // not enter the totals.
    if (QLineEdit *frete = m_cabecalho->caixa(QStringLiteral("VALORFRETE")))
        connect(frete, &QLineEdit::editingFinished, this, [this] { protege([this] { m_logica->AplicaFrete(); }); });
    auto *botoesFornec = new QHBoxLayout;
    auto *site = botao(QStringLiteral("Vai p/ o site do Fornecedor"), QStringLiteral("BtnSite"), [&l] { l.SiteFornecedor(); });
    auto *condicao = botao(QStringLiteral("Importar última condição de pagamento"), QStringLiteral("BtnUltimaCondicao"),
                           [&l] { l.ImportaUltimaCondicao(); });
    // Widgets in m_soEditando are switched as a group by mostraEstado. A new button that makes
    // sense just during editing needs only to be added here.
    m_soEditando << condicao;
    auto *novoFornecedor = botao(QStringLiteral("Novo Fornecedor"), QStringLiteral("BtnNovoFornecedor"), [this, fornecedor] {
        fornecedor->setFocus();
        abreCadastroFornecedor(this);
    });
    novoFornecedor->setToolTip(QStringLiteral("Cadastrar novo Fornecedor"));
    m_soEditando << novoFornecedor;
    botoesFornec->addWidget(novoFornecedor);
    botoesFornec->addWidget(site);
    botoesFornec->addWidget(condicao);
    botoesFornec->addStretch();
    auto *dados = new QGroupBox(QStringLiteral(" DADOS DO PEDIDO"), w);
    auto *ld = new QVBoxLayout(dados);
    ld->addWidget(m_cabecalho);
    ld->addLayout(botoesFornec);
    lv->addWidget(dados);

    auto *ferramentas = new QHBoxLayout;
    ferramentas->addWidget(botao(QStringLiteral("Importar Dados da Cotação"), QStringLiteral("BtnImportaCotacao"),
                                 [&l] { l.ImportaCotacao(); }));
    auto *percentual = botao(QStringLiteral("%"), QStringLiteral("BtnPercentual"), [&l] { l.ConverteDescontoPercentual(); });
    percentual->setToolTip(QStringLiteral("Calcular Percentual do Desconto por Item"));
    ferramentas->addWidget(percentual);
    ferramentas->addStretch();
    lv->addLayout(ferramentas);
    lv->addWidget(montaLinhas(w), 1);
    lv->addLayout(montaEmpenho(w));
    lv->addWidget(montaTotais(w));
    pagina->addWidget(new CorpoRolavel(corpo, w), 1);

    m_barra = new BarraCadastro(*l.Acoes, w);
    pagina->addWidget(m_barra);
    m_barra->instalaAtalhos(this);
    // ImprimeDaLista calls this same hook, so printing from the list obeys the toolbar's check box
    // too. The box is read at the moment of printing, not when the hook is installed.
    l.imprimir = [this] {
        m_logica->DiretoImpressora = m_barra->chkImpressao()->isChecked();
        m_logica->ImprimePedido();
    };
    // The logic prepares its reports without knowing any window; this hook supplies the one that
    // owns the preview and passes the direct-print choice along.
    l.mostraRelatorio = [this](Report &relatorio, bool direto) {
        ReportPreviewWindow::previewOrPrint(relatorio.prepare(), direto, window());
    };
    return w;
}

// Tab positions are used as numbers further down: 1 is services, 2 instalments, 3 the cost split.
// Inserting a tab before one of these means updating the visibility call and the currentChanged
// handler.
QWidget *TCad_PCWindow::montaLinhas(QWidget *pai)
{
    TCad_PC &l = *m_logica;
    m_abasLinhas = new QTabWidget(pai);
    m_abasLinhas->setObjectName(QStringLiteral("PageControl2"));

    m_itens = new GradeDocumentoWindow(l.PC2, kItens, m_abasLinhas);
    m_itens->grade()->setObjectName(QStringLiteral("GradeItens"));
    m_itens->botao(QStringLiteral("..."), QStringLiteral("BtnConsultaProduto"), [this] { consultaProduto({}); });
    connect(m_itens->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protege([&] {
            // The clicked section is turned into a field name through the grid's own column table,
            // and a position outside it is ignored. A click on the second header, index 1, sorts
            // by DESCRICAO.
            if (coluna >= 0 && coluna < int(m_itens->colunas().size()))
                m_logica->OrdenaItens(QLatin1String(m_itens->colunas()[size_t(coluna)].campo));
        });
    });
    // Sees the grid's events first. A focus event just informs the logic and then returns false,
    // so the grid still takes the focus normally; keys are tried in order as lookup, cancel and
    // line commands.
    new Escuta(m_itens->grade(), [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            protege([this] { m_logica->EntraNasLinhas(); });
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const bool naColunaDoCodigo = m_itens->grade()->currentIndex().column() == 0;
        // In the code column a letter starts a product search with that letter as its opening
        // text, while F1 starts it blank. Digits pass through so a code can be typed, and Ctrl
        // combinations such as Ctrl+C are left to the grid.
        if (naColunaDoCodigo && (k->key() == Qt::Key_F1 || (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z
                                                             && !(k->modifiers() & Qt::ControlModifier)))) {
            consultaProduto(k->key() == Qt::Key_F1 ? QString() : k->text());
            return true;
        }
        // Escape is taken only while a line is being edited. Otherwise it goes on to teclaDeLinhas
        // like other keys.
        if (k->key() == Qt::Key_Escape && m_logica->PC2.isEditing()) {
            m_logica->PC2.cancel();
            return true;
        }
        // The grid supplies the general line keys; what differs here is the field a new line
        // starts on and the question asked before deleting.
        return m_itens->teclaDeLinhas(k, [this] { m_itens->novaLinha(QStringLiteral("NUMERO")); },
                                      QStringLiteral("Deseja apagar o Item?"));
    });
    auto *produtos = new QGroupBox(QStringLiteral("Lista de Produtos do Pedido"), m_abasLinhas);
    (new QVBoxLayout(produtos))->addWidget(m_itens);
    m_abasLinhas->addTab(produtos, QStringLiteral("Produtos"));

    // Same arrangement as the product grid, but new lines start at the description, because
    // services have no product code column.
    m_servicos = new GradeDocumentoWindow(l.PC_SERVICOS, kServicos, m_abasLinhas);
    m_servicos->grade()->setObjectName(QStringLiteral("GradeServicos"));
    new Escuta(m_servicos->grade(), [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            protege([this] { m_logica->EntraNasLinhas(); });
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Escape && m_logica->PC2.isEditing()) {
            m_logica->PC2.cancel();
            return true;
        }
        return m_servicos->teclaDeLinhas(k, [this] { m_servicos->novaLinha(QStringLiteral("DESCRICAO")); },
                                         QStringLiteral("Deseja apagar o Serviço?"));
    });
    auto *servicos = new QGroupBox(QStringLiteral("Lista de Serviços/Aplicação Direta"), m_abasLinhas);
    (new QVBoxLayout(servicos))->addWidget(m_servicos);
    m_abasLinhas->addTab(servicos, QStringLiteral("Serviços"));

    m_abasLinhas->addTab(montaParcelas(m_abasLinhas), QStringLiteral("Parcelas"));

    m_rateio = new GradeDocumentoWindow(l.PC4, kRateio, m_abasLinhas);
    m_rateio->grade()->setObjectName(QStringLiteral("GradeRateio"));
    m_rateio->botao(QStringLiteral("Centro de Custos..."), QStringLiteral("BtnConsultaDepto"), [this] { consultaRateio(false); });
    m_rateio->botao(QStringLiteral("Natureza..."), QStringLiteral("BtnConsultaNatureza"), [this] { consultaRateio(true); });
    new Escuta(m_rateio->grade(), [this](QEvent *e) {
        // F1 acts on release here, not on press. Column 2 gives coluna >= 3 false and so asks for
        // a cost centre, column 4 asks for a nature, and on the date or value column the key is
        // swallowed with no lookup.
        if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
            const int coluna = m_rateio->grade()->currentIndex().column();
            if (coluna >= 1 && coluna <= 4)
                consultaRateio(coluna >= 3);
            return true;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        return m_rateio->teclaDeLinhas(static_cast<QKeyEvent *>(e), [this] { m_rateio->novaLinha(QStringLiteral("DEPTO")); },
                                       QStringLiteral("Deseja apagar o Registro?"));
    });
    auto *rateio = new QGroupBox(QStringLiteral("Distribuição entre Centros de Custo e Nat. de Operação"), m_abasLinhas);
    (new QVBoxLayout(rateio))->addWidget(m_rateio);
    m_abasLinhas->addTab(rateio, QStringLiteral("C.deCustos/N.O."));

    auto *local = new QPlainTextEdit(m_abasLinhas);
    local->setObjectName(QStringLiteral("LOCALENTREGA"));
    // The delivery place is a field of the order header shown among the line tabs, so it goes
    // through the header's binder.
    m_cabecalho->vinculo().bind(local, QStringLiteral("LOCALENTREGA"));
    auto *entrega = new QGroupBox(QStringLiteral("Local de Entrega"), m_abasLinhas);
    (new QVBoxLayout(entrega))->addWidget(local);
    m_abasLinhas->addTab(entrega, QStringLiteral("Local de Entrega"));
    // All four grids must exist by now; m_parcelas is created inside montaParcelas, which ran when
    // its tab was added.
    for (GradeDocumentoWindow *g : {m_itens, m_servicos, m_parcelas, m_rateio})
        PintaTituloGrade(*g->grade());
    // The commitment profile takes the instalments off the tabs.
    m_abasLinhas->setTabVisible(2, !l.PerfilDeEmpenho);

    // On every switch both datasets are told whether their own page is the one showing, so moving
    // from services to the cost split ends one and starts the other in the same step.
    connect(m_abasLinhas, &QTabWidget::currentChanged, this, [this](int i) {
        protege([&] {
            m_logica->AbreServicos(i == 1);
            m_logica->AbreRateio(i == 3);
        });
    });
    return m_abasLinhas;
}

// Places the instalments beside the notes at a width ratio of 1 to 2. The two total labels have no
// binding; mostraDados fills them.
QWidget *TCad_PCWindow::montaParcelas(QWidget *pai)
{
    TCad_PC &l = *m_logica;
    auto *w = new QWidget(pai);
    auto *lh = new QHBoxLayout(w);
    auto *esquerda = new QGroupBox(QStringLiteral("Parcelas"), w);
    auto *le = new QVBoxLayout(esquerda);
    m_parcelas = new GradeDocumentoWindow(l.PC3, kParcelas, esquerda);
    m_parcelas->grade()->setObjectName(QStringLiteral("GradeParcelas"));
    m_parcelas->botao(QStringLiteral("Importar Parcelas de Depto/N.O."), QStringLiteral("BtnImportaParcelas"),
                      [&l] { l.ImportaParcelas(); });
    m_parcelas->botao(QStringLiteral("Reapresentar"), QStringLiteral("BtnReapresentar"), [&l] { l.Reapresentar(); });
    // Tracks the cell being left, not the one entered. When there was no previous cell its column
    // is -1, so the first move into the grid does not call the logic. The connection belongs to
    // the present selection model, and giving the grid another data model would replace that and
    // lose it.
    connect(m_parcelas->grade()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &, const QModelIndex &anterior) {
                if (anterior.column() == 0)
                    protege([this] { m_logica->SaiDoVencimento(); });
            });
    new Escuta(m_parcelas->grade(), [this](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        return m_parcelas->teclaDeLinhas(static_cast<QKeyEvent *>(e),
                                         [this] { m_parcelas->novaLinha(QStringLiteral("VENCIMENTO")); },
                                         QStringLiteral("Deseja apagar a Parcela?"));
    });
    le->addWidget(m_parcelas, 1);
    auto *totais = new QGridLayout;
    m_valorTitulo = new QLabel(esquerda);
    m_valorTitulo->setObjectName(QStringLiteral("ValorTitulo"));
    m_totalParcelas = new QLabel(esquerda);
    m_totalParcelas->setObjectName(QStringLiteral("TotalParcelas"));
    totais->addWidget(new QLabel(QStringLiteral("Valor do Título"), esquerda), 0, 0);
    totais->addWidget(m_valorTitulo, 0, 1);
    totais->addWidget(new QLabel(QStringLiteral("Total das Parcelas"), esquerda), 1, 0);
    totais->addWidget(m_totalParcelas, 1, 1);
    le->addLayout(totais);
    lh->addWidget(esquerda, 1);
    lh->addWidget(montaObservacao(w), 2);
    return w;
}

// The formatting buttons live in a widget of their own so that mostraEstado can disable them
// together while the text itself remains readable. The editor is created before the buttons, whose
// actions hold a pointer to it.
QWidget *TCad_PCWindow::montaObservacao(QWidget *pai)
{
    auto *caixa = new QGroupBox(QStringLiteral("Observações"), pai);
    auto *lv = new QVBoxLayout(caixa);
    m_ferramentasTexto = new QWidget(caixa);
    auto *lf = new QHBoxLayout(m_ferramentasTexto);
    lf->setContentsMargins(0, 0, 0, 0);
    m_observacao = new EditorRtf(caixa);
    m_observacao->setObjectName(QStringLiteral("OBSERVACAO"));
    // After each click the focus goes back to the editor, so typing continues at the same place
    // with the new format. While m_atualizandoTexto is set the action is skipped, because the
    // toolbar is then merely showing a format.
    auto ferramenta = [this, lf](const QString &texto, const QString &dica, bool alterna, std::function<void()> acao) {
        auto *b = new QToolButton(m_ferramentasTexto);
        b->setText(texto);
        b->setToolTip(dica);
        b->setCheckable(alterna);
        connect(b, &QToolButton::clicked, this, [this, acao = std::move(acao)] {
            if (!m_atualizandoTexto)
                acao();
            m_observacao->setFocus();
        });
        lf->addWidget(b);
        return b;
    };
    EditorRtf *ed = m_observacao;
    ferramenta(QStringLiteral("Desfazer"), QStringLiteral("Desfazer"), false, [ed] { ed->undo(); });
    ferramenta(QStringLiteral("Recortar"), QStringLiteral("Recortar"), false, [ed] { ed->cut(); });
    ferramenta(QStringLiteral("Copiar"), QStringLiteral("Copiar"), false, [ed] { ed->copy(); });
    ferramenta(QStringLiteral("Colar"), QStringLiteral("Colar"), false, [ed] { ed->paste(); });
    m_tamanho = new QSpinBox(m_ferramentasTexto);
    m_tamanho->setObjectName(QStringLiteral("TamanhoFonte"));
    m_tamanho->setRange(6, 72);
    m_tamanho->setValue(10);
    // Unlike a button's clicked signal, valueChanged also fires when code sets the value. Without
    // the guard, moving the cursor onto 14-point text could write that size back into the text.
    // The initial 10 is set before this connection, so it does not reach the editor.
    connect(m_tamanho, &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_atualizandoTexto)
            m_observacao->defineTamanho(v);
    });
    lf->addWidget(m_tamanho);
    m_negrito = ferramenta(QStringLiteral("N"), QStringLiteral("Negrito"), true, [ed] { ed->alternaNegrito(); });
    m_italico = ferramenta(QStringLiteral("I"), QStringLiteral("Itálico"), true, [ed] { ed->alternaItalico(); });
    m_sublinhado = ferramenta(QStringLiteral("S"), QStringLiteral("Sublinhado"), true, [ed] { ed->alternaSublinhado(); });
    m_esquerda = ferramenta(QStringLiteral("Esq."), QStringLiteral("Alinhar à esquerda"), true,
                            [ed] { ed->alinha(Qt::AlignLeft); });
    m_centro = ferramenta(QStringLiteral("Centro"), QStringLiteral("Centralizar"), true, [ed] { ed->alinha(Qt::AlignHCenter); });
    m_direita = ferramenta(QStringLiteral("Dir."), QStringLiteral("Alinhar à direita"), true,
                           [ed] { ed->alinha(Qt::AlignRight); });
    m_marcador = ferramenta(QStringLiteral("•"), QStringLiteral("Marca|Desmarca"), true, [ed] { ed->alternaMarcador(); });
    ferramenta(QStringLiteral("A"), QStringLiteral("Fonte"), false, [this, ed] {
        bool ok = false;
        // Cancelling the dialog leaves ok false, and the text keeps its font.
        const QFont f = QFontDialog::getFont(&ok, ed->currentFont(), this);
        if (ok)
            ed->setCurrentFont(f);
    });
    lf->addStretch();
    // Both signals are needed: moving the cursor can change alignment and bullets with the
    // character format unchanged, and the character format can change with the cursor standing
    // still.
    connect(m_observacao, &QTextEdit::cursorPositionChanged, this, [this] { mostraFormatoDoTexto(); });
    connect(m_observacao, &QTextEdit::currentCharFormatChanged, this, [this] { mostraFormatoDoTexto(); });
    lv->addWidget(m_ferramentasTexto);
    lv->addWidget(m_observacao, 1);
    return caixa;
}

// Adds the totals row, whose boxes are bound to the order record through the header's binder. The
// net total is a plain label instead, because its value comes from LiquidoMostrado.
QWidget *TCad_PCWindow::montaTotais(QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *lh = new QHBoxLayout(w);
    lh->setContentsMargins(0, 0, 0, 0);
    auto caixa = [this, w, lh](const QString &rotulo, const QString &campo, bool soLeitura) {
        lh->addWidget(new QLabel(rotulo, w));
        auto *e = new QLineEdit(w);
        e->setObjectName(campo);
        e->setFixedWidth(110);
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(soLeitura);
        m_cabecalho->vinculo().bind(e, campo);
        lh->addWidget(e);
        return e;
    };
    QLineEdit *total = caixa(QStringLiteral("Total Bruto"), QStringLiteral("TOTAL"), true);
    total->setToolTip(QStringLiteral("Se precisar Recalcular Click Duplo"));
    // A double click asks for the gross total to be worked out again. The event is still passed
    // on, so the box selects its text as usual.
    new Escuta(total, [this](QEvent *e) {
        if (e->type() == QEvent::MouseButtonDblClick)
            protege([this] { m_logica->RecalculaTotalBruto(); });
        return false;
    });
    // Discounts and taxes can be typed, and finishing either one recalculates the net total. The
    // string_view makes the label test compare the text, where two plain char pointers would be
    // compared by address.
    for (const char *campo : {"DESCONTO", "IMPOSTO"}) {
        QLineEdit *e = caixa(QString::fromUtf8(campo == std::string_view("DESCONTO") ? "Descontos" : "Impostos"),
                             QLatin1String(campo), false);
        connect(e, &QLineEdit::editingFinished, this, [this] { protege([this] { m_logica->RecalculaLiquido(); }); });
    }
    // Read-only because the freight is typed in the header's VALORFRETE box; this one displays
    // ACRESCIMO.
    caixa(QStringLiteral("Frete"), QStringLiteral("ACRESCIMO"), true);
    lh->addWidget(new QLabel(QStringLiteral("Total Líquido"), w));
    m_liquido = new QLabel(w);
    m_liquido->setObjectName(QStringLiteral("TotalLiquido"));
    m_liquido->setMinimumWidth(110);
    m_liquido->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lh->addWidget(m_liquido);
    lh->addStretch();
    return w;
}

// The filter controls hold their values on their own until the update button copies them into the
// logic, so changing a date or ticking a filter does not alter the rows by itself.
QWidget *TCad_PCWindow::montaLista(QWidget *pai)
{
    TCad_PC &l = *m_logica;
    auto *w = new QWidget(pai);
    auto *lv = new QVBoxLayout(w);
    auto *filtros = new QHBoxLayout;
    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo de Data "), w);
    auto *li = new QHBoxLayout(intervalo);
    m_de = new QDateEdit(QDate::currentDate(), intervalo);
    m_de->setObjectName(QStringLiteral("ListaDe"));
    m_ate = new QDateEdit(QDate::currentDate(), intervalo);
    m_ate->setObjectName(QStringLiteral("ListaAte"));
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto *periodo = new QComboBox(intervalo);
    periodo->setObjectName(QStringLiteral("Intervalo"));
    periodo->addItems(TextosIntervalo());
    // Starts with no period chosen, since both dates begin as today and would not necessarily
    // match the first entry.
    periodo->setCurrentIndex(-1);
    // Reacts to the user's choice alone, including picking the same period again after editing the
    // dates. The position is handed to both date functions, so they must agree with the order of
    // TextosIntervalo.
    connect(periodo, &QComboBox::activated, this, [this](int i) {
        m_de->setDate(DataInicialIntervalo(i));
        m_ate->setDate(DataFinalIntervalo(i));
    });
    li->addWidget(new QLabel(QStringLiteral("De"), intervalo));
    li->addWidget(m_de);
    li->addWidget(new QLabel(QStringLiteral("Até"), intervalo));
    li->addWidget(m_ate);
    li->addWidget(new QLabel(QStringLiteral("Intervalo"), intervalo));
    li->addWidget(periodo);
    filtros->addWidget(intervalo);

    m_filtraFornecedor = new QCheckBox(QStringLiteral("Fornecedor"), w);
    m_fornecedorFiltro = new QLineEdit(w);
    m_fornecedorFiltro->setObjectName(QStringLiteral("FornecedorFiltro"));
    m_fornecedorFiltro->setFixedWidth(70);
    m_fornecedorFiltro->setEnabled(false);
    m_filtraCotacao = new QCheckBox(QStringLiteral("Cotação"), w);
    m_cotacoesFiltro = new QLineEdit(w);
    m_cotacoesFiltro->setObjectName(QStringLiteral("CotacoesFiltro"));
    m_cotacoesFiltro->setToolTip(QStringLiteral("Se mais de uma cotação separe por vírgula."));
    m_cotacoesFiltro->setEnabled(false);
    m_fornecedorLista = new QComboBox(w);
    m_fornecedorLista->setObjectName(QStringLiteral("FornecedorLista"));
    m_fornecedorLista->setEnabled(false);
    m_fornecedorLista->setMinimumContentsLength(24);
    m_fornecedorLista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The drop-down names the supplier whose code the box holds; picking a name writes its code.
    const auto mostraFornecedor = [this] {
        // Text that is not a number, a blank box included, leaves the drop-down as it was. A
        // number with no matching supplier makes findData return -1, which clears the selection.
        bool ok = false;
        const qint64 codigo = m_fornecedorFiltro->text().trimmed().toLongLong(&ok);
        if (ok)
            m_fornecedorLista->setCurrentIndex(m_fornecedorLista->findData(codigo));
    };
    // The suppliers are read at the first tick that finds the drop-down empty, not when the window
    // opens, and are reused afterwards. Once they are loaded, the code already in the box selects
    // its name.
    connect(m_filtraFornecedor, &QCheckBox::toggled, this, [this, mostraFornecedor](bool ligado) {
        m_fornecedorFiltro->setEnabled(ligado);
        m_fornecedorLista->setEnabled(ligado);
        if (ligado && m_fornecedorLista->count() == 0)
            protege([&] {
                for (const auto &[codigo, nome] : m_logica->Fornecedores())
                    m_fornecedorLista->addItem(nome, codigo);
                mostraFornecedor();
            });
    });
    connect(m_fornecedorFiltro, &QLineEdit::editingFinished, this, mostraFornecedor);
    // This also catches text set by code, such as a code coming from the lookup, for which
    // editingFinished is not emitted.
    connect(m_fornecedorFiltro, &QLineEdit::textChanged, this, mostraFornecedor);
    // Writing the code triggers textChanged, which selects the same name again. That selection
    // does not emit activated, so the two controls do not chase each other.
    connect(m_fornecedorLista, &QComboBox::activated, this,
            [this](int i) { m_fornecedorFiltro->setText(m_fornecedorLista->itemData(i).toString()); });
    connect(m_filtraCotacao, &QCheckBox::toggled, m_cotacoesFiltro, &QWidget::setEnabled);
    for (QLineEdit *e : {m_fornecedorFiltro, m_cotacoesFiltro})
        new Escuta(e, [this](QEvent *ev) {
            if (ev->type() == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent *>(ev)->key();
                if (k == Qt::Key_F1 || k == Qt::Key_Space) {
                    consultaFornecedor(m_fornecedorFiltro);
                    return true;
                }
            }
            return false;
        });
    auto *segunda = new QHBoxLayout;
    segunda->addWidget(m_filtraFornecedor);
    segunda->addWidget(m_fornecedorFiltro);
    segunda->addWidget(m_fornecedorLista);
    segunda->addWidget(m_filtraCotacao);
    segunda->addWidget(m_cotacoesFiltro);
    segunda->addWidget(new QLabel(QStringLiteral("Confirmado por (Status)"), w));
    m_status = new QComboBox(w);
    m_status->setObjectName(QStringLiteral("StatusFiltro"));
    // The position is cast straight to StatusLista, so these entries must stay in the order of
    // that enumeration.
    m_status->addItems({QStringLiteral("Todos"), QStringLiteral("Bionexo"), QStringLiteral("Outros")});
    segunda->addWidget(m_status);
    auto botao = [this, w, segunda](const QString &texto, const QString &nome, std::function<void()> acao) {
        auto *b = new QPushButton(texto, w);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao = std::move(acao)] { protege(acao); });
        segunda->addWidget(b);
        return b;
    };
    // Copies all the filters before updating, so the list is built from one consistent set of
    // values.
    botao(QStringLiteral("Atualizar"), QStringLiteral("BtnAtualizar"), [this, &l] {
        l.ListaDe = m_de->date();
        l.ListaAte = m_ate->date();
        l.FiltraFornecedor = m_filtraFornecedor->isChecked();
        // Text that is not a number becomes 0, and AtualizaLista applies the supplier filter just
        // for codes above zero. Ticking the filter with an empty box therefore lists every
        // supplier.
        l.FornecedorFiltro = m_fornecedorFiltro->text().trimmed().toLongLong();
        l.FiltraCotacao = m_filtraCotacao->isChecked();
        l.CotacoesFiltro = m_cotacoesFiltro->text();
        // With nothing selected the index is -1, which is raised to 0, the entry for all orders.
        l.StatusFiltro = TCad_PC::StatusLista(std::max(0, m_status->currentIndex()));
        l.AtualizaLista();
    });
    botao(QStringLiteral("Marcar Todos"), QStringLiteral("BtnMarcarTodos"), [&l] { l.MarcaTodos(); });
    botao(QStringLiteral("Desmarcar Todos"), QStringLiteral("BtnDesmarcarTodos"), [&l] { l.DesmarcaTodos(); });
    botao(QStringLiteral("Imprimir"), QStringLiteral("BtnImprimirLista"), [&l] { l.ImprimeDaLista(); });
    filtros->addStretch();
    segunda->addStretch();
    lv->addLayout(filtros);
    lv->addLayout(segunda);

    // Sets both the column order and the headings of the list. CHECADO comes first because the
    // double-click handler takes column 0 as the tick. A name added here must also be a column of
    // the list's SELECT.
    const std::pair<const char *, const char *> titulos[] = {
        {"CHECADO", " "},       {"NUMERO", "Número"},  {"COTACAO", "Cotação"},     {"DATA", "Data"},
        {"DATAENTR", "Entregar até"}, {"TIPO", "Tipo"}, {"CLIFOR", "Fornecedor"}, {"NOME", "Razão Social / Nome"},
        {"STATUS", "Status"},  {"LIQUIDO", "Líquido"}, {"ASSINATURA1", "1ª"},     {"ASSINATURA2", "2ª "},
        {"ASSINATURA3", "3ª "}, {"EMPENHO", "Empenho"},
    };
    QStringList colunas;
    for (const auto &[campo, titulo] : titulos) {
        colunas << QLatin1String(campo);
        l.Lista.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    }
    auto *grupo = new QGroupBox(QStringLiteral("Lista de Pedidos de Compras"), w);
    auto *lg = new QVBoxLayout(grupo);
    m_lista = new TCheckDBGrid(grupo);
    m_lista->setObjectName(QStringLiteral("GradeLista"));
    m_lista->setDataset(&l.Lista);
    m_lista->setColumns(colunas);
    m_lista->Columns(QStringLiteral("CHECADO")).setCheck(true);
    // Rows come from existing orders, so the grid must not offer a blank line at the end.
    m_lista->setAllowAppend(false);
    PintaGradeZebrada(*m_lista);
    PintaTituloGrade(*m_lista);
    // A double click on the tick column is left alone, so ticking quickly does not open the order.
    // Elsewhere the order is opened before the page changes, because changing the page closes the
    // list and its current row with it. If opening throws, the user stays on the list.
    connect(m_lista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == 0)
            return;
        protege([this] {
            m_logica->AbreDaLista();
            m_abas->setCurrentIndex(0);
        });
    });
    lg->addWidget(m_lista, 1);
    m_totalLista = new QLabel(QStringLiteral("Total: 0,00"), grupo);
    m_totalLista->setObjectName(QStringLiteral("TotalLista"));
    lg->addWidget(m_totalLista);
    lv->addWidget(grupo, 1);
    lv->addLayout(montaAssinaturas(w));
    return w;
}

// One place decides what can be used in each state, so it runs after record changes and window
// activation. The supplier box follows FornecedorEditavel instead of the plain editing flag, as an
// order being edited may still have its supplier locked.
void TCad_PCWindow::mostraEstado()
{
    TCad_PC &l = *m_logica;
    const bool editando = l.PC1.isEditing();
    m_observacao->setReadOnly(!editando);
    m_ferramentasTexto->setEnabled(editando);
    m_botaoIrPara->setEnabled(!editando);
    for (QWidget *w : m_soEditando)
        w->setEnabled(editando);
    if (QWidget *f = m_cabecalho->controle(QStringLiteral("CLIFOR")))
        f->setEnabled(l.FornecedorEditavel());
}

void TCad_PCWindow::mostraDados()
{
    TCad_PC &l = *m_logica;
    // Fields are read only from an open dataset with a row; with no order the two instalment
    // labels go blank rather than showing zero.
    const bool temRegistro = l.PC1.active() && !l.PC1.isEmpty();
    protege([&] {
        m_liquido->setText(l.LiquidoMostrado().toBrString(2));
        // The title value is the order's net total and the label under it is PARCELA, so the user
        // can compare the two and see whether the instalments add up.
        m_valorTitulo->setText(temRegistro ? l.PC1.fieldByName("LIQUIDO").asDecimal().toBrString(2)
                                           : QString());
        m_totalParcelas->setText(temRegistro ? l.PC1.fieldByName("PARCELA").asDecimal().toBrString(2)
                                             : QString());
    });
    // The list total does not depend on an order being shown, so it is written outside that
    // condition.
    m_totalLista->setText(QStringLiteral("Total: ") + l.TotalLista.toBrString(2));
}

void TCad_PCWindow::aoIncluir()
{
    focaFornecedor();
}

void TCad_PCWindow::aoAlterar()
{
    focaFornecedor();
}

// Shared by including and altering. When the supplier may not be changed the focus stays where it
// is, instead of going to a disabled box.
void TCad_PCWindow::focaFornecedor()
{
    if (m_logica->FornecedorEditavel())
        if (QLineEdit *f = m_cabecalho->caixa(QStringLiteral("CLIFOR")))
            f->setFocus();
}

void TCad_PCWindow::mostraObservacao()
{
    TCad_PC &l = *m_logica;
    // An edit of an existing order must not reload the notes, or text typed but not yet posted
    // would be lost. Inserting is let through, so the previous order's notes are replaced by those
    // of the new record.
    if (l.PC1.isEditing() && l.PC1.state() != Dataset::State::Insert)
        return;
    const bool temRegistro = l.PC1.active() && !l.PC1.isEmpty();
    // With no order showing, an empty text is set, so notes from an earlier one do not linger on
    // screen.
    m_observacao->setRtf(temRegistro ? l.PC1.fieldByName("OBSERVACAO").asString() : QString());
    mostraFormatoDoTexto();
}

// The toolbar follows the text under the cursor without writing anything back.
void TCad_PCWindow::mostraFormatoDoTexto()
{
    // Stays set until the last button is updated, and the tool actions do nothing meanwhile. An
    // early return added between here and the reset would leave the toolbar dead.
    m_atualizandoTexto = true;
    const EditorRtf::Formato f = m_observacao->formato();
    {
        const QSignalBlocker b(m_tamanho);
        // When no usable size is reported the box keeps its last number, because 0 lies outside
        // its range of 6 to 72 and would be shown as 6.
        if (f.tamanho > 0)
            m_tamanho->setValue(f.tamanho);
    }
    m_negrito->setChecked(f.negrito);
    m_italico->setChecked(f.italico);
    m_sublinhado->setChecked(f.sublinhado);
    m_marcador->setChecked(f.marcador);
    // Left is what remains when neither centre nor right is set, so text with no explicit
    // alignment, or justified text, also lights this button.
    m_esquerda->setChecked(!(f.alinhamento & (Qt::AlignHCenter | Qt::AlignRight)));
    m_centro->setChecked(bool(f.alinhamento & Qt::AlignHCenter));
    m_direita->setChecked(bool(f.alinhamento & Qt::AlignRight));
    m_atualizandoTexto = false;
}

// Opens the product search, optionally with its first letter typed, and puts the chosen code into
// the current line. Without an open lines dataset there is nowhere to put it, so nothing happens.
void TCad_PCWindow::consultaProduto(const QString &inicio)
{
    Dataset &d = m_logica->PC2;
    if (!d.active())
        return;
    protege([&] {
        // The choice is made before the dataset is changed, so cancelling leaves no empty line or
        // pending edit behind.
        const auto escolhido =
            LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, {}, {}});
        if (!escolhido)
            return;
        // An edit already in progress is reused. Otherwise an empty grid gets a new line, while a
        // filled one has its current line changed.
        if (!d.isEditing())
            d.isEmpty() ? d.append() : d.edit();
        d.fieldByName("NUMERO").setValue(valorDe(*escolhido));
    });
}

// Serves both columns of the cost split: natureza selects CUSTOS, otherwise DEPTO. The dataset is
// opened and prepared first, because the current value is read from it right after.
void TCad_PCWindow::consultaRateio(bool natureza)
{
    protege([&] {
        Dataset &d = m_logica->PC4;
        m_logica->AbreRateio(true);
        m_logica->PreparaConsultaRateio();
        const QString campo = natureza ? QStringLiteral("CUSTOS") : QStringLiteral("DEPTO");
        const QVariant atual = d.fieldByName(campo).value();
        // A current code such as 12 is passed to the search, while a blank or 0 is passed as no
        // value, since it names no record.
        const auto escolhido = LookupProvider::current().choose(
            this, LookupRequest{campo, {}, {}, atual.toLongLong() != 0 ? atual : QVariant(), campo});
        if (!escolhido)
            return;
        // The answer's row is expected to carry the code under the same name as the field it
        // fills, DEPTO or CUSTOS.
        const QVariant v = escolhido->typeId() == QMetaType::QVariantMap ? escolhido->toMap().value(campo) : *escolhido;
        d.fieldByName(campo).setValue(v);
    });
}

// Writes the chosen supplier's code into the given box. When that is the list filter, its
// textChanged handler then selects the matching name in the drop-down.
void TCad_PCWindow::consultaFornecedor(QLineEdit *destino)
{
    protege([&] {
        const auto escolhido =
            LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Fornecedor"), {}, {}, {}, {}});
        if (!escolhido)
            return;
        const QVariant v = escolhido->typeId() == QMetaType::QVariantMap
                               ? escolhido->toMap().value(QStringLiteral("FORNECEDOR"))
                               : *escolhido;
        destino->setText(v.toString());
    });
}

// Data may have changed while another window was in front, so activation and showing both refresh
// the logic and the display. The event then continues to the base class, which still has to
// process it.
bool TCad_PCWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        protege([this] {
            m_logica->Ativa();
            // The signature model is refreshed only if its control was created.
            if (m_assina[1])
                mostraModeloAssinatura();
            mostraEstado();
            mostraDados();
        });
    return QWidget::event(e);
}

// Receives the keys that the focused control left unhandled, such as Enter in a line box.
void TCad_PCWindow::keyPressEvent(QKeyEvent *e)
{
    // Enter moves on as Tab does, except in the notes and the grids, which keep it.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QAbstractItemView *>(focusWidget())
        && !qobject_cast<QTextEdit *>(focusWidget()) && !qobject_cast<QPlainTextEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    // F6 works while browsing only, in step with the go-to button, so a search cannot pull the
    // screen away from an order being edited.
    if (e->key() == Qt::Key_F6 && m_logica->PC1.state() == Dataset::State::Browse) {
        protege([this] { m_logica->IrParaCodigo(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

// Previews one order without needing this window open: it uses none of its members, only the data
// object and number given. Earlier queries of the report are closed before the order is loaded,
// and a null owner gives a preview with no parent window.
void TCad_PCWindow::imprimePedido(TDados &dados, QWidget *dono, qint64 numero)
{
    TRelPC rel(dados);
    rel.FechaConsultas();
    rel.Pedido(numero);
    ReportPreviewWindow::preview(rel.prepare(), dono ? dono->window() : nullptr);
}
