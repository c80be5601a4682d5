/*
 * Builds the screen on which exits are registered and keeps its widgets in step with one
 * TCad_Saida object. The constructor makes the logic first, then the header, the line tabs and the
 * buttons, and finally activates the logic and paints the first state. After that, input reaches
 * the logic through bound boxes, event filters, signals and the function hooks set on it, while
 * refresh, mostraEstado and mostraDados carry the result back. The header lives in Saida1 and the
 * item lines in Saida2; what may be edited follows the state of Saida1.
 */
#include "issuing/TCad_SaidaWindow.h"

#include "documento/TLeitorMagneticoWindow.h"
#include "issuing/TCodigoBarras.h"
#include "documento/TCodigoBarras1Window.h"
#include "issuing/TCodigoBarrasWindow.h"
#include "issuing/TLeitorCodigoBarras2Window.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "issuing/TCad_Saida.h"
#include "ui/EscolhaAtendimento.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "issuing/TCad_SaidaFechamentoWindow.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaKitsGradeWindow.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/FieldBinder.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Packs the widgets into one row, pushed to the left by the stretch at the end. The layout makes
// the new widget their parent, so whichever parent they were created with no longer owns them.
QWidget *linha(QWidget *pai, std::initializer_list<QWidget *> filhos)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *f : filhos)
        l->addWidget(f);
    l->addStretch(1);
    return w;
}

} // namespace

