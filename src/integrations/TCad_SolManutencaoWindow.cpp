/*
 * Builds the maintenance request screen: the header, the equipment lines with the answer and the
 * help search, the images page and the user's history. Clicks, keys and focus changes are passed
 * to a TCad_SolManutencao, mostly inside ::protege, and its datasets feed the grids and the bound
 * controls. monta fixes the order: the logic's Cria first, then header, pages and button bar, and
 * the link to the document last. Work on the lines goes through EntraNasLinhas beforehand, because
 * a line needs a stored request. What is not bound to a field is repainted by mostraEstado and
 * mostraDados.
 */
#include "integrations/TCad_SolManutencaoWindow.h"

#include "base/ControleDeErro.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Field.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "integrations/TCad_SolManutencao.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Field, title and width of each column of the lines grid. PATRIM is the one entry with its last
// flag off; it is also the column that new lines start on and whose keys teclaLinhas watches.
const ColunaGrade kColunas[] = {
    {"DATA", "Data", 10, false, true},      {"HORA", "Hora", 6, false, true},
    {"PATRIM", "Cód", 8, false, false},     {"NOME", "Equipamento", 50, false, true},
    {"DATAFIM", "Data Fim", 10, false, true}, {"HORAFIM", "Hora Fim", 6, false, true},
    {"STATUS", "Situação", 16, false, true},
};

} // namespace

TCad_SolManutencaoWindow::TCad_SolManutencaoWindow(QWidget *parent) : DocumentoWindow(parent)
{
    setObjectName(QStringLiteral("TCad_SolManutencao"));
    setWindowTitle(QStringLiteral("Solictação de Manutenção"));
    // The logic has to exist before monta, which uses it throughout. As a child of the window it
    // is destroyed with it.
    m_logica = new TCad_SolManutencao(this);
    monta();
}

void TCad_SolManutencaoWindow::monta()
{
    TCad_SolManutencao &l = *m_logica;
    // Comes before any widget: montaTopo walks the Setores dataset and montaHistorico reads the
    // starting dates from the logic.
    l.Cria();
    // Printing is handled by the window because it needs the subject as it stands on the screen,
    // the bar's check box and a parent for the preview.
    l.Acoes->imprimir = [this] { imprime(); };
    auto *lv = new QVBoxLayout(this);
    lv->setContentsMargins(4, 4, 4, 4);
    lv->addWidget(montaTopo(this));

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(montaEquipamentos(m_paginas), QStringLiteral("Equipamentos"));
    m_paginaImagens = new QWidget(m_paginas);
    m_paginaImagens->setObjectName(QStringLiteral("TabImagens"));
    auto *li = new QVBoxLayout(m_paginaImagens);
    li->setContentsMargins(0, 0, 0, 0);
    m_tituloImagens = new QLabel(m_paginaImagens);
    m_tituloImagens->setObjectName(QStringLiteral("TituloImagens"));
    QFont negrito = m_tituloImagens->font();
    negrito.setBold(true);
    m_tituloImagens->setFont(negrito);
    li->addWidget(m_tituloImagens);
    // An empty frame here; mostraImagensAtuais finds it by this object name and hands it to the
    // mostraImagens hook.
    auto *quadro = new QWidget(m_paginaImagens);
    quadro->setObjectName(QStringLiteral("QuadroImagens"));
    li->addWidget(quadro, 1);
    m_paginas->addTab(m_paginaImagens, QStringLiteral("Imagens"));
    m_paginas->addTab(montaHistorico(m_paginas), QStringLiteral("Histórico"));
    lv->addWidget(m_paginas, 1);
    // The images are brought up to date when their page comes to the front, using the line that is
    // current at that moment.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int) {
        if (m_paginas->currentWidget() == m_paginaImagens)
            ::protege([this] { mostraImagensAtuais(); });
    });

    // The bar works on the logic's Acoes, so the imprimir action is set before it is built. Until
    // m_barra exists, mostraEstado does nothing.
    m_barra = new BarraCadastro(*l.Acoes, this);
    lv->addWidget(m_barra);
    m_barra->instalaAtalhos(this);

    ligaDocumento(l.Agenda, l.Acoes);
    m_cabecalho->vinculo().verify();
    // First painting by hand, now that the bar and the unbound controls they write to have all
    // been built.
    mostraEstado();
    mostraDados();
}

