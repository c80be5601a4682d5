/*
 * Shows the exit's kit lines in a grid and turns keys, button clicks and barcode readings into
 * changes of the dataset Saida3, which it shares with the exit logic. A key press goes to tecla
 * first, which begins a line through novaLinha, opens the lookup through consultaKit, or lets the
 * key go on to the grid. In direct mode the AvancaKit callback posts a Down key that comes back
 * through tecla, and leaving the kit column of a new line also ends in novaLinha. The constructor
 * declares the fields before it binds the grid and hooks the selection model after that.
 */
#include "issuing/TCad_SaidaKitsGradeWindow.h"

#include "base/ControleDeErro.h"
#include "issuing/TCad_Saida.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Kept in upper case because colunaAtual upper-cases the field name before comparing it with this.
const QString kKit = QStringLiteral("KIT");

// The kit's name: striped like the rest of the grid, in bold, never edited in place.
class NomeDoKit : public GradeZebradaDelegate {
public:
    using GradeZebradaDelegate::GradeZebradaDelegate;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option first; bold set before this call could be overwritten by
        // it.
        GradeZebradaDelegate::initStyleOption(option, index);
        option->font.setBold(true);
    }
};

void enfileiraTecla(QWidget *alvo, int tecla)
{
    // Posted rather than sent, so the key is handled only after the running handler has returned.
    // The event queue takes ownership of the event and deletes it, hence the plain new.
    QCoreApplication::postEvent(alvo, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
}

} // namespace

TCad_SaidaKitsGradeWindow::TCad_SaidaKitsGradeWindow(TCad_Saida &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    Dataset &ds = m_logica.Saida3;
    auto *titulo = new QLabel(QStringLiteral("             Saidas de Itens por Kits (Digitados individualmente)"), this);
    titulo->setObjectName(QStringLiteral("TituloKits"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);

    m_grade = new DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGridKits"));
    const std::tuple<const char *, const char *, int> colunas[] = {
        {"KIT", "Kit", 8}, {"NOMEKIT", "Descrição do Kit", 50}, {"QUANTIDADE", "Quantidade", 12}, {"CODIGOBARRA", "", 14}};
    QStringList nomes;
    for (const auto &[campo, rotulo, largura] : colunas) {
        Field &f = ds.addField(QLatin1String(campo));
        // The labels are UTF-8 text with accents, so they go through fromUtf8, while the plain
        // ASCII field names can use QLatin1String.
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        f.setDisplayWidth(largura);
        nomes << QLatin1String(campo);
    }
    m_grade->setDataset(&ds);
    m_grade->setColumns(nomes);
    // The column is hidden by its position in nomes, so this must follow setColumns with that same
    // list.
    m_grade->setColumnHidden(nomes.indexOf(QStringLiteral("CODIGOBARRA")), true);
    PintaGradeZebrada(*m_grade);
    // The name column takes its colours from the striped delegate just installed. If the grid
    // carries another kind of delegate, the column simply keeps that one.
    if (auto *zebra = qobject_cast<GradeZebradaDelegate *>(m_grade->itemDelegate())) {
        auto *nome = new NomeDoKit(zebra->CorDBGrid(), zebra->CorSelecao(), m_grade);
        m_grade->setItemDelegateForColumn(nomes.indexOf(QStringLiteral("NOMEKIT")), nome);
    }

    new Escuta(m_grade, [this](QEvent *e) {
        // Returning true keeps the key from the grid; false lets the grid handle it as usual.
        if (e->type() == QEvent::KeyPress)
            return tecla(static_cast<QKeyEvent *>(e));
        return false;
    });
    // The kit column's button opens the lookup without a preset.
    m_grade->setButtonColumns({kKit});
    connect(m_grade, &DBGrid::buttonClicked, this, [this](const QString &campo) {
        if (campo.compare(kKit, Qt::CaseInsensitive) == 0)
            protege([this] { consultaKit(false, {}); });
    });
    // The selection model belongs to the model the grid holds now, so this comes after setDataset.
    // A model set later would bring a new selection model without this connection.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) { saiDaColunaKit(anterior.column(), atual.column()); });

    // The callback is stored in the logic object, which this window only references and which may
    // outlive it. The guarded pointer turns null when the window is destroyed, and the callback
    // then does nothing.
    QPointer<TCad_SaidaKitsGradeWindow> eu(this);
    m_logica.CodigoBarras.AvancaKit = [eu] {
        if (!eu || !eu->direto())
            return;
        eu->m_grade->setFocus();
        enfileiraTecla(eu->m_grade, Qt::Key_Down);
    };

    auto *ferramentas = new QHBoxLayout;
    auto botao = [&](const QString &texto, const QString &nome, std::function<void()> acao) {
        return botaoDaGrade(ferramentas, this, texto, nome, std::move(acao));
    };
    botao(QStringLiteral("Apagar Item"), QStringLiteral("BotaoApagarKit"), [this] {
        // Only a No keeps the kit line.
        apagaLinhaPerguntando(m_logica.Saida3, QStringLiteral("Deseja Apagar Item do Lançamento?"), ApagaQuando::NaoRecusado);
    });
    botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarKit"), [&ds] {
        if (ds.active() && ds.isEditing())
            ds.post();
    });
    botao(QStringLiteral("Ajuda"), QStringLiteral("BotaoAjudaKit"), [this, &ds] {
        // Unlike F1, the button needs a line already being edited; otherwise it does nothing.
        if (colunaAtual() == kKit && ds.isEditing())
            consultaKit(true, {});
    });
    ferramentas->addStretch(1);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(titulo);
    v->addWidget(m_grade, 1);
    v->addLayout(ferramentas);
}

