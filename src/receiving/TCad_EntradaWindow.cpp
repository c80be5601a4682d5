/*
 * Builds the goods entry screen around one TCad_Entrada object, which holds the datasets and the
 * rules, while the window turns clicks, keys and focus changes into calls on it. The constructor
 * creates the logic first, then the header, the tabs, the toolbar and the closing panel, and calls
 * FormCreate once the signals are connected. Data comes back through two binders on Entra1, the
 * grids' datasets and the mudou signal, which makes mostraDados place the controls that no binder
 * fills. Questions the logic has for the user travel the other way, through function hooks such as
 * escolhe and imprimeEntrada that are set here. Tab titles and object names serve as keys between
 * the parts, so changing a text can break a lookup elsewhere.
 */
#include "receiving/TCad_EntradaWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "receiving/TCad_Entrada.h"
#include "receiving/TCad_EntradaDocumentosWindow.h"
#include "receiving/TCad_EntradaPaginasWindow.h"
#include "receiving/TCad_EntradaPedidosWindow.h"
#include "receiving/TRelEntrada.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/CorpoRolavel.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/DesligaLogica.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QSizePolicy>
#include <QStyle>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// A largura of zero or less leaves the width to the layout. A positive one is a maximum, not a
// fixed width, so the box can still shrink.
QLineEdit *caixa(QWidget *pai, const QString &nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

QDateEdit *caixaData(QWidget *pai, const QString &nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // QDateEdit shows its special text in place of the minimum date, so 01/01/1900 stands for "no
    // date" and appears blank. The special text has to be a space, because an empty one switches
    // the feature off. A box that looks blank still returns 1900-01-01 from date().
    d->setMinimumDate(QDate(1900, 1, 1));
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

// The instalment grid's keys: Insert adds an instalment (a header being typed is saved first),
// Enter saves the one typed, Ctrl+Del deletes the current one after asking. Dates are typed as
// digits.
void teclasParcelas(DBGrid *grade, TCad_Entrada &logica)
{
    // Columns 0 and 1 are VENCIMENTO and PREVISAO, in the order criaParcelas lists them. They are
    // addressed by position, so reordering that list means changing these two lines as well.
    grade->setItemDelegateForColumn(0, new DataDigitada(grade));
    grade->setItemDelegateForColumn(1, new DataDigitada(grade));
    new Escuta(grade, [grade, &logica](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        // EntraNasLinhas comes first because an instalment needs a stored header to belong to.
        // Entra3 may still be closed afterwards, since PageControl2Change opens it when its tab is
        // shown and the entry has a number, so it is opened here under the same condition.
        const auto novaParcela = [&logica] {
            Dataset &ds = logica.Entra3;
            logica.EntraNasLinhas();
            if (!ds.active() && logica.NumeroAtual() > 0)
                ds.open();
            // Tested again because the open above is skipped while the entry has no number. In
            // that case Insert adds nothing.
            if (ds.active())
                ds.append();
        };
        return teclaDeLinhas(static_cast<QKeyEvent *>(e), grade, novaParcela, QStringLiteral("Excluir a parcela?"));
    });
}

// What the instalments must cover, what they cover and what is left, under their grid.
QHBoxLayout *totaisParcelas(QWidget *pai, FieldBinder &binder)
{
    // The three figures are fields of the header, not sums made over the grid.
    // CalculaTotaisEntrada writes PARCELA from the stored instalments and the database derives
    // LIQUIDO and DIFERENCA, so the boxes change when the header is refreshed and not while an
    // instalment is being typed.
    auto *h = new QHBoxLayout;
    for (const auto &[campo, texto] : {std::pair{"LIQUIDO", "Valor do Título"}, std::pair{"PARCELA", "Total das Parcelas"},
                                       std::pair{"DIFERENCA", "Diferença"}}) {
        auto *e = caixa(pai, QStringLiteral("w_Parcelas") + QString::fromLatin1(campo), 110);
        e->setReadOnly(true);
        // Click focus keeps the boxes out of the Tab order, yet a figure can still be selected
        // with the mouse and copied.
        e->setFocusPolicy(Qt::ClickFocus);
        binder.bind(e, QString::fromLatin1(campo));
        h->addWidget(new QLabel(QString::fromUtf8(texto), pai));
        h->addWidget(e);
    }
    h->addStretch();
    return h;
}

} // namespace

// The order of construction matters. The logic must exist before the binders and the header, the
// header before the lines grid, which looks up two of its boxes by name, and the signal
// connections before FormCreate, so that what it announces reaches the controls.
TCad_EntradaWindow::TCad_EntradaWindow(QWidget *parent) : DocumentoWindow(parent)
{
    // Checked before anything is created, so a refused user costs no dataset or connection.
    // Throwing from a constructor also means that this class's destructor does not run.
    if (!PermiteAbrirTela(QString::fromLatin1(TCad_Entrada::Programa)))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Entrada"));
    setWindowTitle(QStringLiteral("Registro de Entrada de Produtos"));
    m_logica = new TCad_Entrada(this);
    // An empty result tells the logic that nothing was chosen. Whatever kind is not CCUSTO is
    // looked up by the FORNECEDOR key, so a new kind of search with another key field needs its
    // own case here.
    m_logica->escolhe = [this](const QString &tipo) -> std::optional<QVariant> {
        const QString chave = tipo == u"CCUSTO" ? QStringLiteral("CCUSTO") : QStringLiteral("FORNECEDOR");
        return LookupProvider::current().choose(this, LookupRequest{tipo, {}, {}, {}, chave});
    };
    m_logica->imprimePedido = [this](qint64 pedido) { imprimePedidoCompra(this, pedido); };
    // This binder serves the totals under the instalments grid. The header has a binder of its
    // own, reached through vinculo(), and both are verified at the end of the constructor.
    m_binder = new FieldBinder(m_logica->Entra1, this);

    auto *cabecalho = new QGroupBox(this);
    cabecalho->setObjectName(QStringLiteral("PanelCabecalho"));
    auto *g = new QVBoxLayout(cabecalho);

    // The header, from the kit's table of boxes, in the order Tab goes through it: the
    // document's numbers, the supplier, the dates, the cost centre and the reason, the kinds,
    // freight and amounts, the observation. The boxes keep the names the rest of the screen
    // (and the side pages' hooks) find them by.
    using T = TipoCampoCabecalho;
    // Five entries have vincula set to false and are wired by hand further down: HORA gets a mask,
    // while MOTIVOCOMPRA, TIPOENTRADA, TIPO2 and PAG2 show texts but store codes. The CLIFOR and
    // CCUSTO entries are written by position, so a member added in the middle of CampoCabecalho
    // would shift their values.
    const std::vector<CampoCabecalho> campos = {
        {.rotulo = QStringLiteral("Número"), .campo = QStringLiteral("NUMERO"), .largura = 10, .somenteLeitura = true,
         .nome = QStringLiteral("w_Numero")},
        {.rotulo = QStringLiteral("Pedido Compra"), .campo = QStringLiteral("PEDIDO"), .largura = 10, .coluna = 1,
         .nome = QStringLiteral("w_Pedido")},
        {.rotulo = QStringLiteral("Nota Fiscal"), .campo = QStringLiteral("NUMERONF"), .largura = 12, .coluna = 2,
         .nome = QStringLiteral("w_NumeroNF")},
        {.rotulo = QStringLiteral("CHNF"), .campo = QStringLiteral("CHNFE"), .largura = 44, .coluna = 3, .colunas = 3,
         .nome = QStringLiteral("w_CHNFE")},
        {QStringLiteral("Fornecedor"), QStringLiteral("CLIFOR"), 8, 1, 0, QStringLiteral("Fornecedor"),
         QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("Fornecedor não Cadastrado!"), T::Texto, {},
         true, false, 3, QStringLiteral("w_CliFor")},
        {.rotulo = QStringLiteral("Dt Recebimento"), .campo = QStringLiteral("DATA"), .largura = 10, .linha = 2,
         .tipo = T::Data, .nome = QStringLiteral("w_Data")},
        {.rotulo = QStringLiteral("Hora"), .campo = QStringLiteral("HORA"), .largura = 6, .linha = 2, .coluna = 1,
         .vincula = false, .nome = QStringLiteral("w_Hora")},
        {.rotulo = QStringLiteral("Data da N.F."), .campo = QStringLiteral("DATAENTR"), .largura = 10, .linha = 2,
         .coluna = 2, .tipo = T::Data, .nome = QStringLiteral("w_DataNF")},
        {QStringLiteral("Centro de Custo"), QStringLiteral("CCUSTO"), 6, 1, 3, QStringLiteral("CCUSTO"),
         QStringLiteral("CCUSTO"), QStringLiteral("A_NOME"), QStringLiteral("Centro de Custo Inexistente"), T::Texto, {},
         true, false, 3, QStringLiteral("w_CCusto")},
        {.rotulo = QStringLiteral("Motivo da Compra"), .campo = QStringLiteral("MOTIVOCOMPRA"), .largura = 24,
         .linha = 2, .coluna = 3, .tipo = T::Lista, .vincula = false, .colunas = 3,
         .nome = QStringLiteral("w_MotivoCompra")},
        {.rotulo = QStringLiteral("Tipo"), .campo = QStringLiteral("TIPOENTRADA"), .largura = 24, .linha = 3,
         .tipo = T::Lista, .vincula = false, .colunas = 2, .nome = QStringLiteral("w_TipoEntrada")},
        {.rotulo = QStringLiteral("Destinação"), .campo = QStringLiteral("TIPO2"), .largura = 18, .linha = 3,
         .coluna = 3, .tipo = T::Lista, .vincula = false, .nome = QStringLiteral("w_Tipo2")},
        {.rotulo = QStringLiteral("Forma de Pagamento"), .campo = QStringLiteral("PAG2"), .largura = 18, .linha = 3,
         .coluna = 4, .tipo = T::Lista, .vincula = false, .colunas = 2, .nome = QStringLiteral("w_FormaPagamento")},
        {.rotulo = QStringLiteral("Frete"), .campo = QStringLiteral("TIPOFRETE"), .largura = 4, .linha = 4,
         .tipo = T::Lista, .itens = {QString(), QStringLiteral("CIF"), QStringLiteral("FOB")},
         .nome = QStringLiteral("w_TipoFrete")},
        {.rotulo = QStringLiteral("Transportadora"), .campo = QStringLiteral("TRANSPORTE"), .largura = 30, .linha = 4,
         .coluna = 1, .colunas = 2, .nome = QStringLiteral("w_Transporte")},
        {.rotulo = QStringLiteral("Valor do frete (Se houver)"), .campo = QStringLiteral("VALORFRETE"), .largura = 12,
         .linha = 4, .coluna = 3, .tipo = T::Valor, .nome = QStringLiteral("w_ValorFrete")},
        {.rotulo = QStringLiteral("Pedido Compra 2"), .campo = QStringLiteral("PEDIDO1"), .largura = 10, .linha = 4,
         .coluna = 4, .nome = QStringLiteral("w_Pedido1")},
        {.rotulo = QStringLiteral("Empenho"), .campo = QStringLiteral("EMPENHO"), .largura = 10, .linha = 4,
         .coluna = 5, .nome = QStringLiteral("w_Empenho")},
        {.rotulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .largura = 12, .linha = 5, .tipo = T::Valor,
         .somenteLeitura = true, .nome = QStringLiteral("w_TOTAL")},
        {.rotulo = QStringLiteral("Impostos"), .campo = QStringLiteral("IMPOSTO"), .largura = 12, .linha = 5,
         .coluna = 1, .tipo = T::Valor, .nome = QStringLiteral("w_IMPOSTO")},
        {.rotulo = QStringLiteral("Desconto"), .campo = QStringLiteral("DESCONTO"), .largura = 12, .linha = 5,
         .coluna = 2, .tipo = T::Valor, .nome = QStringLiteral("w_DESCONTO")},
        {.rotulo = QStringLiteral("Líquido"), .campo = QStringLiteral("LIQUIDO"), .largura = 12, .linha = 5,
         .coluna = 3, .tipo = T::Valor, .somenteLeitura = true, .nome = QStringLiteral("w_LIQUIDO")},
        {.rotulo = QStringLiteral("Parcelas"), .campo = QStringLiteral("PARCELA"), .largura = 12, .linha = 5,
         .coluna = 4, .tipo = T::Valor, .somenteLeitura = true, .nome = QStringLiteral("w_PARCELA")},
        {.rotulo = QStringLiteral("Observação"), .campo = QStringLiteral("OBSERVACAO"), .largura = 40, .linha = 6,
         .coluna = 1, .tipo = T::Memo, .colunas = 5, .nome = QStringLiteral("w_Observacao")},
    };
    m_cabecalho = new CabecalhoDocumentoWindow(m_logica->Entra1, campos, Qt::Key_F2, cabecalho);
    g->addWidget(m_cabecalho);
    // The time is typed as hours and minutes ("1015" or "10:15"); a new entry takes the time
    // it is saved at.
    m_cabecalho->vinculo().bindMascara(m_cabecalho->caixa(QStringLiteral("HORA")), QStringLiteral("HORA"),
                                       QStringLiteral("90:00;_"));
    m_pedido = m_cabecalho->caixa(QStringLiteral("PEDIDO"));
    m_pedido->installEventFilter(this);
    m_pedido1 = m_cabecalho->caixa(QStringLiteral("PEDIDO1"));
    m_pedido1->installEventFilter(this);
    // The three searches sit beside the box whose number they look for.
    const std::pair<const char *, void (TCad_Entrada::*)()> buscas[] = {
        {"PEDIDO", &TCad_Entrada::BuscaPedidoClick},
        {"PEDIDO1", &TCad_Entrada::BuscaPedido1Click},
        {"EMPENHO", &TCad_Entrada::BuscaTransferenciaClick},
    };
    for (const auto &[campo, busca] : buscas) {
        auto *botao = new QToolButton(this);
        botao->setObjectName(QStringLiteral("Busca") + QLatin1String(campo));
        botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        botao->setToolTip(QStringLiteral("Busca pelo Pedido"));
        // A button that takes no focus leaves it in the number box when clicked. With a focus
        // policy the click would send PEDIDO a mouse FocusOut, and eventFilter would run
        // w_PedidoExit before the search had started.
        botao->setFocusPolicy(Qt::NoFocus);
        m_cabecalho->poeAoLado(QLatin1String(campo), botao);
        // The method pointer is copied into the slot, because the table of searches is local to
        // the constructor and no longer exists when the button is clicked.
        connect(botao, &QToolButton::clicked, this, [this, b = busca] { protege([this, b] { (m_logica->*b)(); }); });
    }
    m_fornecedor = m_cabecalho->caixa(QStringLiteral("CLIFOR"));
    m_fornecedor->setToolTip(QStringLiteral("Espaço p/ Ultimo Cadastro"));
    m_fornecedor->installEventFilter(this);
    m_cabecalho->mostrado(QStringLiteral("CLIFOR"))->setObjectName(QStringLiteral("w_NomeFornecedor"));
    for (const char *campo : {"DATA", "DATAENTR"}) {
        // Leaving the receipt date acts on the date typed: the box's binder, which writes it,
        // sees the focus go first (the filter installed last runs first).
        QWidget *caixa = m_cabecalho->controle(QLatin1String(campo));
        // Removing and reinstalling the binder's filter puts it ahead of this window's. By the
        // time eventFilter calls w_DataExit the typed date is in the field, which is why that
        // branch, unlike the one for PEDIDO, does not call updateRecord.
        caixa->removeEventFilter(&m_cabecalho->vinculo());
        caixa->installEventFilter(this);
        caixa->installEventFilter(&m_cabecalho->vinculo());
    }

    // Purchase reason and payment form: their codes, chosen by name.
    const auto listaDeCodigos = [this](const QString &campo, const std::vector<ItemListaEntrada> &itens, QVariant vazio) {
        auto *lista = m_cabecalho->controle<QComboBox>(campo);
        // The blank item at index 0 carries the value that stands for no choice: null for the
        // purchase reason, an empty string for the payment form. Picking it clears the field, and
        // code that finds no match falls back to this index.
        lista->addItem(QString(), vazio);
        for (const ItemListaEntrada &i : itens)
            lista->addItem(i.nome, i.codigo);
        // QComboBox emits activated for a choice made by the user and not for setCurrentIndex, so
        // placing the list on another record's value does not write that value back or put the
        // header into edit.
        connect(lista, &QComboBox::activated, this, [this, lista, campo](int) {
            protege([this, lista, campo] {
                if (!m_logica->Entra1.isEditing())
                    m_logica->ActEditarExecute();
                m_logica->Entra1.fieldByName(campo).setValue(lista->currentData());
            });
        });
        return lista;
    };
    m_motivoCompra = listaDeCodigos(QStringLiteral("MOTIVOCOMPRA"), m_logica->ListaMotivosCompra(), QVariant());
    auto *formas = listaDeCodigos(QStringLiteral("PAG2"), m_logica->ListaFormasPagamento(), QString());
    connect(&m_logica->Entra1, &Dataset::currentRowChanged, this, [this, formas] {
        const Dataset &ds = m_logica->Entra1;
        const QString codigo = ds.active() && !ds.isEmpty() ? ds.fieldByName("PAG2").asString().trimmed()
                                                            : QString();
        // findData gives -1 for a code that is not in the list, and max turns that into 0, the
        // blank item. An empty PAG2 also ends there, because the blank item's data is an empty
        // string.
        formas->setCurrentIndex(std::max(0, formas->findData(codigo)));
    });

    m_tipo = m_cabecalho->controle<QComboBox>(QStringLiteral("TIPOENTRADA"));
    m_tipo->setMaxVisibleItems(15);
    m_destinacao = m_cabecalho->controle<QComboBox>(QStringLiteral("TIPO2"));
    m_destinacao->addItems({QStringLiteral("1-Aplicação Direta"), QStringLiteral("2-Ressuprimento"),
                            QStringLiteral("3-Estoque Fornecedor")});
    // Used for the two lists whose item texts begin with their own code, so no separate item data
    // is kept. The text has to keep that form, since mostraDados finds the item again by the same
    // first character.
    auto escolheCodigo = [this](QComboBox *caixa, const QString &campo) {
        connect(caixa, &QComboBox::activated, this, [this, caixa, campo](int) {
            // mostraDados sets this flag while it repositions the lists, so a change it makes
            // itself is not taken for a choice by the user.
            if (m_ajustando)
                return;
            protege([this, caixa, campo] {
                Dataset &ds = m_logica->Entra1;
                if (!ds.isEditing())
                    m_logica->ActEditarExecute();
                try {
                    // The stored code is the first character of the text: "2-Ressuprimento" writes
                    // "2". A kind with a code of two characters would be cut to its first one.
                    ds.fieldByName(campo).setValue(caixa->currentText().left(1));
                } catch (...) {
                    // The list already shows the new choice when the field refuses it. mostraDados
                    // puts it back on the value the record still holds, and the error then goes on
                    // to the caller.
                    mostraDados();
                    throw;
                }
                // Reached only after the write has succeeded, so the rules tied to the kind of
                // entry work from the new code.
                if (campo == u"TIPOENTRADA")
                    m_logica->w_TipoEntradaExit();
            });
        });
    };
    escolheCodigo(m_tipo, QStringLiteral("TIPOENTRADA"));
    escolheCodigo(m_destinacao, QStringLiteral("TIPO2"));

    // What the header shows beside its boxes: the kind's text, the stock, the export marks.
    QGridLayout *grade = m_cabecalho->grade();
    m_tipoTexto = new QLabel(m_cabecalho);
    m_tipoTexto->setObjectName(QStringLiteral("w_TipoTexto"));
    grade->addWidget(m_tipoTexto, 3, 2, Qt::AlignBottom);
    m_estoque = new QLabel(m_cabecalho);
    m_estoque->setObjectName(QStringLiteral("w_Estoque"));
    grade->addWidget(m_estoque, 6, 0, Qt::AlignTop);
    auto *marcas = new QHBoxLayout;
    m_nfExportada = new QLabel(QStringLiteral("N.F. Exportada"), m_cabecalho);
    m_expArquivo = new QLabel(QStringLiteral("Exp. Arquivo"), m_cabecalho);
    m_expArquivo->setObjectName(QStringLiteral("w_ExpArquivo"));
    marcas->addWidget(m_nfExportada);
    marcas->addWidget(m_expArquivo);
    marcas->addStretch(1);
    grade->addLayout(marcas, 5, 5, Qt::AlignBottom);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    auto *dadosGerais = new QWidget(m_paginas);
    auto *dg = new QVBoxLayout(dadosGerais);
    dg->addWidget(cabecalho);
    auto *internas = new QTabWidget(dadosGerais);
    internas->setObjectName(QStringLiteral("PageControl2"));
    // The title is also the name the logic uses to ask for this tab: after a transfer has been
    // taken in it emits mostraPagina with "Produtos". Renaming the tab here alone would leave that
    // request without a match.
    internas->addTab(criaGradeLinhas(), QStringLiteral("Produtos"));
    criaParcelas(internas);
    TCad_EntradaPedidosWindow::criaEspecial(*m_logica, internas);
    // Possible only now, because criaGradeLinhas has just set m_linhas. Through this filter, focus
    // entering the grid calls EntraNasLinhas.
    m_linhas->installEventFilter(this);
    dg->addWidget(internas, 1);
    m_paginas->addTab(dadosGerais, QStringLiteral("Dados Gerais"));
    TCad_EntradaDocumentosWindow::cria(*m_logica, m_paginas);

    auto *paginaEntradas = new QWidget(m_paginas);
    auto *pe = new QVBoxLayout(paginaEntradas);
    auto *filtro = new QHBoxLayout;
    auto *inicio = caixaData(paginaEntradas, QStringLiteral("w_EntradasInicio"));
    auto *fim = caixaData(paginaEntradas, QStringLiteral("w_EntradasFim"));
    auto *pesquisa = new QToolButton(paginaEntradas);
    pesquisa->setText(QStringLiteral("Pesquisar"));
    filtro->addWidget(new QLabel(QStringLiteral("De"), paginaEntradas));
    filtro->addWidget(inicio);
    filtro->addWidget(new QLabel(QStringLiteral("até"), paginaEntradas));
    filtro->addWidget(fim);
    filtro->addWidget(pesquisa);
    auto *tipoEntradas = new QComboBox(paginaEntradas);
    tipoEntradas->setObjectName(QStringLiteral("w_TipoEntradas"));
    tipoEntradas->setMinimumContentsLength(24);
    auto *filtrar = new QPushButton(QStringLiteral("&Filtrar"), paginaEntradas);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrarEntradas"));
    filtro->addWidget(tipoEntradas);
    filtro->addWidget(filtrar);
    filtro->addStretch();
    pe->addLayout(filtro);
    auto *listaEntradas = new DBGrid(paginaEntradas);
    listaEntradas->setObjectName(QStringLiteral("GridEntradas"));
    listaEntradas->setDataset(&m_logica->Entradas);
    listaEntradas->setColumns({QStringLiteral("NUMERO"), QStringLiteral("NUMERONF"), QStringLiteral("DATA"),
                               QStringLiteral("TIPOENTRADA"), QStringLiteral("CLIFOR"), QStringLiteral("NOME"),
                               QStringLiteral("TOTAL"), QStringLiteral("TRAVA")});
    listaEntradas->setReadOnly(true);
    pe->addWidget(listaEntradas, 1);
    m_paginas->addTab(paginaEntradas, QStringLiteral("Entradas"));
    TCad_EntradaPedidosWindow::criaListas(*m_logica, m_paginas);
    // Shared by the search button and by every change of outer tab. The dates are copied into the
    // logic first, so whichever page is then read uses the period shown on screen.
    auto recarrega = [this, inicio, fim] {
        protege([this, inicio, fim] {
            m_logica->EntradasInicio = inicio->date();
            m_logica->EntradasFim = fim->date();
            m_logica->PageControl1Change(m_paginas->tabText(m_paginas->currentIndex()));
        });
    };
    connect(pesquisa, &QToolButton::clicked, this, recarrega);
    // Hands over the period as well as the kind, so a date edited without pressing the search
    // button still counts in the filter. With no kind selected the text passed is empty.
    const auto filtraTipo = [this, inicio, fim, tipoEntradas] {
        protege([this, inicio, fim, tipoEntradas] {
            m_logica->EntradasInicio = inicio->date();
            m_logica->EntradasFim = fim->date();
            m_logica->EntradasFiltrar(tipoEntradas->currentText());
        });
    };
    connect(filtrar, &QPushButton::clicked, this, filtraTipo);
    connect(tipoEntradas, &QComboBox::activated, this, filtraTipo);
    connect(listaEntradas, &QAbstractItemView::doubleClicked, this,
            [this] { protege([this] { m_logica->EntradasDblClick(); }); });
    // Connected after the tabs above have been added, because QTabWidget emits currentChanged when
    // its first tab goes in. An earlier connection would have asked the logic for a page before
    // FormCreate and with the date boxes not yet set.
    connect(m_paginas, &QTabWidget::currentChanged, this, recarrega);

    m_barra = new BarraCadastro(m_logica->Acoes, this);
    m_barra->instalaAtalhos(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new CorpoRolavel(m_paginas, this), 1);
    layout->addWidget(m_barra);
    layout->addWidget(criaFechamento());
    TCad_EntradaPaginasWindow::instala(*m_logica, this);

    connect(m_logica, &TCad_Entrada::mudou, this, [this] { mostraDados(); });
    connect(m_logica, &TCad_Entrada::focaCampo, this, [this](const QString &c) { foca(c); });
    ligaDocumento(m_logica->Entra1, &m_logica->Acoes);

    // Runs after the connections, so a mudou emitted inside it already calls mostraDados, at a
    // point when the list of kinds is still empty. The kinds and the period are read after it,
    // whereas the purchase reasons and payment forms were read before it and so cannot depend on
    // it.
    m_logica->FormCreate();
    // The entries list filters by the eleven kinds a stock receives, purchase to transfer between projects.
    if (auto *tipos = findChild<QComboBox *>(QStringLiteral("w_TipoEntradas"))) {
        tipos->addItems(m_logica->TiposEntrada.mid(0, 11));
        // Filling an empty QComboBox selects its first item. Index -1 undoes that, so the list
        // opens with no kind chosen.
        tipos->setCurrentIndex(-1);
    }
    inicio->setDate(m_logica->EntradasInicio);
    fim->setDate(m_logica->EntradasFim);
    m_tipo->addItems(m_logica->TiposEntrada);
    m_binder->verify();
    m_cabecalho->vinculo().verify();
    m_linhas->verifyColumns();
    // Needed once more because the kinds were added after FormCreate. Adding them selected the
    // first one, and this call puts the list on the record's own kind, or on none.
    mostraDados();
    resize(980, 640);
}

// The lower tabs of instalments and cost apportionment; each is read when it is shown.
void TCad_EntradaWindow::criaParcelas(QTabWidget *internas)
{
    auto *parcelas = new QWidget(internas);
    auto *vp = new QVBoxLayout(parcelas);
    // The order of these columns is relied on by teclasParcelas, which gives the date editors to
    // the first two.
    auto *painelParcelas = TCad_EntradaPaginasWindow::grade(
        m_logica->Entra3,
        {{"VENCIMENTO", "", 0, false, false}, {"PREVISAO", "", 0, false, false}, {"VALOR", "", 0, false, false}},
        QStringLiteral("GridParcelas"), parcelas);
    DBGrid *gradeParcelas = painelParcelas->grade();
    vp->addWidget(painelParcelas, 1);
    teclasParcelas(gradeParcelas, *m_logica);
    vp->addLayout(totaisParcelas(parcelas, *m_binder));
    auto *copiar = new QPushButton(QStringLiteral("Copiar para C. Custos"), parcelas);
    copiar->setObjectName(QStringLiteral("BotaoCopiarCCustos"));
    vp->addWidget(copiar, 0, Qt::AlignLeft);
    internas->addTab(parcelas, QStringLiteral("Parcelas"));

    TCad_EntradaPaginasWindow::criaRateio(*m_logica, internas);
    TCad_EntradaPaginasWindow::criaServicos(*m_logica, internas);

    connect(copiar, &QPushButton::clicked, this, [this] {
        protege([this] {
            m_logica->CopiarParaCCustosClick();
            // The copy goes into the apportionment, whose dataset is open only if its tab has been
            // shown. While it is closed nothing needs refreshing, because PageControl2Change reads
            // it when the tab is opened.
            if (m_logica->Entra4.active())
                m_logica->Entra4.refresh();
        });
    });
    // The page is identified by its title. PageControl2Change opens the dataset belonging to that
    // title if the entry has a number, and closes the details of the other tabs unless one is
    // being edited. A title that differs from the text compared there would leave its grid empty.
    connect(internas, &QTabWidget::currentChanged, this, [this, internas](int i) {
        protege([this, internas, i] { m_logica->PageControl2Change(internas->tabText(i)); });
    });
    // The signal also carries names that are not tabs here, such as "ValorChecagem", and those
    // match nothing in this loop. Moving to a matching tab emits currentChanged, so its data is
    // opened the same way as after a click.
    connect(m_logica, &TCad_Entrada::mostraPagina, internas, [internas](const QString &p) {
        for (int i = 0; i < internas->count(); ++i)
            if (internas->tabText(i) == p)
                internas->setCurrentIndex(i);
    });
}

// The check value, unlocking and the search by invoice under the toolbar; closing on its print button.
QWidget *TCad_EntradaWindow::criaFechamento()
{
    auto *painel = new QWidget(this);
    auto *h = new QHBoxLayout(painel);
    h->setContentsMargins(0, 0, 0, 0);
    auto *checagem = caixa(painel, QStringLiteral("w_ValorChecagem"));
    checagem->setPlaceholderText(QStringLiteral("Valor de Checagem"));
    // The box carries its name inside: wide enough to show it whole.
    checagem->setFixedWidth(checagem->fontMetrics().horizontalAdvance(checagem->placeholderText()) + 24);
    checagem->setVisible(m_logica->Mostra.valorTotalNF);
    auto *destravar = new QPushButton(QStringLiteral("Destravar ?"), painel);
    destravar->setObjectName(QStringLiteral("BotaoDestravar"));
    auto *busca = new QPushButton(QStringLiteral("Busca por Nota Fiscal"), painel);
    busca->setObjectName(QStringLiteral("SpeedButton2"));
    auto *etiqueta = new QPushButton(QStringLiteral("Etiqueta"), painel);
    etiqueta->setObjectName(QStringLiteral("BitBtn1"));
    for (QWidget *w : std::initializer_list<QWidget *>{busca, checagem, destravar})
        h->addWidget(w);
    h->addStretch();
    const struct {
        const char *nome, *texto, *dica;
        std::function<void()> clique;
    } exportacoes[] = {{"BitBtn10", "XML NF", "XML Nota de Produtos", [this] { m_logica->BitBtn10Click(); }},
                       {"BitBtn3", "XML NFS", "XML Nota de Serviços", [this] { m_logica->BitBtn3Click(); }},
                       {"BitBtnOpuspac", "Etiq. Opuspac", "Arquivos da embaladora Opuspac",
                        [this] { m_logica->EtiqOpuspacClick(); }}};
    for (const auto &e : exportacoes) {
        auto *b = new QPushButton(QString::fromUtf8(e.texto), painel);
        b->setObjectName(QString::fromLatin1(e.nome));
        b->setToolTip(QString::fromUtf8(e.dica));
        h->addWidget(b);
        // The function is copied into the slot, since the table it comes from ends with this
        // method while the button lives on.
        connect(b, &QPushButton::clicked, this, [clique = e.clique] { protege(clique); });
    }
    h->addWidget(etiqueta);
    // Opening the labels is left to the AbreEtiquetas hook, and without one the request does
    // nothing. The first argument is ignored: the stock passed on is the header's STOK.
    m_logica->abreEtiquetas = [this](const QString &, const QList<QStringList> &linhas) {
        if (AbreEtiquetas)
            AbreEtiquetas(this, m_logica->Entra1.fieldByName("STOK").asString(), linhas);
    };
    connect(etiqueta, &QPushButton::clicked, this, [this] { protege([this] { m_logica->BitBtn1Click(); }); });

    // The report is made once and kept for the run.
    auto relatorio = std::make_shared<std::unique_ptr<TRelEntrada>>();
    // The hook is a copyable function object, and a unique_ptr captured directly would make it
    // uncopyable, hence the shared_ptr around it. The first print creates the report, and later
    // ones change its stock and entry number before preparing it again.
    m_logica->imprimeEntrada = [this, relatorio](const QString &estoque, qint64 numero, bool naImpressora) {
        if (!*relatorio)
            *relatorio = m_logica->RelatorioEntrada();
        (*relatorio)->NumEstoque = estoque;
        (*relatorio)->NumeroEntrada = numero;
        ReportDocument doc = (*relatorio)->prepare();
        if (naImpressora) {
            const ExportResult r = ReportPrinter::print(doc);
            // A printer failure comes back as a result and not as an exception. It is thrown here
            // so that the caller does not carry on as if the entry had been printed.
            if (!r.ok)
                throw std::runtime_error(r.message.toStdString());
        } else {
            ReportPreviewWindow::preview(std::move(doc), this);
        }
    };
    // The toolbar's print button closes the entry; its check box prints without preview.
    m_logica->Acoes.imprimir = [this, checagem] {
        // The check value goes over as typed text, with no conversion here. The toolbar may have
        // no print check box, and the entry is then treated as unticked, which means a preview.
        m_logica->ImprimirClick(m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked(), checagem->text());
    };
    connect(destravar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->DestravarClick(); }); });
    connect(busca, &QPushButton::clicked, this, [this] { protege([this] { m_logica->BuscaPorNotaFiscalClick(); }); });
    // Here the signal is used to move the focus and not to change page: the logic asks for the
    // check value by emitting this name.
    connect(m_logica, &TCad_Entrada::mostraPagina, this, [checagem](const QString &p) {
        if (p == u"ValorChecagem")
            checagem->setFocus();
    });
    connect(m_logica, &TCad_Entrada::mudou, this, [this, destravar, checagem] {
        destravar->setVisible(m_logica->Mostra.destravar);
        checagem->setVisible(m_logica->Mostra.valorTotalNF);
    });
    // Sets the starting state, since the connection above acts only on a later mudou. The check
    // box received its own starting state when it was created.
    destravar->setVisible(m_logica->Mostra.destravar);
    return painel;
}

