#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class Dataset;
class FaixaFiltro;
class FiltroRelatorio;

// The filter line a report filter dialog writes into a fixed line of its report's query,
// rebuilt from nothing on every run: each condition added opens the line with "WHERE" when it
// is empty and joins it with "AND" otherwise, so no condition of an earlier run survives.
// Values travel as bound parameters beside the text; range keys go in as whole numbers only,
// through the dialog's InteiroFaixa(), which refuses any other text before anything runs.
//
//   LinhaFiltro linha;
//   linha.faixa(filtro, *filtro.faixa(FaixaFiltro::Tipo::Classe), "PRODUTOS.TIPO", "TIPO1", "TIPO2");
//   if (ativos) linha.adiciona(QStringLiteral("Produtos.ATIVO= 'S'"));
//   linha.aplica(relatorio.Produtos, 6);
class LinhaFiltro {
public:
    // `coluna` >= the range's first key and <= its last key.
    void faixa(FiltroRelatorio &filtro, const FaixaFiltro &faixa, const QString &coluna, const QString &parametro1,
               const QString &parametro2);
    // "(`coluna` between first and last key)".
    void entre(FiltroRelatorio &filtro, const FaixaFiltro &faixa, const QString &coluna, const QString &parametro1,
               const QString &parametro2);
    // A condition whose values, if any, are named parameters of its text.
    void adiciona(const QString &condicao, const QVariantMap &valores = {});

    bool vazia() const { return m_condicoes.isEmpty(); }
    const QStringList &condicoes() const { return m_condicoes; }
    const QVariantMap &valores() const { return m_valores; }
    // "WHERE a AND b", or empty.
    QString texto() const;
    // Writes the text into line `linha` of the query (lengthening it when short) and binds
    // the values; the query must be closed.
    void aplica(Dataset &consulta, int linha) const;

private:
    QStringList m_condicoes;
    QVariantMap m_valores;
};
