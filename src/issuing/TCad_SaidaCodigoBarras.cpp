// Barcode readers on the exit: the capture dialog hands a reading over through the central data
// module's fields and the screen's timer turns it into lines (a product, or a kit package unit by
// unit); the buttons that open the item-by-item entry and the lot-filling dialogs; the lines those
// dialogs find and complete.

#include "issuing/TCad_Saida.h"

#include "core/TDados.h"
#include "data/Query.h"
#include "documento/LinhasDoDestino.h"

void TCad_Saida::LeitorCodigoBarras(const QString &prompt)
{
    if (!MostraCaptura)
        return;
    TimerCodigoBarraAtivo = true;
    if (LigaTimerCodigoBarra)
        LigaTimerCodigoBarra(true);
    // Whatever the dialog left pending is dropped with it: a later opening starts clean.
    struct Fim {
        TCad_Saida *s;
        ~Fim()
        {
            s->TimerCodigoBarraAtivo = false;
            if (s->LigaTimerCodigoBarra)
                s->LigaTimerCodigoBarra(false);
            s->m_dados.CodigoKit = 0;
            s->m_dados.CodigoMM = 0;
            s->m_dados.CodigoBarra = 0;
        }
    } fim{this};
    MostraCaptura(prompt);
}

void TCad_Saida::LancaPacoteCodigoBarra()
{
    if (m_dados.CodigoKit <= 0)
        return;
    m_dados.CodigoKit = 0;
    // The package number follows the reading's kind digit and the digit after it.
    const QString numero = QString::number(qint64(m_dados.CodigoBarra)).mid(2, 20);
    bool ok = false;
    const qint64 pacote = numero.toLongLong(&ok);
    if (!ok)
        return;

    struct Unidade {
        QVariant produto;
        QString codigoBarra;
    };
    std::vector<Unidade> unidades;
    {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT CODIGOMM, CODIGOBARRA FROM PACOTEBARRAITEM\n"
                                "WHERE PACOTEBARRA = :PACOTEBARRA\n"
                                "ORDER BY INDICE"));
        q.setParam(QStringLiteral("PACOTEBARRA"), pacote);
        for (q.open(); !q.eof(); q.next())
            unidades.push_back({q.field(0).value(), q.field(1).isNull() ? QString() : q.field(1).asString().trimmed()});
    }

    Saida2.disableControls();
    struct Fim {
        Dataset &d;
        ~Fim() { d.enableControls(); }
    } fim{Saida2};
    for (const Unidade &u : unidades) {
        try {
            Saida2.append();
            Saida2.fieldByName("CODIGOBARRA").setValue(u.codigoBarra);
            Saida2.fieldByName("CODIGOMM").setValue(u.produto);
            Saida2.fieldByName("QUANTIDADE").setValue(1);
            Saida2.post();
        } catch (...) {
            if (Saida2.isEditing())
                Saida2.cancel();
            throw;
        }
    }
}

// One tick of the timer that turns a reading handed off by the capture dialog into a line. A
// refused line ends the tick with the timer off until the dialog is shown again.
void TCad_Saida::CodigodeBarra()
{
    TimerCodigoBarraAtivo = false;
    if (m_dados.CodigoMM > 0) {
        const int produto = m_dados.CodigoMM;
        Saida2.append();
        Saida2.fieldByName("CODIGOBARRA").setValue(QString::number(qint64(m_dados.CodigoBarra)));
        m_dados.CodigoMM = 0;
        try {
            Saida2.fieldByName("CODIGOMM").setValue(produto);
            Saida2.post();
        } catch (...) {
            if (Saida2.isEditing())
                Saida2.cancel();
            throw;
        }
        if (Captura && Captura->prompt() != u"Passe o Leitor")
            Captura->fecha();
    }
    LancaPacoteCodigoBarra();
    TimerCodigoBarraAtivo = true;
}

void TCad_Saida::SelecaoCodigoBarras(bool paginaItens)
{
    if (Saida1.isEditing())
        Gravar();
    MeuTipoCodigoBarras = paginaItens ? QStringLiteral("S") : QStringLiteral("P");
    if (MostraSelecaoCodigoBarras)
        MostraSelecaoCodigoBarras();
}

void TCad_Saida::PreencheLoteCodigoBarras(bool paginaItens)
{
    if (Saida1.isEditing())
        Gravar();
    MeuTipoCodigoBarras = paginaItens ? QStringLiteral("S") : QStringLiteral("P");
    const QString motivo = Itens.MensagemPreencherLote();
    if (!motivo.isEmpty()) {
        Prompter::current().information(motivo);
        return;
    }
    if (MostraPreencheLote)
        MostraPreencheLote();
}

Transaction &TCad_Saida::TransacaoLinhas() const
{
    return transZelva();
}

void TCad_Saida::IncluiLinhaLida(const LinhaLida &linha)
{
    try {
        Saida2.append();
        Saida2.fieldByName("CODIGOMM").setValue(linha.produto);
        if (!linha.lote.isEmpty())
            Saida2.fieldByName("LOTE").setValue(linha.lote);
        if (linha.validade.isValid())
            Saida2.fieldByName("VALIDADE").setValue(linha.validade);
        if (!linha.codigoBarra.isEmpty())
            Saida2.fieldByName("CODIGOBARRA").setValue(linha.codigoBarra.left(14).trimmed());
        if (linha.quantidade)
            Saida2.fieldByName("QUANTIDADE").setAsDecimal(*linha.quantidade);
        Saida2.post();
    } catch (...) {
        if (Saida2.isEditing())
            Saida2.cancel();
        throw;
    }
}

void TCad_Saida::IncluiKitLido(qint64 kit, const QString &codigoBarra)
{
    try {
        Saida3.append();
        Saida3.fieldByName("KIT").setValue(kit);
        Saida3.fieldByName("CODIGOBARRA").setValue(codigoBarra.left(14).trimmed());
        Saida3.post();
    } catch (...) {
        if (Saida3.isEditing())
            Saida3.cancel();
        throw;
    }
}

namespace {

LinhasDoDestino linhasDaSaida(Dataset &saida2)
{
    return {saida2, QStringLiteral("CODIGOMM"), QStringLiteral("ORDER BY SAIDA2.CODIGOMM, SAIDA2.SEQUENCIA")};
}

} // namespace

std::vector<LinhaDocumento> TCad_Saida::LinhasPorProduto()
{
    return linhasDaSaida(Saida2).PorProduto();
}

std::optional<LinhaDocumento> TCad_Saida::PrimeiraLinhaDoProduto(qint64 produto)
{
    return linhasDaSaida(Saida2).PrimeiraDoProduto(produto);
}

void TCad_Saida::PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha)
{
    if (regrasDaLinha) {
        linhasDaSaida(Saida2).Preenche(sequencia, lida);
        return;
    }
    Itens.SuspendeRegrasItem = true;
    struct Restaura {
        bool &b;
        ~Restaura() { b = false; }
    } restaura{Itens.SuspendeRegrasItem};
    linhasDaSaida(Saida2).Preenche(sequencia, lida);
}

void TCad_Saida::DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida)
{
    linhasDaSaida(Saida2).Divide(sequencia, fica, lida, [this](const LinhaLida &resto) { IncluiLinhaLida(resto); });
}
