/*
 * Builds the classification page: a filter row, an editable product grid, a box for the row's full
 * name, bulk tools, search buttons and a log. The widgets hold no product logic; clicks go to the
 * TCad_Produtos object, nearly always through protege, and the grid shows that object's
 * ListaProdutos dataset. Choosing a group, sub-group or substance runs from the grid to escolhe,
 * then to the lookup, and back to the logic as a code. The window borrows the logic by reference,
 * so the logic must outlive it. It also lends the logic a pause function, taken back on
 * destruction.
 */
#include "registers/TCad_ProdutosClassificacaoWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/TSGBD.h"
#include "registers/TCad_Produtos.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "registers/TRelListaPordutoPadraoSede.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns the new button so that the caller can create, place and connect it in one expression.
// The parent owns the button; the layout only positions it.
QPushButton *botao(QWidget *pai, QBoxLayout *onde, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    onde->addWidget(b);
    return b;
}

} // namespace

TCad_ProdutosClassificacaoWindow::TCad_ProdutosClassificacaoWindow(TCad_Produtos &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    m_classes = new QComboBox(this);
    m_classes->setObjectName(QStringLiteral("w_Classe"));
    filtro->addWidget(m_classes, 1);
    m_semPrincipio = new QCheckBox(QStringLiteral("Somentes sem Principio Ativo"), this);
    filtro->addWidget(m_semPrincipio);
    connect(botao(this, filtro, QStringLiteral("Aplicar Filtro"), "BitBtn5"), &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // An empty combo has index -1, and then no filter is applied. Otherwise the item's
            // data is the stock code stored with its name at the end of this constructor.
            if (m_classes->currentIndex() >= 0)
                m_logica.BitBtn5Click(m_classes->currentData().toInt(), m_semPrincipio->isChecked());
        });
    });
    connect(botao(this, filtro, QStringLiteral("Cancela Filtro"), "BitBtn6"), &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica.BitBtn6Click(); }); });
    layout->addLayout(filtro);

    m_grade = new TCad_ProdutosGradeWindow(
        m_logica.ListaProdutos,
        {QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("GRUPO"), QStringLiteral("NOMEGRUPO"),
         QStringLiteral("SUBGRUPO"), QStringLiteral("NOMESUBGRUPO"), QStringLiteral("SUB_CODI"), QStringLiteral("SUB_DESC"),
         QStringLiteral("ATIVOLISTA"), QStringLiteral("RESSUPRIMENTO")},
        this);
    m_grade->setObjectName(QStringLiteral("DBGrid5"));
    m_grade->setButtonColumns({QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("SUB_CODI")});
    m_grade->setEscolha({QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("SUB_CODI")},
                        [this](const QString &campo, TCad_ProdutosGradeWindow::Abertura abertura, const QString &letra) {
                            escolhe(campo, abertura, letra);
                        },
                        true);
    // The header reports a column position; campoDaColuna turns it into a field name, so the logic
    // doesn't depend on the order of the columns.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        ::protege([this, coluna] { m_logica.DBGrid5TitleClick(m_grade->campoDaColuna(coluna)); });
    });
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { ::protege([this] { m_logica.DBGrid5DblClick(); }); });
    layout->addWidget(m_grade, 3);
    auto *completo = new QTextEdit(this);
    completo->setObjectName(QStringLiteral("NOMECOMPLETO"));
    // The field holds plain text, so formatting in pasted text must not enter the editor.
    completo->setAcceptRichText(false);
    (new FieldBinder(m_logica.ListaProdutos, this))->bind(completo, QStringLiteral("NOMECOMPLETO"));
    layout->addWidget(completo, 1);

    auto *ferramentas = new QHBoxLayout;
    connect(botao(this, ferramentas, QStringLiteral("Todas p/ Maiusculos"), "BitBtn10"), &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica.BitBtn10Click(); }); });
    connect(botao(this, ferramentas, QStringLiteral("Calculo de Saldos"), "BitBtn4"), &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica.BitBtn4Click(); }); });
    connect(botao(this, ferramentas, QStringLiteral("Atribuir Ultimo preco de Compra ao Mat/Med Faturados"), "SpeedButton15"),
            &QPushButton::clicked, this, [this] { ::protege([this] { m_logica.SpeedButton15Click(); }); });
    connect(botao(this, ferramentas, QStringLiteral("Sincronizar Principio Ativo/ProdStok"), "SpeedButton13"),
            &QPushButton::clicked, this, [this] {
                // m_log is created further down in this constructor, which works because the
                // lambda reads the member only when clicked. Clearing it first keeps the lines of
                // an earlier run from showing during a new one.
                m_log->clear();
                m_log->setVisible(true);
                ::protege([this] { m_logica.SpeedButton13Click(); });
                // The lines are fetched after the routine has returned, so the box is filled in
                // one go at the end. Nothing in this window hides it again.
                m_log->setPlainText(m_logica.LogSincronizacao.join(u'\n'));
            });
    connect(botao(this, ferramentas, QStringLiteral("Excluir Sem Movimento"), "BitBtn13"), &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica.BitBtn13Click(); }); });
    ferramentas->addStretch(1);
    layout->addLayout(ferramentas);
    auto *consultas = new QHBoxLayout;
    // One pass for each search direction. The lambda copies porNome, because the loop variable is
    // gone by the time the button is clicked.
    for (const bool porNome : {true, false}) {
        const QString texto = porNome ? QStringLiteral("Procura a Medicação pelo Nome e Mostra a Substância")
                                      : QStringLiteral("Procura a Medicação pela Substância e Mostra o nome");
        connect(botao(this, consultas, texto, porNome ? "SpeedButton9" : "SpeedButton10"), &QPushButton::clicked, this,
                [this, porNome] {
                    ::protege([&] {
                        // An invalid address means there is nothing to search for, and no browser
                        // is opened.
                        const QUrl url = m_logica.EnderecoBusca(porNome);
                        if (url.isValid())
                            QDesktopServices::openUrl(url);
                    });
                });
    }
    m_imprimir = botao(this, consultas, QStringLiteral("Imprimir"), "w_PrintListaPadrao");
    connect(m_imprimir, &QPushButton::clicked, this, &TCad_ProdutosClassificacaoWindow::imprime);
    consultas->addStretch(1);
    layout->addLayout(consultas);
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("MemoLog"));
    m_log->setReadOnly(true);
    m_log->setVisible(false);
    layout->addWidget(m_log, 1);

    // The pause between products keeps the screen answering the user.
    m_logica.Espera = [](int ms) {
        // The local loop goes on serving repaints and timers until the single shot ends it, so a
        // value of 200 waits about 200 ms. Mouse and keyboard events are held back meanwhile, so a
        // click can't start a second routine in the middle of the running one.
        QEventLoop espera;
        QTimer::singleShot(ms, &espera, &QEventLoop::quit);
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    };
    ::protege([this] {
        // The visible text is the class name and the item data its stock code; the filter button
        // reads the data back.
        for (const TCad_Produtos::EstoqueNome &c : m_logica.ListaClasses())
            m_classes->addItem(c.nome, c.estoque);
    });
}