// The body runs before QWidget's destructor deletes the children, so the logic is detached while
// its datasets and the controls bound to them still exist.
TCad_EntradaWindow::~TCad_EntradaWindow()
{
    if (m_logica)
        desligaLogica(*m_logica, *this);
}

void TCad_EntradaWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event whenever the window is shown again, not just the first time, so
    // FormActivate has to cope with being called repeatedly.
    protege([this] { m_logica->FormActivate(); });
}

void TCad_EntradaWindow::keyPressEvent(QKeyEvent *event)
{
    // Makes Enter work like Tab between the header's boxes. The observation is left out because
    // Enter starts a new line there, and the grids deal with the key in their own listeners before
    // it gets this far.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Handles the moments when the logic must act on a box before or after its binder. Only the
// supplier's keys are consumed; the other cases act and then let the event go on to the control.
bool TCad_EntradaWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_fornecedor) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Space || tecla == Qt::Key_F1) {
            protege([this, tecla] {
                // The text typed so far is written to the field first, so the logic works on what
                // the user sees. The refresh afterwards brings the supplier it set back into the
                // box.
                m_cabecalho->vinculo().updateRecord();
                tecla == Qt::Key_Space ? m_logica->w_CliForKeyPress() : m_logica->w_CliForKeyDown();
            });
            m_cabecalho->vinculo().refresh();
            // Consuming the event keeps the space out of the box, where it is a command and not a
            // character.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched->objectName() == u"w_Data")
            protege([this] { m_logica->w_DataDblClick(); });
        else if (watched->objectName() == u"w_DataNF")
            protege([this] { m_logica->w_DataNFDblClick(); });
    } else if (event->type() == QEvent::FocusIn && watched == m_linhas) {
        protege([this] { m_logica->EntraNasLinhas(); });
    } else if (event->type() == QEvent::FocusOut && watched == m_pedido) {
        // Only the user leaving the box: a message box raised by the filling takes the focus too.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason) {
            protege([this] {
                // This window's filter was installed on the box after the header had been built,
                // so it runs before the binder has stored the number. Without this call
                // w_PedidoExit would read the previous order. The refresh that follows shows what
                // the order filled in.
                m_cabecalho->vinculo().updateRecord();
                m_logica->w_PedidoExit();
            });
            m_cabecalho->vinculo().refresh();
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_pedido1) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason) {
            protege([this] {
                m_cabecalho->vinculo().updateRecord();
                // Same sequence as for PEDIDO, except that the typed number is also passed as an
                // argument.
                m_logica->w_Pedido1Exit(m_pedido1->text());
            });
            m_cabecalho->vinculo().refresh();
        }
    } else if (event->type() == QEvent::FocusOut && watched->objectName() == u"w_Data") {
        // There is no test of the focus reason here, so the rule runs on every loss of focus,
        // including a switch to another window. It must therefore tolerate being run again with an
        // unchanged date.
        protege([this] { m_logica->w_DataExit(); });
    }
    return QWidget::eventFilter(watched, event);
}

