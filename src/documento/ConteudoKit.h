#pragma once

#include "data/Dataset.h"

// The items of the kit on the current line of a document's kit list (PACOTE2 of the main
// database with the product's MATMED name), shown under that list. `TOTAL` is the item's
// quantity times the line's kit count. While open it follows the kit list as it scrolls;
// closed, it costs nothing.
//
//   ConteudoKit conteudo(dados.sgbd().TransFatura(), PV3, this);
//   conteudo.abre();      // the items of PV3's current kit
//   conteudo.fecha();     // when the kit tab is left
class ConteudoKit : public Dataset {
    Q_OBJECT
public:
    ConteudoKit(Transaction &principal, Dataset &kits, QObject *parent = nullptr);

    void abre();
    void fecha() { close(); }

private:
    Dataset &m_kits;
};
