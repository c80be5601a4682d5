// After its file is written the entry is marked exported (PAG = "S") through the header's own
// save rules, so a locked entry keeps its file but not the mark.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "receiving/XmlEntrada.h"

namespace {

const QString Sucesso = QStringLiteral("Nota Fiscal de Serivço exportado com sucesso");

} // namespace

QString TCad_Entrada::PastaXml()
{
    return XmlEntrada::Pasta();
}

void TCad_Entrada::gravaXml(const XmlEntrada::Arquivo &arquivo)
{
    XmlEntrada::grava(arquivo);

    // The mark goes through the header's edit and save rules: a locked entry refuses it with
    // the lock's own message and keeps the file.
    const bool jaEditando = Entra1.isEditing();
    try {
        if (!jaEditando)
            Entra1.edit();
        Entra1.fieldByName("PAG").setValue(QStringLiteral("S"));
        ActGravarExecute();
    } catch (...) {
        if (!jaEditando && Entra1.isEditing())
            Entra1.cancel();
        throw;
    }
    Prompter::current().information(Sucesso);
}

void TCad_Entrada::BitBtn10Click()
{
    postaLinhaPendente();
    const qint64 numero = NumeroAtual();
    const XmlEntrada xml(m_trZelva, Entra1);
    xml.checaRateio(numero, [this](const QString &pagina) { emit mostraPagina(pagina); });
    gravaXml(xml.NotaFiscal(numero));
}

void TCad_Entrada::BitBtn3Click()
{
    postaLinhaPendente();
    const qint64 numero = NumeroAtual();
    const XmlEntrada xml(m_trZelva, Entra1);
    xml.checaRateio(numero, [this](const QString &pagina) { emit mostraPagina(pagina); });
    gravaXml(xml.NotaServico(numero));
}
