/*
 * Shows a TFiltroInterDep as a window: the choices live in that object, and the widgets only
 * mirror them. Ticks, option boxes, code lookups and launches call its methods, mostly through
 * executa(), while the combos, stay texts, date and time are written straight into its public
 * fields. atualizaProprios() carries values the other way, from the object to the widgets. The end
 * of the code keeps one dialog for the run, shared by the main menu and by
 * MostraSelecaoInternamentos().
 */
#include "patientcare/TFiltroInterDepDialog.h"

#include "patientcare/TFiltroInterDep.h"
#include "ui/ListaComTodos.h"
#include "ui/LookupProvider.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// Builds the widgets in screen order and connects each as it goes. The launch buttons come last
// because atualizaProprios() takes a non-null m_tela as the sign that every widget it touches
// exists.
TFiltroInterDepDialog::TFiltroInterDepDialog(TFiltroInterDep &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    auto *alas = new ListaComTodos(QStringLiteral("Selecione a Ala  "), QStringLiteral("cbTodasAlas"),
                                   QStringLiteral("clbTipo1"), 160, this);
    alas->setObjectName(QStringLiteral("GroupBox1"));
    m_todasAlas = alas->todos();
    m_alas = alas->lista();
    m_alas->setToolTip(QStringLiteral("Duplo click para inversão de seleção"));
    // Row n of the list is element n of clbTipo1. The tick handler below and atualizaProprios()
    // pair them by that number, so the list must not be sorted or filtered on its own.
    for (const auto &a : m_filtro.clbTipo1)
        alas->acrescenta(a.ala, a.nome);
    areaFiltro()->insertWidget(0, alas);
    connect(m_todasAlas, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_filtro.TodasAlasClick(marcado); }); });
    // The list inverts its ticks itself on a double click; each change reaches the logic.
    connect(m_alas, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // row() answers -1 for an item that is not in the list, hence the range test before it
        // serves as an index.
        const int linha = m_alas->row(item);
        const bool marcada = item->checkState() == Qt::Checked;
        // itemChanged also reports changes other than the tick, so MarcaAla() is called only when
        // the tick really differs from the stored one.
        if (linha >= 0 && size_t(linha) < m_filtro.clbTipo1.size() && m_filtro.clbTipo1[size_t(linha)].marcada != marcada)
            m_filtro.MarcaAla(linha, marcada);
    });

    auto *opcoes = new QGroupBox(QStringLiteral("Opções"), this);
    opcoes->setObjectName(QStringLiteral("w_Opcoes"));
    auto *go = new QGridLayout(opcoes);
    int i = 0;
    for (const auto &c : m_filtro.caixas()) {
        auto *cb = new QCheckBox(c->caption, opcoes);
        cb->setObjectName(c->nome);
        // Two columns, filled row by row: option 0 goes to (0,0), option 1 to (0,1), option 2 to
        // (1,0).
        go->addWidget(cb, i / 2, i % 2);
        ++i;
        // Copied because the handler outlives this loop; it finds its option again by name.
        const QString nome = c->nome;
        connect(cb, &QCheckBox::clicked, this,
                [this, nome](bool marcado) { executa([this, nome, marcado] { m_filtro.CaixaClick(nome, marcado); }); });
        m_opcoes[nome] = cb;
    }
    m_tipo = new QComboBox(opcoes);
    m_tipo->setObjectName(QStringLiteral("w_TipoLeito"));
    m_tipo->addItems(TFiltroInterDep::TiposLeito);
    m_ordem = new QComboBox(opcoes);
    m_ordem->setObjectName(QStringLiteral("ComboBox1"));
    m_ordem->addItems(TFiltroInterDep::Ordens);
    // First free row below the options, rounded up: 4 options fill rows 0 and 1 and give 2, 5
    // options also use row 2 and give 3.
    const int linha = (i + 1) / 2;
    go->addWidget(new QLabel(QStringLiteral("Tipo"), opcoes), linha, 0);
    go->addWidget(m_tipo, linha, 1);
    go->addWidget(new QLabel(QStringLiteral("Ordenar por"), opcoes), linha + 1, 0);
    go->addWidget(m_ordem, linha + 1, 1);
    areaFiltro()->addWidget(opcoes);
    // The index itself is the stored value, so the order of TiposLeito and Ordens fixes its
    // meaning. activated comes only from the user, so setCurrentIndex() in atualizaProprios() does
    // not return here.
    connect(m_tipo, &QComboBox::activated, this, [this](int t) { m_filtro.w_TipoLeito = t; });
    connect(m_ordem, &QComboBox::activated, this, [this](int o) { m_filtro.ComboBox1 = o; });

    auto *linhaDatas = new QWidget(this);
    auto *hd = new QHBoxLayout(linhaDatas);
    hd->setContentsMargins(0, 0, 0, 0);
    m_permanencia = new QGroupBox(QStringLiteral("Permanência"), linhaDatas);
    m_permanencia->setObjectName(QStringLiteral("GroupBox3"));
    auto *hp = new QHBoxLayout(m_permanencia);
    m_perm1 = new QLineEdit(m_permanencia);
    m_perm1->setObjectName(QStringLiteral("w_permanencia1"));
    m_perm2 = new QLineEdit(m_permanencia);
    m_perm2->setObjectName(QStringLiteral("w_permanencia2"));
    hp->addWidget(new QLabel(QStringLiteral("De"), m_permanencia));
    hp->addWidget(m_perm1);
    hp->addWidget(new QLabel(QStringLiteral("Ate"), m_permanencia));
    hp->addWidget(m_perm2);
    auto *referencia = new QGroupBox(QStringLiteral("Data de Referência"), linhaDatas);
    auto *hr = new QHBoxLayout(referencia);
    m_data = new QDateEdit(referencia);
    m_data->setObjectName(QStringLiteral("w_data1"));
    m_data->setCalendarPopup(true);
    m_data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_hora = new QTimeEdit(referencia);
    m_hora->setObjectName(QStringLiteral("w_Hora1"));
    m_hora->setDisplayFormat(QStringLiteral("HH:mm"));
    hr->addWidget(new QLabel(QStringLiteral("De"), referencia));
    hr->addWidget(m_data);
    hr->addWidget(m_hora);
    hd->addWidget(m_permanencia);
    hd->addWidget(referencia);
    areaFiltro()->addWidget(linhaDatas);
    // The text is kept as typed, even when it is not a number; Selecao() judges it at launch.
    // textEdited is not emitted by setText(), so a refresh does not come back through here.
    connect(m_perm1, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.w_permanencia1 = t; });
    connect(m_perm2, &QLineEdit::textEdited, this, [this](const QString &t) { m_filtro.w_permanencia2 = t; });
    // Unlike textEdited, these two signals also fire when the program sets the value, which is why
    // atualizaProprios() blocks them.
    connect(m_data, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_filtro.w_data1 = d; });
    connect(m_hora, &QTimeEdit::timeChanged, this, [this](const QTime &t) { m_filtro.w_Hora1 = t; });

    m_tela = adicionaBotao(QStringLiteral("BitBtn1"), QStringLiteral("&Tela"),
                           [this] { m_filtro.LancaClick(FiltroRelatorio::TagTela); });
    m_impressora = adicionaBotao(QStringLiteral("BitBtn2"), QStringLiteral("&Impressora"),
                                 [this] { m_filtro.LancaClick(FiltroRelatorio::TagImpressora); });
    // Only the two launch buttons follow the signal in this handler; the other widgets are brought
    // up to date by atualizaProprios().
    connect(&m_filtro, &FiltroRelatorio::alterado, this, [this] {
        if (m_tela) {
            m_tela->setEnabled(m_filtro.botaoHabilitado(FiltroRelatorio::TagTela));
            m_impressora->setEnabled(m_filtro.botaoHabilitado(FiltroRelatorio::TagImpressora));
        }
    });
    setWindowTitle(m_filtro.Caption);
    atualiza();
}

