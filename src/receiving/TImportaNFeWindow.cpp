/*
 * Shows a supplier's invoice on tabs and passes the user's actions to a TImportaNFe object that
 * the window owns. The constructor builds the widgets, runs FormCreate, fills the two boxes from
 * its lists and connects the signals; from then on mostra redraws everything whenever the logic
 * emits mudou. The XML tag names join the two sides: the same string labels a read-only edit, keys
 * it in m_campos and looks up its value in the invoice record. Nothing typed here goes back to the
 * invoice, only the box choices and the clicks do.
 */
#include "receiving/TImportaNFeWindow.h"

#include "base/ControleDeErro.h"
#include "receiving/TImportaNFe.h"
#include "ui/FuncoesTela.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The item columns the products tab shows, after the found mark.
const QStringList ColunasItens = {
    QStringLiteral("nItem"),      QStringLiteral("cProd"),       QStringLiteral("cEAN"),       QStringLiteral("xProd"),
    QStringLiteral("NCM"),        QStringLiteral("CFOP"),        QStringLiteral("uCom"),       QStringLiteral("qCom"),
    QStringLiteral("vUnCom"),     QStringLiteral("vProd"),       QStringLiteral("nLote"),      QStringLiteral("dVal"),
    QStringLiteral("ICMS00_CST"), QStringLiteral("ICMS00_vBC"),  QStringLiteral("ICMS00_pICMS"), QStringLiteral("ICMS00_vICMS"),
    QStringLiteral("ICMS20_CST"), QStringLiteral("pRedBC"),      QStringLiteral("ICMS20_vBC"), QStringLiteral("ICMS20_pICMS"),
    QStringLiteral("ICMS20_vICMS"), QStringLiteral("cEnq"),      QStringLiteral("IPITrib_CST"), QStringLiteral("IPINT_CST"),
    QStringLiteral("vIPI"),       QStringLiteral("PISAliq_CST"), QStringLiteral("PISAliq_vBC"), QStringLiteral("pPIS"),
    QStringLiteral("vPIS"),       QStringLiteral("COFINSAliq_CST"), QStringLiteral("COFINSAliq_vBC"),
    QStringLiteral("pCOFINS"),    QStringLiteral("vCOFINS"),
};

// Lets the tab lists be written as plain literals; fromLatin1 is enough because the tags are
// ASCII.
QStringList nomes(std::initializer_list<const char *> lista)
{
    QStringList r;
    for (const char *n : lista)
        r << QString::fromLatin1(n);
    return r;
}

// Issuer and recipient have the same address tags, so the prefix keeps them apart: "enderEmit"
// gives enderEmit_xLgr, enderEmit_nro and so on, in the order of the form's rows.
QStringList endereco(const QString &prefixo)
{
    QStringList r;
    for (const char *c : {"xLgr", "nro", "xCpl", "xBairro", "cMun", "xMun", "UF", "CEP", "cPais", "xPais", "fone"})
        r << prefixo + u'_' + QString::fromLatin1(c);
    return r;
}

} // namespace

