/*
 * Builds the partner window and keeps it in step with a logic object that holds the datasets and
 * actions. Clicks, keys and focus changes call the logic's methods; the logic and its datasets
 * answer with signals, most of which end in atualiza, which redraws combos, buttons, colours and
 * logo from the current state. Pages are known by the number in their "pagina" property, not by
 * tab position. The constructor creates the logic first, then binder, pages, toolbar and
 * connections, and runs FormCreate only after that. Filling the combos waits until the window is
 * shown.
 */
#include "registers/TCadastro_CliForWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/Parametros.h"
#include "core/ServicosExternos.h"
#include "core/TSGBD.h"
#include "registers/TCadastro_CliFor.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/FieldBinder.h"
#include "ui/DBGrid.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QPixmap>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Background of the bound box that has the focus; destacaFoco gives the other bound boxes CorFora.
const QColor CorFoco(213, 255, 250);

// The postal service's own search page, for the codes the look-up does not know.
QString EnderecoBuscaCep()
{
    return QStringLiteral("https://buscacepinter.correios.com.br/app/endereco/index.php");
}
const QColor CorFora(226, 226, 197);

// A width of 0 means no limit, so the layout decides. The object name matters beyond lookups:
// destacaFoco leaves two boxes out by name.
QLineEdit *caixa(QWidget *pai, const char *nome, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (largura > 0)
        e->setMaximumWidth(largura);
    return e;
}

// The group and bank combos are created with no items and filled later by preencheListas.
QComboBox *lista(QWidget *pai, const char *nome, const QStringList &itens)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

} // namespace

