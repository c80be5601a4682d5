/*
 * Builds two lower tabs of the entry screen, one for service lines and one for the cost
 * apportionment, and wires the screen's lookups to a TCad_Entrada. Both tab builders make their
 * editable grid the same way and attach the same two listeners, one for keys and one for
 * double-clicks, which hand the current column's field name to the logic. The apportionment's
 * lookups go back out through the consulta hook that instala sets, so they do nothing until it has
 * run. The handlers hold the logic by reference, so it has to outlive the widgets.
 */
#include "receiving/TCad_EntradaPaginasWindow.h"

#include "base/ControleDeErro.h"
#include "receiving/TCad_Entrada.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Gives the field name of the grid's current column, or an empty string when no cell is current or
// the grid has no model. Callers compare the result with known names, so an empty one matches none
// of them.
QString campoAtual(const DBGrid *grade)
{
    const int c = grade->currentIndex().column();
    const Field *f = c >= 0 && grade->datasetModel() ? grade->datasetModel()->fieldAt(c) : nullptr;
    return f ? f->fieldName() : QString();
}

// The keys of an editable detail grid: Insert adds a row (the header being typed is saved
// first, so the row has an entry to belong to), Ctrl+Del deletes the current one after asking,
// Enter saves the row, F1 opens the lookup of the current column.
void teclasDetalhe(DBGrid *grade, TCad_Entrada &logica, std::function<void(const QString &campo)> consultaF1)
{
    new Escuta(grade, [grade, &logica, consultaF1](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const auto novaLinha = [&logica, grade] {
            logica.EntraNasLinhas();
            // The test comes after EntraNasLinhas, so a row is added only if the dataset is open
            // once that call has returned.
            if (Dataset &ds = *grade->dataset(); ds.active())
                ds.append();
        };
        // The row keys go first; F1 is looked at only when teclaDeLinhas did not take the key.
        if (teclaDeLinhas(k, grade, novaLinha, QStringLiteral("Excluir o registro?")))
            return true;
        if (k->key() == Qt::Key_F1) {
            const QString campo = campoAtual(grade);
            protege([consultaF1, campo] { consultaF1(campo); });
            return true;
        }
        return false;
    });
}

// The double-click on a cell stands for its lookup button.
void botaoCelula(DBGrid *grade, std::function<void(const QString &campo)> acao)
{
    // Mouse events of a Qt scroll area arrive at its viewport, so this listener sits there and not
    // on the grid itself, where the keys are heard.
    new Escuta(grade->viewport(), [grade, acao](QEvent *e) {
        if (e->type() != QEvent::MouseButtonDblClick)
            return false;
        const QString campo = campoAtual(grade);
        // The list joins the lookup columns of both grids, and each caller's action picks its own.
        // A double-click on another column is reported as not handled.
        if (campo != u"ATIVIDADEFEDERAL" && campo != u"DEPTO" && campo != u"CUSTOS")
            return false;
        protege([&acao, &campo] { acao(campo); });
        return true;
    });
}

} // namespace

