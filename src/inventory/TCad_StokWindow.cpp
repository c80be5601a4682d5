/*
 * Builds the stock register screen around a TCad_Stok, which holds the datasets and the rules; the
 * window adds layout, field bindings and key handling. Edits reach the dataset through the binder,
 * except the colour, which passes through CorSelecionada and comes back by the corMudou signal.
 * The constructor creates and connects everything first and opens the data last, so the widgets
 * are ready when the first row arrives. Actions started by the user's clicks and keys on the grids
 * and the colour box run inside protege.
 */
#include "inventory/TCad_StokWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/Cor.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "inventory/TCad_Stok.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/TListaGrupoPro.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TCad_StokWindow::TCad_StokWindow(QWidget *parent) : QWidget(parent)
{
    // The right is tested before anything is built, so a refused user causes no dataset to be
    // created. Throwing from the constructor leaves the caller without a window.
    if (!PermiteAbrirTela(TCad_Stok::programa()))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Stok"));
    setWindowTitle(QStringLiteral("Cadastro de Estoque"));
    // A child of the window, so Qt deletes it together with the window.
    m_logica = new TCad_Stok(this);
    m_logica->imprimir = [this] { imprime(); };

    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Cadastro de Estoque"), this);
    titulo->setObjectName(QStringLiteral("Titulo"));
    layout->addWidget(titulo);

    m_barra = new BarraCadastro(m_logica->Acoes, this);
    auto *topo = new QHBoxLayout;
    m_barra->poeBotoesDoTopo(topo, this);
    auto *ajuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), this);
    connect(ajuda, &QPushButton::clicked, this, [] { MostraAjudaOnline(QStringLiteral("Como cadastrar Estoque")); });
    topo->addStretch();
    topo->addWidget(ajuda);
    layout->addLayout(topo);

    m_lista = new DBGrid(this);
    m_lista->setObjectName(QStringLiteral("DBGrid1"));
    m_lista->setDataset(&m_logica->Estoque);
    m_lista->setColumns({QStringLiteral("ESTOQUE"), QStringLiteral("A_NOME"), QStringLiteral("COMPRA"),
                         QStringLiteral("PACIENTE"), QStringLiteral("ATIVO"), QStringLiteral("TIPOSAIDA"),
                         QStringLiteral("SALDONEGATIVO"), QStringLiteral("ANS"), QStringLiteral("CNPJ")});
    PintaGradeZebrada(*m_lista);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Qt does not support exceptions travelling through its event loop, so handlers like this
        // one do their work inside protege.
        protege([&] {
            Field *f = m_lista->datasetModel() ? m_lista->datasetModel()->fieldAt(coluna) : nullptr;
            // OrdenaPor closes the dataset, so a title click is ignored while a row is being
            // edited. The origin, such as ESTOQUE.A_NOME, is preferred; a field without one is
            // sorted by its plain name.
            if (f && !m_logica->Estoque.isEditing())
                m_logica->OrdenaPor(f->origin().isEmpty() ? f->fieldName() : f->origin());
        });
    });
    m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(this);
    QAction *ativa = menu->addAction(QStringLiteral("Ativar Todos produtos pro Estoque"));
    connect(ativa, &QAction::triggered, this, [this] { protege([this] { m_logica->AtivaTodosProdutos(); }); });
    // For a scrolling view the point arrives in viewport coordinates, so it is the viewport that
    // maps it to the screen. Mapping from the grid itself would shift the menu by the size of the
    // headers.
    connect(m_lista, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &p) { menu->popup(m_lista->viewport()->mapToGlobal(p)); });
    layout->addWidget(m_lista, 1);

    auto *binder = new FieldBinder(m_logica->Estoque, this);
    auto *painel = new QGroupBox(this);
    auto *grade = new QGridLayout(painel);
    // Puts the label in the given column and the box in the next one, so a row of the grid holds
    // two pairs, starting at columns 0 and 2. The box is named after its field and returned for
    // callers that need it later.
    auto texto = [&](const QString &rotulo, const QString &campo, int linha, int coluna, bool somenteLeitura = false,
                     const QString &mascara = {}) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(campo);
        binder->bindMascara(e, campo, mascara);
        e->setReadOnly(somenteLeitura);
        grade->addWidget(new QLabel(rotulo, painel), linha, coluna);
        grade->addWidget(e, linha, coluna + 1);
        return e;
    };
    texto(QStringLiteral("Codigo"), QStringLiteral("ESTOQUE"), 0, 0, true);
    QLineEdit *nome = texto(QStringLiteral("Descrição"), QStringLiteral("A_NOME"), 0, 2);
    // Including or editing a stock starts at its name.
    connect(&m_logica->Estoque, &Dataset::stateChanged, this, [this, nome] {
        // The previous state is remembered so that only the step from browsing to editing moves
        // the focus. Another stateChanged during the same edit leaves the cursor where the user
        // put it.
        const bool editando = m_logica->Estoque.isEditing();
        if (editando && !m_editando)
            nome->setFocus();
        m_editando = editando;
    });

    // Each option is a (code, name) pair: the name is shown and the code is kept as the item's
    // data.
    auto escolha = [&](const QString &rotulo, const QString &campo, const TCad_Stok::Opcoes &opcoes, int linha, int coluna) {
        auto *c = new QComboBox(painel);
        c->setObjectName(campo);
        for (const auto &o : opcoes)
            c->addItem(o.second, o.first);
        binder->bind(c, campo);
        grade->addWidget(new QLabel(rotulo, painel), linha, coluna);
        grade->addWidget(c, linha, coluna + 1);
    };
    // The code of each type is its first letter, as in ("U", "U.T.I."), which matches the single
    // character TCad_Stok keeps in TIPOSAIDA.
    TCad_Stok::Opcoes tipos;
    for (const QString &t : TCad_Stok::TiposSaida())
        tipos.append({t.left(1), t});
    escolha(QStringLiteral("Tipo de Saida"), QStringLiteral("TIPOSAIDA"), tipos, 1, 0);
    escolha(QStringLiteral("C. Custo"), QStringLiteral("CCUSTO"), m_logica->CentrosDeCusto(), 1, 2);
    texto(QStringLiteral("Fornecedor"), QStringLiteral("FORNECEDOR"), 2, 0);
    // Bound to the same field as the box before it, so the supplier can be typed as a code or
    // picked by name. Both widgets carry the same object name, and a search by name needs the
    // widget type to tell them apart.
    escolha(QString(), QStringLiteral("FORNECEDOR"), m_logica->Fornecedores(), 2, 2);
    // The column is text, but what it holds is read as a number of places: digits only, with
    // room for a sign typed, so that -7 reaches the column's domain and is refused instead of
    // being stored as 7.
    texto(QStringLiteral("Quant. de Casas Decimais para Ent/Sai/Dev"), QStringLiteral("CASADECIMAL"), 3, 0, false,
          QStringLiteral("#9"));
    grade->addWidget(new QLabel(QStringLiteral("(Padrão 2)"), painel), 3, 2);
    texto(QStringLiteral("Centro de Custo do Financeiro"), QStringLiteral("CENTROCUSTOFIN"), 4, 0);
    auto *cnpj = new QLineEdit(painel);
    cnpj->setObjectName(QStringLiteral("CNPJ"));
    binder->bindMascara(cnpj, QStringLiteral("CNPJ"), QStringLiteral("99.999.999/9999-99"));
    grade->addWidget(new QLabel(QStringLiteral("C.N.P.J."), painel), 4, 2);
    grade->addWidget(cnpj, 4, 3);

    struct Marca {
        const char *campo, *texto;
    };
    static const Marca marcas[] = {
        {"ATIVO", "Ativo"},
        {"COMPRA", "Compra"},
        {"PACIENTE", "Paciente"},
        {"EXTERNO", "Externa"},
        {"RASTROMANUAL", "Manual"},
        {"SALDONEGATIVO", "Permitir que o  Saldo fique Negativo"},
        {"TRAVACODBARRA", "Só dispensar produtos c/ codigo de barras"},
        {"ALERTADIFERENCA", "Alerta se o total da N.F. for diferente do total das parcelas"},
        {"SAIDADIRETA", "Permitir Receber Saida Direta"},
        {"BARRAS", "CRF na etiqueta Não"},
        {"OPME", "OPME"},
    };
    auto *marcasLayout = new QGridLayout;
    int n = 0;
    // Boxes fill the grid three to a row: OPME, the eleventh, has n = 10 and lands in row 3,
    // column 1. A ticked box stands for "S" and a clear one for "N".
    for (const Marca &m : marcas) {
        auto *c = new QCheckBox(QString::fromUtf8(m.texto), painel);
        c->setObjectName(QString::fromLatin1(m.campo));
        binder->bind(c, QString::fromLatin1(m.campo), QStringLiteral("S"), QStringLiteral("N"));
        marcasLayout->addWidget(c, n / 3, n % 3);
        // Kept aside because its caption depends on the company. The setText after the loop uses
        // the pointer without a test, so the table must go on holding an OPME entry.
        if (QLatin1String(m.campo) == QLatin1String("OPME"))
            m_opme = c;
        ++n;
    }
    grade->addLayout(marcasLayout, 5, 0, 1, 4);
    m_opme->setText(m_logica->CaptionOPME());

    // Not bound to COR: the button only shows the colour, and escolheCor and corMudou keep it in
    // step with CorSelecionada.
    m_cor = new QPushButton(painel);
    m_cor->setObjectName(QStringLiteral("Cor"));
    m_cor->setFixedWidth(80);
    connect(m_cor, &QPushButton::clicked, this, [this] { protege([this] { escolheCor(); }); });
    grade->addWidget(new QLabel(QStringLiteral("Cor"), painel), 6, 0);
    grade->addWidget(m_cor, 6, 1);
    layout->addWidget(painel);

    m_painelLocalizacao = new QGroupBox(QStringLiteral("Localização dos Produtos por Estoque "), this);
    auto *loc = new QVBoxLayout(m_painelLocalizacao);
    m_localizacao = new DBGrid(m_painelLocalizacao);
    m_localizacao->setObjectName(QStringLiteral("DBGrid2"));
    m_localizacao->setDataset(&m_logica->LocalizaProd);
    m_localizacao->setColumns({QStringLiteral("STOK"), QStringLiteral("DESCRICAO"), QStringLiteral("RESUMO")});
    m_localizacao->installEventFilter(this);
    loc->addWidget(m_localizacao);
    // The panel is built in either case and only hidden when the parameter is off, so
    // m_localizacao is valid for the event filter and for Localizacao().
    m_painelLocalizacao->setVisible(m_logica->LocalizacaoVisivel());
    layout->addWidget(m_painelLocalizacao, 1);

    layout->addWidget(m_barra);
    m_barra->instalaAtalhos(this);

    // Connected before Abre, because opening already announces the colour of the first stock.
    connect(m_logica, &TCad_Stok::corMudou, this, &TCad_StokWindow::mostraCor);
    m_logica->Abre();
    mostraCor(m_logica->CorSelecionada);
}

