#include "issuing/TCad_SaidaGradeWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kProduto = QStringLiteral("CODIGOMM");

// Writes a line in red or olive when its balance is at or below the reorder point.
class CorDaLinha : public QStyledItemDelegate {
public:
    CorDaLinha(DBGrid *grade, QObject *parent) : QStyledItemDelegate(parent), m_grade(grade) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const DatasetModel *m = m_grade->datasetModel();
        if (!m)
            return;
        auto valor = [&](const char *campo) {
            const int c = m->columnOf(QLatin1String(campo));
            return c < 0 ? 0.0 : m->data(index.siblingAtColumn(c), Qt::EditRole).toDouble();
        };
        switch (TCad_Saida::CorDoItem(valor("MOSTRASALDO"), valor("PONTOPEDIDO"))) {
        case TCad_Saida::CorItem::Negativo:
            option->palette.setColor(QPalette::Text, Qt::red);
            break;
        case TCad_Saida::CorItem::AbaixoDoPonto:
            option->palette.setColor(QPalette::Text, QColor(128, 128, 0));
            break;
        case TCad_Saida::CorItem::Normal:
            break;
        }
    }

private:
    DBGrid *m_grade;
};

// The read-only columns keep the line's colour.
class CorDaLinhaSoLeitura : public CorDaLinha {
public:
    using CorDaLinha::CorDaLinha;
    QWidget *createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const override { return nullptr; }
};

} // namespace

TCad_SaidaGradeWindow::TCad_SaidaGradeWindow(TCad_Saida &logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    Dataset &ds = m_logica.Saida2;
    m_grade = new DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setDataset(&ds);
    const std::pair<const char *, const char *> rotulos[] = {
        {"CODIGOMM", "Cod. Prod."}, {"A_NOME", "Descrição do Produto"}, {"NOME", "Unidade"},
        {"QUANTIDADE", "Quant."}, {"MOSTRASALDO", "Saldo"}, {"CODIGOBARRA", "Rastreabilidade"},
        {"LOTE", "Lote"}, {"VALIDADE", "Validade"}, {"LOCALREAL", "Localização"}, {"FALTA", "Falta"},
        {"CONTROLADO", "CT"}, {"ALTAVIGILANCIA", "Alta Vigilância"}, {"PRESCRITOR", "Prescritor"}};
    QStringList colunas;
    for (const auto &[campo, rotulo] : rotulos) {
        ds.fieldByName(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
        colunas << QLatin1String(campo);
    }
    for (const auto &[campo, largura] : {std::pair{"CODIGOMM", 8}, std::pair{"A_NOME", 36}, std::pair{"NOME", 7},
                                         std::pair{"QUANTIDADE", 7}, std::pair{"MOSTRASALDO", 8},
                                         std::pair{"CODIGOBARRA", 14}, std::pair{"LOTE", 10}, std::pair{"VALIDADE", 12},
                                         std::pair{"LOCALREAL", 9}, std::pair{"FALTA", 4}, std::pair{"CONTROLADO", 3},
                                         std::pair{"ALTAVIGILANCIA", 6}, std::pair{"PRESCRITOR", 8}})
        ds.fieldByName(QLatin1String(campo)).setDisplayWidth(largura);
    // The reorder point only decides the colour of the line.
    colunas << QStringLiteral("PONTOPEDIDO");
    m_grade->setColumns(colunas);
    m_grade->setColumnHidden(colunas.size() - 1, true);
    // The product's name takes the room the other columns leave.
    m_grade->horizontalHeader()->setSectionResizeMode(int(colunas.indexOf(QStringLiteral("A_NOME"))), QHeaderView::Stretch);

    auto *cor = new CorDaLinha(m_grade, m_grade);
    auto *soLeitura = new CorDaLinhaSoLeitura(m_grade, m_grade);
    for (int c = 0; c < colunas.size(); ++c) {
        const QString &campo = colunas[c];
        const bool le = campo == u"A_NOME" || campo == u"NOME" || campo == u"MOSTRASALDO" || campo == u"CONTROLADO";
        m_grade->setItemDelegateForColumn(c, le ? soLeitura : cor);
    }

    new Escuta(m_grade, [this](QEvent *e) {
        if (e->type() == QEvent::KeyPress)
            return tecla(static_cast<QKeyEvent *>(e));
        if (e->type() == QEvent::FocusOut && !m_grade->isAncestorOf(QApplication::focusWidget()))
            protege([this] { m_logica.SaiDaGrade(); });
        return false;
    });
    new Escuta(m_grade->viewport(), [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto acao = TCad_Saida::AcaoDoBotao(colunaAtual(), temProduto());
        if (acao == TCad_Saida::AcaoGrade::Nenhuma || colunaAtual() != kProduto)
            return false;
        protege([this, acao] { executa(acao, {}); });
        return true;
    });

    // A cell editor open counts as a line being written when the exit is closed.
    m_logica.ItemEmEdicao = [grade = QPointer<DBGrid>(m_grade)] {
        const QWidget *foco = QApplication::focusWidget();
        return grade && foco && grade->viewport()->isAncestorOf(foco);
    };

    auto *ferramentas = new QHBoxLayout;
    auto botao = [&](const QString &texto, const QString &nome, std::function<void()> acao) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nome);
        connect(b, &QPushButton::clicked, this, [acao] { protege(acao); });
        ferramentas->addWidget(b);
    };
    botao(QStringLiteral("Novo Item"), QStringLiteral("BotaoNovoItem"), [this, &ds] {
        if (ds.active())
            ds.append();
        // A new line is typed from its product, whatever column the last one ended on.
        if (ds.active() && ds.isEditing())
            m_grade->setCurrentIndex(m_grade->model()->index(ds.currentRow(), m_grade->datasetModel()->columnOf(kProduto)));
        m_grade->setFocus();
    });
    botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [&ds] {
        if (ds.active() && ds.isEditing())
            ds.post();
    });
    botao(QStringLiteral("Apagar Item"), QStringLiteral("BotaoApagarItem"),
          [this] { apaga(QStringLiteral("Deseja Apagar Item do Lançamento?")); });
    ferramentas->addStretch(1);
    ferramentas->addWidget(new QLabel(QStringLiteral("Custo"), this));
    m_custo = new QLabel(QStringLiteral("0,00"), this);
    m_custo->setObjectName(QStringLiteral("LabelCusto"));
    m_custo->setToolTip(QStringLiteral("Duplo clique: custo total da saída"));
    new Escuta(m_custo, [this](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        protege([this] { calculaCusto(); });
        return true;
    });
    ferramentas->addWidget(m_custo);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_grade, 1);
    v->addLayout(ferramentas);
}

