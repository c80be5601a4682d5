// What the item grid does with the exit's lines beyond typing: kits added with the Insert key,
// the public-code key, ordering by a column title, the cost total and the barcode hand-off.

#include "issuing/TCad_Saida.h"

#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "data/Query.h"

#include <QSet>

// Accepts 1 to 255 inclusive; 0 or 256 brings the warning and false, so callers only have to stop.
bool TCad_Saida::KitQuantidadeValida(int quantidade)
{
    if (quantidade >= 1 && quantidade <= 255)
        return true;
    Prompter::current().warning(QStringLiteral("A quantidade de kits deve estar entre 1 e 255."));
    return false;
}

void TCad_Saida::IncluiItensKit(const std::vector<ItemKit> &itens, int vezes)
{
    // Tested before the first append, so a refused count leaves the lines untouched.
    if (!KitQuantidadeValida(vezes))
        return;
    // Each repetition posts its own lines instead of multiplying quantities: a kit of 4 items
    // taken 3 times gives 12 lines.
    for (int i = 0; i < vezes; ++i) {
        for (const ItemKit &item : itens) {
            Saida2.append();
            if (!item.dispensar)
                Saida2.fieldByName(QStringLiteral("LOTE")).setValue(QStringLiteral("Não Dispensar"));
            Saida2.fieldByName(QStringLiteral("CODIGOMM")).setValue(item.produto);
            Saida2.fieldByName(QStringLiteral("QUANTIDADE")).setValue(item.quantidade);
            Saida2.post();
        }
    }
}

// Returns 0 for a blank code, and also when the query's value is null. Only the blank test trims;
// the code itself is bound exactly as given.
qint64 TCad_Saida::ProdutoPorCodPublico(const QString &codigo)
{
    if (codigo.trimmed().isEmpty())
        return 0;
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT numero FROM produtos WHERE codpublico = :CODPUBLICO"));
    q.setParam(QStringLiteral("CODPUBLICO"), codigo);
    return q.singleValue().toLongLong();
}

QString TCad_Saida::OrdenaPorColuna(const QString &campo)
{
    // Clicking any of these columns orders by the product's name, not by the value the column
    // shows.
    static const QSet<QString> porNome{QStringLiteral("A_NOME"),      QStringLiteral("MOSTRASALDO"),
                                       QStringLiteral("CONTA"),       QStringLiteral("CONTROLADO"),
                                       QStringLiteral("ALTAVIGILANCIA"), QStringLiteral("LOCALREAL"),
                                       QStringLiteral("PVFATURA"),    QStringLiteral("VALORTOTAL")};
    const QString c = campo.toUpper();
    QString ordem;
    if (porNome.contains(c))
        ordem = QStringLiteral("ORDER BY (SELECT P.A_NOME FROM PRODUTOS P WHERE P.NUMERO = SAIDA2.CODIGOMM)");
    else if (c == u"NOME")
        ordem = QStringLiteral("ORDER BY (SELECT M.NOME FROM PRODUTOS P LEFT JOIN MEDIDAS M ON M.UNIDADE = "
                               "P.COD_EMBALAGEM WHERE P.NUMERO = SAIDA2.CODIGOMM)");
    else
        ordem = QStringLiteral("ORDER BY Saida2.") + c;
    // One flag serves all columns and is flipped before use, so changing column continues the
    // alternation: after a descending sort on one title, the next title clicked sorts ascending.
    OrdemDescendente = !OrdemDescendente;
    ordem += OrdemDescendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    QStringList &sql = Saida2.selectSql();
    // The last line of the select is overwritten, so the ordering has to stay there on a line of
    // its own.
    if (!sql.isEmpty())
        sql.last() = ordem;
    Saida2.close();
    Saida2.open();
    return ordem;
}

double TCad_Saida::CustoTotal()
{
    double total = 0;
    Query q(Saida2.transaction());
    q.setSql(QStringLiteral("SELECT FIRST 1 E2.UNITARIO\n"
                            "FROM ENTRA2 E2\n"
                            "INNER JOIN ENTRA1 E1 ON (E2.ENTRADA=E1.NUMERO)\n"
                            "WHERE E2.NUMERO = :PRODUTO\n"
                            "ORDER BY E1.DATA DESC"));
    Query linhas(Saida2.transaction());
    linhas.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :CODSAIDA"));
    linhas.setParam(QStringLiteral("CODSAIDA"), Saida1.fieldByName(QStringLiteral("CODSAIDA")).asLargeInt());
    for (linhas.open(); !linhas.eof(); linhas.next()) {
        q.close();
        q.setParam(QStringLiteral("PRODUTO"), linhas.value(0).toLongLong());
        const QVariant preco = q.singleValue();
        // A product with no entry price adds nothing to the total.
        if (!preco.isNull())
            total += Convert::toDouble(preco) * Convert::toDouble(linhas.value(1));
    }
    return total;
}

// One tick of the timer that turns a reading handed off by the capture dialog into a line. A
// refused line ends the tick with the timer off until the dialog is shown again.
void TCad_Saida::CodigodeBarra()
{
    TimerCodigoBarraAtivo = false;
    if (m_dados.CodigoMM > 0) {
        const int produto = m_dados.CodigoMM;
        Saida2.append();
        Saida2.fieldByName(QStringLiteral("CODIGOBARRA")).setValue(QString::number(qint64(m_dados.CodigoBarra)));
        // Cleared before the product is set, so a refused reading is not taken up again by a later
        // tick.
        m_dados.CodigoMM = 0;
        try {
            Saida2.fieldByName(QStringLiteral("CODIGOMM")).setValue(produto);
            Saida2.post();
        } catch (...) {
            // The half-written line is dropped only if still open, then the error goes on to the
            // caller.
            if (Saida2.isEditing())
                Saida2.cancel();
            throw;
        }
        // While its prompt is "Passe o Leitor" the dialog stays open for the next reading; with
        // any other prompt it closes once the line is posted.
        if (Captura && Captura->prompt() != u"Passe o Leitor")
            Captura->fecha();
    }
    TimerCodigoBarraAtivo = true;
}