// Builds everything in an order that matters: the logic before the binder, which needs its
// dataset, and the pages before the signals that select them.
TCadastro_CliForWindow::TCadastro_CliForWindow(QWidget *parent) : QWidget(parent)
{
    // Checked before any child exists. The exception leaves the constructor, so a refused user
    // never gets a window and the destructor, which relies on m_logica, does not run.
    if (!PermiteAbrirTela(QString::fromLatin1(TCadastro_CliFor::ProgramaDoMenu)))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCadastro_CliFor"));
    setWindowTitle(QStringLiteral("Cadastro de Clientes/Fornecedores"));
    m_logica = new TCadastro_CliFor(this);
    m_binder = new FieldBinder(m_logica->Fornec, this);
    m_binder->setAutoEdit(false);

    auto *layout = new QVBoxLayout(this);
    m_cabecalho = new QWidget(this);
    m_cabecalho->setObjectName(QStringLiteral("PanelCabecalho"));
    m_cabecalho->setAutoFillBackground(true);
    auto *cab = new QHBoxLayout(m_cabecalho);
    auto *codigo = caixa(m_cabecalho, "w_Codigo", 90);
    // Both header boxes only repeat fields of the record, so the partner stays visible on every
    // page; editing is done on the pages.
    codigo->setReadOnly(true);
    m_binder->bind(codigo, QStringLiteral("FORNECEDOR"));
    auto *nomeCopia = caixa(m_cabecalho, "w_NomeCabecalho");
    nomeCopia->setReadOnly(true);
    m_binder->bind(nomeCopia, QStringLiteral("NOME"));
    cab->addWidget(new QLabel(QStringLiteral("Codigo"), m_cabecalho));
    cab->addWidget(codigo);
    cab->addWidget(nomeCopia, 1);
    layout->addWidget(m_cabecalho);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    using P = TCadastro_CliFor::Pagina;
    montaGeral(adicionaPagina(P::PaginaGeral, QStringLiteral("Geral-F7")));
    montaComplementares(adicionaPagina(P::PaginaComplementares, QStringLiteral("Dados Complementares-F8")));
    montaLancamentos(adicionaPagina(P::PaginaLancamentos, QStringLiteral("Lançamentos-F10")));
    montaEntradas(adicionaPagina(P::PaginaEntradasNF, QStringLiteral("Entradas de NF")));
    montaReceber(adicionaPagina(P::PaginaAReceber, QStringLiteral("a Receber")));
    montaListas();
    // The document page exists only if this callback is already set when the window is built,
    // since this is the one place that decides on the page. Without it m_arquivoDigital gets no
    // page and the button is not created.
    if (mostraDocumentos) {
        m_arquivoDigital = adicionaPagina(P::PaginaArquivoDigital, QStringLiteral("Arquivo Digital"));
        m_arquivoDigital->setObjectName(QStringLiteral("tsArquivoDigital"));
        connect(m_logica, &TCadastro_CliFor::mostraDocumentos, this,
                [this](const QString &chave) { mostraDocumentos(m_arquivoDigital, chave); });
        // Unlike the callback that shows documents, the one that closes them is optional, so it is
        // tested on each signal.
        connect(m_logica, &TCadastro_CliFor::fechaDocumentos, this, [this] {
            if (fechaDocumentos)
                fechaDocumentos(m_arquivoDigital);
        });
        auto *tem = new QPushButton(QStringLiteral("Tem Imagem Vinculada"), m_cabecalho);
        tem->setObjectName(QStringLiteral("BotaoImagem"));
        connect(tem, &QPushButton::clicked, this,
                [this] { m_paginas->setCurrentIndex(indiceDaPagina(TCadastro_CliFor::PaginaArquivoDigital)); });
        cab->addWidget(tem);
        // Assigned only in this branch, which is why atualiza tests the pointer before using it.
        m_temImagem = tem;
    }
    layout->addWidget(m_paginas, 1);

    m_barra = new BarraCadastro(m_logica->Acoes, this);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_barra, 1);
    m_barra->poeBotoesDoTopo(rodape, this);
    // Makes a toolbar button and lists it in m_botoesNavegando, so atualiza disables it during an
    // edit. The handler is copied into the connection, because this local lambda is gone once the
    // constructor ends.
    auto botao = [this, rodape](const QString &texto, const char *nome, auto handler) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [handler] { ::protege(handler); });
        rodape->addWidget(b);
        m_botoesNavegando << b;
        return b;
    };
    botao(QStringLiteral("CNPJ"), "spLocalizaCNPJ", [this] { m_logica->spLocalizaCNPJClick(); })
        ->setToolTip(QStringLiteral("Busca pelo CNPJ, informar só o numero sem ponto ou barra."));
    botao(QStringLiteral("CPF"), "SpeedButton9", [this] { m_logica->SpeedButton9Click(); });
    botao(QStringLiteral("email"), "SpeedButton4", [this] { m_logica->SpeedButton4Click(); })
        ->setToolTip(QStringLiteral("Busca pelo email"));
    layout->addLayout(rodape);

    auto *saidas = new QHBoxLayout;
    // Same as botao but for the lower row. Prints, export and e-mail are therefore also disabled
    // while the partner is being edited.
    auto saida = [this, saidas](const QString &texto, const char *nome, auto handler) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [handler] { ::protege(handler); });
        saidas->addWidget(b);
        m_botoesNavegando << b;
        return b;
    };
    saida(QStringLiteral("Imprimir Capa para Boleto"), "ImprimirCapaBoleto",
          [this] { previa([this] { return m_logica->ImprimirCapaBoletoClick(); }); });
    auto *ficha = new QCheckBox(QStringLiteral("Ficha de Cadastro do Cliente/Fornecedor"), this);
    ficha->setObjectName(QStringLiteral("cbFichaCadastro"));
    connect(ficha, &QCheckBox::toggled, this, [this](bool v) { m_logica->FichaCadastro = v; });
    saidas->addWidget(ficha);
    saidas->addStretch(1);
    saida(QStringLiteral("Exportar Sacados para Arquivo TXT"), "BitBtn1", [this] { m_logica->BitBtn1Click(); });
    saida(QStringLiteral("Enviar e-mail"), "mandaemail", [this] { m_logica->mandaemailClick(); });
    layout->addLayout(saidas);
    m_barra->instalaAtalhos(this);

    // The toolbar's actions know nothing of the window, so the search by name is handed to them as
    // a callback.
    m_logica->Acoes.buscaNome = [this] { buscaNome(); };
    connect(m_logica, &TCadastro_CliFor::mudou, this, &TCadastro_CliForWindow::atualiza);
    connect(&m_logica->Acoes, &AcoesCadastro::mudou, this, &TCadastro_CliForWindow::atualiza);
    // The logic speaks in page numbers. A page this window does not have gives index -1 and the
    // request is ignored.
    connect(m_logica, &TCadastro_CliFor::selecionaPagina, this, [this](int pagina) {
        const int i = indiceDaPagina(pagina);
        if (i >= 0)
            m_paginas->setCurrentIndex(i);
    });
    // Connected after the pages are built, so the tab changes caused by inserting them do not
    // reach the logic. Qt reports -1 when no tab is left, and that is passed on as page -1. The
    // logic hears of the page first, and only then is it asked which actions the toolbar should
    // carry.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) {
        const int pagina = i < 0 ? -1 : m_paginas->widget(i)->property("pagina").toInt();
        ::protege([this, pagina] { m_logica->PageControl1Change(pagina); });
        // On "Contatos-F9" the toolbar works on the contacts.
        m_barra->setAcoes(m_logica->AcoesDaPagina());
        atualiza();
    });
    connect(&m_logica->AcoesContatos, &AcoesCadastro::mudou, this, &TCadastro_CliForWindow::atualiza);
    // Handles three names: "Contatos", "CGC" and "NOME"; others are ignored. For the two boxes the
    // general page is brought forward first, so that the box is visible when it receives the
    // focus.
    connect(m_logica, &TCadastro_CliFor::focaCampo, this, [this](const QString &campo) {
        if (campo == u"Contatos" && m_gradeContatos) {
            m_gradeContatos->setFocus();
            return;
        }
        QWidget *w = campo == u"CGC" ? m_cnpj : campo == u"NOME" ? m_nome : nullptr;
        if (w) {
            m_paginas->setCurrentIndex(indiceDaPagina(TCadastro_CliFor::PaginaGeral));
            w->setFocus();
        }
    });
    // Three signals are needed: the state change covers entering and leaving an edit, the other
    // two cover changes in the data shown.
    connect(&m_logica->Fornec, &Dataset::stateChanged, this, &TCadastro_CliForWindow::atualiza);
    connect(&m_logica->Fornec, &Dataset::rowChanged, this, &TCadastro_CliForWindow::atualiza);
    connect(&m_logica->Fornec, &Dataset::reset, this, &TCadastro_CliForWindow::atualiza);
    // This signal covers the whole application, so it also fires for focus changes in other
    // windows.
    connect(qApp, &QApplication::focusChanged, this, [this] { destacaFoco(); });

    ::protege([this] {
        // Runs last so that signals sent during it already find their receivers. The caption is
        // read afterwards to pick up the value as FormCreate leaves it.
        m_logica->FormCreate();
        m_rotuloFantasia->setText(m_logica->CaptionFantasia);
        m_binder->verify();
    });
    atualiza();
}

