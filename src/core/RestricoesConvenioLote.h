#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class Query;
class TDados;

// The restrictions of a guide's plan on billing products (MATMEDCONVREST) for a batch of bill
// lines, read a block of products at a time. While it lives, the check the central data module
// runs as a bill line (Inter32) gets its product takes the product's restriction from here
// instead of one statement a line: a drain posts hundreds of lines. It answers for the plan of
// the guide Inter2 stood on when it was made and for the products it read; any other line reads
// its own as ever, and so does the data module of another connection. They nest; the innermost
// one of the thread counts.
//
//   RestricoesConvenioLote restricoes(dados, produtos);
//   for (...) { linhas.append(); linhas.fieldByName("CODIGOMM").setValue(p); ...; linhas.post(); }
class RestricoesConvenioLote {
public:
    RestricoesConvenioLote(TDados &dados, const QList<qint64> &produtos);
    ~RestricoesConvenioLote();
    RestricoesConvenioLote(const RestricoesConvenioLote &) = delete;
    RestricoesConvenioLote &operator=(const RestricoesConvenioLote &) = delete;

    // A product's restriction: the columns of the kinds of stay as stored, and the note.
    struct Restricao {
        QString inter, ccirurg, apart, enfer, uti;
        QString observacao;
        // The current row of a query that selects these columns by name.
        static Restricao de(Query &q);
    };
    // Whether the lot answers for `produto` under plan `convenio`; `restricao` then holds the
    // product's row, or null when it has none.
    bool responde(const QVariant &convenio, const QVariant &produto, const Restricao *&restricao) const;

    // The innermost live lot of this thread made for `dados`, or null.
    static const RestricoesConvenioLote *atual(const TDados &dados);

private:
    static thread_local RestricoesConvenioLote *s_atual;
    const TDados &m_dados;
    RestricoesConvenioLote *m_anterior;
    QVariant m_convenio;
    QSet<qint64> m_lidos;
    QHash<qint64, Restricao> m_restricoes;
};
