/*
 * Lays out the commitment screen around one TEmpenho object and passes the user's actions on to
 * it. The header page and the list page show the same Empenho dataset, so the row chosen in the
 * list is the record the header edits, and the list filters also decide which records the header
 * can reach. Filters travel from the controls into the object's fields just before AtualizaLista;
 * the way back is registroMudou, which refreshes the status line, the signature buttons and the
 * documents page. Changing tabs saves pending edits. The static functions at the end open, free
 * and print from outside the screen.
 */
#include "purchasing/TEmpenhoWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/TEmpenho.h"
#include "purchasing/TListaEmpenho.h"
#include "purchasing/TNotaEmpenho.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/CaixaInteiro.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TelaFilha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The two balance columns show what VerificaSaldoOrcamento writes into Empenho2. CUSTOS_ID is also
// named by the new-line and Natureza buttons, so a rename has to reach them too.
const ColunaGrade kLinhas[] = {
    {"CUSTOS_ID", "Cód", 6, false, false},
    {"CONTAS", "Conta Fin.", 15, false, true},
    {"A_NOME", "Descrição", 40, false, true},
    {"SLD_ANTERIOR", "Saldo Anterior", 14, false, true},
    {"VALOR", "Valor", 14, false, false},
    {"SLD_ATUAL", "Saldo Atual", 14, false, true},
};

// The key of a lookup's chosen row: the row's column, or the value itself.
QVariant valorEscolhido(const QVariant &escolhido, const QString &chave)
{
    // A map that lacks the key gives an invalid QVariant, so chave must be a column the lookup
    // returns.
    return escolhido.typeId() == QMetaType::QVariantMap ? escolhido.toMap().value(chave) : escolhido;
}

} // namespace

