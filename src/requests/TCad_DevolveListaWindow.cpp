/*
 * Lets the user filter return requests by period and cost centre, look through them and pass one
 * on for import or printing. Three read-only datasets share one transaction: the list above and,
 * below it, the products and kits of its current row. The constructor builds the controls without
 * loading requests; the owner calls abre to read the filters and open the list, and fecha to close
 * it. Each change of row reopens the two lower grids through mostraItens. The owner receives the
 * chosen number through importa and imprime, which may be left unset.
 */
#include "requests/TCad_DevolveListaWindow.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "requests/TCad_Devolve.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCad_DevolveListaWindow::TCad_DevolveListaWindow(TCad_Devolve &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    Transaction &tr = logica.TransacaoListaPedidos();
    m_lista = new Dataset(tr, this);
    m_lista->setReadOnly(true);
    m_produtos = new Dataset(tr, this);
    m_produtos->setReadOnly(true);
    m_kits = new Dataset(tr, this);
    m_kits->setReadOnly(true);
    // Readies the two item datasets for good; from here on mostraItens only changes the parameter
    // N and opens them again.
    TCad_Devolve::PreparaItensPedido(*m_produtos, *m_kits);
    // The labels are plain char literals with accents, hence the fromUtf8 in the loop.
    const std::pair<const char *, const char *> rotulos[] = {
        {"NUMERO", "Devolução"}, {"DATA", "Data"},       {"HORA", "Hora"},         {"NOMECCUSTO", "Centro de Custo"},
        {"CODIGOINT", "CPS"},    {"IMPRESSO", "Impresso"}, {"BAIXADO", "Concluido"}};
    for (const auto &[campo, rotulo] : rotulos)
        m_lista->addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(rotulo));
    m_lista->addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    // The dataset formats write months as mm and minutes as nn, unlike the Qt format of the date
    // boxes below, where MM is the month.
    m_lista->addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));
    m_produtos->addField(QStringLiteral("CODIGO")).setDisplayLabel(QStringLiteral("Codigo"));
    m_produtos->addField(QStringLiteral("A_NOME")).setDisplayLabel(QStringLiteral("Descrição do Produto"));
    m_produtos->addField(QStringLiteral("QUANTIDADE")).setDisplayLabel(QStringLiteral("Quantidade"));
    m_kits->addField(QStringLiteral("KIT")).setDisplayLabel(QStringLiteral("Kit"));
    m_kits->addField(QStringLiteral("NOMEKIT")).setDisplayLabel(QStringLiteral("Descrição"));
    m_kits->addField(QStringLiteral("QUANTIDADE")).setDisplayLabel(QStringLiteral("Quantidade"));

    // The period starts as the last seven days up to today, worked out once when the screen is
    // built: built on the 15th, it runs from the 8th to the 15th.
    m_inicio = new QDateEdit(QDate::currentDate().addDays(-7), this);
    m_inicio->setObjectName(QStringLiteral("w_DataInicial"));
    m_inicio->setCalendarPopup(true);
    m_inicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_fim = new QDateEdit(QDate::currentDate(), this);
    m_fim->setObjectName(QStringLiteral("w_DataFinal"));
    m_fim->setCalendarPopup(true);
    m_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_comCCusto = new QCheckBox(QStringLiteral("Centro Custo"), this);
    m_comCCusto->setObjectName(QStringLiteral("w_ComCCusto"));
    m_ccustos = new QComboBox(this);
    m_ccustos->setObjectName(QStringLiteral("bd_CCustoLista"));
    m_ccustos->setMinimumContentsLength(28);
    m_ccusto = new QLineEdit(this);
    m_ccusto->setObjectName(QStringLiteral("w_CCustoLista"));
    m_ccusto->setMaximumWidth(70);
    // The code travels as item data. The search from the code box and the filter in abre both
    // depend on it.
    for (const ItemLista &c : logica.CentrosCustoListaPedidos())
        m_ccustos->addItem(c.nome, c.codigo);
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    atualizar->setObjectName(QStringLiteral("BotaoAtualizarLista"));
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setObjectName(QStringLiteral("BotaoImprimirLista"));

    auto *grade = new DBGrid(this);
    grade->setObjectName(QStringLiteral("DBGridSolDev"));
    grade->setReadOnly(true);
    grade->setDataset(m_lista);
    grade->setColumns({QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("NOMECCUSTO"),
                       QStringLiteral("CODIGOINT"), QStringLiteral("IMPRESSO"), QStringLiteral("BAIXADO")});
    PintaGradeZebrada(*grade);
    auto *produtos = new DBGrid(this);
    produtos->setObjectName(QStringLiteral("DBGridSolDevProdutos"));
    produtos->setReadOnly(true);
    produtos->setDataset(m_produtos);
    produtos->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE")});
    PintaGradeZebrada(*produtos);
    auto *kits = new DBGrid(this);
    kits->setObjectName(QStringLiteral("DBGridSolDevKits"));
    kits->setReadOnly(true);
    kits->setDataset(m_kits);
    kits->setColumns({QStringLiteral("KIT"), QStringLiteral("NOMEKIT"), QStringLiteral("QUANTIDADE")});
    PintaGradeZebrada(*kits);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Data de"), this));
    topo->addWidget(m_inicio);
    topo->addWidget(new QLabel(QStringLiteral("até"), this));
    topo->addWidget(m_fim);
    topo->addSpacing(12);
    topo->addWidget(m_comCCusto);
    topo->addWidget(m_ccusto);
    topo->addWidget(m_ccustos);
    topo->addWidget(atualizar);
    topo->addWidget(imprimir);
    topo->addStretch(1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(produtos, 3);
    baixo->addWidget(kits, 2);
    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(grade, 3);
    l->addLayout(baixo, 2);
    auto *nota = new QLabel(QStringLiteral("Somente as solicitações efetuadas para este Estoque estarão disponiveis"), this);
    nota->setObjectName(QStringLiteral("l_Aviso"));
    l->addWidget(nota);

    // activated comes only from a choice by the user, so the setCurrentIndex made from the code
    // box does not come back here.
    connect(m_ccustos, &QComboBox::activated, this, [this](int i) { m_ccusto->setText(m_ccustos->itemData(i).toString()); });
    connect(m_ccusto, &QLineEdit::editingFinished, this, [this] {
        // An unlisted code leaves the list where it was, and abre filters by the list, not by the
        // text typed.
        const int i = m_ccustos->findData(m_ccusto->text().trimmed().toInt());
        if (i >= 0)
            m_ccustos->setCurrentIndex(i);
    });
    connect(atualizar, &QPushButton::clicked, this, [this] { ::protege([this] { abre(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // The second test matters because calling an empty std::function throws.
        if (const qint64 n = selecionado(); n > 0 && imprime)
            ::protege([this, n] { imprime(n); });
    });
    connect(m_lista, &Dataset::currentRowChanged, this, [this] { ::protege([this] { mostraItens(); }); });
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        // No protege around this call: the owner's function has its own around the import.
        if (const qint64 n = selecionado(); n > 0 && importa)
            importa(n);
    });
}

TCad_DevolveListaWindow::~TCad_DevolveListaWindow() = default;

// Returns 0 when nothing is selected. The print and import handlers test for it, and mostraItens
// passes it on as a number.
qint64 TCad_DevolveListaWindow::selecionado() const
{
    if (!m_lista->active() || m_lista->isEmpty())
        return 0;
    return m_lista->fieldByName("NUMERO").asLargeInt();
}

// The cost centre counts only with the box ticked and an entry selected; otherwise an empty
// optional goes to the logic and the list is not narrowed.
void TCad_DevolveListaWindow::abre()
{
    std::optional<int> ccusto;
    if (m_comCCusto->isChecked() && m_ccustos->currentIndex() >= 0)
        ccusto = m_ccustos->currentData().toInt();
    m_logica.AbreListaPedidos(*m_lista, m_inicio->date(), m_fim->date(), ccusto);
    // Called directly instead of waiting for the row signal, so that an empty result also renews
    // the lower grids, with number 0.
    mostraItens();
}

void TCad_DevolveListaWindow::fecha()
{
    for (Dataset *d : {m_kits, m_produtos, m_lista})
        d->close();
}

void TCad_DevolveListaWindow::mostraItens()
{
    const qint64 n = selecionado();
    for (Dataset *d : {m_produtos, m_kits}) {
        // Closed first so that the next open runs the query with the new number.
        d->close();
        d->setParam(QStringLiteral("N"), n);
        d->open();
    }
}
