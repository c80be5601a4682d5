/*
 * Builds the product register's window: nine tabs, a print box, the record bar and extra buttons,
 * all working on one TCad_Produtos object that holds the data and the rules. Boxes bound through
 * m_binder are tied to fields of the Produtos dataset; atualiza copies the remaining state to the
 * widgets whenever the register or the dataset signals a change. The user's actions go the other
 * way, as calls into the register under protege. paginaMudou tells the register and the sub-pages
 * which tab is open. The pages refer to the register until they are deleted, which fixes the order
 * in the destructor.
 */
#include "registers/TCad_ProdutosWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/Parametros.h"
#include "core/TExterno.h"
#include "core/TSGBD.h"
#include "registers/TCad_Produtos.h"
#include "registers/TCad_ProdutosListagensWindow.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "registers/TCad_ProdutosGuiaWindow.h"
#include "registers/TCad_ProdutosLotesWindow.h"
#include "registers/TCad_ProdutosMovimentoWindow.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/CaixaFigura.h"
#include "ui/CorpoRolavel.h"
#include "ui/DBGrid.h"
#include "ui/EventosGrade.h"
#include "ui/DatasetModel.h"
#include "ui/DesligaLogica.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A largura of 0 leaves the width to the layout.
QLineEdit *caixa(QWidget *pai, const char *nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

QCheckBox *marca(QWidget *pai, const QString &texto)
{
    return new QCheckBox(texto, pai);
}

} // namespace

// The register comes first because the binder and the pages refer to it. The widgets come next,
// then the signals, and FormCreate last, so that what it signals finds a complete window.
TCad_ProdutosWindow::TCad_ProdutosWindow(QWidget *parent) : QWidget(parent)
{
    // Tested before anything is built, so a refusal leaves no half-made window. The caller has to
    // expect the exception, and this class's destructor does not run after it.
    if (!PermiteAbrirTela(QString::fromLatin1(TCad_Produtos::ProgramaDoMenu)))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Produtos"));
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
    m_logica = new TCad_Produtos(this);
    m_binder = new FieldBinder(m_logica->Produtos, this);
    m_binder->setAutoEdit(false);

    auto *layout = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->setTabPosition(QTabWidget::South);
    // The order of these titles fixes the page numbers 0 to 8. They are used as plain numbers
    // below, in paginaMudou, in atualiza and in keyPressEvent, so a page inserted in the middle
    // shifts them all.
    const char *titulos[] = {"Dados do Produto - F7", "Outras Informações-F8", "Guia Farmaceutico",
                             "Movimento do Estoque - F10", "Listagens", "Aut. Fornec.", "Pacotes-Lote/Validade",
                             "Saldos", "Log"};
    for (const char *t : titulos)
        m_paginas->addTab(new QWidget(m_paginas), QString::fromUtf8(t));
    montaDados(m_paginas->widget(0));
    montaOutras(m_paginas->widget(1));
    montaSaldos(m_paginas->widget(7));
    m_guia = new TCad_ProdutosGuiaWindow(*m_logica, m_paginas->widget(2));
    (new QVBoxLayout(m_paginas->widget(2)))->addWidget(m_guia);
    m_listagens = new TCad_ProdutosListagensWindow(*m_logica, m_paginas->widget(4));
    (new QVBoxLayout(m_paginas->widget(4)))->addWidget(m_listagens);
    montaPendentes(m_paginas->widget(5));
    m_lotes = new TCad_ProdutosLotesWindow(*m_logica, m_paginas->widget(6));
    (new QVBoxLayout(m_paginas->widget(6)))->addWidget(m_lotes);
    m_movimento = new TCad_ProdutosMovimentoWindow(*m_logica, m_paginas->widget(3));
    (new QVBoxLayout(m_paginas->widget(3)))->addWidget(m_movimento);
    m_log = new DBGrid(m_paginas->widget(8));
    m_log->setObjectName(QStringLiteral("GridLog"));
    m_log->setDataset(&m_logica->Log);
    m_log->setReadOnly(true);
    PintaGradeZebrada(*m_log);
    (new QVBoxLayout(m_paginas->widget(8)))->addWidget(m_log);
    layout->addLayout(montaBotoesTitulo());
    layout->addWidget(new CorpoRolavel(m_paginas, this), 1);
    layout->addWidget(montaImpressao());

    m_barra = new BarraCadastro(m_logica->Acoes, this);
    // Two rows: in one, the toolbar and the register's own buttons ask for more than a
    // 1280-pixel display gives the screen, and the last buttons would be cut off on the right.
    auto *linhaBarra = new QHBoxLayout;
    linhaBarra->addWidget(m_barra, 1);
    layout->addLayout(linhaBarra);
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    m_barra->poeBotoesDoTopo(rodape, this);
    auto *alteraCodigo = new QPushButton(QStringLiteral("Alterar código do produto"), this);
    alteraCodigo->setObjectName(QStringLiteral("BotaoAlteraCodigo"));
    connect(alteraCodigo, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BotaoAlteraCodigoClick(); }); });
    rodape->addWidget(alteraCodigo);
    auto *recalculo = new QPushButton(QStringLiteral("Recalculo de Estoque"), this);
    recalculo->setObjectName(QStringLiteral("BotaoRecalculo"));
    connect(recalculo, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->RecalculoDeEstoqueClick(); }); });
    rodape->addWidget(recalculo);
    // montaSaldos has already put its own recalculation button in this list, so the handler below
    // switches both.
    m_recalculos << recalculo;
    auto *opuspac = new QPushButton(QStringLiteral("Etiq. Opuspac"), this);
    opuspac->setObjectName(QStringLiteral("BitBtn11"));
    connect(opuspac, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BitBtn11Click(); }); });
    rodape->addWidget(opuspac);
    auto *etiqueta = new QPushButton(this);
    etiqueta->setObjectName(QStringLiteral("BitBtn12"));
    etiqueta->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    etiqueta->setToolTip(QStringLiteral("Etiqueta do produto"));
    connect(etiqueta, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BitBtn12Click(); }); });
    rodape->addWidget(etiqueta);
    layout->addLayout(rodape);
    m_barra->instalaAtalhos(this);

    // The record actions start the name search through this callback, and the lookup opens over
    // this window.
    m_logica->Acoes.buscaNome = [this] { buscaNome(); };
    // The product's code can be changed only outside an edit and with the right to alter products;
    // recalculating asks for the right alone.
    connect(&m_logica->Acoes, &AcoesCadastro::mudou, this, [this, alteraCodigo] {
        alteraCodigo->setEnabled(!m_logica->Produtos.isEditing() && m_logica->podeAlterar());
        for (QPushButton *b : std::as_const(m_recalculos))
            b->setEnabled(m_logica->podeAlterar());
    });
    connect(m_logica, &TCad_Produtos::mudou, this, &TCad_ProdutosWindow::atualiza);
    connect(m_logica, &TCad_Produtos::selecionaPagina, m_paginas, &QTabWidget::setCurrentIndex);
    // Any field other than A_NOME and TIPO leads to the packaging box, so a new field name needs
    // its own case here. Page 0 holds all three boxes and is brought forward first, since a box on
    // a hidden tab cannot take the keyboard.
    connect(m_logica, &TCad_Produtos::focaCampo, this, [this](const QString &campo) {
        QWidget *w = campo == u"A_NOME" ? static_cast<QWidget *>(m_nome)
                     : campo == u"TIPO" ? static_cast<QWidget *>(m_classe)
                                        : static_cast<QWidget *>(m_embalagem);
        m_paginas->setCurrentIndex(0);
        w->setFocus();
    });
    // One action can set off several of these signals. atualiza rebuilds the whole display from
    // the current state, so a repeated call costs time but changes nothing.
    connect(&m_logica->Produtos, &Dataset::stateChanged, this, &TCad_ProdutosWindow::atualiza);
    connect(&m_logica->Produtos, &Dataset::reset, this, &TCad_ProdutosWindow::atualiza);
    connect(&m_logica->Produtos, &Dataset::rowChanged, this, &TCad_ProdutosWindow::atualiza);
    // Connected after the tabs were added and filled. The first addTab already changes the current
    // tab, and paginaMudou would then call sub-pages that do not exist yet.
    connect(m_paginas, &QTabWidget::currentChanged, this, &TCad_ProdutosWindow::paginaMudou);

    ::protege([this] {
        // FormCreate comes before the lists are read and the bindings checked. If a step fails,
        // the later ones in this block are skipped, but atualiza still runs and shows what there
        // is.
        m_logica->FormCreate();
        preencheListas();
        m_binder->verify();
        m_prodStok->verifyColumns();
        m_substancias->verifyColumns();
        m_pendentes->verifyColumns();
    });
    atualiza();
}

