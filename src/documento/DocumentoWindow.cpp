#include "documento/DocumentoWindow.h"

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"

void DocumentoWindow::ligaDocumento(Dataset &cabecalho, AcoesCadastro *acoes)
{
    connect(&cabecalho, &Dataset::stateChanged, this, [this, &cabecalho] {
        mostraEstado();
        mostraDados();
        if (!isVisible())
            return;
        if (cabecalho.state() == Dataset::State::Insert)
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
