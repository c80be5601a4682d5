// The exit screen's tab "Prescrição Médica": period, attendance types and wards, the list of
// prescription parts over the items of the selected part, the print buttons and the automatic
// printing box. Rules live in PrescricoesSaida and ConversaoPrescricaoSaida.

#include "issuing/TCad_SaidaWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "data/Dataset.h"
#include "issuing/TCad_Saida.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/ItensPrescricaoDelegate.h"
#include "documento/PeriodoPrescricaoWindow.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/ListaComTodos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Tells the screen when the period group takes or loses the focus.
class FocoPeriodo : public QObject {
public:
    // Made a child of the group it watches, so the group deletes it and no other pointer has to be
    // kept. The connection has this object as its context and ends together with it.
    FocoPeriodo(QWidget *grupo, std::function<void(bool)> aviso) : QObject(grupo), m_grupo(grupo), m_aviso(std::move(aviso))
    {
        // focusChanged reports moves in the whole application, so the two tests reduce them to
        // crossings of the group's border. Going from one box of the group to another gives true
        // and true and stays silent; going from a box inside to one outside gives true and false
        // and calls m_aviso(false). A null widget, as when another application takes over, counts
        // as outside.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antes, QWidget *depois) {
            const bool estava = antes && m_grupo->isAncestorOf(antes);
            const bool esta = depois && m_grupo->isAncestorOf(depois);
            if (estava != esta)
                m_aviso(esta);
        });
    }

private:
    QWidget *m_grupo;
    std::function<void(bool)> m_aviso;
};

} // namespace

