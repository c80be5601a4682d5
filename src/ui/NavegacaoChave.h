#pragma once

#include "ui/AcoesCadastro.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "data/Dataset.h"

// One-record-at-a-time navigation of a register by its integer key: each move rewrites line
// `linhaWhere` of the dataset's select text with a WHERE condition (WherePrimeiro and the
// other builders) and reopens it, so only the record shown is fetched. Previous and last step
// over deleted keys within a window (`faixaAnterior`, `faixaUltimo`: the screens use 1000,
// 3000 or 5000 keys); previous and next stay on the current record with a warning at either
// end of the table. Plug it into a screen's actions:
//
//   NavegacaoChave nav(Tabela);
//   nav.tabela = "DEF"; nav.campo = "CODIGO"; nav.linhaWhere = 1;
//   acoes.navegacao = [&nav](AcoesCadastro::Acao a) { nav.move(a); };
//   nav.localiza("42");
class NavegacaoChave {
public:
    explicit NavegacaoChave(Dataset &ds) : m_ds(&ds) {}

    QString tabela;
    QString campo;
    // Without a generator "last" is the greatest key.
    QString generator;
    int linhaWhere = 0;
    int faixaAnterior = 1000;
    int faixaUltimo = 1000;
    QString avisoInicio = QStringLiteral("Atenção vc Já esta no Inicio do Arquivo");
    QString avisoFinal = QStringLiteral("Atenção vc Já esta no Final do Arquivo");
    // A further condition of localiza(), joined as written ("AND ATIVO = :ATIVO"); its values
    // are bound from valoresBusca by name, never pasted into the text.
    QString complementoBusca;
    QVariantMap valoresBusca;

    // Primeiro, Anterior, Proximo or Ultimo.
    void move(AcoesCadastro::Acao a);
    // Shows the record whose key is `chave` (bound as a value: a text that is not a whole
    // number finds nothing). True when it was found.
    bool localiza(const QString &chave);
    // The key of the record shown, "0" when there is none.
    QString chaveAtual() const;

private:
    bool abre(const QString &condicao);
    void poeLinha(const QString &condicao);

    QPointer<Dataset> m_ds;
};
