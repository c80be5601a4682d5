#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TDados;

// The check-list selector ("Check os seus itens . . . "): a list the user ticks row by row, whose
// ticked codes go back to the caller in list order. The caller chooses the list with
// `Tipo_Pesquisa` before it is shown: 1 the active clients and suppliers (stock database), 2
// the services with a manufacturer, 3 the services of the selectable kits (main database).
// Choosing a kit turns any list into that kit's services. Ticks live only here; nothing is
// written to the database. One object serves one use.
//
//   TPacote_Seleciona s(dados);
//   s.Tipo_Pesquisa = 1;
//   s.Ativa();
//   s.Marca(0, true);
//   s.OK();                     // s.Lista_PK: the supplier codes ticked
class TPacote_Seleciona {
public:
    explicit TPacote_Seleciona(TDados &dados);

    int Tipo_Pesquisa = 1;
    // The codes of the ticked rows after OK; empty when none was ticked.
    QStringList Lista_PK;

    // Installation option: the company tax numbers (digits) whose kits are those of the
    // loaded account's insurer while the account's plan code is 2.
    QStringList cnpjKitsDoConvenio;
    // "Selecionar Todos" is offered (hidden under the insurer's restriction).
    bool SelecionarTodosVisivel = true;

    struct Linha {
        bool marcada = false;
        QVariantList valores; // the columns of `Colunas`
        QString codigo;
        QString nome;
    };
    // The list's columns after the tick column, as the query names them.
    QStringList Colunas;
    QList<Linha> Linhas;
    struct Pacote {
        qint64 codigo = 0;
        QString nome;
    };
    QList<Pacote> Pacotes;
    // The kit shown in "Pacote"; -1 before one is chosen.
    int PacoteAtual = -1;

    // The kind's list and the kit list; the first kit is shown, the list stays the kind's.
    void Ativa();
    // The services of kit `indice` of Pacotes.
    void EscolhePacote(int indice);
    // The first row whose name starts with `inicio`, regardless of case; -1 when none.
    int Busca(const QString &inicio) const;
    void Marca(int linha, bool marcada);
    void MarcaTodos(bool marcadas);
    // Collects the ticked rows' codes into Lista_PK.
    void OK();

private:
    void leLista(const QString &sql, bool principal, const QVariantMap &params, const QString &colunaCodigo,
                 const QString &colunaNome);
    QString restricaoDoConvenio(QVariantMap &params) const;
    QString sqlServicosDosPacotes(QVariantMap &params, const QVariant &pacote) const;

    TDados &m_dados;
    int m_plano = 0;
    QVariant m_convenio;
    bool m_restricao = false;
};