// Defined here because the header only declares TListaGrupoPro, and unique_ptr needs the complete
// type to delete it.
TCad_StokWindow::~TCad_StokWindow() = default;

// Reads the rights again each time the window is shown, so a change made while it was hidden takes
// effect.
void TCad_StokWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    protege([this] { m_logica->Ativa(); });
}

// Handles key presses of the location grid only. Returning true keeps a key already used for a row
// action from reaching the grid; tomada starts false, so a key that was not taken follows its
// normal path.
bool TCad_StokWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_localizacao && event->type() == QEvent::KeyPress) {
        bool tomada = false;
        protege([&] {
            tomada = teclaDeLinhas(static_cast<QKeyEvent *>(event), m_localizacao,
                                   [this] { m_logica->LocalizaProd.append(); }, QStringLiteral("Excluir o registro?"));
        });
        if (tomada)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// COR holds its bytes in blue-green-red order with red lowest, so 255 is pure red and gives
// "#ff0000". Swapping the order would go unnoticed with the default magenta, which reads the same
// both ways.
void TCad_StokWindow::mostraCor(qint64 cor)
{
    const QColor q = paraQColor(Cor::deBGR(quint32(cor)));
    m_cor->setStyleSheet(QStringLiteral("background-color: %1").arg(q.name()));
}

void TCad_StokWindow::escolheCor()
{
    Cor atual = Cor::deBGR(quint32(m_logica->CorSelecionada));
    const QColor escolhida = EscolheCor(this, paraQColor(atual));
    // A cancelled dialog gives an invalid colour, and neither the row nor its state is touched.
    if (!escolhida.isValid())
        return;
    Dataset &ds = m_logica->Estoque;
    // The row must be in edit state because COR is written only by EstoqueBeforePost: without an
    // edit there would be no save to carry the choice. It comes before the assignment, so a
    // refused edit leaves the colour unchanged.
    if (!ds.isEditing())
        ds.edit();
    m_logica->CorSelecionada = Cor::deRGB(escolhida.red(), escolhida.green(), escolhida.blue()).bgr();
    mostraCor(m_logica->CorSelecionada);
}

void TCad_StokWindow::imprime()
{
    // The listing is created on the first print and kept, while prepare runs on every call.
    if (!m_listaGrupos)
        m_listaGrupos = std::make_unique<TListaGrupoPro>(m_logica->Estoque.transaction());
    ReportDocument doc = m_listaGrupos->prepare();
    // Without the check box, or with it clear, the document goes to the preview.
    if (m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked())
        ReportPrinter::print(doc);
    else
        ReportPreviewWindow::preview(std::move(doc), this);
}
