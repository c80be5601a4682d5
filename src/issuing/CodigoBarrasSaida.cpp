// Barcode readers on the exit: the capture dialog hands a reading over through the central data
// module's fields and the screen's timer turns it into lines (a product, or a kit package unit by
// unit); the buttons that open the item-by-item entry and the lot-filling dialogs; the lines those
// dialogs find and complete.

#include "issuing/CodigoBarrasSaida.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/Documento.h"
#include "documento/LeiturasCodigoBarras.h"
#include "documento/LinhasDoDestino.h"
#include "issuing/ItensSaida.h"

// The datasets, the document and the item rules are shared with the screen and must outlive this
// object. The dialogs and the timer switch are reached through hooks that may be left unset, so
// each use tests its hook first.
CodigoBarrasSaida::CodigoBarrasSaida(TDados &dados, Documento &documento, Dataset &saida1, Dataset &saida2,
                                     Dataset &saida3, ItensSaida &itens, const QString &estoque)
    : Estoque(estoque), m_dados(dados), m_documento(documento), m_saida1(saida1), m_saida2(saida2), m_saida3(saida3),
      m_itens(itens)
{
}

// Keeps the timer running for as long as the capture dialog is open. Without a dialog hook it
// returns before touching the timer or the pending fields.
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
    // The timer is on only during this call, so the hook must not return before the dialog closes.
    // fim then switches it off and clears the pending reading, also when the call throws.
    MostraCaptura(prompt);
}

// Adds one exit line for each unit of a kit package. CodigoKit only signals that a package is
// pending; the package number itself is cut out of CodigoBarra.
void CodigoBarrasSaida::LancaPacoteCodigoBarra()
{
    if (m_dados.CodigoKit <= 0)
        return;
    // Cleared before any work, so a package that fails is not tried again on the next tick.
    m_dados.CodigoKit = 0;
    // The package number follows the reading's kind digit and the digit after it.
    const QString numero = QString::number(qint64(m_dados.CodigoBarra)).mid(2, 20);
    bool ok = false;
    // A CodigoBarra of 5000123 loses its first two digits, and the remaining "00123" gives package
    // 123. A reading of two digits or fewer leaves an empty text, ok turns false and nothing is
    // added.
    const qint64 pacote = numero.toLongLong(&ok);
    if (!ok)
        return;

    struct Unidade {
        QVariant produto;
        QString codigoBarra;
    };
    // The units are all read before the first line is added, so the query is already gone when
    // lines are posted. A package without items leaves the list empty and adds no line.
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
            // Every unit gets its own line with quantity 1, so a product listed three times in the
            // package gives three lines.
            m_saida2.fieldByName("QUANTIDADE").setValue(1);
            m_saida2.post();
        } catch (...) {
            // A refused unit must not leave its half-filled line in edit mode. The lines of
            // earlier units stay posted, and rethrowing skips the remaining ones.
            if (m_saida2.isEditing())
                m_saida2.cancel();
            throw;
        }
    }
}

namespace {

// Readings shorter than this are product numbers; longer ones are barcodes.
constexpr int TamanhoCodigoBarras = 10;

} // namespace

