/*
 * Puts the reorder point run behind a one-page dialog: text boxes, class and group ranges and a
 * progress area on screen, with the work itself done by the TFormCalculo1 the dialog creates. Each
 * showing asks that object for its ranges and copies them to the widgets through mostraFaixas.
 * "&Calcular" goes the other way: calcular copies the widgets into the object's fields and then
 * starts the run. During the run the object calls back through AoProcessar to fill the progress
 * labels. The steps started by buttons, the tick box or the showing run inside protege.
 */
#include "inventory/TFormCalculo1Dialog.h"

#include "base/ControleDeErro.h"
#include "inventory/TFormCalculo1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The dialog's header only forward-declares TFormCalculo1, so its nested Opcao cannot be named in
// the signature of preenche. The options are turned into plain pairs here, in the same order.
QList<std::pair<int, QString>> pares(const QList<TFormCalculo1::Opcao> &opcoes)
{
    QList<std::pair<int, QString>> p;
    for (const TFormCalculo1::Opcao &o : opcoes)
        p.append({o.codigo, o.nome});
    return p;
}

} // namespace

// The logic object is created as a child of the dialog, so Qt deletes it with the dialog and
// nothing here frees it. It exists before the widgets because the boxes take their starting texts
// from its fields.
TFormCalculo1Dialog::TFormCalculo1Dialog(QWidget *parent)
    : QDialog(parent), m_logica(new TFormCalculo1(this))
{
    setObjectName(QStringLiteral("TFormCalculo1"));
    setWindowTitle(QStringLiteral("Recalculo do Ponto de Pedido"));
    TFormCalculo1 &l = *m_logica;
    auto *abas = new QTabWidget(this);
    auto *pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Ponto de Pedido"));
    auto *lp = new QVBoxLayout(pagina);

    auto *parametros = new QFormLayout;
    // The object name given here is the one under which the box can be found from outside. The
    // text goes in as it is; nothing is checked until the run starts.
    auto caixa = [pagina](const char *nome, const QString &texto) {
        auto *e = new QLineEdit(texto, pagina);
        e->setObjectName(QLatin1String(nome));
        e->setMaximumWidth(80);
        return e;
    };
    m_reposicao = caixa("Reposicao", l.Reposicao);
    m_tempo = caixa("TempoReposicao", l.TempoReposicao);
    m_dias = caixa("DiasConsumo", l.DiasConsumo);
    m_margem = caixa("Margem", l.Margem);
    parametros->addRow(QStringLiteral("Reposição p/ (n) dias"), m_reposicao);
    parametros->addRow(QStringLiteral("Tempo de Reposição p/ (n) dias"), m_tempo);
    parametros->addRow(QStringLiteral("Quant. em dias de consumo p/ Calculo"), m_dias);
    parametros->addRow(QStringLiteral("Margem de Segurança %"), m_margem);
    lp->addLayout(parametros);

    auto *tipos = new QGroupBox(QStringLiteral(" Tipo de Produtos "), pagina);
    auto *lt = new QGridLayout(tipos);
    m_classe1 = faixa(tipos, "Classe1");
    m_classe2 = faixa(tipos, "Classe2");
    lt->addWidget(new QLabel(QStringLiteral("Inicial"), tipos), 0, 0);
    lt->addWidget(m_classe1.codigo, 0, 1);
    lt->addWidget(m_classe1.lista, 0, 2);
    lt->addWidget(new QLabel(QStringLiteral("Final"), tipos), 1, 0);
    lt->addWidget(m_classe2.codigo, 1, 1);
    lt->addWidget(m_classe2.lista, 1, 2);
    lp->addWidget(tipos);

    auto *grupos = new QGroupBox(QStringLiteral(" Grupo de Produtos "), pagina);
    auto *lg = new QGridLayout(grupos);
    m_grupo1 = faixa(grupos, "Grupo1");
    m_grupo2 = faixa(grupos, "Grupo2");
    m_todos = new QCheckBox(QStringLiteral("Todos"), grupos);
    m_todos->setObjectName(QStringLiteral("Todos"));
    // Ticked before the toggled signal is connected further down, so setting the first state does
    // not run MarcaTodos and its queries while the dialog is still being built.
    m_todos->setChecked(l.TodosGrupos);
    lg->addWidget(new QLabel(QStringLiteral("Inicial"), grupos), 0, 0);
    lg->addWidget(m_grupo1.codigo, 0, 1);
    lg->addWidget(m_grupo1.lista, 0, 2);
    lg->addWidget(m_todos, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral("Final"), grupos), 1, 0);
    lg->addWidget(m_grupo2.codigo, 1, 1);
    lg->addWidget(m_grupo2.lista, 1, 2);
    lp->addWidget(grupos);

    auto *lprod = new QHBoxLayout;
    m_produto = caixa("Produto", {});
    lprod->addWidget(new QLabel(QStringLiteral("Filtrar por Produto"), pagina));
    lprod->addWidget(m_produto);
    lprod->addStretch(1);
    lp->addLayout(lprod);

    auto *andamento = new QGridLayout;
    m_nome = new QLabel(pagina);
    m_numero = new QLabel(pagina);
    m_periodo = new QLabel(pagina);
    m_consumo = new QLabel(pagina);
    andamento->addWidget(new QLabel(QStringLiteral("Produto"), pagina), 0, 0);
    andamento->addWidget(m_nome, 0, 1);
    andamento->addWidget(new QLabel(QStringLiteral("Número"), pagina), 1, 0);
    andamento->addWidget(m_numero, 1, 1);
    andamento->addWidget(m_periodo, 2, 0, 1, 2);
    andamento->addWidget(m_consumo, 3, 0, 1, 2);
    lp->addLayout(andamento);
    lp->addStretch(1);

    auto *calcular = new QPushButton(QStringLiteral("&Calcular"), this);
    calcular->setObjectName(QStringLiteral("BotaoCalcular"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BotaoFechar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(calcular);
    botoes->addWidget(fechar);
    auto *tudo = new QVBoxLayout(this);
    tudo->addWidget(abas, 1);
    tudo->addLayout(botoes);

    // The this-> is needed: inside the constructor the plain name calcular is the button, which
    // hides the method.
    connect(calcular, &QPushButton::clicked, this, [this] { protege([this] { this->calcular(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // MarcaTodos comes first because mostraFaixas only displays what the logic object holds; in
    // the other order the boxes would show the ranges from before the tick.
    connect(m_todos, &QCheckBox::toggled, this, [this](bool todos) {
        protege([this, todos] {
            m_logica->MarcaTodos(todos);
            mostraFaixas();
        });
    });
    // Called from inside Calcular, on the same thread as the screen. It may use the labels freely
    // because the logic object that holds it belongs to this dialog.
    l.AoProcessar = [this](const TFormCalculo1::Progresso &p) {
        m_nome->setText(p.nome);
        m_numero->setText(QString::number(p.numero));
        m_periodo->setText(QStringLiteral("Data inicio : ") + p.inicio.toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral(" Até:") + p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        // The decimal point becomes a comma for display: a text of 12.5 is shown as 12,5. Only the
        // label changes, not the figure.
        m_consumo->setText(QStringLiteral("Consumo: ") + p.consumo.toString().replace(u'.', u','));
        // Calcular keeps the event loop waiting, so without this call the labels would not repaint
        // until the end. User input is left out, so a click on "&Calcular" or "&Fechar" cannot
        // start a second run or close the dialog between two products; such events wait in the
        // queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

// Builds a code box and a list that follow each other. The widgets belong to pai, and the returned
// Faixa only points to them, so it can be copied freely. The lists stay empty until preenche fills
// them.
TFormCalculo1Dialog::Faixa TFormCalculo1Dialog::faixa(QWidget *pai, const char *nome)
{
    Faixa f;
    f.codigo = new QLineEdit(pai);
    f.codigo->setObjectName(QStringLiteral("Codigo") + QLatin1String(nome));
    f.codigo->setMaximumWidth(60);
    f.lista = new QComboBox(pai);
    f.lista->setObjectName(QStringLiteral("Lista") + QLatin1String(nome));
    f.lista->setMinimumWidth(240);
    QComboBox *lista = f.lista;
    QLineEdit *codigo = f.codigo;
    // The activated signal comes only from a choice by the user, not from setCurrentIndex. This
    // keeps preenche and the code box below from setting off this handler in turn.
    connect(lista, &QComboBox::activated, this, [lista, codigo](int i) {
        codigo->setText(QString::number(lista->itemData(i).toInt()));
    });
    connect(codigo, &QLineEdit::editingFinished, this, [lista, codigo] {
        // Text that is no number turns into 0 and is looked up as code 0. When the code is not in
        // the list, the list stays where it was, and its entry remains the one codigoDe returns.
        const int i = lista->findData(codigo->text().trimmed().toInt());
        if (i >= 0)
            lista->setCurrentIndex(i);
    });
    return f;
}

// Rebuilds one list, each entry showing "code - name" and carrying the bare code as its data,
// which findData and codigoDe depend on. The list is emptied first, as every refresh calls this
// again and would otherwise repeat the entries. A code missing from the options gives index -1, so
// nothing is selected, although the box still shows the code.
void TFormCalculo1Dialog::preenche(Faixa &f, const QList<std::pair<int, QString>> &opcoes, int codigo)
{
    f.lista->clear();
    for (const auto &[c, nome] : opcoes)
        f.lista->addItem(QString::number(c) + QStringLiteral(" - ") + nome, c);
    f.lista->setCurrentIndex(f.lista->findData(codigo));
    f.codigo->setText(QString::number(codigo));
}

// The list decides, not the typed text: a typed code counts once editingFinished has moved the
// list to it. With nothing selected the data is empty and the result is 0.
int TFormCalculo1Dialog::codigoDe(const Faixa &f)
{
    return f.lista->currentData().toInt();
}

// Both ends of a range share one option list, read once per refresh. Values come from the logic
// object, so it must already hold the wanted ranges when this is called.
void TFormCalculo1Dialog::mostraFaixas()
{
    TFormCalculo1 &l = *m_logica;
    const auto classes = pares(l.Classes());
    const auto grupos = pares(l.Grupos());
    preenche(m_classe1, classes, l.ClasseInicial);
    preenche(m_classe2, classes, l.ClasseFinal);
    preenche(m_grupo1, grupos, l.GrupoInicial);
    preenche(m_grupo2, grupos, l.GrupoFinal);
    for (const Faixa *f : {&m_grupo1, &m_grupo2}) {
        f->lista->setEnabled(!l.TodosGrupos);
        f->codigo->setEnabled(!l.TodosGrupos);
    }
}

// Runs at each showing, so a dialog opened again starts from the ranges FormActivate sets, while
// the day and margin boxes keep what was typed. FormActivate must come before mostraFaixas, which
// only copies its result.
void TFormCalculo1Dialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    protege([this] {
        m_logica->FormShow();
        m_logica->FormActivate();
        mostraFaixas();
    });
}

// Day counts, margin and product are handed over as typed, since the logic object does the
// checking. All fields are copied on each run, so a value corrected after a refused run is picked
// up.
void TFormCalculo1Dialog::calcular()
{
    TFormCalculo1 &l = *m_logica;
    l.Reposicao = m_reposicao->text();
    l.TempoReposicao = m_tempo->text();
    l.DiasConsumo = m_dias->text();
    l.Margem = m_margem->text();
    l.Produto = m_produto->text();
    l.ClasseInicial = codigoDe(m_classe1);
    l.ClasseFinal = codigoDe(m_classe2);
    l.GrupoInicial = codigoDe(m_grupo1);
    l.GrupoFinal = codigoDe(m_grupo2);
    l.Calcular();
}
