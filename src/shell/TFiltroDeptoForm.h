#pragma once

#include "reportkit/FiltroRelatorio.h"
#include "shell/TListaUserDepto.h"

#include <QObject>

#include <memory>
#include <vector>

class Transaction;

// "Filtro por Departamentos": every department ("Todos", ticked at first) or the one chosen,
// for the list of users by department.
class TFiltroDeptoForm : public QObject {
    Q_OBJECT
public:
    explicit TFiltroDeptoForm(Transaction &tr, QObject *parent = nullptr);

    bool Todos = true;
    bool departamentoHabilitado() const { return !Todos; }
    // The departments with a code of 0 or more, by code: "001 - ADMINISTRAÇÃO".
    const std::vector<ItemLookup> &Departamentos() const { return m_departamentos; }
    // Position in Departamentos(); -1 for none.
    int Departamento = -1;
    void LeDepartamentos();

    // "&Tela": the list filtered as chosen, ready for the preview. Without "Todos" a
    // department must be chosen (a message, then SilentAbort).
    TListaUserDepto &TelaClick();

    TListaUserDepto Relatorio;

private:
    Transaction &m_tr;
    std::vector<ItemLookup> m_departamentos;
};
