// Barcode readers on the exit: the capture dialog hands a reading over through the central data
// module's fields and the screen's timer turns it into lines (a product, or a kit package unit by
// unit); the buttons that open the item-by-item entry and the lot-filling dialogs; the lines those
// dialogs find and complete.

#include "issuing/CodigoBarrasSaida.h"

#include "base/Prompter.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/Documento.h"
#include "documento/LinhasDoDestino.h"
#include "issuing/ItensSaida.h"

CodigoBarrasSaida::CodigoBarrasSaida(TDados &dados, Documento &documento, Dataset &saida1, Dataset &saida2,
                                     Dataset &saida3, ItensSaida &itens, const QString &estoque)
    : Estoque(estoque), m_dados(dados), m_documento(documento), m_saida1(saida1), m_saida2(saida2), m_saida3(saida3),
      m_itens(itens)
{
}

void CodigoBarrasSaida::LeitorCodigoBarras(const QString &prompt)
{
    if (!MostraCaptura)
        return;
    TimerCodigoBarraAtivo = true;
    if (LigaTimerCodigoBarra)
        LigaTimerCodigoBarra(true);
    // Whatever the dialog left pending is dropped with it: a later opening starts clean.
    struct Fim {
        CodigoBarrasSaida *s;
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

void CodigoBarrasSaida::LancaPacoteCodigoBarra()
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
        Query q(m_dados.sgbd().TransFatura());
        q.setSql(QStringLiteral("SELECT CODIGOMM, CODIGOBARRA FROM PACOTEBARRAITEM\n"
                                "WHERE PACOTEBARRA = :PACOTEBARRA\n"
                                "ORDER BY INDICE"));
        q.setParam(QStringLiteral("PACOTEBARRA"), pacote);
        for (q.open(); !q.eof(); q.next())
            unidades.push_back({q.field(0).value(), q.field(1).isNull() ? QString() : q.field(1).asString().trimmed()});
    }

    m_saida2.disableControls();
    struct Fim {
        Dataset &d;
        ~Fim() { d.enableControls(); }
    } fim{m_saida2};
    for (const Unidade &u : unidades) {
        try {
            m_saida2.append();
            m_saida2.fieldByName("CODIGOBARRA").setValue(u.codigoBarra);
            m_saida2.fieldByName("CODIGOMM").setValue(u.produto);
            m_saida2.fieldByName("QUANTIDADE").setValue(1);
            m_saida2.post();
        } catch (...) {
            if (m_saida2.isEditing())
                m_saida2.cancel();
            throw;
        }
    }
}

// One tick of the timer that turns a reading handed off by the capture dialog into a line. A
// refused line ends the tick with the timer off until the dialog is shown again.
void CodigoBarrasSaida::CodigodeBarra()
{
    TimerCodigoBarraAtivo = false;
    if (m_dados.CodigoMM > 0) {
        const int produto = m_dados.CodigoMM;
        m_saida2.append();
        m_saida2.fieldByName("CODIGOBARRA").setValue(QString::number(qint64(m_dados.CodigoBarra)));
        m_dados.CodigoMM = 0;
        try {
            m_saida2.fieldByName("CODIGOMM").setValue(produto);
            m_saida2.post();
        } catch (...) {
            if (m_saida2.isEditing())
                m_saida2.cancel();
            throw;
        }
        if (Captura && Captura->prompt() != u"Passe o Leitor")
            Captura->fecha();
    }
    LancaPacoteCodigoBarra();
    TimerCodigoBarraAtivo = true;
}

void CodigoBarrasSaida::gravaCabecalho(bool paginaItens)
{
    m_documento.EntraNasLinhas();
    MeuTipoCodigoBarras = paginaItens ? QStringLiteral("S") : QStringLiteral("P");
}

void CodigoBarrasSaida::SelecaoCodigoBarras(bool paginaItens)
{
    gravaCabecalho(paginaItens);
    if (MostraSelecaoCodigoBarras)
        MostraSelecaoCodigoBarras();
}

void CodigoBarrasSaida::PreencheLoteCodigoBarras(bool paginaItens)
{
    gravaCabecalho(paginaItens);
    const QString motivo = m_itens.MensagemPreencherLote();
    if (!motivo.isEmpty()) {
        Prompter::current().information(motivo);
        return;
    }
    if (MostraPreencheLote)
        MostraPreencheLote();
}

Transaction &CodigoBarrasSaida::TransacaoLinhas() const
{
    return m_dados.sgbd().TransZelva();
}

void CodigoBarrasSaida::IncluiLinhaLida(const LinhaLida &linha)
{
    try {
        m_saida2.append();
        m_saida2.fieldByName("CODIGOMM").setValue(linha.produto);
        if (!linha.lote.isEmpty())
            m_saida2.fieldByName("LOTE").setValue(linha.lote);
        if (linha.validade.isValid())
            m_saida2.fieldByName("VALIDADE").setValue(linha.validade);
        if (!linha.codigoBarra.isEmpty())
            m_saida2.fieldByName("CODIGOBARRA").setValue(linha.codigoBarra.left(14).trimmed());
        if (linha.quantidade)
            m_saida2.fieldByName("QUANTIDADE").setAsDecimal(*linha.quantidade);
        m_saida2.post();
    } catch (...) {
        if (m_saida2.isEditing())
            m_saida2.cancel();
        throw;
    }
}

void CodigoBarrasSaida::IncluiKitLido(qint64 kit, const QString &codigoBarra)
{
    try {
        m_saida3.append();
        m_saida3.fieldByName("KIT").setValue(kit);
        m_saida3.fieldByName("CODIGOBARRA").setValue(codigoBarra.left(14).trimmed());
        m_saida3.post();
    } catch (...) {
        if (m_saida3.isEditing())
            m_saida3.cancel();
        throw;
    }
}

namespace {

LinhasDoDestino linhasDaSaida(Dataset &saida2)
{
    return {saida2, QStringLiteral("CODIGOMM"), QStringLiteral("ORDER BY SAIDA2.CODIGOMM, SAIDA2.SEQUENCIA")};
}

} // namespace

std::vector<LinhaDocumento> CodigoBarrasSaida::LinhasPorProduto()
{
    return linhasDaSaida(m_saida2).PorProduto();
}

std::optional<LinhaDocumento> CodigoBarrasSaida::PrimeiraLinhaDoProduto(qint64 produto)
{
    return linhasDaSaida(m_saida2).PrimeiraDoProduto(produto);
}

void CodigoBarrasSaida::PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha)
{
    if (regrasDaLinha) {
        linhasDaSaida(m_saida2).Preenche(sequencia, lida);
        return;
    }
    m_itens.SuspendeRegrasItem = true;
    struct Restaura {
        bool &b;
        ~Restaura() { b = false; }
    } restaura{m_itens.SuspendeRegrasItem};
    linhasDaSaida(m_saida2).Preenche(sequencia, lida);
}

void CodigoBarrasSaida::DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida)
{
    linhasDaSaida(m_saida2).Divide(sequencia, fica, lida, [this](const LinhaLida &resto) { IncluiLinhaLida(resto); });
}