// The order matters: the logic must exist before the widgets that take it by reference, the header
// panel before the barcode buttons placed in it, and the bar before the closing panel that
// receives it. When access is refused the constructor throws SilentAbort before anything of the
// screen is built, so whoever creates the window must be ready for that exception.
TCad_SaidaWindow::TCad_SaidaWindow(TDados &dadosDaTela, QWidget *parent) : DocumentoWindow(parent)
{
    TCad_Saida *logica = nullptr;
    // Opening is the menu program's access; the toolbar rights are the screen's own program's.
    if (!PermiteAbrirTela(QString::fromLatin1(TCad_Saida::ProgramaDoMenu)))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Saida"));
    setWindowTitle(QStringLiteral("Cadastro de Saidas"));
    logica = new TCad_Saida(dadosDaTela, this);
    m_logica = logica;
    // Set before Cria, so the logic has its way to the occupation map from the start.
    m_logica->MapaOcupacao = [this] { return EscolheAtendimento(this); };
    m_logica->Cria();

    m_binder = new FieldBinder(m_logica->Saida1, this);
    m_binder->setAutoEdit(false);

    auto *paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    auto *ficha = new QWidget(paginas);
    paginas->addTab(ficha, QStringLiteral("Ficha"));

    m_cabecalho = new QWidget(ficha);
    m_cabecalho->setObjectName(QStringLiteral("Panel1"));
    // Without this the panel wouldn't paint its own background, and the colour mostraDados puts
    // into its palette would not show.
    m_cabecalho->setAutoFillBackground(true);
    auto *grade = new QGridLayout(m_cabecalho);

    // The header from the kit's tables, in the order Tab and Enter go through it. The code
    // boxes open their lists on F1 and run the exit's rules when left (eventFilter); their
    // names come from the exit's own look-ups, so the kit binds them as plain boxes. Nothing
    // typed puts the exit into edit: it is changed through Alterar.
    using T = TipoCampoCabecalho;
    // Fields with vincula = false aren't tied to Saida1 by the kit, so the screen has to move
    // their values itself: the type is written when an entry is chosen, and mostraDados fills the
    // type and the business unit. The object names matter as well, since w_Data is looked up by
    // name from the prescription tab.
    m_ficha = new CabecalhoDocumentoWindow(
        m_logica->Saida1,
        {{.rotulo = QStringLiteral("Código"), .campo = QStringLiteral("CODSAIDA"), .largura = 10,
          .somenteLeitura = true, .nome = QStringLiteral("w_CodSaida")},
         {.rotulo = QStringLiteral("Data"), .campo = QStringLiteral("DATA"), .largura = 10, .coluna = 1, .tipo = T::Data,
          .nome = QStringLiteral("w_Data")},
         {.rotulo = QStringLiteral("Tipo"), .campo = QStringLiteral("TIPOSAIDA"), .largura = 26, .coluna = 2,
          .tipo = T::Lista, .vincula = false, .nome = QStringLiteral("w_TipoSaida")},
         {.rotulo = QStringLiteral("Pedido"), .campo = QStringLiteral("PEDIDO"), .largura = 10, .coluna = 3,
          .vincula = false, .nome = QStringLiteral("w_Pedido")},
         {.rotulo = QStringLiteral("Centro de Custo (F1)"), .campo = QStringLiteral("CCUSTO"), .largura = 10,
          .linha = 1, .nome = QStringLiteral("w_CCusto")},
         {.rotulo = QStringLiteral("Unid. Negócio"), .campo = QStringLiteral("UNDNEGOCIO"), .largura = 8, .linha = 1,
          .coluna = 3, .vincula = false, .nome = QStringLiteral("w_UniNegocio")},
         {.rotulo = QStringLiteral("Fornecedor (F1)"), .campo = QStringLiteral("CLIFOR"), .largura = 10, .linha = 2,
          .nome = QStringLiteral("w_CliFor")}},
        Qt::Key_F1, m_cabecalho);
    m_ficha->vinculo().setAutoEdit(false);
    // Each entry carries its code as data and shows the longer text, so the selection is found by
    // code and doesn't depend on the wording or on the order of the list.
    m_tipo = m_ficha->controle<QComboBox>(QStringLiteral("TIPOSAIDA"));
    for (const auto &t : TCad_Saida::TiposSaida())
        m_tipo->addItem(t.entrada, t.codigo);
    m_ccusto = m_ficha->caixa(QStringLiteral("CCUSTO"));
    m_unidade = m_ficha->caixa(QStringLiteral("UNDNEGOCIO"));
    m_parceiro = m_ficha->caixa(QStringLiteral("CLIFOR"));
    m_nomeCCusto = new QLabel(m_ficha);
    m_nomeCCusto->setObjectName(QStringLiteral("l_NomeCCusto"));
    // Row 1 has the cost centre in column 0 and the business unit in column 3; the name fills the
    // two columns between them.
    m_ficha->grade()->addWidget(m_nomeCCusto, 1, 1, 1, 2, Qt::AlignBottom);
    grade->addWidget(m_ficha, 0, 0, 1, 2);

    m_paciente = new QGroupBox(QStringLiteral("Paciente"), m_cabecalho);
    m_paciente->setObjectName(QStringLiteral("GroupBoxPaciente"));
    auto *gp = new QVBoxLayout(m_paciente);
    // Works on the same Saida1 as the header above but has a binder of its own, so refresh and
    // verify have to be called for both. The TRATAMENTOS list isn't bound: mostraDados fills it,
    // and a choice in it is written to TRATAMENTO.
    m_fichaPaciente = new CabecalhoDocumentoWindow(
        m_logica->Saida1,
        {{.rotulo = QStringLiteral("Atendimento (F1)"), .campo = QStringLiteral("CODIGOINT"), .largura = 10,
          .nome = QStringLiteral("w_CodigoInt")},
         {.rotulo = QStringLiteral("Tratamento"), .campo = QStringLiteral("TRATAMENTO"), .largura = 8, .linha = 1,
          .nome = QStringLiteral("w_Tratamento")},
         {.rotulo = QString(), .campo = QStringLiteral("TRATAMENTOS"), .largura = 36, .linha = 1, .coluna = 1,
          .tipo = T::Lista, .vincula = false, .colunas = 3, .nome = QStringLiteral("bd_Tratamento")}},
        Qt::Key_F1, m_paciente);
    m_fichaPaciente->vinculo().setAutoEdit(false);
    gp->addWidget(m_fichaPaciente);
    m_atendimento = m_fichaPaciente->caixa(QStringLiteral("CODIGOINT"));
    m_tratamento = m_fichaPaciente->caixa(QStringLiteral("TRATAMENTO"));
    m_tratamentos = m_fichaPaciente->controle<QComboBox>(QStringLiteral("TRATAMENTOS"));
    m_buscaPaciente = new QPushButton(QStringLiteral("Busca Paciente"), m_fichaPaciente);
    m_buscaMapa = new QPushButton(QStringLiteral("Busca pelo Mapa de Ocupação"), m_fichaPaciente);
    m_nomePaciente = new QLabel(m_fichaPaciente);
    m_nomePaciente->setObjectName(QStringLiteral("l_NomePaciente"));
    m_fichaPaciente->grade()->addWidget(m_buscaPaciente, 0, 1, Qt::AlignBottom);
    m_fichaPaciente->grade()->addWidget(m_buscaMapa, 0, 2, Qt::AlignBottom);
    m_fichaPaciente->grade()->addWidget(m_nomePaciente, 0, 3, Qt::AlignBottom);
    // The search buttons sit between the attendance and the treatment, for Tab and Enter too.
    for (const auto &[de, para] : {std::pair<QWidget *, QWidget *>{m_atendimento, m_buscaPaciente},
                                   {m_buscaPaciente, m_buscaMapa}, {m_buscaMapa, m_tratamento}})
        QWidget::setTabOrder(de, para);
    grade->addWidget(m_paciente, 1, 0, 1, 2);

    auto *itens = new QTabWidget(ficha);
    // Has to add its tabs before the observations: the barcode code recognises the items by index
    // 0 and the kits by index 1, which leaves 2 for the observations.
    instalaCodigoBarras(dadosDaTela, itens, grade);
    auto *obs = new QPlainTextEdit(itens);
    m_binder->bind(obs, QStringLiteral("OBSERVACAO"));
    itens->addTab(obs, QStringLiteral("Observações"));

    m_barra = new BarraCadastro(*m_logica->Acoes, ficha);
    auto *lf = new QVBoxLayout(ficha);
    lf->addWidget(m_cabecalho);
    lf->addWidget(itens, 1);
    lf->addWidget(m_barra);
    lf->addWidget(new TCad_SaidaFechamentoWindow(*m_logica, dadosDaTela, *m_barra, ficha));
    // The labels and the receipt of the exit shown.
    {
        auto *paciente = new QPushButton(QStringLiteral("Etiqueta Paciente"), ficha);
        paciente->setObjectName(QStringLiteral("BitBtn8"));
        auto *kit = new QPushButton(QStringLiteral("Etiqueta"), ficha);
        kit->setObjectName(QStringLiteral("BitBtn5"));
        kit->setToolTip(QStringLiteral("Etiqueta do Kit"));
        auto *soro = new QPushButton(QStringLiteral("Etiqueta"), ficha);
        soro->setObjectName(QStringLiteral("w_EtiquetaSoro"));
        soro->setToolTip(QStringLiteral("Etiqueta de Soro/Medicação"));
        auto *lista = new QPushButton(QStringLiteral("Lista"), ficha);
        lista->setObjectName(QStringLiteral("BitBtn11"));
        lf->addWidget(linha(ficha, {paciente, kit, soro, lista}));
        connect(paciente, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->Impressos.BitBtn8Click(); }); });
        // Takes the report as a pointer to a method, so the three buttons share one set of
        // conditions. The report is built only for an open, non-empty exit that isn't being
        // edited, which keeps unsaved values off the paper. Otherwise the click does nothing.
        const auto previa = [this](ReportDocument (ImpressosSaida::*relatorio)()) {
            ::protege([this, relatorio] {
                if (m_logica->Saida1.active() && !m_logica->Saida1.isEmpty() && !m_logica->Saida1.isEditing())
                    ReportPreviewWindow::preview((m_logica->Impressos.*relatorio)(), window());
            });
        };
        connect(kit, &QPushButton::clicked, this, [previa] { previa(&ImpressosSaida::BitBtn5Click); });
        connect(soro, &QPushButton::clicked, this, [previa] { previa(&ImpressosSaida::w_EtiquetaSoroClick); });
        connect(lista, &QPushButton::clicked, this, [previa] { previa(&ImpressosSaida::BitBtn11Click); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(paginas);
    m_barra->instalaAtalhos(this);
    instalaPedidos(paginas, ficha);
    // Searches the pages for TabSheetPendentes to find its own position, so a page of that name
    // has to be in place before this call.
    instalaPrescricao(paginas, ficha);
    instalaNavegacao(paginas, ficha);

    // activated comes only from a choice by the user, not from setCurrentIndex, so mostraDados can
    // set the list without writing back to the record. Choosing "2-Emprestimo" stores "2". The
    // repaint afterwards is needed because the type decides whether the partner or the patient
    // group shows, and it puts the list back to the stored type if nothing was written.
    connect(m_tipo, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (!m_logica->Saida1.isEditing())
                return;
            m_logica->Saida1.fieldByName("TIPOSAIDA").setValue(m_tipo->itemData(i).toString().left(1));
        });
        mostraDados();
    });
    connect(m_buscaPaciente, &QPushButton::clicked, this,
            [this] { ::protege([this] { escolhe(m_atendimento, QStringLiteral("Atendimento"), QStringLiteral("CODIGOINT")); }); });
    connect(m_buscaMapa, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->BuscaPeloMapa(); }); });
    // The choice goes into the record only during editing, but SaiTratamento runs either way. The
    // field is written first so that the rule finds the new treatment.
    connect(m_tratamentos, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->Saida1.isEditing())
                m_logica->Saida1.fieldByName("TRATAMENTO").setValue(m_tratamentos->itemData(i));
            m_logica->SaiTratamento();
        });
    });
    // These boxes get their F1 lists and their rules on leaving from eventFilter. A box added to
    // the header without being entered here would have neither.
    for (QLineEdit *e : {m_atendimento, m_ccusto, m_tratamento, m_unidade, m_parceiro})
        e->installEventFilter(this);
    m_tratamentos->installEventFilter(this);

    ligaDocumento(m_logica->Saida1, m_logica->Acoes);

    ::protege([this] { m_logica->Ativa(); });
    m_binder->verify();
    m_ficha->vinculo().verify();
    m_fichaPaciente->vinculo().verify();
    mostraEstado();
    mostraDados();
}

