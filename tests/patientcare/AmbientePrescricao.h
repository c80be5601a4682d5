#pragma once

#include "core/TDadosAmbiente.h"

#include <QDateTime>
#include <QVariantMap>

// The main and stock databases (empty copies) with what a prescription sheet reads: plan 1
// ("UNIMED"), a ward "POSTO 2" with beds "201" and "202", users ANA (COREN 111), BRUNO (COREN
// 222) and CARLA, a physician (CRM) and a nutritionist (CRN), and two patients, each with an
// inpatient attendance (`cps1` of MARIA DA SILVA, `cps2` of JOAO PEREIRA). Each helper commits
// at once, as the clinical system that writes prescriptions does.
//
//   AmbientePrescricao a;
//   const int n = a.prescricao(a.cps1, a.medico, {2026, 3, 10, 9, 0});
//   a.linha("NOTAMED5", n, {{"MONITORIZACAO", "Oximetria"}, {"INTERVALO", "6/6h"}});
struct AmbientePrescricao {
    // `config` is added to the installation's config.ini ("[prescricao]\nusounidade=S");
    // `imagens` configures the images database too.
    explicit AmbientePrescricao(const QString &config = {}, bool imagens = false);

    QVariant fatura(const QString &sql, const QVariantMap &valores = {});
    QVariant zelva(const QString &sql, const QVariantMap &valores = {});
    // INSERT of `colunas` into `tabela` with the key RETURNING'd.
    QVariant insere(Transaction &tr, const QString &tabela, const QVariantMap &colunas, const QString &chave);

    int prescricao(int cps, int medico, const QDateTime &dataHora, const QVariantMap &extra = {});
    // A row of a section table (linked by PRESCRICAO).
    int linha(const QString &tabela, int prescricao, const QVariantMap &colunas);
    // A medication line (NOTAMED2).
    int medicacao(int prescricao, const QVariantMap &colunas);
    int kit(const QString &nome, bool antibiotico, const QList<int> &produtos = {});
    int produto(const QString &nome, bool altaVigilancia = false, const QList<int> &substancias = {});
    int substancia(const QString &nome);
    void alergia(int paciente, int substancia);
    // A bed placement of `cps` in bed `leito` (leito201 or leito202) from `inicio`.
    void internacao(int cps, int leito, const QDateTime &inicio);

    AmbienteDados ambiente;
    int ana = 0, bruno = 0, carla = 0;
    int medico = 0, nutricionista = 0;
    int paciente1 = 0, paciente2 = 0, cps1 = 0, cps2 = 0;
    int ala = 0, leito201 = 0, leito202 = 0;
};