// m_dados is a reference taken from m_logica, which works because the class declares m_logica
// first: members are initialised in declaration order, not in the order written here.
TEmpenhoWindow::TEmpenhoWindow(QWidget *parent)
    : DocumentoWindow(parent), m_logica(new TEmpenho(this)), m_dados(m_logica->Dados())
{
    setObjectName(QStringLiteral("TEmpenho"));
    setWindowTitle(QStringLiteral("Empenho"));
    m_logica->AssinaturaPapel = [this](int autor) { return AssinaturaEletronica::pede(this, autor); };
    // Runs before the pages are built, because they read the rights, the budget years, the filter
    // dates and AssinaEmpenho while being built. The rights are applied to the buttons once, so a
    // later change would not reach them.
    m_logica->Cria();

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl1"));
    // The order of the tabs matters: the AnexarDocumentos button jumps to index 2 and a double
    // click in the list to index 0.
    m_abas->addTab(montaEmpenho(m_abas), QStringLiteral("Empenho"));
    m_abas->addTab(montaLista(m_abas), QStringLiteral("Lista de Empenhos"));
    auto *documentos = new QWidget(m_abas);
    documentos->setObjectName(QStringLiteral("Documentos"));
    // The page gets just an empty layout; its content comes from the mostraDocumentos hook.
    new QVBoxLayout(documentos);
    m_abas->addTab(documentos, QStringLiteral("Documentos"));
    // Used on tab changes and on record changes alike. It does nothing while another tab is in
    // front, so browsing records there does not load documents, and nothing when the hook was not
    // set.
    auto atualizaDocumentos = [this, documentos] {
        if (m_abas->currentWidget() == documentos && TEmpenhoWindow::mostraDocumentos)
            mostraDocumentos(documentos, m_logica->TiposDocumentos());
    };
    connect(m_abas, &QTabWidget::currentChanged, this, [this, documentos, atualizaDocumentos](int) {
        protege([&] {
            // The line being edited is posted before the header is saved, so its values are
            // already in Empenho2 when Gravar runs. currentChanged fires after the switch, so an
            // error here does not hold the user on the old tab; it just skips the document
            // handling below.
            if (m_logica->Empenho2.isEditing())
                m_logica->Empenho2.post();
            if (m_logica->Empenho.isEditing())
                m_logica->Gravar();
            // The closing hook runs on arrival at either other tab, also when moving between the
            // header and the list, so it has to cope with a page that shows nothing.
            if (m_abas->currentWidget() == documentos)
                atualizaDocumentos();
            else if (fechaDocumentos)
                fechaDocumentos(documentos);
        });
    });
    connect(m_logica, &TEmpenho::registroMudou, this, [this, atualizaDocumentos] {
        mostraEstado();
        atualizaDocumentos();
    });

    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("StatusBar1"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(m_abas);
    l->addWidget(m_estado);
    ligaDocumento(m_logica->Empenho, nullptr);
    mostraEstado();
}

TEmpenhoWindow::~TEmpenhoWindow() = default;

// Builds the header page: the button bar, the header fields and the grid of lines, from top to
// bottom.
QWidget *TEmpenhoWindow::montaEmpenho(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    auto *v = new QVBoxLayout(pagina);
    auto *barra = new QHBoxLayout;
    v->addLayout(barra);
    // Returns the button so that the caller can disable it according to the user's rights. The
    // action is copied into the connection because the parameter is gone by the time of the click.
    auto botao = [&](const QString &texto, const QString &nome, std::function<void()> acao) {
        auto *b = new QPushButton(texto, pagina);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao] { protege(acao); });
        barra->addWidget(b);
        return b;
    };
    // The lambdas below capture this reference, which binds them to the TEmpenho object and not to
    // the local name, so they remain valid after the method returns for as long as m_logica lives.
    TEmpenho &e = *m_logica;
    botao(QStringLiteral("Primeiro Registro"), QStringLiteral("Primeiro"), [&e] { e.Navega(1); });
    botao(QStringLiteral("Registro Anterior"), QStringLiteral("Anterior"), [&e] { e.Navega(2); });
    botao(QStringLiteral("Proximo Registro"), QStringLiteral("Proximo"), [&e] { e.Navega(3); });
    botao(QStringLiteral("Ultimo Registro"), QStringLiteral("Ultimo"), [&e] { e.Navega(4); });
    botao(QStringLiteral("Incluir novo Empenho"), QStringLiteral("Incluir"), [&e] { e.Incluir(); })
        ->setEnabled(e.Direitos.PodeIncluir);
    botao(QStringLiteral("Editar empenho"), QStringLiteral("Editar"), [&e] { e.Alterar(); })->setEnabled(e.Direitos.PodeAlterar);
    botao(QStringLiteral("Excluir empenho"), QStringLiteral("Excluir"), [&e] { e.Excluir(); })->setEnabled(e.Direitos.PodeExcluir);
    botao(QStringLiteral("Confirmar empenho"), QStringLiteral("Confirmar"), [&e] { e.Gravar(); });
    botao(QStringLiteral("Cancelar empenho"), QStringLiteral("Cancelar"), [&e] { e.Cancelar(); });
    // With no commitment shown the number is 0 and imprimeNota returns without a preview.
    botao(QStringLiteral("Imprimir Empenho"), QStringLiteral("Imprimir"),
          [this, &e] { imprimeNota(m_dados, this, e.EmpenhoMostrado()); });
    // Switching the tab goes through the currentChanged handler, so a pending edit is saved before
    // the documents are shown.
    botao(QStringLiteral("Anexar Documentos"), QStringLiteral("AnexarDocumentos"), [this] { m_abas->setCurrentIndex(2); });
    botao(QStringLiteral("Colocar em Analise"), QStringLiteral("ColocarEmAnalise"), [&e] { e.ColocarEmAnalise(); });
    barra->addStretch();

    QStringList anos;
    for (int a : e.Exercicios())
        anos << QString::number(a);
    using T = TipoCampoCabecalho;
    // Two fields carry the label Observação: OBS is the general note, while OBSERVACAO receives
    // the reason that EmpenhoDevolvido asks for. The second depends on PodeMudarStatus() and has
    // the control name ObservacaoDevolucao to keep the two apart.
    const std::vector<CampoCabecalho> campos = {
        {QStringLiteral("Cód. Empenho"), QStringLiteral("EMPENHO_ID"), 8, 0, 0, {}, {}, {}, {}, T::Texto, {}, true, true},
        {QStringLiteral("Empenho (Nº/Ano)"), QStringLiteral("EMPENHO_NUMERO"), 12, 0, 1},
        {QStringLiteral("Data do Empenho"), QStringLiteral("DATA"), 10, 0, 2, {}, {}, {}, {}, T::Data, {}, true, true},
        {QStringLiteral("Validade"), QStringLiteral("VALIDADE"), 10, 0, 3, {}, {}, {}, {}, T::Data},
        {QStringLiteral("Exercício"), QStringLiteral("ORCAMENTO_ANO"), 6, 0, 4, {}, {}, {}, {}, T::Lista, anos},
        {QStringLiteral("Cód. Fornecedor"), QStringLiteral("FORNECEDOR"), 8, 1, 0, QStringLiteral("Fornecedor"),
         QStringLiteral("FORNECEDOR"), {}, QStringLiteral("Fornecedor não Cadastrado!")},
        {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFORNECEDOR"), 30, 1, 1, {}, {}, {}, {}, T::Texto, {}, true, true, 2},
        {QStringLiteral("Tipo de Empenho"), QStringLiteral("TP_EMPENHO"), 4, 1, 3},
        {QStringLiteral("Centro de Custos"), QStringLiteral("DEPTO_ID"), 6, 1, 4, QStringLiteral("DEPTO"),
         QStringLiteral("DEPTO"), QStringLiteral("A_NOME"), QStringLiteral("Centro de Custos não Cadastrado!")},
        {QStringLiteral("Número do Processo"), QStringLiteral("NUM_PROCESSO"), 14, 2, 0},
        {QStringLiteral("Número do Contrato"), QStringLiteral("NUM_CONTRATO"), 14, 2, 1},
        {QStringLiteral("Número da Ata"), QStringLiteral("NUM_ATA"), 14, 2, 2},
        {QStringLiteral("Vigência da Ata"), QStringLiteral("VIG_ATA_INI"), 10, 2, 3, {}, {}, {}, {}, T::Data},
        {QStringLiteral("à"), QStringLiteral("VIG_ATA_FIM"), 10, 2, 4, {}, {}, {}, {}, T::Data},
        {QStringLiteral("Data Prevista de Entrega"), QStringLiteral("DATA_ENTREGA"), 10, 3, 0, {}, {}, {}, {}, T::Data},
        {QStringLiteral("Valor Total"), QStringLiteral("TOTAL"), 12, 3, 1, {}, {}, {}, {}, T::Valor, {}, true, true},
        {QStringLiteral("Status"), QStringLiteral("NOMESTATUS"), 14, 3, 2, {}, {}, {}, {}, T::Texto, {}, true, true},
        {QStringLiteral("Observação"), QStringLiteral("OBS"), 60, 4, 0, {}, {}, {}, {}, T::Memo, {}, true, false, 5},
        {QStringLiteral("Observação"), QStringLiteral("OBSERVACAO"), 60, 5, 0, {}, {}, {}, {}, T::Memo, {}, true,
         !e.PodeMudarStatus(), 5, QStringLiteral("ObservacaoDevolucao")},
    };
    m_cabecalho = new CabecalhoDocumentoWindow(e.Empenho, campos, Qt::Key_F1, pagina);
    v->addWidget(m_cabecalho);
    if (auto *tipo = m_cabecalho->controle(QStringLiteral("TP_EMPENHO")))
        tipo->setToolTip(QStringLiteral(
            "O empenho pode ser:\nOrdinário: quando o valor do empenho é igual ao da compra ou serviço e o pagamento pelo "
            "seu total, em uma única vez.\nPor estimativa: quando não houver condições de se apurar o valor correto da "
            "despesa.\nGlobal: quando se conhece o valor total da despesa mas cujo pagamento é feito parceladamente."));

    m_linhas = new GradeDocumentoWindow(e.Empenho2, kLinhas, pagina);
    m_linhas->grade()->setObjectName(QStringLiteral("DBGrid1"));
    // EntraNasLinhas comes before the new line, as it does in the Natureza button; keep that order
    // in another button that opens a line.
    m_linhas->botao(QStringLiteral("Nova Linha"), QStringLiteral("NovaLinha"), [this] {
        m_logica->EntraNasLinhas();
        m_linhas->novaLinha(QStringLiteral("CUSTOS_ID"));
    });
    m_linhas->botao(QStringLiteral("Gravar Linha"), QStringLiteral("GravarLinha"), [this] { m_linhas->salvaLinha(); });
    m_linhas->botao(QStringLiteral("Excluir Linha"), QStringLiteral("ExcluirLinha"),
                    [this] { m_linhas->apagaLinha(QStringLiteral("Deseja apagar o Registro?")); });
    m_linhas->botao(QStringLiteral("Natureza..."), QStringLiteral("ConsultaNatureza"), [this] {
        TEmpenho &e = *m_logica;
        e.EntraNasLinhas();
        // An empty grid or an account of 0 or null is passed to the lookup as no current choice.
        // toLongLong() gives 0 for an invalid QVariant, so one test covers these cases.
        const QVariant atual = e.Empenho2.isEmpty() ? QVariant() : e.Empenho2.fieldByName("CUSTOS_ID").value();
        const auto escolhido = LookupProvider::current().choose(
            this, LookupRequest{QStringLiteral("CUSTOS"), {}, {}, atual.toLongLong() > 0 ? atual : QVariant(), QStringLiteral("CUSTOS")});
        // Leaving before the dataset is put into edit means that a dismissed lookup neither adds a
        // line nor opens the current one.
        if (!escolhido)
            return;
        // A line already being edited is kept, so what the user typed in it stays. Otherwise the
        // current line is opened, or a first one is appended when the grid is empty.
        if (!e.Empenho2.isEditing())
            e.Empenho2.isEmpty() ? e.Empenho2.append() : e.Empenho2.edit();
        e.Empenho2.fieldByName("CUSTOS_ID").setValue(valorEscolhido(*escolhido, QStringLiteral("CUSTOS")));
    });
    v->addWidget(m_linhas, 1);
    return pagina;
}