// Three steps in a fixed order: remove the event filters, call desligaLogica while the register
// and the pages both still exist, then delete the direct child widgets with everything inside
// them. The register is a child of this window too and goes afterwards, with the base class.
TCad_ProdutosWindow::~TCad_ProdutosWindow()
{
    // A box that has the focus loses it as it is deleted below: leaving "Nome" must not run the
    // name's checks over a window half gone.
    for (QObject *filho : findChildren<QObject *>())
        filho->removeEventFilter(this);
    desligaLogica(*m_logica, *this);
    // The pages hold on to the logic until they go: they must go first, though the logic,
    // created before them, would otherwise be the first child deleted.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

// linha is the next free grid row. Columns 0 and 2 hold captions, 1 and 3 their boxes, and 4 the
// buttons that belong to the row.
QWidget *TCad_ProdutosWindow::montaDados(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    int linha = 0;
    auto rotulo = [pagina](const QString &t) { return new QLabel(t, pagina); };

    auto *codigo = caixa(pagina, "DBEdit1", 100);
    codigo->setReadOnly(true);
    m_binder->bind(codigo, QStringLiteral("NUMERO"));
    g->addWidget(rotulo(QStringLiteral("Codigo")), linha, 0);
    g->addWidget(codigo, linha, 1);
    // This caption is provisional: atualiza replaces it with the register's CaptionCodPublico.
    m_codPublico = rotulo(QStringLiteral("Cod. Interno"));
    auto *publico = caixa(pagina, "DBCodPublico", 120);
    publico->setMaxLength(9);
    m_binder->bind(publico, QStringLiteral("CODPUBLICO"));
    g->addWidget(m_codPublico, linha, 2);
    g->addWidget(publico, linha, 3);
    // The three buttons share one container, so atualiza shows or hides them with a single call.
    m_botoesPublico = new QWidget(pagina);
    auto *bp = new QHBoxLayout(m_botoesPublico);
    bp->setContentsMargins(0, 0, 0, 0);
    auto *sede = new QToolButton(m_botoesPublico);
    sede->setText(QStringLiteral("Sede"));
    sede->setToolTip(QStringLiteral("Pesquisa para vincular o produto ao cadastro da sede."));
    connect(sede, &QToolButton::clicked, this, [this] { vinculaSede(); });
    auto *porPublico = new QToolButton(m_botoesPublico);
    porPublico->setText(QStringLiteral("Cód."));
    porPublico->setToolTip(QStringLiteral("Busca pelo Código Publico"));
    connect(porPublico, &QToolButton::clicked, this, [this] { ::protege([this] { m_logica->BuscaCodigoPublico(); }); });
    auto *matriz = new QToolButton(m_botoesPublico);
    matriz->setText(QStringLiteral("Matriz"));
    matriz->setToolTip(QStringLiteral("Sincronizar Cadastro com a Matriz"));
    connect(matriz, &QToolButton::clicked, this, [this] {
        ::protege([this] { m_logica->BotaoMatrizClick(); });
    });
    bp->addWidget(sede);
    bp->addWidget(porPublico);
    bp->addWidget(matriz);
    g->addWidget(m_botoesPublico, linha, 4);
    ++linha;

    m_nome = caixa(pagina, "w_Nome");
    m_binder->bind(m_nome, QStringLiteral("A_NOME"));
    // eventFilter waits for this box to lose the focus and then runs the register's name checks.
    m_nome->installEventFilter(this);
    g->addWidget(rotulo(QStringLiteral("Nome")), linha, 0);
    g->addWidget(m_nome, linha, 1, 1, 4);
    ++linha;
    m_nomeFaturamento = caixa(pagina, "NomeFaturamento");
    m_nomeFaturamento->setMaxLength(200);
    m_nomeFaturamento->installEventFilter(this);
    // This text is not bound to a dataset field; the register holds it. textEdited reports typing
    // alone, so the setText in atualiza does not come back here as a change by the user.
    connect(m_nomeFaturamento, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->NomeFaturamento = t; });
    g->addWidget(rotulo(QStringLiteral("Nome p/ Faturamento")), linha, 0);
    g->addWidget(m_nomeFaturamento, linha, 1, 1, 4);
    ++linha;

    auto *marcaProduto = caixa(pagina, "DBMarca");
    marcaProduto->setMaxLength(20);
    m_binder->bind(marcaProduto, QStringLiteral("MARCA"));
    m_simpro = caixa(pagina, "Simpro", 120);
    // Works like the billing name: each keystroke goes to the register, while the check of the
    // complete code waits until the box is left.
    connect(m_simpro, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->Simpro = t; });
    m_simpro->installEventFilter(this);
    g->addWidget(rotulo(QStringLiteral("Marca")), linha, 0);
    g->addWidget(marcaProduto, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Simpro")), linha, 2);
    g->addWidget(m_simpro, linha, 3);
    ++linha;

    // Lists of the registers' keys: filled by preencheListas, shown and written by the binder.
    auto combo = [this, pagina](const char *nome, const QString &campo) {
        auto *c = new QComboBox(pagina);
        c->setObjectName(QString::fromLatin1(nome));
        m_binder->bind(c, campo);
        return c;
    };
    m_classe = combo("DBClasse", QStringLiteral("TIPO"));
    m_grupo = combo("DBGrupo", QStringLiteral("GRUPO"));
    m_embalagem = combo("DBEmbalagem", QStringLiteral("COD_EMBALAGEM"));
    m_fatorEntrada = combo("DBFatorEntrada", QStringLiteral("FATOR_DE_ENTRADA"));
    g->addWidget(rotulo(QStringLiteral("Classificação")), linha, 0);
    g->addWidget(m_classe, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Grupo")), linha, 2);
    g->addWidget(m_grupo, linha, 3);
    ++linha;
    g->addWidget(rotulo(QStringLiteral("Embalagem")), linha, 0);
    g->addWidget(m_embalagem, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Fator usual de Entrada")), linha, 2);
    g->addWidget(m_fatorEntrada, linha, 3);
    ++linha;
    m_subgrupo = combo("DBSubGrupo", QStringLiteral("SUBGRUPO"));
    m_substancia = combo("DBPrincipioAtivo", QStringLiteral("SUB_CODI"));
    g->addWidget(rotulo(QStringLiteral("Sub-Grupo")), linha, 0);
    g->addWidget(m_subgrupo, linha, 1);
    g->addWidget(rotulo(QStringLiteral("Principio Ativo")), linha, 2);
    g->addWidget(m_substancia, linha, 3);
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), pagina);
    m_limpaSubstancia = limpar;
    connect(limpar, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // Outside an edit the click leaves the field as it is.
            if (m_logica->Produtos.isEditing())
                m_logica->Produtos.fieldByName("SUB_CODI").clear();
        });
        mostraListas();
    });
    g->addWidget(limpar, linha, 4);
    ++linha;

    struct Caixa {
        const char *titulo;
        const char *campo;
    };
    // coluna alternates between 0 and 2, two boxes to a row: the first goes to columns 0 and 1,
    // the second to 2 and 3, and then linha moves on. Eight boxes fill four rows and leave linha
    // on a free one. With an odd count, linha would still point at the half-filled row and the
    // barcode line would land on it.
    int coluna = 0;
    for (const Caixa &c : {Caixa{"Qtde Unitária", "CONVERSORUNIDADE"}, Caixa{"P. Pedido", "RESUPRIMENTO"},
                           Caixa{"Qtde máx. Lib.", "QTDELIBERADA"}, Caixa{"Valor Ult. Compra", "PRECOULTCOMPRA"},
                           Caixa{"Dt. Ult. Compra", "DATAULTCOMPRA"}, Caixa{"Preço de Venda", "PRECOVENDA"},
                           Caixa{"Natureza de Operação", "CONTAS"}, Caixa{"ANVISA", "ANVISA"}}) {
        auto *e = caixa(pagina, c.campo, 160);
        m_binder->bind(e, QString::fromLatin1(c.campo));
        QWidget *celula = e;
        // Compared as a QByteArray because == on two char pointers compares addresses. This box
        // gets a search button beside it, so a small container takes its place in the grid;
        // eventFilter adds F1 as a second way to the same search.
        if (QByteArray(c.campo) == "CONTAS") {
            m_custos = e;
            e->installEventFilter(this);
            celula = new QWidget(pagina);
            auto *hl = new QHBoxLayout(celula);
            hl->setContentsMargins(0, 0, 0, 0);
            hl->addWidget(e);
            auto *buscaCustos = new QToolButton(celula);
            buscaCustos->setText(QStringLiteral("..."));
            buscaCustos->setToolTip(QStringLiteral("Busca Fornecedor"));
            connect(buscaCustos, &QToolButton::clicked, this, [this] { buscaCusto(); });
            hl->addWidget(buscaCustos);
            hl->addStretch(1);
        }
        g->addWidget(rotulo(QString::fromUtf8(c.titulo)), linha, coluna);
        g->addWidget(celula, linha, coluna + 1);
        coluna = coluna == 0 ? 2 : 0;
        if (coluna == 0)
            ++linha;
    }

    auto *codigoBarra = new QComboBox(pagina);
    codigoBarra->setObjectName(QStringLiteral("DBCodigoBarra"));
    for (const char *item : {"0 - Sem Código de Barra", "1 - Por produto", "2 - Produto Rastreado", "3 - Cód Barra Próprio"}) {
        const QString texto = QString::fromUtf8(item);
        // The leading digit is the key kept with the entry: "2 - Produto Rastreado" carries "2".
        codigoBarra->addItem(texto, texto.left(1));
    }
    m_binder->bind(codigoBarra, QStringLiteral("CODIGOBARRA"));
    g->addWidget(rotulo(QStringLiteral("Cód Barra")), linha, 0);
    g->addWidget(codigoBarra, linha, 1);
    auto *obrigatorio = marca(pagina, QStringLiteral("Obrigatório"));
    m_binder->bind(obrigatorio, QStringLiteral("OBRIGATORIOBARRAS"));
    g->addWidget(obrigatorio, linha, 2);
    ++linha;

    auto *ativo = new QGroupBox(QStringLiteral("Ativo"), pagina);
    auto *al = new QHBoxLayout(ativo);
    m_ativoSim = new QRadioButton(QStringLiteral("Sim"), ativo);
    m_ativoNao = new QRadioButton(QStringLiteral("Não"), ativo);
    al->addWidget(m_ativoSim);
    al->addWidget(m_ativoNao);
    // The two radio buttons are not bound, because the register may refuse the change. The field
    // is written only if w_AtivoClick agrees, and mostraAtivo then sets the buttons from the
    // field. If a click on "Não" is refused, the field still holds "S" and the mark goes back to
    // "Sim".
    auto escolheAtivo = [this](const QString &valor) {
        ::protege([this, valor] {
            if (!m_logica->Produtos.isEditing() || m_logica->Produtos.fieldByName("ATIVO").asString() == valor)
                return;
            if (m_logica->w_AtivoClick(valor))
                m_logica->Produtos.fieldByName("ATIVO").setAsString(valor);
        });
        mostraAtivo();
    };
    // clicked is used rather than toggled, so the setChecked calls in mostraAtivo do not ask the
    // register again. The helper is captured by value because it is local to this method.
    connect(m_ativoSim, &QRadioButton::clicked, this, [escolheAtivo] { escolheAtivo(QStringLiteral("S")); });
    connect(m_ativoNao, &QRadioButton::clicked, this, [escolheAtivo] { escolheAtivo(QStringLiteral("N")); });
    ativo->setMaximumHeight(60);
    g->addWidget(ativo, linha, 0, 1, 2, Qt::AlignTop);

    auto *flags = new QGroupBox(pagina);
    auto *fl = new QGridLayout(flags);
    struct Flag {
        const char *titulo;
        const char *campo;
    };
    // Five flags to a row: number 4, "Antibiótico", goes to row 0, column 4, and number 5,
    // "Consignado", to row 1, column 0. After the loop i is 15, which puts the patient list in row
    // 15 / 5 + 1 = 4. The + 1 keeps it below the flags even when their last row is not full.
    int i = 0;
    for (const Flag &f : {Flag{"Controlado", "CONTROLADO"}, Flag{"Padrão", "PADRAO"}, Flag{"CCIH", "CCIH"},
                          Flag{"Genérico", "GENERICO"}, Flag{"Antibiótico", "ANTIBIOTICO"}, Flag{"Consignado", "CONSIGNADO"},
                          Flag{"Fracionado", "FRACIONADO"}, Flag{"Multidose", "MULTIDOSE"},
                          Flag{"Uso Reservado", "USORESERVADO"}, Flag{"Imobilizado", "IMOBILIZADO"},
                          Flag{"Alta Vigilância", "ALTAVIGILANCIA"}, Flag{"Antineoplásicos", "ANTINEOPLASICOS"},
                          Flag{"Pode Solicitar", "PODESOLICITAR"}, Flag{"Emergência", "EMERGENCIA"},
                          Flag{"Cal.", "CALCULADO"}}) {
        auto *c = marca(flags, QString::fromUtf8(f.titulo));
        m_binder->bind(c, QString::fromLatin1(f.campo));
        // Kept because atualiza enables or disables this flag according to PODEPACIENTE.
        if (QByteArray(f.campo) == "EMERGENCIA")
            m_emergencia = c;
        fl->addWidget(c, i / 5, i % 5);
        ++i;
    }
    auto *paciente = new QComboBox(flags);
    paciente->setObjectName(QStringLiteral("DBPaciente"));
    paciente->addItems({QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("P")});
    m_binder->bind(paciente, QStringLiteral("PODEPACIENTE"));
    fl->addWidget(new QLabel(QStringLiteral("Paciente"), flags), i / 5 + 1, 0);
    fl->addWidget(paciente, i / 5 + 1, 1);
    g->addWidget(flags, linha, 2, 1, 3);
    ++linha;

    // The price labels start empty; atualiza fills them from texts that the register has already
    // prepared.
    m_precoCalculado = rotulo(QString());
    m_precoFaturamento = rotulo(QString());
    m_precoFaturamento->setObjectName(QStringLiteral("PrecoFaturamento"));
    // A mouse press on this label is handled in eventFilter, which calls x_matmedpClick.
    m_precoFaturamento->installEventFilter(this);
    m_margem = rotulo(QString());
    g->addWidget(rotulo(QStringLiteral("PV Calc. s/ margem")), linha, 0);
    g->addWidget(m_precoCalculado, linha, 1);
    m_tituloPrecoFaturamento = rotulo(QStringLiteral("Preço de Faturamento"));
    g->addWidget(m_tituloPrecoFaturamento, linha, 2);
    g->addWidget(m_precoFaturamento, linha, 3);
    g->addWidget(m_margem, linha, 4);
    // linha still points at the last used row, so the stretch goes to the first empty one and
    // keeps the form packed at the top.
    g->setRowStretch(linha + 1, 1);
    return pagina;
}

