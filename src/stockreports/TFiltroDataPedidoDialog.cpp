#include "stockreports/TFiltroDataPedidoDialog.h"

#include "stockreports/TFiltroDataPedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFiltroDataPedidoDialog::TFiltroDataPedidoDialog(TFiltroDataPedido &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroDataPedido::Titulo);
    auto *grupo = new QGroupBox(QStringLiteral(" Usuário que Fez o Pedido "), this);
    grupo->setObjectName(QStringLiteral("GrupoUsuario"));
    auto *h = new QHBoxLayout(grupo);
    m_codigo = new QLineEdit(grupo);
    m_codigo->setObjectName(QStringLiteral("edUsuario"));
    m_codigo->setMaximumWidth(70);
    m_usuario = new QComboBox(grupo);
    m_usuario->setObjectName(QStringLiteral("w_Usuario"));
    m_todos = new QCheckBox(QStringLiteral("Todos"), grupo);
    m_todos->setObjectName(QStringLiteral("cbTodosUsuarios"));
    h->addWidget(new QLabel(QStringLiteral("Inicial"), grupo));
    h->addWidget(m_codigo);
    h->addWidget(m_usuario, 1);
    h->addWidget(m_todos);
    areaFiltro()->addWidget(grupo);
    connect(m_codigo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_filtro.edUsuarioExit(m_codigo->text()); }); });
    // activated is sent only when the user chooses, so the setCurrentIndex of a refresh does not
    // count as a choice.
    connect(m_usuario, &QComboBox::activated, this, [this](int i) { executa([this, i] { m_filtro.w_UsuarioClick(i); }); });
    connect(m_todos, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_filtro.TodosUsuariosClick(marcado); }); });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataPedidoDialog::atualizaProprios()
{
    // m_todos is the last of the three widgets to be made, so once it is set the other two exist
    // as well.
    if (!m_todos)
        return;
    const QSignalBlocker bloqueio(m_usuario);
    // m_itens is a copy of the list the combo was filled from; the names are loaded again only
    // when the filter's list differs from it.
    if (m_itens != m_filtro.itensUsuario()) {
        m_itens = m_filtro.itensUsuario();
        m_usuario->clear();
        for (const ItemLookup &i : m_itens)
            m_usuario->addItem(i.nome);
    }
    // The combo has the filter's order, so the index serves both. An index of -1 shows no user,
    // which also undoes the selection of the first item that filling an empty combo makes.
    m_usuario->setCurrentIndex(m_filtro.indiceUsuario());
    // Setting an equal text would still move the cursor, so it is left alone.
    if (m_codigo->text() != m_filtro.edUsuario)
        m_codigo->setText(m_filtro.edUsuario);
    m_todos->setChecked(m_filtro.TodosUsuarios);
    m_codigo->setEnabled(m_filtro.usuarioHabilitado());
    m_usuario->setEnabled(m_filtro.usuarioHabilitado());
}
