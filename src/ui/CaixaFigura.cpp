/*
 * Shows the picture held in one field of a dataset's current row and lets the user load, copy, cut
 * or paste it. Dataset signals lead to mostra(), which decodes the field's bytes afresh through
 * figura(), so the field remains the source of what is shown. Changes check podeMudar() and end in
 * grava(), which enters edit mode, sets the field and redraws; posting the row is left to others.
 * The dataset is held by reference and has to outlive the widget.
 */
#include "ui/CaixaFigura.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "data/Dataset.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

const QString CaixaFigura::Copiar = QStringLiteral("Copiar Imagem");
const QString CaixaFigura::Recortar = QStringLiteral("Recortar Imagem");
const QString CaixaFigura::Colar = QStringLiteral("Colar Imagem");

CaixaFigura::CaixaFigura(Dataset &ds, const QString &campo, QWidget *parent) : QLabel(parent), m_ds(ds), m_campo(campo)
{
    setObjectName(campo);
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setMinimumSize(160, 120);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // An initializer list needs one type for all its elements, so only signals with the same
    // signature can share this loop; the other two are connected separately.
    for (auto sinal : {&Dataset::reset, &Dataset::stateChanged, &Dataset::rowsInserted, &Dataset::rowsRemoved})
        connect(&ds, sinal, this, &CaixaFigura::mostra);
    connect(&ds, &Dataset::currentRowChanged, this, &CaixaFigura::mostra);
    connect(&ds, &Dataset::rowChanged, this, &CaixaFigura::mostra);
    mostra();
}

bool CaixaFigura::temRegistro() const
{
    return m_ds.active() && !m_ds.isEmpty() && m_ds.findField(m_campo);
}

bool CaixaFigura::podeMudar() const
{
    // temRegistro() has to come first: it establishes that the field exists before findField() is
    // dereferenced.
    return temRegistro() && !m_ds.readOnly() && !m_ds.findField(m_campo)->readOnly();
}

// The image is null without a record, with an empty field and with bytes Qt cannot decode; callers
// need to test only isNull().
QImage CaixaFigura::figura() const
{
    if (!temRegistro())
        return {};
    return QImage::fromData(m_ds.findField(m_campo)->asBytes());
}

void CaixaFigura::mostra()
{
    const QImage f = figura();
    if (f.isNull()) {
        clear();
        return;
    }
    // The area inside the frame. An 800 by 400 picture in a 400 by 300 area is shown at 400 by
    // 200.
    const QSize caixa = contentsRect().size();
    QPixmap p = QPixmap::fromImage(f);
    // A picture larger than the box is shrunk into it; a smaller one keeps its size.
    if (p.width() > caixa.width() || p.height() > caixa.height())
        p = p.scaled(caixa, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(p);
}

void CaixaFigura::resizeEvent(QResizeEvent *e)
{
    QLabel::resizeEvent(e);
    mostra();
}

QByteArray CaixaFigura::bitmap(const QImage &figura)
{
    QByteArray dados;
    QBuffer buffer(&dados);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "BMP");
    return dados;
}

// Returns only with the dataset in edit mode. `editar`, when set, replaces the plain edit(); if
// editing still has not begun, the exception stops the caller before it writes anything.
void CaixaFigura::emEdicao()
{
    if (m_ds.isEditing())
        return;
    if (editar)
        editar();
    else
        m_ds.edit();
    if (!m_ds.isEditing())
        throw SilentAbort();
}

void CaixaFigura::grava(const QVariant &valor)
{
    emEdicao();
    m_ds.fieldByName(m_campo).setValue(valor);
    mostra();
}

// An empty `escolhido` makes the user pick the file. False means that the field cannot be changed
// or no file was chosen.
bool CaixaFigura::carregaArquivo(const QString &escolhido)
{
    if (!podeMudar())
        return false;
    const QString arquivo = escolhido.isEmpty() ? Prompter::current().openFileName(tituloArquivo, filtroArquivo) : escolhido;
    if (arquivo.isEmpty())
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        recusa(Prompter::Kind::Error, QStringLiteral("Não foi possível ler o arquivo ") + QDir::toNativeSeparators(arquivo));
    const QByteArray dados = f.readAll();
    // Read by its contents, never by its name: a text file named as a bitmap would otherwise be
    // stored as a picture nobody can see.
    QBuffer buffer;
    buffer.setData(dados);
    QImageReader leitor(&buffer);
    // Asked before read(), because afterwards the reader may no longer be able to tell the format.
    const QByteArray formato = leitor.format();
    const QImage imagem = leitor.read();
    if (imagem.isNull())
        recusa(Prompter::Kind::Error, QStringLiteral("O arquivo \"%1\" não é uma imagem que se possa abrir e não foi carregado.")
                                          .arg(QDir::toNativeSeparators(arquivo)));
    // A bitmap file is stored byte for byte; another format, such as PNG, is converted first, so
    // loading and pasting both leave BMP data in the field.
    grava(formato == "bmp" ? dados : bitmap(imagem));
    return true;
}

void CaixaFigura::copia() const
{
    const QImage f = figura();
    if (!f.isNull())
        QApplication::clipboard()->setImage(f);
}

void CaixaFigura::recorta()
{
    const QImage f = figura();
    if (f.isNull() || !podeMudar())
        return;
    // Edit mode comes before the clipboard is touched: if it is refused, the exception leaves the
    // user's clipboard as it was. The second call, inside grava(), then returns at once.
    emEdicao();
    QApplication::clipboard()->setImage(f);
    // A null value empties the field, and the redraw in grava() clears the box.
    grava(QVariant());
}

bool CaixaFigura::cola()
{
    const QImage f = QApplication::clipboard()->image();
    if (f.isNull() || !podeMudar())
        return false;
    grava(bitmap(f));
    return true;
}

void CaixaFigura::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        QLabel::mouseDoubleClickEvent(e);
        return;
    }
    e->accept();
    protege([this] { carregaArquivo(); });
}

void CaixaFigura::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    const bool tem = !figura().isNull();
    QMenu menu(this);
    QAction *copiar = menu.addAction(Copiar);
    QAction *recortar = menu.addAction(Recortar);
    QAction *colar = menu.addAction(Colar);
    copiar->setEnabled(tem);
    // Copying needs only a picture; cutting also needs a field that can be changed, the same test
    // recorta() repeats.
    recortar->setEnabled(tem && podeMudar());
    colar->setEnabled(podeMudar() && !QApplication::clipboard()->image().isNull());
    // Null when the menu is closed without a choice, and then none of the branches below runs.
    QAction *escolhida = menu.exec(e->globalPos());
    if (escolhida == copiar)
        protege([this] { copia(); });
    else if (escolhida == recortar)
        protege([this] { recorta(); });
    else if (escolhida == colar)
        protege([this] { cola(); });
}
