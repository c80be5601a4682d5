#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <vector>

class TDados;

// The rules the inpatient lists and their selection dialog share over the main database's
// bed census (OcupLeito2021, OcupLeito4, OcupLeito2020: one row per occupied bed).
//
//   const QString linha = CensoInternacao::LinhaProcedimento(u"OcupLeito2021", dataRef, hoje);
//   // "FROM OcupLeito2021('today', 'S')" or "FROM OcupLeito2021('01/31/2025', 'N')"
class CensoInternacao {
public:
    // What the selection dialog hands the inpatient reports before they start: the reference
    // moment of the census, the insurer range and the stay range in days.
    struct Selecao {
        QDate referencia = QDate::currentDate();
        QTime hora = QTime(23, 59);
        int convenio1 = 0;
        int convenio2 = 999999;
        int permanencia1 = 0;
        int permanencia2 = 9999;
        // The workstation's date (tests fix it): a reference date equal to it reads the
        // census of today.
        QDate hoje = QDate::currentDate();
    };

    // One ward of the selection list: its code and whether it is ticked.
    struct AlaMarcada {
        int ala = 0;
        bool marcada = true;
    };

    // " AND ALAS.A_ALA in( 3,5,0) ": the ticked wards in list order closed by the code 0, which
    // no ward has, so that nothing ticked selects nothing.
    static QString FiltroAlas(const std::vector<AlaMarcada> &alas);

    // The census call of a date: the word today with the flag "S" for today, else the date as
    // mm/dd/yyyy with the flag "N": "'today', 'S'" or "'01/31/2025', 'N'".
    static QString ArgumentosCenso(const QDate &referencia, const QDate &hoje);
    // "FROM <procedimento>(<argumentos>)" followed by `apelido` when given;
    // `espacoAntesDoParentese` writes the dated form as "..., 'N' )".
    static QString LinhaProcedimento(const QString &procedimento, const QDate &referencia, const QDate &hoje,
                                     const QString &apelido = {}, bool espacoAntesDoParentese = false);

    // A patient admitted on the reference date after the reference time (hh:mm) was not yet in
    // the hospital at that moment: such a row is neither printed nor counted.
    static bool AdmitidoAposReferencia(const QDate &admissao, const QTime &horaAdmissao, const QDate &referencia,
                                       const QTime &horaReferencia);

    // Whole days (full 24-hour periods) from `inicio` to `fim`; 0 when either is empty.
    static int Dias(const QDateTime &inicio, const QDateTime &fim);

    // The moment of a date and a time-of-day column (the time part of a timestamp on
    // 1899-12-30, or a time).
    static QDateTime Momento(const QDate &data, const QVariant &hora);

    // Millimetres of a length the designed bands give in screen pixels (96 per inch).
    static constexpr double Pixels(double pixels) { return pixels * 25.4 / 96.0; }

    // TIPOEMPRESA of the current company row; empty without a data module.
    static QString TipoEmpresa(TDados *dados);

    // "Enfermaria" (1), "Apto" (2), empty otherwise.
    static QString DescricaoTipoAcomodacao(const QString &tipo);

    // Kinds of care of a census row (TIPOATEND1).
    enum class Tipo { Clinico, Cirurgico, Obstetrico, Pediatrico, Outro };
    // "6" clinical, "7" surgical, "8" obstetric, "9" paediatric, empty clinical, any other Outro.
    static Tipo TipoAtendimento(const QString &tipo);
};