// Opens the look-up list for one header field and writes the choice into Saida1; outside editing
// it does nothing. Cancelling returns no value and leaves the record as it was. For CODIGOINT a
// choice of zero is dropped too, because zero stands for no attendance on this screen.
void TCad_SaidaWindow::escolhe(QLineEdit *caixa, const QString &tipo, const QString &campo)
{
    Dataset &cab = m_logica->Saida1;
    if (!cab.isEditing())
        return;
    const QVariant atual = cab.fieldByName(campo).value();
    // The present value is offered as the starting point only when it reads as a number other than
    // zero: 1520 is passed on, while 0, an empty field or a code with letters goes as a null
    // value.
    LookupRequest r{tipo, {}, {}, atual.toLongLong() != 0 ? atual : QVariant(), {}};
    if (auto escolhido = LookupProvider::current().choose(this, r)) {
        if (campo == QLatin1String("CODIGOINT") && escolhido->toLongLong() == 0)
            return;
        cab.fieldByName(campo).setValue(*escolhido);
        // The value was set in the dataset and not in the box, so the bound boxes have to be read
        // again. The focus then returns to the box, and leaving it runs the rules of that field in
        // eventFilter.
        refresh();
        caixa->setFocus();
    }
}

// Runs on showing and on each return to the window, for example from a dialog, and also after the
// call in the constructor. Ativa therefore has to bear being called repeatedly. The repaint
// follows because the datasets may have changed meanwhile.
bool TCad_SaidaWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        ::protege([this] { m_logica->Ativa(); });
        mostraEstado();
        mostraDados();
    }
    return QWidget::event(e);
}

