/*
 * Builds the batch screen around a TCad_CtrlProducao: a header of bound boxes above the tabs, then
 * pages for ingredient lines, samples, exit lines and the batch list. FieldBinder ties the boxes
 * to fields of CtrlProducao, and the grids sit directly on the logic's datasets. The evaluation
 * comes back by signal: the logic emits avaliacaoMudou and mostraAvaliacao copies the result into
 * two labels. One protected constructor serves both variants; for Estoque it ends after the
 * header, leaving the pages, the tab handling and Abre to the derived window.
 */
#include "inventory/TCad_CtrlProducaoWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "inventory/TCad_CtrlProducao.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The permission is asked while the constructor's arguments are being evaluated, so a refusal
// throws SilentAbort before the logic object or any part of the window exists.
TCad_CtrlProducao *criaLogica()
{
    if (!PermiteAbrirTela(QStringLiteral("Controle de Produção")))
        throw SilentAbort();
    return new TCad_CtrlProducao();
}

// Captions go through fromUtf8 because some hold accents ("Descrição"); field names are plain
// ASCII, for which QLatin1String is enough.
void titulos(Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> lista)
{
    for (const auto &[campo, titulo] : lista)
        ds.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

TCad_CtrlProducaoWindow::TCad_CtrlProducaoWindow(QWidget *parent)
    : TCad_CtrlProducaoWindow(criaLogica(), Variante::Producao, parent)
{
}

// For Estoque, m_saida, m_media and m_status are still null when this returns; the derived
// constructor must add its pages and then call Abre itself.
TCad_CtrlProducaoWindow::TCad_CtrlProducaoWindow(TCad_CtrlProducao *logica, Variante variante, QWidget *parent)
    : CadastroManipulacaoWindow(logica,
                                variante == Variante::Producao ? QStringLiteral("Controle de Produção / Qualidade")
                                                               : QStringLiteral("Estoque de Produtos Manipulados"),
                                QStringLiteral("como realizar o controle de producao"), parent),
      m_logica(logica)
{
    setObjectName(variante == Variante::Producao ? QStringLiteral("TCad_CtrlProducao")
                                                 : QStringLiteral("TCad_EstoqueManipulado"));
    titulos(logica->CtrlProducaoItem, {{"PRODUTO", "Produto"}, {"A_NOME", "Descrição"}, {"LOTE", "Lote"},
                                       {"QTDE", "Qtde"}, {"SALDO", "Estoque"}, {"SALDOFINAL", "Saldo final"}});
    titulos(logica->CtrlAmostra, {{"ORDEM", "Ordem"}, {"DATA", "Data"}, {"VALOR", "Valor"}});
    titulos(logica->CtrlProducao, {{"INDICE", "Codigo"}, {"DESCRICAO", "Descricao"}, {"DATA", "Data"},
                                   {"VALIDADE", "Validade"}, {"QTDE", "Qtde"}});
    titulos(logica->SaidaItens, {{"CODIGOMM", "Código"}, {"A_NOME", "Produto"}, {"QUANTIDADE", "Qtde"}, {"SALDO", "Saldo"}});
    logica->CtrlProducaoItem.fieldByName("A_NOME").setDisplayWidth(45);
    logica->CtrlProducao.fieldByName("DESCRICAO").setDisplayWidth(45);
    logica->SaidaItens.addField(QStringLiteral("A_NOME")).setDisplayWidth(45);
    montaCabecalho();
    // Connected before any page exists. An evaluation that arrives before the quality page is
    // built is not shown, because mostraAvaliacao returns while its labels are missing.
    connect(logica, &TCad_CtrlProducao::avaliacaoMudou, this, &TCad_CtrlProducaoWindow::mostraAvaliacao);

    if (variante == Variante::Producao) {
        paginas()->addTab(paginaProdutos(), QStringLiteral("Produtos"));
        paginas()->addTab(paginaQualidade(true), QStringLiteral("Qualidade"));
        m_saida = new DBGrid(this);
        m_saida->setObjectName(QStringLiteral("DBGridSaida"));
        m_saida->setDataset(&logica->SaidaItens);
        m_saida->setColumns({QStringLiteral("CODIGOMM"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"),
                             QStringLiteral("SALDO")});
        m_saida->setReadOnly(true);
        // Lets eventFilter see the grid take the focus, the moment at which a batch still in edit
        // is saved.
        m_saida->installEventFilter(this);
        paginas()->addTab(m_saida, QStringLiteral("Saída"));
        paginas()->addTab(paginaListagem(), QStringLiteral("Listagem"));
        // Connected after the tabs are added: QTabWidget makes the first page current as it is
        // added and emits currentChanged, which would run the handler during the build. Pages are
        // recognised by their caption, so a tab renamed without changing the comparison here no
        // longer loads its data.
        connect(paginas(), &QTabWidget::currentChanged, this, [this](int i) {
            protege([&] {
                const QString aba = paginas()->tabText(i);
                if (aba == u"Qualidade")
                    m_logica->MostraQualidade();
                else if (aba == u"Saída")
                    m_logica->MostraSaida();
            });
        });
        // The list is opened last, when the bindings, grids and evaluation labels are all there to
        // receive the first batch.
        logica->Abre();
    }
}

// MANIPULADO is bound twice, to a line edit for typing the code and to a drop-down for choosing by
// description, so both stand for the same field. The caixa lambda puts a label in row 0 and its
// widget in row 1, then moves coluna on, which makes the order of the calls the order of the boxes
// on screen.
void TCad_CtrlProducaoWindow::montaCabecalho()
{
    TCad_CtrlProducao &l = *m_logica;
    auto *painel = new QWidget(this);
    auto *grade = new QGridLayout(painel);
    auto *binder = new FieldBinder(l.CtrlProducao, this);
    int coluna = 0;
    auto caixa = [&](const QString &rotulo, QWidget *w) {
        grade->addWidget(new QLabel(rotulo, painel), 0, coluna);
        grade->addWidget(w, 1, coluna++);
    };
    auto texto = [&](const QString &rotulo, const QString &campo, bool somenteLeitura = false) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(campo);
        e->setReadOnly(somenteLeitura);
        binder->bind(e, campo);
        caixa(rotulo, e);
        return e;
    };
    texto(QStringLiteral("Codigo"), QStringLiteral("INDICE"), true);
    m_codigo = texto(QStringLiteral("Cód"), QStringLiteral("MANIPULADO"));
    auto *formulas = m_formulas = new QComboBox(painel);
    m_binder = binder;
    formulas->setObjectName(QStringLiteral("DBLookupManipulado"));
    // Filled before it is bound, so the binder meets a box whose items already carry the formula
    // codes as their data.
    carregaFormulas();
    binder->bind(formulas, QStringLiteral("MANIPULADO"));
    caixa(QStringLiteral("Produto Manipulado"), formulas);
    // caixa has already moved on, so coluna - 1 is the box just placed: with the two codes in
    // columns 0 and 1, coluna is now 3 and the stretch goes to column 2, the formula description.
    grade->setColumnStretch(coluna - 1, 1);
    for (const auto &[rotulo, campo] : {std::pair{"Data", "DATA"}, std::pair{"Validade", "VALIDADE"}}) {
        auto *d = new QDateEdit(painel);
        d->setObjectName(QLatin1String(campo));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        binder->bind(d, QLatin1String(campo));
        caixa(QLatin1String(rotulo), d);
    }
    texto(QStringLiteral("Qtde"), QStringLiteral("QTDE"));
    auto *finalizar = new QPushButton(QStringLiteral("Finalizar"), painel);
    finalizar->setObjectName(QStringLiteral("Finalizar"));
    // The button carries no condition of its own; whether the batch may be finished is decided
    // inside Finalizar at each click.
    connect(finalizar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->Finalizar(); }); });
    grade->addWidget(finalizar, 1, coluna++);
    poeAcimaDasPaginas(painel);
}