// A new request starts on the equipment page with the cursor in the header: on the subject when
// the station has a sector of its own, otherwise on the sector, which must then be filled in
// first.
void TCad_SolManutencaoWindow::aoIncluir()
{
    m_paginas->setCurrentIndex(0);
    // The focus is set on the next turn of the event loop, after whatever is handling the insert
    // has finished and can no longer take it away.
    QTimer::singleShot(0, this, [this] {
        QWidget *alvo = m_logica->SetorDaEstacao() > 0 ? m_cabecalho->controle(QStringLiteral("DESCRICAO"))
                                                        : m_cabecalho->controle(QStringLiteral("SETOR"));
        if (alvo)
            alvo->setFocus();
    });
}

// Builds the header form and the buttons beside it. The last two numbers of each field are its row
// and column in the header's grid. Two cells are left free on purpose: row 0, column 2 for the
// sector's name and row 3, column 1 for the situation, both added further down.
QWidget *TCad_SolManutencaoWindow::montaTopo(QWidget *pai)
{
    TCad_SolManutencao &l = *m_logica;
    auto *topo = new QWidget(pai);
    auto *lt = new QHBoxLayout(topo);
    lt->setContentsMargins(0, 0, 0, 0);

    CampoCabecalho codigo = CaixaCabecalho("Codigo", "INDICE", 8, 0, 0);
    codigo.somenteLeitura = true;
    CampoCabecalho hora = CaixaCabecalho("Hora", "HORA", 6, 0, 4);
    hora.somenteLeitura = true;
    CampoCabecalho tipo = CaixaCabecalho("Tipo", "TIPO", 24, 1, 0, TipoCampoCabecalho::Lista);
    tipo.itens = TCad_SolManutencao::Tipos();
    tipo.colunas = 2;
    CampoCabecalho prioridade = CaixaCabecalho(" Prioridade ", "PRIORIDADE", 10, 1, 2, TipoCampoCabecalho::Lista);
    // Bound by hand further down, once the list has its texts and values; AVALIACAO is treated the
    // same way.
    prioridade.vincula = false;
    CampoCabecalho assunto = CaixaCabecalho("Assunto", "DESCRICAO", 60, 2, 0, TipoCampoCabecalho::Memo);
    assunto.colunas = 5;
    CampoCabecalho email = CaixaCabecalho("E-mail", "EMAIL", 30, 1, 3);
    email.colunas = 2;
    CampoCabecalho avaliacao = CaixaCabecalho(" Avaliação ", "AVALIACAO", 14, 3, 0, TipoCampoCabecalho::Lista);
    avaliacao.vincula = false;
    std::vector<CampoCabecalho> campos = {
        codigo,
        CaixaCabecalho("Para Setor", "SETOR", 6, 0, 1),
        CaixaCabecalho("Data", "DATA", 10, 0, 3, TipoCampoCabecalho::Data),
        hora,
        tipo,
        prioridade,
        email,
        assunto,
        avaliacao,
    };
    m_cabecalho = new CabecalhoDocumentoWindow(l.Agenda, campos, Qt::Key_F1, topo);
    // A change in a bound control does not put the request into editing by itself; the user has to
    // start the edit. mostraEstado disables the added combos outside editing to match.
    m_cabecalho->vinculo().setAutoEdit(false);
    // The list of types is a suggestion: an editable combo also takes a text that is not in it.
    if (auto *t = m_cabecalho->controle<QComboBox>(QStringLiteral("TIPO")))
        t->setEditable(true);

    // A second control on the SETOR field, next to the box with the code. It shows the sector's
    // description but carries the code as its data, so code and name are two views of one value.
    m_nomeSetor = new QComboBox(m_cabecalho);
    m_nomeSetor->setObjectName(QStringLiteral("bd_Setor"));
    m_nomeSetor->setMinimumWidth(260);
    // Walks the dataset itself, which leaves Setores at its end. The list is filled once, when the
    // window is built.
    for (l.Setores.first(); !l.Setores.eof(); l.Setores.next())
        m_nomeSetor->addItem(l.Setores.fieldByName("DESCRICAO").asString().trimmed(),
                             l.Setores.fieldByName("SETOR").value());
    m_cabecalho->grade()->addWidget(m_nomeSetor, 0, 2, Qt::AlignBottom);
    m_cabecalho->vinculo().bind(m_nomeSetor, QStringLiteral("SETOR"));

    // The header creates this combo because the field is declared as Lista; the pointer is used
    // directly, so that declaration must stay. Each option shows its text and keeps its value as
    // data, and the binding follows when the list is complete.
    m_prioridade = m_cabecalho->controle<QComboBox>(QStringLiteral("PRIORIDADE"));
    m_prioridade->clear();
    for (const TCad_SolManutencao::Opcao &o : TCad_SolManutencao::Prioridades())
        m_prioridade->addItem(o.texto, o.valor);
    m_cabecalho->vinculo().bind(m_prioridade, QStringLiteral("PRIORIDADE"));
    m_avaliacao = m_cabecalho->controle<QComboBox>(QStringLiteral("AVALIACAO"));
    m_avaliacao->clear();
    for (const TCad_SolManutencao::Opcao &o : TCad_SolManutencao::Avaliacoes())
        m_avaliacao->addItem(o.texto, o.valor);
    m_cabecalho->vinculo().bind(m_avaliacao, QStringLiteral("AVALIACAO"));

    auto *rotuloSituacao = new QLabel(QStringLiteral("Situação"), m_cabecalho);
    // Not bound, since it shows a name worked out from STATUS and not the stored value;
    // mostraDados writes it.
    m_situacao = new QLabel(m_cabecalho);
    m_situacao->setObjectName(QStringLiteral("w_Situacao"));
    QFont negrito = m_situacao->font();
    negrito.setBold(true);
    m_situacao->setFont(negrito);
    auto *celula = new QVBoxLayout;
    celula->addWidget(rotuloSituacao);
    celula->addWidget(m_situacao);
    m_cabecalho->grade()->addLayout(celula, 3, 1, Qt::AlignBottom);
    lt->addWidget(m_cabecalho, 1);

    const BotoesCabecalho botoes = CriaBotoesCabecalho(
        topo, this, [this] { m_logica->BuscaPorCodigo(); }, [this] { m_logica->Auditoria(); });
    // Kept so that mostraEstado can switch both buttons off while the request is being edited.
    m_irPara = botoes.irPara;
    m_auditoria = botoes.auditoria;
    botoes.coluna->addStretch(1);
    lt->addLayout(botoes.coluna);

    // Leaving the subject of a new request goes on to the equipment when the sector is known.
    if (QWidget *assuntoCaixa = m_cabecalho->controle(QStringLiteral("DESCRICAO")))
        assuntoCaixa->installEventFilter(this);
    return topo;
}