// Reached only once what was typed is saved or dropped (the document kit's guard refuses the
// close otherwise).
void TCad_SaidaWindow::closeEvent(QCloseEvent *e)
{
    ::protege([this] { m_logica->Fecha(); });
    DocumentoWindow::closeEvent(e);
}

// Serves three kinds of widget in turn: the pending item box, the treatment list and the header
// boxes. Returning true swallows the key, so the widget doesn't see it; every other path passes
// the event on. The first two branches end with a return of their own, so the header rules below
// don't apply to them.
bool TCad_SaidaWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_itemPendente) {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F1)
            return QWidget::eventFilter(o, e);
        ::protege([this] {
            // The choice goes into the box as text and not into a dataset, so this list works
            // without an exit in edit.
            const QString atual = m_itemPendente->text().trimmed();
            if (const auto escolhido = LookupProvider::current().choose(
                    this, LookupRequest{QStringLiteral("Produtos"), {}, {}, atual.isEmpty() ? QVariant() : QVariant(atual), {}}))
                m_itemPendente->setText(escolhido->toString());
        });
        return true;
    }
    if (o == m_tratamentos) {
        // Leaving the treatment list by the keyboard goes on to the lines of the patient's exit.
        if (e->type() != QEvent::KeyPress)
            return QWidget::eventFilter(o, e);
        const auto *k = static_cast<QKeyEvent *>(e);
        // Only a plain Tab or Enter jumps to the lines. Shift+Tab fails the test and goes back in
        // the usual way.
        if (k->modifiers() != Qt::NoModifier
            || (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter))
            return QWidget::eventFilter(o, e);
        ::protege([this] { m_logica->SaiTratamento(); });
        // SaiTratamento has already run at this point. Without the grid, or with CODIGOINT at
        // zero, the key takes its normal course to the next widget.
        QWidget *grade = findChild<QWidget *>(QStringLiteral("DBGrid1"));
        if (!grade || m_logica->Saida1.fieldByName("CODIGOINT").asLargeInt() == 0)
            return QWidget::eventFilter(o, e);
        grade->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // In the supplier box the space bar opens the list like F1, so a blank can't be typed
        // there.
        if (o == m_parceiro && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_Space)) {
            ::protege([this] { escolhe(m_parceiro, QStringLiteral("Fornecedor"), QStringLiteral("CLIFOR")); });
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            if (o == m_atendimento)
                ::protege([this] { escolhe(m_atendimento, QStringLiteral("Atendimento"), QStringLiteral("CODIGOINT")); });
            else if (o == m_ccusto)
                ::protege([this] { escolhe(m_ccusto, QStringLiteral("CCUSTO"), QStringLiteral("CCUSTO")); });
            // F1 is swallowed for the treatment and business unit boxes as well, though they open
            // no list here.
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && o != m_parceiro) {
        // Runs after the bound box has written its value.
        QTimer::singleShot(0, this, [this, o] {
            ::protege([this, o] {
                if (o == m_atendimento) {
                    m_logica->SaiAtendimento();
                } else if (o == m_ccusto) {
                    m_logica->SaiCCusto();
                } else if (o == m_tratamento) {
                    m_logica->SaiTratamentoCodigo();
                } else if (o == m_unidade) {
                    // This box isn't bound to Saida1, so its text is handed over; the other rules
                    // take no value from here.
                    m_logica->SaiUnidadeNegocio(m_unidade->text());
                }
            });
            // The rules may have changed other fields, so the bound boxes are read again before
            // names, visibility and lists are worked out from the record.
            refresh();
            mostraDados();
        });
    }
    return QWidget::eventFilter(o, e);
}