// The logic names a field and the window finds its box. A name without a box is ignored, so the
// focus stays where it is.
void TCad_EntradaWindow::foca(const QString &campo)
{
    if (campo == u"PEDIDO")
        m_pedido->setFocus();
    else if (campo == u"CLIFOR")
        m_fornecedor->setFocus();
    else if (QWidget *c = m_cabecalho->caixa(campo))
        c->setFocus();
}

// Brings the controls that no binder fills into line with the logic's state. It runs on each
// mudou, so it must not write to the record.
void TCad_EntradaWindow::mostraDados()
{
    const TCad_Entrada::Exibicao &e = m_logica->Mostrado;
    m_ajustando = true;
    const Dataset &ds = m_logica->Entra1;
    // A record being inserted into an empty dataset counts as one, even though isEmpty may still
    // be true, so its kind and stock are shown while it is typed.
    const bool temRegistro = ds.active() && (!ds.isEmpty() || ds.isEditing());
    // Finds the item by the code its text starts with: TIPO2 "2" matches "2-Ressuprimento", index
    // 1. An empty or unknown code gives -1, which shows nothing. The loop does not stop at a
    // match, so if two texts began with the same code the later one would win.
    auto posiciona = [](QComboBox *c, const QString &codigo) {
        int indice = -1;
        for (int i = 0; i < c->count(); ++i)
            if (!codigo.isEmpty() && c->itemText(i).startsWith(codigo))
                indice = i;
        c->setCurrentIndex(indice);
    };
    posiciona(m_tipo, temRegistro ? ds.fieldByName("TIPOENTRADA").asString().trimmed() : QString());
    posiciona(m_destinacao, temRegistro ? ds.fieldByName("TIPO2").asString().trimmed() : QString());
    m_tipo->setEnabled(ds.isEditing());
    m_destinacao->setEnabled(ds.isEditing());
    if (m_motivoCompra) {
        const Field *f = temRegistro ? &ds.fieldByName("MOTIVOCOMPRA") : nullptr;
        // A null reason and a code missing from the list both end on index 0, the blank item. The
        // null is tested separately so that it is not read as the number 0.
        m_motivoCompra->setCurrentIndex(f && !f->isNull() ? std::max(0, m_motivoCompra->findData(f->asInteger())) : 0);
    }
    m_ajustando = false;
    m_tipoTexto->setText(e.tipo);
    m_estoque->setText(temRegistro ? e.estoque : QString());
    m_cabecalho->mostraCampo(QStringLiteral("TIPOFRETE"), e.transporte);
    m_cabecalho->mostraCampo(QStringLiteral("TRANSPORTE"), e.transporte);
    // The freight amount needs two conditions, because it is pointless without the carrier's
    // fields and can also be hidden on its own.
    m_cabecalho->mostraCampo(QStringLiteral("VALORFRETE"), e.transporte && e.valorFrete);
    m_nfExportada->setVisible(e.nfExportada);
    m_expArquivo->setVisible(e.expArquivo);
    m_cabecalho->mostraCampo(QStringLiteral("PAG2"), m_logica->Mostra.formaPagamento);
}