// The pause function sits in the borrowed logic object, which may live on after this window, so it
// is removed here. The destructor is defined in this file because the unique_ptr member needs the
// complete report type.
TCad_ProdutosClassificacaoWindow::~TCad_ProdutosClassificacaoWindow()
{
    m_logica.Espera = nullptr;
}

// The constructor doesn't call this, so the owner must do so for the print button to follow
// MostraListaSede, and again whenever that flag changes.
void TCad_ProdutosClassificacaoWindow::atualiza()
{
    m_imprimir->setVisible(m_logica.MostraListaSede);
}

// Turns the clicked or typed grid cell into a lookup request and passes the chosen code to the
// logic. With no rows there is no product to classify, so it returns at once.
void TCad_ProdutosClassificacaoWindow::escolhe(const QString &campo, TCad_ProdutosGradeWindow::Abertura abertura,
                                               const QString &letra)
{
    const Dataset &l = m_logica.ListaProdutos;
    if (l.isEmpty())
        return;
    LookupRequest pedido;
    if (campo == u"GRUPO") {
        pedido = {QStringLiteral("Grupo"), {}, letra, l.fieldByName(campo).value(), {}};
    } else if (campo == u"SUBGRUPO") {
        // Sub-groups depend on the group, so the request carries the row's GRUPO. Unlike the other
        // two requests it doesn't pass the field's current value.
        pedido = {QStringLiteral("Grupo1"), l.fieldByName("GRUPO").asString(), letra, {}, {}};
    } else {
        // The button starts the substance search at the product's first word, the usual
        // start of its substance's name.
        const QString inicio = abertura == TCad_ProdutosGradeWindow::Abertura::Botao
                                   ? l.fieldByName("A_NOME").asString().trimmed().section(u' ', 0, 0)
                                   : letra;
        // For a name such as " Dipirona 500mg" the button starts the search at "Dipirona"; without
        // the trim, the leading space would make the first section empty. A typed letter is used
        // as it is.
        pedido = {QStringLiteral("SUBSTANCIAS"), {}, inicio, l.fieldByName(campo).value(), QStringLiteral("SUB_CODIX")};
    }
    // No choice gives an empty optional, and the row keeps its classification.
    if (auto codigo = LookupProvider::current().choose(this, pedido))
        m_logica.ClassificacaoEscolhida(campo, *codigo);
}

void TCad_ProdutosClassificacaoWindow::imprime()
{
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu can't be a local object. Deleting it on close keeps
    // menus from piling up under the window with every click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Lista de Produtos x Padrão Sede"), this, [this] {
        ::protege([this] {
            // The report is created on first use and kept for later previews, while prepara() runs
            // again each time.
            if (!m_sede)
                m_sede = std::make_unique<TRelListaPordutoPadraoSede>(m_logica.TransZelva());
            ReportPreviewWindow::preview(m_sede->prepara(), this);
        });
    });
    // The marketplace exports belong to purchasing, which the program plugs in at start-up.
    for (auto [texto, rotina] : {std::pair{"Xml Produtos BioNexo", &m_logica.ExportaXMLProdutosBioNexo},
                                 std::pair{"Produtos BioNexo EXCEL", &m_logica.ExportaExcelProdutosBioNexo}})
        menu->addAction(QString::fromLatin1(texto), this, [rotina] { ::protege(*rotina); });
    // Each export entry holds a pointer to its routine and reads it only when triggered, so a
    // routine plugged in after the menu was built is still the one called.
    menu->popup(QCursor::pos());
}