// Builds the list page: filters on top, then the buttons, then the grid. The filter controls are
// read back by the atualiza lambda below, so a new filter needs both a control here and a line
// there.
QWidget *TEmpenhoWindow::montaLista(QWidget *pai)
{
    TEmpenho &e = *m_logica;
    auto *pagina = new QWidget(pai);
    auto *v = new QVBoxLayout(pagina);
    auto *filtros = new QGridLayout;
    v->addLayout(filtros);
    // The logic object supplies the starting dates; afterwards the two boxes are the source and
    // atualiza copies them back.
    m_de = new QDateEdit(e.De, pagina);
    m_ate = new QDateEdit(e.Ate, pagina);
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    m_de->setObjectName(QStringLiteral("De"));
    m_ate->setObjectName(QStringLiteral("Ate"));
    auto *intervalo = new QComboBox(pagina);
    intervalo->setObjectName(QStringLiteral("Intervalo"));
    intervalo->addItems(TextosIntervalo());
    // Starts with no interval chosen, so the dates taken from the logic object stand. The change
    // handler is connected further down and ignores -1 in any case.
    intervalo->setCurrentIndex(-1);
    m_contrato = new QLineEdit(pagina);
    m_contrato->setObjectName(QStringLiteral("Contrato"));
    m_status = new QComboBox(pagina);
    m_status->setObjectName(QStringLiteral("Status"));
    // The position of an entry is its meaning, since atualiza passes currentIndex() on as
    // StatusFiltro. Entries 0 to 4 follow the status codes, for example Devolvido is index 3 and
    // EmpenhoDevolvido writes "3"; index 5 stands for all. Do not sort or insert entries here
    // without changing the filter.
    m_status->addItems({QStringLiteral("Aberto"), QStringLiteral("Em analise"), QStringLiteral("Em verificação"),
                        QStringLiteral("Devolvido"), QStringLiteral("Em Conformidade"), QStringLiteral("Todos")});
    filtros->addWidget(new QLabel(QStringLiteral(" Intervalo de Data "), pagina), 0, 0);
    filtros->addWidget(new QLabel(QStringLiteral("De"), pagina), 0, 1);
    filtros->addWidget(m_de, 0, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Até"), pagina), 0, 3);
    filtros->addWidget(m_ate, 0, 4);
    filtros->addWidget(intervalo, 0, 5);
    // Supplier and cost-centre filters: a tick, the code box and its lookup.
    struct Filtro {
        const char *rotulo, *nome, *consulta, *chave;
        int linha;
    };
    // The last number just tells the two entries apart when the member pointers are set at the end
    // of the loop; both filters sit in one row of the layout.
    const Filtro filtrosCodigo[] = {{"Fornecedor", "FiltroFornecedor", "Fornecedor", "FORNECEDOR", 2},
                                    {"Centro de Custos", "FiltroDepto", "DEPTO", "DEPTO", 3}};
    auto *linhaCodigos = new QHBoxLayout;
    for (const Filtro &f : filtrosCodigo) {
        auto *marca = new QCheckBox(QString::fromUtf8(f.rotulo), pagina);
        // mid(6) cuts the leading "Filtro", so "FiltroFornecedor" gives the tick the name
        // "FiltraFornecedor" and the lookup button "ConsultaFornecedor". A new entry must begin
        // with those six letters.
        marca->setObjectName(QStringLiteral("Filtra") + QLatin1String(f.nome).mid(6));
        auto *codigo = new QLineEdit(pagina);
        codigo->setObjectName(QLatin1String(f.nome));
        CaixaInteiro::instala(codigo, 0, 999999999, QString::fromUtf8(f.rotulo));
        // The tick starts off and sends no toggled signal for that, so the code box and the button
        // are disabled by hand to agree with it.
        codigo->setEnabled(false);
        PintaAoFocar(*codigo, QColor(0xFF, 0xEA, 0xEA));
        auto *consulta = new QPushButton(QStringLiteral("..."), pagina);
        consulta->setObjectName(QStringLiteral("Consulta") + QLatin1String(f.nome).mid(6));
        consulta->setEnabled(false);
        consulta->setFixedWidth(28);
        connect(marca, &QCheckBox::toggled, this, [codigo, consulta](bool ligado) {
            codigo->setEnabled(ligado);
            consulta->setEnabled(ligado);
            if (ligado)
                codigo->setFocus();
        });
        // Copied into strings because the click handler outlives the local table that f refers to.
        const QString tipo = QLatin1String(f.consulta), chave = QLatin1String(f.chave);
        connect(consulta, &QPushButton::clicked, this, [this, codigo, tipo, chave] {
            protege([&] {
                const auto escolhido = LookupProvider::current().choose(
                    this, LookupRequest{tipo, {}, {}, codigo->text().isEmpty() ? QVariant() : QVariant(codigo->text()), chave});
                // A dismissed lookup leaves the code in the box as it was.
                if (escolhido)
                    codigo->setText(valorEscolhido(*escolhido, chave).toString());
            });
        });
        codigo->setMaximumWidth(90);
        linhaCodigos->addWidget(marca);
        linhaCodigos->addWidget(codigo);
        linhaCodigos->addWidget(consulta);
        linhaCodigos->addSpacing(12);
        (f.linha == 2 ? m_filtraFornecedor : m_filtraDepto) = marca;
        (f.linha == 2 ? m_fornecedor : m_depto) = codigo;
    }
    linhaCodigos->addStretch();
    filtros->addLayout(linhaCodigos, 2, 0, 1, 6);
    filtros->setColumnStretch(6, 1);
    filtros->addWidget(new QLabel(QStringLiteral("Nº Contrato"), pagina), 1, 0);
    filtros->addWidget(m_contrato, 1, 1, 1, 2);
    filtros->addWidget(new QLabel(QStringLiteral(" Status "), pagina), 1, 3);
    filtros->addWidget(m_status, 1, 4);

    // Copies the controls into the logic object and reloads. A code filter counts when it is
    // ticked and its box has text: ticked with 15 gives FiltraFornecedor true and FornecedorFiltro
    // 15; ticked but empty gives false and 0. An unticked box keeps its text, so the number is
    // still passed on, but with the flag false.
    auto atualiza = [this] {
        m_logica->De = m_de->date();
        m_logica->Ate = m_ate->date();
        m_logica->ContratoFiltro = m_contrato->text();
        m_logica->FiltraFornecedor = m_filtraFornecedor->isChecked() && !m_fornecedor->text().isEmpty();
        m_logica->FornecedorFiltro = CaixaInteiro::valor(m_fornecedor).value_or(0);
        m_logica->FiltraDepto = m_filtraDepto->isChecked() && !m_depto->text().isEmpty();
        m_logica->DeptoFiltro = CaixaInteiro::valor(m_depto).value_or(0);
        m_logica->StatusFiltro = m_status->currentIndex();
        m_logica->AtualizaLista();
    };
    // Choosing an interval just fills in the two dates. The list is reloaded by Atualizar, by
    // printing or by a change of status filter.
    connect(intervalo, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        m_de->setDate(DataInicialIntervalo(i));
        m_ate->setDate(DataFinalIntervalo(i));
    });
    // Connected after the entries were added, so the combo box settling on its first entry does
    // not reload the list during construction.
    connect(m_status, &QComboBox::currentIndexChanged, this, [atualiza](int) { protege(atualiza); });

    auto *botoes = new QHBoxLayout;
    v->addLayout(botoes);
    auto botao = [&](const QString &texto, const QString &nome, std::function<void()> acao) {
        auto *b = new QPushButton(texto, pagina);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao] { protege(acao); });
        botoes->addWidget(b);
        return b;
    };
    botao(QStringLiteral("Atualizar"), QStringLiteral("Atualizar"), atualiza);
    botao(QStringLiteral("Imprimir Lista"), QStringLiteral("ImprimirLista"), [this, atualiza] {
        // Reloading first brings the filters on screen into the logic object, from which
        // imprimeLista takes its condition. If the reload throws, nothing is printed.
        atualiza();
        imprimeLista();
    });
    const std::pair<const char *, TEmpenho::Papel> papeis[] = {{"Assinatura Contador", TEmpenho::Papel::Contador},
                                                               {"Assinatura do Tesoureiro", TEmpenho::Papel::Tesoureiro},
                                                               {"Assinatura do Presidente", TEmpenho::Papel::Presidente}};
    for (int i = 0; i < 3; ++i) {
        // Each button's lambda captures its own copy of the role. m_assina is filled in the order
        // of papeis, and mostraEstado walks its own list of roles by the same index, so the two
        // lists must agree.
        const TEmpenho::Papel papel = papeis[i].second;
        m_assina[i] = botao(QString::fromUtf8(papeis[i].first), QStringLiteral("Assina%1").arg(i + 1),
                            [this, papel] { m_logica->Assina(papel); });
        // Visibility is settled once by AssinaEmpenho; whether a visible button can be clicked is
        // decided again by mostraEstado for the current record.
        m_assina[i]->setVisible(e.AssinaEmpenho);
    }
    botoes->addStretch();

    m_lista = new DBGrid(pagina);
    m_lista->setObjectName(QStringLiteral("DBGridLista"));
    // The list shares its dataset with the header page, so moving through the rows also changes
    // the record there.
    m_lista->setDataset(&e.Empenho);
    // The double-click handler knows CHECADO by its position, 10 counting from 0. Adding or
    // removing a column before it means changing that number.
    m_lista->setColumns({QStringLiteral("EMPENHO_ID"), QStringLiteral("ORCAMENTO_ANO"), QStringLiteral("DATA"),
                         QStringLiteral("FORNECEDOR"), QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("TOTAL"),
                         QStringLiteral("DATA_ENTREGA"), QStringLiteral("NOMECONTADOR"), QStringLiteral("NOMETESOUREIRO"),
                         QStringLiteral("NOMEPRESIDENTE"), QStringLiteral("CHECADO"), QStringLiteral("NOMESTATUS")});
    m_lista->setReadOnly(true);
    v->addWidget(m_lista, 1);
    // On the CHECADO column a double click toggles the mark through the logic object, as the grid
    // itself is read-only. Elsewhere it opens the clicked commitment on the header page.
    connect(m_lista, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.column() == 10)
            protege([this] { m_logica->AlternaSelecao(); });
        else
            m_abas->setCurrentIndex(0);
    });
    // Checked once while the page is built: without the right to change the status the menu is not
    // connected at all. The actions work on the current record of the dataset.
    if (e.PodeMudarStatus()) {
        m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_lista, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("Em verificação"), this, [this] { protege([this] { m_logica->EmVerificacao(); }); });
            menu.addAction(QStringLiteral("Empenho Devolvido"), this,
                           [this] { protege([this] { m_logica->EmpenhoDevolvido(); }); });
            menu.addAction(QStringLiteral("Empenho em Conformidade"), this,
                           [this] { protege([this] { m_logica->EmpenhoEmConformidade(); }); });
            // For a scroll area Qt reports the position in viewport coordinates, hence the mapping
            // through viewport(). exec() blocks, so the local menu lives until an action has been
            // chosen.
            menu.exec(m_lista->viewport()->mapToGlobal(p));
        });
    }
    return pagina;
}