QWidget *TCad_ProdutosWindow::montaOutras(QWidget *pagina)
{
    auto *f = new QFormLayout(pagina);
    auto lista = [this, pagina](const QString &campo, const QStringList &itens) {
        auto *c = new QComboBox(pagina);
        // The entries are suggestions: an editable box also accepts a text that is not in the
        // list.
        c->setEditable(true);
        c->addItems(itens);
        c->setObjectName(campo);
        m_binder->bind(c, campo);
        return c;
    };
    f->addRow(QStringLiteral("Posologia"),
              lista(QStringLiteral("POSOLOGIA"),
                    {QStringLiteral("Diário"), QStringLiteral("Se necessário"), QStringLiteral("A critério Médico"),
                     QStringLiteral("1/1 h"), QStringLiteral("2/2 h"), QStringLiteral("3/3 h"), QStringLiteral("4/4 h"),
                     QStringLiteral("6/6 h"), QStringLiteral("8/8 h"), QStringLiteral("12/12 h"), QStringLiteral("24 h")}));
    f->addRow(QStringLiteral("Via de Administração"),
              lista(QStringLiteral("VADM"), {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                             QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("X")}));
    // Kept in a member because atualiza shows this row for controlled products alone.
    f->addRow(QStringLiteral("Controlado (lista)"),
              m_tipoMC = lista(QStringLiteral("TIPOMC"), {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"),
                                               QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("C1"),
                                               QStringLiteral("C2"), QStringLiteral("C3"), QStringLiteral("C4"),
                                               QStringLiteral("C5"), QStringLiteral("D1"), QStringLiteral("D2"),
                                               QStringLiteral("E")}));
    f->addRow(QStringLiteral("MAV"), lista(QStringLiteral("MAV"), {QStringLiteral("S"), QStringLiteral("N")}));
    f->addRow(QStringLiteral("Órtese/Prótese"), lista(QStringLiteral("ORTESEPROTESE"), {QStringLiteral("S"), QStringLiteral("N")}));
    struct Caixa {
        const char *titulo;
        const char *campo;
    };
    for (const Caixa &c : {Caixa{"Restrição", "TEMPO"}, Caixa{"Fator Diluição", "FATORDILUICAO"}, Caixa{"Home-Page", "HOMEPAGE"}}) {
        auto *e = caixa(pagina, c.campo);
        m_binder->bind(e, QString::fromLatin1(c.campo));
        f->addRow(QString::fromUtf8(c.titulo), e);
    }
    auto *home = new QPushButton(QStringLiteral("Vai p/ a Home-Page"), pagina);
    connect(home, &QPushButton::clicked, this, [this] {
        // With no open product, or with an address made of blanks, the text ends up empty and
        // nothing is opened. fromUserInput completes an address typed without its scheme.
        const QString url = m_logica->Produtos.active() && !m_logica->Produtos.isEmpty()
                                ? m_logica->Produtos.fieldByName("HOMEPAGE").asString().trimmed()
                                : QString();
        if (!url.isEmpty())
            QDesktopServices::openUrl(QUrl::fromUserInput(url));
    });
    f->addRow(QString(), home);
    // The product's photograph: a double click loads a bitmap, the context menu copies, cuts and
    // pastes; a change puts the product into edit and waits for its save or cancel.
    auto *foto = new CaixaFigura(m_logica->Produtos, QStringLiteral("FOTO"), pagina);
    foto->editar = [this] {
        // Without the right to change products the dataset's own guard tells the user so.
        if (m_logica->Acoes.habilitada(AcoesCadastro::Alterar))
            m_logica->Acoes.executa(AcoesCadastro::Alterar);
        else
            m_logica->Produtos.edit();
    };
    f->addRow(QStringLiteral("Fotografia"), foto);
    for (const Caixa &c : {Caixa{"Descrição Completa", "NOMECOMPLETO"}, Caixa{"Mensagem na Tela de Saida", "MENSAGEMSAIDA"},
                           Caixa{"Observações", "OBSERVACAO"}}) {
        auto *e = new QPlainTextEdit(pagina);
        e->setMaximumHeight(70);
        m_binder->bind(e, QString::fromLatin1(c.campo));
        f->addRow(QString::fromUtf8(c.titulo), e);
    }
    m_substancias = new TCad_ProdutosGradeWindow(
        m_logica->ProdutoSub, {QStringLiteral("SUB_CODIX"), QStringLiteral("SUB_DESC"), QStringLiteral("DOSAGEM")}, pagina);
    m_substancias->setObjectName(QStringLiteral("GridSubstancias"));
    m_substancias->setButtonColumns({QStringLiteral("SUB_CODIX")});
    // A lookup closed without a choice returns no key, and the register is then not called.
    // SubstanciaInicial goes along as the current value, in the same place where buscaNome passes
    // the product's number.
    m_substancias->setEscolha({}, [this](const QString &) {
        if (auto s = LookupProvider::current().choose(
                this, {QStringLiteral("SUBSTANCIAS"), {}, {}, m_logica->SubstanciaInicial(), QStringLiteral("SUB_CODIX")}))
            m_logica->SubstanciaEscolhida(*s);
    });
    f->addRow(QStringLiteral("Substâncias"), m_substancias);
    m_botaoKit = new QPushButton(QStringLiteral("Gerar Kit através do Produto"), pagina);
    m_botaoKit->setObjectName(QStringLiteral("BotaoKit"));
    connect(m_botaoKit, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BotaoKitClick(); }); });
    f->addRow(QString(), m_botaoKit);
    return pagina;
}

