#pragma once

#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>
#include <QString>

class ReportElement;
class TDados;

// What the attendance sheets (the three internment sheets, the bed-side sheet) share: each print positions the central data module's
// account row and patient row on `Atendimento`, locates the insurer, and copies the values it
// prints, so a sheet kept for the run never shows the previous patient's data. Slots the account
// row does not carry (the patient's name, the professional's name, the procedure's SUS group)
// come from the patient row and the account's own tables.
class FichaInternacao : public Report {
public:
    // The attendance printed.
    qint64 Atendimento = 0;
    // Ward and bed names, set by the caller.
    QString w_Ala, w_Leito;

    // The printed value of `chave` ("PAC.A_NOME", "CPS.A_DATAFAT", "IDADE", ...) after the
    // last print.
    QString valor(const QString &chave) const { return m_v.value(chave); }

protected:
    FichaInternacao(TDados *dados, const QString &tituloJob);

    // Re-reads the account, patient and insurer, and the values every sheet prints.
    void le();
    QString v(const char *chave) const { return m_v.value(QString::fromLatin1(chave)); }
    void poe(const char *chave, const QString &texto) { m_v.insert(QString::fromLatin1(chave), texto); }
    ReportElement &campo(ReportBand &banda, const char *chave, const QRectF &r);
    // A caption and its value on one line; the value's element is named after the key.
    void linha(ReportBand &banda, double x, double y, const QString &rotulo, const char *chave, double larguraRotulo,
               double larguraValor);
    QString parametro(const char *nome) const;
    // The account's CID description; the main procedure's name in the insurer's tables.
    QString diagnostico();
    QString procedimentoPrincipal(const QString &codigo);
    // The professional that signs: `codigo` > 0, else the requesting doctor of the account's
    // council number, else the account's responsible professional. Name and council number.
    std::pair<QString, QString> profissional(qint64 codigo);
    static QString tipoInternacao(const QString &codigo, int coluna);

    TDados *m_dados;
    MobiliaRelatorio m_mobilia;
    QHash<QString, QString> m_v;
    bool m_achou = false;
};
