// A one-product kit made from the product, and the page of its open batches and of the kits
// that contain it.

#include "registers/TCad_Produtos.h"

#include "base/Prompter.h"
#include "data/Database.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"

namespace {

// Creates a kit from the current product and fills the page with its batches and the kits that
// contain it. LotesVisivel() opens both read-only lists for the current product, and
// LotePositivoClick() switches the balance filter by exchanging one line of the batch select.
// BotaoKitClick() writes the kit header, its single item and the product's KIT field across
// several transactions confirmed together. This text is used both when the select is built and
// when the filter is switched on again.
const QString FiltroSaldo = QStringLiteral("WHERE QTDE > 0");

} // namespace

void TCad_Produtos::montaKit()
{
    Lotes.setObjectName(QStringLiteral("Lotes"));
    // The filter must stay alone on the second line, because LotePositivoClick() replaces it by
    // position. It acts before the grouping: entries of 5 and -2 for the same batch show 5 with
    // the filter and 3 without it. The HAVING drops batches whose sum is zero in both cases.
    Lotes.setSelectSql(QStringLiteral("SELECT lote, validade, SUM(qtde) AS QTDE FROM lotevalidade(:numero,:stok)\n") + FiltroSaldo
                       + QStringLiteral("\nGROUP BY 1, 2\nhaving sum(qtde) <> 0\nORDER BY 2 DESC, 1"));
    Lotes.setReadOnly(true);
    Lotes.addField(QStringLiteral("LOTE")).setDisplayLabel(QStringLiteral("Lote"));
    Lotes.addField(QStringLiteral("VALIDADE")).setDisplayLabel(QStringLiteral("Validade"));
    Lotes.fieldByName("VALIDADE").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    Lotes.addField(QStringLiteral("QTDE")).setDisplayLabel(QStringLiteral("Quantidade"));

    // Starts from the kit items, so a kit appears here if the product is one of its lines.
    // Inactive kits are listed too, with their ATIVO value.
    PacotesDoProduto.setObjectName(QStringLiteral("PacotesDoProduto"));
    PacotesDoProduto.setSelectSql(QStringLiteral("SELECT PACOTE1.PACOTE, PACOTE1.NOME, PACOTE2.QUANTIDADE, PACOTE1.ATIVO\n"
                                                 "FROM PACOTE2 INNER JOIN PACOTE1 ON (PACOTE1.PACOTE = PACOTE2.PACOTE)\n"
                                                 "WHERE PACOTE2.CODIGO = :CODIGO\n"
                                                 "ORDER BY PACOTE1.PACOTE"));
    PacotesDoProduto.setReadOnly(true);
    for (const auto &[campo, titulo] : {std::pair{"PACOTE", "Pacote"}, std::pair{"NOME", "Descrição"},
                                        std::pair{"QUANTIDADE", "Qtde"}, std::pair{"ATIVO", "Ativo"}})
        PacotesDoProduto.addField(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

// Closes both lists first, whatever follows, so they never keep another product's rows. They stay
// closed when there is no product or when it is still being inserted.
void TCad_Produtos::LotesVisivel(bool visivel)
{
    m_lotesVisivel = visivel;
    Lotes.close();
    PacotesDoProduto.close();
    if (!visivel || NumeroAtual() == 0 || Produtos.state() == Dataset::State::Insert)
        return;
    // The parameters are set before each opening because neither list is tied to the product as a
    // detail; after a change of product this method has to run again.
    Lotes.setParam(QStringLiteral("numero"), NumeroAtual());
    Lotes.setParam(QStringLiteral("stok"), EstoqueDaCopia());
    Lotes.open();
    PacotesDoProduto.setParam(QStringLiteral("CODIGO"), NumeroAtual());
    PacotesDoProduto.open();
}

void TCad_Produtos::LotePositivoClick(bool marcado)
{
    SomenteLotesComSaldo = marcado;
    Lotes.close();
    // The line is emptied and not removed, so index 1 still means the filter the next time. If the
    // page is hidden, the changed text simply waits for the next opening.
    Lotes.selectSql()[1] = marcado ? FiltroSaldo : QString();
    if (m_lotesVisivel)
        LotesVisivel(true);
}

// Refuses a product under editing because BotaoKitClick() opens and posts an edit of its own,
// which would otherwise save the user's unfinished changes. A product already linked to a kit gets
// no second one.
bool TCad_Produtos::PodeGerarKit() const
{
    return NumeroAtual() != 0 && !Produtos.isEditing() && Produtos.fieldByName("KIT").asLargeInt() == 0;
}

// Turns the stored code into the text written to the kit. Blanks and case do not matter: " x "
// becomes "X" and gives "Topico". An unknown or empty code gives an empty string, which the caller
// takes as not informed.
QString TCad_Produtos::TextoVia(const QString &codigo)
{
    static const char *const vias[][2] = {{"0", "Auricular"}, {"1", "Nasal"},   {"2", "Ocular"},   {"3", "Oral"},
                                          {"4", "I.M."},      {"5", "I.V."},    {"6", "Retal"},    {"7", "Sub-Cut."},
                                          {"8", "Vaginal"},   {"9", "Vulvar"},  {"X", "Topico"}};
    const QString c = codigo.trimmed().toUpper();
    for (const auto &v : vias)
        if (c == QLatin1String(v[0]))
            return QString::fromLatin1(v[1]);
    return {};
}

void TCad_Produtos::BotaoKitClick()
{
    if (!PodeGerarKit())
        return;
    const qint64 produto = NumeroAtual();
    const QString via = TextoVia(Produtos.fieldByName("VADM").asString());
    if (via.isEmpty())
        Prompter::current().error(QStringLiteral("Não foi informado o campo Via de Administração.\r"
                                                 "Mesmo assim sera criado o KIT"));
    {
        // The kit (header and item) and the product's link to it are one unit of work: a kit
        // is never left without its product, nor a product linked to a kit that is not there.
        // The kit is committed first.
        Transaction tr(m_fatura);
        // The mirror's transaction takes part because posting the product runs
        // ProdutosAfterPost(), which can write to MATMED through it.
        UnidadeDeTrabalho unidade({&tr, &m_trZelva, m_trMatMed.get()});
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, VIA, POSOLOGIA, GRUPO) "
                                "VALUES (0, :NOME, :VIA, :POSOLOGIA, :GRUPO) RETURNING PACOTE"));
        q.setParam(QStringLiteral("NOME"), Produtos.fieldByName("A_NOME").asString().trimmed().left(60));
        // A missing route is stored as null, not as an empty text; the user has been told above
        // and the kit is made all the same.
        q.setParam(QStringLiteral("VIA"), via.isEmpty() ? QVariant() : QVariant(via));
        q.setParam(QStringLiteral("POSOLOGIA"), Produtos.fieldByName("POSOLOGIA").value());
        q.setParam(QStringLiteral("GRUPO"), QStringLiteral("Medicação"));
        // The insert sends 0 as PACOTE, so the number used for the item and for the product's KIT
        // must be the one RETURNING gives back.
        const qint64 kit = q.singleValue().toLongLong();
        q.setSql(QStringLiteral("INSERT INTO PACOTE2 (INDICE, PACOTE, CODIGO, QUANTIDADE, COBRAR) VALUES (0, :PACOTE, :CODIGO, 1, 'S')"));
        q.setParam(QStringLiteral("PACOTE"), kit);
        q.setParam(QStringLiteral("CODIGO"), produto);
        q.exec();

        Produtos.edit();
        try {
            Produtos.fieldByName("KIT").setValue(kit);
            Produtos.post();
        } catch (...) {
            // The kit goes with the refused change: the record keeps no number of it.
            Produtos.cancel();
            // Passing the error on leaves the block before confirma(), so the unit of work is not
            // confirmed.
            throw;
        }
        unidade.confirma();
    }
    // Shown after the block has ended the kit's transaction, so it does not stay open while the
    // message waits for an answer.
    Prompter::current().information(QStringLiteral("Kit Gerado com Sucesso"));
    emit mudou();
}
