// The exit screen's navigation and document buttons, the go-to keys and the exit list tab.

#include "issuing/TCad_SaidaWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "issuing/TCad_Saida.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "ui/AcoesCadastro.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The exit list in the company's stripes, its "Ok" column a picture: a green tick for a printed
// exit, an empty grey ring for one still open.
class DesenhoLista : public GradeZebradaDelegate {
public:
    DesenhoLista(DBGrid *grade, const QColor &listra, const QColor &selecao)
        : GradeZebradaDelegate(listra, selecao, grade), m_grade(grade)
    {
    }

    // Cells of other columns go to the striped delegate unchanged. For the IMPRESSO column the
    // cell is drawn without its text and the picture is then painted on top.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const Field *f = m_grade->datasetModel() ? m_grade->datasetModel()->fieldAt(index.column()) : nullptr;
        if (!f || f->fieldName() != u"IMPRESSO") {
            GradeZebradaDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The text must be read before it is cleared, since it alone decides between tick and
        // ring.
        const bool impresso = o.text.trimmed() == u"S";
        o.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The picture is a centred square, 4 pixels smaller than the shorter side of the cell: a
        // cell of 60 by 20 gives a side of 16.
        const int lado = std::min(o.rect.width(), o.rect.height()) - 4;
        const QRectF r(o.rect.center().x() - lado / 2.0, o.rect.center().y() - lado / 2.0, lado, lado);
        if (impresso) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(20, 140, 60));
            painter->drawEllipse(r);
            // The pen grows with the picture but never gets thinner than 1.5: a side of 16 gives
            // about 2.3, a side of 8 would give 1.1 and is raised to 1.5.
            painter->setPen(QPen(Qt::white, std::max(1.5, lado / 7.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPolyline(QPolygonF{{r.left() + lado * 0.25, r.top() + lado * 0.52},
                                            {r.left() + lado * 0.43, r.top() + lado * 0.70},
                                            {r.left() + lado * 0.76, r.top() + lado * 0.32}});
        } else {
            painter->setPen(QPen(QColor(150, 150, 150), std::max(1.5, lado / 8.0)));
            painter->setBrush(Qt::NoBrush);
            // The outline is drawn half inside and half outside its path, so the circle shrinks by
            // one pixel on each side. With a side of 16 the pen is 2 wide and its outer edge meets
            // the square exactly.
            painter->drawEllipse(r.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }

private:
    DBGrid *m_grade;
};

} // namespace

// Builds the button rows under the sheet and the list tab, and connects both to the logic object.
// It runs once for the screen, and the actions installed here stay connected after it returns.
void TCad_SaidaWindow::instalaNavegacao(QTabWidget *paginas, QWidget *ficha)
{
    TCad_Saida &l = *m_logica;
    l.InstalaAcoes();
    // The logic asks for a signature through this hook, which keeps the dialog out of it. Without
    // the hook Assina stops before writing anything.
    l.AssinaturaPapel = [this](int autor) { return AssinaturaEletronica::pede(this, autor); };

    // Two rows: in one, the eleven buttons ask for more than a 1280-pixel display gives the
    // whole screen, and the sheet would be cut on the right.
    auto *botoes = new QWidget(ficha);
    auto *linhas = new QVBoxLayout(botoes);
    linhas->setContentsMargins(0, 0, 0, 0);
    auto *lb = new QHBoxLayout;
    linhas->addLayout(lb);
    // The row pointer is captured by reference, so a button lands in whichever row lb points to at
    // that moment. Each step is copied into its connection and runs inside protege.
    auto botao = [this, botoes, &lb](const QString &texto, std::function<void()> passo) {
        auto *b = new QPushButton(texto, botoes);
        lb->addWidget(b);
        connect(b, &QPushButton::clicked, this, [passo] { ::protege(passo); });
        return b;
    };
    // The document's searches, signature and checks.
    botao(QStringLiteral("Busca por Codigo - F6"), [&l] { l.IrParaCodigo(); });
    botao(QStringLiteral("Busca pelo Pedido - F3"), [&l] { l.IrParaPedido(); });
    botao(QStringLiteral("Busca pela Prescrição"), [&l] { l.IrParaPrescricao(); });
    botao(QStringLiteral("Assinatura\nEletrônica"), [&l] { l.Assina(); });
    QPushButton *destravar = botao(QStringLiteral("Destravar ?"), [&l] { l.Destrava(); });
    // The user's right is read once, while the screen is built; a change of the parameter shows
    // only when the screen is built again.
    destravar->setVisible(l.PodeDestravar());
    botao(QStringLiteral("Verificar Integridade"), [&l] { l.Transferencia.VerificaIntegridade(); });
    lb->addStretch(1);
    // The transfer, the audits, the restocking and the chemotherapy sheet.
    lb = new QHBoxLayout;
    // From here on botao fills this second row, because lb now points to it.
    linhas->addLayout(lb);
    QPushButton *transf = botao(QStringLiteral("Transf. Geral"), [&l] { l.Transferencia.TransfGeral(); });
    botao(QStringLiteral("Auditória Itens"), [&l] { l.Auditoria.AuditoriaItem(); });
    botao(QStringLiteral("Auditória Kits"), [&l] { l.Auditoria.AuditoriaKit(); });
    auto *reposicao = botao(QStringLiteral("Reposição"), [&l] { l.Reposicao(); });
    reposicao->setToolTip(QStringLiteral("Incluir itens para reposição do estoque"));
    botao(QStringLiteral("&Quimioterapia"), [this] { RelatoriosPrescricao::Quimioterapia(this); });
    lb->addStretch(1);
    ficha->layout()->addWidget(botoes);
    // The button depends on the exit shown, so its visibility is worked out again whenever the
    // header's row changes or the dataset is reset. The direct call below sets the state before
    // the first signal.
    auto transfVisivel = [transf, &l] { transf->setVisible(l.Transferencia.OfereceTransfGeral()); };
    connect(&l.Saida1, &Dataset::currentRowChanged, transf, transfVisivel);
    connect(&l.Saida1, &Dataset::reset, transf, transfVisivel);
    transfVisivel();

    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [&l] {
        // While the header is being edited F3 does nothing, so the key cannot move the user away
        // from an unsaved exit.
        if (!l.Saida1.isEditing())
            ::protege([&l] { l.IrParaPedido(); });
    });

    // The list tab.
    auto *aba = new QWidget(paginas);
    paginas->addTab(aba, QStringLiteral("Lista Ultimas Saidas"));
    auto *intervalo = new QComboBox(aba);
    intervalo->addItems(TextosIntervalo());
    auto *de = new QDateEdit(QDate::currentDate(), aba);
    auto *ate = new QDateEdit(QDate::currentDate(), aba);
    auto *tipo = new QComboBox(aba);
    tipo->addItems({QStringLiteral("Todos"), QStringLiteral("Todos Consumos")});
    // The entries of the types follow the two general ones. AbreLista takes the first character of
    // an entry as the type's code, so the texts must begin with it.
    for (const TCad_Saida::TipoSaida &t : TCad_Saida::TiposSaida())
        tipo->addItem(t.entrada);
    auto *atendimento = new QLineEdit(aba);
    atendimento->setObjectName(QStringLiteral("ListaAtendimento"));
    atendimento->setPlaceholderText(QStringLiteral("Atendimento"));
    auto *ccusto = new QLineEdit(aba);
    ccusto->setPlaceholderText(QStringLiteral("Centro de Custo"));
    auto *todosCC = new QCheckBox(QStringLiteral("Todos"), aba);
    todosCC->setChecked(true);
    auto *filtrar = new QPushButton(QStringLiteral("&Filtrar"), aba);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrar"));
    auto *quantidade = new QLabel(aba);
    quantidade->setObjectName(QStringLiteral("LabelQuantidade"));
    auto *grade = new DBGrid(aba);
    grade->setObjectName(QStringLiteral("DBGridLista"));
    grade->setReadOnly(true);
    grade->setDataset(&l.Listagem.Lista);
    // This order is also used by the header click below, which turns a column's position into its
    // field name; the grid and the click must share this one list.
    const QStringList colunas{QStringLiteral("IMPRESSO"),  QStringLiteral("CODSAIDA"),    QStringLiteral("PEDIDO"),
                              QStringLiteral("PRESCRICAO"), QStringLiteral("DATA"),       QStringLiteral("HORA"),
                              QStringLiteral("CODIGOINT"), QStringLiteral("NOME"),        QStringLiteral("CCUSTO"),
                              QStringLiteral("A_NOME"),    QStringLiteral("ASSINATURA1"), QStringLiteral("DATA3"),
                              QStringLiteral("CODIGO"),    QStringLiteral("TIPOSAIDA")};
    grade->setColumns(colunas);
    PintaGradeZebrada(*grade);
    if (auto *z = qobject_cast<GradeZebradaDelegate *>(grade->itemDelegate())) {
        // A view does not own its delegate, so replacing it leaves the old one alive. Its colours
        // are read first, and it is then released from the event loop.
        QAbstractItemDelegate *anterior = z;
        grade->setItemDelegate(new DesenhoLista(grade, z->CorDBGrid(), z->CorSelecao()));
        anterior->deleteLater();
    }

    auto *topo = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{intervalo, de, ate, tipo, atendimento, ccusto, todosCC, filtrar,
                                                        new QLabel(QStringLiteral("Quantidade"), aba), quantidade})
        topo->addWidget(w);
    auto *la = new QVBoxLayout(aba);
    la->addLayout(topo);
    la->addWidget(grade, 1);