TImportaNFeWindow::TImportaNFeWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TImportaNFe"));
    setWindowTitle(QString::fromUtf8(TImportaNFe::Titulo));
    // As a child of the window, the logic object is deleted with it, and the lambdas below can use
    // m_logica for as long as the window lives.
    m_logica = new TImportaNFe(this);

    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    auto *abrir = new QPushButton(QStringLiteral("Abrir Arquivo NF-e XML"), this);
    abrir->setObjectName(QStringLiteral("BtnAbrir"));
    m_importar = new QPushButton(QStringLiteral("Importar Nf-e"), this);
    m_importar->setObjectName(QStringLiteral("BtnImportar"));
    m_grupo = new QComboBox(this);
    m_grupo->setObjectName(QStringLiteral("Grupo"));
    m_subGrupo = new QComboBox(this);
    m_subGrupo->setObjectName(QStringLiteral("SubGrupo"));
    topo->addWidget(abrir);
    topo->addWidget(m_importar);
    topo->addSpacing(16);
    auto *caixas = new QFormLayout;
    caixas->addRow(QStringLiteral("Grupo ao Incluir Produtos"), m_grupo);
    caixas->addRow(QStringLiteral("Sub-Grupo ao Incluir Produtos"), m_subGrupo);
    topo->addLayout(caixas);
    topo->addStretch();
    raiz->addLayout(topo);

    auto *abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("Paginas"));
    // Each name must be spelled as the key in the invoice record, since mostra finds the value by
    // it, and must appear on one tab only.
    abas->addTab(pagina(nomes({"versao2", "infNFe_Id", "cUF", "cNF", "natOp", "indPag", "mod", "serie", "nNF", "dEmi", "tpNF",
                         "cMunFG", "tpImp", "tpEmis", "cDV", "tpAmb1", "finNFe", "procEmi", "verProc", "chNFe",
                         "nProt", "dhRecbto", "cStat", "xMotivo"})),
                 QStringLiteral("Emissão"));
    abas->addTab(pagina(nomes({"emit_CNPJ", "emit_xNome", "xFant", "emit_IE"}) + endereco(QStringLiteral("enderEmit"))),
                 QStringLiteral("Emitente"));
    abas->addTab(pagina(nomes({"dest_CNPJ", "dest_xNome", "dest_IE"}) + endereco(QStringLiteral("enderDest"))),
                 QStringLiteral("Destinatário"));
    m_itens = new QTableWidget(this);
    m_itens->setObjectName(QStringLiteral("GridProdutos"));
    // One column more than the list, for the found mark in column 0; the item field at index c
    // therefore sits in column c + 1.
    m_itens->setColumnCount(ColunasItens.size() + 1);
    m_itens->setHorizontalHeaderLabels(QStringList{QStringLiteral("OK")} + ColunasItens);
    m_itens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PintaGradeZebrada(*m_itens);
    abas->addTab(m_itens, QStringLiteral("Produtos"));
    m_duplicatas = new QTableWidget(this);
    m_duplicatas->setObjectName(QStringLiteral("GridDuplicatas"));
    m_duplicatas->setColumnCount(3);
    m_duplicatas->setHorizontalHeaderLabels(
        {QStringLiteral("nº da Duplicata"), QStringLiteral("Data do Vencimento"), QStringLiteral("Valor da Duplicata")});
    m_duplicatas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_duplicatas->horizontalHeader()->setStretchLastSection(true);
    abas->addTab(m_duplicatas, QStringLiteral("Duplicatas"));
    abas->addTab(pagina(nomes({"modFrete"})), QStringLiteral("Transporte"));
    abas->addTab(pagina(nomes({"infCpl", "xPed"})), QStringLiteral("Informações Adicionais"));
    abas->addTab(pagina(nomes({"vBC", "vICMS", "vBCST", "vST", "vProd", "vFrete", "vSeg", "vDesc", "vII", "vIPI", "vPIS",
                         "vCOFINS", "vOutro", "vNF"})),
                 QStringLiteral("Totais"));
    raiz->addWidget(abas, 1);
    // Must come after the totals tab is built, because pagina is what puts vBC into m_campos. The
    // filter is needed because a QLineEdit has no double-click signal to connect to.
    if (QLineEdit *vbc = m_campos.value(QStringLiteral("vBC"))) {
        vbc->setToolTip(QStringLiteral("Duplo clique: completa o EAN e o NCM dos produtos"));
        vbc->installEventFilter(this);
    }

    // The boxes are filled from Classes and Grupos straight after FormCreate, so it has to run
    // first. The code is kept as item data beside the "code - name" text, so that a choice hands
    // back the code itself as a QVariant.
    protege([this] { m_logica->FormCreate(); });
    for (const auto &[codigo, nome] : std::as_const(m_logica->Classes))
        m_grupo->addItem(codigo.toString() + QStringLiteral(" - ") + nome, codigo);
    for (const auto &[codigo, nome] : std::as_const(m_logica->Grupos))
        m_subGrupo->addItem(codigo.toString() + QStringLiteral(" - ") + nome, codigo);
    // Connected after the filling on purpose of order: the first addItem moves the index from -1
    // to 0, and that change must not write over the value GrupoInclusao holds after FormCreate.
    connect(m_grupo, &QComboBox::currentIndexChanged, this, [this](int i) { m_logica->GrupoInclusao = m_grupo->itemData(i); });
    connect(m_subGrupo, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_logica->SubGrupoInclusao = m_subGrupo->itemData(i); });
    connect(abrir, &QPushButton::clicked, this, [this] { protege([this] { m_logica->AbrirArquivoClick(); }); });
    connect(m_importar, &QPushButton::clicked, this, [this] {
        // Override cursors stack, so the one pushed here needs its own restore once protege
        // returns; a return placed between them would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        protege([this] { m_logica->ImportarNfeClick(); });
        QApplication::restoreOverrideCursor();
    });
    // The explicit mostra covers the first display, as a mudou emitted during FormCreate comes
    // before this connection.
    connect(m_logica, &TImportaNFe::mudou, this, [this] { mostra(); });
    mostra();
}