void TEmpenhoWindow::mostraEstado()
{
    // The null tests here and in the loop allow a call while the constructor is still at work:
    // registroMudou is connected before the status label exists.
    if (m_estado)
        m_estado->setText(TEmpenho::TextoEstado(m_logica->Empenho.state()));
    const TEmpenho::Papel papeis[] = {TEmpenho::Papel::Contador, TEmpenho::Papel::Tesoureiro, TEmpenho::Papel::Presidente};
    for (int i = 0; i < 3; ++i)
        if (m_assina[i])
            m_assina[i]->setEnabled(m_logica->PodeAssinar(papeis[i]));
}

void TEmpenhoWindow::aoIncluir()
{
    if (QLineEdit *c = m_cabecalho->caixa(QStringLiteral("EMPENHO_NUMERO")))
        c->setFocus();
}

void TEmpenhoWindow::imprimeLista()
{
    // The report is created on the first print and kept for the next ones; its condition is set
    // again for each print.
    if (!m_relLista)
        m_relLista = std::make_unique<TListaEmpenho>(m_dados);
    QVariantMap params;
    m_relLista->setCondicao(m_logica->CondicaoImpressao(params), params);
    ReportPreviewWindow::preview(m_relLista->prepare(), this);
}

void TEmpenhoWindow::keyPressEvent(QKeyEvent *ev)
{
    // F6 and F12 work just while the header is not being edited, since both would turn away from
    // an unfinished record. During an edit the keys take the ordinary path below.
    if (!m_logica->Empenho.isEditing()) {
        if (ev->key() == Qt::Key_F6) {
            protege([this] { m_logica->IrParaCodigo(); });
            return;
        }
        if (ev->key() == Qt::Key_F12) {
            protege([this] { m_logica->Auditoria(); });
            return;
        }
    }
    QWidget::keyPressEvent(ev);
}

