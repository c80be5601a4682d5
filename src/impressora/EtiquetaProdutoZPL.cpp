/*
 * Builds the ZPL program of a batch of equal labels as a list of text lines. Monta() formats and
 * cuts the texts once; Programa() then lays them out row by row, choosing the barcode type from
 * the "R" that Monta() puts before a traceable code.
 */
#include "impressora/EtiquetaProdutoZPL.h"

namespace {

// Joins a field's opening commands and its data and closes it with ^FS, which ZPL needs before the
// next field starts.
QString fs(const QString &inicio, const QString &texto)
{
    return inicio + texto + QStringLiteral("^FS");
}

struct Coluna {
    const char *x;
    // Code 128: the position line and the bar module line; Code 39: the position.
    const char *posicaoCode128;
    const char *barrasCode128;
    const char *posicaoCode39;
};

// Indexed by the label's place in the row. The text lines use x, while each barcode has its own
// position, so moving a column means changing both.
const Coluna Colunas[3] = {
    {"25", "^FO25,08", "^BY1,25,65,^BCN,,Y,N", "^FO25,08"},
    {"322", "^FO322,05", "^BY1,3,65,^BCN,,Y,N", "^FO322,05"},
    {"596", "^FO606,05", "^BY1,3,65,^BCN,,Y,N", "^FO596,05"},
};

} // namespace

EtiquetaProdutoZPL EtiquetaProdutoZPL::Monta(const QString &codigoBarra, qint64 produto, qint64 sequencia,
                                             const QString &nome, const QString &lote, const QDate &validade,
                                             const QString &farmaceutico, const QString &usuario)
{
    EtiquetaProdutoZPL e;
    if (codigoBarra.trimmed() == u"2") {
        const QString s = QString::number(sequencia);
        // Sequence 7 gives "R007" and 98766 gives "R98766": short numbers are filled, long ones
        // kept whole.
        e.codigo = u'R' + s.rightJustified(qMax(3, int(s.size())), u'0');
    } else {
        e.codigo = QStringLiteral("%1").arg(produto, 5, 10, QLatin1Char('0'));
    }
    // The second trim removes a space left at the end when the cut falls just after a word.
    e.nome = nome.trimmed().left(20).trimmed();
    e.lote = lote.trimmed();
    e.validade = validade.isValid() ? validade.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    e.farmaceutico = farmaceutico.left(25).trimmed();
    e.usuario = usuario;
    return e;
}

QStringList EtiquetaProdutoZPL::Programa(int quantidade, bool duasColunas,
                                         const std::function<QString(const QString &)> &numeroDoProduto) const
{
    const int porLinha = duasColunas ? 2 : 3;
    // A product code holds only digits, so the leading "R" is enough to tell the two kinds apart.
    const bool rastreavel = codigo.startsWith(u'R');
    QStringList s;
    // Seven labels in three columns make three formats of 3, 3 and 1; the inner loop's second test
    // leaves the rest of the last row blank.
    for (int feitas = 0; feitas < quantidade; feitas += porLinha) {
        s << QStringLiteral("^XA") << QStringLiteral("PQ1") << QStringLiteral("^LH0,0");
        for (int col = 0; col < porLinha && feitas + col < quantidade; ++col) {
            const Coluna &c = Colunas[col];
            const QString fo = QStringLiteral("^FO") + QString::fromLatin1(c.x) + u',';
            QString texto = nome;
            if (rastreavel) {
                s << QString::fromLatin1(c.posicaoCode128) << QString::fromLatin1(c.barrasCode128)
                  << fs(QStringLiteral("^FD"), codigo);
                // The "R" is dropped before the lookup, so "R98766" asks for "98766". The lookup
                // runs again for each label.
                texto = numeroDoProduto(codigo.mid(1, 8)) + u'-' + nome;
            } else {
                s << fs(QString::fromLatin1(c.posicaoCode39) + QStringLiteral("^B3N,,74^PQ^FD"), codigo);
            }
            // The product number before the name can lengthen the text: 87 with a 20-character
            // name gives 23 characters, filled to 25, and anything longer is cut there.
            s << fs(fo + QStringLiteral("100^AB^FD"), texto.left(25).leftJustified(25, u' '))
              << fs(fo + QStringLiteral("116^AB^FD"), farmaceutico) << fs(fo + QStringLiteral("132^AD^FDLt:"), lote)
              << fs(fo + QStringLiteral("148^AD^FDVc:"), validade + u' ' + usuario) << QStringLiteral("^LL");
        }
        s << QStringLiteral("^XZ");
    }
    return s;
}
