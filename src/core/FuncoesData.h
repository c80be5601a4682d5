#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Ages and the preset periods of the report filters. A null QDate is the empty date: a missing
// birth date, or the answer for a period that was not chosen.

// Whole years from birth to the reference date; 0 for an empty birth date.
int CalculaIdade(QDate nascimento, QDate dataBase);

// The age as years, months and days: "1 Ano ", "3 Anos 2 Meses ", "11 Meses 21 Dias ".
// Months appear up to 5 years of age, days below 1 year; parts that are 0 are left out and the
// text keeps its trailing blank. "Não Informada" for an empty birth date.
QString IdadePorExtenso(QDate nascimento, QDate dataBase);

// The period list of the report filters and movement screens, by the list's index:
// 0 "Hoje", 1 "Ontem", 2 "Ultimos 7 dias", 3 "Mês atual", 4 "Ultimo Mês", 5 "Ultimos 30 dias".
// Any other index (-1: nothing chosen) gives the empty date.
QDate DataInicialIntervalo(int indice, QDate hoje = QDate::currentDate());
// The captions of that list, in its order.
const QStringList &TextosIntervalo();
QDate DataFinalIntervalo(int indice, QDate hoje = QDate::currentDate());

// The month's name in Portuguese ("Janeiro" ... "Dezembro"); empty outside 1 to 12.
QString NomeDoMes(int mes);