TEmpenhoWindow *TEmpenhoWindow::abre(QWidget *dono, qint64 empenho)
{
    // The area stays null without an owner or where the owner has no main window, and the screen
    // then becomes a window of its own.
    QMdiArea *area = dono ? areaDaTela(dono) : nullptr;
    // Inside a main window it is created without a parent, because adicionaTelaFilha puts it into
    // a frame; otherwise the owner becomes its parent.
    auto *w = new TEmpenhoWindow(area ? nullptr : dono);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (empenho > 0)
        w->logica()->MostraEmpenho(empenho);
    if (!area) {
        // A widget with a parent would be drawn inside it, so it needs the window flag; one
        // without a parent is a window already. Changing the flag hides a widget, so this has to
        // come before showMaximized().
        w->setWindowFlag(Qt::Window, dono != nullptr);
        w->showMaximized();
        return w;
    }
    // A child window of the main window like every screen, yet its owner's: it goes when the
    // owner goes, whoever frees it first.
    QMdiSubWindow *sub = adicionaTelaFilha(*area, w, true);
    // When the owner is the main window itself, the frame goes with the area and needs no
    // connection. Using sub as the context object removes the connection if the frame is destroyed
    // first, so it is not deleted twice.
    if (dono != area->window())
        connect(dono, &QObject::destroyed, sub, [sub] { delete sub; });
    mostraTelaFilha(sub);
    return w;
}

// Deletes at once, so the caller must not use the pointer afterwards. abre() sets
// WA_DeleteOnClose, so a screen that was closed may be gone already: pass null or a screen that
// still exists. Deleting the frame deletes the screen as its child.
void TEmpenhoWindow::libera(TEmpenhoWindow *tela)
{
    if (!tela)
        return;
    // The frame of a child window goes with it; the next screen is brought forward by whoever
    // asked for the commitment.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(tela->parentWidget()))
        delete sub;
    else
        delete tela;
}

// Static and given its TDados by the caller, so a note can be printed without an open screen. A
// number of zero or less prints nothing.
void TEmpenhoWindow::imprimeNota(TDados &dados, QWidget *dono, qint64 empenho)
{
    if (empenho <= 0)
        return;
    TNotaEmpenho nota(dados);
    nota.setEmpenho(empenho);
    ReportPreviewWindow::preview(nota.prepare(), dono);
}
