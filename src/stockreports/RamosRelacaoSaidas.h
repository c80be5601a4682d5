#pragma once

#include "stockreports/CondicoesFiltroData.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TRelacaoSaidas;
class TValorEntraConsumo;

// The choices of the general stock filter that the exit list's conditions are built from.
struct EscolhaRelacaoSaidas {
    EscolhaCondicao escolha;
    QDate data1, data2;
    // 0: every stock.
    int estoque = 0;
    int custo1 = 0, custo2 = 0;
    // Class "Todos" ticked: no class range.
    bool todasClasses = true;
    // "Só Perda".
    bool soPerda = false;
    QString hora1 = QStringLiteral("00:00"), hora2 = QStringLiteral("23:59");
};

// The exits' condition (line 3 of Saida1) and the items' conditions (each opening with " and ").
// Dates and hours are written from the values checked, keys as whole numbers, so nothing typed
// reaches the text.
struct CondicoesRelacaoSaidas {
    QString saidas;
    QString itens;
};

// None when no exit type is ticked.
std::optional<CondicoesRelacaoSaidas> CondicaoRelacaoSaidas(const EscolhaRelacaoSaidas &e);

// The hour window as typed: each "hh:mm" between 00:00 and 23:59, the start not after the end
// on a one-day period. False after telling the user what is wrong.
bool ValidaHorasSaida(const QString &hora1, const QString &hora2, const QDate &data1, const QDate &data2);

// The branches "Relação de Saida de Produtos" and "Valores de Entrada x Consumo" of the general
// stock filter; the reports come from the getters, created on first use and kept for the run.
struct RelatoriosSaidas {
    std::function<TRelacaoSaidas &()> relacaoSaidas;
    std::function<TValorEntraConsumo &()> valorEntraConsumo;
};
void RegistraRamosRelacaoSaidas(RelatoriosSaidas relatorios);