// One tick of the timer that turns a reading handed off by the capture dialog into a line, by
// the item-by-item entry's path: an entry line's label (kind digit "2") as that entry's "R"
// label, with its lot; a product as a product number, with its only lot. A refused reading is
// dropped with its message and the timer goes on, so the next reading is taken as the first.
void CodigoBarrasSaida::CodigodeBarra()
{
    // The flag is down while a tick is being handled, and Segue raises it again on every way out,
    // including an exception.
    TimerCodigoBarraAtivo = false;
    struct Segue {
        bool &ativo;
        ~Segue() { ativo = true; }
    } segue{TimerCodigoBarraAtivo};
    if (m_dados.CodigoMM > 0) {
        const qint64 produto = m_dados.CodigoMM;
        // The reading is copied and cleared before it is used; otherwise a refused one would come
        // back on every tick.
        m_dados.CodigoMM = 0;
        const QString lida = QString::number(qint64(m_dados.CodigoBarra));
        if (lida.startsWith(u'2')) {
            // The kind digit is replaced by the letter: 2000457 becomes "R000457" and goes in with
            // quantity 1.
            IncluiLeitura(QStringLiteral("R") + lida.mid(1), QStringLiteral("1"));
        } else {
            // The product is already known here, so no barcode lookup is needed. linhaDoProduto
            // leaves the barcode empty, which is why the reading is put in afterwards.
            LinhaLida linha = linhaDoProduto(produto);
            linha.codigoBarra = lida;
            IncluiLinhaLida(linha);
        }
        // Under the prompt "Passe o Leitor" the dialog stays open for more readings; under another
        // prompt it closes after one. An exception from the lines above skips this step, so a
        // refused reading leaves the dialog open.
        if (Captura && Captura->prompt() != u"Passe o Leitor")
            Captura->fecha();
    }
    // Checked on each tick that gets this far, whether or not a product was pending. It returns at
    // once when no package is waiting.
    LancaPacoteCodigoBarra();
}

// Lot and expiry are filled only when LoteUnico returns a lot for this product in the exit's
// stock. Otherwise they stay empty and IncluiLinhaLida does not write them.
LinhaLida CodigoBarrasSaida::linhaDoProduto(qint64 produto)
{
    LinhaLida linha;
    linha.produto = produto;
    if (const auto lote = leituras::LoteUnico(TransacaoLinhas(), produto, Estoque.toInt())) {
        linha.lote = lote->first;
        linha.validade = lote->second;
    }
    return linha;
}

// The length of leitura decides how codigo is understood. Up to 9 characters, as in "4521", it is
// a product number and brings the product's only lot; from 10 on it is looked up as a barcode and
// the line keeps the reading.
void CodigoBarrasSaida::incluiProduto(qint64 codigo, const QString &leitura)
{
    Transaction &tr = TransacaoLinhas();
    if (leitura.trimmed().size() < TamanhoCodigoBarras) {
        LinhaLida linha;
        if (const std::optional<qint64> produto = leituras::ProdutoPorNumero(tr, codigo)) {
            linha = linhaDoProduto(*produto);
        } else {
            // No such product: the line is offered as it is, for the exit's own check to refuse.
            linha.codigoBarra = leitura.trimmed();
        }
        IncluiLinhaLida(linha);
        return;
    }
    const std::optional<qint64> produto = leituras::ProdutoPorCodigosBarras(tr, QString::number(codigo));
    // recusa has to leave by an exception, because the code below reads *produto without another
    // test.
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    LinhaLida linha;
    linha.produto = *produto;
    linha.codigoBarra = leitura.trimmed();
    IncluiLinhaLida(linha);
}

// Tells three kinds of reading apart, in this order: a traceability label starting with R,
// whatever its length, then a product number of up to 9 characters, then a barcode.
void CodigoBarrasSaida::IncluiLeitura(const QString &leitura, const QString &quantidade)
{
    Transaction &tr = TransacaoLinhas();
    if (leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        const qint64 sequencia = leituras::Numero(leitura.mid(1));
        const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(tr, sequencia);
        if (!entrada)
            recusa(Prompter::Kind::Information, QStringLiteral("Etiqueta de Rastreabilidade não encontrada"));
        Query q(tr);
        // Adds up what has left under this label over all the rows of SAIDA2, not just this exit.
        // COALESCE turns the missing sum of an unused label into 0.
        q.setSql(QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM SAIDA2 WHERE CODIGOBARRA = :CODIGO"));
        q.setParam(QStringLiteral("CODIGO"), leitura);
        const qint64 saido = Convert::toDecimal(q.singleValue()).toInt64();
        const qint64 resto = entrada->quantidade.toInt64() - saido;
        // An entry of 10 with 7 already out leaves 3, so the line takes the entry's product, lot
        // and expiry. With all 10 out the rest is 0 and the reading is handled as a plain product.
        if (resto > 0) {
            LinhaLida linha;
            linha.produto = entrada->produto;
            linha.lote = entrada->lote;
            linha.validade = entrada->validade;
            linha.codigoBarra = leitura;
            linha.quantidade = Decimal(std::int64_t(leituras::Numero(quantidade)));
            IncluiLinhaLida(linha);
        } else {
            // The label's length matters again in that method. "R000457" has 7 characters, so it
            // takes the product-number path, and a product found there enters with its own single
            // lot and without the label.
            incluiProduto(entrada->produto, leitura);
        }
        return;
    }
    if (leitura.size() < TamanhoCodigoBarras) {
        incluiProduto(leituras::Numero(leitura), leitura);
        return;
    }
    const std::optional<qint64> produto = leituras::ProdutoPorCodigosBarras(tr, leitura);
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    LinhaLida linha;
    linha.produto = *produto;
    linha.codigoBarra = leitura;
    IncluiLinhaLida(linha);
}

// The document moves to its lines first. If that throws, the entry type keeps its old value and
// the callers never reach their dialog.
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
    // An empty text means that lots may be filled in. Anything else is the reason against it,
    // shown instead of the dialog.
    const QString motivo = m_itens.MensagemPreencherLote();
    if (!motivo.isEmpty()) {
        Prompter::current().information(motivo);
        return;
    }
    if (MostraPreencheLote)
        MostraPreencheLote();
}