// ---------------------------------------------------------------- lines grid

// The editable lines grid with the line tools under it.
QWidget *TCad_EntradaWindow::criaGradeLinhas()
{
    // The product's name, the stored total and the key are filled by the line rules: shown only.
    static const ColunaGrade kColunas[] = {
        {"NUMERO", "", 7, false, false},        {"A_NOME", "", 44, false, true},     {"LOTE", "", 12, false, false},
        {"VALIDADE", "", 12, false, false},     {"MARCA", "", 12, false, false},     {"QUANTIDADE", "", 8, false, false},
        {"FATOR", "", 5, false, false},         {"PRECOCOMPRA", "", 12, false, false}, {"UNITARIO", "", 10, false, false},
        {"DESCONTO", "Desc. %", 7, false, false}, {"IPI", "IPI %", 6, false, false}, {"LIQUIDO", "", 10, false, true},
        {"SEQUENCIA", "", 14, false, true},
    };
    auto *painel = TCad_EntradaPaginasWindow::grade(m_logica->Entra2, {std::begin(kColunas), std::end(kColunas)},
                                                    QStringLiteral("GridProdutos"), this);
    m_linhas = painel->grade();
    // The column is found by field name, so the table above can be reordered without moving the
    // date editor to the wrong column.
    m_linhas->setItemDelegateForColumn(m_linhas->datasetModel()->columnOf(QStringLiteral("VALIDADE")),
                                       new DataDigitada(m_linhas));
    new Escuta(m_linhas, [this](QEvent *e) { return e->type() == QEvent::KeyPress && teclaGrade(static_cast<QKeyEvent *>(e)); });
    // In a Qt item view the mouse events arrive at the viewport and the keys at the view itself,
    // so the double-click needs a listener of its own.
    new Escuta(m_linhas->viewport(), [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        const QString campo = colunaAtual();
        // These are the columns with something to pick from: a product, or a batch with its expiry
        // date. Elsewhere the event is passed on and the grid reacts to the double-click as usual.
        if (campo != u"NUMERO" && campo != u"LOTE" && campo != u"VALIDADE")
            return false;
        protege([this, campo] { botaoGrade(campo); });
        return true;
    });

    QHBoxLayout *ferramentas = painel->ferramentas();
    auto *status = new QLabel(painel);
    status->setObjectName(QStringLiteral("StatusLinhas"));
    status->setFrameShape(QFrame::Panel);
    status->setFrameShadow(QFrame::Sunken);
    status->setMinimumWidth(120);
    status->setToolTip(QStringLiteral("Duplo clique: arredonda os unitários"));
    new Escuta(status, [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        protege([this] { m_logica->Linhas.ArredondaUnitariosClick(); });
        return true;
    });
    ferramentas->addWidget(status);
    auto *gerar = painel->botao(QStringLiteral("Gerar Estoque"), QStringLiteral("BotaoGerarEstoque"), [this] { m_logica->Linhas.GerarEstoqueClick(); });
    auto *calcCM = painel->botao(QStringLiteral("CM"), QStringLiteral("BotaoCalcCMU"), [this] { m_logica->CalcCMUClick(); });
    calcCM->setToolTip(QStringLiteral("Calculo CM"));
    painel->botao(QStringLiteral("Calcular Custo Entrada"), QStringLiteral("BotaoCalcularCustoEntrada"),
          [this] { m_logica->CalcularCustoEntradaClick(); });
    painel->botao(QStringLiteral("Verifica Integridade"), QStringLiteral("BotaoVerificaIntegridade"),
          [this] { m_logica->VerificaIntegridadeClick(); });
    painel->botao(QStringLiteral("Auditória - F12 (Itens da Saida)"), QStringLiteral("BotaoAuditoriaItem"),
          [this] { m_logica->AuditoriaItemClick(); });
    painel->botao(QStringLiteral("&Recalcular Custos de Transferências"), QStringLiteral("BitBtn11"), [this] {
        m_logica->BitBtn11Click();
        if (!m_logica->LogRecalculo.isEmpty())
            Prompter::current().information(m_logica->LogRecalculo.join(QLatin1Char('\n')));
    });
    ferramentas->addStretch();

    // The header's total rebuilds the totals and the stock on a double-click; its discount
    // offers the spread over the lines.
    if (auto *total = findChild<QLineEdit *>(QStringLiteral("w_TOTAL")))
        new Escuta(total, [this](QEvent *e) {
            if (e->type() != QEvent::MouseButtonDblClick)
                return false;
            protege([this] { m_logica->DBEdit6DblClick(); });
            return true;
        });
    // Both header boxes are found by the names given in the constructor's field table, so the
    // header has to be built before this method runs. A renamed box would raise no error: its
    // double-click or menu would just be absent.
    if (auto *desconto = findChild<QLineEdit *>(QStringLiteral("w_DESCONTO"))) {
        // The custom policy replaces the edit box's standard menu, so copy and paste are not
        // offered on a right click here.
        desconto->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(desconto, &QWidget::customContextMenuRequested, this, [this, desconto](const QPoint &p) {
            QMenu menu(desconto);
            menu.addAction(QStringLiteral("Distribuir desconto"), this, [this] { protege([this] { m_logica->MenuItem1Click(); }); });
            menu.exec(desconto->mapToGlobal(p));
        });
    }

    // Four signals lead here because the three controls depend on different things: the logic's
    // flags, the header's current row, and the state and contents of the lines. The item count
    // comes from the open dataset and is blank while that is closed.
    auto atualiza = [this, gerar, calcCM, status] {
        gerar->setVisible(m_logica->Mostra.gerarEstoque);
        const Dataset &ds = m_logica->Entra1;
        const bool temRegistro = ds.active() && !ds.isEmpty();
        // The average cost button is meant for entries whose kind is code "3", so it comes and
        // goes as the user moves between entries.
        calcCM->setVisible(temRegistro && ds.fieldByName("TIPOENTRADA").asString().trimmed() == u"3");
        Dataset &l = m_logica->Entra2;
        status->setText(l.active() ? QStringLiteral("Itens: %1").arg(l.recordCount()) : QString());
    };
    connect(m_logica, &TCad_Entrada::mudou, this, atualiza);
    connect(&m_logica->Entra1, &Dataset::currentRowChanged, this, atualiza);
    connect(&m_logica->Entra2, &Dataset::stateChanged, this, atualiza);
    connect(&m_logica->Entra2, &Dataset::reset, this, atualiza);
    atualiza();
    return painel;
}