// Builds the equipment page with its three inner pages: the lines with their description, the
// answer and the help search.
QWidget *TCad_SolManutencaoWindow::montaEquipamentos(QWidget *pai)
{
    TCad_SolManutencao &l = *m_logica;
    auto *pagina = new QWidget(pai);
    auto *lv = new QVBoxLayout(pagina);
    lv->setContentsMargins(2, 2, 2, 2);
    m_subPaginas = new QTabWidget(pagina);
    m_subPaginas->setObjectName(QStringLiteral("PageControl2"));

    auto *itens = new QWidget(m_subPaginas);
    auto *li = new QVBoxLayout(itens);
    li->setContentsMargins(2, 2, 2, 2);
    m_linhas = new GradeDocumentoWindow(l.AgendaPatrim, kColunas, itens);
    m_linhas->grade()->setObjectName(QStringLiteral("DBGrid1"));
    m_linhas->protegeSoLeitura();
    PintaGradeZebrada(*m_linhas->grade());
    // Lets eventFilter see the grid's focus and key events before the grid does; saving on
    // entering and leaving and the shortcut keys depend on it.
    m_linhas->grade()->installEventFilter(this);
    m_linhas->botao(QStringLiteral("Novo Equipamento"), QStringLiteral("BotaoNovoEquipamento"),
                    [this] { m_linhas->novaLinha(QStringLiteral("PATRIM")); });
    m_linhas->botao(QStringLiteral("Incluir Kit (Ins)"), QStringLiteral("BotaoKit"), [this] { incluiKit(); });
    m_linhas->botao(QStringLiteral("Excluir Equipamento"), QStringLiteral("BotaoExcluirEquipamento"),
                    [this] { m_linhas->apagaLinha(QStringLiteral("Deseja apagar o Registro?")); });
    m_linhas->ferramentas()->addStretch(1);
    // A column without a field is ignored. The field's name is copied into the call, so the field
    // pointer is no longer needed once the ordering starts.
    connect(m_linhas->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const Field *f = m_linhas->grade()->datasetModel()->fieldAt(coluna);
        if (f)
            ::protege([this, nome = f->fieldName()] { m_logica->OrdenaLinhas(nome); });
    });
    li->addWidget(m_linhas, 3);
    li->addWidget(new QLabel(QStringLiteral("Descrição por Equipamento"), itens));
    auto *descricao = new QPlainTextEdit(itens);
    descricao->setObjectName(QStringLiteral("w_DescricaoEquipamento"));
    // The lines need a binder of their own, as the header's works on Agenda. The box shows and
    // changes the description of the current line.
    auto *vinculoLinhas = new FieldBinder(l.AgendaPatrim, this);
    vinculoLinhas->bind(descricao, QStringLiteral("DESCRICAO"));
    li->addWidget(descricao, 1);
    m_subPaginas->addTab(itens, QStringLiteral("Solicitação de Itens Individuais"));

    auto *resposta = new QWidget(m_subPaginas);
    auto *lr = new QVBoxLayout(resposta);
    m_resposta = new QPlainTextEdit(resposta);
    m_resposta->setObjectName(QStringLiteral("w_Conclusao"));
    // The answer can only be read here. The box is not bound; mostraDados fills it from CONCLUSAO.
    m_resposta->setReadOnly(true);
    lr->addWidget(m_resposta);
    m_subPaginas->addTab(resposta, QStringLiteral("Resposta"));
    m_subPaginas->addTab(montaAjuda(m_subPaginas), QStringLiteral("Central de Ajuda"));
    lv->addWidget(m_subPaginas);
    return pagina;
}