void TFiltroInterDepDialog::atualizaProprios()
{
    // A refresh that arrives while the constructor is still running would meet null widget
    // pointers.
    if (!m_tela)
        return;
    m_todasAlas->setChecked(m_filtro.TodasAlas);
    m_alas->setEnabled(m_filtro.alasHabilitadas());
    {
        // setCheckState() emits itemChanged for each tick it changes. The block ends with these
        // braces, so later ticks by the user are reported again.
        const QSignalBlocker b(m_alas);
        for (int i = 0; i < m_alas->count() && size_t(i) < m_filtro.clbTipo1.size(); ++i)
            m_alas->item(i)->setCheckState(m_filtro.clbTipo1[size_t(i)].marcada ? Qt::Checked : Qt::Unchecked);
    }
    for (auto &[nome, cb] : m_opcoes) {
        // The names were taken from caixas() when the window was built, so the logic must go on
        // answering caixa() for each of them.
        const CaixaFiltro *c = m_filtro.caixa(nome);
        cb->setChecked(c->marcado);
        cb->setVisible(c->visivel);
        cb->setEnabled(c->habilitado);
    }
    m_tipo->setCurrentIndex(m_filtro.w_TipoLeito);
    m_ordem->setCurrentIndex(m_filtro.ComboBox1);
    // With "Quantitativo" ticked the stay range and the time disappear, while the reference date
    // stays on screen.
    const bool permanencia = m_filtro.permanenciaHabilitada();
    m_permanencia->setVisible(permanencia);
    m_hora->setVisible(permanencia);
    // setText() moves the cursor to the end, so an unchanged text is left alone and the user can
    // type in the middle of it.
    if (m_perm1->text() != m_filtro.w_permanencia1)
        m_perm1->setText(m_filtro.w_permanencia1);
    if (m_perm2->text() != m_filtro.w_permanencia2)
        m_perm2->setText(m_filtro.w_permanencia2);
    // Both editors would otherwise write their value back into the logic during the refresh. The
    // blockers last until the function returns.
    const QSignalBlocker bd(m_data), bh(m_hora);
    m_data->setDate(m_filtro.w_data1);
    m_hora->setTime(m_filtro.w_Hora1);
    m_tela->setEnabled(m_filtro.botaoHabilitado(FiltroRelatorio::TagTela));
    m_impressora->setEnabled(m_filtro.botaoHabilitado(FiltroRelatorio::TagImpressora));
}

