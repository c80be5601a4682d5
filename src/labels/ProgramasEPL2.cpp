/*
 * Turns the label lists into printer programs, returned as lines of text. The three-column builder
 * goes through the labels one printed row at a time: it picks the row's vertical origin from the
 * layout, then has each label drawn at its column's horizontal position. The layout DezTres takes
 * a separate path that writes ZPL with positions of its own. The four-column builder uses one
 * fixed layout and makes a separate job of each row.
 */
#include "labels/ProgramasEPL2.h"

namespace {

using L = LayoutTresColunas;

const QString CrLf = QStringLiteral("\r\n");
// Begins with a comma because it follows the vertical position directly: prefix "A30,", y 41 and
// data x give A30,41,0,1,1,1,N,"x".
const QString Texto = QStringLiteral(",0,1,1,1,N,");

QString campo(const QString &prefixo, int y, const QString &meio, const QString &dado)
{
    return CampoEPL2(prefixo, y, meio, dado);
}

// The N that ends the middle part turns off the readable text under the bars, so a layout that
// wants the code legible must print it as a text field.
QString barras(const QString &prefixo, int y, const QString &dado, int altura = 35)
{
    return campo(prefixo, y, QStringLiteral(",0,1,2,6,%1,N,").arg(altura), dado);
}

QString texto(const QString &prefixo, int y, const QString &dado)
{
    return campo(prefixo, y, Texto, dado);
}

QString ajustado(const QString &s, int n)
{
    return TextoFixo(s, n);
}

// Each prefix holds the command letter, the horizontal position and a comma, ready for the
// vertical position to be appended. The index is the column.
struct Posicoes {
    const char *barras[3];
    const char *texto[3];
};

Posicoes posicoes(L layout)
{
    switch (layout) {
    case L::ZD230S:
        return {{"B40,", "B325,", "B607,"}, {"A30,", "A290,", "A574,"}};
    case L::ZD230T:
        return {{"B00,", "B240,", "B530,"}, {"A00,", "A240,", "A530,"}};
    case L::ZebraGT420:
        return {{"B40,", "B318,", "B590,"}, {"A10,", "A287,", "A560,"}};
    case L::Onze:
        return {{"B34,", "B325,", "B607,"}, {"A5,", "A290,", "A574,"}};
    case L::Padrao2:
        return {{"B34,", "B262,", "B512,"}, {"A22,", "A262,", "A502,"}};
    case L::DuasColunas:
        // The third entries are empty because ProgramaTresColunas puts just two labels in a row
        // for this layout.
        return {{"B130,", "B450,", ""}, {"A110,", "A430,", ""}};
    // Serves GT800 and Continua; DezTres doesn't come through here, as etiquetaZPL has its own
    // positions.
    default:
        return {{"B40,", "B318,", "B590,"}, {"A30,", "A308,", "A580,"}};
    }
}

// `i` picks the label in the lists and `col` its place across the row, so both are needed. `y` is
// the top of the row, and the offsets below are added to it.
void etiquetaEPL2(QStringList &s, const ListaEtiquetas &l, int i, int col, int y, const AjustesTresColunas &a)
{
    const Posicoes p = posicoes(a.layout);
    const QString b = QString::fromLatin1(p.barras[col]);
    const QString t = QString::fromLatin1(p.texto[col]);
    const QString &c = l.codigo[i];
    const QString &n = l.nome[i];
    const QString lt = QStringLiteral("Lt:") + l.lote[i];
    const QString vc = QStringLiteral("Vc:") + l.validade[i];
    const QString farm = a.farmaceutico.left(25).trimmed();
    const QString imp = QStringLiteral("Imp:") + a.usuario.left(15);
    const QString codigo = QStringLiteral("Codigo:") + c;
    const QString loteValidade = lt + QStringLiteral(" Vc:") + l.validade[i];
    switch (a.layout) {
    case L::ZD230S:
    case L::ZD230T:
    case L::Onze:
        // Text lines are 18 apart from y + 40 on. Without the pharmacist, the y + 76 line stays
        // blank and the ones below keep their places.
        s << barras(b, y, c) << texto(t, y + 40, codigo) << texto(t, y + 58, n.left(25).trimmed());
        if (a.mostraFarmaceutico)
            s << texto(t, y + 76, farm);
        s << texto(t, y + 94, loteValidade) << texto(t, y + 112, imp);
        break;
    case L::ZebraGT420:
        // Here lot and expiry come before the pharmacist, the middle column's bars are 38 high
        // instead of 35, and the third column's "Imp:" line sits 5 lower than in the others.
        s << barras(b, y, c, col == 1 ? 38 : 35) << texto(t, y + 40, codigo) << texto(t, y + 58, ajustado(n, 25))
          << texto(t, y + 76, loteValidade);
        if (a.mostraFarmaceutico)
            s << texto(t, y + 98, farm);
        s << texto(t, y + (col == 2 ? 125 : 120), imp);
        break;
    case L::DuasColunas:
        // Everything is 10 further down than `y`, so the first row's bars start at 10 and its last
        // text at 104, inside the 155 between rows.
        s << barras(b, y + 10, c) << texto(t, y + 50, codigo) << texto(t, y + 68, ajustado(n, 30))
          << texto(t, y + 86, lt) << texto(t, y + 104, vc);
        break;
    default: // GT800, Padrao2, Continua
        // For Padrao2 only the first column's barcode moves to `primeiraLinha`; its texts and the
        // other columns still count from `y`. Its columns are 240 apart, and the name is cut to 19
        // characters instead of 25.
        s << barras(b, a.layout == L::Padrao2 && col == 0 ? a.primeiraLinha : y, c) << texto(t, y + 40, codigo)
          << texto(t, y + 58, ajustado(n, a.layout == L::Padrao2 ? 19 : 25)) << texto(t, y + 76, lt)
          << texto(t, y + 94, vc);
        break;
    }
}

void etiquetaZPL(QStringList &s, const ListaEtiquetas &l, int i, int col)
{
    // The vertical positions are fixed in the strings below, so unlike etiquetaEPL2 this takes no
    // row origin.
    static const int x[3] = {20, 300, 580};
    const QString x1 = QString::number(x[col]);
    const QString x2 = QString::number(x[col] + 4);
    s << QStringLiteral("^FO") + x1 + QStringLiteral(",5^BCN,50,Y,N,N^PQ^FD") + l.codigo[i] + QStringLiteral("^FS")
      << QStringLiteral("^FO") + x1 + QStringLiteral(",80^AB^FD") + ajustado(l.nome[i], 20) + QStringLiteral("^FS")
      << QStringLiteral("^FO") + x2 + QStringLiteral(",100^AB^FDLt:") + l.lote[i] + QStringLiteral(" V-")
             + l.validade[i] + QStringLiteral("^FS");
}

} // namespace