QWidget *TCad_SolManutencaoWindow::montaAjuda(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    auto *lv = new QVBoxLayout(pagina);
    auto *lh = new QHBoxLayout;
    m_textoAjuda = new QLineEdit(pagina);
    m_textoAjuda->setObjectName(QStringLiteral("w_TextoAjuda"));
    auto *buscar = new QPushButton(QStringLiteral("Pesquisar"), pagina);
    buscar->setObjectName(QStringLiteral("BotaoPesquisarAjuda"));
    lh->addWidget(new QLabel(QStringLiteral("Procurar nas respostas:"), pagina));
    lh->addWidget(m_textoAjuda, 1);
    lh->addWidget(buscar);
    lv->addLayout(lh);
    m_respostas = new QListWidget(pagina);
    m_respostas->setObjectName(QStringLiteral("ListaRespostas"));
    m_respostas->setWordWrap(true);
    m_respostas->setAlternatingRowColors(true);
    lv->addWidget(m_respostas, 1);
    // One search shared by the button and the Enter key. The list is cleared before the query
    // runs, so a search that fails leaves it empty instead of showing the answers to an earlier
    // text.
    auto pesquisa = [this] {
        ::protege([this] {
            m_respostas->clear();
            for (const TCad_SolManutencao::Resposta &r : m_logica->BuscaAjuda(m_textoAjuda->text())) {
                // The item adds itself to the list given as its parent. The answer is put in last,
                // so a "%1" inside its text is not taken for a placeholder. Request 41 shows
                // "Solicitação 41" with the trimmed answer below it.
                auto *item = new QListWidgetItem(QStringLiteral("Solicitação %1\n%2").arg(r.indice).arg(r.conclusao.trimmed()),
                                                 m_respostas);
                // The request's number travels with the item, so the click that opens it does not
                // have to read it back from the text.
                item->setData(Qt::UserRole, r.indice);
            }
        });
    };
    connect(buscar, &QPushButton::clicked, this, pesquisa);
    connect(m_textoAjuda, &QLineEdit::returnPressed, this, pesquisa);
    connect(m_respostas, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ::protege([this, item] { m_logica->AbreSolicitacao(item->data(Qt::UserRole).toLongLong()); });
    });
    return pagina;
}

