#pragma once

#include "data/Dataset.h"
#include "lookups/IndiceNomes.h"
#include "ui/ConsultaIncremental.h"

#include <QByteArray>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// The health-plan pick-list: every plan as a card (logo, name, code, regulator code and
// situation), found by name, narrowed to plans in normal situation by "Só Ativo". The caller
// may give a start text, shows it and on result 1 reads CodigoConv() once (reading closes the
// list).
//
// The search is the generic lookups' rule (MontaBusca) on the upper-cased name, bound as a
// parameter; the same line typed again runs no query. Partial searches read only the plans
// the name index offers (IndiceNomes).
//
//   convenios.TeclaInicial = "U";
//   if (convenios.Show() == 1)
//       convenio = convenios.CodigoConv();
class TConsultaConvenio : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;
    static constexpr int AlturaLinha = 48;
    static constexpr int AlturaTitulo = 20;

    enum class Situacao { Normal, Bloqueado, Cancelado };
    static Situacao situacao(const QString &liberado);
    // "Situação: NORMAL", "Situação: BLOQUEADO TEMPORARIAMENTE", ...
    static QString textoSituacao(const QString &liberado);

    explicit TConsultaConvenio(Transaction &TransFatura, QObject *parent = nullptr);
    // The health plan whose code the user typed, by the column `campo` names (empty: the code);
    // nothing when there is none. Any other column is refused.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QString &campo, const QVariant &chave);
    ~TConsultaConvenio() override;

    QString TeclaInicial;
    bool BuscaParcial = false;
    bool SoAtivo = true;
    std::function<int()> exibeModal;

    int Show();
    // The current row's plan; nothing when the list is empty. Closes the list.
    QVariant CodigoConv();
    // The stored logo of a row (empty when it has none).
    QByteArray logo(int linha);

    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void Timer1Timer() override;
    void w_AtivosClick(bool marcado);
    void DBGrid1KeyUp();
    void linhaAlterada(bool gradeComFoco);
    void SpeedButton2Click();
    void FormClose();

signals:
    void textoBuscaDefinido(const QString &texto);

private:
    void listaInicial();
    void abre();
    bool buscaPeloIndice();

    Transaction &m_transFatura;
    QString m_texto;
    QString m_valorBusca;
    // Line 1 as the search built it, before the name index narrowed it to keys.
    QString m_linhaBusca;
    UsoIndiceNomes m_indice;
};
