/*
 * Builds the pages that list purchase orders and pending transfers, and the lower tab that
 * processes a transfer exit. The widgets hold no rules: filter boxes write their values into the
 * TCad_Entrada and its Pedidos, buttons and double-clicks call its methods inside protege, and its
 * mudou signal brings changed state back to the widgets. Since values travel both ways, several
 * handlers depend on which Qt signals fire for the user alone and which also fire for changes made
 * in code. The handlers keep references to the logic, which has to outlive the pages.
 */
#include "receiving/TCad_EntradaPedidosWindow.h"

#include "base/ControleDeErro.h"
#include "receiving/TCad_Entrada.h"
#include "ui/DBGrid.h"
#include "ui/EventosGrade.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>

namespace {

// The initial date is set in the constructor, before the caller connects dateChanged, so it does
// not run the filter handler.
QDateEdit *data(QWidget *pai, const QString &nome, const QDate &valor)
{
    auto *d = new QDateEdit(valor, pai);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Makes a read-only list over one of the logic's datasets. The caller has to add it to a layout,
// except when the parent is a QSplitter, which takes in its child widgets by itself.
DBGrid *lista(QWidget *pai, const QString &nome, Dataset &ds, const QStringList &colunas)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(nome);
    g->setDataset(&ds);
    g->setColumns(colunas);
    g->setReadOnly(true);
    return g;
}

} // namespace

