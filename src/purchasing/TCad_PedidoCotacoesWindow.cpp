// The quotation screen's supplier quotes under the line grid, its tool panel "Ferramentas", the
// line grid's pop-up menu and the double click on the totals. Rules live in TCad_Pedido.

#include "purchasing/TCad_PedidoWindow.h"

#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TGeraPedidoWindow.h"
#include "purchasing/TMMPrecoDialog.h"
#include "purchasing/TRelSolicitaCompra.h"
#include "purchasing/TRel_RequerimentoCompraServico.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the lower half of the quotation screen and joins it to the logic object m_logica.
// montaFornecedores creates the tool buttons, the splitter and the quote grid; ligaFerramentas
// then hangs actions and double clicks on grids and labels that must already exist. Button, menu
// and shortcut commands run inside protege and hand the work to TCad_Pedido. In the quote grid,
// cell buttons, F1 and typed letters meet in consultaCotacao, which writes the picked key into the
// Vinculo dataset. Signals of Vinculo come back through mostraFornecedor, which renews the
// supplier text and the grid's edit lock.
const ColunaGrade kCotacoes[] = {
    {"FORNECEDOR", "Codigo", 7, false, false},
    {"NOME", "Nome do Fornecedor", 30, false, true},
    {"REFERENCIA", "Ref./Marca", 12, false, false},
    {"APR", "Apres.", 10, false, false},
    {"NOMEMEDIDA", "Medida", 8, false, true},
    {"ATIVO", "Ativo", 4, false, false},
    {"DATA", "Ult. Compra/Cotação", 11, false, false},
    {"QTDE", "Qtde", 8, true, true},
    {"PRECO", "Preço", 10, false, false},
    {"ValorUniCalc", "Valor Unit.", 10, true, true},
    {"DESCONTO", "Desconto", 8, true, true},
    {"VENDA", "Preço de Venda", 10, false, true},
    {"MARGEM", "Margem", 8, false, true},
    {"OBSERVACAO", "Observação", 20, true, true},
    {"VENDAGENERICO", "Preço Genérico", 10, true, true},
    {"PEDIDOMIN", "Pedido Min", 9, false, true},
    {"VENCIMENTO", "Validade", 10, false, false},
};

// The button is both sender and context of the connection, so the stored action goes away with it.
// The returned pointer is for callers that still want to set something on the button, such as a
// tooltip.
QPushButton *botao(QWidget *pai, QLayout *l, const QString &texto, const QString &nome, std::function<void()> acao)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    QObject::connect(b, &QPushButton::clicked, b, [acao = std::move(acao)] { protege(acao); });
    l->addWidget(b);
    return b;
}

} // namespace