// The stock balances take three quarters of the width once the calculation grid is visible. That
// grid starts hidden, as its box starts unticked. This method also adds its recalculation button
// to m_recalculos, so it must run before the handler that walks through the list can be of use.
QWidget *TCad_ProdutosWindow::montaSaldos(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *topo = new QHBoxLayout;
    m_tituloSaldos = new QLabel(pagina);
    topo->addWidget(m_tituloSaldos, 1);
    auto *recalculo = new QPushButton(QStringLiteral("Recalculo de Estoque"), pagina);
    recalculo->setObjectName(QStringLiteral("BotaoRecalculoSaldos"));
    connect(recalculo, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->RecalculoDeEstoqueClick(); }); });
    topo->addWidget(recalculo);
    m_recalculos << recalculo;
    v->addLayout(topo);

    auto *h = new QHBoxLayout;
    m_prodStok = new DBGrid(pagina);
    m_prodStok->setObjectName(QStringLiteral("DBGridProdStok"));
    m_prodStok->setDataset(&m_logica->ProdStok);
    m_prodStok->setColumns({QStringLiteral("STOK"), QStringLiteral("A_NOME"), QStringLiteral("ATIVO"),
                            QStringLiteral("LOTEVALIDADE"), QStringLiteral("RESUPRIMENTO"), QStringLiteral("PSALDOANT"),
                            QStringLiteral("SALDOANTERIOR"), QStringLiteral("XENTRADA"), QStringLiteral("XSAIDAS"),
                            QStringLiteral("XDEVOLUCAO"), QStringLiteral("XSALDO"), QStringLiteral("PRECOULTCOMPRA"),
                            QStringLiteral("QUANTOCOMPRAR"), QStringLiteral("LOCALIZACAO"), QStringLiteral("MOVIMENTO"),
                            QStringLiteral("XYZ"), QStringLiteral("LOCALREAL"), QStringLiteral("QTDSOLMAX"),
                            QStringLiteral("DATAULTCOMPRA"), QStringLiteral("MAXSALDO"), QStringLiteral("CLASSEABC"),
                            QStringLiteral("CLASSEABCTIT"), QStringLiteral("CASADECIMAL")});
    PintaGradeZebrada(*m_prodStok);
    // The two functions convert between the entry and the field's value. Trimming lets a padded
    // value such as "S " still match the entry "S".
    m_prodStok->setPickList(QStringLiteral("ATIVO"), {{QStringLiteral("S"), QStringLiteral("N")},
                                                      [](const QString &item) { return QVariant(item); },
                                                      [](const QVariant &valor) { return valor.toString().trimmed(); }});
    // The lot-control flag is one letter; no value of it is named anywhere, so there is no list.
    m_prodStok->setItemDelegateForColumn(m_prodStok->datasetModel()->columnOf(QStringLiteral("LOTEVALIDADE")),
                                         new LetraMaiuscula(m_prodStok));
    // Tells the register which column the cursor is in, or an empty name when the column has no
    // field. It is connected after setDataset because a view that gets another model also gets
    // another selection model, and the connection would stay with the old one.
    connect(m_prodStok->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        Field *f = m_prodStok->datasetModel() ? m_prodStok->datasetModel()->fieldAt(i.column()) : nullptr;
        m_logica->ColunaProdStok = f ? f->fieldName() : QString();
    });
    h->addWidget(m_prodStok, 3);
    m_memoria = new DBGrid(pagina);
    m_memoria->setObjectName(QStringLiteral("DBGridMemoria"));
    m_memoria->setDataset(&m_logica->PosicaoEstoque);
    m_memoria->setColumns({QStringLiteral("DATA"), QStringLiteral("SALDO")});
    m_memoria->setVisible(false);
    h->addWidget(m_memoria, 1);
    v->addLayout(h, 1);
    m_exibirMemoria = new QCheckBox(QStringLiteral("Exibir memoria de calculo"), pagina);
    // The register is told before the grid becomes visible, so the grid does not appear ahead of
    // its data. The visibility follows the box whether or not that call succeeds.
    connect(m_exibirMemoria, &QCheckBox::toggled, this, [this](bool on) {
        ::protege([this, on] { m_logica->ExibirMemoria(on); });
        m_memoria->setVisible(on);
    });
    v->addWidget(m_exibirMemoria);
    return pagina;
}

