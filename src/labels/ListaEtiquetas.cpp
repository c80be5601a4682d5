/*
 * Reads the label grid into parallel lists with one entry per label to print, which the program
 * builders then walk by a common index. Rows without a quantity are passed over, and the code of
 * each other row is worked out once and repeated for all its labels. The small text helpers are
 * shared with those builders.
 */
#include "labels/ListaEtiquetas.h"

#include "core/FuncoesTexto.h"
#include "data/DbError.h"

QString celula(const GradeEtiqueta &grade, int linha, int coluna)
{
    if (linha < 0 || linha >= grade.size())
        return {};
    return grade[linha].value(coluna);
}

QString TextoFixo(const QString &s, int n)
{
    return s.left(n).leftJustified(n, u' ');
}

int inteiroDaCelula(const QString &celula)
{
    return InteiroDoTexto(celula);
}

QString CodigoRastreamento(const QString &chave)
{
    return u'R' + NumeroComZeros(inteiroDaCelula(chave), std::max<int>(3, chave.size()));
}

ListaEtiquetas ListaEtiquetas::monta(const GradeEtiqueta &grade, bool rastreavel, CodigoProduto produto)
{
    using namespace ColunaEtiqueta;
    ListaEtiquetas l;
    for (int r = 1; r < grade.size(); ++r) {
        const QString qtd = celula(grade, r, Quantidade);
        // Blank has to be caught before the conversion, which would throw on it; a text such as
        // "00" passes here and stops at the n <= 0 test.
        if (qtd.isEmpty() || qtd == u"0")
            continue;
        const int n = inteiroDaCelula(qtd);
        if (n <= 0)
            continue;
        QString codigo;
        if (rastreavel && celula(grade, r, Tipo).startsWith(u'2')) {
            codigo = CodigoRastreamento(celula(grade, r, Chave));
        } else {
            const QString c1 = celula(grade, r, Codigo);
            bool ok = false;
            const qint64 numero = c1.trimmed().toLongLong(&ok);
            // In the last branch, reached by CincoDigitos with a cell such as "AB1", the
            // conversion is called only for the DataError it throws.
            if (produto == CodigoProduto::SeisDigitosOuCerquilha)
                codigo = c1.startsWith(u'#') ? u'#' + NumeroComZeros(inteiroDaCelula(c1.mid(1)), 5)
                                             : NumeroComZeros(inteiroDaCelula(c1), 6);
            else if (ok)
                codigo = NumeroComZeros(numero, 5);
            else if (produto == CodigoProduto::CincoDigitosOuTexto)
                codigo = c1;
            else
                inteiroDaCelula(c1);
        }
        const QString nome = celula(grade, r, Descricao).trimmed();
        const QString lote = celula(grade, r, Lote).trimmed();
        const QString validade = celula(grade, r, Validade).trimmed();
        // `total` grows by exactly the entries appended below, so it equals the length of each
        // list; the builders use it as their index bound.
        l.total += n;
        for (int i = 0; i < n; ++i) {
            l.codigo.append(codigo);
            l.nome.append(nome);
            l.lote.append(lote);
            l.validade.append(validade);
            l.linha.append(r);
        }
    }
    return l;
}