    // Reads the filter from the controls and opens the list. The control pointers are captured by
    // value because the lambda outlives this function; l refers to the logic object itself.
    auto abre = [=, &l] {
        ::protege([=, &l] {
            l.Listagem.Filtro.de = de->date();
            l.Listagem.Filtro.ate = ate->date();
            l.Listagem.Filtro.tipo = tipo->currentText();
            l.Listagem.Filtro.atendimento = atendimento->text();
            // With the box checked the cost centre typed is ignored but stays in the field, ready
            // for when the box is cleared.
            l.Listagem.Filtro.ccustoNome = todosCC->isChecked() ? QString() : ccusto->text();
            // A refused filter leaves the list empty, and no count of the list before it.
            quantidade->clear();
            quantidade->setText(QString::number(l.Listagem.AbreLista()));
        });
    };
    // Choosing a range only fills the two dates, and the user can still adjust them; the list
    // waits for the filter button. The signal fires for a choice by the user, not for one set by
    // code.
    connect(intervalo, &QComboBox::activated, this, [=, &l](int i) {
        l.Listagem.IntervaloLista(i);
        de->setDate(l.Listagem.Filtro.de);
        ate->setDate(l.Listagem.Filtro.ate);
    });
    connect(filtrar, &QPushButton::clicked, this, abre);
    connect(paginas, &QTabWidget::currentChanged, this, [=](int i) {
        // Entering the tab reads the list again with the current controls, so exits saved in the
        // meantime show up.
        if (paginas->widget(i) == aba)
            abre();
    });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [=, &l](int coluna) {
        ::protege([=, &l] {
            // Sorting reuses the filter already stored and does not read the controls: a type
            // changed but not yet applied with the filter button has no effect here. The dates of
            // a newly chosen range are the exception, since that choice writes them straight into
            // the filter.
            if (coluna >= 0 && coluna < colunas.size())
                quantidade->setText(QString::number(l.Listagem.OrdenaLista(colunas.at(coluna))));
        });
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [=, &l] {
        ::protege([&l] { l.Listagem.MostraDaLista(); });
        paginas->setCurrentIndex(0);
    });
}
