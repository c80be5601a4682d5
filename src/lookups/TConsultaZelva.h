#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"
#include "lookups/TipoConsulta.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TDados;
class Transaction;

// A kind of the stock-register lookup: its SQL lines (the WHERE line is line 2 and the search
// replaces it), the search template (AplicaModeloBusca: "{op}", "{busca}"), the columns and the
// result column. ":GRUPO" and ":STOK" are bound from the caller's group and stock.
struct TipoConsultaZelva {
    QString rotulo;
    QString metodo;        // its own show method ("ShowGrupo"); empty: ShowModalParts only
    bool modalParts = false; // ShowModalParts builds it too
    QString titulo;
    QString tituloModalParts; // empty: the same
    QStringList linhas;
    QString busca;
    bool ordena = false;   // a title click sorts
    QList<ColunaConsulta> colunas;
    QList<ColunaConsulta> colunasModalParts; // empty: the same
    QString propriedade;   // result property
    QString campo;         // its column
    QString tabela;        // for a code's description
};

// The lookup of the stock database's small registers: substances, groups and sub-groups of
// products, cost centres, units, product locations of a stock and standard products. One kind
// label selects what is listed; start-at search only, rows capped at 18, the text bound.
//
//   TConsultaZelva c(sgbd.TransZelva(), &dados);
//   c.Label3 = "CCUSTO";
//   if (c.Show("ShowModalParts") == 1)
//       cc = c.le("CCUSTO");
class TConsultaZelva : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    TConsultaZelva(Transaction &TransZelva, TDados *dados = nullptr, QObject *parent = nullptr);

    static const std::vector<TipoConsultaZelva> &tipos();
    static const TipoConsultaZelva *tipo(const QString &rotulo);

    QString Label3;
    QString NumEstoque = QStringLiteral("1");
    // The group whose sub-groups are listed; without it, the current row of the central data
    // module's group list.
    QVariant Grupo;
    QString texto;
    std::function<int()> exibeModal;

    // "ShowSUBSTANCIAS", "ShowGrupo", "ShowGrupo1", "ShowCCusto", "ShowLocalizaProd",
    // "ShowProdPadrao" or "ShowModalParts".
    int Show(const QString &metodo);
    // The result property read from the current row; nothing when the list is empty.
    std::optional<qlonglong> le(const QString &propriedade);
    // The columns of the row of kind `rotulo` whose result column is `chave`.
    std::optional<QVariantMap> descreve(const QString &rotulo, const QVariant &chave);

    const TipoConsultaZelva *tipoMontado() const { return m_tipo; }
    const QString &titulo() const { return m_titulo; }
    const QList<ColunaConsulta> &colunas() const { return m_colunas; }
    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &t);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void DBGrid1TitleClick(const QString &campo);
    void FormClose();

signals:
    void montando();
    void montado();
    void textoBuscaDefinido(const QString &texto);

private:
    void monta(const TipoConsultaZelva &t, bool modalParts);
    void abre(const QVariant &busca);
    QVariant valorParametro(const QString &nome) const;

    TDados *m_dados;
    const TipoConsultaZelva *m_tipo = nullptr;
    QString m_titulo;
    QList<ColunaConsulta> m_colunas;
    QString m_texto;
    QVariant m_busca;
};