QString TCad_EntradaWindow::colunaAtual() const
{
    // With no current cell the column is -1 and the result is an empty name, which matches none of
    // the fields the callers compare it with. On a double-click the first press has already made
    // the cell current.
    const int c = m_linhas->currentIndex().column();
    const Field *f = c >= 0 && m_linhas->datasetModel() ? m_linhas->datasetModel()->fieldAt(c) : nullptr;
    return f ? f->fieldName() : QString();
}

// Returns true for a key it has dealt with, which stops it there, and false to let the grid handle
// it. The keys shared with the other grids are tried first, so they take precedence over the ones
// below.
bool TCad_EntradaWindow::teclaGrade(QKeyEvent *event)
{
    Dataset &ds = m_logica->Entra2;
    const auto novaLinha = [this, &ds] {
        m_logica->EntraNasLinhas();
        // EntraNasLinhas is what may open the lines. If they are still closed after it, there is
        // no entry to add to and the key does nothing.
        if (ds.active())
            ds.append();
    };
    // Enter saves the line with the cell being typed and leaves the focus in the grid for the next.
    if (teclaDeLinhas(event, m_linhas, novaLinha, QStringLiteral("Excluir o item?")))
        return true;
    const int tecla = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (tecla == Qt::Key_F4) {
        protege([this, &ds] {
            QString codigo;
            // The prompt comes before the test of the dataset, and cancelling it leaves the line
            // untouched. Edit mode starts only once a code has been confirmed.
            if (!Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo) || !ds.active())
                return;
            // With lines present the code is applied to the current one and replaces its product.
            // A new line is started only when the grid is empty.
            if (!ds.isEditing())
                ds.isEmpty() ? ds.append() : ds.edit();
            m_logica->Linhas.BuscaCodPublico(codigo.trimmed());
        });
        return true;
    }
    if (tecla == Qt::Key_F12) {
        protege([this] { m_logica->AuditoriaItemClick(); });
        return true;
    }
    // Shift is allowed, so capitals work, while Ctrl and Alt combinations stay available as
    // shortcuts. Digits are not letters, so a product number can still be typed straight into the
    // cell.
    const bool letra = tecla >= Qt::Key_A && tecla <= Qt::Key_Z && !ctrl && !(event->modifiers() & Qt::AltModifier);
    if ((tecla == Qt::Key_F1 || letra) && colunaAtual() == u"NUMERO") {
        // The letter that opened the lookup becomes its starting text, so pressing P in the
        // product column starts the search at that letter. F1 opens it with no starting text.
        const QString inicio = letra ? event->text() : QString();
        protege([this, inicio] {
            Dataset &l = m_logica->Entra2;
            if (!l.active())
                return;
            // The current product is passed along so that the lookup can start from it. With no
            // line there is nothing to read and null is passed; a new line being typed in an empty
            // grid does have a record, hence the test for editing.
            const QVariant atual = l.isEmpty() && !l.isEditing() ? QVariant() : l.fieldByName("NUMERO").value();
            auto escolhido = LookupProvider::current().choose(
                this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, atual, QStringLiteral("NUMERO")});
            if (!escolhido)
                return;
            // The line goes into edit only after a product has been chosen, so a cancelled lookup
            // does not leave a half-open line behind.
            if (!l.isEditing())
                l.isEmpty() ? l.append() : l.edit();
            l.fieldByName("NUMERO").setValue(*escolhido);
        });
        return true;
    }
    return false;
}