// The grid is just for viewing. Its orders are asked for when paginaMudou reports page 5.
QWidget *TCad_ProdutosWindow::montaPendentes(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(new QLabel(QStringLiteral("Pedidos Pendentes"), pagina));
    m_pendentes = new DBGrid(pagina);
    m_pendentes->setObjectName(QStringLiteral("GridPedidosPendentes"));
    m_pendentes->setDataset(&m_logica->PedidosPendentes);
    m_pendentes->setColumns({QStringLiteral("NUMERO"), QStringLiteral("COTACAO"), QStringLiteral("ENTRADA"),
                             QStringLiteral("CLIFOR"), QStringLiteral("NOME"), QStringLiteral("DATACOTACAO"),
                             QStringLiteral("DATA"), QStringLiteral("ENTREGA"), QStringLiteral("QUANTIDADE")});
    m_pendentes->setReadOnly(true);
    PintaGradeZebrada(*m_pendentes);
    v->addWidget(m_pendentes, 1);
    return pagina;
}

// The product's lists are read only while the page that shows them is shown.
void TCad_ProdutosWindow::paginaMudou(int pagina)
{
    ::protege([this, pagina] {
        // Every call gets true for its own page and false for the others, so one pass both closes
        // the old page and opens the new one. Going from page 1 to page 5 gives
        // SubstanciasVisivel(false) and then PedidosPendentesVisivel(true).
        m_logica->SubstanciasVisivel(pagina == 1);
        m_logica->PedidosPendentesVisivel(pagina == 5);
        // The balances are asked for on entering their page; leaving it makes no call.
        if (pagina == 7)
            m_logica->BitBtn1Click();
    });
    // These calls stand outside the guarded block above, so a failure there does not keep the
    // sub-pages from learning the new state. They also get false when they were already hidden, so
    // hiding twice must do no harm.
    m_guia->mostra(pagina == 2);
    m_listagens->mostra(pagina == 4);
    m_lotes->mostra(pagina == 6);
    m_movimento->mostra(pagina == 3);
    ::protege([this, pagina] { m_logica->LogVisivel(pagina == 8); });
}

