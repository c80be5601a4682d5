#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class ContextoSistema;
class Transaction;

// The kit lookup over PACOTE1 of the main database: active kits by name, filtered by the kit
// group of the radio group, with the number of kits wanted (edKit) and, on the request screens
// when the company asks for it (ExibirValorPacoteKit), each kit's value for the health plan
// CodConvenio. The search is always partial and bound; a group chosen with a click lists the
// kits of that group together with those without a group, always within the active kits.
//
//   TConsultaKits c(sgbd.TransFatura(), ctx);
//   c.Label3 = "Kits";
//   if (c.ShowKits() == 1)
//       pacote = c.Pacote();
class TConsultaKits : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 75;

    static const QStringList &itensFiltro();

    TConsultaKits(Transaction &TransFatura, ContextoSistema &ctx, QObject *parent = nullptr);
    // The row of the kit whose code the user typed; nothing when there is none.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QVariant &chave);

    QString Label3;
    QString TeclaInicial;
    bool Incluir = false;
    qlonglong CodConvenio = 0;
    bool PRIMEIRAVEZ = true;
    QString edKit = QStringLiteral("1");
    // The chosen item of the group filter ("Todos", "Cirurgia", ...).
    QString w_Filtro = QStringLiteral("Todos");
    std::function<int()> exibeModal;

    int ShowModalParts();
    int ShowKits();
    // PACOTE of the current row; nothing when the list is empty.
    std::optional<qlonglong> Pacote() const;

    const QString &titulo() const { return m_titulo; }
    const QList<std::pair<QString, QString>> &colunas() const { return m_colunas; }
    bool kitVisivel() const { return Label3 == u"Kits"; }
    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void w_FiltroClick(const QString &item);
    void DBGrid1TitleClick(const QString &campo);
    void FormClose();

signals:
    void montando();
    void montado();
    void textoBuscaDefinido(const QString &texto);

private:
    void monta(const QString &select);
    void abre();

    ContextoSistema &m_ctx;
    QString m_titulo;
    QList<std::pair<QString, QString>> m_colunas;
    QString m_texto;
    QString m_grupo; // bound to :GRUPO when the group line asks for it
    QString m_busca;
};
