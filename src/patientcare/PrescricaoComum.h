#pragma once

#include "patientcare/TextosPrescricao.h"

#include <QString>

#include <functional>
#include <optional>

class Query;
class Report;
class TDados;
class Transaction;

// What both prescription sheets read alike around a prescription: its plan, the company whose
// header they print, the typist, and the whole numbers of the settings.
namespace PrescricaoComum {

// A whole number read from a setting; any other text ends the print, as a conversion error.
int Inteiro(const QString &valor);

// The prescription number a caller names; a text that is not a whole number is told and gives
// none, so nothing is printed.
std::optional<qint64> NumeroPrescricao(const QString &texto);

// A column of the query's current row as text; empty when the query lacks it or it is null.
QString texto(Query &q, const char *campo);

struct Plano {
    QString nome;
    QString fromConvenio;
    // The company of the plan when its EMPRESA holds a code; 0 otherwise.
    int empresa = 0;
};
Plano LePlano(Transaction &fatura, int convenio);

// The company the logged user's `CodEmpresaRel` prints reports for; 0 for none (empty, or 1).
int EmpresaDoUsuario();

// The prescription's last editor: USER2 when set and not USER1, else USER1.
QString NomeDigitador(Transaction &fatura, int usuario1, int usuario2);

// The medication line (NOTAMED2) and the solution line (NOTAMED12) the query stands on, with
// the row number `numero`.
TextosPrescricao::LinhaMedicacao LeMedicacao(Query &q, int numero);
TextosPrescricao::LinhaSolucao LeSolucao(Query &q, int numero);

// The justification of suspended line `numero` ("Número N, <verbo> por: name date : text"),
// or empty when the suspending user is unknown.
QString Justificativa(Transaction &fatura, Query &linha, int numero, const QString &verbo);

// Runs `prepara` before each layout and `fecha` after it, and also when the preparation fails,
// so a refused print leaves the shared rows as it found them.
void LigaPreparo(Report &relatorio, std::function<void()> prepara, std::function<void()> fecha);

// Moves the shared company row for one print and puts it back afterwards.
class TrocaEmpresa {
public:
    explicit TrocaEmpresa(TDados *dados) : m_dados(dados) {}
    // Remembers the company the row holds now (start of a print).
    void inicia();
    void muda(int empresa);
    void restaura();

private:
    TDados *m_dados;
    int m_anterior = 0;
    bool m_mudou = false;
};

} // namespace PrescricaoComum