// Each entry shows the name and carries the code as its data. Clearing a box drops its selection,
// so the binder is refreshed afterwards to put the product's values back. The sub-group box is
// missing here because its contents depend on the product's group; mostraListas fills it.
void TCad_ProdutosWindow::preencheListas()
{
    using L = TCad_Produtos::Lista;
    // The packaging and the usual entry factor are chosen from the same list of measures, which is
    // read once for each box.
    for (const auto &[combo, lista] : {std::pair{m_classe, L::Classes}, std::pair{m_grupo, L::Grupos},
                                       std::pair{m_embalagem, L::Medidas}, std::pair{m_fatorEntrada, L::Medidas},
                                       std::pair{m_substancia, L::Substancias}}) {
        combo->clear();
        for (const auto &[codigo, nome] : m_logica->LeLista(lista))
            combo->addItem(nome, codigo);
    }
    m_binder->refresh();
    mostraListas();
}

// Brings the boxes that choose from lists in line with the current product. atualiza calls it at
// each change, so the sub-groups are read again only when the group differs from the one listed.
void TCad_ProdutosWindow::mostraListas()
{
    const bool tem = m_logica->Produtos.active() && !m_logica->Produtos.isEmpty();
    // The sub-groups listed are those of the product's group.
    const int grupo = tem ? m_logica->Produtos.fieldByName("GRUPO").asInteger() : -1;
    // Moving between two products of group 3 reads nothing; moving on to group 4 refills the box.
    // Without a product the group counts as -1, which is remembered like any other.
    if (grupo != m_grupoListado) {
        m_grupoListado = grupo;
        m_subgrupo->clear();
        for (const auto &[codigo, nome] : m_logica->SubGrupos(grupo))
            m_subgrupo->addItem(nome, codigo);
        // The refill dropped the selected sub-group, so the bound values are shown again.
        m_binder->refresh();
    }
    for (QComboBox *combo : {m_classe, m_grupo, m_embalagem, m_fatorEntrada, m_subgrupo, m_substancia})
        combo->setEnabled(m_logica->Produtos.isEditing());
}

// Only "N" counts as inactive: an empty value, or no product at all, shows "Sim".
void TCad_ProdutosWindow::mostraAtivo()
{
    const bool tem = m_logica->Produtos.active() && !m_logica->Produtos.isEmpty();
    const QString v = tem ? m_logica->Produtos.fieldByName("ATIVO").asString() : QString();
    // In a group of radio buttons the checked one cannot be unchecked directly; the mark moves
    // when the other is checked. Of these two calls, the one that passes true does the work, and
    // both are needed to cover both values.
    m_ativoSim->setChecked(v != u"N");
    m_ativoNao->setChecked(v == u"N");
    m_ativoSim->setEnabled(m_logica->Produtos.isEditing());
    m_ativoNao->setEnabled(m_logica->Produtos.isEditing());
}

