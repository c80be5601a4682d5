#pragma once

#include "ui/LookupProvider.h"

#include <QHash>
#include <QStringList>

class Transaction;

// A plain list chooser behind the lookup interface, standing in for the generic lookup
// dialog: each kind is a fixed select of one database with its key column and the column the
// search box filters on (bound, by the start of the text); the chooser returns the key of the
// row chosen with Enter, a double click or OK. The kinds the screens open are listed in
// EscolhaSimples.cpp; a kind it does not list is refused, never read as a table name.
//
//   EscolhaSimples::registraTipo("CCUSTO", {"zelva", "SELECT CCUSTO, A_NOME FROM CCUSTO", "CCUSTO", "A_NOME"});
class EscolhaSimples : public LookupProvider {
public:
    struct Tipo {
        // Connection name of TSGBD: "zelva", "fatura", ...
        QString banco;
        // The whole list as fixed text; the request's filter and the search apply to its columns.
        QString sql;
        QString chave;
        QString busca;
    };
    // Adds or replaces a kind of the fixed list.
    static void registraTipo(const QString &kind, const Tipo &tipo);
    // The kind's entry; nothing for a kind the chooser does not serve.
    static std::optional<Tipo> tipo(const QString &kind);

    std::optional<QVariant> choose(QWidget *parent, const LookupRequest &request) override;
    std::optional<QVariantMap> describe(const LookupRequest &request, const QVariant &key) override;

    // Where the lists run; the running program's connection of the kind's database unless set.
    static Transaction *transacao(const QString &banco);
};