// The connections are cut by hand because Qt would drop them only in the base class destructor,
// when the members used by atualiza no longer exist. A new signal source connected to this window
// needs a line here too.
TCadastro_CliForWindow::~TCadastro_CliForWindow()
{
    // The logic goes after the widgets: it must not repaint them on its way out.
    m_logica->Fornec.disconnect(this);
    m_logica->Acoes.disconnect(this);
    m_logica->AcoesContatos.disconnect(this);
    m_logica->Contatos.disconnect(this);
    m_logica->disconnect(this);
    qApp->disconnect(this);
}

// Fills the general page on a grid of six columns, that is three pairs of label and box per row.
// The variable linha is the current row, and each block moves it on before the next one starts.
QWidget *TCadastro_CliForWindow::montaGeral(QWidget *pagina)
{
    auto *g = new QGridLayout(pagina);
    int linha = 0;
    auto rotulo = [pagina](const QString &t) { return new QLabel(t, pagina); };
    // Places a label and its box as pair number col: pair 2 goes to columns 4 and 5. It captures
    // linha by reference, so it uses the row current at the time of the call. A span of 3 from
    // pair 0 covers columns 1 to 3, up to the third pair.
    auto poe = [&](const QString &titulo, QWidget *w, int col = 0, int span = 1) {
        g->addWidget(rotulo(titulo), linha, col * 2);
        g->addWidget(w, linha, col * 2 + 1, 1, span);
    };

    m_cnpj = caixa(pagina, "w_CNPJ", 160);
    m_binder->bindMascara(m_cnpj, QStringLiteral("CGC"), QStringLiteral("99.999.999/9999-99;_"));
    // The window's eventFilter checks the number when the focus leaves this box and reacts to a
    // double click on it.
    m_cnpj->installEventFilter(this);
    m_rotuloCnpj = rotulo(QStringLiteral("C.N.P.J."));
    m_rotuloCnpj->setObjectName(QStringLiteral("Label11"));
    m_rotuloCnpj->installEventFilter(this);
    // Placed without poe because the label must be kept: it has its own double click, caught in
    // eventFilter.
    g->addWidget(m_rotuloCnpj, linha, 0);
    g->addWidget(m_cnpj, linha, 1);
    m_cpf = caixa(pagina, "w_CPF", 130);
    m_binder->bindMascara(m_cpf, QStringLiteral("CPF"), QStringLiteral("999.999.999-99;_"));
    m_cpf->installEventFilter(this);
    poe(QStringLiteral("C.P.F."), m_cpf, 1);
    auto *tipo = lista(pagina, "w_Tipo", {QStringLiteral("Ambos"), QStringLiteral("Cliente"), QStringLiteral("Fornecedor")});
    m_binder->bind(tipo, QStringLiteral("TIPO"));
    poe(QStringLiteral(" Tipo "), tipo, 2);
    ++linha;
    m_nome = caixa(pagina, "w_Nome");
    m_nome->setMaxLength(56);
    // Forces capitals while typing. setText puts the cursor at the end, so its position is
    // restored: an "a" typed after the M of "MRIA" gives "MaRIA", then "MARIA" with the cursor
    // still at 2. textEdited is not sent for setText, so the handler does not call itself.
    connect(m_nome, &QLineEdit::textEdited, m_nome, [this](const QString &t) {
        if (t != t.toUpper()) {
            const int pos = m_nome->cursorPosition();
            m_nome->setText(t.toUpper());
            m_nome->setCursorPosition(pos);
        }
    });
    m_binder->bind(m_nome, QStringLiteral("NOME"));
    poe(QStringLiteral("Nome"), m_nome, 0, 3);
    auto *pessoa = lista(pagina, "w_Pessoa", {QStringLiteral("F"), QStringLiteral("J")});
    m_binder->bind(pessoa, QStringLiteral("TIPOPESSOA"));
    poe(QStringLiteral(" Pessoa "), pessoa, 2);
    ++linha;
    auto *fantasia = caixa(pagina, "w_Fantasia");
    m_binder->bind(fantasia, QStringLiteral("FANTASIA"));
    m_rotuloFantasia = rotulo(QStringLiteral("Fantasia"));
    g->addWidget(m_rotuloFantasia, linha, 0);
    g->addWidget(fantasia, linha, 1, 1, 3);
    auto *ativo = new QCheckBox(QStringLiteral("Ativo"), pagina);
    ativo->setObjectName(QStringLiteral("w_Ativo"));
    m_binder->bind(ativo, QStringLiteral("ATIVO"));
    g->addWidget(ativo, linha, 5);
    ++linha;

    // One entry per plain text box; position in the table decides position on the page. An entry
    // without a mask is bound with an empty one.
    const struct {
        const char *titulo, *nome, *campo, *mascara = nullptr;
    } caixas[] = {
        {"Insc. Estadual", "w_Estadual", "ESTADUAL"}, {"Insc. Municipal", "w_Municipal", "INSMUNICIPAL"},
        {"Endereço", "w_Endereco", "ENDERECO"},       {"nº", "w_Numero", "NUMERO"},
        {"Complemento", "w_Referc", "REFERC"},        {"Bairro", "w_Bairro", "BAIRRO"},
        {"Cidade", "w_Cidade", "CIDADE"},             {"UF", "w_UF", "UF"},
        {"CEP", "w_CEP", "CEP", "99.999-999;_"},      {"IBGE", "w_IBGE", "IBGE"},
        {"Telefone", "w_Telefone", "TELEFONE", "(99) 9999-9999;_"},
        {"Celular/Fax", "w_Telefone2", "TELEFONE2", "(99) 00000-0000;_"},
        {"Whatsapp - 0800", "w_0800", "NUM0800"},     {"Email", "w_Email", "EMAIL"},
        {"Site", "w_Html", "HTML"},                   {"Contato", "w_Contato", "CONTATOPRINCIPAL"},
        {"Prazo Médio", "w_Prazo", "PRAZO"},
    };
    int col = 0;
    for (const auto &c : caixas) {
        auto *e = caixa(pagina, c.nome);
        m_binder->bindMascara(e, QString::fromLatin1(c.campo), c.mascara ? QString::fromLatin1(c.mascara) : QString());
        poe(QString::fromUtf8(c.titulo), e, col);
        // Three boxes make a row. With 17 entries the loop fills five rows and leaves two boxes in
        // the sixth.
        if (++col == 3) {
            col = 0;
            ++linha;
        }
    }
    // Leaves that partly filled row. If the number of entries became a multiple of three, the loop
    // would already have moved on and this would add an empty row.
    ++linha;
    auto *buscaCep = new QPushButton(QStringLiteral("Buscar CEP nos Correios"), pagina);
    buscaCep->setObjectName(QStringLiteral("SpeedButton1"));
    connect(buscaCep, &QPushButton::clicked, this, [] { ::protege([] { AbreEnderecoNoSistema(EnderecoBuscaCep()); }); });
    g->addWidget(buscaCep, linha, 5);
    ++linha;
    auto *forma = lista(pagina, "w_Forma",
                        {QString(), QStringLiteral("BOLETO BANCARIO"), QStringLiteral("CAIXA"), QStringLiteral("CHEQUE"),
                         QStringLiteral("DEPOSITO"), QStringLiteral("BORDERO"), QStringLiteral("TRANSFERENCIA")});
    m_binder->bind(forma, QStringLiteral("FORMA"));
    poe(QStringLiteral("Forma Pagto"), forma, 0);
    auto *vigencia = new QDateEdit(pagina);
    vigencia->setObjectName(QStringLiteral("w_Vigencia"));
    vigencia->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    vigencia->setSpecialValueText(QStringLiteral(" "));
    m_binder->bind(vigencia, QStringLiteral("VIGENCIA"));
    poe(QStringLiteral("Valido até"), vigencia, 1);
    m_grupo = lista(pagina, "w_GrupoFornec", {});
    // activated is sent only for a choice by the user, so when mostraListas sets the index nothing
    // is written back to the record. The key stored with the item is saved, not its text; the
    // blank first item carries an invalid value, which empties the field.
    connect(m_grupo, &QComboBox::activated, this, [this] {
        ::protege([this] {
            if (m_logica->Fornec.isEditing())
                m_logica->Fornec.fieldByName("GRUPOFORNEC").setValue(m_grupo->currentData());
        });
    });
    ++linha;
    poe(QStringLiteral("Grupo"), m_grupo, 0);
    auto *custos = caixa(pagina, "DBEdit12", 90);
    auto *nomeCustos = new QLabel(pagina);
    nomeCustos->setObjectName(QStringLiteral("w_NomeCustos"));
    m_binder->bindLookup(custos, {QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"), QStringLiteral("CUSTOS"),
                                  {{QStringLiteral("A_NOME"), nomeCustos}}, QStringLiteral("CUSTOS>0")});
    poe(QStringLiteral("Natureza de Operação"), custos, 1);
    g->addWidget(nomeCustos, linha, 4, 1, 2);
    ++linha;
    auto *relatorio = new QCheckBox(QStringLiteral("Requer relatório mensal "), pagina);
    relatorio->setObjectName(QStringLiteral("w_Relatorio"));
    m_binder->bind(relatorio, QStringLiteral("RELATORIO"));
    // Kept because atualiza shows or hides this box according to MostraRelatorio.
    m_relatorio = relatorio;
    g->addWidget(relatorio, linha, 5);
    ++linha;
    auto *obs = new QPlainTextEdit(pagina);
    obs->setObjectName(QStringLiteral("w_Observacao"));
    m_binder->bind(obs, QStringLiteral("OBSERVACAO"));
    g->addWidget(rotulo(QStringLiteral(" DESCRIÇÃO DA PESSOA JURIDICA/FISICA")), linha, 0, 1, 6);
    ++linha;
    g->addWidget(obs, linha, 0, 1, 6);
    // The notes take the spare height; the rows above keep their natural size.
    g->setRowStretch(linha, 1);
    return pagina;
}

