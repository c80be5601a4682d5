#pragma once

#include "shell/TListaLogUser.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QTime>

#include <functional>

class Transaction;

// "Filtro Log de Usuário": the logins of the user `codUsuario` in a period (dates with their
// times), of every system or of one.
class TFiltroTelaLog : public QObject {
    Q_OBJECT
public:
    explicit TFiltroTelaLog(Transaction &tr, QObject *parent = nullptr);

    int codUsuario = 0;

    // "Todos" first, then the systems of the table SISTEMA but the tools; rebuilt at every
    // activation, "Todos" chosen.
    QStringList Sistemas;
    int Sistema = 0;
    void FormActivate();

    static const QStringList Intervalos;
    int Intervalo = -1;
    void IntervaloChange(int indice);
    QDate De, Ate;
    QTime HoraDe{0, 0}, HoraAte{23, 59};

    // "&Tela": the list filtered as chosen, ready for the preview.
    TListaLogUser &TelaClick();

    TListaLogUser Relatorio;
    // The workstation's date; tests fix it.
    std::function<QDate()> Hoje = [] { return QDate::currentDate(); };

private:
    Transaction &m_tr;
};
