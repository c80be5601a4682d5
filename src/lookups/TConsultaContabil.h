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

enum class BancoContabil { Contabil, Fatura, Patrim };

// A kind of the accounting lookup. Line 1 is the condition line; the account kinds filter by
// group on line 2.
struct TipoConsultaContabil {
    QString rotulo{};
    QString variante{}; // empty: the kind's own show method; "ModalParts"
    QString titulo{};
    BancoContabil banco = BancoContabil::Contabil;
    QStringList linhas{};
    QString ativacao{};   // line 1 at activation; empty: unchanged
    QString cabecaBusca{}; // "WHERE UPPER(NOME) " ...; empty: no search
    bool contas = false;  // account kinds: the group box and the group filter
    bool memo = false;    // the memo shows FUNCAO
    bool historicos = false; // the history list: its text through a calculated column, no search
    bool ordenavel = false;
    QList<ColunaConsulta> colunas{};
};

// The accounting pick-list: accounts of the chart (by full or short code), standard histories,
// accounting cost centres, the referential chart, and users and assets. The caller writes the
// kind into Label3, may preset the search text (setTextoBusca: shown, but no search runs until
// the user changes it) and the account group, calls a show operation and on result 1 reads
// the kind's property once with le().
//
// The search is the start-at or partial comparison of the other lookups on the kind's name
// column, with no row cap and no blank turned into a wildcard; the text is bound as a
// parameter. Choosing another group re-runs the search at the next tick when the box holds a
// text, and changes nothing while it is empty.
//
//   contabil.Label3 = "Resumido";
//   contabil.GrupodeContas = TConsultaContabil::Ativo;
//   if (contabil.Show("ShowResumido") == 1)
//       conta = contabil.le("Resumido");
class TConsultaContabil : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    enum Grupo { Ativo, Passivo, Receita, Despesas, Tudo };
    static QStringList nomesGrupos();
    // Line 2 of the account kinds for a group.
    static QString filtroGrupo(Grupo grupo);

    TConsultaContabil(Transaction *TransContabil, Transaction &TransFatura, Transaction *TransPatrim,
                      QObject *parent = nullptr);
    ~TConsultaContabil() override;

    static const std::vector<TipoConsultaContabil> &tipos();
    static const TipoConsultaContabil *tipo(const QString &rotulo, const QString &variante = {});
    static QString propriedadeDoTipo(const QString &rotulo);
    static QString metodoDoTipo(const QString &rotulo);

    QString Label3;
    bool BuscaParcial = false;
    Grupo GrupodeContas = Tudo;
    std::function<int()> exibeModal;

    // "ShowResumido", "ShowContas", "ShowHistorico", "ShowCentroCusto", "ShowREFERENCIAL",
    // "ShowPatrim", "ShowUsuario" or "ShowModalParts".
    int Show(const QString &metodo);
    int ShowModalParts() { return Show(QStringLiteral("ShowModalParts")); }

    QVariant le(const QString &propriedade);

    Transaction &transFatura() const { return m_transFatura; }
    // As TConsultaFin::descreve, for the kinds of this dialog.
    std::optional<QVariantMap> descreve(const QString &rotulo, const QVariant &chave, const QString &campo = {});

    const TipoConsultaContabil *tipoMontado() const { return m_tipo; }
    const QString &titulo() const { return m_titulo; }
    const QList<ColunaConsulta> &colunas() const { return m_colunas; }
    Dataset *grade() { return m_tipo && m_tipo->historicos ? &Historic : &Query1; }
    bool grupoVisivel() const { return m_tipo && m_tipo->contas; }
    bool buscaVisivel() const { return m_buscaVisivel; }
    bool memoVisivel() const { return m_memoVisivel; }
    const QString &textoBusca() const { return m_texto; }
    // The text the memo shows for the current row.
    QString textoMemo();

    // The caller's preset of the search box, which arms no search.
    void setTextoBusca(const QString &texto);
    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void GrupodeContasClick(Grupo grupo);
    void Timer1Timer() override;
    void DBGrid1TitleClick(const QString &campo);
    void FormClose();

    Dataset Historic;

signals:
    void montando();
    void montado();
    void textoBuscaDefinido(const QString &texto);

private:
    void monta(const TipoConsultaContabil &tipo);
    void abre(Dataset &ds);
    void busca();
    Transaction &transacao(BancoContabil banco);
    const TipoConsultaContabil *tipoDoRotulo() const;

    Transaction *m_transContabil;
    Transaction &m_transFatura;
    Transaction *m_transPatrim;
    const TipoConsultaContabil *m_tipo = nullptr;
    QString m_titulo;
    QList<ColunaConsulta> m_colunas;
    QString m_texto;
    QString m_valorBusca;
    bool m_buscaVisivel = true;
    bool m_memoVisivel = true;
};