void TCad_SaidaGradeWindow::calculaCusto()
{
    if (!m_logica.Saida1.active() || m_logica.Saida1.isEmpty())
        return;
    m_custo->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(m_logica.CustoTotal(), 'f', 2));
}

QString TCad_SaidaGradeWindow::colunaAtual() const
{
    const int c = m_grade->currentIndex().column();
    const Field *f = c >= 0 && m_grade->datasetModel() ? m_grade->datasetModel()->fieldAt(c) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

bool TCad_SaidaGradeWindow::temProduto() const
{
    const Dataset &ds = m_logica.Saida2;
    if (!ds.active() || (ds.isEmpty() && !ds.isEditing()))
        return false;
    const Field &f = ds.fieldByName(kProduto);
    return !f.isNull() && f.asLargeInt() != 0;
}

void TCad_SaidaGradeWindow::apaga(const QString &pergunta)
{
    Dataset &ds = m_logica.Saida2;
    if (!ds.active() || ds.isEmpty())
        return;
    if (ds.isEditing()) {
        ds.cancel();
        if (ds.isEmpty())
            return;
    }
    if (Prompter::current().message(Prompter::Kind::Confirmation, pergunta, Prompter::Yes | Prompter::No) == Prompter::mrYes)
        ds.remove();
}

// Opens what the key or the button of the current column asks for and puts its answer in the line.
void TCad_SaidaGradeWindow::executa(TCad_Saida::AcaoGrade acao, const QString &inicio)
{
    Dataset &l = m_logica.Saida2;
    if (!l.active())
        return;
    auto poeNaLinha = [&l](const QString &campo, const QVariant &valor) {
        if (!l.isEditing())
            l.isEmpty() ? l.append() : l.edit();
        l.fieldByName(campo).setValue(valor);
    };
    const bool vazia = l.isEmpty() && !l.isEditing();
    if (acao == TCad_Saida::AcaoGrade::ConsultaProduto) {
        const QVariant atual = vazia ? QVariant() : l.fieldByName(kProduto).value();
        if (auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, atual,
                                                                                   QStringLiteral("NUMERO")}))
            poeNaLinha(kProduto, *escolhido);
    } else if (acao == TCad_Saida::AcaoGrade::ConsultaMedico) {
        const QVariant atual = vazia ? QVariant() : l.fieldByName(QStringLiteral("PRESCRITOR")).value();
        if (auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Medicos"), {}, inicio, atual, {}}))
            poeNaLinha(QStringLiteral("PRESCRITOR"), *escolhido);
    }
}

bool TCad_SaidaGradeWindow::tecla(QKeyEvent *event)
{
    Dataset &ds = m_logica.Saida2;
    const int k = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (k == Qt::Key_Insert && !ctrl) {
        protege([this, &ds] {
            m_logica.SaiDaGrade();
            if (ds.active())
                ds.append();
        });
        return true;
    }
    if (k == Qt::Key_Delete && ctrl) {
        protege([this] { apaga(QStringLiteral("Excluir o item?")); });
        return true;
    }
    // Enter outside a cell editor saves the line being typed. In an editor it only ends the
    // cell: the editor hands its text over after this key, and saving now would lose it.
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && ds.active() && ds.isEditing()) {
        if (!m_grade->viewport()->isAncestorOf(QApplication::focusWidget()))
            protege([&ds] { ds.post(); });
        return true;
    }
    if (k == Qt::Key_F4) {
        protege([this, &ds] {
            QString codigo;
            if (!Prompter::current().input(QStringLiteral("Cód Público"), QStringLiteral("Código"), codigo) || !ds.active() ||
                codigo.trimmed().isEmpty())
                return;
            if (!ds.isEditing() && ds.isEmpty())
                ds.append();
            m_logica.ProdutoDoCodPublico(codigo.trimmed());
        });
        return true;
    }
    const bool letra = k >= Qt::Key_A && k <= Qt::Key_Z && !ctrl && !(event->modifiers() & Qt::AltModifier);
    if (k != Qt::Key_F1 && !letra)
        return false;
    const auto acao = TCad_Saida::AcaoDaTecla(colunaAtual(), k == Qt::Key_F1, temProduto());
    // Letters in the other columns are typed text.
    if (acao == TCad_Saida::AcaoGrade::Nenhuma || acao == TCad_Saida::AcaoGrade::EscolhaLote ||
        (letra && colunaAtual() != kProduto))
        return false;
    const QString inicio = letra ? event->text() : QString();
    protege([this, acao, inicio] { executa(acao, inicio); });
    return true;
}