// Opens the insurer lookup on F1 in either code field of the insurer range, and leaves every other
// event to the base class.
bool TFiltroInterDepDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The event is cast only after its type is known to be a key press.
    const bool f1 = event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1;
    const bool primeiro = watched->objectName() == u"edConvenio1";
    FaixaFiltro *convenio = m_filtro.faixa(FaixaFiltro::Tipo::Convenio);
    if (!f1 || !convenio || (!primeiro && watched->objectName() != u"edConvenio2"))
        return FiltroRelatorioDialog::eventFilter(watched, event);
    // The cast relies on the object names: "edConvenio1" and "edConvenio2" must belong to line
    // edits.
    auto *codigo = static_cast<QLineEdit *>(watched);
    const LookupRequest pedido{QStringLiteral("ConsultaConvenio"), {}, {}, codigo->text(), {}};
    // An empty result changes nothing. A chosen code goes to the end of the range whose field
    // received the key.
    if (const std::optional<QVariant> escolhido = LookupProvider::current().choose(this, pedido))
        executa([convenio, primeiro, texto = QString::number(escolhido->toInt())] {
            if (primeiro)
                convenio->SaiCodigo1(texto);
            else
                convenio->SaiCodigo2(texto);
        });
    // The key is consumed even when nothing was chosen, so F1 has no second effect.
    return true;
}

namespace {

// Becomes null by itself when the dialog is destroyed, for example with its parent, so the next
// use makes a new one.
QPointer<TFiltroInterDepDialog> g_dialogo;

TFiltroInterDepDialog *criaDialogo(QWidget *dono)
{
    auto *filtro = new TFiltroInterDep;
    auto *dialogo = new TFiltroInterDepDialog(*filtro, dono);
    // The logic has to exist before the dialog that refers to it, so it gets its owner afterwards.
    // As a child it is deleted after the dialog's own destructor has run, which keeps m_filtro
    // valid until then.
    filtro->setParent(dialogo);
    return dialogo;
}

} // namespace

void RegistraTelaFiltroInterDep()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroInterDep"),
                                {[](QWidget *dono) -> QWidget * {
                                     // The owner counts only when the dialog is made; a later call
                                     // with another owner gets the same dialog under its first
                                     // parent.
                                     if (!g_dialogo)
                                         g_dialogo = criaDialogo(dono);
                                     return g_dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}

void MostraSelecaoInternamentos(QWidget *dono)
{
    if (!g_dialogo)
        g_dialogo = criaDialogo(dono);
    g_dialogo->exec();
}
