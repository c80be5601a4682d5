#pragma once

#include "ui/LookupProvider.h"

#include <QHash>
#include <QStringList>

class Transaction;

// A plain list chooser behind the lookup interface, standing in for the generic lookup
// dialog: each kind is a table of one database with its key column and the columns shown; the
// list filters as the user types into its search box (bound, by the start of the first shown
// column) and returns the key of the row chosen with Enter, a double click or OK.
//
//   EscolhaSimples::registraTipo("CCUSTO", {"zelva", "CCUSTO", "CCUSTO", {"NOME"}});
class EscolhaSimples : public LookupProvider {
public:
    struct Tipo {
        // Connection name of TSGBD: "zelva", "fatura", ...
        QString banco;
        QString tabela;
        QString chave;
        QStringList mostrados;
    };
    static void registraTipo(const QString &kind, const Tipo &tipo);
    // The kind's table; a kind not registered is a table of the stock database keyed CODIGO.
    static Tipo tipo(const QString &kind);

    std::optional<QVariant> choose(QWidget *parent, const LookupRequest &request) override;
    std::optional<QVariantMap> describe(const LookupRequest &request, const QVariant &key) override;

    // Where the lists run; the running program's connection of the kind's database unless set.
    static Transaction *transacao(const QString &banco);
};