// Builds the page, wires it to m_logica->Prescricoes and inserts it among the pages. The boxes
// don't write to the logic one by one: filtro copies them into FiltroPrescricao just before
// w_ProcessaClick, and the two grids show NotaMed and ListaPrescricaoItem. The lambdas take l by
// reference, which reaches the object inside m_logica and not the local name, so they stay usable
// after this method returns as long as m_logica lives.
void TCad_SaidaWindow::instalaPrescricao(QTabWidget *paginas, QWidget *ficha)
{
    PrescricoesSaida &l = m_logica->Prescricoes;
    auto *aba = new QWidget(paginas);
    aba->setObjectName(QStringLiteral("TabSheetPrescricao"));

    // p ends with this method, so the widgets are taken out of it as plain pointers and the
    // lambdas below capture those pointers, not p.
    PeriodoPrescricaoWindow p(aba, "w_Intervalo", l.FiltroPrescricao.de, l.FiltroPrescricao.ate, false);
    QComboBox *intervalo = p.intervalo;
    QGroupBox *periodo = p.periodo;
    QDateEdit *inicio = p.inicio, *fim = p.fim;
    new FocoPeriodo(periodo, [&l](bool entrou) { l.PeriodoPrescricaoFoco(entrou); });

    auto *eletivo = new QCheckBox(QStringLiteral("Eletivo"), aba);
    eletivo->setObjectName(QStringLiteral("w_CB1"));
    eletivo->setChecked(true);
    auto *emergencia = new QCheckBox(QStringLiteral("Emergência"), aba);
    emergencia->setObjectName(QStringLiteral("w_CB2"));
    emergencia->setChecked(true);
    auto *internamento = new QCheckBox(QStringLiteral("Internamento"), aba);
    internamento->setObjectName(QStringLiteral("w_CB3"));
    auto *alas = new ListaComTodos(QStringLiteral(" Selecione a Ala  "), QStringLiteral("TodasAlas2"),
                                   QStringLiteral("clbTipo2"), 90, aba);
    // Hidden at the start because Internamento starts unticked; its toggled handler below shows
    // and hides the wards from then on.
    alas->setVisible(false);
    // Internamento excludes the other two, while Eletivo and Emergência may be ticked together.
    // The handlers can't chase each other: unticking a box emits toggled(false), which unticks
    // nothing. Ticking Internamento clears the other two and shows the wards; ticking Eletivo
    // afterwards clears Internamento, and that handler hides the wards again.
    connect(eletivo, &QCheckBox::toggled, this, [=](bool v) {
        if (v)
            internamento->setChecked(false);
    });
    connect(emergencia, &QCheckBox::toggled, this, [=](bool v) {
        if (v)
            internamento->setChecked(false);
    });
    connect(internamento, &QCheckBox::toggled, this, [=](bool v) {
        if (v) {
            eletivo->setChecked(false);
            emergencia->setChecked(false);
        }
        alas->setVisible(v);
    });

    auto *dispensadas = new QCheckBox(QStringLiteral("Exibir as prescrições dispensadas"), aba);
    dispensadas->setObjectName(QStringLiteral("CheckBox2"));
    auto *altas = new QCheckBox(QStringLiteral("Exibir Altas"), aba);
    altas->setObjectName(QStringLiteral("w_Altas"));
    auto *automatica = new QCheckBox(QStringLiteral("Imprimir as prescrição diretamente na impressora assim que disponiveis"), aba);
    automatica->setObjectName(QStringLiteral("ImprimePrescricacao"));
    // Has to come before the next two lines, which read the buttons and the direct box out of p.
    p.CriaBotoes("CheckBox5", [&l](bool direto) { l.w_ImprimeClick(direto); });
    QPushButton *processa = p.processa, *imprime = p.imprime;
    QCheckBox *direto = p.direto;
    auto *itensFicha = new QPushButton(QStringLiteral("&Imprimir Itens da Prescrição"), aba);
    itensFicha->setObjectName(QStringLiteral("BitBtn2"));
    auto *quimio = new QPushButton(QStringLiteral("&Quimioterapia"), aba);
    quimio->setObjectName(QStringLiteral("BitBtn12"));
    auto *numero = new QLineEdit(aba);
    numero->setObjectName(QStringLiteral("w_Prescricao2"));
    numero->setMaximumWidth(90);
    auto *tempo = new QLabel(l.LabelTempo, aba);
    tempo->setObjectName(QStringLiteral("LabelTempo"));

    auto *lista = new DBGrid(aba);
    lista->setObjectName(QStringLiteral("DBGridP"));
    lista->setReadOnly(true);
    lista->setDataset(&l.NotaMed);
    lista->setColumns({QStringLiteral("PARACASA"), QStringLiteral("MOTIVOALTA"), QStringLiteral("A_NOTAMED"), QStringLiteral("PARCELA"),
                       QStringLiteral("CODIGOCPS"), QStringLiteral("DATAHORA"), QStringLiteral("NOMEPACIENTE"),
                       QStringLiteral("DATAHORATRAVA"), QStringLiteral("NOMEMEDICO"), QStringLiteral("TIPO"), QStringLiteral("IMPRESSO"),
                       QStringLiteral("NUMEROREF"), QStringLiteral("NOMECONVENIO"), QStringLiteral("FARMACIA_OK"),
                       QStringLiteral("FARMACIAUSER_OK")});
    PintaGradeZebrada(*lista);
    QStringList colunasItens{QStringLiteral("ESTADO"), QStringLiteral("DESCRICAO"), QStringLiteral("SENECESSARIO")};
    // Gives OK1 to OK12, the same twelve names titulosHoras looks up. A change to this range must
    // be made there as well.
    for (int i = 1; i <= 12; ++i)
        colunasItens << QStringLiteral("OK%1").arg(i);
    colunasItens << QStringLiteral("OBS") << QStringLiteral("OBS1");
    auto *itens = new DBGrid(aba);
    itens->setObjectName(QStringLiteral("DBGrid21"));
    itens->setReadOnly(true);
    itens->setDataset(&l.ListaPrescricaoItem);
    itens->setColumns(colunasItens);
    // A view doesn't take ownership of its delegate, so the grid is passed as parent to have it
    // deleted in time.
    itens->setItemDelegate(new ItensPrescricaoDelegate(l.ListaPrescricaoItem, itens));

    auto *caixaLista = new QGroupBox(QStringLiteral("Lista de Prescrições"), aba);
    (new QVBoxLayout(caixaLista))->addWidget(lista);
    auto *caixaItens = new QGroupBox(QStringLiteral("Itens da Prescrição"), aba);
    (new QVBoxLayout(caixaItens))->addWidget(itens);

    auto *tipos = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{eletivo, emergencia, internamento})
        tipos->addWidget(w);
    auto *opcoes = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{dispensadas, altas, automatica})
        opcoes->addWidget(w);
    auto *botoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{processa, imprime, direto, itensFicha, quimio,
                                                        new QLabel(QStringLiteral("Prescrição"), aba), numero, tempo})
        botoes->addWidget(w);
    botoes->addStretch(1);
    auto *topo = new QHBoxLayout;
    auto *datas = new QVBoxLayout;
    datas->addWidget(intervalo);
    datas->addWidget(periodo);
    topo->addLayout(datas);
    topo->addLayout(tipos);
    topo->addWidget(alas);
    topo->addLayout(opcoes);
    topo->addStretch(1);
    auto *lt = new QVBoxLayout(aba);
    lt->addLayout(topo);
    lt->addLayout(botoes);
    lt->addWidget(caixaLista, 3);
    lt->addWidget(caixaItens, 2);
    lt->addWidget(new QLabel(QStringLiteral("Parametros associados: DispensaSeNec, DispensaSeACM, codigodebarra"), aba));

    // Must run before each w_ProcessaClick, or the search would use the values of the previous
    // one. Both callers here, the process button and the entry into the tab, keep that order.
    const auto filtro = [=, &l] {
        PrescricoesSaida::FiltroPrescricoes &f = l.FiltroPrescricao;
        f.de = inicio->date();
        f.ate = fim->date();
        f.eletivo = eletivo->isChecked();
        f.emergencia = emergencia->isChecked();
        f.internamento = internamento->isChecked();
        f.todasAlas = alas->todosMarcado();
        f.alas = alas->marcados();
        f.dispensadas = dispensadas->isChecked();
        f.altas = altas->isChecked();
    };
    // Puts the hour titles on the item columns: entry 0 goes to OK1 and entry 11 to OK12, so
    // TitulosPrescricao has to return at least twelve texts. A field that isn't found is passed
    // over. The columns are set again afterwards so that the grid takes up the new labels.
    const auto titulosHoras = [=, &l] {
        const QStringList t = l.TitulosPrescricao();
        for (int i = 0; i < 12; ++i)
            if (Field *f = l.ListaPrescricaoItem.findField(QStringLiteral("OK%1").arg(i + 1)))
                f->setDisplayLabel(t.at(i));
        itens->setColumns(colunasItens);
    };
    const auto processar = [=, &l] {
        ::protege([=, &l] {
            filtro();
            l.w_ProcessaClick();
        });
    };
    l.AposProcessarPrescricoes = [=, &l] {
        tempo->setText(l.LabelTempo);
        QApplication::beep();
        titulosHoras();
    };
    // Locks the list together with the buttons that act on it. Quimioterapia, the number box and
    // the filter boxes aren't touched.
    l.HabilitaListaPrescricao = [=](bool h) {
        for (QWidget *w : std::initializer_list<QWidget *>{lista, processa, imprime, itensFicha})
            w->setEnabled(h);
    };
    l.ImprimeFicha = [this](const RelatoriosPrescricao::PedidoPrescricao &p) { return RelatoriosPrescricao::Imprime(p, this); };
    // An exit made here shows on the exit page, the focus on its date once the conversion ends.
    l.MostraPaginaSaida = [paginas, ficha] { paginas->setCurrentWidget(ficha); };
    // Finds the date box by the object name that the header table in the constructor gives it, so
    // renaming it there would silently leave the focus where it is.
    l.FocaData = [this] {
        if (QWidget *d = m_ficha->findChild<QWidget *>(QStringLiteral("w_Data")))
            d->setFocus();
    };
    // The hour titles depend on the selected prescription, so they are set again whenever the
    // current row changes.
    connect(&l.NotaMed, &Dataset::currentRowChanged, this, [=] { ::protege(titulosHoras); });

    connect(processa, &QPushButton::clicked, this, processar);
    connect(itensFicha, &QPushButton::clicked, this, [&l] { ::protege([&l] { l.BitBtn2Click(); }); });
    connect(quimio, &QPushButton::clicked, this, [this] { RelatoriosPrescricao::Quimioterapia(this); });
    // editingFinished comes on Enter as well as on leaving the box, so the number is handled
    // without a button.
    connect(numero, &QLineEdit::editingFinished, this, [=, &l] { ::protege([=, &l] { l.w_Prescricao2Exit(numero->text()); }); });
    connect(automatica, &QCheckBox::toggled, this, [&l](bool v) { l.ImprimePrescricacaoClick(v); });
    connect(lista, &QAbstractItemView::doubleClicked, this, [&l] { ::protege([&l] { l.DBGridPDblClick(); }); });

    // Takes the place of the TabSheetPendentes page, which moves one to the right: with that page
    // at 2, this one becomes 2 and the other 3. When the page isn't there, indexOf gives -1 and
    // the tab goes to the end.
    const int posicao = paginas->indexOf(paginas->findChild<QWidget *>(QStringLiteral("TabSheetPendentes")));
    const int indice = paginas->insertTab(posicao < 0 ? paginas->count() : posicao, aba, QStringLiteral("Prescrição Médica"));
    paginas->setTabVisible(indice, m_logica->GrupoPacienteVisivel);
    // Entering the tab runs the search afresh with the boxes as they stand. A change to another
    // tab calls SaiAbaPrescricao while NotaMed is open and does nothing here once it is closed.
    connect(paginas, &QTabWidget::currentChanged, this, [=, &l](int i) {
        if (paginas->widget(i) != aba) {
            if (l.NotaMed.active())
                l.SaiAbaPrescricao();
            return;
        }
        ::protege([=, &l] {
            // The wards are read on the first entry and kept, so the marks made in the list
            // survive leaving the tab. If no ward came back, the next entry tries again. It comes
            // before filtro, which reads the ward marks.
            if (alas->vazia()) {
                l.AbreAlas();
                for (l.Ala1.first(); !l.Ala1.eof(); l.Ala1.next())
                    alas->acrescenta(l.Ala1.fieldByName("A_ALA").asInteger(),
                                     l.Ala1.fieldByName("A_NOME").asString().trimmed());
            }
            filtro();
            l.w_ProcessaClick();
        });
    });
    instalaAprazamento(paginas, aba);
}
