/*
 * Builds label programs as lists of lines, in ZPL except for one builder that writes EPL2 through
 * CampoEPL2. Most builders take the ready list of labels and cut it into rows of two or three.
 * ProgramaZPLDuasColunas instead reads the grid itself and counts down the quantities as it pairs
 * labels. In the ZPL programs each printed row is a format of its own, opened with ^XA and closed
 * with ^XZ, so field positions start afresh in every row.
 */
#include "labels/ProgramasZPL.h"

#include "core/FuncoesTexto.h"
#include "labels/ProgramasEPL2.h"

namespace {

// ^FS ends a field, so a field spread over several lines must go through here only with its last
// one.
QString fs(const QString &inicio, const QString &dado)
{
    return inicio + dado + QStringLiteral("^FS");
}

// Cuts before trimming, so leading blanks count towards the 25; the result can be shorter, unlike
// TextoFixo's.
QString trim25(const QString &s)
{
    return s.left(25).trimmed();
}

// Recognises the "R" that CodigoRastreamento puts in front, and looks at nothing else in the code.
bool rastreavel(const QString &codigo)
{
    return codigo.startsWith(u'R');
}

QStringList inicioFormato(const QString &mgEsq, const QString &mgTop)
{
    return {QStringLiteral("^XA"), QStringLiteral("PQ1"), QStringLiteral("^LH") + mgEsq + u',' + mgTop};
}

} // namespace

QStringList ProgramaZPL(const ListaEtiquetas &l, const AjustesZPL &a)
{
    const int porFormato = a.duasPorFormato ? 2 : 3;
    // A left margin of 10 puts the first column's fields at 25, while the other columns stay at
    // 322 and 596. A margin that is not a whole number throws DataError here, before any line is
    // built.
    const QString x1 = QString::number(inteiroDaCelula(a.margemEsquerda) + 15);
    const bool farmaceutico = !a.farmaceutico.isEmpty() && a.mostraFarmaceutico;
    const QString imp = trim25(QStringLiteral("Imp:") + a.usuario);
    QStringList s;
    for (int i = 0; i < l.total; i += porFormato) {
        s << inicioFormato(a.margemEsquerda, a.margemTopo);
        for (int col = 0; col < porFormato && i + col < l.total; ++col) {
            const int k = i + col;
            const QString &c = l.codigo[k];
            const QString x = col == 0 ? x1 : col == 1 ? QStringLiteral("322") : QStringLiteral("596");
            const QString fo = QStringLiteral("^FO") + x + u',';
            const QString yCodigo = col == 0 ? QStringLiteral("08") : QStringLiteral("05");
            // A traceable code is printed as Code 128, its field running over three lines with ^FS
            // on the last; other codes go out as Code 39 in one line.
            if (rastreavel(c))
                s << fo + yCodigo << QStringLiteral("^BY1,3,45,^BCN,,Y,N") << fs(QStringLiteral("^FD"), c);
            else
                s << fs(fo + yCodigo + QStringLiteral("^B3N,,45^PQ^FD"), c);
            // The name takes two lines: characters 1 to 25 padded, then 26 to 50 trimmed. Anything
            // longer is cut.
            s << fs(fo + QStringLiteral("78^AB^FD"), TextoFixo(l.nome[k], 25))
              << fs(fo + QStringLiteral("98^AB^FD"), trim25(l.nome[k].mid(25, 25)));
            // The third column prints its operator or pharmacist line only for stocks that
            // print the pharmacist at all.
            if (col < 2 || a.mostraFarmaceutico) {
                // Operator and pharmacist share the same position, so at most one is printed, and
                // the operator comes first.
                if (a.operadorNaEtiqueta)
                    s << fs(fo + QStringLiteral("118^AB^FD"), imp);
                else if (farmaceutico)
                    s << fs(fo + QStringLiteral("118^AB^FD"), trim25(a.farmaceutico));
            }
            s << fs(fo + QStringLiteral("138^AB^FDLt:"), l.lote[k])
              << fs(fo + QStringLiteral("158^AB^FDVc:"), l.validade[k] + QStringLiteral("   ") + c)
              << QStringLiteral("^LL") + a.altura;
        }
        s << QStringLiteral("^XZ");
    }
    return s;
}