// The edit button of a cell: the product lookup, or the batch picker of the line's product.
void TCad_EntradaWindow::botaoGrade(const QString &campo)
{
    Dataset &l = m_logica->Entra2;
    if (!l.active())
        return;
    if (campo == u"NUMERO") {
        const QVariant atual = l.isEmpty() && !l.isEditing() ? QVariant() : l.fieldByName("NUMERO").value();
        auto escolhido = LookupProvider::current().choose(
            this, LookupRequest{QStringLiteral("Produtos"), {}, {}, atual, QStringLiteral("NUMERO")});
        if (!escolhido)
            return;
        if (!l.isEditing())
            l.isEmpty() ? l.append() : l.edit();
        l.fieldByName("NUMERO").setValue(*escolhido);
        return;
    }
    // A batch belongs to a product, so there must be a line, stored or being typed, and the test
    // below also requires its product number to be positive. Otherwise the picker is not opened.
    if (l.isEmpty() && !l.isEditing())
        return;
    const int produto = l.fieldByName("NUMERO").asInteger();
    if (produto <= 0)
        return;
    QString lote;
    QDate validade;
    if (!TSelecionaLoteValidadeDialog::escolhe(this, produto, l.fieldByName("A_NOME").asString().trimmed(), lote,
                                               validade))
        return;
    if (!l.isEditing())
        l.edit();
    // Batch and expiry are written separately and only when filled. Choosing a batch that has no
    // expiry date therefore keeps the date already on the line instead of clearing it.
    if (!lote.trimmed().isEmpty())
        l.fieldByName("LOTE").setValue(lote);
    if (validade.isValid())
        l.fieldByName("VALIDADE").setValue(validade);
}