QWidget *TCad_SolManutencaoWindow::montaHistorico(QWidget *pai)
{
    TCad_SolManutencao &l = *m_logica;
    auto *pagina = new QWidget(pai);
    auto *lv = new QVBoxLayout(pagina);
    auto *lh = new QHBoxLayout;
    // Both dates start from the logic's values and go back to it only when the filter button is
    // pressed; changing them alone does not touch the grid.
    m_inicio = new QDateEdit(l.HistoricoInicio, pagina);
    m_inicio->setObjectName(QStringLiteral("w_DataInicial"));
    m_inicio->setCalendarPopup(true);
    // Qt writes the month as MM, unlike the dataset's display formats, which use dd/mm/yyyy; the
    // two patterns cannot be exchanged.
    m_inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fim = new QDateEdit(l.HistoricoFim, pagina);
    m_fim->setObjectName(QStringLiteral("w_DataFinal"));
    m_fim->setCalendarPopup(true);
    m_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_concluidas = new QCheckBox(QStringLiteral("Somente Concluídas"), pagina);
    m_concluidas->setObjectName(QStringLiteral("chkConcluidas"));
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), pagina);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrar"));
    lh->addWidget(new QLabel(QStringLiteral("Período"), pagina));
    lh->addWidget(m_inicio);
    lh->addWidget(new QLabel(QStringLiteral("a"), pagina));
    lh->addWidget(m_fim);
    lh->addWidget(m_concluidas);
    lh->addWidget(filtrar);
    lh->addStretch(1);
    lv->addLayout(lh);
    m_historico = new DBGrid(pagina);
    m_historico->setObjectName(QStringLiteral("DBGridHistorico"));
    m_historico->setReadOnly(true);
    m_historico->setDataset(&l.Historico);
    m_historico->setColumns({QStringLiteral("INDICE"), QStringLiteral("DATA"), QStringLiteral("HORA"),
                             QStringLiteral("TIPO"), QStringLiteral("DATAFIM"), QStringLiteral("HORAFIM"),
                             QStringLiteral("SITUACAO")});
    const std::pair<const char *, const char *> titulos[] = {
        {"INDICE", "Cód"},          {"DATA", "Data"},
        {"HORA", "Hora"},           {"TIPO", "Tipo"},
        {"DATAFIM", "Data Conclusão"}, {"HORAFIM", "Hora Conclusão"},
        {"SITUACAO", "Situação"}};
    // The titles are stored as UTF-8 because of their accents and converted here. Their order has
    // no effect; setColumns above decides the order on the screen.
    for (const auto &[campo, titulo] : titulos)
        l.Historico.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
    PintaGradeZebrada(*m_historico);
    lv->addWidget(m_historico, 2);
    auto *textos = new QHBoxLayout;
    m_assuntoHistorico = new QPlainTextEdit(pagina);
    m_assuntoHistorico->setObjectName(QStringLiteral("w_AssuntoHistorico"));
    m_assuntoHistorico->setReadOnly(true);
    m_respostaHistorico = new QPlainTextEdit(pagina);
    m_respostaHistorico->setObjectName(QStringLiteral("w_RespostaHistorico"));
    m_respostaHistorico->setReadOnly(true);
    auto *ca = new QGroupBox(QStringLiteral("Assunto"), pagina);
    (new QVBoxLayout(ca))->addWidget(m_assuntoHistorico);
    auto *cr = new QGroupBox(QStringLiteral("Resposta"), pagina);
    (new QVBoxLayout(cr))->addWidget(m_respostaHistorico);
    textos->addWidget(ca);
    textos->addWidget(cr);
    lv->addLayout(textos, 1);

    // The two boxes are not bound, so they follow the history through these signals: one for a
    // move to another row, one for a reopened dataset. A closed or empty history blanks both.
    auto mostraTextos = [this] {
        Dataset &h = m_logica->Historico;
        const bool linha = h.active() && !h.isEmpty();
        m_assuntoHistorico->setPlainText(linha ? h.fieldByName("DESCRICAO").asString() : QString());
        m_respostaHistorico->setPlainText(linha ? h.fieldByName("CONCLUSAO").asString() : QString());
    };
    connect(&l.Historico, &Dataset::currentRowChanged, this, mostraTextos);
    connect(&l.Historico, &Dataset::reset, this, mostraTextos);
    connect(filtrar, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // The request being written is saved before the history is read again, so the list can
            // include it. If saving throws, the period is not copied and the list stays as it was.
            m_logica->Gravar();
            m_logica->HistoricoInicio = m_inicio->date();
            m_logica->HistoricoFim = m_fim->date();
            m_logica->SomenteConcluidas = m_concluidas->isChecked();
            m_logica->FiltraHistorico();
        });
    });
    connect(m_historico, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &) {
        ::protege([this] {
            // Takes the dataset's current row, not the clicked index, and so first makes sure that
            // there is a row.
            Dataset &h = m_logica->Historico;
            if (!h.active() || h.isEmpty())
                return;
            m_logica->AbreSolicitacao(h.fieldByName("INDICE").asLargeInt());
        });
    });
    connect(m_historico->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const Field *f = m_historico->datasetModel()->fieldAt(coluna);
        if (f)
            ::protege([this, nome = f->fieldName()] { m_logica->OrdenaHistorico(nome); });
    });
    return pagina;
}