// Takes over the widget lados, which must be a QTabWidget because its tab signal is connected at
// the end, and places it above the quotes. The returned widget belongs to pai.
QWidget *TCad_PedidoWindow::montaFornecedores(QWidget *lados, QWidget *pai)
{
    TCad_Pedido &l = *m_logica;
    auto *w = new QWidget(pai);
    auto *lv = new QVBoxLayout(w);
    lv->setContentsMargins(0, 0, 0, 0);

    auto *ferramentas = new QGroupBox(QStringLiteral("Ferramentas"), w);
    ferramentas->setObjectName(QStringLiteral("Ferramentas"));
    auto *linhasFerramentas = new QVBoxLayout(ferramentas);
    auto *lf = new QHBoxLayout;
    auto *lg = new QHBoxLayout;
    linhasFerramentas->addLayout(lf);
    linhasFerramentas->addLayout(lg);
    botao(ferramentas, lf, QStringLiteral("Definir Qtde Pedido = Solicitado"), QStringLiteral("BotaoQtdePedido"),
          [this] { m_logica->DefineQtdePedidoIgualSolicitado(); });
    botao(ferramentas, lf, QStringLiteral("Compra Automatica"), QStringLiteral("BotaoCompraAutomatica"),
          [this] { m_logica->CompraAutomatica(); });
    botao(ferramentas, lf, QStringLiteral("Limpar Fornecedor Selecionado"), QStringLiteral("BotaoLimpaFornecedor"),
          [this] { m_logica->LimparFornecedorSelecionado(); });
    botao(ferramentas, lf, QStringLiteral("Auditoria - F12"), QStringLiteral("BotaoAuditoria"),
          [this] { m_logica->Auditoria(); });
    botao(ferramentas, lf, QStringLiteral("Gerar Lista (Estoque Mínimo)"), QStringLiteral("BotaoEstoqueMinimo"),
          [this] { TGeraPedidoWindow::abre(this, *m_logica); });
    botao(ferramentas, lf, QStringLiteral("Consultar Preço MatMed"), QStringLiteral("BotaoPrecoMatMed"),
          [this] { TMMPrecoDialog::abre(this, m_logica->ProdutoSelecionado()); })
        ->setToolTip(QStringLiteral("Consultar Preço MatMed"));
    lf->addStretch();
    botao(ferramentas, lg, QStringLiteral("Acompanhamento de Saldo"), QStringLiteral("BotaoGraficoSaldo"),
          [this] { m_logica->AcompanhamentoDeSaldo(this); });
    botao(ferramentas, lg, QStringLiteral("Mostrar Grafico de Consumo"), QStringLiteral("BotaoGraficoConsumo"),
          [this] { m_logica->GraficoDeConsumo(this); });
    botao(ferramentas, lg, QStringLiteral("Ultimas Compras"), QStringLiteral("BotaoUltimasCompras"),
          [this] { m_logica->UltimasCompras(this); });
    // Does nothing when the mostraGenericos callback is not set or no product is selected, product
    // 0 meaning none.
    botao(ferramentas, lg, QStringLiteral("Lista de Genericos"), QStringLiteral("BotaoGenericos"), [this] {
        if (mostraGenericos && m_logica->ProdutoSelecionado())
            mostraGenericos(this, m_logica->ProdutoSelecionado());
    });
    botao(ferramentas, lg, QStringLiteral("Solicitação de Compra"), QStringLiteral("BotaoSolicitacao"),
          [this] { ReportPreviewWindow::preview(m_logica->SolicitacaoDeCompra().prepare(), this); });
    auto *requerimento = new QWidget(ferramentas);
    auto *lr = new QVBoxLayout(requerimento);
    lr->setContentsMargins(0, 0, 0, 0);
    // The checkbox is created just below, but the lambda reads m_comContrato only on a click, when
    // it exists. The local rel owns the report until the preview call has returned.
    botao(requerimento, lr, QStringLiteral("Requerimento\nRC/RS"), QStringLiteral("BotaoRequerimento"), [this] {
        auto rel = m_logica->RequerimentoRCRS(m_comContrato->isChecked());
        ReportPreviewWindow::preview(rel->prepare(), this);
    });
    m_comContrato = new QCheckBox(QStringLiteral("Com Contrato Escrito"), requerimento);
    m_comContrato->setObjectName(QStringLiteral("CheckComContrato"));
    lr->addWidget(m_comContrato);
    lg->addWidget(requerimento);
    // ControlesRequisicao is read once here; changing it later does not show or hide the button.
    requerimento->setVisible(l.ControlesRequisicao);
    lg->addStretch();
    lv->addWidget(ferramentas);

    auto *divisao = new QSplitter(Qt::Vertical, w);
    // lados arrives with another parent; it is moved into the splitter and added first, so it is
    // pane 0 and the quotes are pane 1.
    lados->setParent(divisao);
    divisao->addWidget(lados);
    auto *painel = new QGroupBox(QStringLiteral("Relação de Fornecedores para o item selecionado"), divisao);
    painel->setObjectName(QStringLiteral("PainelFornecedores"));
    auto *lp = new QVBoxLayout(painel);
    // The constant table is copied because the visibility of one column depends on the logic
    // object's settings.
    std::vector<ColunaGrade> colunas(std::begin(kCotacoes), std::end(kCotacoes));
    for (ColunaGrade &c : colunas) {
        const QString campo = QLatin1String(c.campo);
        // oculta means hidden, so the flag is the inverse of ColunaQtdeCotada.
        if (campo == u"QTDE")
            c.oculta = !l.ColunaQtdeCotada;
    }
    m_cotacoes = new GradeDocumentoWindow(l.Vinculo, colunas, painel);
    m_cotacoes->grade()->setObjectName(QStringLiteral("DBGridFornecedores"));
    // These cells carry a button that opens a lookup. A click on NOME also picks a supplier, since
    // consultaCotacao takes every field but NOMEMEDIDA as a supplier request.
    m_cotacoes->grade()->setButtonColumns(
        {QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("NOMEMEDIDA")});
    connect(m_cotacoes->grade(), &DBGrid::buttonClicked, this,
            [this](const QString &campo) { protege([&] { consultaCotacao(campo, {}); }); });
    // The clicked section is used as an index into kCotacoes, so the grid's columns must keep the
    // table's order. What goes to the logic is the caption, not the field name: section 8 sends
    // "Preço". Changing a caption therefore also changes the sort key that OrdenaCotacoesPor
    // receives.
    connect(m_cotacoes->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c >= 0 && c < int(std::size(kCotacoes)))
            protege([&] { m_logica->OrdenaCotacoesPor(QString::fromUtf8(kCotacoes[c].rotulo)); });
    });
    connect(m_cotacoes->grade(), &QAbstractItemView::doubleClicked, this,
            [this] { protege([this] { m_logica->EscolheFornecedor(); }); });
    new Escuta(m_cotacoes->grade(), [this](QEvent *e) {
        // On entering the quotes, a line still being edited on the visible tab is posted first, so
        // the quotes are not worked on beside an unsaved line. AbaServicos tells which of the two
        // datasets that tab shows.
        if (e->type() == QEvent::FocusIn) {
            protege([this] {
                Dataset &linhas = m_logica->AbaServicos ? m_logica->Servicos : m_logica->PedidoItem;
                if (linhas.isEditing())
                    linhas.post();
            });
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        DBGrid *grade = m_cotacoes->grade();
        // While quotes are read-only, the keys that add or delete rows are not handled here.
        if (!m_logica->CotacaoSomenteLeitura()) {
            // Insert, or Down past the last quote, begins a quote for the selected line, service
            // lines included; Enter stays the grid's own.
            const auto novaCotacao = [this] {
                // The order matters: an open quote is saved first, then the list is opened if it
                // is closed. AbreCotacoes can leave it closed when there is no line to quote for,
                // hence the second test before adding a row.
                Dataset &v = m_logica->Vinculo;
                if (v.isEditing())
                    v.post(); // reads the list again, in its order
                if (!v.active())
                    m_logica->AbreCotacoes();
                if (v.active())
                    m_cotacoes->novaLinha(QStringLiteral("FORNECEDOR"));
            };
            // With 3 quotes, Down counts as past the end on row 2 but not on row 1. In an empty
            // grid the current row is -1 and the row count less one is also -1, so Down starts the
            // first quote. A row already being inserted blocks it, so repeated presses do not pile
            // up new rows.
            const bool abaixo = k->key() == Qt::Key_Down && k->modifiers() == Qt::NoModifier
                                && m_logica->Vinculo.state() != Dataset::State::Insert
                                && grade->currentIndex().row() >= grade->model()->rowCount() - 1;
            if (abaixo) {
                protege(novaCotacao);
                return true;
            }
            if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter
                && m_cotacoes->teclaDeLinhas(k, novaCotacao, QStringLiteral("Excluir registro?")))
                return true;
        }
        // Shift is accepted, so capitals count as letters; Ctrl is excluded so that combinations
        // such as Ctrl+C do not open a lookup. Digits are not letters here and fall through.
        const bool letra = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z && !(k->modifiers() & Qt::ControlModifier);
        if (k->key() != Qt::Key_F1 && !letra)
            return false;
        const QModelIndex atual = grade->currentIndex();
        const DatasetModel *modelo = grade->datasetModel();
        // A line without quotes yet has no cell to stand on: what is typed begins its first
        // quote by the supplier, as in the supplier's column.
        const bool vazia = modelo->rowCount() == 0;
        // Only the supplier and unit columns open a lookup from the keyboard; on other columns the
        // loop finds no match and the key is left unhandled. FORNECEDOR comes first, so an empty
        // grid always leads to the supplier lookup.
        for (const char *campo : {"FORNECEDOR", "NOMEMEDIDA"}) {
            if ((vazia && QLatin1String(campo) == QLatin1String("FORNECEDOR"))
                || (atual.isValid() && modelo->columnOf(QLatin1String(campo)) == atual.column())) {
                // A typed letter becomes the lookup's starting text, so the first keystroke is not
                // lost; F1 opens it with no starting text.
                const QString inicio = letra ? k->text() : QString();
                protege([&] { consultaCotacao(QLatin1String(campo), inicio); });
                return true;
            }
        }
        return false;
    });
    // Both signals are needed: one follows moves between quotes, the other a reset of the dataset,
    // after which the old address could otherwise stay on screen.
    connect(&l.Vinculo, &Dataset::currentRowChanged, this, [this] { mostraFornecedor(); });
    connect(&l.Vinculo, &Dataset::reset, this, [this] { mostraFornecedor(); });
    lp->addWidget(m_cotacoes, 1);

    auto *base = new QHBoxLayout;
    auto *somente = new QCheckBox(QStringLiteral("Somente dessa cotação"), painel);
    somente->setObjectName(QStringLiteral("CheckSomenteDessaCotacao"));
    // The state is set before the connection is made, so showing the initial value does not call
    // MudaSomenteDessaCotacao.
    somente->setChecked(l.SomenteDessaCotacao);
    connect(somente, &QCheckBox::toggled, this, [this](bool on) { protege([&] { m_logica->MudaSomenteDessaCotacao(on); }); });
    base->addWidget(somente);
    auto *lancar = botao(painel, base, QStringLiteral("Lançar Fornecedor"), QStringLiteral("BotaoLancarFornecedor"),
                         [this] { m_logica->LancarFornecedor(); });
    lancar->setToolTip(QStringLiteral("Lançar Fornecedor para a Cotação"));
    m_fornecedor = new QLabel(painel);
    m_fornecedor->setObjectName(QStringLiteral("DadosFornecedor"));
    base->addWidget(m_fornecedor, 1);
    lp->addLayout(base);
    divisao->addWidget(painel);
    divisao->setStretchFactor(0, 3);
    divisao->setStretchFactor(1, 2);
    lv->addWidget(divisao, 1);

    // Tab 1 is the services tab: MudaAba receives true for it and false for the other.
    // AbaServicos, tested in the focus handler above, belongs to the same logic object.
    connect(qobject_cast<QTabWidget *>(lados), &QTabWidget::currentChanged, this,
            [this](int i) { protege([&] { m_logica->MudaAba(i == 1); }); });
    return w;
}