// Stacks the editable apportionment grid and the read-only distribution in a single tab, and lets
// the logic's calcEntrada flag decide which one is on top. The tab itself stays the same in both
// cases.
void TCad_EntradaPaginasWindow::criaRateio(TCad_Entrada &logica, QTabWidget *internas)
{
    auto *pilha = new QStackedWidget(internas);
    pilha->setObjectName(QStringLiteral("PaginaCCustos"));

    // The names come from the finance lists: shown only.
    auto *rateio = grade(logica.Entra4,
                         {{"CUSTOS", "", 0, false, false},
                          {"NomeCustos", "", 0, false, true},
                          {"DEPTO", "", 0, false, false},
                          {"NomeDepto", "", 0, false, true},
                          {"VALOR", "", 0, false, false}},
                         QStringLiteral("GridCCustos"), pilha);
    // This local hides the static function grade for the rest of the method, so the panel has to
    // be built before it.
    DBGrid *grade = rateio->grade();
    grade->setToolTip(QStringLiteral("Insert: novo rateio; F1 ou duplo clique: consulta"));
    // The flag tells the logic which gesture asked. On a DEPTO cell whose row has no VALOR yet, a
    // double-click (true) starts a new row, while F1 (false) edits the current one.
    teclasDetalhe(grade, logica, [&logica](const QString &campo) { logica.GridCCustosConsulta(campo, false); });
    botaoCelula(grade, [&logica](const QString &campo) {
        if (campo == u"DEPTO" || campo == u"CUSTOS")
            logica.GridCCustosConsulta(campo, true);
    });
    pilha->addWidget(rateio);

    auto *distribuicao = new DBGrid(pilha);
    distribuicao->setObjectName(QStringLiteral("GridDistribuicao"));
    distribuicao->setDataset(&logica.Distribuicao);
    distribuicao->setColumns({QStringLiteral("CONTAS"), QStringLiteral("NOMENATUREZA"), QStringLiteral("TOTAL")});
    distribuicao->setReadOnly(true);
    pilha->addWidget(distribuicao);

    // Both branches need a common type, hence the cast to QWidget. Using pilha as the connection's
    // context ends the connection when the stack is destroyed.
    auto mostra = [&logica, pilha, rateio, distribuicao] {
        pilha->setCurrentWidget(logica.Mostra.calcEntrada ? static_cast<QWidget *>(distribuicao) : rateio);
    };
    QObject::connect(&logica, &TCad_Entrada::mudou, pilha, mostra);
    // Sets the first page by hand, without waiting for the next mudou.
    mostra();
    internas->addTab(pilha, QStringLiteral("C. Custos/Nat. de Operação"));
}

// The object name goes to the inner grid, not to the returned panel, so a search by that name
// finds the DBGrid. The caller still has to place the panel in a layout or stack.
GradeDocumentoWindow *TCad_EntradaPaginasWindow::grade(Dataset &ds, std::vector<ColunaGrade> colunas,
                                                      const QString &nome, QWidget *pai)
{
    auto *painel = new GradeDocumentoWindow(ds, std::move(colunas), pai);
    painel->grade()->setObjectName(nome);
    painel->protegeSoLeitura();
    return painel;
}

// Puts the service lines, bound to the Servicos dataset, beside a column of boxes bound to the
// header dataset Entra1. The two sides therefore edit different records.
void TCad_EntradaPaginasWindow::criaServicos(TCad_Entrada &logica, QTabWidget *internas)
{
    auto *pagina = new QWidget(internas);
    pagina->setObjectName(QStringLiteral("PaginaServicos"));
    auto *h = new QHBoxLayout(pagina);

    // The key and the net value are the database's.
    auto *painel = grade(logica.Servicos,
                         {{"SEQUENCIA", "", 0, false, true},
                          {"ATIVIDADEFEDERAL", "", 0, false, false},
                          {"DESCRICAO", "", 0, false, false},
                          {"QUANTIDADE", "", 0, false, false},
                          {"UNITARIO", "", 0, false, false},
                          {"DESCONTO", "", 0, false, false},
                          {"LIQUIDO", "", 0, false, true}},
                         QStringLiteral("GridServicos"), pagina);
    DBGrid *grade = painel->grade();
    grade->setToolTip(QStringLiteral("Insert: novo serviço; F1 ou duplo clique no código: atividades"));
    // Serves F1 and the double-click alike. F1 can arrive from any column, so the name is tested
    // here before the activity lookup is opened.
    auto atividade = [&logica](const QString &campo) {
        if (campo == u"ATIVIDADEFEDERAL")
            logica.GridServicosEditButtonClick();
    };
    teclasDetalhe(grade, logica, atividade);
    botaoCelula(grade, atividade);
    h->addWidget(painel, 1);

    // The service taxes are amounts of the header, typed here.
    auto *impostos = new QGroupBox(pagina);
    impostos->setObjectName(QStringLiteral("PanelImpostos"));
    auto *g = new QGridLayout(impostos);
    auto *binder = new FieldBinder(logica.Entra1, impostos);
    int linha = 0;
    // Each pair is a header field and its label. The field also forms the box's object name, so
    // VALORPIS gives w_ServicoVALORPIS, and renaming a field here renames its box.
    for (const auto &[campo, rotulo] : {std::pair{"LIQUIDO", "Valor"}, std::pair{"IRRF", "IRRF"},
                                        std::pair{"VALORPIS", "PIS"}, std::pair{"VALORCOFINS", "COFINS"},
                                        std::pair{"CSLL", "CSLL"}, std::pair{"ISS", "ISS"}, std::pair{"INSS", "INSS"}}) {
        auto *caixa = new QLineEdit(impostos);
        caixa->setObjectName(QStringLiteral("w_Servico") + QString::fromLatin1(campo));
        caixa->setMaximumWidth(120);
        caixa->setAlignment(Qt::AlignRight);
        // The net value is the one box in this group that is shown and not typed.
        if (QLatin1String(campo) == u"LIQUIDO")
            caixa->setReadOnly(true);
        if (QLatin1String(campo) == u"INSS")
            caixa->setToolTip(QStringLiteral("I.N.S.S."));
        binder->bind(caixa, QString::fromLatin1(campo));
        g->addWidget(new QLabel(QString::fromLatin1(rotulo), impostos), linha, 0);
        g->addWidget(caixa, linha, 1);
        ++linha;
    }
    // After the seven boxes in rows 0 to 6, linha is 7; stretching that empty row keeps the boxes
    // together at the top.
    g->setRowStretch(linha, 1);
    h->addWidget(impostos);
    internas->addTab(pagina, QStringLiteral("Serviços"));
}

