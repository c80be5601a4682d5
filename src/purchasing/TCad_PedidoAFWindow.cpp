// The quotation screen's tabs "Busca Cotações" and "A.F. Geradas", and the commands that
// generate supply authorisations and check the stock data. Rules live in BuscaCotacoes,
// GeracaoAF and ConsistenciaCotacao.

#include "purchasing/TCad_PedidoWindow.h"

#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/BuscaCotacoes.h"
#include "purchasing/ConsistenciaCotacao.h"
#include "purchasing/GeracaoAF.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TRel_Autoriza.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the widgets that search quotations, list their authorisations and start the generation of
// new ones, and wires them to the logic objects. montaBusca creates m_busca, whose datasets
// montaAFs also binds to, so it has to run first. Filter values stay in the widgets until the
// Atualizar button copies them into m_busca and runs the search. Double clicks go the other way
// and load the chosen quotation into the shared m_logica. ligaGeracao does not depend on the
// search, but it needs the line grid of m_linhas to exist. User actions that reach the logic run
// inside protege.
const char *const kTitulosBusca[] = {"Número", "Data", "Validade", "Prior.", "C. Custo",
                                     "Usuário", "Estoque", "Situação"};

// The grid is a child of pai and goes with it, while ds is passed by address and stays with its
// owner. The order of colunas fixes the column indexes that a header click reports.
DBGrid *grade(QWidget *pai, Dataset &ds, const QStringList &colunas, const char *nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setDataset(&ds);
    g->setColumns(colunas);
    g->setReadOnly(true);
    return g;
}

// A filter: its check box enables its code box (F1 opens `consulta`).
class FiltroCodigo : public QObject {
public:
    // pai is the parent of this object and of both widgets, so the raw pointers marca and codigo
    // last as long as the tab page. The code box starts disabled to match the unticked check box,
    // because toggled fires only on a change.
    FiltroCodigo(QWidget *pai, QHBoxLayout *l, const QString &titulo, std::function<QVariant()> consulta)
        : QObject(pai), m_consulta(std::move(consulta))
    {
        marca = new QCheckBox(titulo, pai);
        // Object names are built from the caption as it stands, spaces included: "Produto" gives
        // "CheckProduto" and "Centro Custo" gives "CheckCentro Custo". Changing a caption
        // therefore changes the names by which the widgets are found.
        marca->setObjectName(QStringLiteral("Check") + titulo);
        codigo = new QLineEdit(pai);
        codigo->setObjectName(QStringLiteral("Codigo") + titulo);
        codigo->setFixedWidth(70);
        codigo->setEnabled(false);
        codigo->installEventFilter(this);
        connect(marca, &QCheckBox::toggled, codigo, &QWidget::setEnabled);
        l->addWidget(marca);
        l->addWidget(codigo);
    }
    // Installed on codigo alone. F1 is consumed once a lookup is set, even if nothing is chosen;
    // every other event goes on to the line edit.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1 && m_consulta) {
            protege([this] {
                const QVariant v = m_consulta();
                // An invalid value means nothing was chosen, so the code already typed stays.
                if (v.isValid())
                    codigo->setText(v.toString());
            });
            return true;
        }
        // The result is dropped: the call only puts the text through the same conversion valor()
        // uses, as soon as the focus leaves. Returning false afterwards lets QLineEdit handle the
        // event and emit editingFinished, on which the drop-down beside the box relies.
        if (e->type() == QEvent::FocusOut)
            protege([this] { BuscaCotacoes::Codigo(codigo->text()); });
        return false;
    }
    // The check box decides, not the text: with 12 typed and the box unticked the filter is empty,
    // and ticking it again brings 12 back.
    std::optional<qint64> valor() const
    {
        return marca->isChecked() ? BuscaCotacoes::Codigo(codigo->text()) : std::nullopt;
    }
    QCheckBox *marca;
    QLineEdit *codigo;

private:
    std::function<QVariant()> m_consulta;
};

// The provider may answer with a whole row as a map, from which chave picks the code, or with the
// bare value, which is returned as it is. A cancelled choice and a row without chave both give an
// invalid QVariant, which the caller treats as no choice.
QVariant consulta(QWidget *dono, const QString &tipo, const QString &chave)
{
    const auto escolhido = LookupProvider::current().choose(dono, LookupRequest{tipo, {}, {}, {}, {}});
    if (!escolhido)
        return {};
    return escolhido->typeId() == QMetaType::QVariantMap ? escolhido->toMap().value(chave) : *escolhido;
}

} // namespace

