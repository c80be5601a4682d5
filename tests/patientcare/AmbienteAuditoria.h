#pragma once

#include "AmbientePrescricao.h"

#include <QDateTime>
#include <QList>

// The audit screen's world: AmbientePrescricao's two inpatient attendances (MARIA's `cps1`,
// plan 3; JOAO's `cps2`) plus a pharmacy stock "1" that accepts negative balances, cost
// centres "UTI" and "POSTO 2", product classes 1 (billing group "72140011 "), 2, 3 and
// 5, and products of each class, among them one numbered with 7 digits. Exits and returns are
// written by the helpers below, committed at once.
struct AmbienteAuditoria : AmbientePrescricao {
    AmbienteAuditoria();

    struct Item {
        int produto;
        int quantidade;
        QString lote;
        QDate validade;
        QString codigoBarra = {};
    };
    // An exit of `cps` at `quando` (DATA and HORA), by user `usuario`, for ward request `pedido`.
    int saida(int cps, int ccusto, const QDateTime &quando, const QList<Item> &itens, int usuario = 0, int pedido = 0);
    int devolucao(int cps, int ccusto, const QDateTime &quando, const QList<Item> &itens);

    int uti = 0, posto = 0;
    static constexpr int Dipirona = 101, Morfina = 102, Dieta = 103, Soro = 104, Seringa = 1234567, Luva = 105;
};