// Three binders share Saida1, and each knows just its own widgets. Leaving one out would keep old
// values in part of the screen. The unbound boxes are left to mostraDados.
void TCad_SaidaWindow::refresh()
{
    m_binder->refresh();
    m_ficha->vinculo().refresh();
    m_fichaPaciente->vinculo().refresh();
}

// Makes Enter step to the next field like Tab. Only keys that the focused widget let through
// arrive here, so a grid or a text box that uses Enter itself keeps it.
void TCad_SaidaWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// A new exit is typed from its cost centre, the one field it cannot go without.
void TCad_SaidaWindow::aoIncluir()
{
    m_ccusto->setFocus();
}

// Depends on nothing but the state of Saida1, so it has to be called again after that state
// changes. Estado() is tested because the bar may have no state label.
void TCad_SaidaWindow::mostraEstado()
{
    const bool editando = m_logica->Saida1.isEditing();
    m_buscaPaciente->setEnabled(editando);
    m_buscaMapa->setEnabled(editando);
    if (m_barra->Estado())
        m_barra->Estado()->setText(TCad_Saida::TextoEstado(m_logica->Saida1.state()));
}

// Brings the unbound part of the screen in line with the logic: type, partner or patient group,
// business unit, names, treatments and header colour. It may be called at any time, also without
// an open exit, when it shows empty values. Apart from painting, it opens and closes the patient
// and treatment datasets.
void TCad_SaidaWindow::mostraDados()
{
    // Changing widgets and datasets below can lead back into this method; the flag ends such a
    // nested call at once. It is cleared in the last line, so a return added in between would have
    // to clear it too, or the screen would stop following the record.
    if (m_mostrando)
        return;
    m_mostrando = true;
    TCad_Saida &l = *m_logica;
    Dataset &cab = l.Saida1;
    const bool aberto = cab.active() && !cab.isEmpty();
    const QString tipo = aberto ? cab.fieldByName("TIPOSAIDA").asString().trimmed() : QString();
    // No type gives -1, and findData gives -1 for a code that isn't in the list. Either way the
    // list shows no entry instead of a wrong one.
    const int i = tipo.isEmpty() ? -1 : m_tipo->findData(tipo);
    m_tipo->setCurrentIndex(i);
    m_tipo->setEnabled(cab.isEditing());

    const bool parceiro = l.PainelParceiro();
    m_ficha->mostraCampo(QStringLiteral("CLIFOR"), parceiro);
    // Partner and patient exclude each other: when the supplier field shows, the patient group is
    // hidden even if GrupoPacienteVisivel is set.
    m_paciente->setVisible(l.GrupoPacienteVisivel && !parceiro);
    m_paciente->setEnabled(l.GrupoPacienteHabilitado);
    m_paciente->setToolTip(l.DicaGrupoPaciente);
    m_ficha->mostraCampo(QStringLiteral("UNDNEGOCIO"), l.RotuloUnidadeVisivel);
    // The stored unit is taken over only while browsing. During editing l.UnidadeNegocio may hold
    // what the user has just entered, and reading the record would overwrite it.
    if (aberto && !cab.isEditing()) {
        const qint64 un = cab.fieldByName("UNDNEGOCIO").asLargeInt();
        if (un > 0)
            l.UnidadeNegocio = QString::number(un);
    }
    // Left alone while the cursor is in the box, or a repaint would replace the text being typed.
    if (!m_unidade->hasFocus())
        m_unidade->setText(l.UnidadeNegocio);

    // Patient and open treatments of the attendance shown.
    const qint64 atendimento = aberto ? cab.fieldByName("CODIGOINT").asLargeInt() : 0;
    ::protege([&] {
        // Opens the patient and the treatments only when the attendance differs from the one
        // loaded, since this method runs on each activation and field change. With 1520 loaded, a
        // repaint of 1520 opens nothing, a change to 1533 opens both again, and 0 closes both. A
        // patient that came back empty is looked up again each time.
        if (atendimento != 0) {
            if (!l.Paciente.active() || l.Paciente.isEmpty()
                || l.Paciente.fieldByName("CODIGOCPS").asLargeInt() != atendimento) {
                l.AbrePaciente(atendimento);
                l.AbreTratamentos(atendimento);
            }
        } else if (l.Paciente.active()) {
            l.Paciente.close();
            l.Tratamentos.close();
        }
    });
    ::protege([&] { m_nomeCCusto->setText(l.NomeCCusto()); });
    const bool comPaciente = l.Paciente.active() && !l.Paciente.isEmpty();
    m_nomePaciente->setText(comPaciente ? l.Paciente.fieldByName("A_NOME").asString().trimmed() : QString());
    // TratamentoHabilitado counts only when there is an attendance; without one both boxes stay
    // enabled.
    for (QWidget *w : {static_cast<QWidget *>(m_tratamento), static_cast<QWidget *>(m_tratamentos)})
        w->setEnabled(atendimento == 0 || l.TratamentoHabilitado);
    // Rebuilt from scratch on each call, so the selection has to be restored from the record
    // afterwards. A treatment that isn't among the open ones gives -1 and leaves the list without
    // a selection.
    m_tratamentos->clear();
    if (l.Tratamentos.active()) {
        for (int r = 0; r < l.Tratamentos.recordCount(); ++r) {
            // Reads by row number, so the current record of Tratamentos doesn't have to be moved
            // for the list.
            const QVariant t = l.Tratamentos.valueAt(r, l.Tratamentos.fieldByName("TRATAMENTO"));
            const QString nome = l.Tratamentos.valueAt(r, l.Tratamentos.fieldByName("NOME")).toString();
            const QDate d = l.Tratamentos.valueAt(r, l.Tratamentos.fieldByName("A_DATA")).toDate();
            m_tratamentos->addItem(nome.trimmed() + QStringLiteral("  ") + d.toString(QStringLiteral("dd/MM/yyyy")), t);
        }
        if (aberto)
            m_tratamentos->setCurrentIndex(m_tratamentos->findData(cab.fieldByName("TRATAMENTO").value()));
    }

    // An empty text keeps the present colour. FF00FF paints the panel magenta, and another text
    // brings back the application's button colour.
    const QString cor = l.CorCabecalho();
    if (!cor.isEmpty()) {
        QPalette p = m_cabecalho->palette();
        p.setColor(QPalette::Window, cor == QLatin1String("FF00FF") ? QColor(0xFF, 0x00, 0xFF)
                                                                    : QApplication::palette().color(QPalette::Button));
        m_cabecalho->setPalette(p);
    }
    m_mostrando = false;
}

