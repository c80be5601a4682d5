// The screen's side of the instalments and the apportionment (ParcelasEntrada holds their rows
// and rules), the service activity codes and the rows handed to the label screen.

#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "data/FieldType.h"
#include "data/Query.h"

// The lock check runs before the copy, so a check that throws leaves the apportionment untouched.
void TCad_Entrada::CopiarParaCCustosClick()
{
    ChecaTravaEntrada();
    m_parcelas.CopiarParaCCustos();
}

// Returns the description of a service activity code, or an empty string for a blank code, which
// is accepted. A code that is not found ends in recusa.
QString TCad_Entrada::ServicosATIVIDADEFEDERALValidate(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    // The table keys its codes with a dot after two digits and only the first four characters
    // count: 6201 and 6201500 both search for 62.01.
    const QString procurado = c.left(2) + u'.' + c.mid(2, 2);
    Transaction *tr = transFinanceiro();
    // Without a finance transaction the search is skipped and the code is refused like an unknown
    // one.
    if (tr) {
        Query q(*tr);
        q.setSql(QStringLiteral("SELECT CODIGO, DESCRICAO FROM CNES_EMPRESA WHERE CODIGO = :C"));
        q.setParam(QStringLiteral("C"), procurado);
        q.open();
        if (!q.eof())
            return q.fieldByName("DESCRICAO").asString();
    }
    recusa(Prompter::Kind::Error, QStringLiteral("Atividade não encontrada"));
}

// Builds the table for the label screen: a row of titles, then one row for each line of the
// current entry in SEQUENCIA order. Titles and data rows both have eight cells in the same order,
// so a new column has to be added to both.
QList<QStringList> TCad_Entrada::LinhasEtiqueta()
{
    QList<QStringList> linhas{{QString(), QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Lote"),
                               QStringLiteral("Validade"), QStringLiteral("Quantidade"), QStringLiteral("Tipo"),
                               QStringLiteral("Chave")}};
    const bool rastreia = estoque(QStringLiteral("RASTREABILIDADE")).toString().trimmed() == u"S";
    Query q(m_trZelva);
    // The left join keeps a line whose product is missing; its name and bar code type then come
    // out empty.
    q.setSql(QStringLiteral("SELECT E2.SEQUENCIA, E2.NUMERO, E2.LOTE, E2.VALIDADE, E2.QUANTIDADE, E2.FATOR, "
                            "P.A_NOME, P.CODIGOBARRA FROM ENTRA2 E2 LEFT JOIN PRODUTOS P ON P.NUMERO = E2.NUMERO "
                            "WHERE E2.ENTRADA = :E ORDER BY E2.SEQUENCIA"));
    q.setParam(QStringLiteral("E"), NumeroAtual());
    int n = 0;
    for (q.open(); !q.eof(); q.next()) {
        const QString produto = q.fieldByName("NUMERO").asString();
        const QString sequencia = q.fieldByName("SEQUENCIA").asString();
        const QString tipo = q.fieldByName("CODIGOBARRA").asString().trimmed();
        const QString codigo = tipo == u"1"                ? u'1' + produto
                               : tipo == u"2" && rastreia ? u'2' + sequencia
                                                           : produto;
        const QDate validade = q.fieldByName("VALIDADE").asDate();
        // A missing factor counts as 1, so the quantity stays as entered; 3 with a factor of 12
        // becomes 36.
        const Decimal fator = q.fieldByName("FATOR").isNull()
                                  ? Decimal(1)
                                  : q.fieldByName("FATOR").asDecimal();
        const Decimal quantidade = q.fieldByName("QUANTIDADE").asDecimal() * fator;
        // An expiry date before 1 January 2020 is left blank. The quantity becomes a whole number
        // with halves rounded away from zero, so 2.5 is passed as 3.
        linhas.append({QString::number(++n), codigo, q.fieldByName("A_NOME").asString(),
                       q.fieldByName("LOTE").asString(),
                       validade.isValid() && validade >= QDate(2020, 1, 1) ? validade.toString(QStringLiteral("dd/MM/yy"))
                                                                           : QString(),
                       quantidade.rounded(0, Decimal::Rounding::HalfAwayFromZero).toString(0), tipo, sequencia});
    }
    return linhas;
}

// Does nothing when no label screen is attached or the entry has no number yet, and the rows are
// queried only after both tests pass.
void TCad_Entrada::BitBtn1Click()
{
    if (abreEtiquetas && NumeroAtual() > 0)
        abreEtiquetas(QStringLiteral("Impressão de Etiqueta"), LinhasEtiqueta());
}

// Ties the instalments and the apportionment to the header, gives them the document's line guards
// and has each save or deletion reread the header.
void TCad_Entrada::montaParcelas()
{
    // Joined here, after the lines, so that a move of the header reads the details again in
    // the order the screen has always read them.
    for (Dataset *ds : {&Entra3, &Entra4}) {
        ds->setMaster(&Entra1);
        GuardasDetalhes().instala(ParteDocumento::Linha, *ds, this, [this] { return Estado(); });
        ds->afterPost.add(this, [this](Dataset &d) { releCabecalho(d); });
        ds->afterDelete.add(this, [this](Dataset &d) { releCabecalho(d); });
    }
}

// Rereads the header after a detail row was saved or deleted, then brings the detail back to the
// row it stood on.
void TCad_Entrada::releCabecalho(Dataset &detalhe)
{
    // The key and the open state are taken before AbreEntrada, because rereading the master can
    // move or close the detail. An empty detail gives a null key and no search at the end.
    const QVariant chave = detalhe.isEmpty() ? QVariant() : detalhe.fieldByName("SEQUENCIA").value();
    const bool estavaAberto = detalhe.active();
    AbreEntrada(NumeroAtual());
    // A detail that was closed before stays out of the reread.
    if (!estavaAberto)
        return;
    if (!detalhe.active())
        detalhe.open();
    else
        detalhe.refresh();
    if (chave.isValid() && !chave.isNull())
        detalhe.locate(QStringLiteral("SEQUENCIA"), chave);
}