QString TCad_SaidaKitsGradeWindow::colunaAtual() const
{
    const int c = m_grade->currentIndex().column();
    // A grid without rows stands on its first column, the kit.
    if (c < 0)
        return kKit;
    // A column without a field gives an empty name, which matches no column in the callers'
    // comparisons.
    const Field *f = c >= 0 && m_grade->datasetModel() ? m_grade->datasetModel()->fieldAt(c) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

void TCad_SaidaKitsGradeWindow::consultaKit(bool preset, const QString &inicio)
{
    Dataset &ds = m_logica.Saida3;
    if (!ds.active())
        return;
    QVariant atual;
    // The kit is read only when there is a line to read from. A line with kit 12 presets 12; a
    // null or zero kit leaves the preset invalid.
    if (preset && (ds.isEditing() || !ds.isEmpty())) {
        const Field &kit = ds.fieldByName(kKit);
        if (!kit.isNull() && kit.asLargeInt() != 0)
            atual = kit.value();
    }
    const auto escolhido =
        LookupProvider::current().choose(this, LookupRequest{QStringLiteral("ConsultaKits"), {}, inicio, atual, {}});
    // Editing starts only after a choice, so a cancelled lookup leaves the line and the dataset
    // state untouched.
    if (!escolhido)
        return;
    // An empty dataset has no line to edit, so the chosen kit begins one. The value is set but not
    // posted; saving is left to Down, the save button or leaving the column.
    if (!ds.isEditing())
        ds.isEmpty() ? ds.append() : ds.edit();
    ds.fieldByName(kKit).setValue(*escolhido);
}

void TCad_SaidaKitsGradeWindow::novaLinha()
{
    Dataset &ds = m_logica.Saida3;
    // A new kit line still without kit stays as it is, waiting for the next reading.
    const Field &kit = ds.fieldByName(kKit);
    if (ds.state() == Dataset::State::Insert && (kit.isNull() || kit.asLargeInt() == 0))
        return;
    // The open line is posted before the next is appended, so a post that fails with an exception
    // leaves the user on the line that caused it.
    if (ds.isEditing())
        ds.post();
    ds.append();
}

bool TCad_SaidaKitsGradeWindow::tecla(QKeyEvent *event)
{
    Dataset &ds = m_logica.Saida3;
    const int k = event->key();
    // Shift and the keypad flag are left out on purpose of the test: a capital letter still opens
    // the lookup and keypad digits still count as digits.
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // With a reader typing kits, Down saves the kit line and begins the next one.
    if (k == Qt::Key_Down && !mods && direto() && ds.active()
        && (ds.isEditing() || ds.isEmpty() || ds.recNo() >= ds.recordCount())) {
        protege([this] { novaLinha(); });
        return true;
    }
    // A kit number typed into an exit without kit lines begins the first one in the kit column.
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && !mods && ds.active() && !ds.isEditing() && ds.isEmpty()) {
        bool comecou = false;
        protege([&] {
            ds.append();
            comecou = ds.isEditing();
        });
        if (comecou)
            m_grade->setCurrentIndex(m_grade->model()->index(ds.currentRow(), m_grade->datasetModel()->columnOf(kKit)));
        // Once the line exists the digit is passed on, so the grid receives it in the kit cell. If
        // no line could begin, the digit is swallowed.
        return !comecou;
    }
    const bool letra = k >= Qt::Key_A && k <= Qt::Key_Z && !mods;
    if ((k != Qt::Key_F1 && !letra) || colunaAtual() != kKit)
        return false;
    // A letter becomes the start of the search, while F1 opens the lookup with an empty start.
    const QString inicio = letra ? event->text() : QString();
    protege([this, inicio] { consultaKit(true, inicio); });
    return true;
}

void TCad_SaidaKitsGradeWindow::saiDaColunaKit(int colunaAnterior, int colunaNova)
{
    const DatasetModel *m = m_grade->datasetModel();
    // Moving up or down within the kit column gives equal columns and is no departure from it.
    if (!m || colunaAnterior == colunaNova || colunaAnterior != m->columnOf(kKit) || !direto())
        return;
    if (m_logica.Saida3.state() != Dataset::State::Insert)
        return;
    // After the grid has finished moving its cursor.
    QPointer<TCad_SaidaKitsGradeWindow> eu(this);
    QTimer::singleShot(0, this, [eu] {
        // The state is tested again because the line may have been saved or cancelled between the
        // move and the timer.
        if (!eu || eu->m_logica.Saida3.state() != Dataset::State::Insert)
            return;
        protege([&] { eu->novaLinha(); });
        eu->m_grade->setFocus();
        // Home returns the cursor to the first column, the kit. This also happens when novaLinha
        // kept a line without kit, so the cursor waits there for the next reading.
        enfileiraTecla(eu->m_grade, Qt::Key_Home);
    });
}