// Builds one tab as a form with a row for each tag and registers the edits in m_campos. A name
// passed twice would replace the earlier entry in the hash, and the earlier edit would never be
// filled.
QWidget *TImportaNFeWindow::pagina(const QStringList &campos)
{
    auto *area = new QScrollArea(this);
    auto *conteudo = new QWidget(area);
    auto *f = new QFormLayout(conteudo);
    for (const QString &c : campos) {
        auto *e = new QLineEdit(conteudo);
        e->setObjectName(c);
        e->setReadOnly(true);
        f->addRow(c, e);
        m_campos.insert(c, e);
    }
    area->setWidget(conteudo);
    area->setWidgetResizable(true);
    return area;
}

// Redraws from the logic's current state without keeping any of its own, so it can be called at
// any time, also before a file is opened.
void TImportaNFeWindow::mostra()
{
    const TImportaNFe &l = *m_logica;
    m_importar->setEnabled(l.ImportarHabilitado);
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it)
        it.value()->setText(l.Nota.nota.value(it.key()));
    const QIcon achado = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon perdido = style()->standardIcon(QStyle::SP_DialogCancelButton);
    m_itens->setRowCount(int(l.Nota.itens.size()));
    for (int r = 0; r < l.Nota.itens.size(); ++r) {
        // The index test covers an EXISTE list shorter than the items: an item without a mark is
        // shown as not registered instead of reading past the end.
        const bool existe = r < l.EXISTE.size() && l.EXISTE.at(r) == u"S";
        auto *ok = new QTableWidgetItem(existe ? achado : perdido, QString());
        ok->setToolTip(existe ? QStringLiteral("Produto cadastrado") : QStringLiteral("Produto não cadastrado"));
        // The table takes ownership of the new item and deletes the one it replaces, so repeated
        // redraws do not pile up items.
        m_itens->setItem(r, 0, ok);
        for (int c = 0; c < ColunasItens.size(); ++c)
            m_itens->setItem(r, c + 1, new QTableWidgetItem(l.Nota.itens.at(r).value(ColunasItens.at(c))));
    }
    // Has to follow the filling, as the widths are measured from the cells present at that moment.
    m_itens->resizeColumnsToContents();
    m_duplicatas->setRowCount(int(l.Nota.duplicatas.size()));
    for (int r = 0; r < l.Nota.duplicatas.size(); ++r) {
        const auto &d = l.Nota.duplicatas.at(r);
        m_duplicatas->setItem(r, 0, new QTableWidgetItem(d.value(QStringLiteral("nDup"))));
        m_duplicatas->setItem(r, 1, new QTableWidgetItem(d.value(QStringLiteral("dVenc"))));
        m_duplicatas->setItem(r, 2, new QTableWidgetItem(d.value(QStringLiteral("vDup"))));
    }
}

// Compares with the edit in m_campos, so other watched objects and other events go on to QWidget.
bool TImportaNFeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == m_campos.value(QStringLiteral("vBC"))) {
        protege([this] { m_logica->vBCDblClick(); });
        // Consumes the event, so the edit does not also select the word under the mouse.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
