/*
 * Puts a code box, a process button and a read-only grid over a TCad_Transferencia. User actions
 * copy the typed text into the logic object and call it under protege; results come back through
 * its mudou signal, which redraws button and grid from the logic's fields. The window keeps no
 * copy of the lines, so anything that changes them must emit mudou to be seen.
 */
#include "requests/TCad_TransferenciaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "requests/TCad_Transferencia.h"
#include "ui/FuncoesTela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TCad_TransferenciaWindow::TCad_TransferenciaWindow(QWidget *parent) : DocumentoWindow(parent)
{
    setObjectName(QStringLiteral("TCad_Transferencia"));
    setWindowTitle(QStringLiteral("Registro de Transferencias entre Estoques"));
    m_logica = new TCad_Transferencia(this);

    auto *rotulo = new QLabel(QStringLiteral("Código da Saída que  Gerou a Transferência"), this);
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("w_CodigoSaida"));
    // Ten characters hold 2147483647, the largest code the logic accepts.
    m_codigo->setMaxLength(10);
    m_codigo->setMaximumWidth(140);
    m_codigo->setToolTip(QStringLiteral("Coloque o código da saída para que seja processada a entrada neste estoque."));
    rotulo->setBuddy(m_codigo);
    m_processar = new QPushButton(QStringLiteral("Processar Transferência"), this);
    m_processar->setObjectName(QStringLiteral("BotaoProcessar"));
    m_grade = new QTableWidget(0, 4, this);
    m_grade->setObjectName(QStringLiteral("GradeSaida"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("Quantidade"), QStringLiteral("Estoque")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grade->verticalHeader()->hide();
    PintaGradeZebrada(*m_grade);
    PintaTituloGrade(*m_grade);

    auto *topo = new QHBoxLayout;
    topo->addWidget(rotulo);
    topo->addWidget(m_codigo);
    topo->addWidget(m_processar);
    topo->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(m_grade, 1);

    // Qt emits editingFinished on Enter and again when the focus leaves. With "123" loaded and
    // rows showing, the second signal returns here instead of reading the exit again; with an
    // empty grid the same code is looked up once more.
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] {
        if (m_logica->CodigoSaida == m_codigo->text() && m_grade->rowCount() > 0)
            return;
        m_logica->CodigoSaida = m_codigo->text();
        ::protege([this] { m_logica->CodigoSaidaExit(); });
    });
    connect(m_processar, &QPushButton::clicked, this, [this] {
        // Copied again so that processing acts on the text now in the box, whatever the last
        // lookup used.
        m_logica->CodigoSaida = m_codigo->text();
        ::protege([this] { m_logica->ProcessarTransferenciaClick(); });
    });
    ligaDocumento(m_logica->Saida, nullptr);
    // The lines are read after the exit and the button rests while a transfer runs: neither
    // moves the exit's dataset.
    connect(m_logica, &TCad_Transferencia::mudou, this, [this] {
        mostraEstado();
        mostraDados();
    });
    // First drawing by hand, since the logic has emitted nothing since the connection was made.
    mostraEstado();
    mostraDados();
}

TCad_TransferenciaWindow::~TCad_TransferenciaWindow()
{
    // The code box loses the focus while the window's children go: leaving it must not reach
    // a window already half gone.
    m_codigo->disconnect(this);
    // The logic object is a child of the window and still exists here: Qt deletes children after
    // this body has run.
    m_processar->disconnect(this);
    m_logica->disconnect(this);
    m_logica->Saida.disconnect(this);
}

void TCad_TransferenciaWindow::mostraEstado()
{
    // The flag is false while processa runs, which keeps a second click from starting the same
    // transfer again.
    m_processar->setEnabled(m_logica->ProcessarHabilitado);
}

void TCad_TransferenciaWindow::mostraDados()
{
    const auto &linhas = m_logica->Linhas;
    m_grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const auto &x = linhas.at(i);
        // The order must match the header labels set in the constructor. The stock belongs to the
        // exit, not to the line, so it repeats on all rows.
        const QString celulas[] = {QString::number(x.produto), x.nome, x.quantidade.toString(), m_logica->EstoqueSaida};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(celulas[c]);
            if (c == 0 || c == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so repeated
            // redraws do not leak.
            m_grade->setItem(i, c, item);
        }
    }
}
