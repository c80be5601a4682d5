#include "shell/TFiltroDeptoFormWindow.h"

#include "base/ControleDeErro.h"
#include "shell/ListaUsuariosWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFiltroDeptoFormWindow::TFiltroDeptoFormWindow(Transaction &tr, QWidget *parent)
    : QWidget(parent, Qt::Window), m_logica(new TFiltroDeptoForm(tr, this))
{
    setObjectName(QStringLiteral("TFiltroDeptoForm"));
    setWindowTitle(QStringLiteral("Filtro por Departamentos"));
    m_todos = new QCheckBox(QStringLiteral("Todos"), this);
    m_todos->setObjectName(QStringLiteral("CheckBox1"));
    auto *grupo = new QGroupBox(QStringLiteral(" Departamento "), this);
    m_depto = new QComboBox(grupo);
    m_depto->setObjectName(QStringLiteral("w_Depto"));
    m_depto->setMinimumWidth(280);
    (new QVBoxLayout(grupo))->addWidget(m_depto);
    auto *tela = new QPushButton(QStringLiteral("&Tela"), this);
    tela->setObjectName(QStringLiteral("BitBtn1"));
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn2"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(tela);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_todos);
    layout->addWidget(grupo);
    layout->addLayout(botoes);

    connect(m_todos, &QCheckBox::toggled, this, [this](bool marcado) {
        m_logica->Todos = marcado;
        atualiza();
    });
    connect(m_depto, &QComboBox::currentIndexChanged, this, [this](int i) { m_logica->Departamento = i; });
    // When no department is chosen, TelaClick throws after its message, so MostraListaUsuarios is
    // not reached.
    connect(tela, &QPushButton::clicked, this,
            [this] { protege([this] { MostraListaUsuarios(m_logica->TelaClick(), false, this); }); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    atualiza();
}

void TFiltroDeptoFormWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    protege([this] {
        m_logica->LeDepartamentos();
        // Refilling the box moves its index, and the connected slot would store each move. With
        // Departamento at 2 it would become -1 on clear and 0 on the first addItem, losing the
        // choice restored below.
        const QSignalBlocker b(m_depto);
        m_depto->clear();
        for (const ItemLookup &i : m_logica->Departamentos())
            m_depto->addItem(i.nome);
        m_depto->setCurrentIndex(m_logica->Departamento);
    });
    atualiza();
}

void TFiltroDeptoFormWindow::atualiza()
{
    // Without the blocker setChecked could fire the toggled slot, which calls this method again.
    const QSignalBlocker b(m_todos);
    m_todos->setChecked(m_logica->Todos);
    m_depto->setEnabled(m_logica->departamentoHabilitado());
}
