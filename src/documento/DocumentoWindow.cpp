#include "documento/DocumentoWindow.h"

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"
#include "ui/FieldBinder.h"

#include <QKeyEvent>

DocumentoWindow::~DocumentoWindow()
{
    // The children outlive the window's own part while QWidget deletes them; their last events
    // (a grid losing the focus) must reach no filter of a window that is going.
    for (QObject *filho : findChildren<QObject *>())
        filho->removeEventFilter(this);
}

void DocumentoWindow::ligaDocumento(Dataset &cabecalho, AcoesCadastro *acoes)
{
    connect(&cabecalho, &Dataset::stateChanged, this, [this, &cabecalho] {
        mostraEstado();
        mostraDados();
        if (!isVisible())
            return;
        // A record begun by typing into a box of the header leaves the user typing there.
        if (cabecalho.state() == Dataset::State::Insert && !FieldBinder::boxBeginningARecord())
            aoIncluir();
        else if (cabecalho.state() == Dataset::State::Edit)
            aoAlterar();
    });
    connect(&cabecalho, &Dataset::currentRowChanged, this, [this] { mostraDados(); });
    connect(&cabecalho, &Dataset::rowChanged, this, [this] { mostraDados(); });
    connect(&cabecalho, &Dataset::reset, this, [this] { mostraDados(); });
    if (acoes)
        connect(acoes, &AcoesCadastro::mudou, this, [this] { mostraEstado(); });
}

void DocumentoWindow::keyPressEvent(QKeyEvent *e)
{
    if (enterComoTab && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}
