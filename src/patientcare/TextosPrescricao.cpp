/*
 * Builds the printed wording of a prescription from stored field values, with no database access
 * and no state kept between calls. A medication row is made in two steps: a Frase function picks
 * the sentence by route, quantity and diluent, then the matching Texto function trims it and
 * appends marks and notes in a fixed order. The sheet and the pharmacy copy have separate pairs,
 * so a wording change in one does not reach the other. The remaining functions compute hour
 * headings, antibiotic day counts, titles and the fixed-width texts.
 */
#include "patientcare/TextosPrescricao.h"

#include "core/FuncoesPrescricao.h"
#include "core/FuncoesTexto.h"

namespace TextosPrescricao {

namespace {

// Text that is not a number also gives 0, because toInt fails to 0, so it takes the same wording
// branch as a missing quantity.
int quantidade(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

QString data(const QDateTime &d, const char *formato)
{
    return d.isValid() ? d.toString(QString::fromLatin1(formato)) : QString();
}

} // namespace

// The flag must be exactly S, while the dosage is trimmed and upper-cased before its start is
// compared. A dosage such as "s/n se dor" therefore returns empty and the phrase is not printed
// twice.
QString SeNecessario(const LinhaMedicacao &l)
{
    if (l.SENECESSARIO != u"S")
        return {};
    const QString p = l.POSOLOGIA.trimmed().toUpper();
    if (p.startsWith(u"SE NECESS") || p.startsWith(u"S/N") || p.startsWith(u"SN"))
        return {};
    return QStringLiteral("se necessário, ");
}

// The result may still carry a trailing comma and outer blanks, which TextoMedicacao removes. Row
// 3 with drug X, quantity 2, dosage 6/6h, route EV, no diluent and default options becomes "3 - X,
// 2 und., 6/6h, via EV", with two blanks after the first comma because both joined pieces bring
// one.
QString FraseMedicacao(const LinhaMedicacao &l, const OpcoesMedicacao &o)
{
    const QString N = QString::number(l.numero);
    const QString &M = l.MEDICAMENT;
    const QString U = o.unidade ? QStringLiteral("USO:") : QString();
    const QString P = l.POSOLOGIA.trimmed();
    const int q = quantidade(l.QUANTIDADE);
    const QString Q = QString::number(q);
    const QString D = l.DILUENTE.trimmed();
    const QString S = SeNecessario(l);
    const QString inicio = N + QStringLiteral(" - ") + M + QStringLiteral(", ") + U;
    const QChar quebra = u'\n';

    if (!l.VIA.trimmed().isEmpty()) {
        const QString &V = l.VIA;
        // Quantity 0 with a route prints no units at all, even when the unit wording is on.
        if (q == 0) {
            const QString t = inicio + u' ' + P + QStringLiteral(", ") + S + QStringLiteral(" via ") + V.trimmed();
            return D.isEmpty() ? t : t + quebra + D;
        }
        QString unidades;
        // From 2 up the number is printed under either option; anything lower that gets here is
        // worded as a single unit, which shows only with the unit wording.
        if (q >= 2)
            unidades = u' ' + Q + QStringLiteral(" und., ");
        else
            unidades = o.unidade ? QStringLiteral(" 1 und., ") : QStringLiteral(" ");
        if (D.isEmpty())
            return inicio + unidades + P + QStringLiteral(", ") + S + QStringLiteral("via ") + V;
        return inicio + unidades + P + QStringLiteral(", ") + S + QStringLiteral(" via ") + V + quebra + D;
    }
    // Without a route, only a quantity of exactly 1 adds the diluent, on the same line instead of
    // after a line break.
    if (q == 1) {
        const QString unidades = o.unidade ? QStringLiteral(" 1 und., ") : QStringLiteral(" ");
        if (!l.POSOLOGIA.isEmpty())
            return inicio + unidades + P + QStringLiteral(", ") + S + l.DILUENTE;
        return inicio + (o.unidade ? unidades : QString()) + S + l.DILUENTE;
    }
    if (q != 0)
        return inicio + Q + QStringLiteral(" und., ") + P + QStringLiteral(", ") + S;
    return inicio + (o.unidade ? QStringLiteral(" 1 und., ") : QStringLiteral(" ")) + P + QStringLiteral(", ") + S;
}

// The order of the steps is the order on paper. Each addition brings its own leading comma or
// blank, so the sentence has to lose its trailing comma first: "1 - X,  6/6h, " is trimmed and
// chopped to "1 - X,  6/6h" before " (N.P.)" follows.
QString TextoMedicacao(const LinhaMedicacao &l, const OpcoesMedicacao &o, const QString &antibiotico)
{
    QString t = FraseMedicacao(l, o).trimmed();
    if (t.endsWith(u','))
        t.chop(1);
    // A blank A_KITS is what identifies an item outside the catalogue.
    if (!o.semMarcaNaoPadrao && l.A_KITS.trimmed().isEmpty())
        t = t.trimmed() + QStringLiteral(" (N.P.)");
    if (!l.OBS.trimmed().isEmpty())
        t += QStringLiteral(", ") + l.OBS.trimmed();
    t += antibiotico;
    if (l.SUSPENSO == u"S")
        t += SufixoSuspensao(l.SUSPENSO_DATA);
    if (l.COMPACIENTE == u"S")
        t += QStringLiteral(", c/ Paciente");
    return t;
}

QString FraseMedicacaoItens(const LinhaMedicacao &l)
{
    const QString inicio = QString::number(l.numero) + QStringLiteral(" - ") + l.MEDICAMENT + QStringLiteral(", ");
    const QString P = l.POSOLOGIA.trimmed();
    const int q = quantidade(l.QUANTIDADE);
    const QString unidades = QString::number(q) + QStringLiteral(" und., ");
    const QString D = l.DILUENTE.trimmed();
    const QString S = SeNecessario(l);
    // The comparison is with one blank, not a trimmed test, so an empty VIA still enters this
    // branch and prints the word via.
    if (l.VIA != u" ") {
        const QString via = q == 0 ? l.VIA.trimmed() : l.VIA;
        // A count is printed only from 2 up; a single unit is left unmentioned.
        const QString t = inicio + (q >= 2 ? unidades : QString()) + P + QStringLiteral(", ") + S;
        if (D.isEmpty())
            return t + (q == 0 ? QStringLiteral(" via ") : QStringLiteral("via ")) + via;
        return t + QStringLiteral(" via ") + via + u'\n' + D;
    }
    if (q == 1)
        return l.POSOLOGIA.isEmpty() ? inicio + S + l.DILUENTE : inicio + P + QStringLiteral(", ") + S + l.DILUENTE;
    if (q != 0)
        return inicio + unidades + P + QStringLiteral(", ") + S;
    return inicio + P + QStringLiteral(", ") + S;
}

QString TextoMedicacaoItens(const LinhaMedicacao &l)
{
    QString t = FraseMedicacaoItens(l).trimmed();
    if (t.endsWith(u','))
        t.chop(1);
    if (l.A_KITS.trimmed().isEmpty())
        t = t.trimmed() + QStringLiteral(" (N.P.)");
    if (!l.OBS.trimmed().isEmpty())
        t += QStringLiteral(", ") + l.OBS.trimmed();
    return t;
}

// With 2 units and a dosage that DosesPorDia reads as 4 doses, the day needs 8.
int ResumoItens(int quantidadeTotal, const QString &posologia)
{
    return quantidadeTotal * DosesPorDia(posologia);
}

// Walks back one day at a time and stops at the first entry that is not exactly the day before the
// last accepted one, so a gap, a repeated day or a wrong order ends the run. For a prescription on
// the 10th with earlier days 9, 8 and 6, k reaches 2 and D0 is the 8th. If the newest entry is not
// the 9th, k stays 0 and D0 is the 10th itself.
QString ContagemAntibiotico(const QDate &prescricao, const QList<QDate> &diasAnteriores)
{
    if (diasAnteriores.isEmpty())
        return QStringLiteral(", D0:");
    QDate d = prescricao;
    int k = 0;
    for (const QDate &dia : diasAnteriores) {
        if (dia != d.addDays(-1))
            break;
        d = dia;
        ++k;
    }
    // The course's first day is the oldest day of the unbroken run, not the day that broke it.
    return QStringLiteral(", D%1 - D0:%2").arg(k).arg(d.toString(QStringLiteral("dd/MM/yyyy")));
}

QString SufixoSuspensao(const QDateTime &suspensoData)
{
    if (!suspensoData.isValid())
        return {};
    return QStringLiteral(", (Suspenso ") + data(suspensoData, "dd/MM") + QStringLiteral(" às ") + data(suspensoData, "hh") + u')';
}

bool Continuacao(const QString &texto)
{
    return texto.startsWith(QStringLiteral("  "));
}

// The first row gets its rule whatever its text says, and testing this first also settles a
// section of one row.
bool RegraTopo(const QStringList &textos, int indice)
{
    if (indice == 0)
        return true;
    if (indice == textos.size() - 1)
        return !Continuacao(textos.at(indice));
    return !Continuacao(textos.at(indice + 1));
}

// The one-hour setting is tested first and so also overrides the three-hour step of nutrition.
int PassoHoras(const QString &intervalo, bool nutricao)
{
    if (intervalo == u"1")
        return 1;
    return nutricao ? 3 : 2;
}

// The list has twelve entries in every case, the unused ones empty, so a caller can fill twelve
// headings without checking. Starting at 22 with step 2 it gives 22, 00, 02 and so on up to 20;
// nutrition from 6 with step 3 gives 06 to 21, then 00 and 03, then four empty texts.
QStringList HorasCabecalho(int inicio, const QString &intervalo, bool nutricao)
{
    const int h = inicio == 24 ? 0 : inicio;
    const int k = PassoHoras(intervalo, nutricao);
    const int colunas = nutricao ? 8 : 12;
    QStringList horas;
    // The second modulo brings a negative start back into 0 to 23: -2 becomes 22.
    for (int i = 0; i < 12; ++i)
        horas << (i < colunas ? QStringLiteral("%1").arg(((h + i * k) % 24 + 24) % 24, 2, 10, QLatin1Char('0'))
                              : QString());
    return horas;
}

// Column 1 gives the start hour itself. From 20 with step 2, column 3 gives 24 and stays, while
// column 4 reaches 26 and becomes 2; there is no leading zero, unlike the headings.
QString HoraCelulaLivre(int coluna, int inicio, int passo)
{
    int h = coluna * passo + inicio - passo;
    while (h > 24)
        h -= 24;
    return QString::number(h);
}

// Letters are compared in upper case only, after trimming; a lower-case letter counts as unknown.
QString ClassificacaoRisco(const QString &gravidade)
{
    const QString g = gravidade.trimmed();
    if (g == u"Z")
        return QStringLiteral("CLASSIFICAÇÃO:  AZUL");
    if (g == u"E")
        return QStringLiteral("CLASSIFICAÇÃO:  VERDE");
    if (g == u"A")
        return QStringLiteral("CLASSIFICAÇÃO:  AMARELO");
    if (g == u"L")
        return QStringLiteral("CLASSIFICAÇÃO:  LARANJA");
    if (g == u"O")
        return QStringLiteral("CLASSIFICAÇÃO: VERMELHO");
    return {};
}

// The take-home flag is tested first and replaces the whole title, so neither the council nor the
// Intercorrência suffix shows with it. A council other than CRO or CRN, or none, gets the medical
// title.
QString TituloPrescricao(const QString &conselho, const QString &intercorrencia, const QString &paraCasa)
{
    if (paraCasa == u"S")
        return QStringLiteral("PRESCRIÇÃO PARA SER ADMINISTRADA EM CASA");
    const QString c = conselho.trimmed();
    QString t = c == u"CRO"   ? QStringLiteral("Prescrição Odontologica")
                : c == u"CRN" ? QStringLiteral("Prescrição de Nutrição")
                              : QStringLiteral("Prescrição Médica");
    if (intercorrencia == u"S")
        t += QStringLiteral(" (Intercorrência)");
    return t;
}

// Cuts the code into groups of 2, 2, 3 and 1 characters and pads short groups with blanks, so the
// separators keep their places. 12345678 becomes 12.34.567-8 and 12345 becomes "12.34.5  - ";
// characters past the eighth are dropped.
QString CodigoAmb(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    static const int Partes[] = {2, 2, 3, 1};
    static const char Separadores[] = {'.', '.', '-'};
    QString t;
    int pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            t += QChar::fromLatin1(Separadores[i - 1]);
        t += c.mid(pos, Partes[i]).leftJustified(Partes[i], u' ');
        pos += Partes[i];
    }
    return t;
}

// The note is tested untrimmed, so one made of blanks still prints its label. A text of 20
// characters and a labelled note of 25 fit within 78, so the note gets a field of 58. When the two
// exceed 78 together, the text gets one extra column and the note a field of 60.
QString TextoFisioterapia(const QString &texto, const QString &obs)
{
    if (obs.isEmpty())
        return texto;
    const QString T = texto.trimmed();
    const QString O = QString(QStringLiteral("Obs Enf.:") + obs.trimmed()).trimmed();
    const int tam = int(T.size());
    if (T.size() + O.size() > 78)
        return CompletaDireita(T, tam + 1) + CompletaEsquerda(O, 60);
    return CompletaDireita(T, tam) + CompletaEsquerda(O, 78 - tam);
}

// A new solution gets the word Solução and trimmed parts, while a continuation row keeps its
// stored text, leading blanks included. The quantity is added only above 1, and the note comes
// last in both cases.
QString TextoSolucao(const LinhaSolucao &s)
{
    const QString N = QString::number(s.numero);
    QString t;
    if (!Continuacao(s.SOLUCAO)) {
        t = N + QStringLiteral(" - Solução ") + s.SOLUCAO.trimmed() + QStringLiteral(", ") + s.APRESENTACAO.trimmed();
        if (!s.EQUIPO.trimmed().isEmpty())
            t += QStringLiteral(", em ") + s.EQUIPO.trimmed() + u' ' + s.LIVRO.trimmed();
        else if (!s.LIVRO.trimmed().isEmpty())
            t += QStringLiteral(", ") + s.LIVRO.trimmed();
    } else if (!s.APRESENTACAO.isEmpty()) {
        t = N + QStringLiteral(" - ") + s.SOLUCAO + QStringLiteral(", ") + s.APRESENTACAO + u' ' + s.LIVRO;
    } else {
        t = N + QStringLiteral(" - ") + s.SOLUCAO + u' ' + s.LIVRO;
    }
    if (s.QUANTIDADE > 1)
        t = t.trimmed() + QStringLiteral(", ") + QString::number(s.QUANTIDADE) + QStringLiteral(" unidades");
    if (!s.OBS.trimmed().isEmpty())
        t += QStringLiteral(", ") + s.OBS.trimmed();
    return t;
}

} // namespace TextosPrescricao
