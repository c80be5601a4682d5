#pragma once

#include <QDateTime>
#include <QString>

class Transaction;

// The ward and bed a prescription sheet prints ("ALA,LEITO"): the attendance's latest placement
// up to the prescription's day and, on that day, up to its minute. Without one the patient is
// "Leito de Observação".
QString LeitoPrescricao(Transaction &fatura, int codigocps, const QDateTime &dataHora);
