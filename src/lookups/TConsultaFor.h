#pragma once

#include "data/Dataset.h"
#include "ui/ConsultaIncremental.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// The client and supplier lookup over CADASTRO: the text is looked for anywhere in the legal
// name (or the trade name on the second tab), or, when it begins with two digits, anywhere in
// either tax number without its dots, slashes and dashes. "Somente Ativos" and the type filter
// ("Cliente", "Fornecedor": rows typed "Ambos" always qualify) apply to both. The typed text
// is bound.
//
//   TConsultaFor c(sgbd.TransZelva());
//   c.Label3 = "Fornecedor";
//   if (c.ShowFornecedor() == 1)
//       codigo = c.CodigoForNo();
class TConsultaFor : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;

    enum Aba { RazaoSocial = 0, Fantasia = 1 };

    explicit TConsultaFor(Transaction &TransZelva, QObject *parent = nullptr);
    // The row of the client or supplier whose code the user typed; nothing when there is none.
    static std::optional<QVariantMap> Descreve(Transaction &tr, const QVariant &chave);

    QString Label3;
    QString TeclaInicial;
    bool SomenteAtivos = true;
    // "Ambos", "Cliente" or "Fornecedor".
    QString w_filtro = QStringLiteral("Ambos");
    std::function<int()> exibeModal;

    int ShowFornecedor();
    // FORNECEDOR of the current row, and the list closes; nothing when the list is empty.
    std::optional<qlonglong> CodigoForNo();

    int aba() const { return m_aba; }
    const QString &textoBusca() const { return m_texto; }

    void FormActivate();
    void w_BuscaChange(const QString &texto);
    bool w_BuscaKeyPress(QChar tecla);
    void w_BuscaKeyDown(bool paraCima);
    void Timer1Timer() override;
    void SomenteAtivosClick(bool marcado);
    void w_filtroClick(const QString &item);
    void PageControl1Change(int aba);
    void FormClose();

signals:
    void textoBuscaDefinido(const QString &texto);
    void listaMudou();

private:
    void monta(bool tiraSeparadores);

    int m_aba = RazaoSocial;
    QString m_texto;
};

// The tax numbers as the list shows them: "12.345.678/0001-95", "123.456.789-09", both joined
// by "|", or empty.
QString FormataCNPJCPF(const QString &cgc, const QString &cpf);