void TCad_CtrlProducaoWindow::aoIncluir()
{
    if (!m_codigo->hasFocus())
        m_codigo->setFocus();
}

// Clearing and refilling would emit index changes that a bound box could take for the choice of
// another formula, so the signals are blocked. The refill leaves the box on its first item
// whatever the batch holds; a caller with a batch on screen must refresh the binder afterwards, as
// showEvent does.
void TCad_CtrlProducaoWindow::carregaFormulas()
{
    const QSignalBlocker bloqueio(m_formulas);
    m_formulas->clear();
    for (const auto &[cod, nome] : m_logica->Formulas())
        m_formulas->addItem(nome, cod);
}

void TCad_CtrlProducaoWindow::showEvent(QShowEvent *event)
{
    CadastroManipulacaoWindow::showEvent(event);
    // A batch being typed is left alone, so hiding and showing the window does not disturb its
    // boxes. Formulas registered in the meantime then appear at the next show outside editing.
    protege([this] {
        if (m_logica->CtrlProducao.isEditing())
            return;
        carregaFormulas();
        m_binder->refresh();
    });
}

// The stock window uses this same page under the caption "Estoque".
QWidget *TCad_CtrlProducaoWindow::paginaProdutos()
{
    DBGrid *itens = gradeDeLinhas(this, QStringLiteral("DBGridProdutos"),
                                  {QStringLiteral("PRODUTO"), QStringLiteral("A_NOME"), QStringLiteral("LOTE"),
                                   QStringLiteral("QTDE"), QStringLiteral("SALDO"), QStringLiteral("SALDOFINAL")});
    itens->setDataset(&m_logica->CtrlProducaoItem);
    return itens;
}