// Call it after the screen's boxes and buttons exist, because they are found by object name. One
// that is not found is skipped and the rest is still installed.
void TCad_EntradaPaginasWindow::instala(TCad_Entrada &logica, QWidget *janela)
{
    // An empty answer means nothing was chosen, and the logic then leaves its field as it was.
    logica.consulta = [janela](const QString &tipo, const QVariant &inicial) -> std::optional<QVariant> {
        // The finance kinds answer with their own key; the stock's cost centres by CCUSTO.
        const QString chave = tipo == u"CCUSTO" ? QStringLiteral("CCUSTO") : QString();
        return LookupProvider::current().choose(janela, LookupRequest{tipo, {}, {}, inicial, chave});
    };
    // The cost-centre lookup answers F1 in the purchase-reason box too.
    const QList<QWidget *> caixas{janela->findChild<QLineEdit *>(QStringLiteral("w_CCusto")),
                                  janela->findChild<QComboBox *>(QStringLiteral("w_MotivoCompra"))};
    for (QWidget *caixa : caixas) {
        if (!caixa)
            continue;
        new Escuta(caixa, [&logica](QEvent *e) {
            // The type test has to stand first, since the cast to QKeyEvent is valid only for a
            // key event.
            if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_F1)
                return false;
            protege([&logica] { logica.DBEdit2KeyDown(); });
            // F1 counts as handled even when DBEdit2KeyDown does nothing, as it does while the
            // header is not being edited.
            return true;
        });
    }
    // The help button is added only where the search button's parent has a box layout. The
    // qobject_cast here is what makes the static_cast below valid.
    if (auto *busca = janela->findChild<QPushButton *>(QStringLiteral("SpeedButton2"));
        busca && busca->parentWidget() && qobject_cast<QBoxLayout *>(busca->parentWidget()->layout())) {
        auto *ajuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), busca->parentWidget());
        ajuda->setObjectName(QStringLiteral("BotaoAjuda"));
        static_cast<QBoxLayout *>(busca->parentWidget()->layout())->addWidget(ajuda);
        QObject::connect(ajuda, &QPushButton::clicked, janela,
                         [] { protege([] { ChamaManual(QStringLiteral("como dar entrada de produtos")); }); });
    }
}