QString CampoEPL2(const QString &prefixo, int y, const QString &meio, const QString &dado)
{
    return prefixo + QString::number(y) + meio + u'"' + dado + u'"' + CrLf;
}

QStringList ProgramaTresColunas(const ListaEtiquetas &l, const AjustesTresColunas &a)
{
    const int porLinha = a.layout == L::DuasColunas ? 2 : 3;
    const bool umaImpressaoPorLinha = a.layout == L::ZD230S || a.layout == L::ZD230T || a.layout == L::ZebraGT420;
    QStringList s;
    // Continua and DuasColunas draw all rows into a single image, with one "N" before the loop and
    // one "P1" after it. Both lines come out even when there are no labels.
    if (umaImpressaoPorLinha || a.layout == L::Continua || a.layout == L::DuasColunas)
        s << QStringLiteral("N");
    QString largura;
    // `i` is the first label of the row and `r` the row's number, which matters only to the
    // layouts whose rows lie below one another in one image.
    for (int i = 0, r = 0; i < l.total; i += porLinha, ++r) {
        int y = 0;
        switch (a.layout) {
        case L::ZD230S:
        // Each row of these layouts is printed by its own "P1", so the origin is the same for
        // every row.
        case L::ZebraGT420:
            y = 1;
            break;
        case L::ZD230T:
            y = 50;
            break;
        case L::GT800:
            y = 10 + a.primeiraLinha;
            s << QStringLiteral("N");
            break;
        case L::Onze:
            y = a.margemTopo;
            s << QStringLiteral("q824") << QStringLiteral("N");
            break;
        case L::DezTres:
            s << QStringLiteral("^XA") << QStringLiteral("PQ1") << QStringLiteral("^LH1,10") << QStringLiteral("^F050,50^Y3");
            break;
        case L::Padrao2:
            // The function gets an empty string for the first row and its own last answer
            // afterwards. When it is not set, `largura` stays empty and an empty line is written.
            if (a.linhaLargura)
                largura = a.linhaLargura(largura);
            s << largura << QStringLiteral("N");
            break;
        case L::Continua:
            // The distance between rows grows with the size of the job: 6 labels give a step of
            // 148, so the rows start at 18 and 166.
            y = -130 + (r + 1) * (142 + l.total);
            break;
        case L::DuasColunas:
            y = 155 * r;
            break;
        }
        // The second condition ends a short last row: with 7 labels in threes, the third row holds
        // only one.
        for (int col = 0; col < porLinha && i + col < l.total; ++col) {
            if (a.layout == L::DezTres)
                etiquetaZPL(s, l, i + col, col);
            else
                etiquetaEPL2(s, l, i + col, col, y, a);
        }
        if (umaImpressaoPorLinha)
            s << QStringLiteral("P1");
    }
    if (a.layout == L::DezTres)
        s << QStringLiteral("^XZ");
    else if (!umaImpressaoPorLinha)
        s << QStringLiteral("P1");
    return s;
}

// Every job carries its own width line, "N" and "P1", so it can be sent by itself, and positions
// start again from 0. Six labels give two jobs, the second with two columns filled.
QList<QStringList> ProgramaQuatroColunas(const ListaEtiquetas &l, int m)
{
    struct Coluna {
        int xBarras, xTexto, yNome;
    };
    static const Coluna colunas[4] = {{20, 1, 33}, {200, 182, 32}, {385, 365, 32}, {565, 547, 32}};
    QList<QStringList> trabalhos;
    for (int i = 0; i < l.total; i += 4) {
        QStringList s{QStringLiteral("q712"), QStringLiteral("N")};
        for (int col = 0; col < 4 && i + col < l.total; ++col) {
            const Coluna &c = colunas[col];
            // The left margin shifts bars and texts alike: with a margin of 10, the second column
            // has its bars at 210 and its texts at 192.
            const QString xt = QStringLiteral("A%1,").arg(m + c.xTexto);
            s << campo(QStringLiteral("B%1,").arg(m + c.xBarras), 0, QStringLiteral(",0,1,1,6,30,N,"), l.codigo[i + col])
              << texto(xt, c.yNome, ajustado(l.nome[i + col], 15))
              << texto(xt, c.yNome + 12, QStringLiteral("Lt:") + l.lote[i + col])
              << texto(xt, c.yNome + 24, QStringLiteral("Vc:") + l.validade[i + col]);
        }
        s << QStringLiteral("P1");
        trabalhos.append(s);
    }
    return trabalhos;
}