QWidget *TCad_PedidoWindow::montaBusca(QTabWidget *abas)
{
    // Created before the widgets because the date boxes take their starting values from it and the
    // grids bind to its datasets.
    m_busca = new BuscaCotacoes(m_logica->Dados(), m_logica);
    BuscaCotacoes &b = *m_busca;
    auto *w = new QWidget(abas);
    auto *lv = new QVBoxLayout(w);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Data"), w));
    auto *inicio = new QDateEdit(b.DataInicial, w);
    auto *fim = new QDateEdit(b.DataFinal, w);
    for (QDateEdit *d : {inicio, fim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    filtros->addWidget(inicio);
    filtros->addWidget(new QLabel(QStringLiteral("até"), w));
    filtros->addWidget(fim);
    auto *ccusto = new FiltroCodigo(w, filtros, QStringLiteral("Centro Custo"),
                                    [this] { return consulta(this, QStringLiteral("CCUSTO"), QStringLiteral("CCUSTO")); });
    // Each code box has its drop-down by name beside it: picking a name writes the code, leaving
    // the box selects the name. The list is read when the filter is first ticked.
    const auto listaPorNome = [this, w, filtros](FiltroCodigo *filtro, const QString &nome,
                                                 QList<TCad_Pedido::Opcao> (TCad_Pedido::*opcoes)() const) {
        auto *combo = new QComboBox(w);
        combo->setObjectName(nome);
        combo->setEnabled(false);
        combo->setMinimumContentsLength(16);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // A code found in the list selects its name; one that is not there makes findData return
        // -1, which clears the selection. Text that is no int leaves the selection alone. Codes
        // are compared as int because that is how Opcao stores them.
        const auto seleciona = [filtro, combo] {
            bool ok = false;
            const int c = filtro->codigo->text().trimmed().toInt(&ok);
            if (ok)
                combo->setCurrentIndex(combo->findData(c));
        };
        connect(filtro->marca, &QCheckBox::toggled, this, [this, combo, opcoes, seleciona](bool ligado) {
            combo->setEnabled(ligado);
            // A filled list is kept for later ticks. One that came back empty, or whose reading
            // failed before the first entry, is read again at the next tick.
            if (ligado && combo->count() == 0)
                protege([&] {
                    for (const TCad_Pedido::Opcao &o : (m_logica->*opcoes)())
                        combo->addItem(o.nome, o.codigo);
                    seleciona();
                });
        });
        // activated fires only when the user picks an entry, so the setCurrentIndex in seleciona
        // does not write back into the code box. In turn setText does not emit editingFinished, so
        // the two connections cannot set each other off.
        connect(combo, &QComboBox::activated, this,
                [filtro, combo](int i) { filtro->codigo->setText(combo->itemData(i).toString()); });
        connect(filtro->codigo, &QLineEdit::editingFinished, this, seleciona);
        filtros->addWidget(combo);
    };
    listaPorNome(ccusto, QStringLiteral("ListaCCustoBusca"), &TCad_Pedido::CentrosDeCusto);
    auto *produto = new FiltroCodigo(w, filtros, QStringLiteral("Produto"),
                                     [this] { return consulta(this, QStringLiteral("Produtos"), QStringLiteral("NUMERO")); });
    listaPorNome(produto, QStringLiteral("ListaProdutoBusca"), &TCad_Pedido::Produtos);
    auto *fornecedor = new FiltroCodigo(w, filtros, QStringLiteral("Fornecedor"), [this] {
        return consulta(this, QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR"));
    });
    listaPorNome(fornecedor, QStringLiteral("ListaFornecedorBusca"), &TCad_Pedido::Fornecedores);
    auto *marcaSituacao = new QCheckBox(QStringLiteral("Situação"), w);
    auto *situacao = new QComboBox(w);
    situacao->setObjectName(QStringLiteral("ListaSituacaoBusca"));
    // Situations count from 1 and combo indexes from 0: index 2 shows "3 - " and the name of
    // situation 3. The search handler adds the same 1 back, so the entries must stay complete and
    // in this order.
    for (int i = 0; i < TCad_Pedido::Situacoes().size(); ++i)
        situacao->addItem(QString::number(i + 1) + QStringLiteral(" - ") + TRel_Autoriza::NomeSituacao(i + 1));
    situacao->setEnabled(false);
    connect(marcaSituacao, &QCheckBox::toggled, situacao, &QWidget::setEnabled);
    filtros->addWidget(marcaSituacao);
    filtros->addWidget(situacao);
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar"), w);
    atualizar->setObjectName(QStringLiteral("BotaoAtualizar"));
    auto *imprimir = new QCheckBox(w);
    imprimir->setObjectName(QStringLiteral("CheckImprimirConsulta"));
    imprimir->setToolTip(QStringLiteral("Imprimir Consulta."));
    filtros->addWidget(atualizar);
    filtros->addWidget(imprimir);
    filtros->addStretch();
    lv->addLayout(filtros);

    b.mostraListagem = [this](TRel_Autoriza &rel) { ReportPreviewWindow::preview(rel.prepare(), this); };
    // The local widget pointers are captured by copy, since montaBusca has long returned when the
    // button is clicked. The filters are set one by one before Atualizar, so an error raised while
    // a code is read skips the search.
    connect(atualizar, &QPushButton::clicked, this, [=, this] {
        protege([&] {
            m_busca->DataInicial = inicio->date();
            m_busca->DataFinal = fim->date();
            m_busca->CCusto = ccusto->valor();
            m_busca->Produto = produto->valor();
            m_busca->Fornecedor = fornecedor->valor();
            m_busca->Situacao = marcaSituacao->isChecked() ? std::optional<int>(situacao->currentIndex() + 1)
                                                           : std::nullopt;
            m_busca->ImprimirConsulta = imprimir->isChecked();
            m_busca->Atualizar();
        });
    });

    auto *divisao = new QSplitter(Qt::Vertical, w);
    // These columns must stay in step with kTitulosBusca, which is indexed by column: column 4,
    // NOMECCUSTO, sorts as "C. Custo". A column added or moved here needs the same change there.
    auto *lista = grade(divisao, b.Busca,
                        {QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("VALIDADE"),
                         QStringLiteral("PRIORIDADE"), QStringLiteral("NOMECCUSTO"), QStringLiteral("USUARIO"),
                         QStringLiteral("NOMEESTOQUE"), QStringLiteral("NOMESITUACAO")},
                        "GradeBusca");
    connect(lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The range check keeps a column without a title from reading past the table.
        if (c >= 0 && c < int(std::size(kTitulosBusca)))
            protege([&] { m_busca->OrdenaPor(QString::fromUtf8(kTitulosBusca[c])); });
    });
    connect(lista, &QAbstractItemView::doubleClicked, this, [this, abas] {
        protege([&] {
            // Without a selected row the number is 0 and nothing happens. The first tab is brought
            // forward only when MostraCotacao found the quotation, otherwise the search stays in
            // view.
            if (m_busca->CotacaoSelecionada() && m_logica->MostraCotacao(m_busca->CotacaoSelecionada()))
                abas->setCurrentIndex(0);
        });
    });
    divisao->addWidget(lista);
    auto *itens = new QGroupBox(QStringLiteral("Lista de Produtos Solicitidados"), divisao);
    auto *li = new QVBoxLayout(itens);
    li->addWidget(grade(itens, b.Itens, {QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"), QStringLiteral("QTDE")},
                        "GradeItensBusca"));
    divisao->addWidget(itens);
    lv->addWidget(divisao, 1);

    // Tabs are recognised by caption, so both texts must match the captions given to the tabs
    // exactly. SegueBusca is told on every change whether the search tab is in front, and the
    // authorisations are opened for whichever quotation is shown at that moment.
    connect(abas, &QTabWidget::currentChanged, this, [this, abas](int i) {
        protege([&] {
            const QString t = abas->tabText(i);
            m_busca->SegueBusca(t == u"Busca Cotações");
            if (t == u"A.F. Geradas")
                m_busca->AbreAFs(m_logica->CotacaoMostrada());
        });
    });
    return w;
}

// Only binds the grids; the authorisations are opened by the tab change handler set up in
// montaBusca. The stretch factors give the authorisations twice the height of their instalments.
QWidget *TCad_PedidoWindow::montaAFs(QTabWidget *abas)
{
    auto *w = new QWidget(abas);
    auto *lv = new QVBoxLayout(w);
    auto *afs = grade(w, m_busca->AFs,
                      {QStringLiteral("NUMERO"), QStringLiteral("TIPO"), QStringLiteral("CLIFOR"), QStringLiteral("NOME"),
                       QStringLiteral("DATA"), QStringLiteral("TOTAL"), QStringLiteral("LIQUIDO"),
                       QStringLiteral("COTACAO")},
                      "GradeAFs");
    connect(afs, &QAbstractItemView::doubleClicked, this, [this] {
        protege([&] {
            // A result of 0 means there is no quotation to show. Unlike the search list, this
            // leaves the current tab in front.
            if (const qint64 c = m_busca->CotacaoDaAF())
                m_logica->MostraCotacao(c);
        });
    });
    lv->addWidget(afs, 2);
    lv->addWidget(grade(w, m_busca->Parcelas,
                        {QStringLiteral("PREVISAO"), QStringLiteral("VENCIMENTO"), QStringLiteral("VALOR")},
                        "GradeParcelas"),
                  1);
    return w;
}

void TCad_PedidoWindow::ligaGeracao(QBoxLayout *painel)
{
    m_geracao = new GeracaoAF(*m_logica, m_logica->Dados());
    m_geracao->SaidaMapa = [this](ReportDocument doc, bool) { ReportPreviewWindow::preview(std::move(doc), this); };
    auto *grupo = new QGroupBox(QStringLiteral("Autorização de Fornecimento / Solicitação de Preços"), this);
    auto *lg = new QVBoxLayout(grupo);
    auto *gerar = new QPushButton(QStringLiteral("Gerar Pedidos\n(A.F.)"), grupo);
    gerar->setObjectName(QStringLiteral("BotaoGerarPedidos"));
    // The right is read once, as the panel is built, so m_logica must have loaded its rights by
    // then.
    gerar->setEnabled(m_logica->PodeGerarPedidos);
    connect(gerar, &QPushButton::clicked, this, [this] { protege([this] { m_geracao->GerarPedidos(); }); });
    lg->addWidget(gerar);
    // Called before grupo joins painel, so whatever it adds directly to painel comes ahead of this
    // group.
    ligaImpressao(lg, painel);
    painel->addWidget(grupo);

    QWidget *linhas = m_linhas->grade();
    // Each caption is paired with the GeracaoAF method it runs. The handler captures acao by copy
    // because the list lives only as long as the loop.
    for (const auto &[texto, acao] :
         {std::pair<QString, void (GeracaoAF::*)()>{QStringLiteral("Fecha AF somente para itens marcados"),
                                                    &GeracaoAF::FechaAFItensMarcados},
          std::pair<QString, void (GeracaoAF::*)()>{QStringLiteral("Fechar AF somente para o Item"),
                                                    &GeracaoAF::FecharAFItem}}) {
        auto *a = new QAction(texto, linhas);
        connect(a, &QAction::triggered, this, [this, acao] { protege([this, acao] { (m_geracao->*acao)(); }); });
        linhas->addAction(a);
    }

    // The button is added only if a group box with this object name already exists under the
    // window and has a box layout; otherwise it is left out without a message.
    if (auto *ferramentas = findChild<QGroupBox *>(QStringLiteral("Ferramentas")))
        if (auto *l = qobject_cast<QBoxLayout *>(ferramentas->layout())) {
            auto *consistencia = new QPushButton(QStringLiteral("Verificar Consistência dos Dados"), ferramentas);
            consistencia->setObjectName(QStringLiteral("BotaoConsistencia"));
            connect(consistencia, &QPushButton::clicked, this, [this] {
                // A new ConsistenciaCotacao is made for each click and lasts until Verifica
                // returns, so no state is carried from one check to the next.
                protege([this] { ConsistenciaCotacao(*m_logica, m_logica->Dados()).Verifica(); });
            });
            // A row of its own with a stretch keeps the button at its natural width on the left.
            auto *linha = new QHBoxLayout;
            linha->addWidget(consistencia);
            linha->addStretch();
            l->addLayout(linha);
        }
}
