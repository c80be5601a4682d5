/*
 * Reads and writes lines through the document's own line dataset, so its calls move the cursor the
 * screen shares. The listing methods copy lines out in a full walk; the writing ones go back to a
 * line by its SEQUENCIA through posiciona before touching it. Divide builds on Preenche and holds
 * both of its writes in one UnidadeDeTrabalho.
 */
#include "documento/LinhasDoDestino.h"

#include "data/Dataset.h"
#include "documento/FuncoesDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QDateTime>

#include <stdexcept>

LinhasDoDestino::LinhasDoDestino(Dataset &linhas, QString campoProduto, QString ordemPorProduto)
    : m_linhas(linhas), m_campoProduto(std::move(campoProduto)), m_ordem(std::move(ordemPorProduto))
{
}

LinhaDocumento LinhasDoDestino::atual() const
{
    const Dataset &d = m_linhas;
    return {d.fieldByName("SEQUENCIA").asLargeInt(), d.fieldByName(m_campoProduto).asLargeInt(),
            d.fieldByName("LOTE").asString().trimmed(),
            d.fieldByName("CODIGOBARRA").asString().trimmed(),
            d.fieldByName("QUANTIDADE").asDecimal()};
}

// Walks the list as the grid shows it and leaves the cursor on its last line.
std::vector<LinhaDocumento> LinhasDoDestino::todas()
{
    std::vector<LinhaDocumento> r;
    if (!m_linhas.active())
        return r;
    m_linhas.disableControls();
    // The destructor turns the controls back on, so a read that throws halfway does not leave them
    // disabled.
    struct Fim {
        Dataset &d;
        ~Fim() { d.enableControls(); }
    } fim{m_linhas};
    for (m_linhas.first(); !m_linhas.eof(); m_linhas.next())
        r.push_back(atual());
    return r;
}

std::vector<LinhaDocumento> LinhasDoDestino::PorProduto()
{
    // The last line of the SQL is taken as its ORDER BY; when it already matches, ignoring case
    // and outer spaces, the list is not ordered again.
    const QStringList &sql = m_linhas.selectSql();
    if (sql.isEmpty() || sql.last().trimmed().compare(m_ordem, Qt::CaseInsensitive) != 0)
        OrdenaLinhas(m_linhas, m_ordem);
    return todas();
}

std::optional<LinhaDocumento> LinhasDoDestino::PrimeiraDoProduto(qint64 produto)
{
    // todas leaves the cursor at the end, so the match is located again before it is returned.
    for (const LinhaDocumento &l : todas())
        if (l.produto == produto) {
            posiciona(l.sequencia);
            return l;
        }
    return std::nullopt;
}

void LinhasDoDestino::posiciona(qint64 sequencia)
{
    // Throwing keeps callers from editing whatever line the cursor happens to be on.
    if (!m_linhas.active() || !m_linhas.locate(QStringLiteral("SEQUENCIA"), sequencia))
        throw std::logic_error("document line not in its list");
}

void LinhasDoDestino::Preenche(qint64 sequencia, const LinhaLida &lida)
{
    posiciona(sequencia);
    Dataset &d = m_linhas;
    try {
        d.edit();
        // An empty lot, an invalid expiry or an absent quantity leaves its column as it was.
        // CODIGOBARRA has no such test: it is written each time, cut to 14 characters.
        if (!lida.lote.trimmed().isEmpty())
            d.fieldByName("LOTE").setValue(lida.lote.trimmed());
        if (lida.validade.isValid())
            d.fieldByName("VALIDADE").setValue(QDateTime(lida.validade, QTime(0, 0)));
        d.fieldByName("CODIGOBARRA").setValue(lida.codigoBarra.trimmed().left(14));
        if (lida.quantidade)
            d.fieldByName("QUANTIDADE").setAsDecimal(*lida.quantidade);
        d.post();
    } catch (...) {
        if (d.isEditing())
            d.cancel();
        throw;
    }
}

void LinhasDoDestino::Divide(qint64 sequencia, Decimal fica, const LinhaLida &lida,
                             const std::function<void(const LinhaLida &)> &incluiResto)
{
    posiciona(sequencia);
    // Copied before Preenche overwrites QUANTIDADE, since the remainder is worked out from the old
    // value.
    const LinhaDocumento antes = atual();
    try {
        // Declared inside the try so that unwinding destroys it before the handler runs; the
        // reopening there then reads the lines after the rollback.
        UnidadeDeTrabalho unidade(m_linhas.transaction());
        LinhaLida parte = lida;
        parte.quantidade = fica;
        Preenche(sequencia, parte);
        LinhaLida resto;
        resto.produto = antes.produto;
        resto.quantidade = Decimal(antes.quantidade.toInt64()) - fica;
        incluiResto(resto);
        unidade.confirma();
    } catch (...) {
        // The unit rolled both lines back; the list still shows the first one as it was posted.
        if (m_linhas.isEditing())
            m_linhas.cancel();
        m_linhas.close();
        m_linhas.open();
        m_linhas.locate(QStringLiteral("SEQUENCIA"), sequencia);
        throw;
    }
}
