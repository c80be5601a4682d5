/*
 * Turns a parsed answer file into a two-level tree: articles at the top, their answers as
 * children. escolheArquivo parses the chosen file into a local RespostaBionexo and hands it to
 * mostra, which rebuilds the whole tree. The view keeps only the texts it shows, so the parsed
 * object may go away as soon as mostra returns.
 */
#include "purchasing/ArquivoBionexoWindow.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "purchasing/RespostaBionexo.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Columns A=1 and B=2 come out as "A=1; B=2"; a list without columns gives an empty text.
QString texto(const RespostaBionexo::Colunas &c)
{
    QStringList partes;
    for (const auto &[nome, valor] : c.valores)
        partes << nome + u'=' + valor;
    return partes.join(QStringLiteral("; "));
}

// The wider " | " keeps groups apart, since "; " already separates the columns inside one group.
QString textos(const QList<RespostaBionexo::Colunas> &linhas)
{
    QStringList partes;
    for (const RespostaBionexo::Colunas &c : linhas)
        partes << texto(c);
    return partes.join(QStringLiteral(" | "));
}

} // namespace

ArquivoBionexoWindow::ArquivoBionexoWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ArquivoBionexo"));
    auto *l = new QVBoxLayout(this);
    m_arquivo = new QLabel(this);
    m_arquivo->setObjectName(QStringLiteral("NomeArquivoBionexo"));
    m_arquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(m_arquivo);
    m_grade = new QTreeWidget(this);
    m_grade->setObjectName(QStringLiteral("GradeArquivoBionexo"));
    m_grade->setHeaderLabels({QStringLiteral("Id_Artigo"), QStringLiteral("Cod_Produto"), QStringLiteral("Quantidade"),
                              QStringLiteral("Campo_Extra"), QStringLiteral("Resposta")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    l->addWidget(m_grade);
}

void ArquivoBionexoWindow::mostra(const RespostaBionexo &resposta)
{
    m_arquivo->setText(QDir::toNativeSeparators(resposta.Arquivo));
    m_grade->clear();
    for (const RespostaBionexo::Artigo &a : resposta.Artigos) {
        // Passing the tree as parent adds the row and gives the tree ownership, so the clear above
        // also frees the rows of an earlier file.
        auto *item = new QTreeWidgetItem(m_grade, {a.idArtigo, a.codProduto, a.quantidade, textos(a.camposExtra),
                                                   QStringLiteral("%1 resposta(s)").arg(a.respostas.size())});
        // The three empty texts keep an answer's fields under the columns Campo_Extra and
        // Resposta.
        for (const RespostaBionexo::Resposta &r : a.respostas)
            new QTreeWidgetItem(item, {QString(), QString(), QString(), textos(r.camposExtra), texto(r.colunas)});
    }
    m_grade->expandAll();
}

void ArquivoBionexoWindow::escolheArquivo()
{
    const QString arquivo = Prompter::current().openFileName(QStringLiteral("Abrir"), QStringLiteral("Arquivo XML (*.xml)"));
    if (arquivo.isEmpty())
        return;
    RespostaBionexo r;
    // A failed read must not reach mostra; the code counts on recusa not returning here.
    if (!r.Le(arquivo))
        recusa(Prompter::Kind::Error, r.Erro);
    mostra(r);
}
