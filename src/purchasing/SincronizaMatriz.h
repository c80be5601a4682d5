#pragma once

#include <QString>

class TDados;

// Keeps the names of the local products in line with the headquarters' register of a group
// of hospitals: every local product whose public code is set is looked up by that code in the
// headquarters' stock database, and a different name is offered for update. The headquarters
// connection comes from the company parameters PadraoMatMedSedeEndBD, ...UserBD and
// ...SenhaBD, kept for the rest of the run once read. Codes and names are always bound; a
// public code that is not a number is reported with the product and skipped.
//
//   SincronizaMatriz s(dados);
//   s.SincronizaProdutosMatriz();                 // one question per differing name
class SincronizaMatriz {
public:
    explicit SincronizaMatriz(TDados &dados);

    // The headquarters connection settings of the run.
    static inline QString EnderecoBD, UsuarioBD, SenhaBD;
    static void LeConexaoMatriz();

    void SincronizaProdutosMatriz();

    // After a run: names updated, products not found at the headquarters (bad codes included).
    int Atualizados = 0;
    int NaoIdentificados = 0;

private:
    TDados &m_dados;
};