// Writes the register's whole state to the widgets. It touches several pages and the print box, so
// it may run only after the constructor has built them. It reads the state afresh each time, so
// callers need not say what changed.
void TCad_ProdutosWindow::atualiza()
{
    // Filling the widgets can set off the very signals that lead here. The flag makes such a
    // nested call return at once instead of starting over.
    if (m_mostrando)
        return;
    m_mostrando = true;
    TCad_Produtos &t = *m_logica;
    m_nome->setMaxLength(t.TamanhoNome);
    m_codPublico->setText(t.CaptionCodPublico);
    m_botoesPublico->setVisible(t.MostraBotoesPublico);
    // A box in use is left alone: its typing has already gone to the register, and setText would
    // move the cursor to the end in the middle of a word. The same holds for the Simpro box below.
    if (!m_nomeFaturamento->hasFocus())
        m_nomeFaturamento->setText(t.NomeFaturamento);
    if (!m_simpro->hasFocus())
        m_simpro->setText(t.Simpro);
    m_nomeFaturamento->setReadOnly(!t.Produtos.isEditing());
    m_simpro->setReadOnly(!t.Produtos.isEditing());
    m_simpro->setVisible(!t.FormularioReduzido);
    // Hiding a tab keeps its index, so the fixed page numbers used elsewhere stay valid in the
    // reduced form.
    m_paginas->setTabVisible(1, !t.FormularioReduzido);
    m_paginas->setTabVisible(2, !t.FormularioReduzido);
    m_guia->atualiza();
    m_botaoKit->setEnabled(t.PodeGerarKit());
    m_precoCalculado->setText(t.PrecoCalculado);
    m_precoFaturamento->setVisible(t.MostraPrecoFaturamento);
    m_tituloPrecoFaturamento->setVisible(t.MostraPrecoFaturamento);
    m_margem->setVisible(t.MostraPrecoFaturamento);
    m_precoFaturamento->setText(t.PrecoFaturamentoTexto);
    m_precoFaturamento->setStyleSheet(t.PrecoFaturamentoValido ? QStringLiteral("color: rgb(0, 159, 159);")
                                                               : QStringLiteral("color: red;"));
    // QString::number writes a point whatever the locale, and it is replaced by a comma: a margin
    // of 12.5 is shown as "12,50 %".
    m_margem->setText(QString::number(t.margemlucro, 'f', 2).replace(u'.', u',') + QStringLiteral(" %"));
    const bool tem = t.Produtos.active() && !t.Produtos.isEmpty();
    // The heading joins the product's name and number, and is emptied when there is no product, so
    // the last one's name does not linger.
    m_tituloSaldos->setText(tem ? t.Produtos.fieldByName("A_NOME").asString() + QStringLiteral(" - ")
                                      + t.Produtos.fieldByName("NUMERO").asString()
                                : QString());
    if (auto *m = m_prodStok->datasetModel()) {
        // The columns are found by field name and not by position, so reordering the list in
        // montaSaldos does not hide the wrong one. A column without a field is left as it is.
        for (int c = 0; c < m->columnCount(); ++c) {
            Field *f = m->fieldAt(c);
            if (!f)
                continue;
            const QString n = f->fieldName();
            if (n == u"XYZ")
                m_prodStok->setColumnHidden(c, !t.MostraCriticidade);
            else if (n == u"QUANTOCOMPRAR")
                m_prodStok->setColumnHidden(c, !t.MostraComprar);
            else if (n == u"LOCALIZACAO")
                m_prodStok->setColumnHidden(c, !t.MostraLocal);
        }
    }
    m_substancia->setVisible(!t.FormularioReduzido);
    m_limpaSubstancia->setVisible(!t.FormularioReduzido);
    m_limpaSubstancia->setEnabled(t.Produtos.isEditing());
    // Issued to patients at all: only then to the emergency ward and by a route.
    const QString paciente = tem ? t.Produtos.fieldByName("PODEPACIENTE").asString() : QString();
    // "N" alone disables the flag: "S", "P" and an empty value leave it enabled, and so does
    // having no product.
    m_emergencia->setEnabled(paciente != u"N");
    // The class of a controlled drug, caption and list together, only for a controlled product.
    const bool controlado = tem && t.Produtos.fieldByName("CONTROLADO").asString() == u"S";
    // The form layout can hide a row together with its caption. If the page ever had another kind
    // of layout, the list alone would be hidden.
    if (auto *form = qobject_cast<QFormLayout *>(m_tipoMC->parentWidget()->layout()))
        form->setRowVisible(m_tipoMC, controlado);
    else
        m_tipoMC->setVisible(controlado);
    m_captionDe->setText(t.CaptionDe);
    m_captionAte->setText(t.CaptionAte);
    m_estoqueGeral->setVisible(t.MostraEstoqueGeral());
    m_corrigirSaldo->setVisible(t.MostraCorrigirSaldo());
    // These two come last but before the flag is released, because the refresh of the binder
    // inside mostraListas may signal changes again.
    mostraListas();
    mostraAtivo();
    m_mostrando = false;
}

// The three buttons differ only in name, text and the register method they call, so that method is
// kept in the table as a pointer to member. Each method receives this window as its argument.
QLayout *TCad_ProdutosWindow::montaBotoesTitulo()
{
    auto *h = new QHBoxLayout;
    h->addStretch(1);
    struct Botao {
        const char *nome;
        const char *texto;
        void (TCad_Produtos::*acao)(QWidget *);
    };
    for (const Botao &b : {Botao{"SpeedButton6", "Mostrar Grafico de Consumo", &TCad_Produtos::SpeedButton6Click},
                           Botao{"SpeedButton7", "Acompanhamento de Saldo", &TCad_Produtos::SpeedButton7Click},
                           Botao{"SpeedButton8", "Ultimas Compras", &TCad_Produtos::SpeedButton8Click}}) {
        auto *botao = new QToolButton(this);
        botao->setObjectName(QString::fromLatin1(b.nome));
        // Read as Latin-1, which is enough for these unaccented texts. An accented one would need
        // fromUtf8, as the tab titles have.
        botao->setText(QString::fromLatin1(b.texto));
        // The pointer is copied into the handler because b refers to a list that is gone once the
        // loop ends.
        connect(botao, &QToolButton::clicked, this, [this, acao = b.acao] { ::protege([this, acao] { (m_logica->*acao)(this); }); });
        h->addWidget(botao);
    }
    return h;
}

