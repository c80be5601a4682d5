#pragma once

#include <QObject>
#include <QString>

class Dataset;
class TDados;

// "Bloquear Datas": the three lock dates of the shared company row (EMPRESAS of the main
// database), before which entries, exits and returns may no longer be created or changed.
// The movement screens read the same shared row when they check, so a confirmed lock applies
// to them at once. An empty date removes its lock.
class TTravaData : public QObject {
    Q_OBJECT
public:
    explicit TTravaData(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TTravaData(QObject *parent = nullptr);

    static inline const QString Campos[3] = {QStringLiteral("DATASTOKENTRADA"), QStringLiteral("DATASTOKSAIDA"),
                                             QStringLiteral("DATASTOKDEVOLUCAO")};

    Dataset &Empresas() const;

    // "Alterar": the company row goes into edit.
    void Alterar();
    // "Confirmar": stores the three dates and commits the main database.
    void Confirmar();
    // "NaoConfirmar": the changes are discarded.
    void NaoConfirmar();

    bool Editando() const;

signals:
    void mudou();

private:
    TDados &m_dados;
};
