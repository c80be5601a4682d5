/*
 * Matches barcode readings with the rows of an exit that still lack one. Abre loads the pending
 * kits and lines; Incluir tells the kind of reading by its first letter and either writes the
 * barcode through confirma, which commits and loads the lists again, or hands a label to the
 * exit's line sink. Listeners redraw on mudou. Abre has to come first, since it sets the exit that
 * later readings are matched against.
 */
#include "issuing/TLeitorCodigoBarras2.h"

#include "base/Recusa.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/DestinoLinhasDocumento.h"
#include "documento/LeiturasCodigoBarras.h"
#include "documento/UnidadeDeTrabalho.h"

TLeitorCodigoBarras2::TLeitorCodigoBarras2(DestinoLinhasDocumento &saida, TDados &dados, QObject *parent)
    : QObject(parent), m_saida(saida), m_dados(dados)
{
}

void TLeitorCodigoBarras2::Abre(qint64 codsaida)
{
    m_codsaida = codsaida;
    m_kits.clear();
    m_linhas.clear();
    Transaction &tr = m_saida.TransacaoLinhas();
    {
        Query q(tr);
        // A null, empty or blank barcode counts as pending. The SEQUENCIA order decides which of
        // two equal kits is confirmed first.
        q.setSql(QStringLiteral("SELECT SEQUENCIA, KIT, QUANTIDADE FROM SAIDA3 WHERE CODSAIDA = :C "
                                "AND TRIM(COALESCE(CODIGOBARRA, '')) = '' ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), codsaida);
        for (q.open(); !q.eof(); q.next())
            m_kits.push_back({q.field(0).asLargeInt(), q.field(1).asLargeInt(), {}, q.field(2).asDecimal()});
    }
    // Kit names come from another transaction than the rows, so they are looked up in a second
    // pass; a kit without a name gets an empty description, and longer names are cut at 40
    // characters.
    for (KitPendente &k : m_kits)
        k.descricao = leituras::NomeKit(m_dados.sgbd().TransFatura(), k.kit).value_or(QString()).left(40);
    Query q(tr);
    q.setSql(QStringLiteral("SELECT S.SEQUENCIA, S.CODIGOMM, P.A_NOME, S.QUANTIDADE FROM SAIDA2 S "
                            "LEFT JOIN PRODUTOS P ON P.NUMERO = S.CODIGOMM WHERE S.CODSAIDA = :C "
                            "AND TRIM(COALESCE(S.CODIGOBARRA, '')) = '' ORDER BY S.SEQUENCIA"));
    q.setParam(QStringLiteral("C"), codsaida);
    for (q.open(); !q.eof(); q.next())
        m_linhas.push_back({q.field(0).asLargeInt(), q.field(1).asLargeInt(), q.field(2).asString().trimmed(),
                            q.field(3).asDecimal()});
    emit mudou();
}

QString TLeitorCodigoBarras2::Legenda() const
{
    return ServeKits() ? QStringLiteral("Lançamento Item de Pacotes") : QStringLiteral("Lançamento Item Individuais");
}

// Only the barcode is written, and committed at once, so the confirmed row leaves the list.
void TLeitorCodigoBarras2::confirma(const char *tabela, qint64 sequencia, const QString &leitura)
{
    Transaction &tr = m_saida.TransacaoLinhas();
    UnidadeDeTrabalho unidade(tr);
    Query q(tr);
    // A table name cannot be a bound parameter, so it is put into the statement text. Callers must
    // pass a fixed name from the code, as Incluir does, and never a reading.
    q.setSql(QStringLiteral("UPDATE %1 SET CODIGOBARRA = :B WHERE SEQUENCIA = :S").arg(QLatin1String(tabela)));
    q.setParam(QStringLiteral("B"), leitura);
    q.setParam(QStringLiteral("S"), sequencia);
    q.exec();
    unidade.confirma();
    // Reading again drops the confirmed row from the lists and emits mudou, so callers need not
    // signal it themselves.
    Abre(m_codsaida);
}

// A label fills the first line of its product in the exit itself (or a new one), under the
// exit's rules; the pending list shows that line until it is next read.
void TLeitorCodigoBarras2::preencheEtiqueta(const QString &leitura)
{
    // The leading "R" is dropped and the rest is the sequence of an entry line, whose product, lot
    // and expiry go to the exit. An unknown sequence changes nothing.
    const qint64 sequencia = leituras::Numero(leitura.mid(1));
    const std::optional<leituras::LinhaEntrada> entrada = leituras::LinhaDeEntrada(m_saida.TransacaoLinhas(), sequencia);
    if (!entrada)
        return;
    LinhaLida lida;
    lida.produto = entrada->produto;
    lida.lote = entrada->lote;
    lida.validade = entrada->validade;
    lida.codigoBarra = leitura.trimmed();
    if (const std::optional<LinhaDocumento> linha = m_saida.PrimeiraLinhaDoProduto(entrada->produto))
        m_saida.PreencheLinha(linha->sequencia, lida);
    else
        m_saida.IncluiLinhaLida(lida);
}

// The order of the tests matters: the "P" and "R" prefixes are settled before the reading is tried
// as a product. The reading is trimmed and cut to 14 characters first, and that shortened text is
// what gets stored as the barcode.
void TLeitorCodigoBarras2::Incluir(const QString &texto)
{
    const QString leitura = texto.trimmed().left(14);
    if (leitura.isEmpty())
        return;
    if (leitura.startsWith(u'P', Qt::CaseInsensitive)) {
        // With no kit pending, a kit reading is ignored without a refusal.
        if (!ServeKits())
            return;
        const qint64 kit = leituras::Numero(leitura.mid(1));
        // One reading confirms one row: an exit with kit 12 on two rows needs "P12" twice.
        for (const KitPendente &k : m_kits)
            if (k.kit == kit) {
                confirma("SAIDA3", k.sequencia, leitura);
                return;
            }
        // recusa throws, so control never runs on from here into the product search; the
        // dereference of produto further down relies on the same behaviour.
        recusa(Prompter::Kind::Error, QStringLiteral("Codigo de barras de Pacote não Cadastrado na Saida"));
    }
    if (leitura.startsWith(u'R', Qt::CaseInsensitive)) {
        preencheEtiqueta(leitura);
        emit mudou();
        return;
    }
    Transaction &tr = m_saida.TransacaoLinhas();
    std::optional<qint64> produto;
    bool numerico = false;
    const qint64 numero = leitura.toLongLong(&numerico);
    // Up to six digits are tried as a product number first, so "1234" looks for product 1234 and
    // only then for a barcode "1234". Thirteen digits go straight to the barcode search.
    if (leitura.size() <= 6 && numerico)
        produto = leituras::ProdutoPorNumero(tr, numero);
    if (!produto)
        produto = leituras::ProdutoPorCodigosBarras(tr, leitura);
    if (!produto)
        recusa(Prompter::Kind::Error, QStringLiteral("Produto não Cadastrado!"));
    for (const LinhaPendente &l : m_linhas)
        if (l.produto == *produto) {
            confirma("SAIDA2", l.sequencia, leitura);
            return;
        }
    recusa(Prompter::Kind::Error, QStringLiteral("Codigo de Item não Cadastrado na Saida"));
}