// Fills the second page with retained taxes, bank data, accounting accounts and the logo. The
// accounts part is driven by a table, so the three rows share one loop and differ only where the
// loop tests the target.
QWidget *TCadastro_CliForWindow::montaComplementares(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *impostos = new QGroupBox(QStringLiteral("Impostos Retidos "), pagina);
    auto *hi = new QHBoxLayout(impostos);
    // Each text serves as caption, object name suffix and column name at once, so a new entry must
    // be spelled exactly like its column.
    for (const char *c : {"IRRF", "COFINS", "PIS", "CSLL", "ISS"}) {
        auto *b = new QCheckBox(QString::fromLatin1(c), impostos);
        b->setObjectName(QStringLiteral("w_") + QString::fromLatin1(c));
        m_binder->bind(b, QString::fromLatin1(c));
        hi->addWidget(b);
    }
    for (const char *c : {"TAXAIRRF", "TAXAISS"}) {
        auto *e = caixa(impostos, c, 80);
        m_binder->bind(e, QString::fromLatin1(c));
        hi->addWidget(new QLabel(QString::fromLatin1(c) == u"TAXAIRRF" ? QStringLiteral("% IR") : QStringLiteral("% ISS"), impostos));
        hi->addWidget(e);
    }
    v->addWidget(impostos);

    auto *banco = new QGroupBox(QStringLiteral("Dados Bancários"), pagina);
    auto *hb = new QHBoxLayout(banco);
    m_banco = lista(banco, "w_Banco", {});
    // Works like the group combo on the general page: user choices only, and the key is saved.
    connect(m_banco, &QComboBox::activated, this, [this] {
        ::protege([this] {
            if (m_logica->Fornec.isEditing())
                m_logica->Fornec.fieldByName("BANCO").setValue(m_banco->currentData());
        });
    });
    hb->addWidget(new QLabel(QStringLiteral("Banco"), banco));
    hb->addWidget(m_banco, 1);
    for (const auto &[titulo, campo] : {std::pair{"Agência", "AGENCIA"}, std::pair{"Conta", "CONTACORRENTE"},
                                        std::pair{"Chave PIX", "PIX"}}) {
        auto *e = caixa(banco, campo);
        m_binder->bind(e, QString::fromLatin1(campo));
        hb->addWidget(new QLabel(QString::fromUtf8(titulo), banco));
        hb->addWidget(e);
    }
    auto *irConta = new QToolButton(banco);
    irConta->setText(QStringLiteral("Ir para ..."));
    connect(irConta, &QToolButton::clicked, this, [this] {
        ::protege([this] { m_logica->IrParaConta(TCadastro_CliFor::BuscaConta::ContaCorrente); });
    });
    hb->addWidget(irConta);
    // Jumping to the account leaves the record, so the button goes with those disabled during an
    // edit.
    m_botoesNavegando << irConta;
    v->addWidget(banco);

    auto *contabil = new QGroupBox(QStringLiteral(" Dados Contábeis "), pagina);
    auto *gc = new QGridLayout(contabil);
    using Alvo = TCadastro_CliFor::ContaAlvo;
    using Busca = TCadastro_CliFor::BuscaConta;
    m_contaCliente = caixa(contabil, "DBCONTABILCLIENTE", 120);
    m_contaFornecedor = caixa(contabil, "DBCONTABILFORNECEDOR", 120);
    m_contaAdiantamento = caixa(contabil, "DBCONTAADIANTAMENTO", 140);
    // Ties each box to the target that names its column (alvo) and to the search used by "Ir para
    // ..." (busca). The boxes must be created before this table, which copies their pointers.
    const struct {
        const char *titulo;
        QLineEdit *caixa;
        Alvo alvo;
        Busca busca;
    } contas[] = {{"Contábil Cliente", m_contaCliente, Alvo::Cliente, Busca::Cliente},
                  {"Contábil Fornecedor", m_contaFornecedor, Alvo::Fornecedor, Busca::Fornecedor},
                  {"Adiantamento", m_contaAdiantamento, Alvo::Adiantamento, Busca::Adiantamento}};
    int linha = 0;
    for (const auto &c : contas) {
        // The advance account is bound as plain text; the other two take the mask of the chart of
        // accounts from the logic.
        if (c.alvo == Alvo::Adiantamento)
            m_binder->bind(c.caixa, TCadastro_CliFor::ColunaDaConta(c.alvo));
        else
            m_binder->bindMascara(c.caixa, TCadastro_CliFor::ColunaDaConta(c.alvo), m_logica->MascaraContabilQt());
        // Lets eventFilter open the account lookup on F1 or Space in this box.
        c.caixa->installEventFilter(this);
        gc->addWidget(new QLabel(QString::fromUtf8(c.titulo), contabil), linha, 0);
        gc->addWidget(c.caixa, linha, 1);
        auto *preenche = new QToolButton(contabil);
        preenche->setText(QStringLiteral("Preencer Codigo Contábil"));
        // Copied out of the table because the lambdas below run long after contas has gone out of
        // scope; they capture the copy by value.
        const Alvo alvo = c.alvo;
        // The client row opens its menu on a plain click. The other two rows call
        // SpeedButton19Click, and the supplier row has an extra menu on the right button.
        if (alvo == Alvo::Cliente) {
            auto *menu = new QMenu(preenche);
            menu->addAction(QStringLiteral("&Clientes"), this, [this] { ::protege([this] { m_logica->Clientes1Click(); }); });
            preenche->setMenu(menu);
            preenche->setPopupMode(QToolButton::InstantPopup);
        } else {
            connect(preenche, &QToolButton::clicked, this, [this] { ::protege([this] { m_logica->SpeedButton19Click(); }); });
            if (alvo == Alvo::Fornecedor) {
                auto *menu = new QMenu(preenche);
                // The order is part of the contract: Fornecedores1Click receives only the
                // position, 0 for the first text and 7 for the last. Moving an entry changes what
                // it does, and adding one also means changing the loop's limit of 8.
                const char *itens[] = {"&Fornecedores  de Bens", "Fornecedores de Serviços", "&Salários a Pagar",
                                       "&Impostos a Pagar", "&Contas a Pagar", "&Encargos Sociais a Pagar",
                                       "&Prolabore a Pagar", "Adiantamento a Fornecedores"};
                for (int i = 0; i < 8; ++i)
                    menu->addAction(QString::fromUtf8(itens[i]), this,
                                    [this, i] { ::protege([this, i] { m_logica->Fornecedores1Click(i); }); });
                // Qt sends customContextMenuRequested only under this policy. The position arrives
                // in the button's own coordinates, hence the conversion to screen coordinates
                // before the menu opens.
                preenche->setContextMenuPolicy(Qt::CustomContextMenu);
                connect(preenche, &QToolButton::customContextMenuRequested, preenche,
                        [preenche, menu](const QPoint &p) { menu->popup(preenche->mapToGlobal(p)); });
            }
        }
        auto *limpa = new QToolButton(contabil);
        limpa->setText(QStringLiteral("Limpar Campo"));
        connect(limpa, &QToolButton::clicked, this,
                [this, alvo] { ::protege([this, alvo] { m_logica->LimpaCampo(TCadastro_CliFor::ColunaDaConta(alvo)); }); });
        auto *ir = new QToolButton(contabil);
        ir->setText(QStringLiteral("Ir para ..."));
        const Busca busca = c.busca;
        connect(ir, &QToolButton::clicked, this, [this, busca] { ::protege([this, busca] { m_logica->IrParaConta(busca); }); });
        gc->addWidget(preenche, linha, 2);
        gc->addWidget(limpa, linha, 3);
        gc->addWidget(ir, linha, 4);
        // Filling and clearing change the record, so they are enabled only during an edit; the
        // jump is enabled only outside one. atualiza switches both lists.
        m_botoesConta << preenche << limpa;
        m_botoesNavegando << ir;
        ++linha;
    }
    v->addWidget(contabil);
    v->addWidget(montaLogo(pagina));
    v->addStretch(1);
    return pagina;
}