// Opens the asset lookup and puts the choice on a line. The request is saved first, and without a
// request number the lookup does not open.
void TCad_SolManutencaoWindow::escolheEquipamento(const QString &inicio)
{
    TCad_SolManutencao &l = *m_logica;
    l.EntraNasLinhas();
    if (l.SolicitacaoMostrada() == 0)
        return;
    // The request's sector narrows the lookup: sector 7 is passed as "7", while a null or zero
    // sector is passed as an empty text.
    const qint64 setor = l.Agenda.fieldByName("SETOR").isNull()
                             ? 0
                             : l.Agenda.fieldByName("SETOR").asLargeInt();
    LookupRequest pedido{QStringLiteral("Patrim"), setor > 0 ? QString::number(setor) : QString(), inicio, {}, {}};
    const std::optional<QVariant> escolha = LookupProvider::current().choose(this, pedido);
    // Cancelling leaves the lines alone, but a request saved by EntraNasLinhas above stays saved.
    if (!escolha)
        return;
    l.EscolheEquipamento(escolha->toLongLong());
}

void TCad_SolManutencaoWindow::incluiKit()
{
    // The kit dialog is a hook that may be unset; the button and the Insert key then do nothing.
    if (!escolheKit)
        return;
    // The request is settled before the dialog opens, so the user is not asked to choose a kit
    // that would have no request to go to.
    m_logica->EntraNasLinhas();
    if (m_logica->SolicitacaoMostrada() == 0)
        return;
    const auto escolha = escolheKit(this);
    if (!escolha)
        return;
    const auto [kit, vezes] = *escolha;
    m_logica->IncluiKit(kit, vezes);
}

// Returns true when the key has been used, and eventFilter then keeps it from the grid. Insert
// works in any column; the lookup keys only in PATRIM.
bool TCad_SolManutencaoWindow::teclaLinhas(QKeyEvent *e)
{
    Dataset &linhas = m_logica->AgendaPatrim;
    // Insert means a kit only while the lines are open and none is being edited. With Ctrl held it
    // falls through to the code below.
    if (e->key() == Qt::Key_Insert && !(e->modifiers() & Qt::ControlModifier) && linhas.active()
        && !linhas.isEditing()) {
        ::protege([this] { incluiKit(); });
        return true;
    }
    const Field *f = m_linhas->grade()->datasetModel()->fieldAt(m_linhas->grade()->currentIndex().column());
    if (!f || f->fieldName() != u"PATRIM")
        return false;
    const QString texto = e->text();
    // A letter cannot begin a code, so it opens the lookup with itself as the starting text: "b"
    // starts the search at "b". A digit returns false and is typed into the cell as usual, and F1
    // opens the lookup with no starting text.
    const bool letra = texto.size() == 1 && texto.at(0).isLetter() && !(e->modifiers() & Qt::ControlModifier);
    if (e->key() == Qt::Key_F1 || letra) {
        ::protege([this, inicio = letra ? texto : QString()] { escolheEquipamento(inicio); });
        return true;
    }
    return false;
}

void TCad_SolManutencaoWindow::imprime()
{
    ::protege([this] {
        // The subject is taken from the box on the screen, so what is printed is what the user
        // sees there; the field is used only when the header has no such box.
        const QString assunto = m_cabecalho->controle<QPlainTextEdit>(QStringLiteral("DESCRICAO"))
                                    ? m_cabecalho->controle<QPlainTextEdit>(QStringLiteral("DESCRICAO"))->toPlainText()
                                    : m_logica->Agenda.fieldByName("DESCRICAO").asString();
        Report *r = m_logica->Imprimir(assunto);
        if (!r)
            return;
        // Straight to the printer only when the bar has the check box and it is ticked; in any
        // other case the flag is false.
        const bool direto = m_barra && m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked();
        ReportPreviewWindow::previewOrPrint(r->prepare(), direto, window());
    });
}