// Must run after the line grid, the quote grid and the three total labels have been created,
// because it uses them without testing for null.
void TCad_PedidoWindow::ligaFerramentas()
{
    QWidget *grade = m_linhas->grade();
    // With this policy Qt builds the pop-up from the widget's own action list, so adding an action
    // to the grid is enough to make it a menu entry, in the order added.
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto item = [this, grade](const QString &texto, std::function<void()> acao) {
        auto *a = new QAction(texto, grade);
        connect(a, &QAction::triggered, this, [acao = std::move(acao)] { protege(acao); });
        grade->addAction(a);
        return a;
    };
    // The lambdas capture l by reference, which binds to the TCad_Pedido object and not to this
    // local name. They stay valid after the method returns, as long as that object lives.
    TCad_Pedido &l = *m_logica;
    item(QStringLiteral("Copiar Qtde Pedido para Autorizado"), [&l] { l.CopiaQtdePedidoParaAutorizado(); });
    item(QStringLiteral("Dividir Qtde Produto"), [&l] { l.DividirQtdeProduto(); });
    item(QStringLiteral("Abater em Transito"), [&l] { l.AbaterEmTransito(); });
    item(QStringLiteral("&Ver os Saldos"), [&l] { l.VerSaldos(); });
    item(QStringLiteral("Recalcular o Total da Autorização"), [&l] { l.RecalcularTotalAutorizacao(); });
    item(QStringLiteral("&Limpar Fornecedor Selecionado"), [&l] { l.LimparFornecedorSelecionado(); });
    item(QStringLiteral("Limpar Campo Autorizado"), [&l] { l.LimparCampoAutorizado(); });
    QAction *generico = new QAction(QStringLiteral("Exibir Genérico"), m_cotacoes->grade());
    generico->setCheckable(true);
    m_cotacoes->grade()->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_cotacoes->grade()->addAction(generico);
    // The check mark also governs the MARGEM column: checked shows it, unchecked hides it. The
    // column is found by field name, so its position may change freely.
    connect(generico, &QAction::toggled, this, [this](bool on) {
        protege([&] { m_logica->MudaExibirGenerico(on); });
        const DatasetModel *modelo = m_cotacoes->grade()->datasetModel();
        m_cotacoes->grade()->setColumnHidden(modelo->columnOf(QStringLiteral("MARGEM")), !on);
    });
    // The three labels share one action: a double click on whichever of them stores the total.
    // Other events are passed on by returning false.
    for (QLabel *valor : {m_total, m_minimo, m_totalFornec})
        new Escuta(valor, [this](QEvent *e) {
            if (e->type() != QEvent::MouseButtonDblClick)
                return false;
            protege([this] { m_logica->GravaTotalDoPainel(); });
            return true;
        });
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    // F12 answers only while the focus is in this window or one of its children, so the key stays
    // free for other windows.
    f12->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f12, &QShortcut::activated, this, [this] { protege([this] { m_logica->Auditoria(); }); });
}

