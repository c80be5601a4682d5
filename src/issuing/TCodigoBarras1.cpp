/*
 * Gives an exit line the lot of a scanned traceability label. localiza() turns the label into its
 * entry line and leaves the Saida2 cursor on the exit line to fill; Alterar() then writes to that
 * current row, and DicaDaLeitura() only reads its quantity. That cursor position is the state they
 * share, so nothing may move it between the two steps. Readings that are not labels get their hint
 * from the TCodigoBarras held in m_produtos.
 */
#include "issuing/TCodigoBarras1.h"

#include "base/Recusa.h"
#include "documento/LeiturasCodigoBarras.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCodigoBarras.h"

#include <cmath>

TCodigoBarras1::TCodigoBarras1(TCad_Saida &saida, TDados &dados, QObject *parent)
    : QObject(parent), m_saida(saida), m_produtos(new TCodigoBarras(saida, dados, this))
{
}

TCodigoBarras1::~TCodigoBarras1() = default;

TCodigoBarras1::Etiqueta TCodigoBarras1::localiza(const QString &leitura)
{
    const qint64 sequencia = leituras::Numero(leitura.mid(1));
    const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(m_saida.TransacaoLinhas(), sequencia);
    if (!entrada)
        recusa(Prompter::Kind::Information, QStringLiteral("Etiquta não encontrada em entradas(***)"));

    Dataset &d = m_saida.Saida2;
    QStringList &sql = d.selectSql();
    const QString porProduto = QStringLiteral("ORDER BY SAIDA2.CODIGOMM, SAIDA2.SEQUENCIA");
    // The scan below needs the lines of one product side by side, so the last line of the select
    // must be this ordering. Any other last line is overwritten and the dataset reopened; when the
    // ordering is already there, the open rows are used as they are.
    if (!sql.isEmpty() && sql.last().trimmed().compare(porProduto, Qt::CaseInsensitive) != 0) {
        sql.last() = porProduto;
        d.close();
        d.open();
    }
    auto produto = [&d] { return d.fieldByName(QStringLiteral("CODIGOMM")).asLargeInt(); };
    auto temLote = [&d] { return !d.fieldByName(QStringLiteral("LOTE")).asString().trimmed().isEmpty(); };
    d.first();
    while (!d.eof() && produto() != entrada->produto)
        d.next();
    if (d.eof())
        recusa(Prompter::Kind::Information, QStringLiteral("Produto não encontrado na nota de saida (**)"));
    while (!d.eof() && temLote() && produto() == entrada->produto)
        d.next();
    // Running off the end means every line of the product already has its lot: none is left to
    // fill, as when another product follows them.
    if (d.eof() || produto() != entrada->produto)
        recusa(Prompter::Kind::Information, QStringLiteral("Produto não encontrado na nota de saida (*)"));
    // The code is rebuilt with a capital R and at most 13 characters after it, whatever case was
    // read.
    return {entrada->lote, entrada->validade, (QStringLiteral("R") + leitura.mid(1, 13)).trimmed()};
}

void TCodigoBarras1::Alterar(const QString &texto, int quantidade)
{
    if (texto.trimmed().isEmpty() || meutipo != u"S")
        return;
    const QString leitura = leituras::Normaliza(texto);
    if (!leitura.startsWith(u'R', Qt::CaseInsensitive))
        return;
    const Etiqueta e = localiza(leitura);

    Dataset &d = m_saida.Saida2;
    const QString barra = d.fieldByName(QStringLiteral("CODIGOBARRA")).asString().trimmed();
    // A line that already carries a barcode is left alone without a message, unless the code
    // starts with KIT, in which case the label's code replaces it.
    if (!barra.isEmpty() && !barra.startsWith(QStringLiteral("KIT")))
        return;
    // Only whole units count: a line of 2.5 is compared as 2, so a label for 3 is refused.
    const qint64 naLinha = qint64(std::trunc(d.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()));
    if (naLinha < quantidade)
        recusa(Prompter::Kind::Information, QStringLiteral("Impossivel quantidade > saida"));

    const qint64 produto = d.fieldByName(QStringLiteral("CODIGOMM")).asLargeInt();
    try {
        d.edit();
        // An empty lot or an invalid expiry on the entry line does not overwrite what the exit
        // line holds.
        if (!e.lote.isEmpty())
            d.fieldByName(QStringLiteral("LOTE")).setValue(e.lote);
        if (e.validade.isValid())
            d.fieldByName(QStringLiteral("VALIDADE")).setValue(e.validade);
        d.fieldByName(QStringLiteral("CODIGOBARRA")).setValue(e.codigo);
        // The labelled part is posted before the rest is added, because both go through the same
        // exit. For a line of 5 and a label of 2, this row becomes 2 and IncluiLinhaLida()
        // receives 3, with no lot, so a later label can fill it.
        if (naLinha > quantidade) {
            d.fieldByName(QStringLiteral("QUANTIDADE")).setValue(quantidade);
            d.post();
            LinhaLida resto;
            resto.produto = produto;
            resto.quantidade = double(naLinha - quantidade);
            m_saida.IncluiLinhaLida(resto);
        } else {
            // Product and quantity stand as they were checked: only the lot is new.
            m_saida.SuspendeRegrasItem = true;
            // The destructor lowers the flag even when post() throws; otherwise the item rules
            // would stay suspended for later lines.
            struct Restaura {
                bool &b;
                ~Restaura() { b = false; }
            } restaura{m_saida.SuspendeRegrasItem};
            d.post();
        }
    } catch (...) {
        // A row still in edit is cancelled before the refusal goes on to the caller, so no
        // half-filled line stays open.
        if (d.isEditing())
            d.cancel();
        throw;
    }
}

TCodigoBarras1::Dica TCodigoBarras1::DicaDaLeitura(const QString &texto)
{
    const QString leitura = texto.left(18).trimmed();
    if (leitura.isEmpty())
        return {};
    // A label in "S" mode yields the line's quantity and no text; everything else yields text and
    // no quantity. Finding the label's line moves the Saida2 cursor, and its refusals reach the
    // caller from here too.
    if (meutipo != u"S" || !leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        m_produtos->meutipo = meutipo == u"S" ? meutipo : QStringLiteral("P");
        return {m_produtos->Dica(leitura), std::nullopt};
    }
    localiza(leituras::Normaliza(leitura));
    Dataset &d = m_saida.Saida2;
    return {{}, int(std::trunc(d.fieldByName(QStringLiteral("QUANTIDADE")).asFloat()))};
}
