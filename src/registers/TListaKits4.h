#pragma once

#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <functional>

class TDados;

// "Lista Pacote por Mat/Med": every material or medicine used in an active kit, with its code,
// name, brand, Simpro code and its price for the current plan, and under it the kits that use
// it with the quantity. The rows are read again at each output; the kit register keeps one.
class TListaKits4 : public Report {
public:
    explicit TListaKits4(TDados &dados);

    // The workstation's date for prices; tests fix it.
    std::function<QDate()> Hoje;

private:
    void leMateriais();

    TDados &m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
