#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class Transaction;

// One contents list of a kit (materials, procedures, per-professional changes, ...): a
// dataset of the main database that follows the kit header by its :PACOTE parameter, keyed by
// INDICE (given by the insert trigger), with what each list declares for itself: its
// statement and the line that holds its condition, the defaults of a new row, the checks of
// its columns, its pickers and the name under which the change log files it.
//
// Every post runs the same after-save step: the record's change description goes to the
// change log (GravaLogTabela, which writes only when the company asks for it) and the list is
// read again standing on the same row; the row is committed once, after it (a unit of work per
// post). A deletion commits and re-reads the same way; it has no field changes to describe.
//
//   ListaDoPacote lista(trFatura, Pacotes1, this);
//   lista.montar("PACOTE5", {"SELECT ...", "FROM PACOTE5", "WHERE PACOTE = :PACOTE"}, 2);
//   lista.padrao("QUANTIDADE", 1);
//   lista.verifica("COBRAR", [](Field &f) { ... recusa(...) ... });
//   lista.abre();
class ListaDoPacote : public QObject {
    Q_OBJECT
public:
    ListaDoPacote(Transaction &tr, Dataset &cabecalho, QObject *parent = nullptr);

    Dataset ds;

    // A picker of a column: the lookup kind the window opens, whether the column shows an
    // edit button and whether F1 or space open it.
    struct Seletor {
        QString campo;
        QString tipo;
        bool botao = true;
        bool teclas = true;
    };
    std::vector<Seletor> seletores;

    // The table, the statement (one entry per line) and the line of its condition.
    void montar(const QString &tabela, const QStringList &sql, int linhaCondicao);
    const QString &tabela() const { return m_tabela; }
    // Name in the change log (the table's own unless told).
    QString tabelaLog;

    // A value every new row starts with (besides PACOTE, which comes from the header).
    void padrao(const QString &campo, const QVariant &valor) { m_padroes.emplace_back(campo, valor); }
    // Further defaults computed when a row begins (the filter's insurer, the creator).
    std::function<void(Dataset &)> aoIncluir;
    // A column's check: it refuses a value by throwing (recusa()); the value is then not taken.
    void verifica(const QString &campo, std::function<void(Field &)> regra);

    // The condition line and its extra bound values (the insurer filter).
    void condicao(const QString &linha, const QVariantMap &valores = {});
    QString condicaoAtual() const;
    void abre();
    void fecha() { ds.close(); }
    // The picker of a column, or none.
    const Seletor *seletor(const QString &campo) const;

    // The after-save step, public so the screen's other writers run the same one.
    void DepoisDeGravar();
    void DepoisDeExcluir();

private:
    Dataset &m_cabecalho;
    QString m_tabela;
    int m_linhaCondicao = 0;
    QVariantMap m_valoresCondicao;
    std::vector<std::pair<QString, QVariant>> m_padroes;
    QString m_descricao;
    QVariant m_chave;
};
