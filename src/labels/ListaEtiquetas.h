#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The label screen's grid as the programs read it: row 0 holds the titles, columns 0 to 7 are
// row number, "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "Tipo", "Chave". A cell
// beyond a short row reads as empty.
using GradeEtiqueta = QList<QStringList>;

namespace ColunaEtiqueta {
enum : int { Numero = 0, Codigo, Descricao, Lote, Validade, Quantidade, Tipo, Chave, Colunas };
}

// How a program turns column 1 into a product code.
enum class CodigoProduto {
    // Five digits when column 1 is a whole number, the cell unchanged otherwise.
    CincoDigitosOuTexto,
    // Always five digits; a column 1 that is not a whole number stops the program.
    CincoDigitos,
    // "#12" gives #00012, "12" gives 000012; anything else stops the program.
    SeisDigitosOuCerquilha,
};

// One element per label, in grid order: a row with quantity n gives n identical labels.
struct ListaEtiquetas {
    QStringList codigo;
    QStringList nome;
    QStringList lote;
    QStringList validade;
    // The grid row each label comes from, for programs that print more of the row.
    QList<int> linha;
    // The labels to print; a negative quantity counts as none and takes nothing away from the
    // other rows (it once cut as many labels off the end of the job).
    int total = 0;

    // Builds the list. A quantity, a traceable row's "Chave" or (CincoDigitos) a column 1 that
    // is not a whole number throws DataError with the conversion message, before anything is sent.
    static ListaEtiquetas monta(const GradeEtiqueta &grade, bool rastreavel, CodigoProduto produto);
};

// The traceability code of a stock-entry line: "R" and its sequence with leading zeros to as many
// digits as `chave` has characters, three at least ("7" gives R007, "0012" gives R0012).
QString CodigoRastreamento(const QString &chave);

// The whole number a cell holds (blanks around it allowed, an optional sign); DataError with the
// conversion message otherwise.
int inteiroDaCelula(const QString &celula);

QString celula(const GradeEtiqueta &grade, int linha, int coluna);

// The first `n` characters of `s`, padded with blanks to `n`: a field that keeps its place on
// the label whatever the text's length.
QString TextoFixo(const QString &s, int n);
