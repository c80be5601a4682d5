#pragma once

#include <QColor>
#include <QIcon>
#include <QStyle>

class QApplication;
class QCoreApplication;
class QTranslator;

// The program's own look, set once at start-up before the first window opens: Qt's own texts
// (context menus of the text boxes, the window menu of the child screens, standard dialogs) in
// Brazilian Portuguese, the program's icon on every window, and the icon theme the toolbar
// pictures come from.
//
//   Aplicacao app(argc, argv);
//   preparaAparencia(app);

// Installs Qt's Brazilian Portuguese translation (qtbase_pt_BR, from Qt's translations folder)
// on `app`, which owns it. Null, and Qt's texts stay in English, when the translation is not
// installed.
QTranslator *carregaTraducaoQt(QCoreApplication &app);

// The program's mark, in the sizes window managers and task bars ask for.
QIcon iconePrograma();

// Picks the icon theme of the program's pictures: Breeze when it is installed, whatever the
// desktop uses; else the desktop's own theme.
void escolheTemaIcones();

// Everything above, and the program's icon as the default icon of every window.
void preparaAparencia(QApplication &app);

// The picture `nome` of the icon theme (a freedesktop name: "go-home", "document-save"), or
// Qt's standard picture `reserva` when no theme in use has it, so a button never goes blank.
QIcon figuraDoTema(const QString &nome, QStyle::StandardPixmap reserva);

// The icon as it reads on a band of colour `fundo`: drawn in white on a dark band (the theme's
// pictures are dark), as it is on a light one.
QIcon figuraSobreFundo(const QIcon &icone, const QColor &fundo, QSize tamanho);
