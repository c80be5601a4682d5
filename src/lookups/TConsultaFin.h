#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"
#include "lookups/TipoConsulta.h"

#include <QObject>
#include <QVariant>

#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

class Transaction;

// A kind of the finance lookup: its query, the line the activation and the search write (line
// 1), its grid and its caption. Natures carry the account-type line (line 2).
struct TipoConsultaFin {
    QString rotulo{};
    QString variante{}; // empty: the kind's own show method; "ModalParts"
    BaseDaVariante<TipoConsultaFin> base{};
    QString titulo{};
    bool fatura = false; // the kind's table lives in the main database
    bool contas = false; // bank accounts, shown in Query2
    bool naturezas = false;
    QStringList linhas{};
    // Line 1 written at activation; empty: the line as the show operation wrote it. With
    // ativacaoCompleta the activation writes the whole text again.
    QString ativacao{};
    bool ativacaoCompleta = false;
    // The search's line 1: "{op}" becomes ">=" or "LIKE" and "{busca}" the upper-cased text.
    QString busca{};
    bool usaParcial = false; // "Busca Parcial" chooses LIKE with the text between wildcards
    bool usaSoAtivo = false; // "Só Ativo" appends the active-only condition
    bool sempreContem = false; // always LIKE with the upper-cased text between wildcards
    bool ordenavel = false;  // a title click replaces the ORDER BY line
    QList<ColunaConsulta> colunas{};
};

// The finance pick-list: natures of operation, departments, federal activities, bank accounts
// and a few more kinds (kinds as data, TConsultaFin::tipos()). The caller writes the kind into
// Label3, may restrict the natures to an account type through wTipoContaContabil (for this one
// showing: closing the dialog clears it), calls a show operation and on result 1 reads the
// kind's property once with le().
//
// The search is that of the other lookups, but the text is cleaned first (accents removed, an
// apostrophe turned into a blank), no blank becomes a wildcard, a leading "%" is plain text and
// there is no row cap. The text is always bound as a parameter.
//
// Kinds whose tables belong to the main database (users, materials, municipalities, the drug
// price list, kits, plan agreements, diseases) read the main database; the others the finance
// database, which must be configured.
//
//   fin.Label3 = "CUSTOS";
//   fin.wTipoContaContabil = "Despesa";
//   if (fin.ShowModalParts() == 1)
//       natureza = fin.le("CUSTO");
class TConsultaFin : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    TConsultaFin(Transaction *TransFinanceiro, Transaction &TransFatura, QObject *parent = nullptr);
    ~TConsultaFin() override;

    static const std::vector<TipoConsultaFin> &tipos();
    static const TipoConsultaFin *tipo(const QString &rotulo, const QString &variante = {});
    // The property a confirmed choice of the kind gives.
    static QString propriedadeDoTipo(const QString &rotulo);
    // The show operation of a kind: its own, else "ShowModalParts".
    static QString metodoDoTipo(const QString &rotulo);

    QString Label3;
    QString wTipoContaContabil;
    bool BuscaParcial = true;
    bool SoAtivo = true;
    std::function<int()> exibeModal;

    // "ShowModalParts", "ShowCUSTO", "ShowDepto", ... : builds the kind when Label3 names it
    // (an unknown name or another kind builds nothing) and shows the window.
    int Show(const QString &metodo);
    int ShowModalParts() { return Show(QStringLiteral("ShowModalParts")); }

    // Reads a result property from the current row: NULL when the list is empty; readers that
    // close their list close it. Throws DataError for an unknown property or a closed list.
    QVariant le(const QString &propriedade);
    // Writes a result property: the disease code positions the list, the others are ignored.
    void escreve(const QString &propriedade, const QVariant &valor);

    Transaction &transFatura() const { return m_transFatura; }
    // The columns of the row of kind `rotulo` whose key (the kind's result column, or `campo`,
    // a column of its list) is `chave`, from the kind's table without its list conditions;
    // nothing when there is no such row or the key does not fit the column.
    std::optional<QVariantMap> descreve(const QString &rotulo, const QVariant &chave, const QString &campo = {});
    // The row of `select` (a SELECT without WHERE) whose `coluna` is `chave`, as descreve gives it.
    static std::optional<QVariantMap> descreveLinha(Transaction &tr, const QString &select, const QString &coluna,
                                                    const QVariant &chave);

    const TipoConsultaFin *tipoMontado() const { return m_tipo; }
    const QString &titulo() const { return m_titulo; }
    const QList<ColunaConsulta> &colunas() const { return m_colunas; }
    Dataset *grade() { return m_tipo && m_tipo->contas ? &Query2 : &Query1; }
    const QString &textoBusca() const { return m_texto; }
    bool maiusculas() const { return m_maiusculas; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    // A character typed in the search box; true when it was Esc.
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void DBGrid1TitleClick(const QString &campo);
    void FormClose();
    // The heading natures (LISTAR "S") are written in bold.
    bool linhaEmNegrito(int linha);

    // The search's line 1 and bound value for a kind and a typed text; executa is false when
    // the box is empty.
    struct Busca {
        bool executa = false;
        QString linha;
        QString valor;
    };
    static Busca montaBusca(const TipoConsultaFin &tipo, const QString &texto, bool parcial, bool soAtivo);

    Dataset Query2;

signals:
    void montando();
    void montado();
    void textoBuscaDefinido(const QString &texto);

private:
    void monta(const TipoConsultaFin &tipo);
    void escreveLinhaTipo(const TipoConsultaFin &tipo, QStringList &linhas) const;
    void abre(Dataset &ds);
    void busca();
    const TipoConsultaFin *tipoDoRotulo() const;
    Transaction &transacao(const TipoConsultaFin &tipo);

    Transaction *m_transFinanceiro;
    Transaction &m_transFatura;
    const TipoConsultaFin *m_tipo = nullptr;
    QString m_titulo;
    QList<ColunaConsulta> m_colunas;
    QString m_texto;
    QString m_valorBusca;
    bool m_maiusculas = false;
};