// The lookups behind a reading use this transaction, while the package items are read through
// TransFatura.
Transaction &CodigoBarrasSaida::TransacaoLinhas() const
{
    return m_dados.sgbd().TransZelva();
}

// Appends and posts one exit line. Only the product is always written; lot, expiry, barcode and
// quantity are set when the reading supplied them, so whatever the new row already holds in the
// others is not overwritten with blanks.
void CodigoBarrasSaida::IncluiLinhaLida(const LinhaLida &linha)
{
    try {
        m_saida2.append();
        m_saida2.fieldByName("CODIGOMM").setValue(linha.produto);
        if (!linha.lote.isEmpty())
            m_saida2.fieldByName("LOTE").setValue(linha.lote);
        if (linha.validade.isValid())
            m_saida2.fieldByName("VALIDADE").setValue(linha.validade);
        // Only the first 14 characters are stored, so a 16-digit reading loses its last two.
        // Trimming after the cut also removes a blank left at the end.
        if (!linha.codigoBarra.isEmpty())
            m_saida2.fieldByName("CODIGOBARRA").setValue(linha.codigoBarra.left(14).trimmed());
        if (linha.quantidade)
            m_saida2.fieldByName("QUANTIDADE").setAsDecimal(*linha.quantidade);
        m_saida2.post();
    } catch (...) {
        // Leaves the dataset out of edit mode so that the next reading can append. The exception
        // goes on to the caller, which still has to report it.
        if (m_saida2.isEditing())
            m_saida2.cancel();
        throw;
    }
}

// The kit counterpart of IncluiLinhaLida, with the same cut to 14 characters and the same cancel
// on failure. The barcode is written even when it is empty.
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

// Built anew for each call over the screen's own lines. It names the product column and sorts by
// product and then by sequence, so lines of the same product stay together.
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

// Fills an existing line with what was read. With regrasDaLinha false, the item rules are
// suspended for this one call only.
void CodigoBarrasSaida::PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha)
{
    if (regrasDaLinha) {
        linhasDaSaida(m_saida2).Preenche(sequencia, lida);
        return;
    }
    m_itens.SuspendeRegrasItem = true;
    // Lowers the flag even when Preenche throws. If it stayed up, later changes to the lines would
    // also run with their rules suspended.
    struct Restaura {
        bool &b;
        ~Restaura() { b = false; }
    } restaura{m_itens.SuspendeRegrasItem};
    linhasDaSaida(m_saida2).Preenche(sequencia, lida);
}

void CodigoBarrasSaida::DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida)
{
    // The part split off comes back through the callback and is appended by IncluiLinhaLida, so it
    // gets the same barcode cut and the same cancel on failure as a line that was read.
    linhasDaSaida(m_saida2).Divide(sequencia, fica, lida, [this](const LinhaLida &resto) { IncluiLinhaLida(resto); });
}