// Builds the logo box and its clipboard buttons. The picture itself stays in the logic as bytes;
// the label shows only a scaled copy, and copying always starts from the full-size original.
QWidget *TCadastro_CliForWindow::montaLogo(QWidget *pai)
{
    auto *grupo = new QGroupBox(QStringLiteral("   Logomarca"), pai);
    auto *h = new QHBoxLayout(grupo);
    m_logo = new QLabel(grupo);
    m_logo->setObjectName(QStringLiteral("Imagem1"));
    m_logo->setFixedSize(200, 120);
    m_logo->setFrameShape(QFrame::Box);
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setToolTip(QStringLiteral("Duplo clique para carregar a logomarca de um arquivo"));
    m_logo->installEventFilter(this);
    h->addWidget(m_logo);
    auto *botoes = new QVBoxLayout;
    auto *visualiza = new QCheckBox(QStringLiteral("Visualiza Imagens ? "), grupo);
    visualiza->setObjectName(QStringLiteral("CheckBox1"));
    // Set before the connection is made, so showing the initial state does not call
    // CheckBox1Click.
    visualiza->setChecked(m_logica->VisualizaImagens);
    connect(visualiza, &QCheckBox::toggled, this, [this](bool v) { m_logica->CheckBox1Click(v); });
    botoes->addWidget(visualiza);
    // These buttons are not added to m_botoesNavegando, so atualiza does not switch them with the
    // edit state.
    auto botao = [this, grupo, botoes](const QString &texto, const char *nome, auto handler) {
        auto *b = new QPushButton(texto, grupo);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [handler] { ::protege(handler); });
        botoes->addWidget(b);
        return b;
    };
    botao(QStringLiteral("Copiar Imagem"), "SpeedButton3", [this] {
        const QImage figura = QImage::fromData(m_logica->Logo());
        if (!figura.isNull())
            QApplication::clipboard()->setImage(figura);
    });
    botao(QStringLiteral("Recortar Imagem"), "SpeedButton6", [this] {
        const QImage figura = QImage::fromData(m_logica->Logo());
        if (figura.isNull())
            return;
        // The picture goes to the clipboard before the logic drops it. A missing or unreadable
        // logo returns above, leaving the clipboard as it was.
        QApplication::clipboard()->setImage(figura);
        m_logica->RecortaLogo();
    });
    botao(QStringLiteral("Colar Imagem"), "SpeedButton8", [this] {
        const QImage figura = QApplication::clipboard()->image();
        if (figura.isNull())
            return;
        // Whatever format the clipboard holds, the logic receives BMP bytes. The buffer writes
        // straight into bmp, which must therefore be declared first and live longer.
        QByteArray bmp;
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        figura.save(&buffer, "BMP");
        m_logica->ColaLogo(bmp);
    });
    botao(QStringLiteral("Drenar Logo do Servidor"), "BotaoDrenaImagem", [this] { m_logica->BotaoDrenaImagemClick(); });
    botoes->addStretch(1);
    h->addLayout(botoes);
    h->addStretch(1);
    return grupo;
}