// The title names the asset of the current line and is blank without lines. The pictures are
// requested only when the hook is set and a request is shown, with the keys for both the request
// and the asset.
void TCad_SolManutencaoWindow::mostraImagensAtuais()
{
    QString nome;
    Dataset &linhas = m_logica->AgendaPatrim;
    if (linhas.active() && !linhas.isEmpty())
        nome = linhas.fieldByName("NOME").asString().trimmed();
    m_tituloImagens->setText(nome);
    if (mostraImagens && m_logica->SolicitacaoMostrada() > 0)
        mostraImagens(findChild<QWidget *>(QStringLiteral("QuadroImagens")), m_logica->ChavesImagens());
}

bool TCad_SolManutencaoWindow::event(QEvent *e)
{
    // Runs on each return to the window. The state is painted after Ativa, so that it shows
    // whatever Ativa has changed. Events can reach the window before the logic exists, hence the
    // test.
    if (m_logica && e->type() == QEvent::WindowActivate) {
        ::protege([this] { m_logica->Ativa(); });
        mostraEstado();
    }
    return QWidget::event(e);
}

bool TCad_SolManutencaoWindow::eventFilter(QObject *o, QEvent *e)
{
    // montaTopo installs this filter on the subject before montaEquipamentos creates the grid, so
    // events may arrive while m_linhas is still null.
    if (!m_logica || !m_linhas)
        return QWidget::eventFilter(o, e);
    if (o == m_linhas->grade()) {
        // Entering the equipment saves a request being written first; leaving it saves a line
        // that has its asset.
        if (e->type() == QEvent::FocusIn)
            ::protege([this] { m_logica->EntraNasLinhas(); });
        if (saiuDaGrade(m_linhas->grade(), e))
            ::protege([this] { m_logica->SaiDaGrade(); });
        // teclaLinhas is asked first and teclaDeLinhas gets only what it leaves, so Insert on an
        // open grid with no line in editing goes to the kit. A key that either one uses does not
        // reach the grid.
        if (e->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(e);
            if (teclaLinhas(k))
                return true;
            if (m_linhas->teclaDeLinhas(k, [this] { m_linhas->novaLinha(QStringLiteral("PATRIM")); },
                                        QStringLiteral("Deseja apagar o Registro?")))
                return true;
        }
        return QWidget::eventFilter(o, e);
    }
    // Only for a new request whose sector is filled. With the sector still missing, the focus goes
    // wherever the user sent it.
    if (e->type() == QEvent::FocusOut && o == m_cabecalho->controle(QStringLiteral("DESCRICAO"))
        && m_logica->Agenda.state() == Dataset::State::Insert
        && !m_logica->Agenda.fieldByName("SETOR").isNull()) {
        // Waits until the current focus change is over. The grid's own FocusIn then runs
        // EntraNasLinhas, so moving on from the subject is also what saves the new request.
        QTimer::singleShot(0, this, [this] { m_linhas->grade()->setFocus(); });
    }
    return QWidget::eventFilter(o, e);
}

void TCad_SolManutencaoWindow::mostraEstado()
{
    // May be called while the window is still being built. monta creates the bar after the header
    // and pages, so a bar that exists means the buttons and combos used below exist too.
    if (!m_logica || !m_barra)
        return;
    TCad_SolManutencao &l = *m_logica;
    const bool editando = l.Agenda.isEditing();
    m_irPara->setEnabled(!editando);
    m_auditoria->setEnabled(!editando);
    // These three were added or refilled by montaTopo, and their enabling is tied here to the
    // request being in editing.
    m_prioridade->setEnabled(editando);
    m_avaliacao->setEnabled(editando);
    m_nomeSetor->setEnabled(editando);
    if (m_barra->Estado())
        m_barra->Estado()->setText(TCad_SolManutencao::TextoEstado(l.Agenda.state()));
}

void TCad_SolManutencaoWindow::mostraDados()
{
    // The flag stops a second call from entering while the first is still writing. m_resposta is
    // built after the situation label, so testing it covers both.
    if (m_mostrando || !m_logica || !m_resposta)
        return;
    m_mostrando = true;
    Dataset &cab = m_logica->Agenda;
    // With no request open, the answer and the situation are blanked, so nothing remains from the
    // request shown before.
    const bool aberto = cab.active() && !cab.isEmpty();
    m_resposta->setPlainText(aberto ? cab.fieldByName("CONCLUSAO").asString() : QString());
    m_situacao->setText(aberto ? TCad_SolManutencao::NomeSituacao(cab.fieldByName("STATUS").value())
                               : QString());
    m_mostrando = false;
}
