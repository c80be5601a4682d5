#pragma once

#include <QByteArray>
#include <QImage>
#include <QLabel>
#include <QString>

#include <functional>

class Dataset;
class QMenu;

// A picture kept in a binary column of a dataset, shown scaled in a framed box as data-aware
// picture controls do: it follows moves, reopening and every change of the column. A double
// click loads a picture file the user picks (Prompter::openFileName, filtered to bitmaps), and
// the context menu copies the picture to the clipboard, cuts it (copied, then the column
// emptied) or pastes the clipboard's picture into the column.
//
// Loading, cutting and pasting put a browsing record into edit through `editar` (the screen's
// edit action, so its rights and audit stamps apply) and leave the change to the screen's save
// or cancel like any typed value: nothing is written by the box itself. A file that no picture
// reader opens is refused as it is chosen, and the record is left as it was. What is stored is
// a bitmap: a bitmap file as it is, any other picture (a pasted one, a file of another format
// under a ".bmp" name) encoded as one.
//
//   auto *foto = new CaixaFigura(logica.Produtos, "FOTO", pagina);
//   foto->editar = [&] { logica.Acoes.executa(AcoesCadastro::Alterar); };
class CaixaFigura : public QLabel {
    Q_OBJECT
public:
    CaixaFigura(Dataset &ds, const QString &campo, QWidget *parent = nullptr);

    // Puts the browsing record into edit before the box changes it; the dataset's own edit()
    // when not set. A record that is still not being edited afterwards is left alone.
    std::function<void()> editar;
    // The caption and the filter of the file prompt.
    QString tituloArquivo = QStringLiteral("Fotografia");
    QString filtroArquivo = QStringLiteral("Bitmaps (*.BMP *.bmp)");

    // The captions of the context menu.
    static const QString Copiar;
    static const QString Recortar;
    static const QString Colar;

    // The picture of the current record; null when the column is empty or holds no picture.
    QImage figura() const;
    // Loads `arquivo`, or the file the user picks when empty; false when nothing was loaded.
    // A file that cannot be read or is no picture is refused (thrown, the user told).
    bool carregaArquivo(const QString &arquivo = {});
    void copia() const;
    void recorta();
    // False, changing nothing, when the clipboard holds no picture.
    bool cola();
    // Shows the current record's picture again.
    void mostra();

    // The bitmap bytes a picture is stored as.
    static QByteArray bitmap(const QImage &figura);

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    bool temRegistro() const;
    bool podeMudar() const;
    // Puts the record into edit when it is browsing; throws SilentAbort when it stays out of it.
    void emEdicao();
    void grava(const QVariant &valor);

    Dataset &m_ds;
    QString m_campo;
};
