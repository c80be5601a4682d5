#pragma once

#include <QString>

class TDados;
class Transaction;

// What both prescription sheets read alike around a prescription: its plan, the company whose
// header they print, the typist, and the whole numbers of the settings.
namespace PrescricaoComum {

// A whole number read from a setting; any other text ends the print, as a conversion error.
int Inteiro(const QString &valor);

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
