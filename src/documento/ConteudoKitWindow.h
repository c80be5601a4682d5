#pragma once

#include <QStringList>

class ConteudoKit;
class DBGrid;
class QGroupBox;
class QWidget;

// The box under a document's kit list that shows the current kit's items: a read-only striped
// grid of `colunas` of the contents ("Cod.", "Descrição do Produto", "Quant.", "Total",
// "Dispensar?") and, when given, a line of help under it. The screen opens and closes the
// contents as its kit tab shows.
QGroupBox *PainelConteudoKit(QWidget *pai, ConteudoKit &conteudo, const QStringList &colunas,
                             const QString &ajuda = {});
