/*
 * Builds the guide page over the product register's datasets and swaps between two views of the
 * reactions: an editable grid with the current row's text, or a read-only text of all of them.
 * Below them stand three grids of other products, made in one loop from ListasGuia. mostra()
 * passes the page's visibility to the register, which opens or closes the lists, and then
 * refreshes the header. Database work started by showing the page or by the check box runs inside
 * protege().
 */
#include "registers/TCad_ProdutosGuiaWindow.h"

#include "base/ControleDeErro.h"
#include "registers/TCad_Produtos.h"
#include "registers/TCad_ProdutosGradeWindow.h"
#include "ui/FieldBinder.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

TCad_ProdutosGuiaWindow::TCad_ProdutosGuiaWindow(TCad_Produtos &logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    auto *layout = new QVBoxLayout(this);
    m_cabecalho = new QLabel(this);
    m_cabecalho->setObjectName(QStringLiteral("CabecalhoGuia"));
    QFont negrito = m_cabecalho->font();
    negrito.setBold(true);
    m_cabecalho->setFont(negrito);
    layout->addWidget(m_cabecalho);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Reações Adversas"), this), 1);
    m_todas = new QCheckBox(QStringLiteral("Todas"), this);
    m_todas->setObjectName(QStringLiteral("CheckBox2"));
    connect(m_todas, &QCheckBox::toggled, this, &TCad_ProdutosGuiaWindow::CheckBox2Click);
    topo->addWidget(m_todas);
    layout->addLayout(topo);

    m_reacoes = new QWidget(this);
    auto *lr = new QHBoxLayout(m_reacoes);
    lr->setContentsMargins(0, 0, 0, 0);
    // The grid leaves TEXTO out; the memo beside it is bound to the same dataset and edits that
    // field of the current row.
    auto *reacoes = new TCad_ProdutosGradeWindow(m_logica.ProdReacoes, {QStringLiteral("SISTEMA"), QStringLiteral("NOME")}, m_reacoes);
    reacoes->setObjectName(QStringLiteral("DBGrid7"));
    lr->addWidget(reacoes, 1);
    auto *texto = new QPlainTextEdit(m_reacoes);
    texto->setObjectName(QStringLiteral("TEXTO"));
    (new FieldBinder(m_logica.ProdReacoes, this))->bind(texto, QStringLiteral("TEXTO"));
    lr->addWidget(texto, 2);
    layout->addWidget(m_reacoes, 2);
    m_textoTodas = new QTextEdit(this);
    m_textoTodas->setObjectName(QStringLiteral("RichEdit1"));
    m_textoTodas->setReadOnly(true);
    // Starts hidden to match the unchecked box; CheckBox2Click() keeps exactly one of the two
    // views visible.
    m_textoTodas->setVisible(false);
    layout->addWidget(m_textoTodas, 2);

    auto *grade = new QGridLayout;
    const char *nomes[] = {"DBGrid8", "DBGrid9", "DBGrid10"};
    for (int i = 0; i < 3; ++i) {
        // The same index picks the title, the dataset, the grid's name and its place in m_listas,
        // so lista(i) follows the order of ListasGuia.
        const TCad_Produtos::ListaGuia &l = TCad_Produtos::ListasGuia[i];
        Dataset &ds = m_logica.*l.lista;
        grade->addWidget(new QLabel(QString::fromUtf8(l.titulo), this), 0, i);
        auto *g = new TCad_ProdutosGradeWindow(ds, {QStringLiteral("CODIGOMM1"), QStringLiteral("A_NOME")}, this);
        g->setObjectName(QString::fromLatin1(nomes[i]));
        g->setButtonColumns({QStringLiteral("CODIGOMM1")});
        // The lambda refers to the register's dataset itself, so the register must outlive this
        // page.
        g->setEscolha({QStringLiteral("CODIGOMM1")}, [this, &ds](const QString &) {
            // An empty list has no current row to read, so the chooser then starts without a
            // current value. If nothing is chosen, the list is not touched.
            const QVariant atual = ds.isEmpty() ? QVariant() : ds.fieldByName("CODIGOMM1").value();
            if (auto produto = LookupProvider::current().choose(this, {m_logica.TipoConsultaOutroProduto(), {}, {}, atual, {}}))
                m_logica.OutroProdutoEscolhido(ds, *produto);
        });
        grade->addWidget(g, 1, i);
        m_listas[i] = g;
    }
    layout->addLayout(grade, 2);
}

void TCad_ProdutosGuiaWindow::mostra(bool visivel)
{
    ::protege([this, visivel] {
        m_logica.GuiaVisivel(visivel);
        // The text is a copy and does not follow the dataset, so it is read again whenever the
        // page shows with "Todas" checked.
        if (visivel && m_todas->isChecked())
            m_textoTodas->setPlainText(m_logica.TodasReacoes());
    });
    atualiza();
}

// With the product dataset closed or empty there is no record to read, so the header is cleared
// and does not keep the previous product's name.
void TCad_ProdutosGuiaWindow::atualiza()
{
    const Dataset &p = m_logica.Produtos;
    if (!p.active() || p.isEmpty()) {
        m_cabecalho->clear();
        return;
    }
    m_cabecalho->setText(p.fieldByName("A_NOME").asString() + QStringLiteral("   ")
                         + p.fieldByName("MARCA").asString() + QStringLiteral("   Código: ")
                         + p.fieldByName("NUMERO").asString());
}

void TCad_ProdutosGuiaWindow::CheckBox2Click(bool marcado)
{
    ::protege([this, marcado] {
        // The text is read before the views are swapped: if the query throws, both setVisible()
        // calls are skipped and the earlier view stays.
        if (marcado)
            m_textoTodas->setPlainText(m_logica.TodasReacoes());
        m_reacoes->setVisible(!marcado);
        m_textoTodas->setVisible(marcado);
    });
}
