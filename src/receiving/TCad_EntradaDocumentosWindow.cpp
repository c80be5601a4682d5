/*
 * Adds a documents page to the entry screen and fills it through the mostra hook. The list is
 * loaded when the page is selected, reloaded when the header moves to another entry, and closed
 * through fecha when the page is left.
 */
#include "receiving/TCad_EntradaDocumentosWindow.h"

#include "base/ControleDeErro.h"
#include "receiving/ChavesDocumentosEntrada.h"
#include "receiving/TCad_Entrada.h"

#include <QTabWidget>

void TCad_EntradaDocumentosWindow::cria(TCad_Entrada &logica, QTabWidget *paginas)
{
    if (!mostra)
        return;
    auto *pagina = new QWidget(paginas);
    pagina->setObjectName(QStringLiteral("tsDocumentos"));
    paginas->insertTab(1, pagina, QStringLiteral("Documentos"));
    // The logic object is held by reference, so it must outlive the page. The keys are read at
    // each call and thus belong to the entry then current.
    auto abre = [&logica, pagina] {
        const QStringList chaves = ChavesDocumentosEntrada(logica.Entra1.transaction(),
                                                           logica.Entra1.fieldByName("NUMERO").value(),
                                                           logica.Entra1.fieldByName("PEDIDO").value());
        mostra(pagina, chaves, QStringLiteral("where tipo = :tipo or tipo = :tipo1 or tipo = :tipo2"));
    };
    // Remembers that the page was shown, so that switching between two other pages does not call
    // fecha. It is shared because the lambda holding it may be copied.
    auto aberta = std::make_shared<bool>(false);
    QObject::connect(paginas, &QTabWidget::currentChanged, pagina, [paginas, pagina, abre, aberta](int i) {
        if (paginas->widget(i) == pagina) {
            *aberta = true;
            protege(abre);
        } else if (*aberta) {
            *aberta = false;
            if (fecha)
                protege([pagina] { fecha(pagina); });
        }
    });
    // Documents added while the page is shown belong to the entry on screen, so the list
    // follows the entry when the user moves to another one.
    logica.Entra1.afterScroll.add(pagina, [paginas, pagina, abre, &logica](Dataset &) {
        // While the header is being edited the list is left alone.
        if (paginas->currentWidget() == pagina && !logica.Entra1.isEditing())
            protege(abre);
    });
}