// Adds an empty page and returns it for the caller to fill. The tab goes before the first one
// whose number is not smaller: with pages 0, 1 and 7 present, page 3 lands at index 2. This keeps
// the tabs in order whatever the order of the calls.
QWidget *TCadastro_CliForWindow::adicionaPagina(int pagina, const QString &titulo)
{
    auto *w = new QWidget(m_paginas);
    w->setProperty("pagina", pagina);
    int i = 0;
    while (i < m_paginas->count() && m_paginas->widget(i)->property("pagina").toInt() < pagina)
        ++i;
    m_paginas->insertTab(i, w, titulo);
    return w;
}

// Translates a page number into its current tab index, which differs from it when optional pages
// are absent. Returns -1 when there is no such page, so callers that may ask for one have to test
// the result.
int TCadastro_CliForWindow::indiceDaPagina(int pagina) const
{
    for (int i = 0; i < m_paginas->count(); ++i)
        if (m_paginas->widget(i)->property("pagina").toInt() == pagina)
            return i;
    return -1;
}

// Hides the label when images are switched off, yet still loads it, so it is up to date when shown
// again. The 200 x 120 label leaves 196 x 116 for the picture: a 400 x 400 logo is drawn at 116 x
// 116.
void TCadastro_CliForWindow::mostraLogo()
{
    m_logo->setVisible(m_logica->VisualizaImagens);
    const QImage figura = QImage::fromData(m_logica->Logo());
    if (figura.isNull())
        m_logo->clear();
    else
        m_logo->setPixmap(QPixmap::fromImage(figura.scaled(m_logo->size() - QSize(4, 4), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation)));
}

