#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TDados;

// "Ajuste Lote/Validade": the lot adjustment rows of the running stock's database
// (AJUSTELOTEVAL), listed with their product's name, newest first, and edited in place.
// Rows of products missing from the catalogue are not listed. Each post and each deletion is
// committed at once; rows written by the stock adjustment keep their link to it.
class TLotValidade : public QObject {
    Q_OBJECT
public:
    explicit TLotValidade(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TLotValidade(QObject *parent = nullptr);

    Dataset AjusteLote;
    AcoesCadastro Acoes;

    // The filter box.
    bool Todos = true;
    QString Codigo;
    QDate De = QDate::currentDate();
    QDate Ate = QDate::currentDate();

    // Activation: the list again with its current filter (every row the first time).
    void Ativa();
    // "&Filtrar". A code that is not a whole number is refused with a message; "Todos"
    // unticked without a code leaves the list as it is.
    void Filtrar();
    // "Intervalo": both dates from the preset list's index.
    void Intervalo(int indice);

    // The lookups of the grid: a browsing row goes into edit, then takes the product, or the
    // picked lot (when not empty) and expiry (when valid).
    void EscolheProduto(const QVariant &codigo);
    void EscolheLote(const QString &lote, const QDate &validade);
    // The name of the current row's product, for the lot picker's caption.
    QString NomeProduto() const;

    // The product drop-down by name: every product, or only the one of `codigo` when it is a
    // whole number (leaving the code box narrows the list to it).
    QList<QPair<QVariant, QString>> Produtos(const QString &codigo = {}) const;

    // "Auditória - F12": the current row's audit data.
    void Auditoria();

    void CODIGOMMValidate(Field &f);
    void AjusteLoteAfterPost(Dataset &ds);

private:
    void aplicaFiltro(const QString &condicao, const QVariantMap &valores);

    TDados &m_dados;
    QString m_condicao;
    QVariantMap m_valores;
};
