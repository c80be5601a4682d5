#pragma once

#include "data/Dataset.h"
#include "documento/SessaoDocumento.h"

#include <QDate>
#include <QObject>
#include <QString>

class Documento;

// The exit list tab: the running stock's exits of a date range, filtered by type, attendance and
// cost centre, ordered by a clicked column, with the patient's name of each attended exit. A
// double click shows the row's exit on the document it is handed.
//
//   ListaSaidas lista(dados, documento, estoque);
//   lista.IntervaloLista(0);                      // "Hoje"
//   lista.AbreLista();                            // the row count
//   lista.MostraDaLista();                        // the exit under the cursor on the document
class ListaSaidas : public QObject, private SessaoDocumento {
    Q_OBJECT
public:
    ListaSaidas(TDados &dados, Documento &documento, const QString &estoque, QObject *parent = nullptr);

    struct FiltroLista {
        QDate de, ate;
        QString tipo = QStringLiteral("Todos"); // "Todos", "Todos Consumos" or an entry of the type list
        QString atendimento;                    // the attendance box, as typed
        QString ccustoNome;                     // the chosen cost centre's name; empty: all
        QString ordem;                          // the field of the clicked column title; empty: number
    };
    Dataset Lista{transZelva(), this};
    FiltroLista Filtro;
    // The two dates of an interval entry ("Hoje" ... "Ultimos 30 dias") by its position.
    void IntervaloLista(int posicao, const QDate &hoje = QDate::currentDate());
    // Opens the list with the filter; returns the row count.
    int AbreLista();
    // A click on a column title.
    int OrdenaLista(const QString &campo);
    // The patient's name of an attendance (main database); empty for none.
    QString NomePaciente(qint64 atendimento);
    // Icon of the "Ok" column: 0 for a printed exit, 5 otherwise.
    static int IconeImpresso(const QString &impresso);
    // A double click on a row: shows that exit.
    void MostraDaLista();

private:
    Documento &m_documento;
    const QString &m_estoque;
};
