/*
 * Lays out the patient's expense sheet as text lines, in one of two layouts chosen by todasContas:
 * stock movement with lot and expiry, or consumption cost against billed amount with the profit.
 * Linhas drives it: it writes the heading, goes through the products once per section, hands each
 * to the line builder of the layout and closes with the totals. Costs are rounded in one helper,
 * which both the product lines and the totals use, so the two agree.
 */
#include "patientcare/FichaGastos.h"

#include "core/FuncoesTexto.h"

namespace FichaGastos {

namespace {

// The underline length is stored because the title is UTF-8 bytes: "Medicação Controlada" has 20
// characters but 22 bytes.
struct Secao {
    const char *titulo;
    int sublinhado;
};

// The order matters: secaoDe returns an index into this table, and the loop in Linhas runs over
// exactly these four.
constexpr Secao Secoes[] = {
    {"Medicamento", 11},
    {"Medicação Controlada", 20},
    {"Dieta", 5},
    {"Material", 8},
};

// Classes 1, 2 and 3 map to indexes 0, 1 and 2; any other, 0 and negatives included, falls into
// index 3, so no product is left without a section.
int secaoDe(int classe)
{
    return (classe >= 1 && classe <= 3) ? classe - 1 : 3;
}

QString dataCurta(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Each quantity becomes an integer before the subtraction, so the net matches the issued and
// returned figures printed beside it. It is negative when more was returned than issued.
Decimal liquido(const Produto &p)
{
    return Decimal(p.saida.toInt64() - p.devolucao.toInt64());
}

Decimal custo(const Produto &p)
{
    return (p.precoUltCompra.rounded(2, Decimal::Rounding::HalfAwayFromZero) * liquido(p))
        .rounded(2, Decimal::Rounding::HalfAwayFromZero);
}

} // namespace

QString Valor(Decimal v)
{
    return v.rounded(2, Decimal::Rounding::HalfAwayFromZero).toBrString(2);
}

// This is the gain over cost, not over the billed amount: cost 80 and billed 100 give 25. With
// nothing billed it gives -100, which still fits the four columns.
QString PercentualLucro(Decimal custoTotal, Decimal faturado)
{
    // Nothing to compare with: a percentage over a zero cost would be a division by zero.
    if (custoTotal.isZero())
        return QString(4, u' ');
    const Decimal perc = (faturado / custoTotal - Decimal(1)) * Decimal(100);
    return CompletaEsquerda(perc.rounded(0, Decimal::Rounding::HalfAwayFromZero).toString(0), 4);
}

// A product number that is not numeric converts to 0, and an invalid expiry date leaves its column
// empty.
QString LinhaUmaConta(const Produto &p)
{
    return NumeroComZeros(p.numero.toLongLong(), 6) + QStringLiteral(" - ") + CompletaDireita(p.nome, 32)
           + QString(5, u' ') + CompletaEsquerda(QString::number(p.saida.toInt64()), 5) + u' '
           + CompletaEsquerda(QString::number(p.devolucao.toInt64()), 5) + u' '
           + CompletaEsquerda(QString::number(liquido(p).toInt64()), 5) + u' ' + CompletaDireita(p.lote.trimmed(), 10)
           + u' ' + dataCurta(p.validade);
}

QString LinhaTodasContas(const Produto &p)
{
    const Decimal c = custo(p);
    // With no billed quantity the unit price shows as zero instead of dividing by it; the billed
    // total is still printed.
    const Decimal unitario = p.quantidadeFaturada.isZero() ? Decimal() : p.totalFaturado / p.quantidadeFaturada;
    // Only the purchase price loses its thousands dots, which saves room in its 6 columns.
    return Esquerda(NumeroComZeros(p.numero.toLongLong(), 6), 6) + QStringLiteral(" - ") + CompletaDireita(p.nome, 32)
           + QStringLiteral(" | ") + CompletaEsquerda(QString::number(liquido(p).toInt64()), 6) + u' '
           + CompletaEsquerda(Valor(p.precoUltCompra).remove(u'.'), 6) + u' ' + CompletaEsquerda(Valor(c), 7)
           + QStringLiteral("| ") + CompletaEsquerda(QString::number(p.quantidadeFaturada.toInt64()), 6) + u' '
           + CompletaEsquerda(Valor(unitario), 6) + u' ' + CompletaEsquerda(Valor(p.totalFaturado), 7) + u'|'
           + CompletaEsquerda(Valor(p.totalFaturado - c), 8) + u'|' + PercentualLucro(c, p.totalFaturado);
}

QStringList Linhas(const Cabecalho &cab, const QList<Produto> &produtos)
{
    QStringList l;
    l << QStringLiteral("                            Ficha de Gastos do Paciente") << QString(102, u'=');
    // Patient, doctor, admission and plan head the sheet of a single account only; the period
    // below is common to both layouts.
    if (!cab.todasContas) {
        l << QStringLiteral("Prontuario........:") + cab.atendimento + u' ' + cab.paciente
          << QStringLiteral("Medico Responsavel:") + cab.medico
          << QStringLiteral("Data de Admissao..:") + dataCurta(cab.admissao) + QStringLiteral("  Hora:")
                 + cab.horaAdmissao.left(5)
          << QStringLiteral("Convenio..........:") + cab.convenio + QStringLiteral("  Cid-10") + cab.cid;
    }
    l << QStringLiteral("Periodo...........:") + dataCurta(cab.inicio) + QStringLiteral(" até ") + dataCurta(cab.fim)
      << QString(102, u'-');
    if (cab.todasContas)
        l << QStringLiteral("Codigo  Produto                           |       Consumo        |     Faturado        | Lucro   ")
          << QStringLiteral("                                          |Quant.  Unit    Total | Quant. Unit.   Total| Vl Perc%");
    else
        l << QStringLiteral("Codigo  Produto                             Saida  Devol. Liq. Lote       Validade ");
    l << QString(102, u'-');

    // These sums grow only in the todasContas layout and stay at zero in the other.
    Decimal somaCusto, somaFaturado, somaLucro;
    // Products keep their list order within a section, and a section without products still prints
    // its title and underline.
    for (int s = 0; s < 4; ++s) {
        l << QString::fromUtf8(Secoes[s].titulo) << QString(Secoes[s].sublinhado, u'-');
        for (const Produto &p : produtos) {
            // A product with a blank number or name is left out of the totals as well as the
            // lines.
            if (secaoDe(p.classe) != s || p.numero.trimmed().isEmpty() || p.nome.trimmed().isEmpty())
                continue;
            if (cab.todasContas) {
                const Decimal c = custo(p);
                somaCusto += c;
                somaFaturado += p.totalFaturado;
                // The same rounded cost feeds both sums, so the profit total always equals billed
                // minus cost.
                somaLucro += p.totalFaturado - c;
                l << LinhaTodasContas(p);
            } else {
                l << LinhaUmaConta(p);
            }
        }
    }
    // The closing row carries the three sums but no overall percentage.
    l << QString(102, u'-')
      << QString(36, u' ') + QStringLiteral("Total:|") + QString(12, u' ') + CompletaEsquerda(Valor(somaCusto), 10) + u'|'
             + QString(14, u' ') + CompletaEsquerda(Valor(somaFaturado), 8) + u'|'
             + CompletaEsquerda(Valor(somaLucro), 8)
      << QString(105, u'=');
    return l;
}

} // namespace FichaGastos