namespace {

// Queues the key instead of sending it, so it arrives after the handler now running has finished
// with the row or cell. The event must come from new because the queue takes ownership of it.
void enfileiraTecla(QWidget *alvo, int tecla)
{
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
}

// A cell editor of the grid is open (the only widgets the viewport holds).
bool editorAberto(const QAbstractItemView *grade)
{
    // Hidden widgets don't count, so an editor that is closed but not yet deleted isn't taken for
    // an open one.
    for (const QObject *o : grade->viewport()->children())
        if (const auto *w = qobject_cast<const QWidget *>(o); w && w->isVisible())
            return true;
    return false;
}

} // namespace

// Builds the item and kit tabs, then connects the barcode logic to the screen: the direct mode
// typed into the grid, the dialogs, the header buttons and the capture timer. The hooks capture
// widget pointers and l, so they may be called only while this window lives.
void TCad_SaidaWindow::instalaCodigoBarras(TDados &dadosDaTela, QTabWidget *itens, QGridLayout *cabecalho)
{
    TCad_Saida &l = *m_logica;

    // The items tab: its title bar with the direct-barcode box over the item grid.
    auto *abaItens = new QWidget(itens);
    auto *titulo = new QLabel(QStringLiteral("       Saidas de Itens Individuais"), abaItens);
    titulo->setObjectName(QStringLiteral("TituloItens"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    auto *direto = new QCheckBox(QStringLiteral("Dispensa Direto por Codigo de Barras "), abaItens);
    direto->setObjectName(QStringLiteral("w_DispensaDireto"));
    auto *gradeItens = new TCad_SaidaGradeWindow(l, abaItens);
    auto *barraTitulo = new QHBoxLayout;
    barraTitulo->addWidget(titulo);
    barraTitulo->addStretch(1);
    barraTitulo->addWidget(direto);
    auto *vi = new QVBoxLayout(abaItens);
    vi->setContentsMargins(0, 0, 0, 0);
    vi->addLayout(barraTitulo);
    vi->addWidget(gradeItens, 1);
    itens->addTab(abaItens, QStringLiteral("Itens Individuais"));

    auto *kits = new TCad_SaidaKitsGradeWindow(l, itens);
    itens->addTab(kits, QStringLiteral("Kits"));
    // The hook reads the box at the moment it is asked, so the kit grid needs no notice when the
    // box changes.
    kits->DispensaDireto = [direto] { return direto->isChecked(); };

    DBGrid *grade = gradeItens->grade();
    // Index 0 gives the item grid and everything else the kit grid, which includes the
    // observations tab at index 2.
    auto gradeAtiva = [itens, grade, kits]() -> QWidget * {
        return itens->currentIndex() == 0 ? static_cast<QWidget *>(grade) : kits->grade();
    };
    // clicked comes from the user alone, so setting the box from code wouldn't update
    // DispensaDiretoCodigoBarras. The focus goes to the grid so that the reader's next input lands
    // there and not on the box.
    connect(direto, &QCheckBox::clicked, this, [this, direto, grade](bool marcado) {
        m_logica->DispensaDiretoCodigoBarras = marcado;
        if (auto *condensar = findChild<QCheckBox *>(QStringLiteral("w_Condensar")))
            condensar->setChecked(true);
        grade->setFocus();
    });

    // A reader typing products into the item grid: an accepted product moves on to a new line,
    // which starts again in the product column.
    l.Itens.DispensaDireto = [direto, itens] { return direto->isChecked() && itens->currentIndex() == 0; };
    // The queued Down isn't a mere cursor move: in direct mode the listener below turns it into
    // saving the line and appending the next. The focus is set first because the key is meant for
    // the grid.
    l.Itens.AvancaLinha = [grade] {
        grade->setFocus();
        enfileiraTecla(grade, Qt::Key_Down);
    };
    new Escuta(grade, [&l, direto, grade](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // The Enter that closes a cell editor reaches the grid before the cell's value is
        // written (the editor's commit is queued): it must not save the line as it stands, or
        // a code typed or read into a new line is refused as missing.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && editorAberto(grade))
            return true;
        if (!direto->isChecked())
            return false;
        Dataset &ds = l.Saida2;
        // Down appends only from the end of the lines: with five lines, record 3 moves down
        // normally, while record 5 gets a new line. A line being edited, or an empty list,
        // qualifies at any position. With Ctrl or Alt the key keeps its usual meaning.
        if (k->key() != Qt::Key_Down || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || !ds.active()
            || !(ds.isEditing() || ds.isEmpty() || ds.recNo() >= ds.recordCount()))
            return false;
        // A new line still without product stays as it is, waiting for the next reading.
        const Field &produto = ds.fieldByName("CODIGOMM");
        if (ds.state() == Dataset::State::Insert && (produto.isNull() || produto.asLargeInt() == 0))
            return true;
        ::protege([&ds] {
            // A line in edit is saved before the new one is appended. If post throws, append isn't
            // reached and the user stays on the line that was refused.
            if (ds.isEditing())
                ds.post();
            ds.append();
        });
        grade->setFocus();
        return true;
    });
    // When the cursor moves sideways out of CODIGOMM in a line being inserted, Home takes it back
    // to the start of the line for the next reading. A change of row within the same column is
    // ignored. The connection belongs to the grid's present selection model; giving the grid
    // another model would require connecting again.
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [&l, direto, grade](const QModelIndex &atual, const QModelIndex &anterior) {
                const DatasetModel *m = grade->datasetModel();
                if (!m || !direto->isChecked() || anterior.column() == atual.column()
                    || anterior.column() != m->columnOf(QStringLiteral("CODIGOMM"))
                    || l.Saida2.state() != Dataset::State::Insert)
                    return;
                enfileiraTecla(grade, Qt::Key_Home);
            });

    // The barcode dialogs, each created on first use and kept while the screen lives.
    TDados *dados = &dadosDaTela;
    // The dialog is reused, so the type is set on each call and the quantity goes back to 1;
    // otherwise the values of the last use would apply to the next reading.
    l.CodigoBarras.MostraSelecaoCodigoBarras = [this, dados] {
        if (!m_codigoBarras)
            m_codigoBarras = new TCodigoBarrasWindow(m_logica->CodigoBarras, *dados, this);
        m_codigoBarras->logica().meutipo = m_logica->CodigoBarras.MeuTipoCodigoBarras;
        m_codigoBarras->quantidade()->setText(QStringLiteral("1"));
        m_codigoBarras->show();
        m_codigoBarras->raise();
        m_codigoBarras->caixa()->setFocus();
    };
    // After a save in direct-barcode mode the readings go to the tab the user is on: items
    // unless the kit tab shows.
    l.MostraCodigoBarras = [this, dados, itens] {
        if (!m_codigoBarras)
            m_codigoBarras = new TCodigoBarrasWindow(m_logica->CodigoBarras, *dados, this);
        m_codigoBarras->logica().meutipo = itens->currentIndex() == 1 ? QStringLiteral("P") : QStringLiteral("S");
        m_codigoBarras->show();
        m_codigoBarras->raise();
        m_codigoBarras->caixa()->setFocus();
    };
    l.CodigoBarras.MostraPreencheLote = [this, dados] {
        if (!m_preencheLote)
            m_preencheLote = new TCodigoBarras1Window(m_logica->CodigoBarras, *dados, this);
        m_preencheLote->Mostra(m_logica->CodigoBarras.MeuTipoCodigoBarras);
    };
    // Receives the item grid besides the logic, and is given the number of the exit current at the
    // time of the call, since the dialog outlives a change of exit.
    l.ConfirmaCodigosBarras = [this, dados, grade] {
        if (!m_confirmacao)
            m_confirmacao = new TLeitorCodigoBarras2Window(m_logica->CodigoBarras, *dados, grade, this);
        m_confirmacao->Confirma(m_logica->Saida1.fieldByName("CODSAIDA").asLargeInt());
    };
    // Static because the logic keeps a pointer to it after this method has returned; that makes it
    // one object for all windows of this class. Until a capture dialog has been shown, janela is
    // null, prompt() is empty and fecha() does nothing.
    static struct CapturaJanela : CodigoBarrasSaida::CapturaCodigoBarras {
        TLeitorMagneticoWindow *janela = nullptr;
        QString prompt() const override { return janela ? janela->prompt() : QString(); }
        void fecha() override
        {
            if (janela)
                janela->Fecha();
        }
    } captura;
    l.CodigoBarras.MostraCaptura = [this, dados](const QString &prompt) {
        // Both pointers are set before Mostra, so the logic can already ask for the prompt or
        // close the dialog once it is on screen.
        captura.janela = &TLeitorMagneticoWindow::Compartilhado(*dados);
        m_logica->CodigoBarras.Captura = &captura;
        captura.janela->Mostra(prompt);
    };

    // The barcode dialogs of the header panel.
    auto *selecao = new QPushButton(QStringLiteral("Cód. Barras"), m_cabecalho);
    selecao->setObjectName(QStringLiteral("BotaoCodigoBarras"));
    auto *lote = new QPushButton(QStringLiteral("Lote/Validade"), m_cabecalho);
    lote->setObjectName(QStringLiteral("BotaoPreencheLote"));
    lote->setToolTip(QStringLiteral("Prencher Lote/validade"));
    cabecalho->addWidget(linha(m_cabecalho, {selecao, lote}), 0, 2);
    connect(selecao, &QPushButton::clicked, this, [this, itens, gradeAtiva] {
        ::protege([&] {
            // The page is noted before EntraNasLinhas and the change of focus, so the reading goes
            // to the tab that was showing when the button was pressed.
            const bool paginaItens = itens->currentIndex() == 0;
            m_logica->EntraNasLinhas();
            gradeAtiva()->setFocus();
            m_logica->CodigoBarras.SelecaoCodigoBarras(paginaItens);
        });
    });
    // Follows the same order as the button above: note the page, enter the lines, focus the grid,
    // then start the dialog.
    connect(lote, &QPushButton::clicked, this, [this, itens, gradeAtiva] {
        ::protege([&] {
            const bool paginaItens = itens->currentIndex() == 0;
            m_logica->EntraNasLinhas();
            gradeAtiva()->setFocus();
            m_logica->CodigoBarras.PreencheLoteCodigoBarras(paginaItens);
        });
    });

    // The capture dialog's hand-off: polled once a second while the dialog is shown.
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("TimerCodigoBarra"));
    timer->setInterval(1000);
    l.CodigoBarras.LigaTimerCodigoBarra = [timer](bool ligado) { ligado ? timer->start() : timer->stop(); };
    connect(timer, &QTimer::timeout, this, [this, timer] {
        // Stopped during the work, so a reading that takes longer than a second or waits on a
        // message can't be overtaken by the next tick. It starts again only if the logic still
        // wants it, which lets CodigodeBarra end the polling by clearing TimerCodigoBarraAtivo.
        timer->stop();
        ::protege([this] { m_logica->CodigoBarras.CodigodeBarra(); });
        if (m_logica->CodigoBarras.TimerCodigoBarraAtivo)
            timer->start();
    });
    // F7 works wherever the focus is in the window, but is ignored while the exit is in edit.
    auto *f7 = new QShortcut(QKeySequence(Qt::Key_F7), this);
    connect(f7, &QShortcut::activated, this, [this] {
        if (!m_logica->Saida1.isEditing())
            ::protege([this] { m_logica->CodigoBarras.LeitorCodigoBarras(QStringLiteral("Passe o Leitor")); });
    });
}