// Fills formats two labels at a time straight from the quantities, so a format's right half may
// belong to the next grid row. With quantities 3 and 2, the formats hold rows 1 and 1, then 1 and
// 2, then 2 alone.
QStringList ProgramaZPLDuasColunas(const GradeEtiqueta &grade, const AjustesZPL &a)
{
    using namespace ColunaEtiqueta;
    auto temQuantidade = [&](int r) {
        const QString q = celula(grade, r, Quantidade);
        return !q.isEmpty() && q != u"0";
    };
    auto etiqueta = [&](QStringList &s, int r, const char *x) {
        const QString fo = QStringLiteral("^FO") + QString::fromLatin1(x) + u',';
        // The code must be a whole number here ("12" prints as 000012); anything else throws
        // DataError and no program is returned.
        s << fs(fo + QStringLiteral("05^B3N,,48^PQ^FD"), NumeroComZeros(inteiroDaCelula(celula(grade, r, Codigo)), 6))
          << fs(fo + QStringLiteral("75^AD^FD"), TextoFixo(celula(grade, r, Descricao), 25))
          // The "40" after the field is what the printers of these installations have always
          // been sent; they ignore it.
          << fs(fo + QStringLiteral("95^AD^FDVc:"), celula(grade, r, Validade) + QStringLiteral(" Lt:")
                                                        + celula(grade, r, Lote))
                 + QStringLiteral("40");
    };
    const QString fim = QStringLiteral("^LL") + a.altura;
    QStringList s;
    for (int r = 1; r < grade.size(); ++r) {
        if (!temQuantidade(r))
            continue;
        // `i` is the number, from 1, of the next label of row `r`. The loop condition reads the
        // quantity again each time because `r` can move on inside the loop.
        int i = 1;
        while (inteiroDaCelula(celula(grade, r, Quantidade)) >= i) {
            s << inicioFormato(a.margemEsquerda, a.margemTopo);
            etiqueta(s, r, "30");
            ++i;
            // The left label was the row's last, so the right half goes to the following row. `r`
            // may now be past the end of the grid, where celula() gives an empty text and the
            // program ends as it does at a row without code.
            if (inteiroDaCelula(celula(grade, r, Quantidade)) < i) {
                ++r;
                if (celula(grade, r, Codigo).isEmpty()) {
                    // The grid ends with a lone label: its format is closed so it prints.
                    s << fim << QStringLiteral("^XZ");
                    return s;
                }
                // The count starts again for the new row; otherwise it would carry over the labels
                // already made for the previous one.
                i = 1;
            }
            // When the row moved to has no quantity, the right half stays blank and the format is
            // still closed.
            if (temQuantidade(r)) {
                etiqueta(s, r, "350");
                ++i;
            }
            s << fim << QStringLiteral("^XZ");
            if (celula(grade, r, Codigo).isEmpty())
                return s;
        }
    }
    return s;
}

QStringList ProgramaZPLSegundaPorta(const ListaEtiquetas &l, const QString &margem, const AjustesZPL &a)
{
    static const char *const posicoes[3] = {"03", "300", "590"};
    // Pharmacist and operator share one line here, so leaving out the pharmacist for a stock
    // leaves out the operator as well.
    const QString farmaceutico = trim25(a.farmaceutico) + QStringLiteral(" Imp:") + a.usuario.left(15);
    QStringList s;
    for (int i = 0; i < l.total; i += 3) {
        // Writes its own opening instead of using inicioFormato because the top margin is fixed at
        // 0; `margem` goes in as text, unchecked.
        s << QStringLiteral("^XA") << QStringLiteral("PQ1") << QStringLiteral("^LH") + margem + QStringLiteral(",0");
        for (int col = 0; col < 3 && i + col < l.total; ++col) {
            const int k = i + col;
            const QString fo = QStringLiteral("^FO") + QString::fromLatin1(posicoes[col]) + u',';
            // Every code goes out as Code 39 here, traceable ones included.
            s << fs(fo + QStringLiteral("12^B3N,50,Y,N,N^PQ^FD"), l.codigo[k])
              << fs(fo + QStringLiteral("92^AB^FD"), TextoFixo(l.nome[k], 25))
              << fs(fo + QStringLiteral("112^AB^FD"), l.nome[k].mid(25, 25));
            if (a.mostraFarmaceutico)
                s << fs(fo + QStringLiteral("132^AB^FD"), farmaceutico);
            s << fs(fo + QStringLiteral("152^AB^FDLt:"),
                    l.lote[k] + (col == 2 ? QStringLiteral(" vc:") : QStringLiteral(" Vc:")) + l.validade[k])
              << QStringLiteral("^LL0");
        }
        s << QStringLiteral("^XZ");
    }
    return s;
}

