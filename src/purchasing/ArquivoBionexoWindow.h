#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class RespostaBionexo;

// The tab "Arquivo Bionexo": the rows of a marketplace answer file, read only. One line per
// article (Id_Artigo, Cod_Produto, Quantidade, its extra fields and how many answers it has),
// with its suppliers' answers beneath it.
class ArquivoBionexoWindow : public QWidget {
    Q_OBJECT
public:
    explicit ArquivoBionexoWindow(QWidget *parent = nullptr);

    void mostra(const RespostaBionexo &resposta);
    // Asks for a file ("Arquivo XML|*.xml") and shows it; cancelling leaves the view as it was.
    void escolheArquivo();
    QTreeWidget *grade() const { return m_grade; }

private:
    QLabel *m_arquivo = nullptr;
    QTreeWidget *m_grade = nullptr;
};