// A supplier or a unit of a quote picked from its lookup; a unit is saved at once.
void TCad_PedidoWindow::consultaCotacao(const QString &campo, const QString &inicio)
{
    Dataset &v = m_logica->Vinculo;
    if (!v.active())
        m_logica->AbreCotacoes();
    if (!v.active())
        return; // no line selected to quote for
    const bool medida = campo == u"NOMEMEDIDA";
    const LookupRequest r = medida ? LookupRequest{QStringLiteral("MEDIDAS"), {}, inicio, {}, QStringLiteral("UNIDADE")}
                                   : LookupRequest{QStringLiteral("Fornecedor"), {}, inicio, {}, {}};
    // The dataset is put into edit state only after a choice, so cancelling the lookup leaves the
    // quote untouched.
    const auto escolhido = LookupProvider::current().choose(this, r);
    if (!escolhido)
        return;
    const QString chave = medida ? QStringLiteral("UNIDADE") : QStringLiteral("FORNECEDOR");
    // The lookup may return a whole row as a map or just the key. A map holding UNIDADE 3 yields
    // 3, and a bare 3 is used as it is.
    const QVariant valor = escolhido->typeId() == QMetaType::QVariantMap ? escolhido->toMap().value(chave) : *escolhido;
    // An edit already in progress is kept, so a row just added receives the value itself.
    // Otherwise the current quote is edited, or a first one is appended when there is none.
    if (!v.isEditing())
        v.isEmpty() ? v.append() : v.edit();
    // The unit's key goes into CODMEDIDA, not into NOMEMEDIDA, the column on which the lookup was
    // opened.
    v.fieldByName(medida ? QStringLiteral("CODMEDIDA") : QStringLiteral("FORNECEDOR")).setValue(valor);
    // A supplier is not posted here: the row stays in edit state so that the price and the other
    // cells can still be filled in.
    if (medida)
        v.post();
}

// The panel's address of the current quote's supplier, and the quote lock.
void TCad_PedidoWindow::mostraFornecedor()
{
    // The Vinculo signals are connected before the label is created, so a call may come before
    // there is anything to write to.
    if (!m_fornecedor)
        return;
    const Dataset &v = m_logica->Vinculo;
    QString texto;
    if (v.active() && !v.isEmpty()) {
        auto campo = [&v](const char *c) { return v.fieldByName(QLatin1String(c)).asString().trimmed(); };
        // The multi-argument form of arg replaces all places in one pass, so a percent sign and
        // digit inside an address are not taken for a placeholder.
        texto = QStringLiteral("Endereço: %1   Bairro: %2   Cidade: %3   Telefone: %4   email: %5")
                    .arg(campo("ENDERECO"), campo("BAIRRO"), campo("CIDADE"), campo("TELEFONE"), campo("EMAIL"));
    }
    m_fornecedor->setText(texto);
    // Double click is left out of the edit triggers because it chooses the supplier of the quote.
    m_cotacoes->grade()->setEditTriggers(m_logica->CotacaoSomenteLeitura()
                                             ? QAbstractItemView::NoEditTriggers
                                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}