// Adds the order list with its filters, the pending orders page and the links between them and the
// logic. The filter bar is laid out first, and later widgets are inserted beside the supplier box
// by position.
void TCad_EntradaPedidosWindow::criaListas(TCad_Entrada &logica, QTabWidget *paginas)
{
    auto *pagina = new QWidget(paginas);
    pagina->setObjectName(QStringLiteral("PaginaListaPedidos"));
    auto *v = new QVBoxLayout(pagina);
    auto *filtro = new QHBoxLayout;
    auto *inicio = data(pagina, QStringLiteral("w_ListaPedidosInicio"), logica.ListaPedidosInicio);
    auto *fim = data(pagina, QStringLiteral("w_ListaPedidosFim"), logica.ListaPedidosFim);
    auto *fornecedor = new QLineEdit(pagina);
    fornecedor->setObjectName(QStringLiteral("w_ListaPedidosFornecedor"));
    fornecedor->setMaximumWidth(90);
    fornecedor->setToolTip(QStringLiteral("F1: consulta de fornecedores"));
    auto *empenho = new QCheckBox(QStringLiteral("Somente com Empenho"), pagina);
    empenho->setObjectName(QStringLiteral("w_SomenteEmpenho"));
    auto *pesquisa = new QPushButton(QStringLiteral("Pesquisar"), pagina);
    pesquisa->setObjectName(QStringLiteral("BotaoListaPedidos"));
    filtro->addWidget(new QLabel(QStringLiteral("De"), pagina));
    filtro->addWidget(inicio);
    filtro->addWidget(new QLabel(QStringLiteral("até"), pagina));
    filtro->addWidget(fim);
    filtro->addWidget(new QLabel(QStringLiteral("Fornecedor"), pagina));
    filtro->addWidget(fornecedor);
    filtro->addWidget(empenho);
    filtro->addWidget(pesquisa);
    filtro->addStretch();
    v->addLayout(filtro);
    // Created after the stretch, so the button stands at the far right of the filter bar, apart
    // from the filters.
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), pagina);
    imprimir->setObjectName(QStringLiteral("BotaoImprimirPedido"));
    filtro->addWidget(imprimir);
    // The children stack from top to bottom in the order they are created: orders, lines of the
    // selected order, transfers.
    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    // The order of this list matters beyond the display, because a click on a title uses the
    // section number as an index into it: section 5 sorts by TOTAL.
    const QStringList colunasPC = {QStringLiteral("NUMERO"),  QStringLiteral("EMPENHO"), QStringLiteral("DATA"),
                                   QStringLiteral("CLIFOR"),  QStringLiteral("NOME"),    QStringLiteral("TOTAL"),
                                   QStringLiteral("LIQUIDO"), QStringLiteral("DATAENTR"), QStringLiteral("STATUS")};
    auto *gradePC = lista(divisor, QStringLiteral("GridListaPC"), logica.Pedidos.ListaPC, colunasPC);
    lista(divisor, QStringLiteral("GridListaPCItens"), logica.Pedidos.ListaPCItens,
          {QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"),
           QStringLiteral("DESCONTO"), QStringLiteral("LIQUIDO"), QStringLiteral("MARCA")});
    auto *grupoTransf = new QGroupBox(QStringLiteral("Tranferência entre Estoques"), divisor);
    auto *gt = new QVBoxLayout(grupoTransf);
    auto *gradeTransf = lista(grupoTransf, QStringLiteral("GridTransferencias"), logica.TransferenciasPendentes,
                              {QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("STOK"),
                               QStringLiteral("A_NOME"), QStringLiteral("CODSAIDA")});
    gt->addWidget(gradeTransf);
    v->addWidget(divisor, 1);
    paginas->addTab(pagina, QStringLiteral("Lista Pedidos"));

    auto *pendentes = new QWidget(paginas);
    pendentes->setObjectName(QStringLiteral("PaginaPedidosPendentes"));
    auto *p = new QVBoxLayout(pendentes);
    // Used for the titles of this page in the same way, so names and columns have to stay in step
    // here too.
    const QStringList colunasPendentes = {QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("DATAENTR"),
                                          QStringLiteral("CLIFOR"), QStringLiteral("NOME"), QStringLiteral("TOTAL")};
    auto *gradePendentes = lista(pendentes, QStringLiteral("GridPedidosPendentes"), logica.Pedidos.PedidosPendentes, colunasPendentes);
    p->addWidget(gradePendentes, 1);
    paginas->addTab(pendentes, QStringLiteral("Pedidos Pendêntes"));

    // Titles order, double-clicks start an entry or take a transfer in.
    QObject::connect(gradePC->horizontalHeader(), &QHeaderView::sectionClicked, pagina, [&logica, colunasPC](int i) {
        // The period goes along with the field name. An index outside the list would give an empty
        // name, not a crash, because value() checks the range.
        protege([&] {
            logica.Pedidos.ListaPCTituloClick(colunasPC.value(i), logica.ListaPedidosInicio, logica.ListaPedidosFim);
        });
    });
    QObject::connect(gradePendentes->horizontalHeader(), &QHeaderView::sectionClicked, pendentes,
                     [&logica, colunasPendentes](int i) {
                         protege([&] { logica.Pedidos.PedidosPendentesTituloClick(colunasPendentes.value(i)); });
                     });
    QObject::connect(gradePC, &QAbstractItemView::doubleClicked, pagina,
                     [&logica] { protege([&] { logica.ListaPCDblClick(); }); });
    QObject::connect(gradePendentes, &QAbstractItemView::doubleClicked, pendentes,
                     [&logica] { protege([&] { logica.PedidosPendentesDblClick(); }); });
    QObject::connect(gradeTransf, &QAbstractItemView::doubleClicked, pagina,
                     [&logica] { protege([&] { logica.TransferenciasPendentesDblClick(); }); });
    // The logic names a page by its visible tab title, so changing a title here means changing the
    // name the logic sends. A name without a match leaves the current page open.
    QObject::connect(&logica, &TCad_Entrada::mostraPagina, paginas, [paginas](const QString &nome) {
        for (int i = 0; i < paginas->count(); ++i)
            if (paginas->tabText(i) == nome)
                paginas->setCurrentIndex(i);
    });
    auto *cancelar = new QAction(QStringLiteral("Cancelar Transferência"), gradeTransf);
    // With this policy Qt builds the context menu from the actions added to the grid, so no menu
    // code is needed.
    gradeTransf->setContextMenuPolicy(Qt::ActionsContextMenu);
    gradeTransf->addAction(cancelar);
    QObject::connect(cancelar, &QAction::triggered, pagina, [&logica] { protege([&] { logica.CancelarTransferenciaClick(); }); });
    QObject::connect(imprimir, &QPushButton::clicked, pagina, [&logica] { protege([&] { logica.ImprimirPedidoClick(); }); });
    // The action is greyed out whenever the logic does not allow a cancellation; it is set once
    // now and again on each mudou.
    const auto acompanha = [&logica, cancelar] {
        cancelar->setEnabled(logica.Mostra.cancelaTransferencia);
    };
    acompanha();
    QObject::connect(&logica, &TCad_Entrada::mudou, pagina, acompanha);

    // The page reads the boxes whenever it opens its list (page change or "Pesquisar").
    const auto filtros = [&logica, inicio, fim, fornecedor, empenho] {
        logica.ListaPedidosInicio = inicio->date();
        logica.ListaPedidosFim = fim->date();
        // Only a whole number counts as a supplier: 42 with spaces around it gives 42, while an
        // empty box or a name gives no supplier filter.
        bool ok = false;
        const qint64 codigo = fornecedor->text().trimmed().toLongLong(&ok);
        logica.Pedidos.ListaPedidosFornecedor = ok ? std::optional<qint64>(codigo) : std::nullopt;
        logica.Pedidos.ListaPedidosSomenteEmpenho = empenho->isChecked();
    };
    // The screen's creation sets the period after the page is built.
    QObject::connect(&logica, &TCad_Entrada::mudou, pagina, [&logica, inicio, fim] {
        // Both dates are copied first because setDate fires dateChanged, which runs filtros and
        // writes both boxes back. With boxes at 1 and 31 May and a new period of 1 to 30 June,
        // setting the first box stores 31 May as the end; the copy still holds 30 June and the
        // second setDate puts it right.
        const QDate de = logica.ListaPedidosInicio, ate = logica.ListaPedidosFim;
        inicio->setDate(de);
        fim->setDate(ate);
    });
    // A change in one box stores all four values, but does not search; the list is read again on
    // "Pesquisar" or a page change.
    QObject::connect(inicio, &QDateEdit::dateChanged, pagina, filtros);
    QObject::connect(fim, &QDateEdit::dateChanged, pagina, filtros);
    QObject::connect(fornecedor, &QLineEdit::textChanged, pagina, filtros);
    QObject::connect(empenho, &QCheckBox::toggled, pagina, filtros);
    QObject::connect(pesquisa, &QPushButton::clicked, pagina, [&logica] {
        // Takes the same path as a change to this page, so the text has to equal the tab's title.
        protege([&logica] { logica.PageControl1Change(QStringLiteral("Lista Pedidos")); });
    });
    QObject::connect(fornecedor, &QLineEdit::returnPressed, pesquisa, &QPushButton::click);
    auto *consulta = new QPushButton(QStringLiteral("..."), pagina);
    consulta->setObjectName(QStringLiteral("BotaoConsultaFornecedor"));
    consulta->setMaximumWidth(28);
    // The bar is already filled, so the position is worked out from the supplier box; the button
    // lands right after it.
    filtro->insertWidget(filtro->indexOf(fornecedor) + 1, consulta);

    // The supplier list beside the code box shows the same supplier as the box, whichever of
    // the two the user changed.
    auto *listaFornecedores = new QComboBox(pagina);
    listaFornecedores->setObjectName(QStringLiteral("w_ListaPedidosFornecedores"));
    listaFornecedores->setMinimumContentsLength(30);
    // Sizes the list by the 30 characters set above and not by its longest name, so a long
    // supplier name does not widen the bar.
    listaFornecedores->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    filtro->insertWidget(filtro->indexOf(consulta) + 1, listaFornecedores);
    // Selects the supplier whose code is in the box. A text that is not a number, or a code
    // missing from the list, gives -1 and clears the selection.
    const auto listaSegueCaixa = [fornecedor, listaFornecedores] {
        bool ok = false;
        const qint64 codigo = fornecedor->text().trimmed().toLongLong(&ok);
        listaFornecedores->setCurrentIndex(ok ? listaFornecedores->findData(codigo) : -1);
    };
    // editingFinished waits for Enter or the loss of focus, so the list does not jump at each
    // digit typed.
    QObject::connect(fornecedor, &QLineEdit::editingFinished, pagina, listaSegueCaixa);
    // activated fires only for a choice by the user, so the selection made by listaSegueCaixa does
    // not come back here. The setText does fire textChanged, which passes the new code to the
    // logic.
    QObject::connect(listaFornecedores, &QComboBox::activated, pagina, [fornecedor, listaFornecedores](int i) {
        fornecedor->setText(listaFornecedores->itemData(i).toString());
    });
    // Reloads the suppliers each time this page becomes the current one. Clearing the list loses
    // its selection, so it is set again from the box afterwards.
    QObject::connect(paginas, &QTabWidget::currentChanged, pagina, [&logica, paginas, pagina, listaFornecedores, listaSegueCaixa] {
        if (paginas->currentWidget() != pagina)
            return;
        protege([&] {
            listaFornecedores->clear();
            for (const auto &[codigo, nome] : logica.Pedidos.FornecedoresListaPedidos())
                listaFornecedores->addItem(nome, codigo);
            listaSegueCaixa();
        });
    });
    // Opens the supplier lookup for both the button and the keys. A lookup closed without a choice
    // leaves the box as it was.
    const auto consultaFornecedor = [pagina, fornecedor, listaSegueCaixa] {
        protege([&] {
            if (auto v = LookupProvider::current().choose(
                    pagina, LookupRequest{QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")})) {
                fornecedor->setText(v->toString());
                // Needed because setText does not fire editingFinished, so the list would
                // otherwise keep showing the previous supplier.
                listaSegueCaixa();
            }
        });
    };
    QObject::connect(consulta, &QPushButton::clicked, pagina, consultaFornecedor);
    new Escuta(fornecedor, [consultaFornecedor](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        // Space opens the lookup just as F1 does and is not typed into the code. With Shift, Ctrl
        // or Alt held, the key is left to the box.
        if ((k->key() != Qt::Key_F1 && k->key() != Qt::Key_Space) || k->modifiers() != Qt::NoModifier)
            return false;
        consultaFornecedor();
        return true;
    });
}

// Adds the tab where an exit code is typed and processed into an entry for this stock, with a log
// of the run. The code, the log and the button's state live in the logic, and the page mirrors
// them.
void TCad_EntradaPedidosWindow::criaEspecial(TCad_Entrada &logica, QTabWidget *internas)
{
    auto *pagina = new QWidget(internas);
    pagina->setObjectName(QStringLiteral("PaginaEspecial"));
    auto *v = new QVBoxLayout(pagina);
    auto *grupo = new QGroupBox(QStringLiteral(" Processar Solicitação de Transferência"), pagina);
    grupo->setObjectName(QStringLiteral("GrupoTransferencia"));
    auto *g = new QVBoxLayout(grupo);
    auto *log = new QPlainTextEdit(grupo);
    log->setObjectName(QStringLiteral("MemoLogTransferencia"));
    log->setReadOnly(true);
    g->addWidget(log, 1);
    auto *linha = new QHBoxLayout;
    auto *codigo = new QLineEdit(grupo);
    codigo->setObjectName(QStringLiteral("w_CodigoSaida"));
    codigo->setToolTip(QStringLiteral("Coloque o código da saída para que seja processada a entrada neste estoque."));
    codigo->setMaximumWidth(120);
    auto *botao = new QPushButton(QStringLiteral("Processar Entrada"), grupo);
    botao->setObjectName(QStringLiteral("Button5"));
    linha->addWidget(new QLabel(QStringLiteral("Código da Saída"), grupo));
    linha->addWidget(codigo);
    linha->addWidget(botao);
    linha->addStretch();
    g->addLayout(linha);
    v->addWidget(grupo, 1);
    internas->addTab(pagina, QStringLiteral("* Especial *"));

    // Texts are set only when they differ. Writing the same text again would move the cursor while
    // the user types in the code, and would reset the log's scroll position.
    const auto mostra = [&logica, log, codigo, botao] {
        const QString texto = logica.LogTransferencia.join(u'\n');
        if (log->toPlainText() != texto)
            log->setPlainText(texto);
        if (codigo->text() != logica.CodigoSaida)
            codigo->setText(logica.CodigoSaida);
        botao->setEnabled(logica.ProcessarEntradaHabilitado);
    };
    QObject::connect(&logica, &TCad_Entrada::mudou, pagina, mostra);
    // textEdited fires for the user's typing and not for setText, so the refresh above does not
    // write back into the logic.
    QObject::connect(codigo, &QLineEdit::textEdited, pagina, [&logica](const QString &t) { logica.CodigoSaida = t; });
    // Enter goes through the button, and click() does nothing on a disabled one, so Enter cannot
    // start a run that the logic has switched off.
    QObject::connect(codigo, &QLineEdit::returnPressed, botao, &QPushButton::click);
    QObject::connect(botao, &QPushButton::clicked, pagina, [&logica] { protege([&logica] { logica.Button5Click(); }); });
    // Tells the entry's lines whether this tab is the one in front; leaving it for another tab
    // sets the flag back to false.
    QObject::connect(internas, &QTabWidget::currentChanged, pagina, [&logica, internas, pagina](int) {
        logica.Linhas.PaginaEspecialAtiva = internas->currentWidget() == pagina;
    });
}