// Creates m_media and m_status, so it is meant to run once per window: a second call would point
// them at the newer page and the older labels would stop following the evaluation. The grid spans
// six rows of column 0 while linha counts down the right side: the two users in rows 0 and 1, the
// weight in 2, the average in 3 and the status in 4, across both columns.
QWidget *TCad_CtrlProducaoWindow::paginaQualidade(bool completa)
{
    TCad_CtrlProducao &l = *m_logica;
    auto *pagina = new QWidget(this);
    auto *layout = new QGridLayout(pagina);
    QStringList colunas{QStringLiteral("DATA"), QStringLiteral("VALOR")};
    if (completa)
        colunas.prepend(QStringLiteral("ORDEM"));
    DBGrid *amostras = gradeDeLinhas(pagina, QStringLiteral("DBGridAmostras"), colunas);
    amostras->setDataset(&l.CtrlAmostra);
    layout->addWidget(amostras, 0, 0, 6, 1);
    auto *binder = new FieldBinder(l.CtrlProducao, this);
    int linha = 0;
    for (const auto &[rotulo, campo] : {std::pair{"Resp Manipulação", "RESPMANIPULACAO"},
                                        std::pair{"Resp Amostra", "RESPAMOSTRA"}}) {
        auto *c = new QComboBox(pagina);
        c->setObjectName(QLatin1String(campo));
        // Users are read once, as the page is built; unlike the formulas, they are not read again
        // when the window shows.
        for (const auto &[cod, nome] : l.Usuarios())
            c->addItem(nome, cod);
        binder->bind(c, QLatin1String(campo));
        layout->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina), linha, 1);
        layout->addWidget(c, linha++, 2);
    }
    auto *peso = new QLineEdit(pagina);
    peso->setObjectName(QStringLiteral("PESO"));
    binder->bind(peso, QStringLiteral("PESO"));
    layout->addWidget(new QLabel(QStringLiteral("Peso Controle"), pagina), linha, 1);
    layout->addWidget(peso, linha++, 2);
    m_media = new QLabel(pagina);
    m_media->setObjectName(QStringLiteral("MediaGeral"));
    layout->addWidget(new QLabel(QStringLiteral("Média Geral"), pagina), linha, 1);
    layout->addWidget(m_media, linha++, 2);
    m_status = new QLabel(pagina);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setAlignment(Qt::AlignCenter);
    QFont negrito = m_status->font();
    negrito.setBold(true);
    m_status->setFont(negrito);
    layout->addWidget(m_status, linha++, 1, 1, 2);
    layout->setColumnStretch(0, 1);
    return pagina;
}

QWidget *TCad_CtrlProducaoWindow::paginaListagem()
{
    return listaPrincipal(this, {QStringLiteral("INDICE"), QStringLiteral("DESCRICAO"), QStringLiteral("DATA"),
                                 QStringLiteral("VALIDADE"), QStringLiteral("QTDE")});
}

// An evaluation not yet read leaves the average blank instead of showing a zero that looks like a
// result. Otherwise it has two decimals in Brazilian form: 7.5 becomes "7,50". The status is
// copied in both cases.
void TCad_CtrlProducaoWindow::mostraAvaliacao()
{
    if (!m_media)
        return;
    const TCad_CtrlProducao::Avaliacao &a = m_logica->AvaliacaoAtual();
    m_media->setText(a.lida ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(a.media.toDouble(), 'f', 2) : QString());
    m_status->setText(a.status);
}

// Works for both variants, because m_saida is the grid of the page "Saída" in each: the exit lines
// here, the waiting items in the stock window. The event goes on to the base filter whether or not
// a save took place.
bool TCad_CtrlProducaoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the exit's lines saves the batch being typed.
    if (watched == m_saida && event->type() == QEvent::FocusIn)
        protege([this] {
            // Uses the screen's own Salvar action instead of posting the dataset directly, so the
            // save follows the same route as one asked for by the user.
            if (m_logica->CtrlProducao.isEditing())
                m_logica->Acoes.executa(AcoesCadastro::Salvar);
        });
    return CadastroManipulacaoWindow::eventFilter(watched, event);
}