// The document is prepared in full before the preview is called, so an exception while preparing
// it means no preview opens.
void TCadastro_CliForWindow::previa(const std::function<ReportDocument()> &prepara)
{
    ReportPreviewWindow::preview(prepara(), this);
}

void TCadastro_CliForWindow::buscaNome()
{
    ::protege([this] {
        // Asks for the key FORNECEDOR of the partner. A cancelled lookup gives no value and the
        // current record stays.
        LookupRequest r{QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")};
        if (auto chave = LookupProvider::current().choose(this, r))
            m_logica->BotaoNomeClick(*chave);
    });
}

// Opens the accounts lookup for one of the three boxes. The parameter is the integer value of a
// ContaAlvo and is cast back at the end, so the logic knows which column to fill. The partner's
// name goes along with the request, or an empty text while the dataset is closed.
void TCadastro_CliForWindow::escolheConta(int alvo)
{
    ::protege([this, alvo] {
        const QString nome = m_logica->Fornec.active() ? m_logica->Fornec.fieldByName("NOME").asString().trimmed()
                                                       : QString();
        LookupRequest r{QStringLiteral("Resumido"), {}, nome, {}, QStringLiteral("CONTAS")};
        if (auto conta = LookupProvider::current().choose(this, r))
            m_logica->EscolheConta(TCadastro_CliFor::ContaAlvo(alvo), conta->toString());
    });
}

// Reloads the items of both combos from the logic's lists. Clearing them loses the selection, so
// mostraListas has to follow to select the record's values again.
void TCadastro_CliForWindow::preencheListas()
{
    for (auto [combo, opcoes] : {std::pair{m_grupo, &m_logica->GruposFornec}, std::pair{m_banco, &m_logica->Bancos}}) {
        combo->clear();
        // The blank item must stay at index 0: mostraListas skips it in its search and falls back
        // to it.
        combo->addItem(QString(), QVariant());
        for (const TCadastro_CliFor::Opcao &o : *opcoes)
            combo->addItem(o.texto, o.chave);
    }
    mostraListas();
}

// Selects the items that match the record and allows a choice only during an edit. It only reads
// the record.
void TCadastro_CliForWindow::mostraListas()
{
    const Dataset &ds = m_logica->Fornec;
    // A new record counts even when the dataset is otherwise empty.
    const bool tem = ds.active() && (!ds.isEmpty() || ds.isEditing());
    for (auto [combo, campo] : {std::pair{m_grupo, "GRUPOFORNEC"}, std::pair{m_banco, "BANCO"}}) {
        const QVariant v = tem ? ds.fieldByName(QString::fromLatin1(campo)).value() : QVariant();
        // Keys are compared as text with the record's value trimmed, so 12 in the list matches "12
        // " in the record. A null value or a key missing from the list leaves 0, the blank item;
        // the field itself is not changed.
        int i = 0;
        for (int k = 1; k < combo->count(); ++k)
            if (v.isValid() && combo->itemData(k).toString() == v.toString().trimmed())
                i = k;
        combo->setCurrentIndex(i);
        combo->setEnabled(ds.isEditing());
    }
}

// Brings the whole window in line with the logic's state. Many signals lead here, often several
// for one action, so it must stay repeatable: it sets widgets from the state and writes nothing to
// the record.
void TCadastro_CliForWindow::atualiza()
{
    mostraListas();
    const Dataset &ds = m_logica->Fornec;
    const bool editando = ds.isEditing();
    // The two lists are opposites: account buttons work during an edit, search, print and jump
    // buttons outside one.
    for (QWidget *w : std::as_const(m_botoesConta))
        w->setEnabled(editando);
    for (QWidget *w : std::as_const(m_botoesNavegando))
        w->setEnabled(!editando);
    // Both colours start out invalid and get their value in the switch, so a new scheme needs a
    // case of its own.
    QColor escuro, claro;
    switch (m_logica->EsquemaAtual()) {
    case TCadastro_CliFor::Esquema::Cliente:
        escuro = QColor(0, 0, 128);
        claro = QColor(0, 0, 255);
        break;
    case TCadastro_CliFor::Esquema::Ambos:
        escuro = QColor(128, 128, 128);
        claro = QColor(192, 192, 192);
        break;
    case TCadastro_CliFor::Esquema::Fornecedor:
        escuro = QColor(255, 0, 0);
        claro = QColor(255, 192, 203);
        break;
    }
    QPalette pal = m_cabecalho->palette();
    pal.setColor(QPalette::Window, escuro);
    pal.setColor(QPalette::WindowText, Qt::white);
    // The read-only boxes in the header take a lighter tint of the scheme's colour as background,
    // so their text stays readable.
    pal.setColor(QPalette::Base, claro.lighter(160));
    m_cabecalho->setPalette(pal);
    m_relatorio->setVisible(m_logica->MostraRelatorio());
    mostraLogo();
    atualizaReceber();
    if (m_temImagem)
        m_temImagem->setEnabled(m_logica->TemImagemVinculada);
    m_contaCliente->setToolTip(m_logica->DicaConta(TCadastro_CliFor::ContaAlvo::Cliente));
    m_contaFornecedor->setToolTip(m_logica->DicaConta(TCadastro_CliFor::ContaAlvo::Fornecedor));
}

// Repaints the bound boxes after a focus change. A hidden window returns at once, since focus
// changes anywhere in the application lead here.
void TCadastro_CliForWindow::destacaFoco()
{
    if (!isVisible())
        return;
    QWidget *foco = QApplication::focusWidget();
    for (QWidget *w : findChildren<QWidget *>()) {
        // Widgets not bound to a field keep their look. The two header boxes are bound but left
        // out, because their background comes from the scheme colours set in atualiza.
        if (!FieldBinder::boundField(w) || w->objectName() == u"w_Codigo" || w->objectName() == u"w_NomeCabecalho")
            continue;
        QPalette p = w->palette();
        p.setColor(QPalette::Base, w == foco ? CorFoco : CorFora);
        w->setPalette(p);
    }
}

// Handles what the watched widgets have no signal for. Focus changes are passed on, because the
// line edits need them for their own upkeep; handled double clicks, the photo click and the lookup
// keys return true and end here.
bool TCadastro_CliForWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_cnpj && event->type() == QEvent::FocusOut) {
        ::protege([this] {
            // Typed text reaches the field only through updateRecord, so it must run before the
            // field is read; otherwise the check would see the previous number.
            m_binder->updateRecord();
            // A false result means the number was not accepted, so the focus goes back to the box.
            // The CPF check further down has no such return.
            if (!m_logica->w_CNPJExit(m_logica->Fornec.fieldByName("CGC").asString()))
                m_cnpj->setFocus();
        });
    } else if (watched == m_cnpj && event->type() == QEvent::MouseButtonDblClick) {
        ::protege([this] {
            // As on leaving the box, the pending text is stored first so the logic gets what is on
            // the screen.
            m_binder->updateRecord();
            m_logica->w_CNPJDblClick(m_logica->Fornec.fieldByName("CGC").asString());
        });
        return true;
    } else if (watched == m_rotuloCnpj && event->type() == QEvent::MouseButtonDblClick) {
        ::protege([this] { m_logica->Label11DblClick(); });
        return true;
    } else if (watched == m_fotoContato && event->type() == QEvent::MouseButtonRelease) {
        ::protege([this] { m_logica->FotoContatoClick(); });
        return true;
    } else if (watched == m_logo && event->type() == QEvent::MouseButtonDblClick) {
        ::protege([this] { m_logica->Imagem1DblClick(); });
        return true;
    } else if (watched == m_cpf && event->type() == QEvent::FocusOut) {
        ::protege([this] {
            m_binder->updateRecord();
            m_logica->w_CPFExit(m_logica->Fornec.fieldByName("CPF").asString());
        });
    } else if ((watched == m_contaCliente || watched == m_contaFornecedor || watched == m_contaAdiantamento)
               && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_F1 || k == Qt::Key_Space) {
            // Each box takes the account chosen for it.
            using Alvo = TCadastro_CliFor::ContaAlvo;
            // The box that got the key decides the target. With the two tests failed only the
            // advance account is left, as the outer condition admits just these three boxes.
            escolheConta(int(watched == m_contaCliente ? Alvo::Cliente
                             : watched == m_contaFornecedor ? Alvo::Fornecedor
                                                            : Alvo::Adiantamento));
            // Consumes the key, so Space opens the lookup without also typing a blank into the
            // account.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs each time the window is shown, not just the first time, so the combos are refilled then.
// FormActivate comes first so that they are filled from the lists as it leaves them.
void TCadastro_CliForWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ::protege([this] {
        m_logica->FormActivate();
        preencheListas();
    });
}

void TCadastro_CliForWindow::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    // F7 to F10 become pages 0 to 3 by subtraction: F9 minus F7 is 2, the contacts page. The first
    // four values of Pagina must therefore keep this order, which the tab captions also announce.
    // While the partner or a contact is being edited the keys do not change the page.
    if (!m_logica->Fornec.isEditing() && !m_logica->Contatos.isEditing() && k >= Qt::Key_F7 && k <= Qt::Key_F10) {
        const int i = indiceDaPagina(k - Qt::Key_F7);
        if (i >= 0)
            m_paginas->setCurrentIndex(i);
        return;
    }
    // Enter moves to the next box like Tab, except in the multi-line notes, where it has to remain
    // a line break.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit *>(focusWidget())) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}