QStringList ProgramaZD230(const ListaEtiquetas &l, const AjustesZPL &a,
                          const std::function<QString(const QString &)> &numeroDoProduto)
{
    struct Coluna {
        const char *x;
        const char *yCodigo;
        int largura;
    };
    // The middle column has room for 23 characters of name, against 25 in the outer ones.
    static const Coluna colunas[3] = {{"10", "08", 25}, {"270", "05", 23}, {"540", "05", 25}};
    const bool comFarmaceutico = !a.farmaceutico.isEmpty();
    const QString farmaceutico = trim25(a.farmaceutico);
    QStringList s;
    for (int i = 0; i < l.total; i += 3) {
        s << inicioFormato(a.margemEsquerda, a.margemTopo);
        for (int col = 0; col < 3 && i + col < l.total; ++col) {
            const int k = i + col;
            const Coluna &cl = colunas[col];
            const QString &c = l.codigo[k];
            const QString fo = QStringLiteral("^FO") + QString::fromLatin1(cl.x) + u',';
            QString nome = l.nome[k];
            if (rastreavel(c)) {
                s << fo + QString::fromLatin1(cl.yCodigo) << QStringLiteral("^BY1,3,65,^BCN,,Y,N")
                  << fs(QStringLiteral("^FD"), c);
                // Passes on up to eight characters after the "R", leading zeros included: "R0012"
                // asks for "0012". It is called once for every traceable label, so
                // `numeroDoProduto` must be set whenever the list can hold such codes. The number
                // counts towards the column's name width.
                nome = numeroDoProduto(c.mid(1, 8)) + u'-' + nome;
            } else {
                s << fs(fo + QString::fromLatin1(cl.yCodigo) + QStringLiteral("^B3N,,60^PQ^FD"), c);
            }
            s << fs(fo + QStringLiteral("85^AB^FD"), TextoFixo(nome, cl.largura));
            // The line at 100 holds the rest of the name only when no pharmacist is set. With one
            // set but not printed for this stock, the line is left out altogether.
            if (!comFarmaceutico)
                s << fs(fo + QStringLiteral("100^AB^FD"), TextoFixo(l.nome[k].mid(25, 25), cl.largura).trimmed());
            else if (a.mostraFarmaceutico)
                s << fs(fo + QStringLiteral("100^AB^FD"), farmaceutico);
            s << fs(fo + QStringLiteral("112^AD^FDLt:"), l.lote[k]) << fs(fo + QStringLiteral("130^AD^FDVc:"), l.validade[k]);
            // The operator takes precedence over the pharmacist; when neither applies, the field
            // is still written, with empty data.
            QString linha148;
            if (a.operadorNaEtiqueta)
                linha148 = trim25(QStringLiteral("Imp:") + a.usuario);
            else if (comFarmaceutico && a.mostraFarmaceutico)
                linha148 = farmaceutico;
            s << fs(fo + QStringLiteral("148^AB^FD"), linha148) << QStringLiteral("^LL") + a.altura;
        }
        s << QStringLiteral("^XZ");
    }
    return s;
}

QStringList ProgramaZD230EPL2(const ListaEtiquetas &l, const AjustesZPL &a)
{
    // The same positions as the ZD230S layout in ProgramasEPL2.cpp, kept in a separate table: a
    // change to one does not reach the other.
    static const char *const barras[3] = {"B40,", "B325,", "B607,"};
    static const char *const texto[3] = {"A30,", "A290,", "A574,"};
    const QString meioBarras = QStringLiteral(",0,1,2,6,35,N,");
    const QString meioTexto = QStringLiteral(",0,1,1,1,N,");
    const QString farmaceutico = trim25(a.farmaceutico);
    // Stays the same for all rows, since each row ends with its own "P1".
    const int y = 1;
    QStringList s{QStringLiteral("N")};
    for (int i = 0; i < l.total; i += 3) {
        for (int col = 0; col < 3 && i + col < l.total; ++col) {
            const int k = i + col;
            const QString t = QString::fromLatin1(texto[col]);
            // The middle column's texts start one blank further in.
            const QString b = col == 1 ? QStringLiteral(" ") : QString();
            // The name's 25 characters are split over two lines, 20 and then up to 5. For a short
            // name the second field is still written, empty or with just the middle column's
            // blank.
            const QString nome = trim25(l.nome[k]);
            s << CampoEPL2(QString::fromLatin1(barras[col]), y, meioBarras, l.codigo[k])
              << CampoEPL2(t, y + 40, meioTexto, b + QStringLiteral("Codigo:") + l.codigo[k])
              << CampoEPL2(t, y + 58, meioTexto, b + nome.left(20)) << CampoEPL2(t, y + 69, meioTexto, b + nome.mid(20, 5));
            if (a.mostraFarmaceutico)
                s << CampoEPL2(t, y + 76, meioTexto, b + farmaceutico);
            s << CampoEPL2(t, y + 94, meioTexto, b + QStringLiteral("Lt:") + l.lote[k] + QStringLiteral("Vc:") + l.validade[k])
              << CampoEPL2(t, y + 112, meioTexto, b + QStringLiteral("Imp:") + a.usuario.left(15));
        }
        s << QStringLiteral("P1");
    }
    return s;
}
