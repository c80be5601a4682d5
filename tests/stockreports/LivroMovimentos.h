#pragma once

#include "core/TDadosAmbiente.h"
#include "data/Decimal.h"
#include "report/ReportDocument.h"

#include <QDate>

#include <gtest/gtest.h>

class Report;

// The running program's main and stock databases (empty copies) with a small stock ledger
// written through the documents' own tables, so CARDEX and the stock triggers see real
// movements: stock 1 accepts negative balances and shows CASADECIMAL `casas1`, stock 2 does
// not; one cost centre; users ANA, BRUNO and CARLA; patient JOSE DA SILVA on attendance
// `cps`. Each document commits at once, as the screens do.
//
//   LivroMovimentos l;
//   const int e = l.entrada(l.amoxicilina, {2026, 3, 2}, "10", "2");
struct LivroMovimentos {
    explicit LivroMovimentos(const char *casas1 = "2");

    QVariant zelva(const QString &sql, const QVariantMap &valores = {});
    QVariant fatura(const QString &sql, const QVariantMap &valores = {});

    int produto(const char *nome, int tipo);
    int entrada(int produto, const QDate &data, const char *qtde, const char *unitario, const char *tipo = "1",
                int stok = 1, const char *numeronf = nullptr, int usuario = 0);
    int saida(int produto, const QDate &data, const char *qtde, int stok = 1, int cps = 0, int assinatura = 0,
              const char *tipo = "1", int usuario = 0);
    int devolucao(int produto, const QDate &data, const char *qtde, int stok = 1, int cps = 0);
    // A transfer entry of stock 1 tied to an exit of stock 2 ("TR" and its number).
    int transferencia(int produto, const QDate &data, const char *qtde, const char *unitario, int *saidaOrigem = nullptr);
    QDate dataDe(const char *tabela, const char *chave, int numero);

    AmbienteDados ambiente;
    int cc = 0;
    int ana = 0, bruno = 0, carla = 0;
    int paciente = 0, cps = 0;
    int amoxicilina = 0, buscopan = 0, dipirona = 0;
};

// Writes the report as PDF to `arquivo` and checks that a PDF came out.
::testing::AssertionResult geraPdf(Report &relatorio, const QString &arquivo);

// The texts of the detail rows of a document, each row's cells left to right.
std::vector<QStringList> linhasDetalhe(const ReportDocument &doc);