// Builds the print box. The labels and the two option boxes kept in members are those that
// atualiza changes later; the other widgets are reached through their handlers alone.
QWidget *TCad_ProdutosWindow::montaImpressao()
{
    auto *grupo = new QGroupBox(QStringLiteral("Impressão"), this);
    grupo->setObjectName(QStringLiteral("GrupoImpressao"));
    auto *h = new QHBoxLayout(grupo);
    m_captionDe = new QLabel(QStringLiteral("De"), grupo);
    m_captionDe->setObjectName(QStringLiteral("CaptionDe"));
    // The label is also clickable: eventFilter treats a press on it like one on the billing price.
    m_captionDe->installEventFilter(this);
    m_captionAte = new QLabel(QStringLiteral("Ate"), grupo);
    // The register gives the starting dates here, once. After that the handlers below carry each
    // change from the box to the register.
    auto *de = new QDateEdit(m_logica->ImpDe, grupo);
    auto *ate = new QDateEdit(m_logica->ImpAte, grupo);
    for (QDateEdit *d : {de, ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    connect(de, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->ImpDe = d; });
    connect(ate, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->ImpAte = d; });
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), grupo);
    imprimir->setObjectName(QStringLiteral("ActImprimir"));
    connect(imprimir, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->ActImprimirExecute(this); }); });
    // alvo names the register's flag that the box sets. Within this method the name hides the
    // caixa function above, which makes text boxes. The flag is written when the box is toggled,
    // so nothing is written while the form is being built.
    auto caixa = [this, grupo](const QString &texto, bool TCad_Produtos::*alvo) {
        auto *c = new QCheckBox(texto, grupo);
        connect(c, &QCheckBox::toggled, this, [this, alvo](bool on) { m_logica->*alvo = on; });
        return c;
    };
    auto *direto = caixa(QString(), &TCad_Produtos::ImprimeRazaoDireto);
    direto->setToolTip(QStringLiteral("Imprimir direto na impressora"));
    auto *cardex = new QPushButton(QStringLiteral("Ficha de Movimentação CMU"), grupo);
    cardex->setObjectName(QStringLiteral("SpeedButton2"));
    connect(cardex, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->SpeedButton2Click(this); }); });
    m_estoqueGeral = caixa(QStringLiteral("Estoque Geral"), &TCad_Produtos::EstoqueGeral);
    m_corrigirSaldo = caixa(QStringLiteral("Corrigir saldo negativo"), &TCad_Produtos::CorrigirSaldoNegativo);
    auto *cardexDireto = caixa(QString(), &TCad_Produtos::ImprimeCardexDireto);
    cardexDireto->setToolTip(QStringLiteral("Imprimir direto na impressora"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_captionDe, de, m_captionAte, ate, imprimir, direto, cardex,
                                                       m_estoqueGeral, m_corrigirSaldo, cardexDireto})
        h->addWidget(w);
    h->addStretch(1);
    return grupo;
}

// TipoConsultaNome decides which lookup is opened, and the current product's number goes along as
// the current value. Closing it without a choice leaves the product that was open.
void TCad_ProdutosWindow::buscaNome()
{
    ::protege([this] {
        if (auto chave = LookupProvider::current().choose(
                this, {m_logica->TipoConsultaNome(), {}, {}, m_logica->NumeroAtual(), QStringLiteral("NUMERO")}))
            m_logica->AbreProduto(chave->toLongLong());
    });
}

// Writes the chosen key into the product, so it does nothing outside an edit. The "..." button
// calls it directly and then has no effect, while F1 in the box starts the edit first, in
// eventFilter.
void TCad_ProdutosWindow::buscaCusto()
{
    ::protege([this] {
        Dataset &p = m_logica->Produtos;
        if (!p.isEditing())
            return;
        const QString atual = p.fieldByName("CONTAS").asString();
        if (auto chave = LookupProvider::current().choose(this, {QStringLiteral("CUSTOS"), {}, {}, atual, QStringLiteral("CUSTOS")}))
            p.fieldByName("CONTAS").setValue(*chave);
    });
}

// Links the product to a record of the head office's list. Without MostraListaSede, or without a
// choice, nothing is changed.
void TCad_ProdutosWindow::vinculaSede()
{
    ::protege([this] {
        if (!m_logica->MostraListaSede)
            return;
        // The same request serves choose and describe, so the name is looked up in the list that
        // the key came from.
        const LookupRequest pedido{QStringLiteral("ProdutoPadrao"), {}, {}, {}, {}};
        auto chave = LookupProvider::current().choose(this, pedido);
        if (!chave)
            return;
        QString nome;
        // NOME_SEDE is preferred and A_NOME stands in when the row has no such column; a NOME_SEDE
        // that is present but empty is still used. If no row is found, the register receives an
        // empty name.
        if (auto linha = LookupProvider::current().describe(pedido, *chave))
            nome = linha->value(QStringLiteral("NOME_SEDE"), linha->value(QStringLiteral("A_NOME"))).toString();
        m_logica->VinculaProdutoSede(chave->toString(), nome);
    });
}

// Handles the events that are watched on single boxes. Focus losses are passed on at the end,
// because the box must see them too. The Simpro check is skipped when a popup menu or another
// window takes the focus, as the user has not finished with the box. When the code is refused, the
// focus is given back through a zero timer, once the current focus change is over.
bool TCad_ProdutosWindow::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_captionDe || watched == m_precoFaturamento) && event->type() == QEvent::MouseButtonPress) {
        ::protege([this] { m_logica->x_matmedpClick(this); });
        // Returning false lets the label receive the press as well.
        return false;
    }
    if (watched == m_nome && event->type() == QEvent::FocusOut) {
        ::protege([this] {
            // The typed name has to reach the dataset first; otherwise w_NomeExit would check the
            // old one.
            m_binder->updateRecord();
            m_logica->w_NomeExit();
        });
        // The checks may have changed the name or other values, so the window is brought up to
        // date even if they failed.
        atualiza();
    } else if (watched == m_simpro && event->type() == QEvent::FocusOut && !m_simpro->isReadOnly()
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason
               && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
        // A code that is no number is refused on leaving, as every number box's, and the box
        // keeps it to be corrected.
        if (!::protege([this] { m_logica->SimproExit(); }))
            QTimer::singleShot(0, m_simpro, [this] { m_simpro->setFocus(); });
    } else if (watched == m_nomeFaturamento && event->type() == QEvent::MouseButtonDblClick) {
        ::protege([this] { m_logica->NomeFaturamentoDblClick(); });
        // Consumed, so the text box does not also select the word under the mouse.
        return true;
    } else if (watched == m_custos && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        ::protege([this] {
            // buscaCusto returns at once outside an edit, so the product is put into edit first.
            // If that is refused, the search simply does not open.
            if (!m_logica->Produtos.isEditing())
                m_logica->Acoes.executa(AcoesCadastro::Alterar);
        });
        buscaCusto();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Qt also sends this event when a minimised window is restored, so FormActivate must bear being
// run more than once.
void TCad_ProdutosWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ::protege([this] { m_logica->FormActivate(); });
}

// F7 to F10 open pages 0 to 3, and setCurrentIndex then leads to paginaMudou. During an edit the
// keys are not taken here and go to the base class, so the page does not change under unsaved
// work. A key that the focused box has already used does not arrive here.
void TCad_ProdutosWindow::keyPressEvent(QKeyEvent *event)
{
    if (!m_logica->Produtos.isEditing()) {
        const int pagina = event->key() == Qt::Key_F7    ? 0
                           : event->key() == Qt::Key_F8  ? 1
                           : event->key() == Qt::Key_F9  ? 2
                           : event->key() == Qt::Key_F10 ? 3
                                                         : -1;
        if (pagina >= 0) {
            m_paginas->setCurrentIndex(pagina);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
